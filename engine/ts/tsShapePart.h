#pragma once
// A separately drawn part of a shape (debris pieces are made of them).  It
// chooses its detail level from a distance like a whole instance does; until
// shapes exist its levels are a list of distances, nearest level first.

#include "platform/types.h"

#include <vector>

struct DetailLevelRecord;

class TSShapePart
{
public:
   void setDetailDistances(std::vector<F32> distances) { mDetailDistances = std::move(distances); }

   /// Sets the current level for a distance already scaled by the object's
   /// inverse scale (negative when no level is visible).
   void setDetailFromDistance(F32 scaledDistance);
   S32 getCurrentDetail() const { return mCurrentDetail; }
   F32 getCurrentIntraDetail() const { return mCurrentIntraDetail; }
   void setCurrentDetail(S32 level, F32 intraDetail);

   /// The detail-level cache's record of this part.
   DetailLevelRecord* detailRecord = nullptr;

private:
   std::vector<F32> mDetailDistances;
   S32 mCurrentDetail = 0;
   F32 mCurrentIntraDetail = 1.0f;
};
