#pragma once
// The inspector's last section, "Dynamic Fields": one row per dynamic field
// of the inspected object, rebuilt at every refresh in the dictionary's
// order, and a vertical "Add Field" strip in the box column that adds the
// field NewDynamicField.
//
// A dynamic row's caption cell holds a delete button and a text box with
// the field's name; typing a new name there renames the field.  Names are
// pasted into generated script text, so a rename accepts only identifiers
// (letters, digits and "_", not starting with a digit).
//
// GuiInspectorDynamicGroup is no script class of its own: it reports the
// class and namespace of GuiInspectorGroup.

#include "editor/guiInspector.h"
#include "editor/guiInspectorField.h"

class GuiTextEditCtrl;

class GuiInspectorDynamicGroup : public GuiInspectorGroup
{
   typedef GuiInspectorGroup Parent;

public:
   GuiInspectorDynamicGroup(SimObject* target, StringTableEntry groupName, GuiInspector* inspector)
       : GuiInspectorGroup(target, groupName, inspector)
   {
   }

   bool refreshFields() override;
   S32 getExpandedHeight() override;
   void onRender(Point2F offset, const RectF& updateRect) override;
   void onMouseDown(const GuiEvent& event) override;

   /// The name of the target's dynamic field that matches ignoring case, or
   /// none.
   virtual StringTableEntry findDynamicFieldEntry(const char* name);
   virtual GuiInspectorField* findDynamicFieldEditor(const char* name);
   void clearFieldEditors();
   void addDynamicField();

private:
   /// The strip's text inset: half the room the font leaves across the box column.
   U32 stripInset() const;
};

class GuiInspectorDynamicField : public GuiInspectorField
{
   typedef GuiInspectorField Parent;

public:
   GuiInspectorDynamicField() = default;
   GuiInspectorDynamicField(GuiInspectorGroup* group, SimObject* target, StringTableEntry entry);
   DECLARE_CONOBJECT(GuiInspectorDynamicField);

   bool onAdd() override;
   void resize(const Point2F& newPosition, const Point2F& newExtent) override;
   void onRender(Point2F offset, const RectF& updateRect) override;
   StringTableEntry getFieldName() override;
   void setData(const char* value) override;
   const char* getData() override;

   void renameField(const char* newName);

private:
   GuiControl* createRenameControl();
   void layoutRenameControl();

   SimObjectPtr<GuiControl> mRenameControl;
   /// The dynamic field's name (the dictionary's entries are pooled, so the
   /// row keeps the name, not the entry).
   StringTableEntry mEntry = nullptr;
};
