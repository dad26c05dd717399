// Shape parts before shapes break into them: detail levels that are only
// their distances.
#include "ts/tsShapePart.h"

#include <algorithm>

namespace {

/// The level of a distance among the levels' farthest distances, with its
/// intra-detail fraction; -1 past the last level.
S32 levelForDistance(const std::vector<F32>& distances, F32 distance, F32* intraDetail)
{
   F32 nearEnd = 0.0f;
   for (size_t i = 0; i < distances.size(); ++i)
   {
      if (distance <= distances[i])
      {
         const F32 span = distances[i] - nearEnd;
         *intraDetail = span > 0.0f ? std::clamp((distances[i] - distance) / span, 0.0f, 1.0f)
                                    : 1.0f;
         return S32(i);
      }
      nearEnd = distances[i];
   }
   *intraDetail = 0.0f;
   return -1;
}

} // namespace

void TSShapePart::setDetailFromDistance(F32 scaledDistance)
{
   mCurrentDetail = levelForDistance(mDetailDistances, scaledDistance, &mCurrentIntraDetail);
}

void TSShapePart::setCurrentDetail(S32 level, F32 intraDetail)
{
   mCurrentDetail = level;
   mCurrentIntraDetail = intraDetail;
}
