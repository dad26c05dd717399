// ShapeBase's mounted images: mounting with its pending rule, the state
// machine each slot runs (entering a state, the per-tick update, the
// trigger) and the image threads.
//
// Script runs on the server at "onMount", "onUnmount" and each state's
// script; any of them may delete the shape, so every step after one checks
// that the shape still lives.  A mount asked from a slot's own "onUnmount"
// (putting the fist back) waits until the old image is gone.  Immediate
// transitions are entered one inside the other; more than MaxStates of them
// within one outer call is a cycle, which stops there, reported once for
// the datablock.
#include "game/shapeBase.h"

#include "console/console.h"
#include "console/sim.h"
#include "console/simSet.h"
#include "math/mRandom.h"
#include "platform/platform.h"
#include "ts/tsShape.h"
#include "ts/tsShapeInstance.h"

#include <algorithm>

// Drives what a shape carries in its slots, on the server and on ghosts. Changes of image pass
// through setImage, which clears the slot, fills it and enters state 0. From there
// updateImageState counts the delay down and picks a transition, setImageState guards the depth,
// and enterImageState applies the new state, which may lead back into setImage when an image was
// waiting. The input setters only change the flags that index the transition tables, except the
// trigger, which is evaluated at once. Script and fire counting belong to the server; animation
// threads, casings and emitters belong to ghosts.
MountedImage::MountedImage() = default;
MountedImage::~MountedImage() = default;

namespace {

/// Seconds a state billboard's colour fade is kept below.
constexpr F32 MaxBillboardColorFade = 20000.0f;

/// Runs a script method of the image datablock with the shape's id and the
/// slot; false when the shape died in it.
bool imageCallback(ShapeBase* shape, ShapeBaseImageData* image, const char* method, U32 slot)
{
   // The pointer clears itself when the object is deleted, which is how a death inside the script
   // shows. After a false result the caller must return without touching any member or slot
   // reference.
   SimObjectPtr<ShapeBase> self = shape;
   char id[16], slotText[16];
   strFormat(id, sizeof(id), "%d", S32(shape->getId()));
   strFormat(slotText, sizeof(slotText), "%d", S32(slot));
   Con::executefObject(image, method, id, slotText);
   return bool(self);
}

bool hasLight(const ShapeBaseImageData* image)
{
   // Accepts null, so callers can pass an empty slot's datablock or an unmount's image directly.
   return image && image->lightType != ShapeBaseImageData::NoLight;
}

bool isCyclic(TSShapeInstance* instance, TSThread* thread)
{
   return instance->getShape()->sequences[instance->getSequence(thread)].flags & TSShape::Cyclic;
}

} // namespace

// --- mounting -----------------------------------------------------------------------------

bool ShapeBase::mountImage(ShapeBaseImageData* image, U32 slot, bool loaded, NetStringHandle& skin)
{
   MountedImage& mounted = mMountedImageList[slot];
   // Asking again for what is already there only cancels a waiting image. While "onUnmount" runs
   // this shortcut is barred, because the slot still shows the old image and the request has to
   // reach setImage to be kept.
   if (!mounted.unmounting && mounted.dataBlock == image &&
       mounted.skinNameHandle.getIndex() == skin.getIndex())
   {
      mounted.clearNextImage();
      return true;
   }
   SimObjectPtr<ShapeBase> self = this;
   setImage(slot, image, skin, loaded);
   if (self && hasLight(image))
      Sim::getLightSet()->addObject(this);
   return true;
}

bool ShapeBase::unmountImage(U32 slot)
{
   // Only an empty slot gives false.
   if (!mMountedImageList[slot].dataBlock)
      return false;
   SimObjectPtr<ShapeBase> self = this;
   NetStringHandle none;
   setImage(slot, nullptr, none);
   // Tested after setImage, so an image the script put in meanwhile counts too. The shape stays in
   // the light set while another slot still holds a lit image.
   if (self && !hasImageLight())
      Sim::getLightSet()->removeObject(this);
   return true;
}

