/*
 * Marks a place where script may create a character, and keeps a watched reference to that
 * character. spawnNPC and despawnNPC run script callbacks that do the real work; between them
 * setSpawnedNPC stores what the script made. Both then add the marker to its group again, once the
 * reference has its new value. A callback may delete the marker itself, so each caller watches
 * itself and stops if it is gone.
 */
#include "game/npcSpawnMarker.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/simSet.h"

IMPLEMENT_CO_NETOBJECT(NPCSpawnMarker);

NPCSpawnMarker::NPCSpawnMarker()
{
   mColor = ColorF(1.0f, 1.0f, 0.0f, 1.0f);
   setCanSaveDynamicFields(false);
}

NPCSpawnMarker::~NPCSpawnMarker() { mSpawnedNPC = nullptr; }

void NPCSpawnMarker::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("NPC");
   addField("PlayerDatablock", TypeGameBaseDataPtr, Offset(PlayerDatablock, NPCSpawnMarker));
   addField("testAgainstThisGuyForCombat", TypeBool, Offset(testAgainstThisGuyForCombat, NPCSpawnMarker));
   addField("manualDeathAnimation", TypeBool, Offset(manualDeathAnimation, NPCSpawnMarker));
   addField("combatProximityRadius", TypeF32, Offset(combatProximityRadius, NPCSpawnMarker));
   addField("combatItemDistributor", TypeString, Offset(combatItemDistributor, NPCSpawnMarker));
   addField("adventureItemDistributor", TypeString, Offset(adventureItemDistributor, NPCSpawnMarker));
   addField("combatProxyPositionMarker", TypeString, Offset(combatProxyPositionMarker, NPCSpawnMarker));
   addField("wanderingPathName", TypeString, Offset(wanderingPathName, NPCSpawnMarker));
   // One field name with MaxContexts elements, so script addresses the entries by index.
   addField("Contexts", TypeContextDatablockPtr, Offset(Contexts, NPCSpawnMarker), MaxContexts, nullptr);
   endGroup("NPC");
   addGroup("SpawnControl");
   addField("SpawnTiny", TypeBool, Offset(SpawnTiny, NPCSpawnMarker));
   addField("SpawnAsleep", TypeBool, Offset(SpawnAsleep, NPCSpawnMarker));
   addField("SpawnImmediately", TypeBool, Offset(SpawnImmediately, NPCSpawnMarker));
   addField("ManualSpawn", TypeBool, Offset(ManualSpawn, NPCSpawnMarker));
   endGroup("SpawnControl");
}

void NPCSpawnMarker::onGroupAdd()
{
   Parent::onGroupAdd();
   // The callback may delete this marker; the watched pointer turns null then, and the member call
   // below is skipped.
   SimObjectPtr<NPCSpawnMarker> self(this);
   Con::executefObject(this, "onGroupPlacement");
   if (self)
      setCanSaveDynamicFields(false);
}

void NPCSpawnMarker::readdToGroup()
{
   if (SimGroup* group = getGroup())
      group->addObject(this);
}

S32 NPCSpawnMarker::spawnNPC()
{
   // A second call while the character exists only returns its id: no callback runs and the group
   // is not told.
   if (Player* spawned = mSpawnedNPC)
      return S32(spawned->getId());
   if (!PlayerDatablock)
   {
      Con::warnf("NPCSpawnMarker %s couldn't spawn because it couldn't find a datablock for spawning the character."
                 "  Is it in the correct mission script?",
                 getName() ? getName() : "");
      return 0;
   }
   SimObjectPtr<NPCSpawnMarker> self(this);
   Con::executefObject(this, "onSpawnNPC", SpawnTiny ? "1" : "0");
   if (!self)
      return 0;
   // Comes after the callback, so group members that look at the marker now find the character the
   // script handed over.
   readdToGroup();
   // Adding to the group can run further code, so the marker's survival is tested once more.
   if (!self)
      return 0;
   // Read afresh, because the callback sets it through setSpawnedNPC. A script that stored nothing
   // gives 0.
   Player* spawned = mSpawnedNPC;
   return spawned ? S32(spawned->getId()) : 0;
}

void NPCSpawnMarker::despawnNPC()
{
   Player* spawned = mSpawnedNPC;
   if (!spawned)
      return;
   char id[16];
   // The id is turned into text before the callback, which may delete the character.
   strFormat(id, sizeof(id), "%d", S32(spawned->getId()));
   SimObjectPtr<NPCSpawnMarker> self(this);
   Con::executefObject(this, "onDespawnNPC", id);
   if (!self)
      return;
   // Emptied even if the script left the character alive, and before the group is told.
   mSpawnedNPC = nullptr;
   readdToGroup();
}

void NPCSpawnMarker::setSpawnedNPC(SimObject* object)
{
   // The cast gives null for a null object as well as for one that is not a Player.
   Player* player = dynamic_cast<Player*>(object);
   if (player != mSpawnedNPC.getObject())
      mSpawnedNPC = player;
}

void NPCSpawnMarker::renderShape(const Point3F& centre)
{
   static const Point3F corners[6] = {
      Point3F(-1.0f, -1.0f, 0.0f), Point3F(-1.0f, 1.0f, 0.0f), Point3F(1.0f, -1.0f, 0.0f),
      Point3F(1.0f, 1.0f, 0.0f),   Point3F(0.0f, 0.0f, 1.0f),  Point3F(0.0f, 0.0f, -1.0f),
   };
   // Corners 0 to 3 form a square at height 0, 4 is the top and 5 the bottom. Corners 0 and 3 lie
   // diagonally opposite, so the square's edges are 0-1, 0-2, 3-1 and 3-2. Each edge makes one
   // face with the top and one with the bottom, eight in all.
   static const U32 faces[8][3] = {{0, 1, 4}, {0, 1, 5}, {0, 2, 4}, {0, 2, 5},
                                   {3, 1, 4}, {3, 1, 5}, {3, 2, 4}, {3, 2, 5}};

   renderFaceOutlines(corners, faces, 8, centre);
}

ConsoleMethod(NPCSpawnMarker, spawnNPC, S32, 2, 2, "") { return object->spawnNPC(); }

ConsoleMethod(NPCSpawnMarker, despawnNPC, void, 2, 2, "") { object->despawnNPC(); }

ConsoleMethod(NPCSpawnMarker, setSpawnedNPC, void, 3, 3, "") { object->setSpawnedNPC(Sim::findObject(argv[2])); }

ConsoleMethod(NPCSpawnMarker, getSpawnedNPC, S32, 2, 2, "")
{
   Player* spawned = object->getSpawnedNPC();
   return spawned ? S32(spawned->getId()) : 0;
}

ConsoleMethod(NPCSpawnMarker, isSpawned, bool, 2, 2, "") { return object->getSpawnedNPC() != nullptr; }
