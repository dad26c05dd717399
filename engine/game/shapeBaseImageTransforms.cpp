// Where a shape's mounted images are: the mount-point transforms, the image
// transform and the image shape's nodes on top of it (muzzle, retraction),
// each in a simulation form built on the object transform and a render form
// built on the render transform.
//
// Mount points are nodes of the carrying shape ("mount0" .. "mount31").  A
// node can be held stationary: its render form then answers the world
// transform last cached for it instead of following the shape, which is how
// a lamp hung on a moving figure stays where it was put.  The flags live on
// the shape instance, one per node, and travel in the hidden-mesh update
// group.
#include "game/shapeBase.h"

#include "ts/tsShape.h"
#include "ts/tsShapeInstance.h"

namespace {

/// The instance's transform of a node, false for a node it does not have.
bool nodeTransformOf(const TSShapeInstance* instance, S32 node, MatrixF* transform)
{
   if (!instance || node < 0 || size_t(node) >= instance->nodeTransforms.size())
      return false;
   *transform = instance->nodeTransforms[size_t(node)];
   return true;
}

Point3F scaled(const Point3F& v, const Point3F& scale)
{
   return Point3F(v.x * scale.x, v.y * scale.y, v.z * scale.z);
}

} // namespace

S32 ShapeBase::getMountNode(S32 mountPoint) const
{
   if (!mShapeData || !mShapeInstance || mountPoint < 0 || mountPoint >= S32(ShapeBaseData::MaxMountNodes))
      return -1;
   const S32 node = mShapeData->mountPointNode[mountPoint];
   return node >= 0 && size_t(node) < mShapeInstance->nodeTransforms.size() ? node : -1;
}

// --- mount points ---------------------------------------------------------------------------

void ShapeBase::getMountTransform(S32 mountPoint, MatrixF* transform)
{
   MatrixF local;
   if (!nodeTransformOf(mShapeInstance.get(), getMountNode(mountPoint), &local))
   {
      *transform = getTransform();
      return;
   }
   local.setPosition(scaled(local.getPosition(), getScale()));
   transform->mul(getTransform(), local);
}

void ShapeBase::getRenderMountTransform(S32 mountPoint, MatrixF* transform)
{
   const S32 node = getMountNode(mountPoint);
   MatrixF local;
   if (!nodeTransformOf(mShapeInstance.get(), node, &local))
   {
      *transform = getRenderTransform();
      return;
   }
   MatrixF& cached = mShapeInstance->nodeWorldTransforms[size_t(node)];
   if (mShapeInstance->nodeStationary[size_t(node)])
   {
      *transform = cached;
      return;
   }
   const Point3F& scale = getScale();
   local.setPosition(scaled(local.getPosition(), scale));
   local.setColumn3(0, local.getColumn3(0) * scale.x);
   local.setColumn3(1, local.getColumn3(1) * scale.y);
   local.setColumn3(2, local.getColumn3(2) * scale.z);
   transform->mul(getRenderTransform(), local);
   cached = *transform;
}

void ShapeBase::setMountPointStationary(S32 mountPoint, bool stationary)
{
   const S32 node = getMountNode(mountPoint);
   if (node != -1)
      setNodeStationary(node, stationary);
}

void ShapeBase::setNodeStationary(S32 node, bool stationary)
{
   if (!mShapeInstance || node < 0 || size_t(node) >= mShapeInstance->nodeStationary.size())
      return;
   mShapeInstance->nodeStationary[size_t(node)] = stationary ? 1 : 0;
   setMaskBits(MeshHiddenMask);
}

bool ShapeBase::isMountPointStationary(S32 mountPoint) const
{
   const S32 node = getMountNode(mountPoint);
   return node != -1 && mShapeInstance->nodeStationary[size_t(node)] != 0;
}

// --- the image ------------------------------------------------------------------------------

void ShapeBase::imageTransformFor(U32 slot, bool render, MatrixF* transform)
{
   const ShapeBaseImageData* image = mMountedImageList[slot].dataBlock;
   if (!image)
   {
      *transform = render ? getRenderTransform() : getTransform();
      return;
   }
   MatrixF base;
   if (image->useEyeOffset && isFirstPerson())
   {
      if (render)
         getRenderEyeTransform(&base);
      else
         getEyeTransform(&base);
      transform->mul(base, image->eyeOffset);
      return;
   }
   if (render)
      getRenderMountTransform(image->mountPoint, &base);
   else
      getMountTransform(image->mountPoint, &base);
   transform->mul(base, image->mountTransform);
}

