// The texture dictionary: objects by key in 1,024 buckets and one list of
// all objects (newest first); loading, registering and refreshing; the
// device textures; flush and purge; zombify and resurrect with their
// listeners and device-resource callbacks.
#include "dgl/textureManager.h"

#include "console/console.h"
#include "core/resourceDict.h"
#include "core/stringTable.h"
#include "dgl/gBitmap.h"
#include "dgl/gPalette.h"
#include "platform/platform.h"
#include "platform/platformAssert.h"
#include "platform/tVector.h"

#include <algorithm>
#include <array>
#include <bit>
#include <iterator>

// Keeps texture objects in one list and in hash buckets, keyed by interned name, type and clamp
// flags, all in one file-level state. loadTexture and registerTexture both end in
// registerInterned, which finds or makes the object and hands the bitmap to refreshTexture; that
// settles the sizes and mip levels and calls createGLTexture to upload. create must run before
// objects can be found or registered. Objects keep their bitmaps, so setDevice and resurrect can
// make device textures later by walking the list. Device-resource callbacks form a separate list
// with its own kill and resurrect walks.
struct DeviceResourceEntry
{
   TextureManager::DeviceResourceCallback resurrect;
   TextureManager::DeviceResourceCallback kill;
   void* userData;
   DeviceResourceEntry* next;
   DeviceResourceEntry* prev;
};

