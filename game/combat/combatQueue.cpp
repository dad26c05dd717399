// The attack queue's records: placement, removal of a fighter's requests,
// and the hand-back to script.
#include "game/combat/combatQueue.h"

#include "console/callbackName.h"
#include "console/console.h"
#include "platform/formatNumber.h"
#include "platform/platform.h"

#include <cstring>

void CombatQueueItem::setText(char* field, const char* text)
{
   // Every field is cleared when its record is made and written once: the
   // kept characters and one terminator make the whole field.
   // Ids and attack names are a few characters: copied in place.
   U32 length = 0;
   if (text)
      for (; length < TextSize - 1 && text[length]; ++length)
         field[length] = text[length];
   field[length] = 0;
}

void CombatQueueItem::clear()
{
   // Field by field, once per dequeue: assigning a new record builds one
   // aside, zeroes all its bytes with a string instruction and copies it
   // over, several times the cost of these stores.
   buttonDataId = 0;
   attackerNames[0] = 0;
   auxiliaryName[0] = 0;
   opponentName[0] = 0;
   scriptFlag = false;
   deferred = false;
   fleeing = false;
   immediate = false;
   effect = false;
   frontRun = false;
   aiAttackName[0] = 0;
   effectTargetId = 0;
}

namespace CombatQueueRules {
namespace {

bool isEffectOn(const CombatQueueItem* item, S32 target)
{
   return item->effect && item->effectTargetId == target;
}

/// The position an effect takes: not on or right behind an effect on the
/// same target; the end when every position is one of those.
S32 effectPosition(const CombatQueue& queue, S32 target)
{
   for (S32 i = 0; i < S32(queue.size()); ++i)
   {
      if (isEffectOn(queue[i], target) || (i > 0 && isEffectOn(queue[i - 1], target)))
         continue;
      return i;
   }
   return S32(queue.size());
}

S32 firstWhere(const CombatQueue& queue, bool (*test)(const CombatQueueItem*))
{
   for (S32 i = 0; i < S32(queue.size()); ++i)
      if (test(queue[i]))
         return i;
   return S32(queue.size());
}

/// Cuts the text at the separators into at most max ids (empty pieces are
/// skipped); returns how many were read.
U32 readIds(const char* text, const char* separators, S32* ids, U32 max)
{
   U32 count = 0;
   const char* at = text;
   while (count < max)
   {
      at += strspn(at, separators);
      if (!*at)
         break;
      const size_t length = strcspn(at, separators);
      char piece[CombatQueueItem::TextSize];
      const size_t kept = length < sizeof(piece) - 1 ? length : sizeof(piece) - 1;
      memcpy(piece, at, kept);
      piece[kept] = 0;
      ids[count++] = strToInt(piece);
      at += length;
   }
   return count;
}

void addOnce(S32* ids, U32* count, S32 id)
{
   for (U32 i = 0; i < *count; ++i)
      if (ids[i] == id)
         return;
   if (*count < MaxIds)
      ids[(*count)++] = id;
}

/// An integer as script text, in the caller's buffer.
struct IntText
{
   char text[16];
   explicit IntText(S32 value) { formatInteger(text, sizeof(text), value); }
   operator const char*() const { return text; }
};

/// A flag as script text.
const char* flagText(bool flag) { return flag ? "1" : "0"; }

} // namespace

void insert(CombatQueue& queue, CombatQueueItem* item)
{
   S32 at;
   if (item->effect)
      at = effectPosition(queue, item->effectTargetId);
   else if (item->fleeing || item->immediate)
      at = 0;
   else if (item->deferred)
      at = S32(queue.size());
   else if (item->frontRun)
      at = firstWhere(queue, [](const CombatQueueItem* other) { return !other->frontRun; });
   else
      at = firstWhere(queue, [](const CombatQueueItem* other) { return other->deferred; });
   queue.insert(U32(at), item);
}

bool listsAttacker(const char* attackerNames, S32 id)
{
   S32 ids[CombatQueueItem::TextSize];
   const U32 count = readIds(attackerNames, " \t\n", ids, CombatQueueItem::TextSize);
   for (U32 i = 0; i < count; ++i)
      if (ids[i] == id)
         return true;
   return false;
}

U32 removeAttacker(CombatQueue& queue, S32 id, S32* ids)
{
   U32 removedCount = 0;
   for (U32 i = 0; i < queue.size();)
   {
      CombatQueueItem* item = queue[i];
      bool remove = false;
      if (strchr(item->attackerNames, ' '))
      {
         S32 pieces[MaxIds];
         const U32 count = readIds(item->attackerNames, " ", pieces, MaxIds);
         for (U32 j = 0; j < count && !remove; ++j)
            remove = pieces[j] == id;
         if (remove)
            for (U32 j = 0; j < count; ++j)
               addOnce(ids, &removedCount, pieces[j]);
      }
      else if (strToInt(item->attackerNames) == id)
      {
         remove = true;
         addOnce(ids, &removedCount, id);
      }
      if (!remove)
      {
         ++i;
         continue;
      }
      queue.erase(i);
      delete item;
   }
   return removedCount;
}

/// What a dequeued record is handed back to script by.
Con::CallbackName sFleeCombat{"FleeCombat"};
Con::CallbackName sImmediateAttackStart{"ImmediateAttackStart"};
Con::CallbackName sAttackDequeued{"AttackDequeued"};

void announce(const CombatQueueItem& item)
{
   // The caller holds the record, out of the queue, until the call is
   // over: script can neither change nor free the texts it reads.
   if (item.fleeing)
   {
      Con::executef(sFleeCombat);
      return;
   }
   const IntText button(item.buttonDataId);
   const char* const deferred = flagText(item.deferred);
   if (item.immediate)
      Con::executef(sImmediateAttackStart, button.text, item.attackerNames, item.opponentName, deferred);
   else
      Con::executef(sAttackDequeued, button.text, item.attackerNames, item.opponentName, item.auxiliaryName,
                    flagText(item.scriptFlag), deferred, item.aiAttackName);
}

void clear(CombatQueue& queue)
{
   while (!queue.empty())
   {
      CombatQueueItem* item = queue.last();
      queue.pop_back();
      delete item;
   }
}

} // namespace CombatQueueRules