bool ShapeBase::hasImageLight()
{
   for (const MountedImage& image : mMountedImageList)
      if (hasLight(image.dataBlock))
         return true;
   return false;
}

// Changes what a slot holds; a null image empties it. A request ends in one of four ways: kept
// until "onUnmount" returns, reduced to a skin change, left waiting for a state that allows the
// change, or carried out now. Script may delete the shape here, so callers must hold a
// SimObjectPtr if they go on using it.
void ShapeBase::setImage(U32 slot, ShapeBaseImageData* image, NetStringHandle& skin, bool loaded,
                         bool ammo, bool triggerDown, bool target)
{
   MountedImage& mounted = mMountedImageList[slot];

   if (mounted.unmounting)
   {
      // Asked from the old image's "onUnmount" (putting the fist back): the
      // slot still holds the old image, so the request waits until it is gone.
      mounted.hasFollowUp = true;
      // There is one place for a request, so a later one from the same script replaces it.
      mounted.followUpImage = image;
      mounted.followUpSkin = skin;
      mounted.followUpLoaded = loaded;
      return;
   }

   // Also true for null on an empty slot, which then just returns. A new skin on the same image
   // does not restart its state.
   if (mounted.dataBlock == image)
   {
      mounted.clearNextImage();
      if (mounted.skinNameHandle.getIndex() != skin.getIndex())
      {
         mounted.skinNameHandle = skin;
         if (!isGhost())
            markImageDirty(slot);
      }
      return;
   }

   // Only a swap of one image for another waits. An unmount goes through in any state, and a ghost
   // swaps at once. The state pointer can be read here because it is set and cleared together with
   // dataBlock.
   if (!isGhost() && mounted.dataBlock && image && !mounted.state->allowImageChange)
   {
      mounted.nextImage = image;
      mounted.hasNextImage = true;
      mounted.nextSkinNameHandle = skin;
      mounted.nextLoaded = loaded;
      return;
   }

   markImageDirty(slot);
   // Held here: the script below may change what the caller passed.
   NetStringHandle mountSkin = skin;
   if (!isGhost() && mounted.dataBlock)
   {
      // Set before the script, so that a mount asked from inside it is kept rather than carried
      // out on a slot that is half changed. If the shape dies, the flag is left alone, since the
      // slot went with it.
      mounted.unmounting = true;
      mounted.hasFollowUp = false;
      if (!imageCallback(this, mounted.dataBlock, "onUnmount", slot))
         return;
      mounted.unmounting = false;
      // An unmount takes what the script mounted meanwhile; a mount keeps
      // its own image.
      if (!image && mounted.hasFollowUp)
      {
         image = mounted.followUpImage;
         mountSkin = mounted.followUpSkin;
         loaded = mounted.followUpLoaded;
         // The kept request stored no inputs, and those passed in belonged to the unmount, so the
         // new image starts with them off.
         ammo = triggerDown = target = false;
      }
      // Cleared in either case, so a request that lost to a mount cannot turn up at a later
      // unmount.
      mounted.hasFollowUp = false;
      mounted.followUpImage = nullptr;
      mounted.followUpSkin = NetStringHandle();
   }
   resetImageSlot(slot);
   // The mount point numbered like the slot follows the shape again,
   // whichever mount point the image itself uses.
   if (const S32 node = getMountNode(S32(slot)); node != -1)
      mShapeInstance->nodeStationary[size_t(node)] = 0;

   if (!image)
      return;

   mounted.dataBlock = image;
   // One bit per slot: slot 2 sets 1 << 2 = 4. The U8 has room for slots 0 to 7, and
   // resetImageSlot clears the bit again.
   mImageSlotsMounted |= U8(1u << slot);
   mounted.state = &image->state[0];
   mounted.skinNameHandle = mountSkin;
   // An image may have no shape. The instance is then null, and the state machine still runs,
   // skipping its animation.
   if (image->getShape())
   {
      mounted.shapeInstance = std::make_unique<TSShapeInstance>(image->getShape(), isGhost());
      if (isGhost())
         mounted.shapeInstance->cloneMaterialList();
   }
   mounted.loaded = loaded;
   mounted.ammo = ammo;
   mounted.triggerDown = triggerDown;
   mounted.target = target;
   mounted.ambientThread = mounted.animThread = mounted.flashThread = mounted.spinThread = nullptr;

   // Threads exist only on ghosts, so the thread branches of enterImageState do nothing on the
   // server. The animation and flash threads stand still until a state starts them, while the
   // ambient and spin threads run from the start.
   TSShapeInstance* instance = mounted.shapeInstance.get();
   if (isGhost() && instance)
   {
      if (image->isAnimated && (mounted.animThread = instance->addThread()))
         instance->setTimeScale(mounted.animThread, 0.0f);
      if (image->hasFlash && (mounted.flashThread = instance->addThread()))
         instance->setTimeScale(mounted.flashThread, 0.0f);
      if (image->ambientSequence != -1 && (mounted.ambientThread = instance->addThread()))
      {
         instance->setTimeScale(mounted.ambientThread, 1.0f);
         instance->setSequence(mounted.ambientThread, image->ambientSequence, 0.0f);
      }
      if (image->spinSequence != -1 && (mounted.spinThread = instance->addThread()))
      {
         instance->setTimeScale(mounted.spinThread, 1.0f);
         instance->setSequence(mounted.spinThread, image->spinSequence, 0.0f);
      }
   }

   SimObjectPtr<ShapeBase> self = this;
   // Forced, because mounted.state already points at state 0, and an unforced call would take it
   // for a repeat and skip the full entry.
   setImageState(slot, 0, true);
   // The first state's script may have deleted the shape or changed the slot, so "onMount" runs
   // only if this image is still there.
   if (self && !isGhost() && mMountedImageList[slot].dataBlock == image)
      imageCallback(this, image, "onMount", slot);
}

