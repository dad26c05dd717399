#pragma once
// TextureManager: named images become device textures, one shared
// TextureObject per key.
//
// Key: (interned name, type, low byte of the flags word).  A name is
// interned without its extension, so "x.png" and "x.jpg" are one texture;
// loading by name tries name + ".dds", then name + ".png".  The low flags
// byte starts as the clamp argument of the creating call; the sampler
// setters of TextureRef change it, after which a lookup with the creation
// clamp no longer finds the object and makes another one.
//
// Every object keeps the decoded bitmap that fed its device texture (one
// reference, enlarged to powers of two, with its mip chain), so all device
// textures can be dropped and rebuilt from memory when the OpenGL context is
// re-created: zombify drops them, resurrect rebuilds them.  Owners of other
// device resources register a kill and a resurrect callback for the same
// cycle.
//
// Ownership of bitmaps: a bitmap handed to registerTexture or refreshTexture
// comes with the caller's reference, which passes to the object (refreshing
// an object with the bitmap it already holds passes none).  Objects are
// counted by their TextureRef holders, but a count of 0 frees nothing by
// itself: only flush and destroy free objects.
//
// The manager reaches the render device through the TextureDevice interface
// the render layer installs once OpenGL is up; while none is installed no
// object gets a device texture and everything else works the same.  Main thread
// only; the device takes the OpenGL context lock where it needs to.

#include "platform/types.h"

class GBitmap;

/// The texture types; the names are those the texture report prints.
enum TextureType : U32
{
   BitmapTexture = 0,           ///< "Bitmap": only the first level goes to the device
   BitmapNoDownloadTexture = 1, ///< "BitmapNoDownload": never gets a device texture
   MeshTexture = 2,             ///< "Mesh": mip chain generated and uploaded
   TerrainTexture = 3,          ///< "Terrain"
   SkyTexture = 4,              ///< "Sky"
   InteriorTexture = 5,         ///< "Interior"
   BumpTexture = 6,             ///< "Bump": the first level halved when registered
   InvertedBumpTexture = 7,     ///< "InvertedBump": inverted, then halved
   DetailTexture = 8,           ///< "Detail"
   FrameBufferTexture = 9,      ///< "": no bitmap; filled by a frame-buffer capture
   TextureTypeCount
};

/// What the texture manager needs of the render device.  Format words and
/// sampler values are the device's own numbers.
class TextureDevice
{
public:
   enum Format : U32
   {
      FormatRGB = 1,
      FormatRGBA = 2,
      FormatAlpha = 3,
      FormatLuminance = 4,
      FormatBGR = 5,
      FormatBGRA = 6,
      FormatDXT1 = 7,
      FormatDXT5 = 8,
      FormatCubeMapFlag = 0x10000,
   };
   enum Param : U32
   {
      ParamWrap,   ///< WrapRepeat or WrapClamp
      ParamFilter, ///< FilterNearest or FilterLinear
      ParamMip,    ///< MipOn or MipOff
   };
   enum ParamValue : U8
   {
      WrapRepeat = 1,
      WrapClamp = 2,
      FilterNearest = 3,
      FilterLinear = 4,
      MipOn = 7,
      MipOff = 8,
   };

   virtual ~TextureDevice() = default;

   /// A new texture handle; 0 when none can be made.
   virtual U32 createTexture(U32 format, U32 width, U32 height, U32 faces, U32 levels) = 0;
   /// Opens a texture for uploads; 0 when refused.
   virtual U32 lockTexture(U32 handle) = 0;
   /// One level of one face; the bytes uploaded, 0 when refused.
   virtual U32 uploadTexture(const void* pixels, U32 byteSize, U32 face, U32 level,
                             U32 handle) = 0;
   virtual void unlockTexture(U32 handle) = 0;
   virtual void setTextureParam(U32 handle, Param param, ParamValue value) = 0;
   /// The device clamps the degree to [1, 8].
   virtual void setTextureAnisotropy(U32 handle, F32 degree) = 0;
   /// The sizes the device allocated and the texture's own; false for a bad handle.
   virtual bool getTextureSizes(U32 handle, U32* deviceWidth, U32* deviceHeight, U32* width,
                                U32* height) = 0;
   virtual void releaseTexture(U32 handle) = 0;
   /// Whether textures may have sides that are not powers of two.
   virtual bool supportsNonPowerOfTwo() = 0;
};

/// One shared texture.  Created and freed only by the manager.
struct TextureObject
{
   enum Flags : U32
   {
      ClampFlag = 1 << 0,      ///< edges clamped instead of repeated
      NearestFlag = 1 << 1,    ///< nearest filtering
      NoMipFlag = 1 << 3,      ///< mip filtering off
      PurgeFlag = 1 << 16,     ///< freed by the next flush(true) unless re-acquired
      KeyFlagsMask = 0xFF,     ///< the part of the flags that belongs to the key
   };

   StringTableEntry name = nullptr;
   U32 hash = 0;             ///< hashPathString of the name; the bucket is its low 10 bits
   U32 type = 0;
   GBitmap* bitmap = nullptr;
   U32 handle = 0;           ///< the device texture, 0 when there is none
   S32 refCount = 0;         ///< TextureRef holders
   S32 bitmapWidth = 0;      ///< the image as supplied (at least 1)
   S32 bitmapHeight = 0;
   S32 texWidth = 0;         ///< as uploaded, after power-of-two enlargement
   S32 texHeight = 0;
   U32 flags = 0;
   F32 anisotropy = 1.0f;
   U32 vmem = 0;             ///< bytes uploaded, every face and level
   TextureObject* next = nullptr;
   TextureObject* prev = nullptr;
   TextureObject* hashNext = nullptr;
};

