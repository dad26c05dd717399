// Debug drawing of physics geometry: each shape drawn filled in the fill
// colour (when asked) and then as lines in the line colour, in the state
// the drawing pushes and pops, as it reaches OpenGL.
#include "renderTest.h"

#include "physics/vode.h"

#include <cstring>

namespace {

/// The model-view translation each quadric was drawn at, in order.
std::vector<Point3F> sQuadricPlaces;

class PhysicsDrawTest : public RenderTest
{
protected:
   void SetUp() override
   {
      RenderTest::SetUp();
      sQuadricPlaces.clear();
      static MatrixF sModelview;
      static GLenum sMode;
      rec.fake.MatrixMode = [](GLenum mode) { sMode = mode; };
      rec.fake.LoadTransposeMatrixf = [](const GLfloat* m) {
         if (sMode == GL_MODELVIEW)
            std::memcpy(sModelview.m, m, 64);
      };
      rec.fake.Sphere = [](GLUquadric*, GLdouble, GLint, GLint) {
         sQuadricPlaces.push_back(sModelview.getPosition());
      };
      rec.fake.Cylinder = [](GLUquadric*, GLdouble, GLdouble, GLdouble, GLint, GLint) {
         sQuadricPlaces.push_back(sModelview.getPosition());
      };
   }

   /// The calls that show what was drawn how, in order; the quadric
   /// calls without their quadric.
   std::vector<std::string> drawing() const
   {
      std::vector<std::string> kept;
      for (const std::string& call : rec.calls)
         if (call.starts_with("gluSphere(") || call.starts_with("gluCylinder("))
            kept.push_back(call.substr(0, call.find('(')) + "(" + call.substr(call.find(", ") + 2));
         else if (call.starts_with("glPolygonMode(") || call.starts_with("glColor4f(") ||
                  call.starts_with("glLineWidth("))
            kept.push_back(call);
      return kept;
   }
};

TEST_F(PhysicsDrawTest, ACapsuleIsTwoSpheresAndACylinderInEachPass)
{
   const ColorF line(1, 1, 0, 1), fill(0, 0, 1, 0.5f);
   const S32 fillMode = getFillMode();
   const F32 lineWidth = getLineWidth();
   vode::renderCapsule(0.5f, 2.0f, line, true, fill);
   const std::string fillColour = gl("glColor4f", 0.0f, 0.0f, 1.0f, 0.5f);
   const std::string lineColour = gl("glColor4f", 1.0f, 1.0f, 0.0f, 1.0f);
   const std::vector<std::string> expected = {
       gl("glPolygonMode", GL_FRONT_AND_BACK, GL_FILL),
       gl("glLineWidth", 3.0f),
       fillColour, "gluSphere(0.5, 12, 8)",
       fillColour, "gluCylinder(0.5, 0.5, 2, 12, 4)",
       fillColour, "gluSphere(0.5, 12, 8)",
       gl("glPolygonMode", GL_FRONT_AND_BACK, GL_LINE),
       lineColour, "gluSphere(0.5, 12, 8)",
       lineColour, "gluCylinder(0.5, 0.5, 2, 12, 4)",
       lineColour, "gluSphere(0.5, 12, 8)",
   };
   EXPECT_EQ(drawing(), expected);
   // The cylinder starts at the lower cap's centre and runs up to the upper.
   const Point3F top(0, 0, 1), bottom(0, 0, -1);
   EXPECT_EQ(sQuadricPlaces, (std::vector<Point3F>{top, bottom, bottom, top, bottom, bottom}));
   EXPECT_EQ(getFillMode(), fillMode);
   EXPECT_EQ(getLineWidth(), lineWidth);

   // Without filling, only the lines.
   rec.clear();
   vode::renderSphere(2.0f, line, false, fill);
   EXPECT_EQ(drawing(), (std::vector<std::string>{gl("glPolygonMode", GL_FRONT_AND_BACK, GL_LINE),
                                                  gl("glLineWidth", 3.0f), lineColour,
                                                  "gluSphere(2, 12, 8)"}));
}

} // namespace
