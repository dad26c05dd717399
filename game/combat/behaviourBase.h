#pragma once
// Behaviours: mission objects that act on the characters, marks and spawn
// markers sharing their SimGroup.
//
// A behaviour gathers its targets from its own group whenever the group's
// membership changes (both group hooks run gatherTargets): it forgets what
// it held (clearTargets), is offered every other member in the group's order
// (considerTarget) and is told when all have been offered
// (onTargetsGathered).  Gathering always starts from scratch, so the lists
// of a behaviour mirror its group.  Only the server copy gathers and acts; a
// ghost (the choreographer is ghosted) never does.
//
// "Enabled" switches a behaviour on; binding a datablock sets it from the
// datablock's "activeOnStartup".  "Name" is a wildcard pattern ('*' any run,
// '?' any one character, letters in either case) of the character names a
// behaviour applies to; unset or empty applies to every character, and a
// character without a name matches no pattern.

#include "game/shapeBase.h"

/// The group member as a T (a class with a class record) when it is one.
/// Gathering tests every member of a group on every change of the group,
/// so this walks the class records instead of paying for dynamic_cast.
template <class T>
T* asGroupMember(SimObject* member)
{
   return member && member->getClassRep()->isClass(T::getStaticClassRep()) ? static_cast<T*>(member) : nullptr;
}

class BehaviourBaseData : public ShapeBaseData
{
   typedef ShapeBaseData Parent;

public:
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;

   static void initPersistFields();
   DECLARE_CONOBJECT(BehaviourBaseData);

   bool activeOnStartup = false;
};

class BehaviourBase : public ShapeBase
{
   typedef ShapeBase Parent;

public:
   BehaviourBase() { listenToGroupMembers(); }
   /// Refuses anything but a behaviour datablock; sets "Enabled" from it.
   bool onNewDataBlock(GameBaseData* block) override;
   void onGroupMemberAdded() override { gatherTargets(); }
   void onGroupMemberRemoved() override { gatherTargets(); }

   /// Whether "Name" accepts a character of this object name.
   bool appliesTo(const char* name) const;
   /// Rebuilds the targets from the behaviour's group (server copy only).
   void gatherTargets();

   /// A member of the group is offered to the behaviour.
   virtual void considerTarget(SimObject* member) {}
   /// Forgets everything gathered.
   virtual void clearTargets() {}
   /// All members have been offered.
   virtual void onTargetsGathered() {}
   /// False once every list is full: the rest of the group would be
   /// ignored, so gathering stops offering.
   virtual bool hasRoomForTargets() const { return true; }

   bool isEnabled() const { return Enabled; }
   void setEnabled(bool enabled) { Enabled = enabled; }
   BehaviourBaseData* getBehaviourData() const { return mBehaviourData; }

   static void initPersistFields();
   DECLARE_CONOBJECT(BehaviourBase);

protected:
   bool Enabled = false;
   StringTableEntry Name = nullptr;
   BehaviourBaseData* mBehaviourData = nullptr;
};
