#pragma once
// The object inspector: a stack of collapsible sections that show and edit
// every persistent field of one object.
//
// GuiInspector stacks one GuiInspectorGroup per field group of the inspected
// object's class (in the order of each group's first start entry), a
// "General" section for the fields outside every group (dropped when it
// would be empty) and a "Dynamic Fields" section last.  Each section stacks
// one row (GuiInspectorField or a typed editor) per field or array element.
// Rows write edits back by running generated script text, so the object sees
// an edit exactly as a script assignment.
//
// Inspecting the object already shown refreshes the rows' values in place
// (only the dynamic rows are rebuilt); another object rebuilds everything.
// A section collapses and expands over fixed ticks, halving the distance to
// its target height each tick; the inspector re-stacks after every step.
//
// References to the inspected object and to the inspector are registered
// references: once the object is deleted, every row reads "".  Main thread
// only.

#include "console/consoleObject.h"
#include "gui/containers/guiStackCtrl.h"
#include "gui/controls/guiTickCtrl.h"

#include <vector>

class GuiInspectorField;
class GuiInspectorGroup;

class GuiInspector : public GuiStackControl
{
   typedef GuiStackControl Parent;

public:
   GuiInspector();
   ~GuiInspector() override;
   DECLARE_CONOBJECT(GuiInspector);

   void onRemove() override;
   void parentResized(const Point2F& oldParentExtent, const Point2F& newParentExtent) override;

   /// Builds the sections for the object, or refreshes them when it is the
   /// object already shown; nothing at all outside the canvas.
   void inspectObject(SimObject* object);
   /// Deletes every section still registered and forgets them.
   void clearGroups();
   bool hasGroup(const char* name) const;
   SimObject* getInspectObject() const { return mTarget; }
   /// Empties the target reference (after clearGroups).
   void clearTarget() { mTarget = nullptr; }

private:
   /// Creates, registers and stacks one section; none when it refuses to register.
   GuiInspectorGroup* addGroup(GuiInspectorGroup* group);

   /// The sections in creation order (also children); script may delete one.
   std::vector<SimObjectPtr<GuiInspectorGroup>> mGroups;
   SimObjectPtr<SimObject> mTarget;
};

class GuiInspectorGroup : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   GuiInspectorGroup();
   GuiInspectorGroup(SimObject* target, StringTableEntry groupName, GuiInspector* inspector);
   ~GuiInspectorGroup() override;

   static void initPersistFields();
   static void consoleInit();
   DECLARE_CONOBJECT(GuiInspectorGroup);

   bool onAdd() override;
   void resize(const Point2F& newPosition, const Point2F& newExtent) override;
   void onRender(Point2F offset, const RectF& updateRect) override;
   void onMouseDown(const GuiEvent& event) override;
   void processTick() override;

   virtual S32 getExpandedHeight();
   /// The editor class of a field type, unregistered; none for the plain row.
   virtual GuiInspectorField* createFieldEditor(S32 typeId);
   virtual GuiInspectorField* findFieldEditor(const char* name);
   /// Creates the rows that are missing and shows the current values in the
   /// others; false without a target.
   virtual bool refreshFields();

   /// Starts moving the height to h, one tick at a time.
   void animateToHeight(S32 height);

   StringTableEntry getCaption() const { return mCaption; }
   GuiStackControl* getStack() const { return mStack; }
   GuiInspector* getInspector() const { return mInspector; }
   bool isExpanded() const { return mExpanded; }
   bool isAnimating() const { return mAnimating; }

protected:
   /// Registers a row, lists it and stacks it; false (and the row deleted)
   /// when it refuses to register.
   bool addFieldEditor(GuiInspectorField* editor);
   /// The header's text inset: half the room the font leaves, at least 0.
   U32 textInset(F32 room) const;

   StringTableEntry mCaption;
   F32 mLeftMargin = 18.0f;    ///< width of the box column; the body's left inset
   F32 mHeaderHeight = 18.0f;  ///< a collapsed section is exactly this high
   bool mExpanded = true;
   bool mAnimating = false;
   bool mCollapsing = true;    ///< the direction of the running animation
   S32 mAnimationTarget = 18;
   S32 mAnimationStep = 1;
   SimObjectPtr<SimObject> mTarget;
   SimObjectPtr<GuiInspector> mInspector;
   /// The rows in creation order (children of the stack); script may delete one.
   std::vector<SimObjectPtr<GuiInspectorField>> mFieldEditors;
   /// The child that stacks the rows; script may delete it.
   SimObjectPtr<GuiStackControl> mStack;
};

/// Sets a control's declared field by name (ignoring case), converting the
/// text through the field's type as a script assignment would; a field the
/// class does not declare is skipped.
void setInspectorControlField(SimObject* control, const char* fieldName, const char* value);

/// Pick lists are sorted Z to a, ignoring case (the comparison takes its
/// operands exchanged); equal names keep their order.
void sortNamesDescending(std::vector<const char*>& names);

/// Deletes the listed objects that are still registered and empties the
/// list; the list is taken first, since deleting one can reach script.
template <class T>
void deleteListedObjects(std::vector<SimObjectPtr<T>>& list)
{
   std::vector<SimObjectPtr<T>> taken;
   taken.swap(list);
   for (auto& entry : taken)
      if (T* live = entry)
         if (live->isProperlyAdded())
            live->deleteObject();
}
