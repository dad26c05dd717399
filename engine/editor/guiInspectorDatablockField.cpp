// The datablock pick-list rows: their lists and their commands.
#include "editor/guiInspectorDatablockField.h"

#include "console/console.h"
#include "console/sim.h"
#include "console/simDatablock.h"
#include "gui/containers/guiPopUpCtrl.h"
#include "platform/platform.h"

#include <algorithm>

// Fills the pop-up of a row whose field names a datablock, and writes the script that a pick runs.
// createEditControl takes the entries from the virtual listNames and the script from the virtual
// pickCommand, so the derived rows change only those two. Every list goes through namesInSet,
// which returns nothing while mDesiredClass is null, so setClassName has to succeed before the
// control is created.
IMPLEMENT_CONOBJECT(GuiInspectorDatablockField);
IMPLEMENT_CONOBJECT(GuiInspectorContextDatablockField);
IMPLEMENT_CONOBJECT(GuiInspectorGuiParticleDataField);

namespace {

/// Whether the class or one of its ancestors is the wanted one.
bool classChainHolds(AbstractClassRep* rep, const AbstractClassRep* wanted)
{
   for (; rep; rep = rep->getParentClass())
      if (rep == wanted)
         return true;
   return false;
}

} // namespace

void sortNamesDescending(std::vector<const char*>& names)
{
   // Z before a: the comparison takes its operands exchanged.
   std::stable_sort(names.begin(), names.end(),
                    [](const char* a, const char* b) { return strCompareNoCase(b, a) < 0; });
}

void GuiInspectorDatablockField::setClassName(const char* className)
{
   for (AbstractClassRep* rep = AbstractClassRep::getClassList(); rep; rep = rep->getNextClass())
      if (!strCompareNoCase(rep->getClassName(), className))
      {
         mDesiredClass = rep;
         return;
      }
   Con::warnf("%s::setClassName - no class '%s' found!", getClassName(), className);
}

std::vector<const char*> GuiInspectorDatablockField::namesInSet(SimSet* set, const char* kind) const
{
   std::vector<const char*> names;
   AbstractClassRep* kindRep = kind ? AbstractClassRep::findClassRep(kind) : nullptr;
   // A kind that was asked for but not found must give an empty list. Testing kindRep alone would
   // confuse it with no kind at all and list too much.
   if (!set || !mDesiredClass || (kind && !kindRep))
      return names;
   for (SimObject* member : *set)
   {
      if (!dynamic_cast<SimDataBlock*>(member))
         continue;
      AbstractClassRep* rep = member->getClassRep();
      if (!classChainHolds(rep, mDesiredClass) || (kindRep && !classChainHolds(rep, kindRep)))
         continue;
      // The list holds the pointers getName returned, not copies, so use it before a listed object
      // can be renamed or deleted.
      if (member->getName() && member->getName()[0])
         names.push_back(member->getName());
   }
   sortNamesDescending(names);
   return names;
}

std::vector<const char*> GuiInspectorDatablockField::listNames()
{
   return namesInSet(Sim::getDataBlockGroup());
}

std::vector<const char*> GuiInspectorContextDatablockField::listNames()
{
   return namesInSet(Sim::getDataBlockGroup(), "ContextDatablock");
}

std::vector<const char*> GuiInspectorGuiParticleDataField::listNames()
{
   std::vector<const char*> names =
       namesInSet(dynamic_cast<SimGroup*>(Sim::findObject("FEParticleGroup")),
                  "NewParticleEmitterDataBlock");
   const std::vector<const char*> blocks =
       namesInSet(Sim::getDataBlockGroup(), "NewParticleEmitterDataBlock");
   // Each part is sorted on its own, so the result is not sorted as a whole: B, A from the group
   // and D, C from the datablocks stay B, A, D, C. A missing group just adds nothing.
   names.insert(names.end(), blocks.begin(), blocks.end());
   return names;
}

std::string GuiInspectorDatablockField::pickCommand(S32 popUpId)
{
   SimObject* target = mTarget;
   const S32 targetId = target ? S32(target->getId()) : 0;
   char command[512];
   // With target 1200, field "emitter", pop-up 1305 and inspector 1100 this gives "1200.emitter =
   // 1305.getText();1100.inspect(1200);".
   strFormat(command, sizeof(command), "%d.%s = %d.getText();%d.inspect(%d);", targetId,
             mField ? mField->pFieldname : "", popUpId, getInspectorId(), targetId);
   return command;
}

std::string GuiInspectorContextDatablockField::pickCommand(S32 popUpId)
{
   SimObject* target = mTarget;
   const S32 targetId = target ? S32(target->getId()) : 0;
   char command[512];
   strFormat(command, sizeof(command), "%d.setContext(%s, %d.getText());%d.inspect(%d);",
             targetId, mFieldArrayIndex ? mFieldArrayIndex : "0", popUpId, getInspectorId(),
             targetId);
   return command;
}

GuiControl* GuiInspectorDatablockField::createEditControl()
{
   auto* popUp = new GuiPopUpMenuCtrl;
   setInspectorControlField(popUp, "profile", "InspectorTypeEnumProfile");
   setInspectorControlField(popUp, "text", getData());
   // This registers the pop-up, which gives it the id that pickCommand writes into the script, so
   // it has to come before the Command line.
   nameEditControl(popUp);
   setInspectorControlField(popUp, "Command", pickCommand(S32(popUp->getId())).c_str());
   for (const char* name : listNames())
      popUp->addEntry(name, 0, 0);
   return popUp;
}
