/*
 * Stores paths as lists of knots and samples them by time. Each knot owns a slot of time, its wait
 * followed by its travel to the next knot, and the slots laid end to end make up the path's total.
 * Ids come from allocatePath and updatePath fills in the knots; findKnot then turns a time into a
 * knot and the time left within its slot, from which both position and wait animation are worked
 * out.
 */
#include "sceneGraph/pathManager.h"

#include "math/mMathFn.h"

#include <algorithm>
#include <cmath>

PathManager* gServerPathManager = nullptr;

void PathManager::create()
{
   if (!gServerPathManager)
      gServerPathManager = new PathManager;
}

// Resetting the pointer lets create make a new manager afterwards.
void PathManager::destroy()
{
   delete gServerPathManager;
   gServerPathManager = nullptr;
}

PathManager::~PathManager() { clear(); }

// The id is the index in mPaths, so single entries cannot be removed without renumbering those
// behind them.
S32 PathManager::allocatePath()
{
   mPaths.push_back(new PathEntry);
   return S32(mPaths.size() - 1);
}

void PathManager::updatePath(S32 id, const std::vector<Point3F>& positions,
                             const std::vector<QuatF>& rotations,
                             const std::vector<U32>& travelTimes, const std::vector<U32>& smoothing,
                             const std::vector<U32>& waitTimes,
                             const std::vector<StringTableEntry>& animations, bool looping)
{
   if (!isValidPath(id))
      return;
   PathEntry& path = *mPaths[id];
   path.looping = looping;
   // The lists describe the same knots; a caller that gives lists of
   // different lengths gets the knots all of them describe, so that no
   // sample reads past one of them.
   size_t count = std::min({positions.size(), rotations.size(), travelTimes.size(),
                            smoothing.size(), waitTimes.size(), animations.size()});
   path.positions.assign(positions.begin(), positions.begin() + count);
   path.rotations.assign(rotations.begin(), rotations.begin() + count);
   path.travelTimes.assign(travelTimes.begin(), travelTimes.begin() + count);
   path.smoothing.assign(smoothing.begin(), smoothing.begin() + count);
   path.waitTimes.assign(waitTimes.begin(), waitTimes.begin() + count);
   path.animations.assign(animations.begin(), animations.begin() + count);
   U32 total = 0;
   // Every slot counts, the last knot's travel included: waits 500 and 0 with travels of 1000 each
   // total 2500.
   for (size_t i = 0; i < count; ++i)
      total += path.travelTimes[i] + path.waitTimes[i];
   path.totalTime = total;
}

// Ids start again at 0 after this, so an id from before may later name another path; mClearCount
// changes with each clear.
void PathManager::clear()
{
   for (PathEntry* path : mPaths)
      delete path;
   mPaths.clear();
   ++mClearCount;
}

const PathManager::PathEntry* PathManager::findPath(S32 id) const
{
   return isValidPath(id) ? mPaths[id] : nullptr;
}

// Sampling needs at least one knot: findKnot takes the count minus 1 and getPathPosition divides
// by the count.
const PathManager::PathEntry* PathManager::findSampledPath(S32 id) const
{
   const PathEntry* path = findPath(id);
   return path && path->knotCount() ? path : nullptr;
}

U32 PathManager::getPathTotalTime(S32 id) const
{
   const PathEntry* path = findPath(id);
   return path ? path->totalTime : 0;
}

// Only the total goes; the knots stay, and the next updatePath computes it afresh.
void PathManager::clearPathTotalTime(S32 id)
{
   if (isValidPath(id))
      mPaths[id]->totalTime = 0;
}

U32 PathManager::getKnotCount(S32 id) const
{
   const PathEntry* path = findPath(id);
   return path ? path->knotCount() : 0;
}

// Adds up the slots before the knot; a knot past the end gives the sum of all slots.
U32 PathManager::getKnotStartTime(S32 id, U32 knot) const
{
   const PathEntry* path = findPath(id);
   if (!path)
      return 0;
   U32 start = 0;
   for (U32 i = 0; i < knot && i < path->knotCount(); ++i)
      start += path->waitTimes[i] + path->travelTimes[i];
   return start;
}

U32 PathManager::getKnotWaitTime(S32 id, U32 knot) const
{
   const PathEntry* path = findPath(id);
   return path && knot < path->knotCount() ? path->waitTimes[knot] : 0;
}

