#pragma once
// DetailLevelCache: carries the detail level chosen for a shape from the
// scene traversal, where its distance to the camera is known, to the moment
// it is drawn.
//
// Each frame: beginFrame (the scene render starts), records written while
// the scene is traversed, endFrame (before the render images are drawn),
// then each image applies its record.  A record written in frame n survives
// the end of frame n and is recycled at the end of frame n + 1 unless it was
// written again, so an object that was not traversed this frame finds no
// record and is not drawn.  Records are reused through a free list.
//
// A shape instance and a shape part each point at their current record; the
// record is theirs only while its owner field points back at them.  One
// global cache (gDetailLevelCache), made by game initialisation and freed by
// its shutdown.

#include "platform/types.h"

#include <vector>

class TSShapeInstance;
class TSShapePart;

struct DetailLevelRecord
{
   U32 tag = 0;                         ///< the frame it was last written in
   TSShapeInstance* instance = nullptr; ///< the owner, when an instance's
   TSShapePart* part = nullptr;         ///< the owner, when a part's
   S32 level = 0;
   F32 intraDetail = 0.0f;
};

class DetailLevelCache
{
public:
   DetailLevelCache() = default;
   ~DetailLevelCache() { destroy(); }
   DetailLevelCache(const DetailLevelCache&) = delete;
   DetailLevelCache& operator=(const DetailLevelCache&) = delete;

   void beginFrame() { ++mFrameTag; }
   /// Recycles every record not written this frame.
   void endFrame();

   /// The instance's level at distance x inverseScale, recorded when not
   /// negative.
   S32 selectDetail(TSShapeInstance* instance, F32 distance, F32 inverseScale);
   /// Sets the part's level from distance x inverseScale and records it
   /// when not negative.
   void selectDetail(TSShapePart* part, F32 distance, F32 inverseScale);

   /// Sets the object's level from its record; false when it has none.
   bool applyDetail(TSShapeInstance* instance);
   bool applyDetail(TSShapePart* part);

   /// Deletes every record.
   void destroy();

   U32 getActiveCount() const { return U32(mActive.size()); }
   U32 getFreeCount() const { return U32(mFree.size()); }

private:
   /// The record to write for an owner: its own, a free one, or a new one.
   DetailLevelRecord* recordFor(DetailLevelRecord* own, bool owned);

   U32 mFrameTag = 0;
   std::vector<DetailLevelRecord*> mActive;
   std::vector<DetailLevelRecord*> mFree;
};

/// Null outside game initialisation .. shutdown.
extern DetailLevelCache* gDetailLevelCache;
