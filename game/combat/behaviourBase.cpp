// The behaviours' shared switch, name pattern and gathering.
#include "game/combat/behaviourBase.h"

#include "console/consoleTypes.h"
#include "console/simSet.h"
#include "core/bitStream.h"
#include "core/wildcardMatch.h"

// Gives concrete behaviours their common base: a target rebuild that runs clear, offer and finish
// in that order, and a name test they can apply to what they gathered. Both group hooks lead to
// the same rebuild, so a derived class needs no incremental add or remove.
IMPLEMENT_CO_DATABLOCK(BehaviourBaseData);
IMPLEMENT_CO_NETOBJECT(BehaviourBase);

void BehaviourBaseData::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("activeOnStartup", TypeBool, Offset(activeOnStartup, BehaviourBaseData));
}

void BehaviourBaseData::packData(BitStream* stream)
{
   Parent::packData(stream);
   stream->writeFlag(activeOnStartup);
}

void BehaviourBaseData::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   activeOnStartup = stream->readFlag();
}

void BehaviourBase::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("Enabled", TypeBool, Offset(Enabled, BehaviourBase));
   addField("Name", TypeString, Offset(Name, BehaviourBase));
}

bool BehaviourBase::onNewDataBlock(GameBaseData* block)
{
   auto* data = dynamic_cast<BehaviourBaseData*>(block);
   if (!data)
      return false;
   mBehaviourData = data;
   if (!Parent::onNewDataBlock(block))
      return false;
   // Each bind overwrites Enabled, so a value set before a datablock change is lost.
   Enabled = data->activeOnStartup;
   return true;
}

bool BehaviourBase::appliesTo(const char* name) const
{
   if (!Name || !Name[0])
      return true;
   // With Name "guard*", "Guard2" is accepted and "bguard" is not.
   return name && isWildcardMatch(Name, name, false);
}

void BehaviourBase::gatherTargets()
{
   if (isGhost())
      return;
   clearTargets();
   // Offering a member runs no script, so the group cannot change under
   // this walk.
   if (SimGroup* group = getGroup())
      for (SimObject* member : *group)
      {
         // Asked before each offer, since the previous member may have filled the last free place.
         if (!hasRoomForTargets())
            break;
         if (member != this)
            considerTarget(member);
      }
   onTargetsGathered();
}
