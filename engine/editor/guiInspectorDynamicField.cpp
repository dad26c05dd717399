// The "Dynamic Fields" section and its rows: building, adding, renaming and
// deleting fields, the "Add Field" strip and the rows' name box.
#include "editor/guiInspectorDynamicField.h"

#include "console/console.h"
#include "console/escapeSequences.h"
#include "console/simFieldDictionary.h"
#include "core/stringTable.h"
#include "dgl/gFont.h"
#include "gui/controls/guiBitmapButtonCtrl.h"
#include "gui/controls/guiTextEditCtrl.h"
#include "gui/core/guiDefaultControlRender.h"
#include "platform/platform.h"
#include "render/draw2D.h"

#include <cctype>
#include <cstring>
#include <cmath>
#include <string>

// Shows the dynamic fields of an object as rows and turns what is typed or clicked there into
// changes of the object. refreshFields discards the rows and builds them again from the field
// dictionary, while addDynamicField creates one field through script and appends its row. A row
// keeps only the field's name and looks the value up at each read. Storing a value, running script
// or registering a row can delete the objects involved, so the longer methods watch themselves
// through a SimObjectPtr and test it before they touch members again.
IMPLEMENT_CONOBJECT(GuiInspectorDynamicField);

namespace {

// addDynamicField pastes this unquoted into script, so it has to stay an identifier.
constexpr const char* NewFieldName = "NewDynamicField";
/// The working buffer a value's escapes are collapsed in.
constexpr U32 ValueBufferSize = 1024;

/// Letters, digits and "_", not starting with a digit: a name that pasted
/// into script text can only name a field.
bool isFieldIdentifier(const char* name)
{
   // "my_field2" passes; "2nd", "a b", "a;b" and the empty name fail. The casts are needed because
   // a plain char can be negative, which isdigit and isalnum do not accept.
   if (!name || !*name || std::isdigit(static_cast<unsigned char>(*name)))
      return false;
   for (const char* c = name; *c; ++c)
      if (!std::isalnum(static_cast<unsigned char>(*c)) && *c != '_')
         return false;
   return true;
}

} // namespace

// --- the section --------------------------------------------------------------------------

StringTableEntry GuiInspectorDynamicGroup::findDynamicFieldEntry(const char* name)
{
   SimObject* target = mTarget;
   if (!target)
      return nullptr;
   // The result is the dictionary's own spelling, which can differ in case from the name asked
   // for. Callers keep this pointer rather than their argument.
   for (SimFieldDictionaryIterator field(target->getFieldDictionary()); *field; ++field)
      if (!strCompareNoCase((*field)->slotName, name))
         return (*field)->slotName;
   return nullptr;
}

GuiInspectorField* GuiInspectorDynamicGroup::findDynamicFieldEditor(const char* name)
{
   if (!mTarget)
      return nullptr;
   // The list refers to its rows weakly, so entries whose row is gone read as null and are passed
   // over.
   for (auto& editor : mFieldEditors)
      if (GuiInspectorField* live = editor)
         if (!strCompareNoCase(live->getFieldName(), name))
            return dynamic_cast<GuiInspectorDynamicField*>(live);
   return nullptr;
}

void GuiInspectorDynamicGroup::clearFieldEditors() { deleteListedObjects(mFieldEditors); }

bool GuiInspectorDynamicGroup::refreshFields()
{
   SimObject* target = mTarget;
   if (!target)
      return false;
   // Reached only with a target: without one the call fails and the old rows stay.
   clearFieldEditors();
   // The names first: registering a row may not change the dictionary, but
   // the walk must not depend on it.
   std::vector<StringTableEntry> names;
   for (SimFieldDictionaryIterator field(target->getFieldDictionary()); *field; ++field)
      names.push_back((*field)->slotName);
   // Registering a row raises its script "onAdd", which may delete this
   // section or the object.
   SimObjectPtr<GuiInspectorDynamicGroup> self = this;
   for (StringTableEntry name : names)
   {
      addFieldEditor(new GuiInspectorDynamicField(this, target, name));
      // self is tested first, because mTarget is a member and may not be read once the section is
      // deleted.
      if (!self || !mTarget)
         return false;
   }
   // Only an open section is fitted to its new rows, at once and without animation; a collapsed
   // one keeps its height.
   if (mExpanded && S32(getExtent().y) != getExpandedHeight())
      setHeight(F32(getExpandedHeight()));
   setUpdate();
   return true;
}