namespace {

struct EventListener
{
   TextureManager::EventCallback callback;
   U32 userValue;
   U32 key;
};

struct TextureManagerState
{
   // Null until create and again after destroy; find, loadTexture and registerTexture take null as
   // "not created" and return null.
   TextureObject** buckets = nullptr;
   TextureObject* list = nullptr;
   // True between zombify and resurrect; setDevice then makes no textures and leaves that to
   // resurrect.
   bool zombie = false;
   // Swapped by setDevice and not owned: nothing here deletes it. While it is null, objects keep
   // their bitmaps and no device texture is made.
   TextureDevice* device = nullptr;
   Vector<EventListener> listeners;
   U32 nextListenerKey = 0;
   // Entries are appended at the tail and walked from the head, so callbacks run in the order they
   // were registered.
   DeviceResourceEntry* callbacksHead = nullptr;
   DeviceResourceEntry* callbacksTail = nullptr;
};

TextureManagerState sState;

/// The GUI skins a purge keeps: the menus draw with them at any moment.
const char* const ProtectedNames[] = {
   "common/ui/darkscroll", "common/ui/darkwindow", "common/ui/osxWindow",
   "common/ui/osxScroll", "common/ui/vextorpane",
};

// Names are compared by hash alone, so a texture whose name hashes to the same value as a
// protected one is kept as well.
bool isProtectedHash(U32 hash)
{
   // Computed once; a name hashing to 0 is never protected.
   static const auto hashes = [] {
      std::array<U32, std::size(ProtectedNames)> out{};
      for (size_t i = 0; i < out.size(); ++i)
         out[i] = hashPathString(ProtectedNames[i]);
      return out;
   }();
   if (hash == 0)
      return false;
   for (U32 protectedHash : hashes)
      if (protectedHash == hash)
         return true;
   return false;
}

const char* nameOrNil(const TextureObject* object)
{
   return object->name ? object->name : "nil";
}

bool isPowerOfTwo(U32 n)
{
   // 0 counts as a power of two, so an empty side does not by itself cause an enlargement.
   return std::has_single_bit(n == 0 ? 1u : n);
}

/// The device format of a bitmap format; 0 for the formats the device cannot take.
U32 deviceFormatOf(U32 bitmapFormat)
{
   switch (bitmapFormat)
   {
   case GBitmap::Intensity:
   case GBitmap::Luminance: return TextureDevice::FormatLuminance;
   case GBitmap::RGB: return TextureDevice::FormatRGB;
   case GBitmap::RGBA: return TextureDevice::FormatRGBA;
   case GBitmap::Alpha: return TextureDevice::FormatAlpha;
   case GBitmap::BGR: return TextureDevice::FormatBGR;
   case GBitmap::BGRA: return TextureDevice::FormatBGRA;
   case GBitmap::DXT1: return TextureDevice::FormatDXT1;
   case GBitmap::DXT5: return TextureDevice::FormatDXT5;
   default: return 0;
   }
}

/// Whether the object is of a kind that gets a device texture once a device
/// exists: the frame-buffer capture, or a bitmap in a format the device takes.
bool expectsDeviceTexture(const TextureObject* object)
{
   // setDevice uses this to find objects that lack a texture, and releaseDeviceTexture to tell a
   // missing texture from one that was never due.
   if (object->type == FrameBufferTexture)
      return true;
   return object->type != BitmapNoDownloadTexture && object->bitmap &&
          deviceFormatOf(object->bitmap->getFormat()) != 0;
}

/// Drops the device texture.  An object that should have one but does not
/// is reported: that is a texture freed twice.
void releaseDeviceTexture(TextureObject* object)
{
   // Handle 0 means no device texture, so it is set back to 0 below to keep a later release from
   // freeing the same handle.
   if (object->handle)
   {
      if (sState.device)
         sState.device->releaseTexture(object->handle);
   }
   else if (sState.device && expectsDeviceTexture(object))
      Con::errorf("Tried to delete texture object for texture: %s when it doesn't exist.",
                  nameOrNil(object));
   object->handle = 0;
   object->vmem = 0;
}

// The image that stands in for one that cannot be enlarged to powers of
// two: white capital letters N, P, O and T on black, 64 x 64 RGB.
constexpr U32 StandInSide = 64;
constexpr U8 StandInGlyphs[4][7] = {
   {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}, // N
   {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}, // P
   {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}, // O
   {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}, // T
};

GBitmap* makeStandInBitmap()
{
   GBitmap* bitmap = new GBitmap(StandInSide, StandInSide, false, GBitmap::RGB);
   U8* bits = bitmap->getWritableBits(0);
   memFill(bits, 0, StandInSide * StandInSide * 3);
   // Each glyph is 5 x 7 cells of 2 x 2 pixels, centred in a 16-pixel column.
   for (U32 letter = 0; letter < 4; ++letter)
      for (U32 row = 0; row < 7; ++row)
         for (U32 column = 0; column < 5; ++column)
         {
            // Bit 4 of a row is the leftmost cell, bit 0 the rightmost.
            if (!(StandInGlyphs[letter][row] >> (4 - column) & 1))
               continue;
            for (U32 dy = 0; dy < 2; ++dy)
               for (U32 dx = 0; dx < 2; ++dx)
               {
                  // Ten pixels of glyph in a 16-pixel column leave 3 on each side; 14 rows in a
                  // height of 64 leave 25 above and below.
                  U32 x = letter * 16 + 3 + column * 2 + dx;
                  U32 y = 25 + row * 2 + dy;
                  memFill(bits + (y * StandInSide + x) * 3, 0xFF, 3);
               }
         }
   return bitmap;
}

/// The bitmap enlarged to powers of two: the bitmap itself when nothing is
/// to be done, a new one otherwise, null when it cannot be enlarged.
GBitmap* enlargeToPowerOfTwo(GBitmap* bitmap)
{
   if ((isPowerOfTwo(bitmap->getWidth()) && isPowerOfTwo(bitmap->getHeight())) ||
       (sState.device && sState.device->supportsNonPowerOfTwo()))
      return bitmap;
   if (bitmap->isCubeMap())
   {
      AssertFatal(false, "NPOT cubemap!");
      return nullptr;
   }
   if (bitmap->getFormat() == GBitmap::DXT1 || bitmap->getFormat() == GBitmap::DXT5)
      return nullptr;
   GBitmap* enlarged = bitmap->createPowerOfTwoCopy();
   // The enlarged bitmap gets a palette of its own, so it does not depend on the source, which
   // refreshTexture releases.
   if (bitmap->getFormat() == GBitmap::Palettized && bitmap->getPalette())
      enlarged->setPalette(new GPalette(*bitmap->getPalette()));
   return enlarged;
}

/// The bump types store their first level halved (inverted first for 7).
void prepareBumpLevel(GBitmap*& bitmap, U32 type)
{
   if (!bitmap || (type != BumpTexture && type != InvertedBumpTexture))
      return;
   // A bitmap someone else holds too (the resource cache) is copied first,
   // so that registering it again, or under another type, starts from the
   // image as loaded.
   if (bitmap->getRefCount() > 1)
   {
      // The copy takes the place of the caller's reference: release gives up the one on the shared
      // bitmap, and the new pointer goes back through the reference parameter.
      GBitmap* copy = new GBitmap(*bitmap);
      bitmap->release();
      bitmap = copy;
   }
   U8* bits = bitmap->getWritableBits(0);
   if (!bits)
      return;
   // The first factor is widened so that the product is computed in 64 bits. This runs before
   // refreshTexture builds the smaller levels, so a chain built there starts from the halved
   // values.
   const U64 count = U64(bitmap->getWidth()) * bitmap->getHeight() * bitmap->getBytesPerPixel();
   for (U64 i = 0; i < count; ++i)
   {
      U8 value = bits[i];
      if (type == InvertedBumpTexture)
         value = U8(~value);
      // A byte of 200 becomes 100; for the inverted type it becomes 55 first and then 27.
      bits[i] = U8(value >> 1);
   }
}

/// The interned name without its extension; null when refused.
StringTableEntry internTextureName(const char* name, const char* operation)
{
   const size_t length = strLength(name);
   // An overlong name is refused and not cut, as two names cut to the same text would share one
   // object. The limit counts the ending zero.
   if (length >= TextureManager::MaxNameLength)
   {
      Con::errorf("TextureManager::%s: texture name of %u characters refused (at most %u): "
                  "%.64s...",
                  operation, unsigned(length), unsigned(TextureManager::MaxNameLength - 1), name);
      return nullptr;
   }
   char buffer[TextureManager::MaxNameLength];
   strCopyN(buffer, name, sizeof(buffer) - 1);
   buffer[sizeof(buffer) - 1] = 0;
   // The extension is cut; a dot in a folder name or a leading dot is no extension.
   char* dot = strFindLastChar(buffer, '.');
   char* slash = strFindLastChar(buffer, '/');
   // "ui/red.png" gives "ui/red", while in "ui.old/red" the dot lies before the slash and stays.
   // Names that differ by extension alone thus share one key.
   if (dot && dot != buffer && (!slash || dot > slash))
      *dot = 0;
   return StringTable->insert(buffer);
}

void linkObject(TextureObject* object)
{
   // The hash must be set before linking and must not change while linked, as unlinkObject uses it
   // to find the bucket again.
   object->next = sState.list;
   object->prev = nullptr;
   if (sState.list)
      sState.list->prev = object;
   sState.list = object;
   TextureObject*& bucket = sState.buckets[object->hash % TextureManager::BucketCount];
   object->hashNext = bucket;
   bucket = object;
}

void unlinkObject(TextureObject* object)
{
   if (object->prev)
      object->prev->next = object->next;
   else
      sState.list = object->next;
   if (object->next)
      object->next->prev = object->prev;
   // walk points at the link that leads to the object, be it the bucket head or a hashNext, so one
   // assignment removes it from either place.
   TextureObject** walk = &sState.buckets[object->hash % TextureManager::BucketCount];
   while (*walk && *walk != object)
      walk = &(*walk)->hashNext;
   if (*walk)
      *walk = object->hashNext;
   object->next = object->prev = object->hashNext = nullptr;
}

void notifyListeners(U32 event)
{
   for (const EventListener& listener : sState.listeners)
      listener.callback(event, listener.userValue);
}

} // namespace

