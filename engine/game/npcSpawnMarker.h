#pragma once
// NPCSpawnMarker: a mission marker where a non-player character may appear.
// It holds the datablock and the settings of that character and refers to
// it once it exists; script makes and removes the character in the
// marker's "onSpawnNPC" and "onDespawnNPC" callbacks and hands it back with
// setSpawnedNPC.  The reference clears itself when the character is
// deleted (without a callback).  Spawning and despawning add the marker to
// its group again, which tells every member of the group (the behaviours
// gather their targets anew).
//
// The fields named like the Player's are for the spawn script; the marker
// reads only PlayerDatablock and SpawnTiny.

#include "game/player.h"
#include "sceneGraph/simPath.h"

class GameBaseData;
class ContextDatablock;

class NPCSpawnMarker : public BaseMarker
{
   typedef BaseMarker Parent;

public:
   static constexpr U32 MaxContexts = 8;

   NPCSpawnMarker();
   ~NPCSpawnMarker() override;

   /// "onGroupPlacement", and the dynamic fields it sets stay out of saves.
   void onGroupAdd() override;
   /// A double pyramid: eight closed triangle outlines.
   void renderShape(const Point3F& centre) override;

   /// The spawned character's id, 0 when none.
   S32 spawnNPC();
   void despawnNPC();
   /// Takes the object when it is a Player; anything else empties the marker.
   void setSpawnedNPC(SimObject* object);
   Player* getSpawnedNPC() const { return mSpawnedNPC; }

   bool isManualSpawn() const { return ManualSpawn; }

   static void initPersistFields();
   DECLARE_CONOBJECT(NPCSpawnMarker);

private:
   /// Tells the group's members that it changed.
   void readdToGroup();

   DataBlockRef<GameBaseData> PlayerDatablock;
   bool testAgainstThisGuyForCombat = false;
   bool manualDeathAnimation = false;
   F32 combatProximityRadius = 4.0f;
   StringTableEntry combatItemDistributor = nullptr;
   StringTableEntry adventureItemDistributor = nullptr;
   StringTableEntry combatProxyPositionMarker = nullptr;
   StringTableEntry wanderingPathName = nullptr;
   DataBlockRef<ContextDatablock> Contexts[MaxContexts];
   bool SpawnTiny = false;
   bool SpawnAsleep = false;
   bool SpawnImmediately = true;
   bool ManualSpawn = false;
   SimObjectPtr<Player> mSpawnedNPC;
};
