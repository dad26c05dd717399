#pragma once
// Per-object shape instances.  Their shared statics are made at start-up and
// freed at shutdown.
//
// Until shapes exist an instance's detail levels are a list of distances,
// nearest level first: level i is visible up to its distance, and past the
// last one no level is.  The intra-detail fraction tells how far the
// distance lies from the next level (1 at the near end of a level, 0 at
// its far end).

#include "platform/types.h"

#include <vector>

struct DetailLevelRecord;

class TSShapeInstance
{
public:
   static void initStatics();
   static void destroyStatics();

   /// The levels' farthest distances, nearest level first.
   void setDetailDistances(std::vector<F32> distances) { mDetailDistances = std::move(distances); }

   /// Chooses the current level for a distance already scaled by the
   /// object's inverse scale; gives it, negative when no level is visible.
   S32 selectCurrentDetail(F32 scaledDistance);
   S32 getCurrentDetail() const { return mCurrentDetail; }
   F32 getCurrentIntraDetail() const { return mCurrentIntraDetail; }
   /// The intra-detail fraction is kept within [0, 1].
   void setCurrentDetail(S32 level, F32 intraDetail = 1.0f);

   /// The detail-level cache's record of this instance (its own while the
   /// record names it as owner).
   DetailLevelRecord* detailRecord = nullptr;

private:
   std::vector<F32> mDetailDistances;
   S32 mCurrentDetail = 0;
   F32 mCurrentIntraDetail = 1.0f;
};