// --- life ------------------------------------------------------------------------------

void TextureManager::create()
{
   if (sState.buckets)
      return;
   sState.buckets = new TextureObject*[BucketCount]();
   sState.list = nullptr;
   sState.zombie = false;
}

void TextureManager::destroy()
{
   if (!sState.buckets)
      return;
   // flush skips objects that are still referenced, so the loop then frees those as well.
   // freeTexture unlinks the head, which is what lets the loop end. The buckets must outlive both
   // steps, since unlinking reads them.
   flush(false);
   while (sState.list)
      freeTexture(sState.list);
   delete[] sState.buckets;
   sState.buckets = nullptr;
   sState.zombie = false;
}

bool TextureManager::isCreated() { return sState.buckets != nullptr; }

void TextureManager::setDevice(TextureDevice* device)
{
   // Setting the same device again must not drop and rebuild its textures.
   if (device == sState.device)
      return;
   // The old device's textures go with it; a new one gets a texture for
   // every object made while there was none.
   if (sState.device)
      for (TextureObject* object = sState.list; object; object = object->next)
         if (object->handle)
         {
            sState.device->releaseTexture(object->handle);
            object->handle = 0;
            object->vmem = 0;
         }
   sState.device = device;
   // A zombie manager gets no textures here; resurrect makes them on the new device.
   if (device && !sState.zombie)
      for (TextureObject* object = sState.list; object; object = object->next)
         if (!object->handle && expectsDeviceTexture(object))
            createGLTexture(object);
}

