// Script functions that show what a combat choreographer holds, for golden
// scripts (scriptrun registers them; the game never does).
#include "console/console.h"
#include "console/sim.h"
#include "game/combat/combatChoreographer.h"
#include "game/combat/combatMover.h"
#include "game/player.h"
#include "platform/platform.h"
#include "sceneGraph/simPath.h"

#include <string>

namespace {

CombatChoreographer* findChoreographer(const char* name)
{
   return dynamic_cast<CombatChoreographer*>(Sim::findObject(name));
}

const char* nameOf(SimObject* object)
{
   if (!object)
      return "-";
   return object->getName() ? object->getName() : "(unnamed)";
}

const char* returnText(const std::string& text)
{
   char* out = Con::getReturnBuffer(U32(text.size() + 1));
   strCopyN(out, text.c_str(), U32(text.size() + 1));
   return out;
}

} // namespace

/// "character>mark ..." pairing the characters with the marks at their
/// positions ("-" beyond the marks), then "| spawn markers N".
ConsoleFunction(testChoreographerTargets, const char*, 2, 2, "testChoreographerTargets(choreographer)")
{
   CombatChoreographer* choreographer = findChoreographer(argv[1]);
   if (!choreographer)
      return "";
   std::string text;
   for (U32 i = 0; i < choreographer->getCharacterCount(); ++i)
   {
      text += nameOf(choreographer->getCharacter(i));
      text += ">";
      text += nameOf(choreographer->getMark(i));
      text += " ";
   }
   text += "| spawn markers " + std::to_string(choreographer->getSpawnMarkerCount());
   return returnText(text);
}

/// "slot:kind(character)" of every occupied mover slot, kinds as named by
/// defaultMovementType.
ConsoleFunction(testChoreographerMovers, const char*, 2, 2, "testChoreographerMovers(choreographer)")
{
   CombatChoreographer* choreographer = findChoreographer(argv[1]);
   if (!choreographer)
      return "";
   static const char* const kinds[] = {"Jump", "Teleport", "Walk"};
   std::string text;
   for (U32 slot = 0; slot < CombatChoreographer::MaxSlots; ++slot)
      if (CombatMover* mover = choreographer->getMover(slot))
      {
         const S32 kind = choreographer->getMoverType(slot);
         if (!text.empty())
            text += " ";
         text += std::to_string(slot) + ":" + (kind >= 0 && kind < 3 ? kinds[kind] : "?") + "(" +
                 nameOf(mover->getCharacter()) + ")";
      }
   return returnText(text.empty() ? "none" : text);
}
