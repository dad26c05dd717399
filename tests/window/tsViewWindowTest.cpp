// A 3-D view in the game's window: redrawing only its right half draws the
// same pixels there as drawing the view whole, because the half gets the
// frustum of exactly its part of the view, and leaves the left half alone.

#include "canvasWindowFixture.h"

#include "game/guiTSControl.h"

namespace {

/// A camera at the origin looking along +y at flat triangles that cross the
/// view's middle; while `rightHalfOnly` is set, only the right half of the
/// view is redrawn.
class TriangleView : public GuiTSCtrl
{
public:
   bool processCameraQuery(CameraQuery* query) override
   {
      query->fov = 1.2f;
      return true;
   }
   void renderWorld(const RectF&) override
   {
      const struct
      {
         Point3F a, b, c;
         U8 r, g, b_;
      } triangles[] = {
         {{-3, 5, -2}, {2.5f, 5, -1.5f}, {0.3f, 5, 2.2f}, 220, 40, 40},
         {{-0.7f, 4, 1.9f}, {3.1f, 6, 0.4f}, {1.3f, 5, -2.6f}, 40, 200, 60},
         {{-2, 7, 0.1f}, {0.17f, 7, -3}, {2.9f, 7, 2.7f}, 30, 60, 230},
      };
      for (const auto& t : triangles)
      {
         beginPrimitive(PrimTriangles, VertexPC, 3);
         for (const Point3F& p : {t.a, t.b, t.c})
         {
            vertex3f(p.x, p.y, p.z);
            color4ub(t.r, t.g, t.b_, 255);
         }
         endPrimitive();
      }
   }
   void onRender(Point2F offset, const RectF& updateRect) override
   {
      const F32 middle = offset.x + getExtent().x / 2;
      const F32 right = updateRect.point.x + updateRect.extent.x;
      if (rightHalfOnly)
         GuiTSCtrl::onRender(offset, RectF(middle, updateRect.point.y, right - middle, updateRect.extent.y));
      else
         GuiTSCtrl::onRender(offset, updateRect);
   }
   bool rightHalfOnly = false;
};

} // namespace

TEST_F(CanvasWindowFixture, RedrawingTheRightHalfOfA3DViewMatchesTheWholeView)
{
   run("new GuiControlProfile(GuiDefaultProfile) {};"
       "Canvas.setClearColor(0, 0, 0, 1);"
       "Canvas.cursorOff();");
   TriangleView* view = new TriangleView;
   ASSERT_TRUE(view->registerObject());
   canvas->setContent(view);

   canvas->renderFrame(false, false);
   const std::vector<U8> whole = readWindow();
   view->rightHalfOnly = true;
   canvas->renderFrame(false, false);
   const std::vector<U8> half = readWindow();

   // The view fills the GUI viewport: 800 x 500 from row 50.
   U32 differing = 0, drawnLeft = 0, drawnRight = 0;
   for (U32 y = 50; y < 550; ++y)
      for (U32 x = 0; x < 800; ++x)
      {
         const U8* w = &whole[(size_t(y) * 800 + x) * 4];
         const U8* h = &half[(size_t(y) * 800 + x) * 4];
         const bool lit = w[0] | w[1] | w[2];
         if (x < 400)
         {
            drawnLeft += lit;
            differing += h[0] | h[1] | h[2];  // the left half stays clear
         }
         else
         {
            drawnRight += lit;
            differing += w[0] != h[0] || w[1] != h[1] || w[2] != h[2];
         }
      }
   EXPECT_GT(drawnLeft, 10000u);  // the triangles reach both halves
   EXPECT_GT(drawnRight, 10000u);
   EXPECT_EQ(differing, 0u);
}
