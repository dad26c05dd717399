/*
 * Checks the planar shadow shader from its matrix to the OpenGL calls it causes. A light position
 * and a plane go in and give a projection, which is pushed onto the world stack and reaches OpenGL
 * when applyState loads the matrices. Activation and deactivation set and clear the blend, stencil
 * and depth state and are compared call by call. The polygon offset belongs to no single shader
 * object: a setter, the initialisation and a console function can all change it, so the fixture
 * puts it back around each test.
 */
#include "console/console.h"
#include "render/planarShadowShader.h"
#include "renderTest.h"

#include <memory>

namespace {

struct PlanarShadowTest : RenderTest
{
   void SetUp() override
   {
      RenderTest::SetUp();
      // The offset is set before the initialisation, which may replace it according to the
      // driver's vendor text.
      setPlanarShadowPolygonOffset(0.0f, -500.0f);
      initPlanarShadowShader();
      rec.clear();
   }
   void TearDown() override
   {
      setPlanarShadowPolygonOffset(0.0f, -500.0f);
      RenderTest::TearDown();
   }

   // The fake below captures nothing, so the text it returns is kept in a static; returning a
   // reference lets fakeVendor replace it.
   static const char*& vendor()
   {
      static const char* text = "Mesa";
      return text;
   }
   void fakeVendor(const char* text)
   {
      vendor() = text;
      rec.fake.GetString = [](GLenum name) -> const GLubyte* {
         return name == GL_VENDOR ? reinterpret_cast<const GLubyte*>(vendor()) : nullptr;
      };
   }
};

TEST_F(PlanarShadowTest, PointsFallOntoThePlaneAwayFromTheLight)
{
   struct Case
   {
      Point3F light;
      F32 plane[4];
      Point3F point;
   } cases[] = {
      {Point3F(0, 0, 100), {0, 0, 1, 0}, Point3F(3, 4, 10)},     // the default: ground z = 0
      {Point3F(10, -5, 50), {0, 0, 1, -2}, Point3F(1, 2, 7)},    // ground at z = 2
      {Point3F(0, 0, 20), {0.6f, 0, 0.8f, 1}, Point3F(1, 1, 5)}, // a slope
   };
   for (const Case& c : cases)
   {
      PlanarShadowShader shader;
      shader.setLightPosition(c.light.x, c.light.y, c.light.z);
      shader.setPlane(c.plane[0], c.plane[1], c.plane[2], c.plane[3]);
      const MatrixF p = shader.getShadowProjection();
      // For the second case k is 50 - 2 = 48, and p(3, 3) is 48 + 2 = 50. With the negated normal
      // beside it, the last row makes w the normal's dot product with light minus point.
      const F32 k = c.plane[0] * c.light.x + c.plane[1] * c.light.y + c.plane[2] * c.light.z +
                    c.plane[3];
      EXPECT_EQ(p(3, 0), -c.plane[0]);
      EXPECT_EQ(p(3, 1), -c.plane[1]);
      EXPECT_EQ(p(3, 2), -c.plane[2]);
      EXPECT_EQ(p(3, 3), k - c.plane[3]);

      const Point4F h = p.mul(Point4F(c.point.x, c.point.y, c.point.z, 1.0f));
      // In the first case w is 100 - 10 = 90, and dividing by it puts the shadow of (3, 4, 10) at
      // about (3.33, 4.44, 0).
      const Point3F shadow(h.x / h.w, h.y / h.w, h.z / h.w);
      EXPECT_NEAR(c.plane[0] * shadow.x + c.plane[1] * shadow.y + c.plane[2] * shadow.z +
                     c.plane[3],
                  0.0f, 1e-4f);
      // Light, point and shadow lie on one line, the point between the others.
      const Point3F toPoint = c.point - c.light, toShadow = shadow - c.light;
      const Point3F cross = mCross(toPoint, toShadow);
      EXPECT_NEAR(cross.len(), 0.0f, 1e-3f);
      EXPECT_GT(toShadow.len(), toPoint.len());
   }
}

TEST_F(PlanarShadowTest, TheProjectionIsPushedOntoTheWorldStack)
{
   PlanarShadowShader shader;
   shader.setPlane(0, 0, 1, -2);
   const S32 depth = getMatrixDepth(MatrixWorld);
   shader.pushShadowProjection();
   EXPECT_EQ(getMatrixDepth(MatrixWorld), depth + 1);
   EXPECT_EQ(*getMatrixPtr(MatrixWorld), shader.getShadowProjection());
   shader.popShadowProjection();
   EXPECT_EQ(getMatrixDepth(MatrixWorld), depth);
   EXPECT_EQ(*getMatrixPtr(MatrixWorld), MatrixF());

   // A copy draws the same shadow.
   shader.setLightPosition(1, 2, 3);
   // The light is moved after the pop, so the copy must carry the current light and plane and not
   // the defaults.
   std::unique_ptr<Shader> copy(shader.clone());
   EXPECT_EQ(static_cast<PlanarShadowShader*>(copy.get())->getShadowProjection(),
             shader.getShadowProjection());
   EXPECT_STREQ(copy->getName(), "PlanarShadowShader");
   EXPECT_EQ(copy->getTypeId(), hashNameNoCase("planarshadowshader"));
   EXPECT_EQ(copy->getPassCount(), 1);
}

TEST_F(PlanarShadowTest, ActivationDarkensEachPixelOnce)
{
   PlanarShadowShader shader;
   shader.setShadowStrength(0.75f);
   // Bit 3 becomes the value 8 as both reference and mask. A pixel passes while that bit is clear
   // and is then given it, so overlapping triangles darken it once. Strength 0.75 leaves 1 - 0.75
   // = 0.25 of the colour already there.
   shader.setStencilBit(3);
   shader.activate();
   EXPECT_EQ(rec.calls,
             (std::vector<std::string>{
                gl("glEnable", GL_CULL_FACE), gl("glFrontFace", GL_CW),
                gl("glPolygonMode", GL_FRONT_AND_BACK, GL_FILL), gl("glPolygonOffset", 0.0f, -500.0f),
                gl("glEnable", GL_POLYGON_OFFSET_FILL), gl("glActiveTextureARB", GL_TEXTURE0_ARB),
                gl("glDisable", GL_TEXTURE_2D), gl("glEnable", GL_DEPTH_TEST),
                gl("glDepthFunc", GL_LEQUAL), gl("glDepthMask", 0),
                gl("glStencilFunc", GL_NOTEQUAL, 8, 8u), gl("glStencilOp", GL_KEEP, GL_KEEP, GL_REPLACE),
                gl("glEnable", GL_STENCIL_TEST), gl("glStencilMask", 0xffffffffu),
                gl("glDisable", GL_ALPHA_TEST), gl("glEnable", GL_BLEND),
                gl("glBlendFunc", GL_ZERO, GL_CONSTANT_COLOR_EXT),
                gl("glBlendColorEXT", 0.25f, 0.25f, 0.25f, 1.0f), gl("glColorMask", 1, 1, 1, 1)}));
   rec.clear();
   // Culling, the front face, the depth test and the stencil mask are not restored here: they stay
   // as activate set them.
   shader.deactivate();
   EXPECT_EQ(rec.calls, (std::vector<std::string>{
                           gl("glDisable", GL_POLYGON_OFFSET_FILL), gl("glDepthMask", 1),
                           gl("glDisable", GL_STENCIL_TEST),
                           gl("glBlendFunc", GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA),
                           gl("glDisable", GL_BLEND)}));
}

TEST_F(PlanarShadowTest, MatricesAreLoadedOnlyWhenTheyChanged)
{
   setViewportRect(RectF(0, 0, 800, 600));
   translateMatrix(MatrixProjection, 0, 0, 1);
   PlanarShadowShader shader;
   shader.pushShadowProjection();
   rec.clear();
   shader.applyState(0);
   // One load is the projection, moved above, and the other the modelview, changed by the push.
   EXPECT_EQ(rec.count("glLoadTransposeMatrixf"), 2u);
   EXPECT_EQ(rec.callsOf("glViewport"), std::vector<std::string>{gl("glViewport", 0, 0, 800, 600)});

   rec.clear();
   shader.applyState(0);
   EXPECT_TRUE(rec.calls.empty());

   shader.popShadowProjection();  // the world changed: only the modelview
   rec.clear();
   shader.applyState(0);
   EXPECT_EQ(rec.calls.size(), 2u);
   EXPECT_EQ(rec.calls[0], gl("glMatrixMode", GL_MODELVIEW));

   translateMatrix(MatrixView, 1, 0, 0);
   rec.clear();
   shader.applyState(0);
   // View and world share the modelview, so a moved view also costs one mode switch and one load.
   EXPECT_EQ(rec.calls.size(), 2u);
}

TEST_F(PlanarShadowTest, TheOffsetFollowsTheDriverAndTheScript)
{
   struct Case
   {
      const char* vendor;
      F32 units;
   } cases[] = {
      {"ATI Technologies Inc.", -700.0f},
      {"Mesa", -500.0f},
      {"ati", -500.0f},  // the test is case sensitive
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.vendor);
      // Each case starts from -500, so the -700 of the first cannot carry over into the next.
      setPlanarShadowPolygonOffset(0.0f, -500.0f);
      fakeVendor(c.vendor);
      EXPECT_TRUE(initPlanarShadowShader());
      F32 factor, units;
      getPlanarShadowPolygonOffset(&factor, &units);
      EXPECT_EQ(factor, 0.0f);
      EXPECT_EQ(units, c.units);
   }

   Con::evaluate("setPlanarShadowShaderPolygonOffset(\"-1.5\", 3);");
   F32 factor, units;
   getPlanarShadowPolygonOffset(&factor, &units);
   EXPECT_EQ(factor, -1.5f);
   EXPECT_EQ(units, 3.0f);
}

} // namespace
