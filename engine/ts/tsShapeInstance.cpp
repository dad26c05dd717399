// TSShapeInstance: construction, materials, detail selection, the default
// pose and the node and object queries.  Drawing, trails, the skeleton and
// snapshots are in tsShapeInstanceRender.cpp.
#include "ts/tsShapeInstance.h"

#include "core/stringTable.h"
#include "render/draw2D.h"
#include "render/renderDevice.h"
#include "render/shader.h"
#include "ts/tsMaterialList.h"
#include "ts/tsShape.h"
#include "ts/tsSkinMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// These statics are shared by every instance, so a value set for one draw stays in force for the
// next until something sets it back, as initStatics does.
bool TSShapeInstance::smRenderTranslucentOnly = false;
bool TSShapeInstance::smRenderOpaqueOnly = false;
TextureRef TSShapeInstance::smOverrideTexture;

// --- objects ---------------------------------------------------------------------

void TSShapeInstance::ObjectInstance::render(S32, TSMaterialList*) {}

// objectDetail counts from the object's own first mesh: with meshCount 3, only 0 to 2 are valid.
// Anything else, including the -1 that stands for no detail, gives null, so callers must test the
// result.
TSMesh* TSShapeInstance::MeshObjectInstance::getMesh(S32 objectDetail) const
{
   return objectDetail >= 0 && objectDetail < meshCount && meshList ? meshList[objectDetail]
                                                                     : nullptr;
}

// A nameless object or a null shape yields an empty string rather than null, so the result can go
// straight into strcmp.
const char* TSShapeInstance::MeshObjectInstance::getName(const TSShape* shape) const
{
   return nameIndex >= 0 && shape ? shape->getName(nameIndex) : "";
}

// --- lifetime ------------------------------------------------------------------------

TSShapeInstance::TSShapeInstance(ResourceObj* shapeResource, bool loadMaterials)
{
   // A resource of another type casts to null. No reference is then taken, and setUp leaves the
   // instance empty.
   mShape = dynamic_cast<TSShape*>(shapeResource);
   if (mShape)
   {
      mShapeResource = shapeResource;
      mShapeResource->retain();
   }
   setUp(loadMaterials);
}

// Takes no reference, so the caller must keep the shape alive as long as the instance: the mesh
// objects point into its arrays.
TSShapeInstance::TSShapeInstance(TSShape* shape, bool loadMaterials) : mShape(shape)
{
   setUp(loadMaterials);
}

TSShapeInstance::~TSShapeInstance()
{
   // The loop ends only because destroyThread takes the thread out of mThreads; a change there
   // must keep doing so.
   while (!mThreads.empty())
      destroyThread(mThreads.back());
   setMaterialList(nullptr);
   for (auto& trail : mMotionTrails)
      trail.reset();
   // Goes last, because this may free the shape that the mesh objects and threads refer to.
   if (mShapeResource)
      mShapeResource->release();
}

void TSShapeInstance::setUp(bool loadMaterials)
{
   mUseCount = 0;
   mCurrentDetail = 0;
   mCurrentIntraDetail = 1.0f;
   mScaleAnimated = true;
   if (!mShape)
      return;
   // Comes before the IFL loop and markDetailTextureMeshes below, since the first walks the
   // shape's IFL materials and the second returns at once without a material list.
   if (loadMaterials)
      setMaterialList(mShape->materialList);
   nodeTransforms.assign(size_t(mShape->nodes.size()), MatrixF());
   nodeStationary.assign(size_t(mShape->nodes.size()), 0);
   nodeWorldTransforms.assign(size_t(mShape->nodes.size()), MatrixF());

   meshObjects.resize(size_t(mShape->objects.size()));
   for (S32 i = 0; i < mShape->objects.size(); ++i)
   {
      const TSShape::Object& record = mShape->objects[i];
      MeshObjectInstance& object = meshObjects[size_t(i)];
      object.nodeIndex = record.nodeIndex;
      // Each object sees a slice of the shape's mesh array: start 12 with 4 meshes maps object
      // details 0 to 3 onto meshes 12 to 15. An object without meshes gets null, and its start
      // index is never used.
      object.meshList = record.numMeshes > 0 ? &mShape->meshes[record.startMeshIndex] : nullptr;
      object.meshCount = record.numMeshes;
      object.object = &record;
      object.nameIndex = record.nameIndex;
   }
   if (loadMaterials)
   {
      for (const TSShape::IflMaterial& ifl : mShape->iflMaterials)
         iflMaterialInstances.push_back({&ifl, -1});
      markDetailTextureMeshes();
   }
   checkCollisionNames();

   mSubtreeDirty.assign(size_t(mShape->subTreeFirstNode.size()), 0);
   animateAllSubtrees(true);
   // Every subtree is dirty again for the owner's first animation.
   dirtySubtrees(0x7F);
}

