// The edit manager's wake and sleep: every object under the root group,
// nested groups included, hears one notice, and $editingMission follows.
#include "gui/guiTestFixture.h"

#include "console/simSet.h"
#include "editor/editManager.h"

namespace {

// Counts the editor notices that reach it, so that one instance directly in the root group and one
// two groups down can show that a wake or sleep visits each of them exactly once.
struct Listener : SimObject
{
   S32 enabled = 0;
   S32 disabled = 0;
   void onEditorEnable() override { ++enabled; }
   void onEditorDisable() override { ++disabled; }
};

class EditManagerTest : public GuiTest
{
};

} // namespace

TEST_F(EditManagerTest, WakingAndSleepingNotifyEveryObjectOnce)
{
   run("new GuiControlProfile(GuiDefaultProfile);"
       "new SimGroup(Outer) { new SimGroup(Inner); };"
       "new EditManager(Editor);");
   // Both are registered before they join a group. The first sits in the root group itself; the
   // second lies below Outer and Inner, so only a walk through the subgroups reaches it.
   Listener* top = new Listener;
   Listener* nested = new Listener;
   ASSERT_TRUE(top->registerObject());
   ASSERT_TRUE(nested->registerObject());
   Sim::getRootGroup()->addObject(top);
   find<SimGroup>("Inner")->addObject(nested);
   EditManager* editor = find<EditManager>("Editor");

   ASSERT_TRUE(editor->onWake());
   EXPECT_EQ(run("return $editingMission;"), "1");
   EXPECT_EQ(top->enabled, 1);
   EXPECT_EQ(nested->enabled, 1);
   EXPECT_EQ(nested->disabled, 0);

   editor->onSleep();
   EXPECT_EQ(run("return $editingMission;"), "0");
   EXPECT_EQ(top->disabled, 1);
   EXPECT_EQ(nested->disabled, 1);
   EXPECT_EQ(nested->enabled, 1);
}