S32 GuiInspectorDynamicGroup::getExpandedHeight()
{
   // With a header of 24, a stack 20 high gives 45, while an empty section gives 84. The first row
   // can therefore make the section lower, which addDynamicField has to allow for.
   if (mStack && mStack->size() > 0)
      return S32(mStack->getExtent().y + mHeaderHeight + 1.0f);
   return S32(60.0f + mHeaderHeight);
}

void GuiInspectorDynamicGroup::addDynamicField()
{
   SimObject* target = mTarget;
   if (!target || !mStack)
   {
      Con::warnf("GuiInspectorDynamicGroup::addDynamicField - no target SimObject to add a dynamic "
                 "field to.");
      return;
   }
   SimObjectPtr<GuiInspectorDynamicGroup> self = this;
   // The value must not be empty, since storing an empty string is how a field is removed. The new
   // field is then looked up again to get the dictionary's pooled name for the row.
   Con::evaluatef("%d.%s = \"Default Value\";", S32(target->getId()), NewFieldName);
   if (!self || !mTarget)
      return;
   StringTableEntry entry = findDynamicFieldEntry(NewFieldName);
   if (!entry)
   {
      Con::warnf("GuiInspectorDynamicGroup::addDynamicField - Unable to locate new dynamic field");
      return;
   }
   // When the field already has a row, a second one for the same name is not added.
   if (findDynamicFieldEditor(entry))
   {
      Con::warnf("GuiInspectorDynamicGroup::addDynamicField - Dynamic Field already exists with "
                 "name (%s)",
                 entry);
      return;
   }
   addFieldEditor(new GuiInspectorDynamicField(this, target, entry));
   if (!self)
      return;
   // A finished shrink marks a section collapsed, so an open section that
   // is higher than its rows need (the empty one's "Add Field" room) fits
   // them at once and stays open; a collapsed one opens, an open one grows.
   const S32 height = getExpandedHeight();
   if (mExpanded && !mAnimating && height < S32(getExtent().y))
      setHeight(F32(height));
   else
      animateToHeight(height);
}

U32 GuiInspectorDynamicGroup::stripInset() const
{
   // A margin of 20 and a font height of 14 give 3. A font higher than the margin gives a negative
   // value, which is turned into 0 before the unsigned conversion. The font is read unchecked, so
   // callers test the profile and the font first.
   const F32 inset = std::floor((mLeftMargin - F32(mProfile->mFont->getHeight())) * 0.5f);
   return inset > 0.0f ? U32(inset) : 0u;
}

void GuiInspectorDynamicGroup::onRender(Point2F offset, const RectF& updateRect)
{
   Parent::onRender(offset, updateRect);
   if (!mExpanded || !mProfile || !mProfile->mFont || mProfile->getRefCount() <= 0)
      return;
   // The text is turned by 90 degrees, so its height lies across the column and the anchor moves
   // right by it: inset 3 plus height 14 is 17, which leaves 3 of a 20 wide margin on the other
   // side.
   const U32 u = stripInset() + mProfile->mFont->getHeight();
   const RectF oldClip = getClipRect();
   setDrawColor(mProfile->mFontColor);
   setClipRect(updateRect);
   TextStyle upward;
   upward.rotation = -90.0f;
   drawText(mProfile->mFont, Point2F(offset.x + F32(u), offset.y + mHeaderHeight + 4.0f),
            "Add Field", &mProfile->mFontColor, &upward);
   // The clip rectangle is shared drawing state, so the caller's one is put back before returning.
   setClipRect(oldClip);
   resetDrawColor();
}

void GuiInspectorDynamicGroup::onMouseDown(const GuiEvent& event)
{
   SimObjectPtr<GuiInspectorDynamicGroup> self = this;
   Parent::onMouseDown(event);
   // The parent's handling of the click may delete this section, so self is tested before any
   // member is read.
   if (!self || !mProfile || !mProfile->mFont)
      return;
   const Point2F point = globalToLocalCoord(event.mousePoint);
   const F32 t = F32(stripInset());
   // The point is in local coordinates, and the area starts 4 below the header, where the drawn
   // text starts too.
   if (point.x >= t && point.x < mLeftMargin + t && point.y >= mHeaderHeight + 4.0f &&
       point.y < mHeaderHeight + 4.0f + getExtent().y)
      addDynamicField();
}

// --- the rows ------------------------------------------------------------------------------

GuiInspectorDynamicField::GuiInspectorDynamicField(GuiInspectorGroup* group, SimObject* target,
                                                   StringTableEntry entry)
{
   // The caption is never null: a missing name becomes the pooled empty string.
   mCaption = entry ? entry : StringTable->insert("");
   mGroup = group;
   mTarget = target;
   mEntry = entry;
}