// Returns a slot to empty. The threads belong to the shape instance, so their pointers are cleared
// along with it. The wet flag and the fire count are not touched and carry over to the next image.
void ShapeBase::resetImageSlot(U32 slot)
{
   MountedImage& mounted = mMountedImageList[slot];
   mounted.shapeInstance.reset();
   mounted.ambientThread = mounted.animThread = mounted.flashThread = mounted.spinThread = nullptr;
   for (MountedImage::ImageEmitter& emitter : mounted.emitter)
   {
      ShapeBaseImageData::releaseEmitter(emitter.emitter);
      emitter.node = -1;
      emitter.time = 0.0f;
      emitter.direction.set(0.0f, 0.0f, 0.0f);
   }
   mounted.dataBlock = nullptr;
   mImageSlotsMounted &= U8(~(1u << slot));
   mounted.clearNextImage();
   mounted.skinNameHandle = NetStringHandle();
   mounted.nextSkinNameHandle = NetStringHandle();
   mounted.state = nullptr;
   mounted.delayTime = 0.0f;
   mounted.ammo = false;
   mounted.triggerDown = false;
   mounted.loaded = false;
}

// --- the state machine ----------------------------------------------------------------------

void ShapeBase::setImageState(U32 slot, U32 newState, bool force)
{
   // A chain of immediate transitions deeper than there are states is a
   // cycle: it stops where it would go round again.  The cycle is the
   // datablock's, so it is reported once, however often a tick meets it.
   if (mImageStateDepth >= U32(ShapeBaseImageData::MaxStates))
   {
      // The range test protects the name lookup below. An empty slot stops without a message.
      ShapeBaseImageData* image = mMountedImageList[slot].dataBlock;
      if (image && !image->cycleReported && newState < U32(ShapeBaseImageData::MaxStates))
      {
         image->cycleReported = true;
         const char* name = image->state[newState].name;
         Con::errorf("Image \"%s\": transition cycle stopped at state \"%s\"",
                     image->getName() ? image->getName() : "", name ? name : "");
      }
      return;
   }
   SimObjectPtr<ShapeBase> self = this;
   // The counter belongs to the shape, not to the slot, so a script that drives another slot adds
   // to the same depth. It is lowered only while the shape lives, as it would otherwise be written
   // to freed memory.
   ++mImageStateDepth;
   enterImageState(slot, newState, force);
   if (self)
      --mImageStateDepth;
}

