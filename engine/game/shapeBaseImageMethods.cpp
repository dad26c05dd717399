// ShapeBase's script methods for mounted images.  Slots outside 0..3 give
// the documented answer of each method and touch nothing.
#include "game/shapeBase.h"

#include "console/console.h"
#include "console/scriptVectors.h"
#include "platform/platform.h"

namespace {

// The text goes through a signed integer into an unsigned one, so the single upper bound also
// rejects negatives: "-1" becomes 4294967295. The slot is written even when the answer is false,
// so callers may use it only after true.
bool validImageSlot(const char* text, U32* slot)
{
   *slot = U32(strToInt(text));
   return *slot < ShapeBase::MaxMountedImages;
}

ShapeBaseImageData* findImage(const char* text)
{
   // Starting from null keeps the result defined even if the lookup leaves the pointer alone.
   ShapeBaseImageData* image = nullptr;
   Sim::findObject(text, image);
   return image;
}

S32 idOf(const SimObject* object) { return object ? S32(object->getId()) : 0; }

} // namespace

// Script arguments start at argv[2], and argc counts the two entries before them, so 4 to 6 means
// two required and two optional arguments.
ConsoleMethod(ShapeBase, mountImage, bool, 4, 6, "(ShapeBaseImageData image, int slot, [bool loaded, string skinTag])")
{
   ShapeBaseImageData* image = findImage(argv[2]);
   U32 slot;
   if (!image || !validImageSlot(argv[3], &slot))
      return false;
   const bool loaded = argc > 4 ? strToBool(argv[4]) : true;
   NetStringHandle skin;
   // A skin counts only as a tagged string, the byte 1 followed by the tag's number: "\x01" and
   // then "12" gives handle 12. Other text leaves the handle as constructed. The argc test must
   // come first, since argv[5] is there only when the argument was passed.
   if (argc > 5 && argv[5][0] == '\x01')
      skin = NetStringHandle(U32(strToInt(argv[5] + 1)));
   return object->mountImage(image, slot, loaded, skin);
}

ConsoleMethod(ShapeBase, unmountImage, bool, 3, 3, "(int slot)")
{
   U32 slot;
   return validImageSlot(argv[2], &slot) && object->unmountImage(slot);
}

ConsoleMethod(ShapeBase, getMountedImage, S32, 3, 3, "(int slot)")
{
   U32 slot;
   // 0 stands both for a bad slot and for a slot without an image.
   return validImageSlot(argv[2], &slot) ? idOf(object->getMountedImageData(slot)) : 0;
}

ConsoleMethod(ShapeBase, getPendingImage, S32, 3, 3, "(int slot)")
{
   U32 slot;
   return validImageSlot(argv[2], &slot) ? idOf(object->getPendingImage(slot)) : 0;
}

ConsoleMethod(ShapeBase, isImageFiring, bool, 3, 3, "(int slot)")
{
   U32 slot;
   return validImageSlot(argv[2], &slot) && object->isImageFiring(slot);
}

ConsoleMethod(ShapeBase, isImageMounted, bool, 3, 3, "(ShapeBaseImageData image)")
{
   ShapeBaseImageData* image = findImage(argv[2]);
   return image && object->isImageMounted(image);
}

ConsoleMethod(ShapeBase, getMountSlot, S32, 3, 3, "(ShapeBaseImageData image)")
{
   ShapeBaseImageData* image = findImage(argv[2]);
   // The failure value is -1 because 0 is a valid slot.
   return image ? object->getMountSlot(image) : -1;
}

ConsoleMethod(ShapeBase, getImageSkinTag, S32, 3, 3, "(int slot)")
{
   U32 slot;
   return validImageSlot(argv[2], &slot) ? S32(object->getImageSkinHandle(slot).getIndex()) : -1;
}

ConsoleMethod(ShapeBase, getImageState, const char*, 3, 3, "(int slot)")
{
   U32 slot;
   if (!validImageSlot(argv[2], &slot))
      return "Error";
   // A state without a name gives an empty string, which scripts can tell from the "Error" of a
   // bad slot.
   const char* name = object->getImageStateName(slot);
   return name ? name : "";
}

