#pragma once
// The combat director's queue of attack requests.
//
// Script puts requests in through the director's add methods; the director
// takes one off the front per dequeue (at the pace of its tick) and hands it
// back to script: "FleeCombat" for a flight, "ImmediateAttackStart" for an
// immediate action (effects included), "AttackDequeued" for the rest.
//
// Placement (insertCombatQueueItem), first rule that fits:
//   effect     spread out per target: the first position whose record, and
//              whose predecessor, is not an effect on the same target;
//              appended when there is none (an empty queue takes it as is)
//   flight, immediate   at the front, newest first
//   deferred   at the end
//   front-run  behind the other front-run requests, in front of the rest
//   plain      in front of the first deferred request
// Counterattacks skip these rules and always go to the front.
//
// Texts hold at most 24 characters; longer ones are cut.  Attacker texts
// list object ids separated by blanks (several fighters attacking
// together); ids are compared by reading the text as a number, so a name
// reads as 0.

#include "platform/tVector.h"
#include "platform/types.h"

// clear() names every field: a field added here is added there too.
struct CombatQueueItem
{
   static constexpr U32 TextSize = 25;

   S32 buttonDataId = 0;
   char attackerNames[TextSize] = {};
   char auxiliaryName[TextSize] = {};
   char opponentName[TextSize] = {};
   bool scriptFlag = false;
   /// A later plain request goes in front of it.
   bool deferred = false;
   bool fleeing = false;
   bool immediate = false;
   /// Always also immediate.
   bool effect = false;
   bool frontRun = false;
   char aiAttackName[TextSize] = {};
   /// Effects on one target are spread out by it.
   S32 effectTargetId = 0;

   /// Copies at most 24 characters.
   static void setText(char* field, const char* text);
   /// Makes the record read as a new one, in place: every text is read up to
   /// its terminator, so the characters behind an emptied text stay as they are.
   void clear();
};

/// The queue, front first; the director owns it and its records.
typedef Vector<CombatQueueItem*> CombatQueue;

namespace CombatQueueRules {

/// The largest number of ids read from one attacker text, and of ids told
/// "onAttackRemovedFromQueue" after one removal.
constexpr U32 MaxIds = 10;

/// Puts the record where the placement rules say.
void insert(CombatQueue& queue, CombatQueueItem* item);
/// Whether the attacker text lists the id among its blank-, tab- or
/// newline-separated pieces.
bool listsAttacker(const char* attackerNames, S32 id);
/// Takes out every record of the attacker id (a team-up record whose ids
/// include it takes all its ids along); fills ids with the removed
/// attackers, each once in order of first appearance, at most MaxIds.
/// Returns how many ids were filled.
U32 removeAttacker(CombatQueue& queue, S32 id, S32* ids);
/// Hands the record to its script function: the caller keeps the record,
/// out of the queue, until the call is over (its texts are the arguments).
void announce(const CombatQueueItem& item);
/// Frees every record, last first.
void clear(CombatQueue& queue);

} // namespace CombatQueueRules