StringTableEntry GuiInspectorDynamicField::getFieldName()
{
   return mEntry ? mEntry : StringTable->insert("");
}

const char* GuiInspectorDynamicField::getData()
{
   SimObject* target = mTarget;
   if (!target || !mEntry)
      return "";
   const char* value = target->getFieldDictionary()
                           ? target->getFieldDictionary()->getFieldValue(mEntry)
                           : nullptr;
   // A missing value reads as the empty string, so renameField can build a std::string from the
   // result without a test.
   return value ? value : "";
}

void GuiInspectorDynamicField::setData(const char* value)
{
   SimObject* target = mTarget;
   if (!target || !mEntry)
      return;
   // The box's text is stored, not the argument.
   GuiControl* edit = mEdit;
   const char* text = edit ? edit->getScriptValue() : nullptr;
   char buffer[ValueBufferSize];
   // The limit counts the text as typed, before escapes are collapsed: 1023 characters fit beside
   // the terminator, and from 1024 on the tail is lost.
   if (text && strlen(text) >= ValueBufferSize)
      Con::warnf("GuiInspectorDynamicField::setData - value of %s cut to %u characters", mEntry,
                 ValueBufferSize - 1);
   strFormat(buffer, sizeof(buffer), "%s", text ? text : "");
   // A typed backslash followed by n is stored as one newline. Collapsing can only shorten the
   // text, so it works in place.
   collapseEscapeSequences(buffer);
   // Copied before the store, so the text shown afterwards does not depend on the caller's buffer
   // outliving it. The argument must not be null.
   std::string kept = value;
   target->setDataField(mEntry, nullptr, buffer);
   if (mTarget)
      showValue(kept.c_str());
}

void GuiInspectorDynamicField::renameField(const char* newName)
{
   SimObject* target = mTarget;
   if (!target || !mEntry || !mGroup || !mEdit)
   {
      Con::warnf("GuiInspectorDynamicField::renameField - No target object or dynamic field data "
                 "found!");
      return;
   }
   // The name is pasted into script text below: only a field name may pass.
   if (!isFieldIdentifier(newName))
   {
      Con::warnf("GuiInspectorDynamicField::renameField - Invalid field name specified!");
      return;
   }
   // Field names match ignoring case, so "Speed" and "speed" are one field. Going on would store
   // the value under it and then clear that same field, losing the value.
   if (!strCompareNoCase(newName, mEntry))
      return;
   auto* group = dynamic_cast<GuiInspectorDynamicGroup*>(mGroup.getObject());
   if (!group)
   {
      Con::warnf("GuiInspectorDynamicField::renameField - Unable to locate GuiInspectorDynamicGroup "
                 "parent!");
      return;
   }
   SimObjectPtr<GuiInspectorDynamicField> self = this;
   // A copy is needed, because getData can return a pointer into the dictionary that is changed
   // next.
   const std::string value = getData();
   StringTableEntry oldName = mEntry;
   target->setDataField(StringTable->insert(newName), nullptr, value.c_str());
   if (!self || !mTarget)
      return;
   // The old field is cleared only after the new one is found, so a failed rename leaves the old
   // value in place.
   StringTableEntry entry = group->findDynamicFieldEntry(newName);
   if (!entry)
   {
      Con::warnf("GuiInspectorDynamicField::renameField - Unable to find new field!");
      return;
   }
   // Storing an empty string removes the field, as the delete button's command does.
   target->setDataField(oldName, nullptr, "");
   if (!self)
      return;
   mEntry = entry;
   mCaption = entry;
   // The value box gets commands with the new name. For target 1200, field "speed" and box 1310
   // both become "1200.speed = 1310.getText();", which assigns the field directly instead of going
   // through apply.
   if (GuiControl* edit = mEdit)
   {
      char command[512];
      strFormat(command, sizeof(command), "%d.%s = %d.getText();", S32(target->getId()), entry,
                S32(edit->getId()));
      setInspectorControlField(edit, "AltCommand", command);
      setInspectorControlField(edit, "Validate", command);
   }
}

bool GuiInspectorDynamicField::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // Made after the parent's onAdd, because the box is added as a child of this row and its
   // command contains the row's id.
   mRenameControl = createRenameControl();
   return true;
}

