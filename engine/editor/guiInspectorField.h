#pragma once
// GuiInspectorField: one row of an inspector section, bound to one
// persistent field of the inspected object (or one element of an array
// field): a caption cell with the field's name and, right of it, an edit
// control that shows the value as text.
//
// This class is the plain editor, a text box whose "AltCommand" and
// "Validate" call the row's script method apply with the box's text; the
// typed and pick-list editors derive from it and replace the edit control
// and, where needed, how values are read and written.  The caption column
// is 35 percent of the row's width; the row is always its section's width
// less 18.

#include "console/consoleObject.h"
#include "editor/guiInspector.h"
#include "gui/core/guiControl.h"

class GuiInspectorField : public GuiControl
{
   typedef GuiControl Parent;

public:
   static constexpr S32 CaptionWidthPercent = 35;

   GuiInspectorField();
   GuiInspectorField(GuiInspectorGroup* group, SimObject* target,
                     const AbstractClassRep::Field* field);
   DECLARE_CONOBJECT(GuiInspectorField);

   bool onAdd() override;
   void resize(const Point2F& newPosition, const Point2F& newExtent) override;
   void onRender(Point2F offset, const RectF& updateRect) override;

   virtual void setTarget(SimObject* target) { mTarget = target; }
   virtual void setParent(GuiInspectorGroup* group) { mGroup = group; }
   /// With an index the caption reads the field name followed by it.
   virtual void setInspectField(const AbstractClassRep::Field* field,
                                StringTableEntry arrayIndex = nullptr);
   /// The edit control, registered but not yet a child; none to refuse.
   virtual GuiControl* createEditControl();
   virtual void showValue(const char* value);
   /// The field name with its array index; "" without a field.
   virtual StringTableEntry getFieldName();
   virtual void setData(const char* value);
   virtual const char* getData();

   /// Registers an edit control as "IE_<class>_<target id>_Field" (without a
   /// target, with no name).
   void nameEditControl(GuiControl* control);

   SimObject* getTarget() const { return mTarget; }
   GuiInspectorGroup* getGroup() const { return mGroup; }
   GuiControl* getEditControl() const { return mEdit; }
   /// The id of the inspector whose section holds this row, 0 when there is none.
   S32 getInspectorId() const;

protected:
   /// floor(width * 35%), the width of the caption cell.
   S32 captionWidth() const;
   /// Places the edit control in the value cell (and a row's other controls).
   virtual void layoutEditControl();
   /// The caption and value cells, outlined and filled from the profile.
   void renderCells(Point2F offset);
   /// The plain text box with its apply commands, for this row and its kin.
   GuiControl* createTextEdit();

   StringTableEntry mCaption;
   SimObjectPtr<GuiInspectorGroup> mGroup;
   SimObjectPtr<SimObject> mTarget;
   const AbstractClassRep::Field* mField = nullptr;
   StringTableEntry mFieldArrayIndex = nullptr;
   SimObjectPtr<GuiControl> mEdit;
};
