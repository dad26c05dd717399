// The boss health display fed frame by frame, its controls' deletion and
// assignment errors, and the adventure item datablock's transmitted name.
#include "../console/consoleCapture.h"
#include "console/console.h"
#include "core/bitStream.h"
#include "core/stringTable.h"
#include "game/combat/adventureItem.h"
#include "gui/core/guiControl.h"

#include <gtest/gtest.h>

namespace {

/// A control that remembers the last fraction it was given.
struct RecordingControl : GuiControl
{
   // No fraction fed in these tests is negative, so -1 means the control was never fed.
   F32 shown = -1.0f;
   void setInitiativePCT(F32 fraction) override { shown = fraction; }
};

// Registered under its name so that script can find it; the calling test deletes it.
RecordingControl* addControl(const char* name)
{
   auto* control = new RecordingControl;
   EXPECT_TRUE(control->registerObject(name));
   return control;
}

TEST(BossHealthTest, ThePopControlJumpsAndTheSlideControlFollowsAtHalfABarASecond)
{
   RecordingControl* pop = addControl("BossPop");
   RecordingControl* slide = addControl("BossSlide");
   auto* boss = new BossHealth;
   ASSERT_TRUE(boss->registerObject());
   Con::evaluatef("%d.assignPopControl(BossPop); %d.assignSlideControl(BossSlide);", boss->getId(),
                  boss->getId());

   // The controls are fed the missing health, one minus the value. The slide's own value starts at
   // 1 and falls by 0.5 a second: after 0.032 s it is 0.984, shown as 0.016, and after 0.5 s in
   // all it is 0.75, shown as 0.25.
   boss->desiredHealth = 0.5f;
   boss->advanceTime(0.032f);
   EXPECT_FLOAT_EQ(pop->shown, 0.5f);
   // Taking 0.984 from 1 leaves a rounding error that is large beside 0.016, hence the wider
   // tolerance.
   EXPECT_NEAR(slide->shown, 0.016f, 1e-6f);
   boss->advanceTime(0.468f);
   EXPECT_FLOAT_EQ(slide->shown, 0.25f);
   boss->advanceTime(0.5f);
   EXPECT_FLOAT_EQ(slide->shown, 0.5f);
   boss->advanceTime(1.0f);
   EXPECT_FLOAT_EQ(slide->shown, 0.5f);

   // Upwards at the same rate, never beyond.
   boss->desiredHealth = 0.9f;
   // Half a second lifts the slide's health from 0.5 to 0.75, shown as 0.25, while the pop control
   // goes straight to 1 - 0.9.
   boss->advanceTime(0.5f);
   EXPECT_FLOAT_EQ(pop->shown, 0.1f);
   EXPECT_FLOAT_EQ(slide->shown, 0.25f);
   boss->advanceTime(2.0f);
   EXPECT_FLOAT_EQ(boss->currentHealth, 0.9f);

   // A deleted control is no longer fed; the other still is.
   pop->deleteObject();
   boss->desiredHealth = 0.0f;
   boss->advanceTime(0.2f);
   // The slide's health falls from 0.9 to 0.8 in 0.2 s. The reference to the deleted control reads
   // as null, with no call to unassign it.
   EXPECT_FLOAT_EQ(slide->shown, 0.2f);
   EXPECT_EQ(boss->popControl.getObject(), nullptr);
   slide->deleteObject();
   boss->deleteObject();
}

TEST(BossHealthTest, AnAssignmentOfANonControlReportsAndKeepsTheEarlierControl)
{
   RecordingControl* pop = addControl("KeptPop");
   auto* boss = new BossHealth;
   ASSERT_TRUE(boss->registerObject("Boss"));
   ConsoleCapture capture;
   // The two failures differ: NoSuchControl names no object, while Boss names one that is not a
   // control.
   Con::evaluate("Boss.assignPopControl(KeptPop); Boss.assignPopControl(NoSuchControl);"
                 "Boss.assignSlideControl(Boss);");
   EXPECT_EQ(capture.texts(),
             (std::vector<std::string>{"Failed to connect pop control NoSuchControl to boss health!",
                                       "Failed to connect slide control Boss to boss health!"}));
   EXPECT_EQ(boss->popControl.getObject(), pop);
   EXPECT_EQ(boss->slideControl.getObject(), nullptr);
   boss->deleteObject();
   pop->deleteObject();
}

TEST(AdventureItemDataTest, TheGameStateFieldNameTravelsEvenWhenEmpty)
{
   for (const char* name : {"", "Lube"})
   {
      AdventureItemData sent;
      sent.gameStateFieldName = StringTable->insert(name);
      U8 buffer[1024] = {};
      BitStream stream(buffer, sizeof(buffer));
      sent.packData(&stream);
      stream.setCurPos(0);
      AdventureItemData received;
      // The stale name shows that an empty one is really received: an unpack that skipped it would
      // leave this text in place.
      received.gameStateFieldName = StringTable->insert("stale");
      received.unpackData(&stream);
      EXPECT_TRUE(stream.isValid());
      EXPECT_STREQ(received.gameStateFieldName, name);
   }
}

} // namespace
