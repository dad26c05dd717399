// The message view draws a message's runs one after another from the
// view's own left edge, wherever the view sits: a link run and its
// underline start where the text before it ends.
#include "guiCanvasFixture.h"

#include "dgl/gFont.h"
#include "gui/core/guiTypes.h"

#include <algorithm>

namespace {

TEST_F(CanvasTest, AMessageViewAwayFromTheOriginDrawsItsRunsInARow)
{
   mountFixedFont();
   run("new GuiControlProfile(GuiDefaultProfile) { fontType = \"Fixed\"; fontSize = 10;"
       "  fontColor = \"1 2 3\"; };"
       "new MessageVector(Log);"
       "new GuiControl(Screen) { Extent = \"1280 800\";"
       "  new GuiMessageVectorCtrl(View) { Position = \"480 100\"; Extent = \"600 8\";"
       "    allowedMatches[0] = \"http\"; matchColor = \"200 0 0 255\"; }; };"
       "Canvas.setContent(Screen); View.attach(Log);"
       "Log.pushBackLine(\"ab http://c de\", 0);");
   GFont* font = find<GuiControlProfile>("GuiDefaultProfile")->mFont;
   ASSERT_NE(font, nullptr);
   DrawCapture capture(rec);
   canvas->renderFrame(false);

   const F32 before = F32(font->getTextWidth("ab "));
   const F32 through = F32(font->getTextWidth("ab http://c"));
   F32 underlineStart = -1, underlineEnd = -1, linkLeft = 1e9f, plainRight = -1;
   for (const CapturedPrimitive& p : shapes())
   {
      if (p.vertices.empty())
         continue;
      const CapturedVertex& v = p.vertices[0];
      F32 left = 1e9f, right = -1e9f;
      for (const CapturedVertex& w : p.vertices)
      {
         left = std::min(left, w.x);
         right = std::max(right, w.x);
      }
      if (v.r == 200 && p.mode == GL_LINES)
      {
         underlineStart = left;
         underlineEnd = right;
      }
      else if (v.r == 200)
         linkLeft = std::min(linkLeft, left);
      else if (v.r == 1 && v.g == 2)
         plainRight = std::max(plainRight, right);
   }
   EXPECT_NEAR(underlineStart, 480 + before, 1.0f);
   EXPECT_NEAR(underlineEnd, 480 + through, 1.0f);
   EXPECT_GE(linkLeft, 480 + before - 1.0f);
   // " de" ends the line: the plain text reaches past the link.
   EXPECT_GT(plainRight, 480 + through);
}

} // namespace