// An extra release leaves the count at 0 instead of driving it negative. Nothing is freed here.
void TSShapeInstance::releaseUse()
{
   if (mUseCount > 0)
      --mUseCount;
}

// --- materials -----------------------------------------------------------------------

void TSShapeInstance::setMaterialList(TSMaterialList* list)
{
   // Retaining before releasing matters when the same list is passed again: the other order could
   // free it while it is still needed.
   if (list)
      list->retain();
   if (mMaterialList)
      mMaterialList->release();
   mMaterialList = list;
   // Without a string table or a shape the list is still adopted, but nothing is loaded. Passing
   // null ends here too, which is how the destructor drops its reference.
   if (!list || !StringTable || !mShape)
      return;
   const char* folder = mShapeResource ? mShapeResource->getFolder() : nullptr;
   if (list == mShape->materialList)
      mShape->readIflMaterials(folder);
   list->load(MeshTexture, folder, true);
}

// Gives this instance a private list, so that changing it leaves the shape's own list alone. A
// second call does nothing, because the held list is then no longer the shape's.
void TSShapeInstance::cloneMaterialList()
{
   if (!mShape || !mMaterialList || mMaterialList != mShape->materialList)
      return;
   TSMaterialList* copy = new TSMaterialList(*mMaterialList);
   mMaterialList->release();
   mMaterialList = copy; // the copy's own reference
}

// The flag is set on the shape's meshes, not on the instance, so every instance of that shape sees
// it. It is only ever added here, never cleared.
void TSShapeInstance::markDetailTextureMeshes()
{
   if (!mMaterialList)
      return;
   const TSMaterialList& list = *mMaterialList;
   for (const TSShape::Detail& detail : mShape->details)
   {
      S32 first, count, translucent;
      // Subtracting the start of the array recovers the detail's index, which subtreeRange needs.
      if (!subtreeRange(S32(&detail - mShape->details.begin()), first, count, translucent))
         continue;
      for (S32 i = first; i < first + count; ++i)
      {
         TSMesh* mesh = meshObjects[size_t(i)].getMesh(detail.objectDetailNum);
         if (!mesh)
            continue;
         for (const TSMesh::Primitive& primitive : mesh->primitives)
         {
            // An entry of -1 means the material has no detail map. One primitive with a map is
            // enough to mark the whole mesh.
            const U32 material = primitive.getMaterial();
            if (primitive.hasMaterial() && material < list.detailMaps.size() &&
                list.detailMaps[material] != -1)
            {
               mesh->meshType |= TSMesh::HasDetailTexture;
               break;
            }
         }
      }
   }
}

// Returns how many shaders were written, at most max. Kind 0 accepts every type. Unusable indices
// take up no slot, so the output has no gaps, but a shader used by two materials appears twice.
S32 TSShapeInstance::getMaterialShaders(Shader** shaders, S32 max, U32 kind) const
{
   if (!mMaterialList || !shaders)
      return 0;
   const TSMaterialList& list = *mMaterialList;
   S32 count = 0;
   for (size_t i = 0; i < list.shaderIndices.size() && count < max; ++i)
   {
      const S32 index = list.shaderIndices[i];
      if (index < 0 || size_t(index) >= list.shaders.size() || !list.shaders[size_t(index)])
         continue;
      Shader* shader = list.shaders[size_t(index)];
      if (kind == 0 || shader->getTypeId() == kind)
         shaders[count++] = shader;
   }
   return count;
}

