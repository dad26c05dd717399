#pragma once
// MountedImage: one of the four image slots of a ShapeBase.  The slot holds
// an image datablock in exactly one of its states, at most one image waiting
// to be mounted (pending) and the inputs the state machine tests (loaded,
// ammo, target, wet, trigger).  The server's slots are authoritative; a
// client copy's slots are set from its updates and run the same machine in
// between, entering the fire state only when the fire count changes.

#include "game/shapeBaseImageData.h"
#include "console/simObject.h"
#include "math/mPoint.h"
#include "sim/netStringTable.h"

#include <memory>

class TSShapeInstance;
class TSThread;

struct MountedImage
{
   static constexpr U32 MaxImageEmitters = 3;
   /// Fire counts run 0 to 7 on the wire.
   static constexpr U32 FireCountMask = 7;

   /// A state's particle emitter, started on the client and never moved or
   /// fed by the image; the direction is kept, not used.
   struct ImageEmitter
   {
      S32 node = -1;
      F32 time = 0.0f;
      /// A NewParticleEmitter, watched: particle cleanup may delete it first.
      SimObjectPtr<SimObject> emitter;
      Point3F direction = Point3F(0.0f, 0.0f, 0.0f);
   };

   DataBlockRef<ShapeBaseImageData> dataBlock;
   /// A state of dataBlock's.
   const ShapeBaseImageData::StateData* state = nullptr;
   /// The image waiting to be mounted, when one waits (none waiting is an
   /// unmount waiting for its state).
   DataBlockRef<ShapeBaseImageData> nextImage;
   bool hasNextImage = false;
   NetStringHandle skinNameHandle;
   NetStringHandle nextSkinNameHandle;
   bool loaded = false;
   bool nextLoaded = false;
   /// The slot's "onUnmount" runs: a mount or unmount of this slot asked for
   /// meanwhile is kept as the follow-up, taken once the old image is gone
   /// (when the call that unmounts mounts nothing itself).
   bool unmounting = false;
   bool hasFollowUp = false;
   DataBlockRef<ShapeBaseImageData> followUpImage;
   NetStringHandle followUpSkin;
   bool followUpLoaded = false;
   void clearNextImage()
   {
      nextImage = nullptr;
      hasNextImage = false;
   }

   /// Seconds left in the current state.
   F32 delayTime = 0.0f;
   U32 fireCount = 0;
   bool triggerDown = false;
   bool ammo = false;
   bool target = false;
   bool wet = false;

   std::unique_ptr<TSShapeInstance> shapeInstance;
   // Threads of the instance, made on the client only.
   TSThread* ambientThread = nullptr;
   TSThread* animThread = nullptr;
   TSThread* flashThread = nullptr;
   TSThread* spinThread = nullptr;

   ImageEmitter emitter[MaxImageEmitters];

   MountedImage();
   ~MountedImage();
   MountedImage(const MountedImage&) = delete;
   MountedImage& operator=(const MountedImage&) = delete;
};
