#pragma once
// TSShapePart: a piece of a shape instance that can fly off on its own as
// debris: some of the instance's mesh objects, with bounds of their own, a
// detail selection of their own and polygon counts per detail.
//
// breakShape cuts an instance's subtree into parts along its node tree: per
// depth of the tree a shatter chance (the node's objects become one part
// each) and a break chance (the node starts a new part); the last entries of
// the chance lists serve every deeper level.  Without chance lists every
// object becomes a part of its own.  Draws come from the shape parts'
// generator (globalR250Random).
//
// Details: without sizes of its own a part forwards every selection to its
// instance and copies the instance's choice; with them (largest first) the
// current detail is the first whose size is below the computed pixel size,
// or -1.  A detail d of a part is mesh d of each of its objects.
//
// A part must not outlive its instance; the sizes are the caller's, the
// polygon counts the part's, built on first use.

#include "math/mBox.h"
#include "math/mPoint.h"
#include "ts/tsShapeInstance.h"

#include <memory>
#include <vector>

struct DetailLevelRecord;

class TSShapePart
{
public:
   /// An empty part: no objects, no sizes, detail 0, intra-detail 1.
   explicit TSShapePart(TSShapeInstance* instance);
   /// With the instance's object of that index, unless it is faded out.
   TSShapePart(TSShapeInstance* instance, S32 objectIndex);
   TSShapePart(const TSShapePart&) = delete;
   TSShapePart& operator=(const TSShapePart&) = delete;

   /// Adds the instance's object when its visibility is at least 0.01.
   void addObject(S32 objectIndex);
   /// Bounds, centre and radius of the objects' detail-0 meshes in the
   /// instance's object space.
   void computeBounds();

   /// Uses the caller's sizes (count of them) from now on; other sizes drop
   /// the polygon counts.
   void setDetailSizes(const F32* sizes, S32 count);
   F32 getDetailSize(S32 detail) const;
   /// 0 for a detail outside 0 .. detail count - 1.
   S32 getPolyCount(S32 detail);

   S32 selectDetailByPixelSize(F32 pixelSize);
   S32 selectCurrentDetailByDistance(F32 distance);
   /// By the distance of the part's centre under the device's view x world.
   S32 selectCurrentDetail(bool ignoreScale);
   S32 getCurrentDetail() const { return mCurrentDetail; }
   F32 getCurrentIntraDetail() const { return mCurrentIntraDetail; }
   void setCurrentDetail(S32 detail, F32 intraDetail);

   /// Draws the part's objects at the detail with the instance's materials.
   void render(S32 detail, const Point3F* scale = nullptr);

   /// Appends the parts of the subtree; parts that end without objects are
   /// dropped.  Chance lists are null or hold at least depthCount entries.
   static void breakShape(TSShapeInstance* instance, S32 subtree,
                          std::vector<std::unique_ptr<TSShapePart>>& parts,
                          const F32* shatterChances, const F32* breakChances, S32 depthCount);

   const Box3F& getBounds() const { return mBounds; }
   const Point3F& getCenter() const { return mCenter; }
   F32 getRadius() const { return mRadius; }
   const std::vector<TSShapeInstance::MeshObjectInstance*>& getMeshObjects() const
   {
      return mMeshObjects;
   }

   /// The detail-level cache's record of this part.
   DetailLevelRecord* detailRecord = nullptr;

private:
   /// The detail whose own size is first below the pixel size, or -1.
   S32 selectOwnDetail(F32 pixelSize);
   /// Copies the instance's current detail and intra-detail.
   S32 takeInstanceDetail();
   void buildPolyCounts();

   TSShapeInstance* mInstance;
   Box3F mBounds;
   Point3F mCenter;
   F32 mRadius = 0.0f;
   const F32* mDetailSizes = nullptr;
   std::vector<S32> mPolyCounts;
   S32 mDetailCount = 0;
   S32 mCurrentDetail = 0;
   F32 mCurrentIntraDetail = 1.0f;
   std::vector<TSShapeInstance::MeshObjectInstance*> mMeshObjects;
};