S32 TSShapeInstance::getMeshObjectShaders(Shader** shaders, S32 max, S32 meshObjectIndex) const
{
   if (!mMaterialList || !shaders || max <= 0 || meshObjectIndex < 0 ||
       size_t(meshObjectIndex) >= meshObjects.size())
      return 0;
   // The mesh at the current detail's position, as the character creator asks.
   const TSMesh* mesh = meshObjects[size_t(meshObjectIndex)].getMesh(mCurrentDetail);
   return mesh ? mesh->collectShaders(shaders, 0, max, mMaterialList) : 0;
}

// --- details ---------------------------------------------------------------------------

S32 TSShapeInstance::getNumDetails() const
{
   return mShape ? mShape->details.size() : 0;
}

void TSShapeInstance::setCurrentDetail(S32 detail, F32 intraDetail)
{
   mCurrentDetail = detail;
   // The clamp alone does not catch NaN, which compares false with both bounds and passes through.
   // The self-comparison below finds it and stores 0.
   mCurrentIntraDetail = std::clamp(intraDetail, 0.0f, 1.0f);
   if (!(intraDetail == intraDetail))
      mCurrentIntraDetail = 0.0f;
}

// The outputs are set only when this returns true. Solid objects come before translucent ones:
// first 4, count 6 and firstTranslucent 7 mean solids 4 to 6 and translucent 7 to 9.
bool TSShapeInstance::subtreeRange(S32 detail, S32& first, S32& count,
                                   S32& firstTranslucent) const
{
   if (!mShape || detail < 0 || detail >= mShape->details.size())
      return false;
   const S32 subTree = mShape->details[detail].subTreeNum;
   if (subTree < 0 || subTree >= mShape->subTreeFirstObject.size())
      return false;
   first = mShape->subTreeFirstObject[subTree];
   count = mShape->subTreeNumObjects[subTree];
   // A subtree with no entry counts as wholly solid. The clamp keeps the boundary inside the
   // subtree's range, so neither part can have a negative length.
   firstTranslucent = subTree < mShape->subTreeFirstTranslucentObject.size()
                         ? std::clamp(mShape->subTreeFirstTranslucentObject[subTree], first,
                                      first + count)
                         : first + count;
   return true;
}

// Only detail 0 is examined. An empty subtree answers false both here and in hasTranslucency.
bool TSShapeInstance::hasSolid() const
{
   S32 first, count, translucent;
   return subtreeRange(0, first, count, translucent) && translucent > first;
}

bool TSShapeInstance::hasTranslucency() const
{
   S32 first, count, translucent;
   return subtreeRange(0, first, count, translucent) && translucent != first + count;
}

namespace {

/// Shapes with error data choose their detail by the error scheme.
bool usesErrorScheme(const TSShape& shape)
{
   return shape.smallestVisibleDL >= 0 && !shape.details.empty() &&
          shape.details[0].maxError >= 0.0f;
}

} // namespace

S32 TSShapeInstance::selectCurrentDetail(bool ignoreScale)
{
   if (!mShape)
      return selectDetailByPixelSize(0.0f);
   MatrixF m;
   getMatrix(MatrixModelview, &m);
   const Point3F p = m.mulP(mShape->center);
   F32 d2 = p.lenSquared();
   if (!ignoreScale)
   {
      F32 largest = 0.0f;
      // Dividing by the largest squared row length undoes the scale: at eye distance 10 with a
      // uniform scale of 2, d2 goes from 100 to 25, so the shape is judged as if at distance 5. An
      // all-zero matrix skips the division.
      for (S32 row = 0; row < 3; ++row)
         largest = std::max(largest, Point3F(m(row, 0), m(row, 1), m(row, 2)).lenSquared());
      if (largest > 0.0f)
         d2 /= largest;
   }
   const F32 distance = std::sqrt(d2);
   // The tolerance is the inverse of a unit's projected size. If one unit covers 50 pixels it is
   // DetailErrorFactor / 50, and it grows with distance, which favours coarser details.
   if (usesErrorScheme(*mShape))
      return selectDetailByErrorTolerance(DetailErrorFactor /
                                          (getViewportScale() * projectRadius(distance, 1.0f)));
   return selectDetailByPixelSize(projectRadius(distance, mShape->radius) * getViewportScale());
}

