// The light manager's fixed-function lights on a real OpenGL driver, read
// back from OpenGL.
#include "window/windowFixture.h"

#include "render/lightManager.h"
#include "render/renderDevice.h"

#include <GL/glew.h>

namespace {

// Light parameters are read back through the driver, so the expectations check what OpenGL holds
// and not what the manager was given.
struct GLLights : WindowTest
{
   static std::vector<GLfloat> light(GLenum id, GLenum name, int count)
   {
      // OpenGL writes four floats for a position or colour, three for a spot direction and one for
      // a cutoff or attenuation. The buffer has room for the longest, and -99 marks values it did
      // not write.
      std::vector<GLfloat> values(4, -99.0f);
      glGetLightfv(id, name, values.data());
      values.resize(count);
      return values;
   }
};

} // namespace

TEST_F(GLLights, SelectedLightsBecomeOpenGLsLights)
{
   ASSERT_GE(gGLCaps.lightCount, 2);
   MatrixF view;
   view.setPosition(Point3F(0, 0, -10));
   setMatrix(MatrixView, &view);

   Lighting::Manager manager;
   Lighting::Light spot, sun, fill;
   spot.type = Lighting::Light::Spot;
   spot.position = Point3F(1, 2, 3);
   // Red lies above 1 on purpose: the diffuse colour read back below is cut to 1, while green and
   // blue arrive unchanged.
   spot.color = ColorF(2, 0.5f, 0.25f);
   spot.radius = 4;
   spot.spotAngle = 30;
   spot.basis[1] = Point3F(0, 0, -1);
   sun.type = Lighting::Light::Vector;
   sun.radius = 1000;
   sun.basis[1] = Point3F(0, 1, 0);
   fill.type = Lighting::Light::Ambient;
   fill.color = ColorF(0.25f, 0.5f, 0.75f, 0.0f);
   fill.radius = 1000;
   for (Lighting::Light* l : {&spot, &sun, &fill})
      manager.addLight(l);
   manager.selectLights(Point3F(1, 2, 3), 1, 1);
   // Three lights were added but two count: the ambient one takes no OpenGL light and shows up in
   // the light model's ambient colour, with alpha 1 in place of its own 0.
   ASSERT_EQ(manager.getSelectedCount(), 2u);

   GLfloat modelviewBefore[16], modelviewAfter[16];
   glMatrixMode(GL_MODELVIEW);
   // OpenGL transforms a light's position by the modelview matrix current at the call. The view
   // therefore has to come from setupGLLights, which must leave the caller's matrix as it found
   // it.
   glLoadIdentity();
   glGetFloatv(GL_MODELVIEW_MATRIX, modelviewBefore);
   manager.setupGLLights();
   glGetFloatv(GL_MODELVIEW_MATRIX, modelviewAfter);
   EXPECT_EQ(std::vector<GLfloat>(modelviewBefore, modelviewBefore + 16),
             std::vector<GLfloat>(modelviewAfter, modelviewAfter + 16));

   GLfloat ambient[4];
   glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient);
   EXPECT_EQ(std::vector<GLfloat>(ambient, ambient + 4),
             (std::vector<GLfloat>{0.25f, 0.5f, 0.75f, 1}));

   // Light 0 is the sun: a direction against its y axis, in eye space.
   EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
   // The zero w makes this a direction, so the view's shift by -10 leaves it alone.
   EXPECT_EQ(light(GL_LIGHT0, GL_POSITION, 4), (std::vector<GLfloat>{0, -1, 0, 0}));
   // 180 is OpenGL's value for a light without a cone.
   EXPECT_EQ(light(GL_LIGHT0, GL_SPOT_CUTOFF, 1), std::vector<GLfloat>{180});
   EXPECT_EQ(light(GL_LIGHT0, GL_DIFFUSE, 4), (std::vector<GLfloat>{1, 1, 1, 1}));

   // Light 1 is the spot, its position taken through the view matrix.
   EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
   // The view moves z from 3 to 3 - 10 = -7; w = 1 marks a position.
   EXPECT_EQ(light(GL_LIGHT1, GL_POSITION, 4), (std::vector<GLfloat>{1, 2, -7, 1}));
   EXPECT_EQ(light(GL_LIGHT1, GL_SPOT_DIRECTION, 3), (std::vector<GLfloat>{0, 0, -1}));
   EXPECT_EQ(light(GL_LIGHT1, GL_SPOT_CUTOFF, 1), std::vector<GLfloat>{30});
   EXPECT_EQ(light(GL_LIGHT1, GL_SPOT_EXPONENT, 1), std::vector<GLfloat>{0});
   EXPECT_EQ(light(GL_LIGHT1, GL_DIFFUSE, 4), (std::vector<GLfloat>{1, 0.5f, 0.25f, 1}));
   EXPECT_EQ(light(GL_LIGHT1, GL_AMBIENT, 4), (std::vector<GLfloat>{0, 0, 0, 1}));
   EXPECT_EQ(light(GL_LIGHT1, GL_SPECULAR, 4), (std::vector<GLfloat>{0, 0, 0, 1}));
   // With only the quadratic term set, the light is divided by 0.25 * d * d: full strength at
   // distance 2, a quarter at the radius of 4.
   EXPECT_EQ(light(GL_LIGHT1, GL_CONSTANT_ATTENUATION, 1), std::vector<GLfloat>{0});
   EXPECT_EQ(light(GL_LIGHT1, GL_LINEAR_ATTENUATION, 1), std::vector<GLfloat>{0});
   EXPECT_EQ(light(GL_LIGHT1, GL_QUADRATIC_ATTENUATION, 1), std::vector<GLfloat>{0.25f});
   EXPECT_FALSE(glIsEnabled(GL_LIGHT2));

   // The spot gone, light 1 is switched off.
   manager.removeLight(&spot);
   manager.selectLights(Point3F(1, 2, 3), 1, 1);
   // An enabled light stays on in OpenGL until it is disabled, so a setup with fewer lights has to
   // switch off those left from the previous one.
   manager.setupGLLights();
   EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
   EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
   EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