// Checks come first and effects after: a repeated state, a waiting image and the immediate
// transitions can each end the entry early. A state left that way has shown only its casing or, on
// the server, the fire state's animate call. Script runs near the end, since nothing in the slot
// can be relied on after it without a check.
void ShapeBase::enterImageState(U32 slot, U32 newState, bool force)
{
   MountedImage& mounted = mMountedImageList[slot];
   ShapeBaseImageData* image = mounted.dataBlock;
   // Transition targets are signed numbers cast to U32, so a negative one turns into a huge value
   // and is stopped here.
   if (!image || newState >= U32(ShapeBaseImageData::MaxStates))
      return;
   const ShapeBaseImageData::StateData& next = image->state[newState];
   const bool isFireState = S32(newState) == image->fireState;

   // A ghost does not move into the fire state through its own transitions; that takes a forced
   // call.
   if (isGhost() && !force && isFireState && mounted.state != &next)
      return;

   if (isGhost() && next.ejectShell)
      ejectShellCasing(slot);

   // Brings the shape's nodes up to date before the fire script, which may ask for their
   // positions.
   if (!isGhost() && isFireState && mShapeInstance)
      mShapeInstance->animate();

   TSShapeInstance* instance = mounted.shapeInstance.get();
   // A state that leads back to itself restarts its delay and runs its script again, then returns.
   // Transitions are not examined here, so even one with no timeout waits for the next
   // updateImageState and cannot recurse.
   if (!force && mounted.state == &next)
   {
      mounted.delayTime = next.timeoutValue;
      if (!isGhost() && next.script && next.script[0])
      {
         if (!imageCallback(this, image, next.script, slot))
            return;
      }
      if (instance && mounted.animThread && next.sequence != -1 && next.flashSequence)
      {
         // A flash sequence is used as a set of poses: a random position is picked and held with a
         // time scale of 0.
         instance->setPos(mounted.animThread, globalRandom.randF());
         instance->setTimeScale(mounted.animThread, 0.0f);
         if (mounted.flashThread)
            instance->setPos(mounted.flashThread, 0.0f);
      }
      return;
   }

   // Both are saved before being overwritten, because the spin code further down needs to know how
   // far the last state had come.
   const F32 lastDelay = mounted.delayTime;
   const ShapeBaseImageData::StateData* lastState = mounted.state;
   mounted.state = &next;

   // mounted.state must already be the new state, or setImage would find a state that forbids the
   // change and queue the image again. The skin is copied because setImage clears the waiting one
   // while it still uses the reference.
   if (mounted.hasNextImage && next.allowImageChange)
   {
      NetStringHandle skin = mounted.nextSkinNameHandle;
      setImage(slot, mounted.nextImage, skin, mounted.nextLoaded);
      return;
   }

   // Only a looping sequence is rewound; one that plays once keeps its pose until a state sets
   // another sequence.
   if (instance && mounted.animThread && isCyclic(instance, mounted.animThread))
   {
      instance->setPos(mounted.animThread, 0.0f);
      instance->setTimeScale(mounted.animThread, 0.0f);
   }
   if (instance && mounted.flashThread)
   {
      instance->setPos(mounted.flashThread, 0.0f);
      instance->setTimeScale(mounted.flashThread, 0.0f);
   }

   // Immediate transitions.
   const ShapeBaseImageData::StateData::Transition& to = next.transition;
   // Each flag picks entry 0 or 1 of its pair, and the first target that is not -1 wins. With no
   // ammo and the trigger down, ammo[0] is therefore taken before trigger[1]. updateImageState
   // uses the same order, and the two should stay alike.
   const S32 immediate[] = {to.loaded[mounted.loaded], to.ammo[mounted.ammo], to.target[mounted.target],
                            to.wet[mounted.wet], to.trigger[mounted.triggerDown]};
   for (S32 target : immediate)
      if (target != -1)
      {
         setImageState(slot, U32(target), false);
         return;
      }

   // Loaded is changed after the immediate transitions were tested, so the new value first counts
   // at the next update. Any other setting leaves the flag as it was.
   mounted.delayTime = next.timeoutValue;
   if (next.loaded == ShapeBaseImageData::StateData::Loaded)
      mounted.loaded = true;
   else if (next.loaded == ShapeBaseImageData::StateData::NotLoaded)
      mounted.loaded = false;

   if (!isGhost() && isFireState)
   {
      markImageDirty(slot);
      // The mask makes the count come round again, so it can show that a shot happened but not how
      // many in total.
      mounted.fireCount = (mounted.fireCount + 1) & MountedImage::FireCountMask;
   }

   if (next.recoil != ShapeBaseImageData::StateData::NoRecoil)
      onImageRecoil(slot, next.recoil);

   if (instance && mounted.animThread && next.sequence != -1)
   {
      // A reversed state starts at the end, position 1, and is given a negative time scale below.
      instance->setSequence(mounted.animThread, next.sequence, next.direction ? 0.0f : 1.0f);
      // Stretches the sequence to fill the state: one lasting 2 s in a state of 0.5 s runs at 2 /
      // 0.5 = 4. A timeout of 0 keeps the normal speed and avoids the division.
      auto scaleFor = [&](TSThread* thread) {
         return next.scaleAnimation && next.timeoutValue != 0.0f
                   ? instance->getDuration(thread) / next.timeoutValue
                   : 1.0f;
      };
      if (!next.flashSequence)
      {
         const F32 scale = scaleFor(mounted.animThread);
         instance->setTimeScale(mounted.animThread, next.direction ? scale : -scale);
      }
      else
      {
         instance->setPos(mounted.animThread, globalRandom.randF());
         instance->setTimeScale(mounted.animThread, 0.0f);
         if (mounted.flashThread)
         {
            instance->setSequence(mounted.flashThread, next.sequenceVis, 0.0f);
            instance->setPos(mounted.flashThread, 0.0f);
            // The scale comes from the duration of the held animation's sequence, not from that of
            // the flash sequence.
            instance->setTimeScale(mounted.flashThread, scaleFor(mounted.animThread));
         }
      }
   }

   if (isGhost())
   {
      if (next.emitter)
         startImageEmitter(mounted, next);
      if (next.fire && image->bulletHitDecalName && image->bulletHitDecalName[0])
         fireBulletHit(slot);
      // Counted down by the tick; the drawing does not read it.
      if (next.billboardTexture)
         image->state[newState].billboardColorFade = image->stateBillboardColorFade[newState];
   }

   if (instance && mounted.spinThread)
   {
      typedef ShapeBaseImageData::StateData S;
      switch (next.spin)
      {
      case S::NoSpin: instance->setTimeScale(mounted.spinThread, 0.0f); break;
      case S::FullSpin: instance->setTimeScale(mounted.spinThread, 1.0f); break;
      case S::SpinUp:
      case S::SpinDown:
      {
         // A state without time spins up (or down) at once.
         if (next.timeoutValue == 0.0f)
         {
            instance->setTimeScale(mounted.spinThread, next.spin == S::SpinUp ? 1.0f : 0.0f);
            break;
         }
         const S32 opposite = next.spin == S::SpinUp ? S::SpinDown : S::SpinUp;
         // Carries the speed over when a spin is reversed midway. With both states at 2 s, a spin
         // up with 0.5 s left runs at 1 - 0.5 / 2 = 0.75. The spin down then starts with 2 * 0.75
         // = 1.5 s, and 1.5 / 2 is again 0.75, so the speed does not jump.
         if (lastState && lastState->spin == opposite)
            mounted.delayTime *= 1.0f - lastDelay / next.timeoutValue;
         break;
      }
      // Any other setting leaves the spin as the last state had it.
      default: break;
      }
   }

   // The script may have put another image in this slot, and the rest of the entry would then
   // belong to the wrong one.
   if (!isGhost() && next.script && next.script[0])
   {
      if (!imageCallback(this, image, next.script, slot))
         return;
      if (mounted.dataBlock != image)
         return;
   }

   // A state without time moves on at once. The state is compared again because the script may
   // already have entered another one, and the depth limit in setImageState ends a ring of such
   // states.
   if (mounted.delayTime <= 0.0f && mounted.state == &next && next.transition.timeout != -1)
      setImageState(slot, U32(next.transition.timeout), false);
}