S32 TSShapeInstance::selectCurrentDetailByDistance(F32 distance)
{
   if (!mShape)
      return selectDetailByPixelSize(0.0f);
   if (usesErrorScheme(*mShape))
      return selectDetailByErrorTolerance(DetailErrorFactor /
                                          (getViewportScale() * projectRadius(distance, 1.0f)));
   F32 pixelSize = projectRadius(distance, mShape->radius) * getViewportScale();
   // Chosen by distance, a shape draws at least its coarsest visible detail.
   if (!(pixelSize > mShape->smallestVisibleSize))
      pixelSize = mShape->smallestVisibleSize + 0.01f;
   return selectDetailByPixelSize(pixelSize);
}

// The scale multiplies the distance, so a larger value picks a coarser detail: an offset of length
// 10 with scale 2 is treated as 20.
S32 TSShapeInstance::selectCurrentDetailByOffset(const Point3F& offset, F32 scale)
{
   return selectCurrentDetailByDistance(offset.len() * scale);
}

S32 TSShapeInstance::selectDetailByPixelSize(F32 pixelSize)
{
   const S32 count = getNumDetails();
   if (count == 0 || !(pixelSize > mShape->smallestVisibleSize))
   {
      mCurrentDetail = -1;
      mCurrentIntraDetail = 0.0f;
      return -1;
   }
   const TSFixedArray<TSShape::Detail>& details = mShape->details;
   S32 chosen = mCurrentDetail;
   // Keeps the current detail while the size still lies in its band, which saves the search. The
   // range test is needed because setCurrentDetail stores any number unchecked.
   const bool keep = chosen >= 0 && chosen < count && pixelSize > details[chosen].size &&
                     (chosen == 0 || !(pixelSize > details[chosen - 1].size));
   if (!keep)
   {
      chosen = 0;
      // Sizes are expected to fall as the index rises. The search stops before a detail of
      // negative size, so such a detail is not reached from here.
      while (!(pixelSize > details[chosen].size) && chosen + 1 < count &&
             details[chosen + 1].size >= 0.0f)
         ++chosen;
   }
   const F32 a = details[chosen].size;
   // With sizes 100, 40 and 10, a pixel size of 70 picks detail 1: a is 40, b is 60, and the intra
   // detail is 30 / 60 = 0.5. Detail 0 has no finer neighbour, so its own size serves as the band
   // width. A band of 0.01 or less gives 1 and avoids dividing by almost nothing.
   const F32 b = chosen == 0 ? a : details[chosen - 1].size - a;
   mCurrentDetail = chosen;
   mCurrentIntraDetail = b > 0.01f ? std::clamp((pixelSize - a) / b, 0.0f, 1.0f) : 1.0f;
   return chosen;
}

S32 TSShapeInstance::selectDetailByErrorTolerance(F32 tolerance)
{
   S32 i = mShape ? mShape->smallestVisibleDL : -1;
   if (i < 0 || i >= getNumDetails() || tolerance > 200.0f * mShape->details[i].averageError)
   {
      // Too large a tolerance still selects the coarsest visible detail, at intra detail 0, rather
      // than none.
      mCurrentDetail = i < getNumDetails() ? i : -1;
      mCurrentIntraDetail = 0.0f;
      return mCurrentDetail;
   }
   F32 previous = 200.0f * mShape->details[i].averageError;
   for (; i >= 0; --i)
   {
      const F32 t = 10.0f * mShape->details[i].averageError;
      if (tolerance > t)
      {
         mCurrentDetail = i;
         // With average errors 1 and 3 for details 0 and 1, a tolerance of 20 fails against 30 and
         // passes against 10, choosing detail 0 with (20 - 10) / (10 - 30) + 1 = 0.5. Equal limits
         // would divide by zero, hence the test.
         mCurrentIntraDetail = t != previous ? (tolerance - t) / (t - previous) + 1.0f : 1.0f;
         mCurrentIntraDetail = std::clamp(mCurrentIntraDetail, 0.0f, 1.0f);
         return i;
      }
      previous = t;
   }
   // Even the finest detail errs more than allowed: it is the best there is.
   mCurrentDetail = 0;
   mCurrentIntraDetail = 1.0f;
   return 0;
}

