// The 3-D view base: the camera it keeps when a query fails, the frustum of
// the part redrawn, the field of view forced, the children, the frame count
// and projecting a point behind the camera.
#include "guiTestFixture.h"

#include "game/guiTSControl.h"
#include "render/draw2D.h"

#include <cmath>

namespace {

/// A 3-D view whose query succeeds while `answers` is set, giving `camera`;
/// it records the frustum each render used.
class RecordingView : public GuiTSCtrl
{
public:
   bool processCameraQuery(CameraQuery* query) override
   {
      if (answers)
         *query = camera;
      return answers;
   }
   void renderWorld(const RectF&) override
   {
      getFrustum(&frustum.left, &frustum.right, &frustum.bottom, &frustum.top, &frustum.nearDist,
                 &frustum.farDist);
      usedCamera = getLastCameraQuery().cameraMatrix;
   }

   bool answers = false;
   CameraQuery camera;
   struct
   {
      F32 left, right, bottom, top, nearDist, farDist;
   } frustum{};
   MatrixF usedCamera;
};

class TSViewTest : public GuiTest
{
protected:
   void SetUp() override
   {
      GuiTest::SetUp();
      run("new GuiControlProfile(GuiDefaultProfile) {};"
          "new GuiControlProfile(Filled) { opaque = true; fillColor = \"1 2 3 255\"; };");
      view = new RecordingView;
      ASSERT_TRUE(view->registerObject("View"));
      view->resize(Point2F(0, 0), Point2F(200, 100));
      run("View.add(new GuiControl(Inside) { Profile = Filled; Extent = \"10 10\"; });");
   }

   void TearDown() override
   {
      view->deleteObject();
      GuiTest::TearDown();
   }

   void render(const RectF& part) { view->onRender(Point2F(0, 0), part); }

   RecordingView* view = nullptr;
   DrawCapture capture{rec};
};

} // namespace

TEST_F(TSViewTest, AFailedQueryKeepsTheLastCameraThatWorked)
{
   render(RectF(0, 0, 200, 100));
   EXPECT_EQ(view->usedCamera, MatrixF());  // at first the identity camera

   view->answers = true;
   view->camera.cameraMatrix.setPosition(Point3F(1, 2, 3));
   view->camera.fov = 1.0f;
   render(RectF(0, 0, 200, 100));
   view->answers = false;
   view->camera.cameraMatrix.setPosition(Point3F(9, 9, 9));
   render(RectF(0, 0, 200, 100));
   EXPECT_EQ(view->usedCamera.getPosition(), Point3F(1, 2, 3));
   EXPECT_FLOAT_EQ(view->getLastCameraQuery().fov, 1.0f);
}

TEST_F(TSViewTest, TheFrustumCoversThePartRedrawnWithTheFieldOfViewForced)
{
   view->answers = true;
   view->camera.nearPlane = 0.5f;
   view->camera.fov = 0.3f;
   run("View.forceFOV = 90;");  // u = tan(45 degrees) x 0.5, w = 2u
   render(RectF(0, 0, 200, 100));
   EXPECT_FLOAT_EQ(view->frustum.top, 0.5f);
   EXPECT_FLOAT_EQ(view->frustum.bottom, -0.5f);
   EXPECT_FLOAT_EQ(view->frustum.left, -1.0f);
   EXPECT_FLOAT_EQ(view->frustum.right, 1.0f);
   EXPECT_FLOAT_EQ(view->frustum.farDist, 1000.0f);  // no client scene graph

   render(RectF(100, 50, 100, 50));  // the bottom-right quarter
   EXPECT_FLOAT_EQ(view->frustum.left, 0.0f);
   EXPECT_FLOAT_EQ(view->frustum.right, 1.0f);
   EXPECT_FLOAT_EQ(view->frustum.top, 0.0f);
   EXPECT_FLOAT_EQ(view->frustum.bottom, -0.5f);
}

TEST_F(TSViewTest, ChildrenAreDrawnUnlessFilteredAndEveryRenderIsCounted)
{
   const std::string before = run("return $TSControl::frameCount;");
   drawn().clear();
   render(RectF(0, 0, 200, 100));
   EXPECT_EQ(drawn().size(), 1u);  // the child's fill
   run("View.applyFilterToChildren = false;");
   drawn().clear();
   render(RectF(0, 0, 200, 100));
   EXPECT_TRUE(drawn().empty());
   EXPECT_EQ(run("return $TSControl::frameCount;"), std::to_string(std::stoi(before) + 2));
}

TEST_F(TSViewTest, APointBehindTheCameraProjectsToTheWindowOriginAtDepthMinusOne)
{
   view->answers = true;  // looking along +y from the origin
   render(RectF(0, 0, 200, 100));
   const Point2F origin = Video::screenToGlobalCoord(Point2F(0, 0));
   char expected[96];
   std::snprintf(expected, sizeof(expected), "%f %f %f", origin.x, origin.y, -1.0f);
   EXPECT_EQ(run("return View.project(0, -10, 0);"), expected);
   // A point ahead projects into the view with a depth within 0..1.
   const std::string ahead = run("return View.project(0, 10, 0);");
   EXPECT_GE(std::stof(ahead.substr(ahead.rfind(' ') + 1)), 0.0f);
   EXPECT_LE(std::stof(ahead.substr(ahead.rfind(' ') + 1)), 1.0f);
}
