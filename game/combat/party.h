#pragma once
// Party: up to 12 characters that fight on one side, the player's heroes or
// the enemies of a battle.  A party refers to its members and owns none.
//
// Members are packed at the front in order of joining; removing one moves
// the last member into its slot.  A member that is deleted leaves at once
// the same way (the party watches its members), so every counted slot
// holds a character.  Joining sets the member's in-a-party flag and copies
// the party's is-enemy flag into it; leaving clears only the first.
//
// The combat director reads getMember and getMemberCount to number the
// fighters when a battle starts and to reset them when it ends.

#include "console/simObject.h"
#include "math/mPoint.h"

class Player;

class Party : public SimObject
{
   typedef SimObject Parent;

public:
   static constexpr U32 MaxMembers = 12;

   ~Party() override;
   void onDeleteNotify(SimObject* object) override;

   /// True when the player is now a member (also when it already was);
   /// false for none or a full party.
   bool addMember(Player* player);
   /// True when the player was a member.
   bool removeMember(Player* player);
   bool isInParty(const Player* player) const;
   /// Empties the party, clearing every member's in-a-party flag.
   void flush();

   U32 getMemberCount() const { return mMemberCount; }
   /// The member at the index, or none outside 0 .. count - 1.
   Player* getMember(S32 index) const;
   void setEnemyParty(bool enemy) { mIsEnemyParty = enemy; }
   bool isEnemyParty() const { return mIsEnemyParty; }

   /// True when no member has hit points above 0 (so also when empty).
   bool areAllPlayersDead() const;
   /// A member drawn from the global generator; none when empty.
   Player* getRandomMember() const;
   /// A member drawn among those whose hit-point fraction is above 0.
   Player* getLiveRandomMember() const;
   U32 getLivingPartySize() const;
   /// The first member whose object name equals the text (letter case counts).
   Player* getPlayerByName(const char* name) const;
   /// Each member's level check, then its hit points to its full maximum
   /// without notification.
   void refreshMemberHitPoints();
   /// Experience to every member (living ones only); true when any rose a level.
   bool addXPToPlayers(S32 amount, bool livingOnly);
   S32 getTotalXP() const;
   /// The mean of the other members' positions relative to the player's.
   Point3F getAverageOffset(const Player* player) const;
   /// Sends the members the combat item lures toward it, the first to its
   /// closeDistance and each next half a unit further; how many went.
   S32 lureMembersToItem(SimObject* item, S32 distractionCount);

   DECLARE_CONOBJECT(Party);

private:
   /// Takes the member out of the slot, moving the last member into it.
   void vacateSlot(U32 slot);

   Player* mMembers[MaxMembers] = {};
   U32 mMemberCount = 0;
   /// Goes up with every member joining or leaving.
   U32 mMembership = 0;
   bool mIsEnemyParty = false;

   /// The living members a draw found, in member order, kept for the next
   /// draw while the membership and every shape's hit points stay as they
   /// were and no member had a stat bonus calculator (script's answers).
   struct LivingMembers
   {
      Player* members[MaxMembers];
      U32 count = 0;
      bool kept = false;
      U32 membership = 0;
      U32 hitPointChanges = 0;
   };
   mutable LivingMembers mLiving;
};
