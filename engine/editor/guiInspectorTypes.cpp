// The typed inspector rows and the types they bind themselves to.
#include "editor/guiInspectorTypes.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/escapeSequences.h"
#include "console/sim.h"
#include "core/stringTable.h"
#include "gui/containers/guiPopUpCtrl.h"
#include "gui/controls/guiButtonBaseCtrl.h"
#include "gui/controls/guiCheckBoxCtrl.h"
#include "gui/core/guiTypes.h"
#include "platform/platform.h"

#include <cstring>
#include <string>

// Supplies the edit controls for enumerations, profiles, booleans, file names and colours. At
// startup each consoleInit stores a row class name in a console type, and the inspector section
// later creates the row from that name. createEditControl then builds a control whose "Command" is
// script text with object ids written into it, so a control must be registered, and have its id,
// before a command can refer to it. Most commands hand the new value to the row's apply; the
// enumeration's assigns the target's field directly.
IMPLEMENT_CONOBJECT(GuiInspectorTypeEnum);
IMPLEMENT_CONOBJECT(GuiInspectorTypeGuiProfile);
IMPLEMENT_CONOBJECT(GuiInspectorTypeCheckBox);
IMPLEMENT_CONOBJECT(GuiInspectorTypeFileName);
IMPLEMENT_CONOBJECT(GuiInspectorTypeColor);
IMPLEMENT_CONOBJECT(GuiInspectorTypeColorI);
IMPLEMENT_CONOBJECT(GuiInspectorTypeColorF);

namespace {

// Stores the pointer itself, so className has to outlive the type; the callers pass literals. An
// unknown type id is ignored, and a later call for the same type replaces the earlier name.
void bindEditor(S32 typeId, const char* className)
{
   if (ConsoleBaseType* type = ConsoleBaseType::getType(typeId))
      type->editorClassName = className;
}

/// A pop-up named and profiled as the enumeration rows' are, showing text.
GuiPopUpMenuCtrl* makePopUp(GuiInspectorField* row, const char* text)
{
   auto* popUp = new GuiPopUpMenuCtrl;
   setInspectorControlField(popUp, "profile", "InspectorTypeEnumProfile");
   setInspectorControlField(popUp, "text", text);
   // Registers the pop-up, which gives it the id that the callers format into their commands.
   row->nameEditControl(popUp);
   return popUp;
}

} // namespace

// --- enumerations ---------------------------------------------------------------------------

void GuiInspectorTypeEnum::consoleInit() { bindEditor(TypeEnum, "GuiInspectorTypeEnum"); }

GuiControl* GuiInspectorTypeEnum::createEditControl()
{
   GuiPopUpMenuCtrl* popUp = makePopUp(this, getData());
   SimObject* target = mTarget;
   const S32 targetId = target ? S32(target->getId()) : 0;
   char command[512];
   // With target 1200, field "align", pop-up 1305 and inspector 1100 this reads "1200.align =
   // 1305.getText();1100.inspect(1200);". The second statement inspects the target again after the
   // assignment.
   strFormat(command, sizeof(command), "%d.%s = %d.getText();%d.inspect(%d);", targetId,
             mField ? mField->pFieldname : "", S32(popUp->getId()), getInspectorId(), targetId);
   setInspectorControlField(popUp, "Command", command);
   if (mField && mField->table)
      for (S32 i = 0; i < mField->table->size; ++i)
         popUp->addEntry(mField->table->table[i].label, mField->table->table[i].index, 0);
   return popUp;
}

void GuiInspectorTypeEnum::showValue(const char* value)
{
   // The cast also yields null when there is no edit control, so the call then does nothing.
   if (auto* popUp = dynamic_cast<GuiPopUpMenuCtrl*>(mEdit.getObject()))
      popUp->setText(value);
}

const char* GuiInspectorTypeEnum::getData()
{
   SimObject* target = mTarget;
   if (!mField || !target)
      return "";
   return target->getDataField(mField->pFieldname, nullptr);
}

void GuiInspectorTypeEnum::setData(const char* value)
{
   SimObject* target = mTarget;
   if (!mField)
      return;
   // Copied because value may point into a buffer that the field write reuses, and the text is
   // needed again for showValue.
   const std::string kept = value;
   if (target)
   {
      // Writing the field can run script that deletes this row, so self is checked before mEdit is
      // touched again.
      SimObjectPtr<GuiInspectorTypeEnum> self = this;
      target->setDataField(mField->pFieldname, nullptr, kept.c_str());
      if (!self)
         return;
   }
   showValue(kept.c_str());
}

// --- profiles -------------------------------------------------------------------------------

void GuiInspectorTypeGuiProfile::consoleInit()
{
   // Repeats the base class's binding with the same name, so the order in which the two
   // consoleInit functions run makes no difference.
   bindEditor(TypeEnum, "GuiInspectorTypeEnum");
   bindEditor(TypeGuiProfile, "GuiInspectorTypeGuiProfile");
}

