#pragma once
// What a shape object knows of the state props mounted on it.  The props
// (StatePropInstance, in game/fx above this layer) form a chain through
// their mount links; the shape holds the first and walks the rest.  The
// shape watches every prop of its chain and cuts a deleted one out; each
// prop watches its shape and forgets the mount when the shape goes.

#include "platform/types.h"

class ShapeBase;
class SceneObject;

class MountedStateProp
{
public:
   virtual ~MountedStateProp() = default;

   /// The prop as an object (for watching and messages).
   virtual SceneObject* getPropObject() = 0;
   /// Stores the mount (unmounting first); next is the chain's first prop
   /// so far, node the shape's mount point.
   virtual void mountToObject(ShapeBase* object, MountedStateProp* next, S32 node) = 0;
   /// Asks the shape to drop the prop.
   virtual void unmount() = 0;
   /// Called by the shape when it drops the prop: forgets the mount.
   virtual void clearMount() = 0;

   ShapeBase* getMountObject() const { return mMountObject; }
   MountedStateProp* getMountNext() const { return mMountNext; }
   void setMountNext(MountedStateProp* next) { mMountNext = next; }
   MountedStateProp*& mountNextLink() { return mMountNext; }
   S32 getMountNode() const { return mMountNode; }

protected:
   ShapeBase* mMountObject = nullptr;
   MountedStateProp* mMountNext = nullptr;
   S32 mMountNode = -1;
};
