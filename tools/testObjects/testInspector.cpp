// Objects for the object editor's golden scripts (scriptrun registers them):
// one class whose fields lie outside every group, and one with a field of
// every typed row, an array field, an emitter field, a three-row group and a
// group of deprecated fields only.
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/sim.h"
#include "console/simDatablock.h"
#include "console/simObject.h"
#include "editor/guiInspectorField.h"
#include "gui/containers/guiPopUpCtrl.h"
#include "gui/core/guiTypes.h"
#include "math/mColor.h"
#include "platform/platform.h"

#include <string>

class InspectorPlainObject : public SimObject
{
   typedef SimObject Parent;

public:
   static void initPersistFields()
   {
      // No parent fields: the class has no group at all.
      addField("count", TypeS32, Offset(mCount, InspectorPlainObject));
      addField("label", TypeString, Offset(mLabel, InspectorPlainObject));
   }
   DECLARE_CONOBJECT(InspectorPlainObject);

   S32 mCount = 0;
   StringTableEntry mLabel = nullptr;
};

IMPLEMENT_CONOBJECT(InspectorPlainObject);

namespace {

const EnumTable::Enums sModes[] = {{0, "Off"}, {1, "Slow"}, {4, "Fast"}};
const EnumTable sModeTable(3, sModes);

} // namespace

class InspectorTestObject : public SimObject
{
   typedef SimObject Parent;

public:
   static void initPersistFields()
   {
      inheritFields(&Parent::initPersistFields);
      addField("count", TypeS32, Offset(mCount, InspectorTestObject));
      addField("pos", TypeS32, Offset(mPos, InspectorTestObject), 3, nullptr);
      addField("emitter", TypeNewParticleEmitterDataBlockPtr, Offset(mEmitter, InspectorTestObject));
      addGroup("Appearance");
      addField("mode", TypeEnum, Offset(mMode, InspectorTestObject), 1, &sModeTable);
      addField("visible", TypeBool, Offset(mVisible, InspectorTestObject));
      addField("tint", TypeColorF, Offset(mTint, InspectorTestObject));
      endGroup("Appearance");
      addGroup("Files");
      addField("file", TypeFilename, Offset(mFile, InspectorTestObject));
      addField("shade", TypeColorI, Offset(mShade, InspectorTestObject));
      addField("skin", TypeGuiProfile, Offset(mSkin, InspectorTestObject));
      endGroup("Files");
      addGroup("Old");
      addDeprecatedField("retired");
      endGroup("Old");
   }
   DECLARE_CONOBJECT(InspectorTestObject);

   // Shown, so that a test sees an edit arrive between the two.
   void inspectPreApply() override { Con::printf("  %s pre-apply", getName() ? getName() : "object"); }
   void inspectPostApply() override { Con::printf("  %s post-apply", getName() ? getName() : "object"); }

   S32 mCount = 0;
   S32 mPos[3] = {};
   SimDataBlock* mEmitter = nullptr;
   S32 mMode = 0;
   bool mVisible = true;
   ColorF mTint{1, 1, 1, 1};
   StringTableEntry mFile = nullptr;
   ColorI mShade{255, 255, 255, 255};
   GuiProfilePtr mSkin;
};

IMPLEMENT_CONOBJECT(InspectorTestObject);

/// The entries of a pop-up in its order, "text:id" joined by ", ".
ConsoleFunction(testPopUpEntries, const char*, 2, 2, "testPopUpEntries(popUp)")
{
   auto* popUp = dynamic_cast<GuiPopUpMenuCtrl*>(Sim::findObject(argv[1]));
   if (!popUp)
      return "";
   std::string text;
   for (U32 i = 0; i < popUp->getEntryCount(); ++i)
   {
      if (i)
         text += ", ";
      text += popUp->getEntry(i).text + ":" + std::to_string(popUp->getEntry(i).id);
   }
   char* buffer = Con::getReturnBuffer(U32(text.size() + 1));
   strFormat(buffer, U32(text.size() + 1), "%s", text.c_str());
   return buffer;
}

/// The name an inspector row is found by (field name and array index).
ConsoleFunction(testInspectorRowName, const char*, 2, 2, "testInspectorRowName(row)")
{
   auto* row = dynamic_cast<GuiInspectorField*>(Sim::findObject(argv[1]));
   return row ? row->getFieldName() : "";
}
