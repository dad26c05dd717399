// The text label's highlight: it blinks between the highlight and the normal
// font colour at most once per 500 ms of the virtual clock and never on
// consecutive frames.
#include "guiTestFixture.h"

#include "gui/controls/guiTextCtrl.h"
#include "gui/core/guiTypes.h"
#include "platform/platformTime.h"

TEST_F(GuiTest, AHighlightedLabelBlinksAtMostEvery500MsAndEveryFourFrames)
{
   run("new GuiControlProfile(Reds) { fontType = \"Blambot Casual\"; fontSize = 24;"
       "  fontColor = \"10 0 0\"; fontColorHL = \"20 0 0\"; };"
       "new GuiTextCtrl(Label) { Profile = Reds; text = \"AB\"; Extent = \"100 40\"; };");
   GuiTextCtrl* label = find<GuiTextCtrl>("Label");
   // The use an awake control holds keeps the profile's font loaded.
   GuiControlProfile* profile = label->getControlProfile();
   profile->incRefCount();

   struct Case
   {
      U32 frameMs;                // virtual time before each frame
      std::vector<int> reds;      // the text's red in each of eight frames
   };
   const Case cases[] = {
      // Fast frames: the 500 ms decide (the change comes on the frame after 500 ms).
      {100, {20, 20, 20, 20, 20, 10, 10, 10}},
      // Slow frames: every fourth frame at the most.
      {600, {20, 20, 20, 10, 10, 10, 10, 20}},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.frameMs);
      label->setHighlight(true);
      std::vector<int> reds;
      for (int frame = 0; frame < 8; ++frame)
      {
         advanceVirtualTime(c.frameMs);
         DrawCapture capture(rec);
         label->onRender(Point2F(0, 0), RectF(0, 0, 100, 40));
         ASSERT_FALSE(drawn().empty());
         reds.push_back(drawn().back().vertices.at(0).r);
      }
      EXPECT_EQ(reds, c.reds);
   }

   label->setHighlight(false);
   DrawCapture capture(rec);
   label->onRender(Point2F(0, 0), RectF(0, 0, 100, 40));
   EXPECT_EQ(drawn().back().vertices.at(0).r, 10);
   profile->decRefCount();
}