// Takes dt off the state's delay, then follows at most one transition directly; the states entered
// from there may chain further. A dt of 0 only re-examines the inputs.
void ShapeBase::updateImageState(U32 slot, F32 dt)
{
   MountedImage& mounted = mMountedImageList[slot];
   if (!mounted.dataBlock || !mounted.state)
      return;
   const ShapeBaseImageData::StateData& state = *mounted.state;
   mounted.delayTime -= dt;
   if (isGhost())
   {
      // Values of -1 or less are left alone, and the rest stop at 0: 0.05 less a dt of 0.03 leaves
      // 0.02, and the next such step gives 0. The value lives in the datablock, so shapes using
      // the same image share it.
      F32& fade = mounted.dataBlock->state[state.index].billboardColorFade;
      if (fade > -1.0f)
         fade = std::clamp(fade - dt, 0.0f, MaxBillboardColorFade);
   }

   // With waitForTimeout set, no input can end the state early: a trigger released with 0.1 s left
   // is acted on only once that time has passed. Otherwise inputs are tested on each call.
   if (mounted.delayTime <= 0.0f || !state.waitForTimeout)
   {
      const ShapeBaseImageData::StateData::Transition& to = state.transition;
      // The timeout comes last and only once the delay is used up, so an input that also applies
      // takes precedence.
      const S32 candidates[] = {to.loaded[mounted.loaded], to.ammo[mounted.ammo], to.target[mounted.target],
                                to.wet[mounted.wet], to.trigger[mounted.triggerDown],
                                mounted.delayTime <= 0.0f ? to.timeout : -1};
      for (S32 target : candidates)
         if (target != -1)
         {
            // Nothing may follow this call, because a script inside it can delete the shape or
            // empty the slot.
            setImageState(slot, U32(target), false);
            return;
         }
   }

   TSShapeInstance* instance = mounted.shapeInstance.get();
   if (instance && mounted.spinThread)
   {
      typedef ShapeBaseImageData::StateData S;
      const F32 timeout = state.timeoutValue;
      if (state.spin == S::SpinUp)
         instance->setTimeScale(mounted.spinThread, timeout != 0.0f ? 1.0f - mounted.delayTime / timeout : 1.0f);
      else if (state.spin == S::SpinDown)
         instance->setTimeScale(mounted.spinThread, timeout != 0.0f ? mounted.delayTime / timeout : 0.0f);
   }
}

