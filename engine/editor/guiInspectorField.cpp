// GuiInspectorField: the plain inspector row, its layout, drawing and script methods.
#include "editor/guiInspectorField.h"

#include "console/console.h"
#include "console/sim.h"
#include "core/stringTable.h"
#include "dgl/gFont.h"
#include "gui/controls/guiTextEditCtrl.h"
#include "gui/core/guiDefaultControlRender.h"
#include "platform/platform.h"
#include "render/draw2D.h"

#include <cmath>

// Draws a row as a caption cell beside an edit control, and carries values between that control
// and a field of the inspected object. onAdd builds the control through the virtual
// createEditControl, places it and shows the current value. The control's script later calls
// apply, which reaches the virtual setData, so derived rows can replace the control, the storage
// or both. Group, target and control can vanish while the row lives, so methods fetch them again
// and test for null.
IMPLEMENT_CONOBJECT(GuiInspectorField);

// The caption starts as the pooled empty string because onRender reads its first character without
// a null test.
GuiInspectorField::GuiInspectorField() : mCaption(StringTable->insert(""))
{
   mBounds.set(0, 0, 100, 20);
   mCanSave = false;
}

GuiInspectorField::GuiInspectorField(GuiInspectorGroup* group, SimObject* target,
                                     const AbstractClassRep::Field* field)
    : GuiInspectorField()
{
   mGroup = group;
   mTarget = target;
   mField = field;
   mCaption = field ? field->pFieldname : StringTable->insert("");
}

void GuiInspectorField::setInspectField(const AbstractClassRep::Field* field,
                                        StringTableEntry arrayIndex)
{
   mField = field;
   if (!field)
      return;
   if (arrayIndex)
   {
      mFieldArrayIndex = arrayIndex;
      char caption[256];
      // Field "skin" with index "2" gets the caption "skin2". getFieldName joins the two in the
      // same way, while getData and setData pass them separately.
      strFormat(caption, sizeof(caption), "%s%s", field->pFieldname, arrayIndex);
      mCaption = StringTable->insert(caption, true);
   }
   else
      mCaption = field->pFieldname;
}

StringTableEntry GuiInspectorField::getFieldName()
{
   if (!mField)
      return StringTable->insert("");
   if (!mFieldArrayIndex)
      return mField->pFieldname;
   char name[256];
   strFormat(name, sizeof(name), "%s%s", mField->pFieldname, mFieldArrayIndex);
   return StringTable->insert(name, true);
}

const char* GuiInspectorField::getData()
{
   SimObject* target = mTarget;
   if (!mField || !target)
      return "";
   return target->getDataField(mField->pFieldname, mFieldArrayIndex);
}

void GuiInspectorField::setData(const char* value)
{
   SimObject* target = mTarget;
   if (!mField || !target)
      return;
   // The pooled copy stays valid whatever the hooks below do to the caller's text.
   StringTableEntry kept = StringTable->insert(value, true);
   // The object's hooks can reach script, which may delete it or this row.
   SimObjectPtr<GuiInspectorField> self = this;
   target->inspectPreApply();
   if (!mTarget)
      return;
   target->setDataField(mField->pFieldname, mFieldArrayIndex, kept);
   if (!self || !mTarget)
      return;
   showValue(kept);
   // Comes last because this hook may delete the row, and nothing of the row is used after it.
   target->inspectPostApply();
}

void GuiInspectorField::showValue(const char* value)
{
   // A control of another type is left as it is.
   if (auto* box = dynamic_cast<GuiTextEditCtrl*>(mEdit.getObject()))
      box->setText(value);
}

S32 GuiInspectorField::getInspectorId() const
{
   GuiInspectorGroup* group = mGroup;
   GuiInspector* inspector = group ? group->getInspector() : nullptr;
   // Without a group or an inspector the id is 0, and the generated commands are still written
   // with it.
   return inspector ? S32(inspector->getId()) : 0;
}

void GuiInspectorField::nameEditControl(GuiControl* control)
{
   SimObject* target = mTarget;
   if (!target)
   {
      control->registerObject();
      return;
   }
   char name[256];
   // The name, such as "IE_GuiTextEditCtrl_1200_Field", does not contain the field, so rows of one
   // object can share it. Generated commands therefore address controls by id.
   strFormat(name, sizeof(name), "IE_%s_%d_Field", control->getClassName(), S32(target->getId()));
   control->registerObject(name);
}