ConsoleMethod(ShapeBase, getImageTrigger, bool, 3, 3, "(int slot)")
{
   U32 slot;
   return validImageSlot(argv[2], &slot) && object->getImageTriggerState(slot);
}

ConsoleMethod(ShapeBase, setImageTrigger, bool, 4, 4, "(int slot, bool isTriggered)")
{
   U32 slot;
   if (!validImageSlot(argv[2], &slot))
      return false;
   // The watched pointer turns null if the object is deleted during the call, and the state is
   // then not read back.
   SimObjectPtr<ShapeBase> self = object;
   object->setImageTriggerState(slot, strToBool(argv[3]));
   return self && object->getImageTriggerState(slot);
}

ConsoleMethod(ShapeBase, getImageAmmo, bool, 3, 3, "(int slot)")
{
   U32 slot;
   return validImageSlot(argv[2], &slot) && object->getImageAmmoState(slot);
}

ConsoleMethod(ShapeBase, setImageAmmo, bool, 4, 4, "(int slot, bool hasAmmo)")
{
   U32 slot;
   if (!validImageSlot(argv[2], &slot))
      return false;
   const bool ammo = strToBool(argv[3]);
   object->setImageAmmoState(slot, ammo);
   // Returns the value asked for rather than one read back, so false can mean either a bad slot or
   // ammo switched off.
   return ammo;
}

ConsoleMethod(ShapeBase, getImageLoaded, bool, 3, 3, "(int slot)")
{
   U32 slot;
   return validImageSlot(argv[2], &slot) && object->getImageLoadedState(slot);
}

ConsoleMethod(ShapeBase, setImageLoaded, bool, 4, 4, "(int slot, bool loaded)")
{
   U32 slot;
   if (!validImageSlot(argv[2], &slot))
      return false;
   const bool loaded = strToBool(argv[3]);
   object->setImageLoadedState(slot, loaded);
   return loaded;
}

ConsoleMethod(ShapeBase, setTriggerState, void, 3, 3, "(bool down)")
{
   object->setImageTriggerState(0, strToBool(argv[2]));
}

ConsoleMethod(ShapeBase, setImageState, void, 4, 4, "(int slot, int state)")
{
   const S32 slot = strToInt(argv[2]);
   const S32 state = strToInt(argv[3]);
   // Both numbers are checked while still signed, before the casts below could turn a negative
   // into a large index.
   if (slot < 0 || slot >= S32(ShapeBase::MaxMountedImages) || state < 0 ||
       state >= ShapeBaseImageData::MaxStates)
      return;
   object->setImageState(U32(slot), U32(state), false);
}

ConsoleMethod(ShapeBase, setMountImageStationary, void, 4, 4, "(int mountPoint, bool stationary)")
{
   // This takes a mount point, not an image slot. It needs no check here: getMountNode answers -1
   // for a point out of range or without a node, and nothing is then changed.
   object->setMountPointStationary(strToInt(argv[2]), strToBool(argv[3]));
}

ConsoleMethod(ShapeBase, getSlotTransform, const char*, 3, 3, "(int slot)")
{
   U32 slot;
   MatrixF transform;
   if (validImageSlot(argv[2], &slot))
      object->getMountTransform(S32(slot), &transform);
   return Con::formatTransform(transform);
}

ConsoleMethod(ShapeBase, getMuzzleVector, const char*, 3, 3, "(int slot)")
{
   U32 slot;
   // A bad slot answers the unrotated Y axis, the same axis getMuzzleVector takes from the muzzle
   // transform.
   Point3F vector(0.0f, 1.0f, 0.0f);
   if (validImageSlot(argv[2], &slot))
      object->getMuzzleVector(slot, &vector);
   return Con::formatVector(vector);
}

ConsoleMethod(ShapeBase, getMuzzlePoint, const char*, 3, 3, "(int slot)")
{
   U32 slot;
   // A bad slot answers the origin, while a valid slot without an image gives the object's own
   // position, because the image transform falls back to the object's.
   Point3F point(0.0f, 0.0f, 0.0f);
   if (validImageSlot(argv[2], &slot))
      object->getMuzzlePoint(slot, &point);
   return Con::formatVector(point);
}
