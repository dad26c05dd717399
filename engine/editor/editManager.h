#pragma once
// EditManager: the world editor's control whose presence defines editing.
// Waking calls onEditorEnable on every object under the root group (nested
// groups too) and sets the script variable $editingMission (the program's
// world-editing flag, which cameras, markers and the sound emitters read);
// sleeping calls onEditorDisable and clears the flag.  Script may delete
// objects from either call: the walk goes over a list of ids taken first.
// Several managers awake at once each notify everything again.
//
// It also keeps ten transform bookmarks of the local client's control
// object (the server-side connection named "LocalClientConnection"): a slot
// never set holds the identity, so going to it puts the object at the
// origin.  Slots outside 0..9 and a missing connection or control object do
// nothing.
//
// CellGroup: a script object that carries one file name for script.

#include "gui/core/guiControl.h"
#include "math/mMatrix.h"

class EditManager : public GuiControl
{
   typedef GuiControl Parent;

public:
   static constexpr S32 BookmarkCount = 10;

   DECLARE_CONOBJECT(EditManager);

   bool onWake() override;
   void onSleep() override;

   /// The wake and sleep notices and the flag, without a control (scriptrun's
   /// test function uses it as well).
   static void setWorldEditing(bool editing);

   /// Out-of-range slots and a missing control object do nothing.
   void setBookmark(S32 slot);
   void gotoBookmark(S32 slot);

private:
   MatrixF mBookmarks[BookmarkCount];
};

class CellGroup : public SimObject
{
   typedef SimObject Parent;

public:
   CellGroup();
   static void initPersistFields();
   DECLARE_CONOBJECT(CellGroup);

   StringTableEntry mFileName;
};