GuiControl* GuiInspectorTypeGuiProfile::createEditControl()
{
   GuiPopUpMenuCtrl* popUp = makePopUp(this, getData());
   char command[128];
   // Unlike the enumeration's command, this one goes through the row's apply.
   strFormat(command, sizeof(command), "%d.apply(%d.getText());", S32(getId()),
             S32(popUp->getId()));
   setInspectorControlField(popUp, "Command", command);
   // Profiles without a name cannot be picked by name: they are left out.
   std::vector<const char*> names;
   if (SimGroup* group = Sim::getGuiDataGroup())
      for (SimObject* member : *group)
         if (dynamic_cast<GuiControlProfile*>(member) && member->getName() && member->getName()[0])
            names.push_back(member->getName());
   sortNamesDescending(names);
   // Every entry has id 0, which is enough because the command reads the chosen text and not the
   // id.
   for (const char* name : names)
      popUp->addEntry(name, 0, 0);
   return popUp;
}

// --- check boxes ----------------------------------------------------------------------------

void GuiInspectorTypeCheckBox::consoleInit() { bindEditor(TypeBool, "GuiInspectorTypeCheckBox"); }

GuiControl* GuiInspectorTypeCheckBox::createEditControl()
{
   auto* box = new GuiCheckBoxCtrl;
   setInspectorControlField(box, "profile", "InspectorTypeCheckboxProfile");
   setInspectorControlField(box, "text", "");
   box->setBoxIndent(4.0f);
   box->setStateOn(strToBool(getData()) ? 1 : 0);
   // Has to come before the command is formatted, which needs the box's id.
   nameEditControl(box);
   char command[128];
   strFormat(command, sizeof(command), "%d.apply(%d.getValue());", S32(getId()), S32(box->getId()));
   setInspectorControlField(box, "Command", command);
   return box;
}

// --- rows with a button ---------------------------------------------------------------------

GuiControl* GuiInspectorButtonRow::createBoxAndButton(const char* command)
{
   GuiControl* box = createTextEdit();
   auto* button = new GuiButtonCtrl;
   setInspectorControlField(button, "Command", command);
   setInspectorControlField(button, "text", "...");
   setInspectorControlField(button, "Profile", "GuiInspectorTypeFileNameProfile");
   // Without its button the row still works as a plain text box. The button was never registered,
   // so it is simply deleted.
   if (!button->registerObject())
   {
      delete button;
      return box;
   }
   addObject(button);
   mButton = button;
   layoutEditControl();
   return box;
}

// Places whichever of the two controls exists, so it can run before both are set. For a row 310
// wide the caption takes 108 and c2 is 106: the box starts at 107 and is 179 wide, the button
// starts at 284 and is 20 wide.
void GuiInspectorButtonRow::layoutEditControl()
{
   const F32 w = getExtent().x;
   const F32 h = getExtent().y;
   const S32 c2 = S32(F32(captionWidth()) - 2.0f);
   if (GuiControl* box = mEdit)
      box->resize(Point2F(F32(S32(F32(c2) + 1.0f)), 0.0f),
                  Point2F(F32(S32(w - 25.0f - F32(c2))), F32(S32(h))));
   if (GuiControl* button = mButton)
      button->resize(Point2F(w - 26.0f, 2.0f), Point2F(20.0f, h - 4.0f));
}

void GuiInspectorTypeFileName::consoleInit()
{
   bindEditor(TypeFilename, "GuiInspectorTypeFileName");
}

GuiControl* GuiInspectorTypeFileName::createEditControl()
{
   // The value goes into a string literal: its quotes and backslashes are
   // escaped so that it cannot end the string.
   const std::string value = getData();
   // Leaves room for four output characters for each input character, plus the terminator; the
   // resize below trims the string to what was written.
   std::string escaped(value.size() * 4 + 1, '\0');
   expandEscapeSequences(escaped.data(), value.c_str());
   escaped.resize(strlen(escaped.c_str()));
   // Built as a std::string because a path has no fixed limit that a local buffer could rely on.
   std::string command = "getLoadFilename(\"*.*\", \"" + std::to_string(getId()) + ".apply\", \"" +
                         escaped + "\");";
   return createBoxAndButton(command.c_str());
}

// --- colours --------------------------------------------------------------------------------

GuiControl* GuiInspectorTypeColor::createEditControl()
{
   // The button needs the box's id: the box is made first.
   GuiControl* box = createBoxAndButton("");
   if (GuiControl* button = mButton)
   {
      char command[512];
      // getText runs when the button is clicked, so the picker starts from the box's current text.
      // For row 1401 and box 1402 the integer colour row gives getColorHSVI( 1402.getText(),
      // "1401.apply", "1401.apply");
      strFormat(command, sizeof(command), "%s( %d.getText(), \"%d.apply\", \"%d.apply\");",
                mPickerFunction ? mPickerFunction : "", S32(box->getId()), S32(getId()),
                S32(getId()));
      setInspectorControlField(button, "Command", command);
   }
   return box;
}

GuiInspectorTypeColorI::GuiInspectorTypeColorI()
{
   // The picker's name is all that this class and its floating-point sibling change; the shared
   // createEditControl reads it when the row is built.
   mPickerFunction = StringTable->insert("getColorHSVI");
}

void GuiInspectorTypeColorI::consoleInit() { bindEditor(TypeColorI, "GuiInspectorTypeColorI"); }

GuiInspectorTypeColorF::GuiInspectorTypeColorF()
{
   mPickerFunction = StringTable->insert("getColorHSVF");
}

void GuiInspectorTypeColorF::consoleInit() { bindEditor(TypeColorF, "GuiInspectorTypeColorF"); }