TextureDevice* TextureManager::getDevice() { return sState.device; }

TextureObject* TextureManager::getFirst() { return sState.list; }

const char* TextureManager::getTypeName(U32 type)
{
   // Indexed by type, so the order must follow the texture type values; a type out of range gives
   // an empty string.
   static const char* const names[TextureTypeCount] = {
      "Bitmap", "BitmapNoDownload", "Mesh", "Terrain", "Sky",
      "Interior", "Bump", "InvertedBump", "Detail", "",
   };
   return type < TextureTypeCount ? names[type] : "";
}

// --- lookup, load, register ------------------------------------------------------------

TextureObject* TextureManager::find(StringTableEntry name, U32 type, U32 clamp)
{
   if (!sState.buckets || !name)
      return nullptr;
   for (TextureObject* object = sState.buckets[hashPathString(name) % BucketCount]; object;
        object = object->hashNext)
   {
      // Names are compared as pointers, so name must come from the string table. clamp must lie
      // within KeyFlagsMask, since one with other bits set matches no stored object.
      if (object->name == name && object->type == type &&
          (object->flags & TextureObject::KeyFlagsMask) == clamp)
         return object;
   }
   return nullptr;
}

TextureObject* TextureManager::loadTexture(const char* name, U32 type, U32 clamp)
{
   if (!sState.buckets || !name || !name[0])
      return nullptr;
   StringTableEntry key = internTextureName(name, "loadTexture");
   if (!key)
      return nullptr;
   // An object already registered is returned as it is, without looking for its image again.
   if (TextureObject* found = find(key, type, clamp))
      return found;

   GBitmap* bitmap = findBitmapWithExtensions(key);
   if (!bitmap)
      return nullptr;
   // The resource cache keeps its reference; the object takes one of its own.
   bitmap->retain();
   // The key is cut already: cutting it again would take "red.hero" for "red".
   return registerInterned(key, bitmap, type, clamp);
}

TextureObject* TextureManager::registerTexture(const char* name, GBitmap* bitmap, U32 type,
                                               U32 clamp)
{
   // The caller gives up its reference on bitmap even when this fails: a refused name, a null name
   // or a manager not yet created releases it below.
   StringTableEntry key = sState.buckets && name ? internTextureName(name, "registerTexture")
                                                 : nullptr;
   if (!key)
   {
      if (bitmap)
         bitmap->release();
      return nullptr;
   }
   return registerInterned(key, bitmap, type, clamp);
}

TextureObject* TextureManager::registerInterned(StringTableEntry key, GBitmap* bitmap, U32 type,
                                                U32 clamp)
{
   // Runs before the comparison with object->bitmap below, since it may put a copy in bitmap's
   // place.
   prepareBumpLevel(bitmap, type);

   TextureObject* object = find(key, type, clamp);
   if (!object)
   {
      object = new TextureObject;
      object->name = key;
      object->hash = hashPathString(key);
      object->type = type;
      object->flags = clamp;
      linkObject(object);
   }
   else if (bitmap && bitmap == object->bitmap)
   {
      // The object holds this bitmap already; the caller's reference is one too many.
      bitmap->release();
   }
   // For a known object this replaces the image in place, so those who hold the object see the new
   // one without looking it up again.
   refreshTexture(object, bitmap);
   return object;
}