void ShapeBase::imageNodeTransformFor(U32 slot, S32 node, bool render, MatrixF* transform)
{
   const MountedImage& mounted = mMountedImageList[slot];
   MatrixF image, local;
   if (render)
      getRenderImageTransform(slot, &image);
   else
      getImageTransform(slot, &image);
   if (mounted.dataBlock && nodeTransformOf(mounted.shapeInstance.get(), node, &local))
      transform->mul(image, local);
   else
      *transform = image;
}

void ShapeBase::getImageTransform(U32 slot, MatrixF* transform) { imageTransformFor(slot, false, transform); }

void ShapeBase::getRenderImageTransform(U32 slot, MatrixF* transform) { imageTransformFor(slot, true, transform); }

void ShapeBase::getImageTransform(U32 slot, S32 node, MatrixF* transform)
{
   imageNodeTransformFor(slot, node, false, transform);
}

void ShapeBase::getRenderImageTransform(U32 slot, S32 node, MatrixF* transform)
{
   imageNodeTransformFor(slot, node, true, transform);
}

namespace {

S32 imageNodeNamed(const MountedImage& mounted, StringTableEntry name)
{
   const TSShape* shape = mounted.dataBlock && name ? mounted.dataBlock->getShape() : nullptr;
   if (!shape)
      return -1;
   const S32 nameIndex = shape->findName(name);
   return nameIndex < 0 ? -1 : shape->findNode(nameIndex);
}

/// The retraction node when the image has one, else the muzzle node.
S32 retractionNode(const MountedImage& mounted)
{
   const ShapeBaseImageData* image = mounted.dataBlock;
   if (!image)
      return -1;
   return image->retractNode != -1 ? image->retractNode : image->muzzleNode;
}

S32 muzzleNode(const MountedImage& mounted)
{
   return mounted.dataBlock ? mounted.dataBlock->muzzleNode : -1;
}

} // namespace

void ShapeBase::getImageTransform(U32 slot, StringTableEntry nodeName, MatrixF* transform)
{
   getImageTransform(slot, imageNodeNamed(mMountedImageList[slot], nodeName), transform);
}

void ShapeBase::getRenderImageTransform(U32 slot, StringTableEntry nodeName, MatrixF* transform)
{
   getRenderImageTransform(slot, imageNodeNamed(mMountedImageList[slot], nodeName), transform);
}

void ShapeBase::getMuzzleTransform(U32 slot, MatrixF* transform)
{
   getImageTransform(slot, muzzleNode(mMountedImageList[slot]), transform);
}

void ShapeBase::getRenderMuzzleTransform(U32 slot, MatrixF* transform)
{
   getRenderImageTransform(slot, muzzleNode(mMountedImageList[slot]), transform);
}

void ShapeBase::getRetractionTransform(U32 slot, MatrixF* transform)
{
   getImageTransform(slot, retractionNode(mMountedImageList[slot]), transform);
}

void ShapeBase::getRenderRetractionTransform(U32 slot, MatrixF* transform)
{
   getRenderImageTransform(slot, retractionNode(mMountedImageList[slot]), transform);
}

// --- muzzle ---------------------------------------------------------------------------------

// The aim is never corrected towards what a first-person camera looks at:
// no connection reports first person, so correctMuzzleVector has nothing to
// correct.

void ShapeBase::getMuzzleVector(U32 slot, Point3F* vector)
{
   MatrixF muzzle;
   getMuzzleTransform(slot, &muzzle);
   *vector = muzzle.getColumn3(1);
}

void ShapeBase::getRenderMuzzleVector(U32 slot, Point3F* vector)
{
   MatrixF muzzle;
   getRenderMuzzleTransform(slot, &muzzle);
   *vector = muzzle.getColumn3(1);
}

void ShapeBase::getMuzzlePoint(U32 slot, Point3F* point)
{
   MatrixF muzzle;
   getMuzzleTransform(slot, &muzzle);
   *point = muzzle.getPosition();
}

void ShapeBase::getRenderMuzzlePoint(U32 slot, Point3F* point)
{
   MatrixF muzzle;
   getRenderMuzzleTransform(slot, &muzzle);
   *point = muzzle.getPosition();
}
