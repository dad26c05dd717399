#pragma once
// The server's table of timed paths, made by game initialisation and freed at
// shutdown (gServerPathManager).  A path is a list of knots, each a position,
// a rotation, a wait at the knot, a travel time to the next knot, a
// smoothing and the animation to play while waiting.
//
// Time line: knot i owns a slot of (wait i + travel i) milliseconds, the wait
// first, then the travel towards knot i + 1 (the last knot travels towards
// knot 0, which matters to looping paths only).  The slots follow each other
// from 0; their sum is the path's total time.
//
// Ids are indices into the table, handed out from 0 and never reused until
// clear.  An id not handed out since the last clear, or sampling a path with
// no knots, is answered by doing nothing: 0, null, or outputs left as they
// were.  A knot whose travel time is 0 answers its own position for its
// whole slot.

#include "core/stringTable.h"
#include "math/mPoint.h"
#include "math/mQuat.h"

#include <vector>

class PathManager
{
public:
   enum Smoothing : U32
   {
      SmoothingLinear = 0,
      SmoothingSpline = 1,
      SmoothingEased = 2,
   };

   /// Makes the server path manager; destroy frees it and nulls the pointer.
   static void create();
   static void destroy();

   ~PathManager();

   /// A new empty path (no knots, total 0, not looping).
   S32 allocatePath();
   /// Replaces the knots of a path (one per travel time; the other lists are
   /// indexed alongside it) and recomputes its total time.
   void updatePath(S32 id, const std::vector<Point3F>& positions,
                   const std::vector<QuatF>& rotations, const std::vector<U32>& travelTimes,
                   const std::vector<U32>& smoothing, const std::vector<U32>& waitTimes,
                   const std::vector<StringTableEntry>& animations, bool looping);
   /// Frees every path; ids start again from 0.
   void clear();
   /// How often clear has run: an id is this manager's only while the count
   /// it was handed out under is still current.
   U32 getClearCount() const { return mClearCount; }

   bool isValidPath(S32 id) const { return id >= 0 && U32(id) < mPaths.size(); }
   U32 getPathTotalTime(S32 id) const;
   void clearPathTotalTime(S32 id);
   U32 getKnotCount(S32 id) const;
   /// The time at which the knot's slot begins.
   U32 getKnotStartTime(S32 id, U32 knot) const;
   /// Position and rotation at a time (ms); past the total a path that does
   /// not loop stands at its last knot, a looping one at the total.
   void getPathPosition(S32 id, F64 msTime, Point3F& position, QuatF& rotation) const;
   /// The animation of the knot whose wait holds the time, else null.
   StringTableEntry getWaitAnimation(S32 id, F64 msTime) const;
   U32 getTimeBitCount(S32 id) const;
   U32 getKnotBitCount(S32 id) const;

   /// The wait time of one knot (0 for a knot or path that does not exist).
   U32 getKnotWaitTime(S32 id, U32 knot) const;

private:
   struct PathEntry
   {
      U32 totalTime = 0;
      std::vector<Point3F> positions;
      std::vector<QuatF> rotations;
      std::vector<U32> smoothing;
      std::vector<U32> travelTimes;
      std::vector<U32> waitTimes;
      std::vector<StringTableEntry> animations;
      bool looping = false;

      U32 knotCount() const { return U32(travelTimes.size()); }
      /// The knot whose slot holds the time, and the time left into that slot.
      U32 findKnot(F64 msTime, F64& remaining) const;
   };

   const PathEntry* findPath(S32 id) const;
   const PathEntry* findSampledPath(S32 id) const;

   std::vector<PathEntry*> mPaths;
   U32 mClearCount = 0;
};

/// Bits needed for a value: 1 for 0, else floor(log2(value)) + 1.
U32 countBits(U32 value);

/// Null outside game initialisation .. shutdown.
extern PathManager* gServerPathManager;