U32 PathManager::PathEntry::findKnot(F64 msTime, F64& remaining) const
{
   // Walks from the first knot: paths hold a handful of knots.  The last knot
   // takes whatever is left (a time at the total, or rounding).
   U32 knot = 0;
   F64 r = msTime;
   U32 last = knotCount() - 1;
   // A time exactly on a boundary belongs to the earlier knot. With slots of 1500 and 1000, time
   // 1500 is the end of knot 0, and 1800 is knot 1 with 300 remaining.
   while (knot < last && r > F64(waitTimes[knot]) + F64(travelTimes[knot]))
   {
      r -= F64(waitTimes[knot]) + F64(travelTimes[knot]);
      ++knot;
   }
   remaining = r;
   return knot;
}

// For an unknown id or a path without knots the outputs keep the caller's values.
void PathManager::getPathPosition(S32 id, F64 msTime, Point3F& position, QuatF& rotation) const
{
   const PathEntry* path = findSampledPath(id);
   if (!path)
      return;
   U32 count = path->knotCount();
   // The negated test also turns NaN into 0.
   if (!(msTime >= 0.0))
      msTime = 0.0;
   if (msTime > F64(path->totalTime))
   {
      if (!path->looping)
      {
         position = path->positions[count - 1];
         rotation = path->rotations[count - 1];
         return;
      }
      // Time is held at the total here, not wrapped round.
      msTime = F64(path->totalTime);
   }

   F64 r;
   U32 k = path->findKnot(msTime, r);
   U32 n = (k + 1) % count;
   // Zero throughout the wait, then the time spent travelling: with wait 500 and travel 1000, 750
   // into the slot gives u = 250 and t = 0.25.
   F64 u = r > F64(path->waitTimes[k]) ? r - F64(path->waitTimes[k]) : 0.0;
   // A knot with no travel time stays at itself for its whole slot.
   U32 travel = path->travelTimes[k];
   F32 t = travel ? F32(u / F64(travel)) : 0.0f;
   t = std::min(t, 1.0f);

   const Point3F& from = path->positions[k];
   const Point3F& to = path->positions[n];
   switch (path->smoothing[k])
   {
   case SmoothingLinear:
      position = from * (1.0f - t) + to * t;
      break;
   case SmoothingEased:
      // Replaces t itself, so the rotation below eases as well: 0.25 becomes about 0.146, while 0,
      // 0.5 and 1 stay put.
      t = 0.5f + 0.5f * std::sin(t * M_PI_F - M_PI_F / 2.0f);
      position = from * (1.0f - t) + to * t;
      break;
   case SmoothingSpline:
   {
      // The curve needs a knot on either side of the segment. A looping path wraps round: of four
      // knots, segment 0 to 1 uses 3 and 2. Otherwise the end knot is repeated.
      U32 p = k ? k - 1 : (path->looping ? count - 1 : k);
      U32 f = n + 1 < count ? n + 1 : (path->looping ? 0 : n);
      const Point3F& a = path->positions[p];
      const Point3F& b = path->positions[f];
      position.set(catmullRom(t, a.x, from.x, to.x, b.x), catmullRom(t, a.y, from.y, to.y, b.y),
                   catmullRom(t, a.z, from.z, to.z, b.z));
      break;
   }
   // An unknown smoothing value leaves the position untouched, but the rotation is still set.
   default:
      break;
   }
   rotation.interpolate(path->rotations[k], path->rotations[n], t);
}

StringTableEntry PathManager::getWaitAnimation(S32 id, F64 msTime) const
{
   const PathEntry* path = findSampledPath(id);
   if (!path)
      return nullptr;
   if (!(msTime >= 0.0))
      msTime = 0.0;
   msTime = std::min(msTime, F64(path->totalTime));
   F64 r;
   U32 k = path->findKnot(msTime, r);
   // Null means the path is travelling. The exact end of a wait still counts as waiting.
   return r <= F64(path->waitTimes[k]) ? path->animations[k] : nullptr;
}

// Bits needed to hold any number from 0 to value: 2500 takes 12 and 4 takes 3. Zero still takes 1,
// so a field is never empty.
U32 countBits(U32 value)
{
   U32 bits = 1;
   while (value >>= 1)
      ++bits;
   return bits;
}

U32 PathManager::getTimeBitCount(S32 id) const { return countBits(getPathTotalTime(id)); }

U32 PathManager::getKnotBitCount(S32 id) const { return countBits(getKnotCount(id)); }