// Moves each thread by dt times the scale its state gave it. On the server these pointers are
// null, so nothing advances.
void ShapeBase::updateImageAnimation(U32 slot, F32 dt)
{
   MountedImage& mounted = mMountedImageList[slot];
   TSShapeInstance* instance = mounted.shapeInstance.get();
   if (!mounted.dataBlock || !instance)
      return;
   for (TSThread* thread : {mounted.ambientThread, mounted.animThread, mounted.spinThread, mounted.flashThread})
      if (thread)
         instance->advanceThreadTime(dt, thread);
}

// --- inputs and queries -----------------------------------------------------------------------

void ShapeBase::setImageTriggerState(U32 slot, bool trigger)
{
   // The server alone accepts a trigger, and only a real change marks the slot dirty.
   MountedImage& mounted = mMountedImageList[slot];
   if (isGhost() || !mounted.dataBlock || mounted.triggerDown == trigger)
      return;
   markImageDirty(slot);
   mounted.triggerDown = trigger;
   // Passing 0 acts on the trigger now without using up any of the state's delay. State scripts
   // can run in here, so the shape may be gone when this returns.
   updateImageState(slot, 0.0f);
}

// Images that use energy ignore this call. For the others the flag is only stored, and the state
// machine reads it at its next update or state entry.
void ShapeBase::setImageAmmoState(U32 slot, bool ammo)
{
   MountedImage& mounted = mMountedImageList[slot];
   if (!mounted.dataBlock || mounted.dataBlock->usesEnergy || mounted.ammo == ammo)
      return;
   markImageDirty(slot);
   mounted.ammo = ammo;
}

