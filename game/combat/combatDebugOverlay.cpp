// The combat director's debug overlay: what the queue holds and how every
// fighter's timer bank stands, one line each, drawn over the game view in
// GuiDefaultProfile's font from 50 pixels down.  A queue of 50 requests or
// more (a stuck combat) draws nothing at all.  Drawing runs no script.
#include "console/sim.h"
#include "dgl/gFont.h"
#include "game/combat/combatButtonData.h"
#include "game/combat/combatDirector.h"
#include "game/combat/initiativeTimerBank.h"
#include "game/player.h"
#include "gui/core/guiTypes.h"
#include "platform/platform.h"
#include "render/draw2D.h"

namespace {

/// The longest queue that is still listed.
constexpr U32 MaxListedRequests = 49;
constexpr F32 TopLine = 50.0f;
constexpr U32 LineSize = 256;

const ColorF HeaderColor(0.6f, 0.3f, 0.8f, 1.0f);
const ColorF NoAttackerColor(0.8f, 0.7f, 0.5f, 1.0f);
const ColorF EnemyColor(0.6f, 0.6f, 0.0f, 1.0f);
const ColorF HeroColor(0.3f, 0.7f, 0.8f, 1.0f);
const ColorF StoppedBankColor(0.8f, 0.3f, 0.2f, 1.0f);
const ColorF RunningBankColor(0.1f, 0.7f, 0.1f, 1.0f);

// A nameless object gives an empty string, so that the %s formats always receive text.
const char* nameOf(const SimObject* object) { return object->getName() ? object->getName() : ""; }

// Null both when nothing is found and when the object found is not a Player; callers print a
// substitute.
Player* findPlayer(const char* text) { return dynamic_cast<Player*>(Sim::findObject(text)); }

const char* attackNameOf(const CombatQueueItem& item)
{
   // The tests run from the most specific to the least: fleeing wins over an attack name, and an
   // attack name wins over the button.
   if (item.fleeing)
      return "Flee";
   // An empty name means that the request has no attack name of its own, so the button's is tried.
   if (item.aiAttackName[0])
      return item.aiAttackName;
   if (auto* button = dynamic_cast<CombatButtonData*>(Sim::findObject(SimObjectId(item.buttonDataId))))
      if (button->getName())
         return button->getName();
   return "Unknown";
}

// Keeps the vertical position between lines, so queue entries and banks run on in one column
// whatever their number.
class OverlayWriter
{
public:
   explicit OverlayWriter(GFont* font) : mFont(font) {}

   void line(F32 x, const ColorF& color, const char* text)
   {
      setDrawColorF(color);
      drawText(mFont, Point2F(x, mY), text);
      // The height is cut to whole pixels: a font 14 high puts the lines at 50, 64 and 78.
      mY += F32(U32(mFont->getHeight()));
   }

   void listBank(const InitiativeTimerBank& bank)
   {
      const bool active = bank.isProcessingTicks();
      // Not ticking outranks pausing: a stopped bank with a pause count of 2 reads "Inactive".
      const char* state = !active ? "Inactive" : bank.pauseCount != 0 ? "Paused" : "Active";
      const S32 playerId = bank.getPlayerId();
      Player* player = dynamic_cast<Player*>(Sim::findObject(SimObjectId(playerId)));
      char text[LineSize];
      strFormat(text, sizeof(text), "Timer Bank: %s Player: %s (%d) - %s", nameOf(&bank),
                player ? nameOf(player) : "Undefined", playerId, state);
      // Paused and inactive banks share a colour; only the text tells them apart.
      line(10.0f, active && bank.pauseCount == 0 ? RunningBankColor : StoppedBankColor, text);
   }

private:
   GFont* mFont;
   F32 mY = TopLine;
};

} // namespace

void CombatDirector::renderDebug()
{
   if (!debugEnabled || !combatActive || mQueue.size() > MaxListedRequests)
      return;
   // Found by name on each draw, so no pointer to the profile is kept between frames.
   auto* profile = dynamic_cast<GuiControlProfile*>(Sim::findObject("GuiDefaultProfile"));
   if (!profile)
      return;
   // A use of our own keeps the font loaded while it draws.
   GFont* font = profile->incRefCount();
   if (font)
   {
      OverlayWriter writer(font);
      char text[LineSize];
      strFormat(text, sizeof(text), "Queued Combat Items: %d", S32(mQueue.size()));
      writer.line(10.0f, HeaderColor, text);
      for (const CombatQueueItem* item : mQueue)
      {
         // Both fighters are looked up again from the request's text, so one deleted since
         // queueing shows as "Unknown" instead of leaving a dangling pointer.
         Player* attacker = findPlayer(item->attackerNames);
         Player* opponent = findPlayer(item->opponentName);
         const ColorF& color = !attacker ? NoAttackerColor : attacker->isEnemy() ? EnemyColor : HeroColor;
         strFormat(text, sizeof(text), "Attacker: %s (%s) Opponent: %s Attack: %s",
                   attacker ? nameOf(attacker) : "Unknown", item->attackerNames,
                   opponent ? nameOf(opponent) : "Unknown", attackNameOf(*item));
         writer.line(15.0f, color, text);
      }
      // Returning false tells the search that this bank is not the one wanted, which makes it
      // visit them all.
      InitiativeTimerBank::findInGroup([&writer](InitiativeTimerBank& bank) {
         writer.listBank(bank);
         return false;
      });
   }
   // Pairs with incRefCount even when that gave no font, so the early return above must stay ahead
   // of both.
   profile->decRefCount();
}