/// One registration of device-resource callbacks.
struct DeviceResourceEntry;

class TextureManager
{
public:
   static constexpr U32 BucketCount = 1024;
   /// Names this long or longer are refused.
   static constexpr U32 MaxNameLength = 256;

   enum Event : U32
   {
      BeginZombification = 0, ///< before the device textures are dropped
      CompleteResurrection = 1, ///< after they are rebuilt
   };
   typedef void (*EventCallback)(U32 event, U32 userValue);
   /// Device-resource callbacks: each gets the user data of its registration.
   typedef void (*DeviceResourceCallback)(void* userData);

   /// The empty bucket array; at start-up, before anything loads a texture.
   static void create();
   /// Frees the unreferenced objects, then every other one, and the buckets.
   static void destroy();
   static bool isCreated();

   /// The render device's side, installed once OpenGL is up: every object
   /// that lacks its device texture gets one.  Removing the device (null)
   /// releases every device texture first.
   static void setDevice(TextureDevice* device);
   static TextureDevice* getDevice();

   /// The object of name (extension cut), type and clamp, loaded when absent;
   /// null for an empty or too long name or when no image file is found.
   static TextureObject* loadTexture(const char* name, U32 type, U32 clamp);
   /// Registers the bitmap (and its reference) under the name; an existing
   /// object of the key is refreshed with it.  Null without a name.
   static TextureObject* registerTexture(const char* name, GBitmap* bitmap, U32 type, U32 clamp);
   /// Rebuilds an object from a bitmap.
   static void refreshTexture(TextureObject* object, GBitmap* bitmap);
   static void createGLTexture(TextureObject* object);
   /// Unlinks and deletes the object with its device texture and bitmap.
   static void freeTexture(TextureObject* object);

   /// Frees every unreferenced object; with onlyFlagged, only those flagged for purge.
   static void flush(bool onlyFlagged);
   /// Flags every object but the protected GUI skins for the next purge.
   static void flagForPurge();

   static void zombify();
   static void resurrect();
   static bool isZombie();

   static void killDeviceResources();
   static void resurrectDeviceResources();
   static DeviceResourceEntry* registerEventCallback(DeviceResourceCallback resurrect,
                                                     DeviceResourceCallback kill, void* userData);
   /// Removes a registration; null does nothing.
   static void unregisterEventCallback(DeviceResourceEntry* entry);
   /// How many registrations are live (for tests that check none is left behind).
   static U32 getEventCallbackCount();

   /// The key to remove the listener with.
   static U32 addEventListener(EventCallback callback, U32 userValue);
   static void removeEventListener(U32 key);

   /// Writes "texture_dump.txt" (tab-separated or readable).
   static void dumpStats(bool tabSeparated);
   /// Prints the chain length of every used bucket.
   static void dumpDictionaryStats();

   /// The object of an interned name, type and clamp, or null.
   static TextureObject* find(StringTableEntry name, U32 type, U32 clamp);
   /// The newest object (the list runs newest first through next).
   static TextureObject* getFirst();
   static const char* getTypeName(U32 type);

private:
   /// registerTexture for a key already interned with its extension cut.
   static TextureObject* registerInterned(StringTableEntry key, GBitmap* bitmap, U32 type,
                                          U32 clamp);
};

/// A counted holder of one TextureObject.
class TextureRef
{
public:
   TextureRef() = default;
   TextureRef(const TextureRef& other);
   /// Loads the name (TextureManager::loadTexture) and holds the result.
   explicit TextureRef(const char* name, U32 type = BitmapTexture, U32 clamp = 0);
   ~TextureRef() { release(); }
   TextureRef& operator=(const TextureRef& other);

   static TextureRef fromObject(TextureObject* object);
   /// Drops the held object and takes the new one.
   void assign(TextureObject* object);
   void release();

   /// Loads the name and holds the result (a null one too); whether an object is held.
   bool load(const char* name, U32 type = BitmapTexture, U32 clamp = 0);
   /// Registers the bitmap under the name and holds the result.
   bool set(const char* name, GBitmap* bitmap, U32 type = BitmapTexture, U32 clamp = 0);
   /// Rebuilds the held object from its own bitmap.
   void refresh();

   // Sampler setters: nothing on an empty reference; without a device
   // texture only the stored flag changes.
   void setClamp(bool clamp);
   void setNearestFilter(bool nearest);
   void setMipmapping(bool mipmapping);
   void setAnisotropy(F32 degree);

   TextureObject* getObject() const { return mObject; }
   explicit operator bool() const { return mObject != nullptr; }
   const char* getName() const { return mObject ? mObject->name : nullptr; }
   GBitmap* getBitmap() const { return mObject ? mObject->bitmap : nullptr; }
   U32 getHandle() const { return mObject ? mObject->handle : 0; }
   U32 getWidth() const { return mObject ? U32(mObject->bitmapWidth) : 0; }
   U32 getHeight() const { return mObject ? U32(mObject->bitmapHeight) : 0; }

private:
   TextureObject* mObject = nullptr;
};