GuiControl* GuiInspectorDynamicField::createRenameControl()
{
   SimObject* target = mTarget;
   auto* box = new GuiTextEditCtrl;
   setInspectorControlField(box, "profile", "GuiInspectorTextEditProfile");
   char text[512];
   strFormat(text, sizeof(text), "IE_%s_%d_%s_Rename", box->getClassName(),
             target ? S32(target->getId()) : 0, getFieldName());
   // Registered before the command is written, since the command needs the box's id.
   box->registerObject(text);
   box->setText(getFieldName());
   // The script tests for empty text itself, so leaving the box empty does not call renameField
   // and raises no warning.
   strFormat(text, sizeof(text), "if( %d.getText() !$= \"\" ) %d.renameField(%d.getText());",
             S32(box->getId()), S32(getId()), S32(box->getId()));
   setInspectorControlField(box, "AltCommand", text);
   setInspectorControlField(box, "Validate", text);
   addObject(box);
   // Set before the layout call, which finds the box through this member and does nothing while it
   // is null.
   mRenameControl = box;
   layoutRenameControl();

   auto* remove = new GuiBitmapButtonCtrl;
   // A name that is not an identifier cannot be pasted as one: it is named
   // as a string instead.
   const S32 targetId = target ? S32(target->getId()) : 0;
   // For target 1200 and inspector 1100, the field "speed" gives "1200.speed =
   // "";1100.inspect(1200);", while "my speed" goes through setFieldValue with a quoted name.
   // Inspecting again rebuilds the rows, so the deleted one disappears.
   if (isFieldIdentifier(getFieldName()))
      strFormat(text, sizeof(text), "%d.%s = \"\";%d.inspect(%d);", targetId, getFieldName(),
                getInspectorId(), targetId);
   else
   {
      char quoted[4 * 256 + 1];
      std::string name(getFieldName());
      // The cut to 255 characters keeps the escaped name within the buffer, which has room for
      // four characters for each one of the name.
      name.resize(std::min<size_t>(name.size(), 255));
      expandEscapeSequences(quoted, name.c_str());
      strFormat(text, sizeof(text), "%d.setFieldValue(\"%s\", \"\");%d.inspect(%d);", targetId,
                quoted, getInspectorId(), targetId);
   }
   setInspectorControlField(remove, "Command", text);
   setInspectorControlField(remove, "Bitmap", "common/ui/inspector_delete");
   setInspectorControlField(remove, "Text", "X");
   if (remove->registerObject())
   {
      remove->resize(Point2F(getPosition().x, 2.0f), Point2F(16.0f, getExtent().y - 4.0f));
      addObject(remove);
   }
   else
      delete remove;
   // A button that could not be registered has no parent to own it and is deleted above; the name
   // box is returned in either case.
   return box;
}

void GuiInspectorDynamicField::layoutRenameControl()
{
   GuiControl* box = mRenameControl;
   if (!box)
      return;
   // For a row 200 wide the caption cell is 70, so the box starts 16 to the right of the row's x,
   // leaving room for the button, and is 54 wide.
   const S32 c = captionWidth();
   box->resize(Point2F(F32(S32(getPosition().x + 16.0f)), 0.0f),
               Point2F(F32(S32(F32(c) - 16.0f)), F32(S32(getExtent().y))));
}

void GuiInspectorDynamicField::resize(const Point2F& newPosition, const Point2F& newExtent)
{
   // The parent goes first, as it may replace the width asked for, and the name box is measured
   // from the final width.
   Parent::resize(newPosition, newExtent);
   layoutRenameControl();
}

void GuiInspectorDynamicField::onRender(Point2F offset, const RectF& updateRect)
{
   // The name box shows the name: the caption cell has no text.
   renderCells(offset);
   renderChildControls(offset, updateRect);
}

// --- script methods ---------------------------------------------------------------------

namespace {

// Registered under a namespace no class links to, so any object script gives
// that namespace may call it: only a dynamic section acts.
void addDynamicFieldMethod(SimObject* object, S32, const char**)
{
   if (auto* group = dynamic_cast<GuiInspectorDynamicGroup*>(object))
      group->addDynamicField();
}
ConsoleRecord constinit const ConsoleConstructor sAddDynamicField(
    "GuiInspectorDynamicGroup", "addDynamicField", addDynamicFieldMethod, "", 2, 2, __FILE__,
    __LINE__);

} // namespace

ConsoleMethod(GuiInspectorDynamicField, renameField, void, 3, 3, "")
{
   // The limits of 3 and 3 arguments guarantee that argv[2], the new name, is there.
   object->renameField(argv[2]);
}