// --- refresh and the device texture ------------------------------------------------------

void TextureManager::refreshTexture(TextureObject* object, GBitmap* bitmap)
{
   // The reference on bitmap passes to this method, except when the object holds that very bitmap
   // already: then its one reference is used again, which is why registerInterned drops the
   // caller's first.
   if (!object)
   {
      if (bitmap)
         bitmap->release();
      return;
   }
   if (object->type == FrameBufferTexture)
   {
      // A capture texture has no bitmap: its sizes are the device's.
      if (bitmap)
         bitmap->release();
      if (!object->handle)
         createGLTexture(object);
      U32 deviceWidth = 0, deviceHeight = 0, width = 0, height = 0;
      if (sState.device && object->handle &&
          sState.device->getTextureSizes(object->handle, &deviceWidth, &deviceHeight, &width,
                                         &height))
      {
         const bool anySize = sState.device->supportsNonPowerOfTwo();
         // A 640 x 480 device texture gives 1024 x 512 here when the device needs powers of two.
         object->texWidth = S32(anySize ? deviceWidth : std::bit_ceil(std::max(deviceWidth, 1u)));
         object->texHeight =
            S32(anySize ? deviceHeight : std::bit_ceil(std::max(deviceHeight, 1u)));
         object->bitmapWidth = S32(width);
         object->bitmapHeight = S32(height);
      }
      return;
   }
   if (!bitmap)
   {
      Con::errorf("Somebody tried to refresh a texture without a valid bitmap!");
      return;
   }
   if (object->bitmap && object->bitmap != bitmap)
   {
      Con::warnf("Replacing bitmap for texture object: %s.", nameOrNil(object));
      object->bitmap->release();
      object->bitmap = nullptr;
      object->bitmapWidth = object->bitmapHeight = 0;
      object->texWidth = object->texHeight = 0;
   }

   // bitmapWidth and bitmapHeight keep the size before enlarging, texWidth and texHeight the size
   // after it, for example 100 x 60 against 128 x 64.
   object->bitmapWidth = S32(std::max(bitmap->getWidth(), 1u));
   object->bitmapHeight = S32(std::max(bitmap->getHeight(), 1u));
   if (GBitmap* enlarged = enlargeToPowerOfTwo(bitmap))
   {
      if (enlarged != bitmap)
         bitmap->release();
      object->bitmap = enlarged;
      object->texWidth = S32(std::max(enlarged->getWidth(), 1u));
      object->texHeight = S32(std::max(enlarged->getHeight(), 1u));
   }
   else
   {
      bitmap->release();
      object->bitmap = makeStandInBitmap();
      object->bitmapWidth = object->bitmapHeight = S32(StandInSide);
      object->texWidth = object->texHeight = S32(StandInSide);
   }

   GBitmap* own = object->bitmap;
   // The types from Mesh to Detail must stay consecutive values for this range test. A bitmap that
   // has several levels already is left alone, so refreshing with it again does not rebuild the
   // chain.
   if (object->type >= MeshTexture && object->type <= DetailTexture &&
       own->getNumMipLevels() <= 1 && !own->isCubeMap() &&
       own->getFormat() != GBitmap::Palettized && own->getFormat() != GBitmap::DXT1 &&
       own->getFormat() != GBitmap::DXT5)
      own->buildMipChain(false);
   if (object->type == BitmapNoDownloadTexture)
      return;

   // createGLTexture refuses an object that still has a handle, so the old texture goes first.
   if (object->handle)
   {
      if (sState.device)
         sState.device->releaseTexture(object->handle);
      object->handle = 0;
      object->vmem = 0;
   }
   createGLTexture(object);
}