void ShapeBase::setImageLoadedState(U32 slot, bool loaded)
{
   MountedImage& mounted = mMountedImageList[slot];
   if (!mounted.dataBlock || mounted.loaded == loaded)
      return;
   markImageDirty(slot);
   mounted.loaded = loaded;
}

void ShapeBase::setImageWetState(U32 slot, bool wet)
{
   MountedImage& mounted = mMountedImageList[slot];
   if (!mounted.dataBlock || mounted.wet == wet)
      return;
   markImageDirty(slot);
   mounted.wet = wet;
}

// False on a ghost even when setImage stored a pressed trigger there.
bool ShapeBase::getImageTriggerState(U32 slot)
{
   return !isGhost() && mMountedImageList[slot].dataBlock && mMountedImageList[slot].triggerDown;
}

bool ShapeBase::getImageAmmoState(U32 slot)
{
   return mMountedImageList[slot].dataBlock && mMountedImageList[slot].ammo;
}

bool ShapeBase::getImageLoadedState(U32 slot)
{
   return mMountedImageList[slot].dataBlock && mMountedImageList[slot].loaded;
}

bool ShapeBase::getImageWetState(U32 slot)
{
   return mMountedImageList[slot].dataBlock && mMountedImageList[slot].wet;
}

// Goes by the current state's own fire flag, not by the datablock's fireState index that
// enterImageState compares with.
bool ShapeBase::isImageFiring(U32 slot)
{
   const MountedImage& mounted = mMountedImageList[slot];
   return mounted.dataBlock && mounted.state && mounted.state->fire;
}

bool ShapeBase::isImageMounted(ShapeBaseImageData* image) { return getMountSlot(image) != -1; }

// Finds the lowest slot that holds the image, or -1. Waiting images do not count, and null finds
// the first empty slot, so isImageMounted(nullptr) is true while any slot is free.
S32 ShapeBase::getMountSlot(ShapeBaseImageData* image)
{
   for (U32 slot = 0; slot < MaxMountedImages; ++slot)
      if (mMountedImageList[slot].dataBlock == image)
         return S32(slot);
   return -1;
}

ShapeBaseImageData* ShapeBase::getMountedImageData(U32 slot) { return mMountedImageList[slot].dataBlock; }

// Reports an image held back by a state, but not a request kept during "onUnmount".
ShapeBaseImageData* ShapeBase::getPendingImage(U32 slot)
{
   const MountedImage& mounted = mMountedImageList[slot];
   return mounted.hasNextImage ? mounted.nextImage.get() : nullptr;
}

// Null for an empty slot, so callers must test the result before using it as text.
const char* ShapeBase::getImageStateName(U32 slot)
{
   const MountedImage& mounted = mMountedImageList[slot];
   return mounted.dataBlock && mounted.state ? mounted.state->name : nullptr;
}

NetStringHandle ShapeBase::getImageSkinHandle(U32 slot)
{
   return mMountedImageList[slot].dataBlock ? mMountedImageList[slot].skinNameHandle : NetStringHandle();
}

// 0 is returned for an empty slot or an image without a fire state, and also when state 0 is the
// fire state, so the result alone cannot tell these apart.
U32 ShapeBase::getImageFireState(U32 slot)
{
   const MountedImage& mounted = mMountedImageList[slot];
   return mounted.dataBlock && mounted.dataBlock->fireState >= 0 ? U32(mounted.dataBlock->fireState) : 0;
}
