// The pathfinder behaviour (see pathfinder.h).
#include "game/combat/pathfinder.h"

#include "console/console.h"
#include "game/npcSpawnMarker.h"
#include "game/player.h"
#include "sceneGraph/pathManager.h"
#include "sceneGraph/simPath.h"

// Gathering fills the path, follower and marker lists, and onTargetsGathered turns them into one
// starting time per follower. processTick then drives the path through its stages and hands each
// follower to walkFollower, which advances that follower's stored time and sends it to the point
// found there. Any walk or stop can run script, so the loops hold guarded references and check
// them before touching a member again.
IMPLEMENT_CO_NETOBJECT(Pathfinder);

namespace {

/// The path's id in the server path manager, -1 while it is not built there.
S32 builtPathId(Path* path)
{
   const S32 id = path->getPathId();
   // A missing path manager gives -1 as well, so callers need only the one test for a usable path.
   return gServerPathManager && gServerPathManager->isValidPath(id) ? id : -1;
}

Point3F pathPosition(S32 pathId, U32 time)
{
   // The caller must have made sure that gServerPathManager exists. The rotation is demanded by
   // the call and dropped.
   Point3F position(0.0f, 0.0f, 0.0f);
   QuatF rotation;
   gServerPathManager->getPathPosition(pathId, F64(time), position, rotation);
   return position;
}

} // namespace

void Pathfinder::considerTarget(SimObject* member)
{
   if (auto* path = dynamic_cast<Path*>(member))
      mPath = path;
   else if (auto* player = dynamic_cast<Player*>(member))
   {
      if (mFollowerCount < MaxFollowers)
         mFollowers[mFollowerCount++] = player;
   }
   else if (auto* marker = dynamic_cast<NPCSpawnMarker*>(member))
   {
      if (mSpawnMarkerCount < MaxFollowers)
         mSpawnMarkers[mSpawnMarkerCount++] = marker;
   }
}

void Pathfinder::clearTargets()
{
   mPath = nullptr;
   for (U32 i = 0; i < MaxFollowers; ++i)
   {
      mFollowers[i] = nullptr;
      mPathTimes[i] = 0;
      mSpawnMarkers[i] = nullptr;
   }
   mFollowerCount = 0;
   mSpawnMarkerCount = 0;
}

void Pathfinder::onTargetsGathered()
{
   if (!mPath || !gServerPathManager)
      return;
   // Spawned characters go behind the group's own characters, so they are the first to be dropped
   // when knots are short.
   for (U32 i = 0; i < mSpawnMarkerCount && mFollowerCount < MaxFollowers; ++i)
      if (NPCSpawnMarker* marker = mSpawnMarkers[i])
         if (Player* spawned = marker->getSpawnedNPC())
            mFollowers[mFollowerCount++] = spawned;
   const S32 pathId = builtPathId(mPath);
   if (pathId < 0)
      return;
   const U32 knots = gServerPathManager->getKnotCount(pathId);
   // With 5 followers and 3 knots, slots 4 and 3 are emptied and followers 0 to 2 start at the
   // times of knots 0 to 2.
   while (mFollowerCount > knots)
      mFollowers[--mFollowerCount] = nullptr;
   for (U32 i = 0; i < mFollowerCount; ++i)
      mPathTimes[i] = gServerPathManager->getKnotStartTime(pathId, i);
   mReady = true;
}

void Pathfinder::processTick(const Move* move)
{
   // The parent's tick may delete this object, so self is tested before any field is read.
   SimObjectPtr<Pathfinder> self(this);
   Parent::processTick(move);
   if (!self || isGhost() || !Enabled || !mPath || mFollowerCount == 0 || !gServerPathManager)
      return;
   // Building, timing and walking take a tick each.
   if (builtPathId(mPath) < 0)
   {
      mPath->buildServerPath();
      return;
   }
   if (!mReady)
   {
      onTargetsGathered();
      return;
   }
   const S32 pathId = builtPathId(mPath);
   const U32 total = gServerPathManager->getPathTotalTime(pathId);
   const bool looping = mPath->isLooping();
   bool missing = false;
   // Walks run script callbacks, which may delete followers, the path or
   // the pathfinder, or change the group (and so the lists).
   for (U32 i = 0; i < mFollowerCount && mPath; ++i)
   {
      if (!mFollowers[i])
      {
         missing = true;
         continue;
      }
      if (!walkFollower(i, pathId, total, looping))
         return;
   }
   // Gathering rebuilds the lists the loop above walks, so it waits until every follower has had
   // its turn.
   if (missing)
      gatherTargets();
}

bool Pathfinder::walkFollower(U32 index, S32 pathId, U32 totalTime, bool looping)
{
   Player* follower = mFollowers[index];
   const Point3F at = follower->getPosition();
   Point3F previous = pathPosition(pathId, mPathTimes[index]);
   Point3F point = previous;
   for (U32 step = 1; step <= MaxSearchSteps; ++step)
   {
      // The step grows each time, so the offsets from the start are 32, 96, 192 ms and so on,
      // 15872 ms after 31 steps. The 64-bit sum cannot wrap.
      U64 time = U64(mPathTimes[index]) + step * StepMilliseconds;
      // With a total of 1000, 990 + 32 = 1022 becomes 22 on a looping path and 1000 on another.
      if (time >= totalTime)
         time = looping && totalTime ? time % totalTime : totalTime;
      mPathTimes[index] = U32(time);
      point = pathPosition(pathId, mPathTimes[index]);
      // An unchanged point means the path stands still here or its end is reached, so searching
      // further this tick is given up.
      if ((point - at).lenSquared() > AheadSquared || point == previous)
         break;
      previous = point;
   }
   SimObjectPtr<Pathfinder> self(this);
   follower->setMoveDestination(point, false, true);
   return bool(self);
}

void Pathfinder::disable()
{
   SimObjectPtr<Pathfinder> self(this);
   // Copied: stopping may run script that changes the group.
   SimObjectPtr<Player> followers[MaxFollowers];
   const U32 count = mFollowerCount;
   for (U32 i = 0; i < count; ++i)
      followers[i] = mFollowers[i];
   for (U32 i = 0; i < count; ++i)
      if (Player* follower = followers[i])
      {
         follower->stop();
         // Once the pathfinder is deleted, even clearing Enabled would write to freed memory.
         if (!self)
            return;
      }
   Enabled = false;
}

ConsoleMethod(Pathfinder, disable, void, 2, 2, "()") { object->disable(); }