void TextureManager::createGLTexture(TextureObject* object)
{
   if (!object)
      return;
   if (object->handle)
   {
      Con::errorf("Texture object: %s already has a texture object.", nameOrNil(object));
      return;
   }
   TextureDevice* device = sState.device;
   // This is no error: setDevice makes the texture once there is a device.
   if (!device)
      return;
   if (object->type == FrameBufferTexture)
   {
      object->handle = device->createTexture(TextureDevice::FormatRGBA, 0, 0, 1, 1);
      return;
   }
   const GBitmap* bitmap = object->bitmap;
   if (!bitmap || object->type == BitmapNoDownloadTexture)
      return;
   U32 format = deviceFormatOf(bitmap->getFormat());
   if (!format)
      return;

   // A plain BitmapTexture uploads its first level alone, even when its bitmap has a chain; the
   // other types upload all levels.
   const U32 levels = object->type == BitmapTexture ? 1 : std::max(bitmap->getNumMipLevels(), 1u);
   U32 faces = 1;
   if (bitmap->isCubeMap())
   {
      format |= TextureDevice::FormatCubeMapFlag;
      faces = GBitmap::FaceCount;
   }
   const U32 handle =
      device->createTexture(format, U32(object->texWidth), U32(object->texHeight), faces, levels);
   // On failure the handle stays 0 and the object keeps its bitmap, so a later call can try again.
   if (!handle)
      return;
   object->handle = handle;

   // Level l of face f starts at the face's offset plus the level's offset
   // (face 0 of a cube map, like a plain bitmap, starts at the first level).
   const U8* first = bitmap->getBits(0);
   U32 vmem = 0;
   device->lockTexture(handle);
   // Without pixel data nothing is uploaded, but the lock is still paired with its unlock and the
   // parameters below are still set.
   for (U32 face = 0; first && face < faces; ++face)
   {
      const U8* faceStart =
         first + (bitmap->isCubeMap() ? bitmap->getFaceOffset(face) - bitmap->getFaceOffset(0) : 0);
      for (U32 level = 0; level < levels; ++level)
         vmem += device->uploadTexture(faceStart + bitmap->getMipLevelOffset(level),
                                       bitmap->getLevelSize(level), face, level, handle);
   }
   device->unlockTexture(handle);
   object->vmem = vmem;

   object->anisotropy = 1.0f;
   const U32 flags = object->flags;
   // NoMipFlag, NearestFlag and ClampFlag each switch one setting; with none of them set the
   // texture is mipmapped, linear and repeating.
   device->setTextureParam(handle, TextureDevice::ParamMip,
                           flags & TextureObject::NoMipFlag ? TextureDevice::MipOff
                                                            : TextureDevice::MipOn);
   device->setTextureParam(handle, TextureDevice::ParamFilter,
                           flags & TextureObject::NearestFlag ? TextureDevice::FilterNearest
                                                              : TextureDevice::FilterLinear);
   device->setTextureParam(handle, TextureDevice::ParamWrap,
                           flags & TextureObject::ClampFlag ? TextureDevice::WrapClamp
                                                            : TextureDevice::WrapRepeat);
   device->setTextureAnisotropy(handle, 1.0f);
}

void TextureManager::freeTexture(TextureObject* object)
{
   if (!object)
      return;
   unlinkObject(object);
   // The device texture goes before the bitmap, because releaseDeviceTexture reads the bitmap's
   // format to judge whether a missing texture is an error.
   releaseDeviceTexture(object);
   if (object->bitmap)
      object->bitmap->release();
   delete object;
}

// --- flush and purge -----------------------------------------------------------------------

void TextureManager::flush(bool onlyFlagged)
{
   TextureObject* object = sState.list;
   while (object)
   {
      // freeTexture deletes the object, so its successor is read first.
      TextureObject* next = object->next;
      // A flagged object that is still referenced survives; a later flush can take it once its
      // count is 0.
      if (object->refCount == 0 && (!onlyFlagged || (object->flags & TextureObject::PurgeFlag)))
         freeTexture(object);
      object = next;
   }
}

void TextureManager::flagForPurge()
{
   // Nothing is freed here: flush(true) later frees the flagged objects that have no references.
   // Objects made between the two calls are not flagged by this walk.
   for (TextureObject* object = sState.list; object; object = object->next)
      if (!isProtectedHash(object->hash))
         object->flags |= TextureObject::PurgeFlag;
}

// --- zombify and resurrect -------------------------------------------------------------------

bool TextureManager::isZombie() { return sState.zombie; }

