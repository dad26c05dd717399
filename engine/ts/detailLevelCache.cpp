// The detail-level cache's records: writing, recycling and applying them.
#include "ts/detailLevelCache.h"

#include "sceneGraph/sceneGraph.h"
#include "ts/tsShapeInstance.h"
#include "ts/tsShapePart.h"

DetailLevelCache* gDetailLevelCache = nullptr;

namespace {

// Every scene traversal is one frame of the cache: the scene graph, a layer
// below, opens and closes it through the hooks registered here.
void beginSceneFrame()
{
   if (gDetailLevelCache)
      gDetailLevelCache->beginFrame();
}

void endSceneFrame()
{
   if (gDetailLevelCache)
      gDetailLevelCache->endFrame();
}

// The comma expression exists to run the registration during static initialisation. That can
// precede the cache's creation, since the hooks look at gDetailLevelCache only when they are
// called.
[[maybe_unused]] const bool sSceneFrameRegistered =
    (SceneGraph::setRenderListHooks(beginSceneFrame, endSceneFrame), true);

} // namespace

DetailLevelRecord* DetailLevelCache::recordFor(DetailLevelRecord* own, bool owned)
{
   // A record still owned is already in mActive; adding it again would list it twice and later
   // free it twice.
   if (own && owned)
      return own;
   DetailLevelRecord* record;
   if (!mFree.empty())
   {
      record = mFree.back();
      mFree.pop_back();
   }
   else
      record = new DetailLevelRecord;
   mActive.push_back(record);
   return record;
}

S32 DetailLevelCache::selectDetail(TSShapeInstance* instance, F32 distance, F32 inverseScale)
{
   // A negative level writes nothing. A record left from the frame before then keeps its old tag,
   // and endFrame recycles it.
   const S32 level = instance->selectCurrentDetailByDistance(distance * inverseScale);
   if (level < 0)
      return level;
   DetailLevelRecord* own = instance->detailRecord;
   DetailLevelRecord* record = recordFor(own, own && own->instance == instance);
   record->tag = mFrameTag;
   record->instance = instance;
   record->part = nullptr;
   record->level = level;
   record->intraDetail = instance->getCurrentIntraDetail();
   instance->detailRecord = record;
   return level;
}

void DetailLevelCache::selectDetail(TSShapePart* part, F32 distance, F32 inverseScale)
{
   part->selectCurrentDetailByDistance(distance * inverseScale);
   if (part->getCurrentDetail() < 0)
      return;
   DetailLevelRecord* own = part->detailRecord;
   DetailLevelRecord* record = recordFor(own, own && own->part == part);
   record->tag = mFrameTag;
   record->instance = nullptr;
   record->part = part;
   record->level = part->getCurrentDetail();
   record->intraDetail = part->getCurrentIntraDetail();
   part->detailRecord = record;
}

void DetailLevelCache::endFrame()
{
   // Compacts mActive in place; kept never passes the record being read. In frame 7, tags 7, 6, 7
   // leave the first and third records and free the second.
   size_t kept = 0;
   for (DetailLevelRecord* record : mActive)
   {
      if (record->tag == mFrameTag)
      {
         mActive[kept++] = record;
         continue;
      }
      // Clearing the owners is what ends the claim of a shape that still points here: applyDetail
      // compares them and returns false. The record itself stays allocated until destroy, so that
      // comparison reads live memory.
      record->instance = nullptr;
      record->part = nullptr;
      mFree.push_back(record);
   }
   mActive.resize(kept);
}

bool DetailLevelCache::applyDetail(TSShapeInstance* instance)
{
   const DetailLevelRecord* record = instance->detailRecord;
   if (!record || record->instance != instance)
      return false;
   instance->setCurrentDetail(record->level, record->intraDetail);
   return true;
}

bool DetailLevelCache::applyDetail(TSShapePart* part)
{
   const DetailLevelRecord* record = part->detailRecord;
   if (!record || record->part != part)
      return false;
   part->setCurrentDetail(record->level, record->intraDetail);
   return true;
}

void DetailLevelCache::destroy()
{
   // A record is in exactly one of the two lists, so each is deleted once; the cleared lists make
   // a repeated call do nothing.
   for (DetailLevelRecord* record : mActive)
      delete record;
   for (DetailLevelRecord* record : mFree)
      delete record;
   mActive.clear();
   mFree.clear();
}
