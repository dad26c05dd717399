#pragma once
// Pathfinders: a behaviour (behaviourBase.h) that walks the characters of its
// group round the mission path of its group, one behind the other.
//
// It holds the group's Path (the last one offered), up to 8 characters and
// up to 8 spawn markers, whose spawned characters follow too.  Follower i
// starts at knot i's time (followers beyond the knot count are dropped) and
// every tick its time moves on until the path's point there lies more than
// one unit from the follower, by 32, then 64 more, then 96 more ms and so on
// for at most 31 steps; the follower is sent walking to that point.  A looping
// path wraps its times, one that does not loop holds them at its end, where
// its followers stay.  A path whose total time is 0 keeps every time at 0.
//
// Enabled ticks: the first builds a path that is not built yet, the next one
// sets the times from the built path, the ones after walk.  disable stops
// every follower; setting "Enabled" again resumes from the stored times.
// Only the server copy acts.

#include "game/combat/behaviourBase.h"

class NPCSpawnMarker;
class Path;
class Player;

class Pathfinder : public BehaviourBase
{
   typedef BehaviourBase Parent;

public:
   static constexpr U32 MaxFollowers = 8;
   /// Look-ups along the path per follower and tick.
   static constexpr U32 MaxSearchSteps = 31;
   static constexpr U32 StepMilliseconds = 32;
   /// A point farther than this (squared) from the follower is walked to.
   static constexpr F32 AheadSquared = 1.0f;

   void processTick(const Move* move) override;

   void considerTarget(SimObject* member) override;
   void clearTargets() override;
   void onTargetsGathered() override;

   /// Stops every follower and switches the pathfinder off.
   void disable();

   Path* getPath() const { return mPath; }
   U32 getFollowerCount() const { return mFollowerCount; }
   Player* getFollower(U32 index) const { return index < mFollowerCount ? mFollowers[index] : nullptr; }
   U32 getPathTime(U32 index) const { return index < mFollowerCount ? mPathTimes[index] : 0; }
   U32 getSpawnMarkerCount() const { return mSpawnMarkerCount; }
   bool isReady() const { return mReady; }

   DECLARE_CONOBJECT(Pathfinder);

private:
   /// Moves follower i's time on and sends it walking; false when script
   /// deleted the pathfinder meanwhile.
   bool walkFollower(U32 index, S32 pathId, U32 totalTime, bool looping);

   SimObjectPtr<Path> mPath;
   SimObjectPtr<Player> mFollowers[MaxFollowers];
   U32 mFollowerCount = 0;
   SimObjectPtr<NPCSpawnMarker> mSpawnMarkers[MaxFollowers];
   U32 mSpawnMarkerCount = 0;
   U32 mPathTimes[MaxFollowers] = {};
   bool mReady = false;
};