// --- node transforms ---------------------------------------------------------------------

void TSShapeInstance::setKeepNodeTransformsLocal(bool keep)
{
   // Nothing is recomputed here. The flag tells getNodeTransform whether the stored matrices still
   // need their parents applied.
   mKeepNodeTransformsLocal = keep;
}

// --- nodes and objects -------------------------------------------------------------------

void TSShapeInstance::getNodeTransform(MatrixF* out, S32 node) const
{
   // On a bad node index the caller's matrix is left untouched, so it should hold something
   // sensible beforehand.
   if (!out || node < 0 || size_t(node) >= nodeTransforms.size())
      return;
   *out = nodeTransforms[size_t(node)];
   if (!mKeepNodeTransformsLocal)
      return;
   // Local transforms: the whole chain up to the root (the reader refuses
   // cycles, so the walk ends).
   for (S32 parent = mShape->nodes[node].parentIndex; parent >= 0;
        parent = mShape->nodes[parent].parentIndex)
   {
      MatrixF composed;
      // The parent goes on the left: for node 5 under 2 under root 0, the result is T0 * (T2 *
      // T5). A separate matrix keeps the input intact during the multiplication.
      composed.mul(nodeTransforms[size_t(parent)], *out);
      *out = composed;
   }
}

// Positions are compared as stored, so the point must be in the same space. On a tie the lower
// index wins, and with no nodes the answer is still 0, so it is no proof that a node exists.
S32 TSShapeInstance::findNearestNode(const Point3F& point) const
{
   S32 nearest = 0;
   F32 best = 1.0e20f;
   for (size_t i = 0; i < nodeTransforms.size(); ++i)
   {
      const F32 d2 = (nodeTransforms[i].getPosition() - point).lenSquared();
      if (d2 < best)
      {
         best = d2;
         nearest = S32(i);
      }
   }
   return nearest;
}

TSShapeInstance::MeshObjectInstance* TSShapeInstance::findMeshObject(const char* name)
{
   if (!name)
      return nullptr;
   // The match is case-sensitive and the first one wins. Nameless objects are skipped, otherwise a
   // search for an empty name would find them. The pointer goes into meshObjects and lasts only
   // until that vector is resized.
   for (MeshObjectInstance& object : meshObjects)
      if (object.nameIndex >= 0 && std::strcmp(object.getName(mShape), name) == 0)
         return &object;
   return nullptr;
}

// The context is one static shared by all meshes, so only one instance can be set at a time. It
// borrows the node array and the scale: neither may be moved or freed while meshes draw.
void TSShapeInstance::setRenderContext(S32 detail, F32 intraDetail, const Point3F* scale)
{
   TSRenderContext& context = TSMesh::smRenderContext;
   context.nodeTransforms = nodeTransforms.empty() ? nullptr : nodeTransforms.data();
   context.nodeCount = S32(nodeTransforms.size());
   context.detail = detail;
   context.intraDetail = intraDetail;
   context.scale = scale;
   context.pushedNode = nullptr;
}

// Drops the borrowed node pointer, so that nothing later reads the transforms of an instance that
// has been destroyed.
void TSShapeInstance::clearRenderContext()
{
   TSRenderContext& context = TSMesh::smRenderContext;
   context.nodeTransforms = nullptr;
   context.nodeCount = 0;
   context.pushedNode = nullptr;
}

// --- class-wide --------------------------------------------------------------------------

void TSShapeInstance::initStatics()
{
   smRenderTranslucentOnly = false;
   smRenderOpaqueOnly = false;
   smOverrideTexture.release();
}

void TSShapeInstance::destroyStatics()
{
   // Being static, the texture would otherwise keep its reference until the program's static
   // objects are destroyed.
   smOverrideTexture.release();
   TSMesh::destroyStatics();
}