GuiControl* GuiInspectorField::createTextEdit()
{
   auto* box = new GuiTextEditCtrl;
   setInspectorControlField(box, "profile", "GuiInspectorTextEditProfile");
   nameEditControl(box);
   char command[128];
   // Row 1301 with box 1302 gets "1301.apply(1302.getText());". The ids exist only once both are
   // registered, which is why nameEditControl runs first.
   strFormat(command, sizeof(command), "%d.apply(%d.getText());", S32(getId()), S32(box->getId()));
   setInspectorControlField(box, "AltCommand", command);
   setInspectorControlField(box, "Validate", command);
   return box;
}

GuiControl* GuiInspectorField::createEditControl() { return createTextEdit(); }

bool GuiInspectorField::onAdd()
{
   if (!Parent::onAdd())
      return false;
   if (!mTarget)
      return false;
   GuiControl* edit = createEditControl();
   if (!edit)
      return false;
   // layoutEditControl and showValue find the control through mEdit, so it has to be set before
   // either is called.
   mEdit = edit;
   addObject(edit);
   layoutEditControl();
   if (auto* profile = dynamic_cast<GuiControlProfile*>(Sim::findObject("GuiInspectorFieldProfile")))
      setControlProfile(profile);
   showValue(getData());
   return true;
}

// A width of 250 gives 87.5 and so 87.
S32 GuiInspectorField::captionWidth() const
{
   // The 35 percent in double precision, the product in single.
   return S32(std::floor(F32(double(getExtent().x) * CaptionWidthPercent * 0.01)));
}

void GuiInspectorField::layoutEditControl()
{
   GuiControl* edit = mEdit;
   if (!edit)
      return;
   const S32 c = captionWidth();
   // At width 250 the control starts at 88 and is 158 wide, which leaves 4 free at the right.
   // renderCells draws its second cell with the same figures, so the two have to change together.
   edit->resize(Point2F(F32(S32(F32(c) + 1.0f)), 0.0f),
                Point2F(F32(S32(getExtent().x - 5.0f - F32(c))), F32(S32(getExtent().y))));
}

void GuiInspectorField::resize(const Point2F& newPosition, const Point2F& newExtent)
{
   Point2F extent = newExtent;
   if (GuiInspectorGroup* group = mGroup)
      extent.x = group->getExtent().x - 18.0f;
   Parent::resize(newPosition, extent);
   layoutEditControl();
}

void GuiInspectorField::renderCells(Point2F offset)
{
   if (!mProfile)
      return;
   const S32 c = captionWidth();
   const F32 h = F32(S32(getExtent().y));
   renderFilledBorder(RectF(offset.x, offset.y, F32(c), h), mProfile->mBorderColor,
                      mProfile->mFillColor);
   renderFilledBorder(RectF(offset.x + F32(S32(F32(c) + 1.0f)), offset.y,
                            F32(S32(getExtent().x - 5.0f - F32(c))), h),
                      mProfile->mBorderColor, mProfile->mFillColor);
}

void GuiInspectorField::onRender(Point2F offset, const RectF& updateRect)
{
   renderCells(offset);
   const F32 h = F32(S32(getExtent().y));
   RectF clip(offset.x, offset.y, F32(captionWidth()), h);
   // The text is clipped to the overlap of the caption cell and the current clip, and is skipped
   // when there is no overlap.
   if (mProfile && mProfile->mFont && mCaption[0] && clip.intersect(getClipRect()))
   {
      const RectF oldClip = getClipRect();
      setClipRect(clip);
      const F32 room = std::floor((h - F32(mProfile->mFont->getHeight())) * 0.5f);
      // A row 20 high with a font of 14 gives 3. A font too high for the row gives 0, as a
      // negative value must not reach the unsigned conversion.
      const U32 t = room > 0.0f ? U32(room) : 0u;
      drawText(mProfile->mFont, Point2F(offset.x + 6.0f, offset.y + F32(t)), mCaption,
               &mProfile->mFontColor);
      resetDrawColor();
      setClipRect(oldClip);
   }
   // Drawn after the old clip is restored, or the edit control would be cut off at the caption
   // cell.
   renderChildControls(offset, updateRect);
}

// --- script methods ---------------------------------------------------------------------

ConsoleMethod(GuiInspectorField, getData, const char*, 2, 2, "") { return object->getData(); }

// Called by the command of the row's text box. setData is virtual, so a dynamic row stores through
// its own version.
ConsoleMethod(GuiInspectorField, apply, void, 3, 3, "") { object->setData(argv[2]); }
