// The GUI editor's ruler ticks and its pop-up of creatable control classes.
#include "gui/guiTestFixture.h"

#include "console/consoleObject.h"
#include "core/iTickable.h"
#include "editor/guiEditorRuler.h"
#include "gui/containers/guiScrollCtrl.h"

#include <GL/gl.h>
#include <algorithm>
#include <map>
#include <string>

namespace {

class RulerTest : public GuiTest
{
protected:
   /// Tick length (less one: the cells between its ends) by scale position, drawn at offset (0, 0).
   std::map<S32, S32> ticks(GuiEditorRuler* ruler, bool horizontal)
   {
      // The capture sees the arrays only as the device switches them on.
      gRenderDevice.clientArrays = 0;
      DrawCapture capture(rec);
      ruler->onRender(Point2F(0, 0), RectF(Point2F(0, 0), ruler->getExtent()));
      std::map<S32, S32> out;
      for (const CapturedPrimitive& p : drawn())
      {
         if (p.mode != GL_LINES || p.vertices.size() != 2)
            continue;
         const CapturedVertex& a = p.vertices[0];
         const CapturedVertex& b = p.vertices[1];
         EXPECT_EQ(ColorI(a.r, a.g, a.b, a.a), ColorI(0, 0, 0, 255));
         const F32 from = horizontal ? std::min(a.y, b.y) : std::min(a.x, b.x);
         const F32 to = horizontal ? std::max(a.y, b.y) : std::max(a.x, b.x);
         // A line covers the cells from its first to its last point: 10 is the last.
         EXPECT_EQ(to, 11);
         out[S32(horizontal ? a.x : a.y)] = S32(to - from) - 1;
      }
      return out;
   }
};

} // namespace

TEST_F(RulerTest, TicksMarkTensTwentiesAndHundreds)
{
   run("new GuiEditorRuler(Top) { extent = \"300 20\"; };"
       "new GuiEditorRuler(Side) { extent = \"20 20\"; };");
   const std::map<S32, S32> top = ticks(find<GuiEditorRuler>("Top"), true);
   ASSERT_EQ(top.size(), 30u);
   for (const auto& [at, length] : top)
   {
      const S32 expected = at % 100 == 0 ? 9 : (at % 20 == 0 ? 6 : 4);
      EXPECT_EQ(length, expected) << at;
      EXPECT_EQ(at % 10, 0);
   }
   // A square ruler is vertical.
   const std::map<S32, S32> side = ticks(find<GuiEditorRuler>("Side"), false);
   EXPECT_EQ(side, (std::map<S32, S32>{{0, 9}, {10, 4}}));
}

TEST_F(RulerTest, TicksFollowTheScrolledContent)
{
   run("new GuiScrollCtrl(Scroll) { extent = \"200 200\"; hScrollBar = \"alwaysOn\";"
       "  new GuiControl() { extent = \"1000 180\"; }; };"
       "new GuiEditorRuler(Top) { extent = \"300 20\"; refCtrl = \"Scroll\"; };"
       "new GuiEditorRuler(Lost) { extent = \"300 20\"; refCtrl = \"Nothing\"; };");
   EXPECT_EQ(ticks(find<GuiEditorRuler>("Lost"), true).begin()->first, 0);
   GuiScrollCtrl* scroll = find<GuiScrollCtrl>("Scroll");
   // The content starts inside the scroll control's border: scroll it to -35.
   scroll->scrollTo(35, 0);
   scroll->scrollTo(35 + S32(scroll->getChildRect().point.x + 35), 0);
   ASSERT_EQ(scroll->getChildRect().point.x, -35);
   const std::map<S32, S32> at = ticks(find<GuiEditorRuler>("Top"), true);
   ASSERT_FALSE(at.empty());
   EXPECT_EQ(at.begin()->first, 5);
   EXPECT_EQ(at.begin()->second, 6);
   // Once the scroll control is gone the scale starts at 0 again.
   run("Scroll.delete();");
   EXPECT_EQ(ticks(find<GuiEditorRuler>("Top"), true).begin()->first, 0);
}

TEST_F(RulerTest, TheClassListOffersEveryCreatableControlSortedAndRegistersNothing)
{
   const U32 tickables = ITickable::getNewList().size() + ITickable::getProcessList().size();
   run("new GuiControlListPopUp(Classes);");
   GuiControlListPopUp* popUp = find<GuiControlListPopUp>("Classes");
   ASSERT_NE(popUp, nullptr);
   EXPECT_EQ(ITickable::getNewList().size() + ITickable::getProcessList().size(), tickables);

   std::vector<std::string> names;
   for (U32 i = 0; i < popUp->getEntryCount(); ++i)
      names.push_back(popUp->getEntry(i).text);
   ASSERT_GT(names.size(), 10u);
   EXPECT_NE(std::find(names.begin(), names.end(), "GuiControl"), names.end());
   EXPECT_NE(std::find(names.begin(), names.end(), "GuiMenuBar"), names.end());
   EXPECT_NE(std::find(names.begin(), names.end(), "GuiEditCtrl"), names.end());
   EXPECT_EQ(std::find(names.begin(), names.end(), "GuiCanvas"), names.end());
   EXPECT_EQ(std::find(names.begin(), names.end(), "GuiInputCtrl"), names.end());
   EXPECT_EQ(std::find(names.begin(), names.end(), "SimSet"), names.end());
   for (size_t i = 1; i < names.size(); ++i)
      EXPECT_LE(strCompareNoCase(names[i - 1].c_str(), names[i].c_str()), 0) << names[i];
}
