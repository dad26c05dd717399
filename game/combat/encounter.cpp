// Encounters and the won state they read from the game state.
#include "game/combat/encounter.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/sim.h"
#include "core/stringTable.h"
#include "game/combat/gameState.h"

// When added, an encounter looks up whether its fight was already won and may switch itself off.
// It also keeps a delete watch on its script object: setScript moves the watch, whether called
// from onAdd, from script or after a field write, and onDeleteNotify drops both pointers once the
// object goes.
IMPLEMENT_CONOBJECT(Encounter);

namespace {

/// Longest object name that goes into a won-state key.
constexpr U32 KeyNameLength = 255;

} // namespace

Encounter::Encounter()
   : encounterMusic(StringTable->insert("dovik_ep2/permanent/Music_Score/slums_comb_medium")),
     encounterSuccessMusic(StringTable->insert("dovik_ep2/permanent/Music_Score/slums_comb_success")),
     encounterFailMusic(StringTable->insert("dovik_ep2/permanent/Music_Score/slums_comb_fail"))
{
}

void Encounter::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("Misc");
   addField("script", TypeSimObjectPtr, Offset(script, Encounter));
   addField("active", TypeBool, Offset(active, Encounter));
   addField("respawn", TypeBool, Offset(respawn, Encounter));
   addField("encounterMusic", TypeString, Offset(encounterMusic, Encounter));
   addField("encounterSuccessMusic", TypeString, Offset(encounterSuccessMusic, Encounter));
   addField("encounterFailMusic", TypeString, Offset(encounterFailMusic, Encounter));
   endGroup("Misc");
}

bool Encounter::onAdd()
{
   if (!Parent::onAdd())
      return false;
   setScript(script);
   GameState* state = GameState::instance;
   const char* name = getName();
   if (!state || !name)
      return true;

   // "Encounter_" takes 10 characters, the name at most 255 and the terminator 1: 266 of the 271
   // reserved. The precision in the format cuts a longer name.
   char key[KeyNameLength + 16];
   strFormat(key, sizeof(key), "Encounter_%.*s", int(KeyNameLength), name);
   StringTableEntry slot = StringTable->insert(key);
   SimFieldDictionary* fields = state->getFieldDictionary();
   const char* won = fields ? fields->getFieldValue(slot) : nullptr;
   // No field yet means the fight has no record: "0" is stored and active stays as it is.
   if (!won)
   {
      // Stored straight into an existing dictionary the game state does not
      // count it as a change; its first dynamic field goes by name.
      if (fields)
         fields->setFieldValue(slot, "0");
      else
         state->setDataField(slot, nullptr, "0");
      return true;
   }
   if (won[0] == '1' && !respawn)
      active = false;
   return true;
}

void Encounter::setScript(SimObject* object)
{
   // A write to the field has already replaced script by now, so the old object is known only
   // through mWatchedScript. Setting the same object again adds no second watch.
   if (mWatchedScript && mWatchedScript != object)
      clearNotify(mWatchedScript);
   script = object;
   if (object && object != mWatchedScript)
      deleteNotify(object);
   mWatchedScript = object;
}

void Encounter::onDeleteNotify(SimObject* object)
{
   if (object == mWatchedScript)
   {
      mWatchedScript = nullptr;
      script = nullptr;
   }
   Parent::onDeleteNotify(object);
}

void Encounter::onStaticModified(const char* slotName)
{
   Parent::onStaticModified(slotName);
   if (strCompareNoCase(slotName, "script") != 0)
      return;
   if (!script)
      Con::errorf("Encounter - invalid script!");
   // Before the object is added, the watch is left to onAdd.
   if (isProperlyAdded())
      setScript(script);
}

ConsoleMethod(Encounter, setScript, void, 3, 3, "(object)")
{
   object->setScript(Sim::findObject(argv[2]));
}

ConsoleMethod(Encounter, getActive, bool, 2, 2, "()") { return object->active; }

ConsoleMethod(Encounter, getRespawn, bool, 2, 2, "()") { return object->respawn; }