void TextureManager::zombify()
{
   if (sState.zombie)
   {
      Con::errorf("Texture manager is already a zombie!");
      return;
   }
   sState.zombie = true;
   Con::printf("Zombifying the TextureManager...");
   // Listeners are told before the textures go; in resurrect they are told after the walk that
   // makes them again.
   notifyListeners(BeginZombification);
   S32 count = 0;
   for (TextureObject* object = sState.list; object; object = object->next)
   {
      if (object->type == BitmapNoDownloadTexture)
         continue;
      // The object, its bitmap and its sizes stay, which is what resurrect needs to make the
      // texture again.
      releaseDeviceTexture(object);
      ++count;
   }
   Con::printf("  Done, zombied %i textures.", count);
}

void TextureManager::resurrect()
{
   if (!sState.zombie)
   {
      Con::errorf("Texture manager is not a zombie.");
      return;
   }
   sState.zombie = false;
   Con::printf("Resurrecting the TextureManager...");
   S32 count = 0;
   for (TextureObject* object = sState.list; object; object = object->next)
   {
      if (object->type == BitmapNoDownloadTexture)
         continue;
      // Uploads again from the bitmap held in memory. The count below is of objects visited, so it
      // includes those for which no texture could be made.
      createGLTexture(object);
      ++count;
   }
   notifyListeners(CompleteResurrection);
   Con::printf("  Done, resurrected %i textures.", count);
}

// --- listeners and device-resource callbacks ----------------------------------------------

U32 TextureManager::addEventListener(EventCallback callback, U32 userValue)
{
   // Keys come from a rising counter, not from positions, so removing one listener leaves the keys
   // of the others valid. The first key is 0, so 0 cannot stand for "no listener".
   const U32 key = sState.nextListenerKey++;
   sState.listeners.push_back({callback, userValue, key});
   return key;
}

void TextureManager::removeEventListener(U32 key)
{
   for (U32 i = 0; i < sState.listeners.size(); ++i)
      if (sState.listeners[i].key == key)
      {
         sState.listeners.erase(i);
         return;
      }
}

DeviceResourceEntry* TextureManager::registerEventCallback(DeviceResourceCallback resurrect,
                                                           DeviceResourceCallback kill,
                                                           void* userData)
{
   // The entry is the caller's handle for unregisterEventCallback, which deletes it; the caller
   // must not delete it itself.
   DeviceResourceEntry* entry =
      new DeviceResourceEntry{resurrect, kill, userData, nullptr, sState.callbacksTail};
   if (sState.callbacksTail)
      sState.callbacksTail->next = entry;
   else
      sState.callbacksHead = entry;
   sState.callbacksTail = entry;
   return entry;
}

void TextureManager::unregisterEventCallback(DeviceResourceEntry* entry)
{
   if (!entry)
      return;
   // An entry without prev is the head and one without next is the tail, so the ends move along;
   // removing the sole entry leaves both null.
   if (entry->prev)
      entry->prev->next = entry->next;
   else
      sState.callbacksHead = entry->next;
   if (entry->next)
      entry->next->prev = entry->prev;
   else
      sState.callbacksTail = entry->prev;
   delete entry;
}

U32 TextureManager::getEventCallbackCount()
{
   U32 count = 0;
   for (DeviceResourceEntry* entry = sState.callbacksHead; entry; entry = entry->next)
      ++count;
   return count;
}

void TextureManager::killDeviceResources()
{
   // A callback may unregister its own entry.
   for (DeviceResourceEntry* entry = sState.callbacksHead; entry;)
   {
      // Read before the call, since entry may be deleted by the time it returns.
      DeviceResourceEntry* next = entry->next;
      if (entry->kill)
         entry->kill(entry->userData);
      entry = next;
   }
}

void TextureManager::resurrectDeviceResources()
{
   // Walks from head to tail as killDeviceResources does, so resources come back in registration
   // order, not in the reverse of the kill. Neither walk touches the texture objects or the zombie
   // state; zombify and resurrect handle those.
   for (DeviceResourceEntry* entry = sState.callbacksHead; entry;)
   {
      DeviceResourceEntry* next = entry->next;
      if (entry->resurrect)
         entry->resurrect(entry->userData);
      entry = next;
   }
}
