// The texture manager over a recording device: keys and loading, what a
// bitmap becomes on the device, flush and purge, zombify and resurrect,
// references and their sampler setters, and the refused inputs.
#include "textureTestDevice.h"

#include "console/console.h"
#include "core/resourceDict.h"
#include "core/stringTable.h"
#include "dgl/gPalette.h"
#include "platform/platformAssert.h"
#include "platform/platformFile.h"

#include <cstdlib>
#include <memory>

namespace {

using Catch = ConsoleCapture;

/// An assertion sink that only keeps the messages.
struct KeepingSink : PlatformAssert
{
   // The list is a function's static and not a member because the test reads it after
   // destroyAssertSink, when the sink can no longer be relied on. It also outlasts a test, so it
   // has to be cleared before use.
   static std::vector<std::string>& messages()
   {
      static std::vector<std::string> kept;
      return kept;
   }
   bool process(Type, const char*, U32, const char* message) override
   {
      messages().push_back(message);
      return false;
   }
};

} // namespace

// --- keys and loading ----------------------------------------------------------------------

TEST_F(TextureTest, OneObjectPerNameTypeAndClamp)
{
   // The fill values 1 and 2 tell which of the two files was loaded.
   cacheBitmap("art/x.png", makeBitmap(4, 4, GBitmap::RGB, 1));
   cacheBitmap("art/x.dds", makeBitmap(4, 4, GBitmap::RGB, 2));

   TextureObject* png = TextureManager::loadTexture("art/x.png", MeshTexture, 0);
   ASSERT_NE(png, nullptr);
   // The extension is cut, and ".dds" is tried before ".png".
   EXPECT_STREQ(png->name, "art/x");
   EXPECT_EQ(png->bitmap->getBits(0)[0], 2);
   // No x.jpg was cached: the lookup goes by the cut name, whose letter case does not matter
   // either, and so ends at the object that exists.
   EXPECT_EQ(TextureManager::loadTexture("art/x.jpg", MeshTexture, 0), png);
   EXPECT_EQ(TextureManager::loadTexture("art/x", MeshTexture, 0), png);
   EXPECT_EQ(TextureManager::loadTexture("ART/X", MeshTexture, 0), png);

   // Only the file's extension is cut, once: a name with a second dot keeps it.
   cacheBitmap("art/red.hero.png", makeBitmap(4, 4, GBitmap::RGB, 3));
   TextureObject* dotted = TextureManager::loadTexture("art/red.hero.png", MeshTexture, 0);
   ASSERT_NE(dotted, nullptr);
   EXPECT_STREQ(dotted->name, "art/red.hero");
   EXPECT_EQ(dotted->bitmap->getBits(0)[0], 3);
   // find is given a StringTable entry, the same kind of pointer as an object's own name.
   EXPECT_EQ(TextureManager::find(StringTable->insert("art/red.hero"), MeshTexture, 0), dotted);

   TextureObject* otherType = TextureManager::loadTexture("art/x", BitmapTexture, 0);
   TextureObject* clamped = TextureManager::loadTexture("art/x", MeshTexture, 1);
   EXPECT_NE(otherType, png);
   EXPECT_NE(clamped, png);
   EXPECT_NE(clamped, otherType);
   EXPECT_EQ(TextureManager::loadTexture("art/x", MeshTexture, 1), clamped);

   // A sampler change moves the object to another key: the creation clamp
   // no longer finds it.
   TextureRef held = TextureRef::fromObject(png);
   // The sampler flags are part of the key. With the nearest flag set, png no longer matches clamp
   // 0, so the next load makes a second object; clearing the flag leaves two objects under one
   // key.
   held.setNearestFilter(true);
   TextureObject* again = TextureManager::loadTexture("art/x", MeshTexture, 0);
   EXPECT_NE(again, png);
   held.setNearestFilter(false);
   EXPECT_EQ(TextureManager::find(png->name, MeshTexture, 0), again);  // the newest comes first
   TextureRef clampedRef = TextureRef::fromObject(clamped);
   // The flag given at creation can be cleared through a reference too: the object made with clamp
   // 1 ends with no key flag set.
   clampedRef.setClamp(false);
   EXPECT_EQ(clamped->flags & TextureObject::KeyFlagsMask, 0u);
}

TEST_F(TextureTest, NamesAreCutAtTheirExtensionOnly)
{
   // A dot starts an extension when it is the last one, comes after the last slash and is not the
   // first character: .hidden and ui.v2/cog stay whole, a.b.c loses .c.
   struct Case
   {
      const char* name;
      const char* key;
   } cases[] = {
      {"ui/cog.png", "ui/cog"},
      {"ui/cog", "ui/cog"},
      {".hidden", ".hidden"},
      {"ui.v2/cog", "ui.v2/cog"},
      {"ui.v2/cog.jpg", "ui.v2/cog"},
      {"a.b.c", "a.b"},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      // Two pairs of rows share a key, so the later row of each pair finds the object of the
      // earlier one and replaces its bitmap.
      TextureObject* object =
         TextureManager::registerTexture(c.name, makeBitmap(2, 2, GBitmap::RGB), BitmapTexture, 0);
      ASSERT_NE(object, nullptr);
      EXPECT_STREQ(object->name, c.key);
   }
}

TEST_F(TextureTest, MissingImagesGiveNullWithoutAMessage)
{
   Catch capture;
   EXPECT_EQ(TextureManager::loadTexture("nowhere/tex.png", BitmapTexture, 0), nullptr);
   EXPECT_EQ(TextureManager::loadTexture("", BitmapTexture, 0), nullptr);
   EXPECT_EQ(TextureManager::loadTexture(nullptr, BitmapTexture, 0), nullptr);
   EXPECT_TRUE(capture.texts().empty());
   EXPECT_EQ(TextureManager::getFirst(), nullptr);
}

TEST_F(TextureTest, NamesOf256CharactersAreRefusedWithOneError)
{
   const std::string longest(255, 'n');
   const std::string tooLong(256, 'n');
   // The image is there under the long name, so a null result must come from the length and not
   // from a missing file.
   cacheBitmap((tooLong + ".png").c_str(), makeBitmap(2, 2, GBitmap::RGB));
   Catch capture;
   EXPECT_NE(TextureManager::registerTexture(longest.c_str(), makeBitmap(2, 2, GBitmap::RGB),
                                             BitmapTexture, 0),
             nullptr);
   EXPECT_TRUE(capture.texts().empty());

   EXPECT_EQ(TextureManager::loadTexture(tooLong.c_str(), BitmapTexture, 0), nullptr);
   EXPECT_EQ(capture.lines().size(), 1u);
   EXPECT_EQ(capture.lines().back().level, U32(Con::Error));
   capture.clear();
   // The refused bitmap's reference is dropped (the leak checker would see it).
   EXPECT_EQ(TextureManager::registerTexture(tooLong.c_str(), makeBitmap(2, 2, GBitmap::RGB),
                                             BitmapTexture, 0),
             nullptr);
   EXPECT_EQ(capture.lines().size(), 1u);
   EXPECT_EQ(TextureManager::registerTexture(nullptr, makeBitmap(2, 2, GBitmap::RGB),
                                             BitmapTexture, 0),
             nullptr);
}

// --- what a bitmap becomes ---------------------------------------------------------------------

TEST_F(TextureTest, NonPowerOfTwoImagesAreEnlargedByRepeatingTheLastRowAndColumn)
{
   GBitmap* source = new GBitmap(100, 60, false, GBitmap::RGB);
   // The colour of a pixel tells its place: red is x, green is y and blue mixes them, so a
   // shifted, swapped or blended pixel would show.
   for (U32 y = 0; y < 60; ++y)
      for (U32 x = 0; x < 100; ++x)
         source->setPixelColor(x, y, ColorI(U8(x), U8(y), U8(x ^ y)));
   TextureObject* object = TextureManager::registerTexture("npot", source, BitmapTexture, 0);
   ASSERT_NE(object, nullptr);
   // The object keeps the size of the image beside that of the texture, which is the next power of
   // two in each direction: 100 to 128, 60 to 64.
   EXPECT_EQ(object->bitmapWidth, 100);
   EXPECT_EQ(object->bitmapHeight, 60);
   EXPECT_EQ(object->texWidth, 128);
   EXPECT_EQ(object->texHeight, 64);
   ASSERT_NE(object->handle, 0u);
   const RecordingTextureDevice::Texture& texture = device.textures.at(object->handle);
   EXPECT_EQ(texture.format, U32(TextureDevice::FormatRGB));
   EXPECT_EQ(texture.width, 128u);
   EXPECT_EQ(texture.height, 64u);
   EXPECT_EQ(texture.levels, 1u);

   const std::vector<U8>& bytes = uploaded(object);
   ASSERT_EQ(bytes.size(), 128u * 64 * 3);
   for (U32 y = 0; y < 64; ++y)
      for (U32 x = 0; x < 128; ++x)
      {
         // Pixels past the source repeat its edge: (110, 62) must equal (99, 59).
         const U32 sx = std::min(x, 99u), sy = std::min(y, 59u);
         const U8* p = &bytes[(y * 128 + x) * 3];
         ASSERT_EQ(p[0], U8(sx)) << x << "," << y;
         ASSERT_EQ(p[1], U8(sy)) << x << "," << y;
         ASSERT_EQ(p[2], U8(sx ^ sy)) << x << "," << y;
      }
   EXPECT_EQ(object->vmem, 128u * 64 * 3);
}

TEST_F(TextureTest, ImagesThatCannotBeEnlargedBecomeTheBuiltInImage)
{
   TextureObject* object =
      TextureManager::registerTexture("dxt", new GBitmap(100, 60, false, GBitmap::DXT1),
                                      BitmapTexture, 0);
   ASSERT_NE(object, nullptr);
   // Here the bitmap size is that of the built-in image too; the 100x60 of the refused one is
   // gone.
   EXPECT_EQ(object->bitmapWidth, 64);
   EXPECT_EQ(object->bitmapHeight, 64);
   EXPECT_EQ(object->texWidth, 64);
   EXPECT_EQ(object->texHeight, 64);
   EXPECT_EQ(object->bitmap->getFormat(), GBitmap::RGB);
   const std::vector<U8>& bytes = uploaded(object);
   ASSERT_EQ(bytes.size(), 12288u);
   // White letters on black: both values occur, nothing else.
   size_t white = std::count(bytes.begin(), bytes.end(), U8(0xFF));
   size_t black = std::count(bytes.begin(), bytes.end(), U8(0));
   EXPECT_GT(white, 0u);
   EXPECT_GT(black, white);
   EXPECT_EQ(white + black, bytes.size());
}

TEST_F(TextureTest, CubeMapsUploadSixFacesAndNonPowerOfTwoOnesRaiseAFatalAssertion)
{
   const char* rgb =
      R"("pfFlags": 64, "bits": 24, "masks": [16711680, 65280, 255, 0], "cube": true)";
   python("write-dds", path("cube.dds"), std::string(R"({"width": 4, "height": 4, )") + rgb + "}");
   python("write-dds", path("npot.dds"), std::string(R"({"width": 6, "height": 6, )") + rgb + "}");
   std::unique_ptr<GBitmap> cube = load("cube.dds", &GBitmap::readDDS);
   std::unique_ptr<GBitmap> npot = load("npot.dds", &GBitmap::readDDS);
   ASSERT_TRUE(cube && npot);
   ASSERT_TRUE(cube->isCubeMap() && npot->isCubeMap());

   // The manager gets a copy because it takes over the reference it is handed, while cube stays
   // here for comparing the faces.
   TextureObject* object =
      TextureManager::registerTexture("cube", new GBitmap(*cube), MeshTexture, 0);
   ASSERT_NE(object, nullptr);
   const RecordingTextureDevice::Texture& texture = device.textures.at(object->handle);
   EXPECT_EQ(texture.format, TextureDevice::FormatBGR | TextureDevice::FormatCubeMapFlag);
   EXPECT_EQ(texture.faces, 6u);
   EXPECT_EQ(texture.levels, 1u);  // no chain is built for a cube map
   // One upload for each face at level 0, keyed by face and level; a face is 4 * 4 * 3 = 48 bytes.
   ASSERT_EQ(texture.uploads.size(), 6u);
   for (U32 face = 0; face < 6; ++face)
   {
      const U8* bits = cube->getBits(0) + cube->getFaceOffset(face);
      EXPECT_EQ(texture.uploads.at({face, 0}), std::vector<U8>(bits, bits + 48)) << face;
   }
   EXPECT_EQ(object->vmem, 6u * 48);

   // The sink is in place for this one call: it records the fatal assertion and the test goes on.
   // The manager then falls back to the built-in image, which is 64 wide.
   KeepingSink::messages().clear();
   installAssertSink(new KeepingSink);
   TextureObject* stand =
      TextureManager::registerTexture("npot", new GBitmap(*npot), MeshTexture, 0);
   destroyAssertSink();
   EXPECT_EQ(KeepingSink::messages(), std::vector<std::string>{"NPOT cubemap!"});
   ASSERT_NE(stand, nullptr);
   EXPECT_EQ(stand->texWidth, 64);
}

TEST_F(TextureTest, TypesDecideLevelsAndDownloads)
{
   // A 64x16 bitmap has seven levels, 64 down to 1 in width, with the height held at 1 once it
   // gets there. BitmapTexture stays at one level, and BitmapNoDownloadTexture keeps its bitmap
   // without reaching the device.
   struct Case
   {
      U32 type;
      U32 levels;  ///< of the device texture; 0 for none
   } cases[] = {
      {BitmapTexture, 1}, {BitmapNoDownloadTexture, 0}, {MeshTexture, 7}, {TerrainTexture, 7},
      {SkyTexture, 7},    {InteriorTexture, 7},          {BumpTexture, 7}, {InvertedBumpTexture, 7},
      {DetailTexture, 7},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.type);
      device.calls.clear();
      TextureObject* object = TextureManager::registerTexture(
         ("typed" + std::to_string(c.type)).c_str(), makeBitmap(64, 16, GBitmap::RGBA), c.type, 0);
      ASSERT_NE(object, nullptr);
      if (!c.levels)
      {
         EXPECT_EQ(object->handle, 0u);
         EXPECT_TRUE(device.calls.empty());
         EXPECT_EQ(object->bitmap->getNumMipLevels(), 1u);
         continue;
      }
      const RecordingTextureDevice::Texture& texture = device.textures.at(object->handle);
      EXPECT_EQ(texture.levels, c.levels);
      EXPECT_EQ(texture.uploads.size(), c.levels);
      // Upload between lock and unlock, then the sampler in its fixed order.
      std::vector<std::string> expected = {"create", "lock"};
      for (U32 i = 0; i < c.levels; ++i)
         expected.push_back("upload");
      expected.insert(expected.end(),
                      {"unlock", "param 2=7", "param 1=4", "param 0=1", "anisotropy"});
      // The sampler test below shows what moves these: param 0 follows the clamp, 1 the nearest
      // filter and 2 the mipmapping.
      EXPECT_EQ(device.calls, expected);
      // vmem adds up what was uploaded, so smaller levels count: 1,367 pixels of four bytes make
      // 5,468 for the seven-level types.
      U32 vmem = 0;
      for (const auto& [key, bytes] : texture.uploads)
         vmem += U32(bytes.size());
      EXPECT_EQ(object->vmem, vmem);
      EXPECT_EQ(object->anisotropy, 1.0f);
   }
}

TEST_F(TextureTest, FormatsTheDeviceCannotTakeKeepTheirObjectWithoutADeviceTexture)
{
   // A device value of 0 marks the formats that get no device texture. Intensity and Luminance
   // share one device format.
   struct Case
   {
      GBitmap::BitmapFormat format;
      U32 device;
   } cases[] = {
      {GBitmap::Palettized, 0},
      {GBitmap::RGB565, 0},
      {GBitmap::RGB5551, 0},
      {GBitmap::Intensity, TextureDevice::FormatLuminance},
      {GBitmap::Luminance, TextureDevice::FormatLuminance},
      {GBitmap::Alpha, TextureDevice::FormatAlpha},
      {GBitmap::BGR, TextureDevice::FormatBGR},
      {GBitmap::BGRA, TextureDevice::FormatBGRA},
      {GBitmap::DXT5, TextureDevice::FormatDXT5},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(GBitmap::getFormatName(c.format));
      TextureObject* object = TextureManager::registerTexture(
         GBitmap::getFormatName(c.format), new GBitmap(8, 8, false, c.format), MeshTexture, 0);
      ASSERT_NE(object, nullptr);
      if (!c.device)
         EXPECT_EQ(object->handle, 0u);
      else
         EXPECT_EQ(device.textures.at(object->handle).format, c.device);
   }
   // Flushing them reports nothing: they never were to have a device texture.
   Catch capture;
   TextureManager::flush(false);
   EXPECT_TRUE(capture.texts().empty());
   EXPECT_EQ(TextureManager::getFirst(), nullptr);
}

TEST_F(TextureTest, EnlargedPalettizedImagesKeepACopyOfTheirPalette)
{
   // At 3x3 the bitmap has to be enlarged to 4x4, which makes a new bitmap; without a copied
   // palette its indexes would have no colours.
   GBitmap* source = makeBitmap(3, 3, GBitmap::Palettized, 7);
   source->setPalette(new GPalette);
   source->getPalette()->getColors()[7] = ColorI(1, 2, 3, 4);
   TextureObject* object = TextureManager::registerTexture("pal", source, BitmapTexture, 0);
   ASSERT_NE(object->bitmap->getPalette(), nullptr);
   EXPECT_EQ(object->bitmap->getPalette()->getColor(7), ColorI(1, 2, 3, 4));
   EXPECT_EQ(object->handle, 0u);
}

TEST_F(TextureTest, BumpTypesHalveAndInvertTheFirstLevelOfTheirOwnCopy)
{
   // The resource cache holds this bitmap as well, so the bump change must go to a copy; otherwise
   // a row would start from what the row before it left.
   GBitmap* loaded = cacheBitmap("bumps/b.png", makeBitmap(4, 4, GBitmap::RGB, 0x40));
   struct Case
   {
      // From 0x40, which is 64: halved it is 32, 0x20; inverted first it is 255 - 64 = 191 and
      // then 95, 0x5F.
      U32 type, clamp;
      U8 value;
   } cases[] = {
      {InvertedBumpTexture, 0, 0x5F},
      {BumpTexture, 0, 0x20},
      {BumpTexture, 1, 0x20},  // the same file again starts from the loaded image
      {MeshTexture, 0, 0x40},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.type);
      TextureObject* object = TextureManager::loadTexture("bumps/b", c.type, c.clamp);
      ASSERT_NE(object, nullptr);
      EXPECT_EQ(object->bitmap->getBits(0)[0], c.value);
      EXPECT_EQ(uploaded(object)[0], c.value);
   }
   EXPECT_EQ(loaded->getBits(0)[0], 0x40);
   // A bitmap only the caller holds is changed in place.
   GBitmap* own = makeBitmap(2, 2, GBitmap::Alpha, 0x40);
   EXPECT_EQ(TextureManager::registerTexture("bumps/own", own, InvertedBumpTexture, 0)->bitmap,
             own);
   EXPECT_EQ(own->getBits(0)[0], 0x5F);
}

TEST_F(TextureTest, FrameBufferTexturesTakeTheirSizesFromTheDevice)
{
   // This type is registered with no bitmap at all: the device gives the 300x200 size, and the
   // texture size is again the next power of two, 512x256.
   TextureObject* object =
      TextureManager::registerTexture("capture", nullptr, FrameBufferTexture, 0);
   ASSERT_NE(object, nullptr);
   ASSERT_NE(object->handle, 0u);
   const RecordingTextureDevice::Texture& texture = device.textures.at(object->handle);
   EXPECT_EQ(texture.format, U32(TextureDevice::FormatRGBA));
   EXPECT_EQ(texture.width, 0u);
   EXPECT_EQ(object->bitmapWidth, 300);
   EXPECT_EQ(object->bitmapHeight, 200);
   EXPECT_EQ(object->texWidth, 512);
   EXPECT_EQ(object->texHeight, 256);
   EXPECT_EQ(object->bitmap, nullptr);
}

TEST_F(TextureTest, RefreshingReplacesTheBitmapAndTheDeviceTexture)
{
   TextureObject* object =
      TextureManager::registerTexture("swap", makeBitmap(4, 4, GBitmap::RGB, 1), BitmapTexture, 0);
   const U32 first = object->handle;
   Catch capture;
   EXPECT_EQ(TextureManager::registerTexture("swap", makeBitmap(8, 8, GBitmap::RGB, 2),
                                             BitmapTexture, 0),
             object);
   ASSERT_EQ(capture.lines().size(), 1u);
   EXPECT_EQ(capture.lines()[0].level, U32(Con::Warning));
   EXPECT_EQ(capture.lines()[0].text, "Replacing bitmap for texture object: swap.");
   // The old device texture must be deleted, or a replaced bitmap would leave one behind on the
   // device.
   EXPECT_EQ(device.textures.count(first), 0u);
   EXPECT_EQ(object->texWidth, 8);
   EXPECT_EQ(uploaded(object)[0], 2);

   // A refresh with its own bitmap rebuilds the device texture silently.
   capture.clear();
   TextureRef ref = TextureRef::fromObject(object);
   const U32 second = object->handle;
   ref.refresh();
   EXPECT_TRUE(capture.texts().empty());
   EXPECT_NE(object->handle, second);
   EXPECT_EQ(device.textures.size(), 1u);
}

TEST_F(TextureTest, BadRefreshesAndDoubleCreationsAreReported)
{
   TextureObject* object =
      TextureManager::registerTexture("bad", makeBitmap(4, 4, GBitmap::RGB), BitmapTexture, 0);
   const U32 handle = object->handle;
   Catch capture;
   // Both calls are refused with a message and touch nothing: the handle and the number of device
   // textures stay as they were.
   TextureManager::refreshTexture(object, nullptr);
   TextureManager::createGLTexture(object);
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{
                                 "Somebody tried to refresh a texture without a valid bitmap!",
                                 "Texture object: bad already has a texture object."}));
   EXPECT_EQ(object->handle, handle);
   EXPECT_EQ(device.textures.size(), 1u);

   // A texture whose device texture is already gone is reported when freed.
   capture.clear();
   // Taking the device texture and the handle away by hand leaves an object that ought to have a
   // handle and has none. Freeing it prints a message, which the unsupported formats above do not
   // cause.
   device.textures.clear();
   object->handle = 0;
   TextureManager::freeTexture(object);
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{
                                 "Tried to delete texture object for texture: bad when it "
                                 "doesn't exist."}));
}

// --- flush, purge, zombify, resurrect ------------------------------------------------------------

TEST_F(TextureTest, PurgeKeepsTheGuiSkinsAndWhatWasAcquiredAgain)
{
   // Objects made here have no holder, so their count is 0 and a flush may take them.
   auto make = [&](const char* name) {
      return TextureManager::registerTexture(name, makeBitmap(2, 2, GBitmap::RGB), BitmapTexture,
                                             0);
   };
   make("common/ui/darkwindow");
   make("Common/UI/DarkScroll");
   make("unused");
   TextureObject* held = make("held");
   TextureObject* again = make("again");
   TextureRef holder = TextureRef::fromObject(held);

   // The flag marks what exists now; acquiring an object clears it, even if the object is released
   // at once. So "again" survives with a count of 0, "held" survives through its holder, and
   // "unused" is the one that goes.
   TextureManager::flagForPurge();
   TextureRef reacquired = TextureRef::fromObject(again);
   reacquired.release();
   TextureManager::flush(true);

   std::vector<std::string> left;
   for (TextureObject* object = TextureManager::getFirst(); object; object = object->next)
      left.push_back(object->name);
   EXPECT_EQ(left, (std::vector<std::string>{"again", "held", "Common/UI/DarkScroll",
                                             "common/ui/darkwindow"}));
   // The skin textures are kept for their names, not for a holder.
   EXPECT_EQ(TextureManager::find(StringTable->insert("common/ui/darkwindow"), BitmapTexture, 0)
                ->refCount,
             0);

   // A plain flush frees every unreferenced object.
   TextureManager::flush(false);
   // What the purge spared goes too: the skins and "again" have no holder.
   ASSERT_EQ(TextureManager::getFirst(), held);
   EXPECT_EQ(held->next, nullptr);
   EXPECT_EQ(device.textures.size(), 1u);
}

namespace {

// The callbacks are plain functions that can capture nothing, so they write to this shared list; a
// test clears it before it starts listening.
std::vector<std::string>& events()
{
   static std::vector<std::string> list;
   return list;
}

// value is what was given on registration, so it tells the listeners apart. Event 0 comes from
// zombify and 1 from resurrect.
void onTextureEvent(U32 event, U32 value)
{
   events().push_back("event " + std::to_string(event) + " " + std::to_string(value));
}

void onKill(void* data)
{
   events().push_back(std::string("kill ") + static_cast<const char*>(data));
}

void onResurrect(void* data)
{
   events().push_back(std::string("resurrect ") + static_cast<const char*>(data));
}

} // namespace

TEST_F(TextureTest, ZombifyAndResurrectRebuildEveryDeviceTextureFromItsBitmap)
{
   TextureObject* a =
      TextureManager::registerTexture("a", makeBitmap(4, 4, GBitmap::RGBA, 9), MeshTexture, 1);
   TextureObject* b = TextureManager::registerTexture("b", makeBitmap(5, 3, GBitmap::RGB, 8),
                                                      BitmapTexture, 0);
   TextureManager::registerTexture("c", makeBitmap(2, 2, GBitmap::RGB), BitmapNoDownloadTexture, 0);
   TextureManager::registerTexture("d", makeBitmap(2, 2, GBitmap::Palettized), BitmapTexture, 0);
   // A full copy, since the rebuild deletes these device textures and the comparison needs their
   // contents.
   const auto before = device.textures;

   events().clear();
   const U32 first = TextureManager::addEventListener(onTextureEvent, 11);
   const U32 second = TextureManager::addEventListener(onTextureEvent, 22);
   EXPECT_EQ(second, first + 1);
   Catch capture;
   // The command zombifies and then resurrects. Both listeners hear event 0 before either hears
   // event 1, in the order they were added.
   Con::executef("flushTextureCache");
   // The count is 3 although two device textures exist: it does not go by the handles.
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{
                                 "Zombifying the TextureManager...", "  Done, zombied 3 textures.",
                                 "Resurrecting the TextureManager...",
                                 "  Done, resurrected 3 textures."}));
   EXPECT_EQ(events(), (std::vector<std::string>{"event 0 11", "event 0 22", "event 1 11",
                                                 "event 1 22"}));
   ASSERT_EQ(device.textures.size(), 2u);
   for (const TextureObject* object : {a, b})
   {
      // Same texture, new handle.
      const RecordingTextureDevice::Texture& now = device.textures.at(object->handle);
      bool found = false;
      // Looks for an old texture with the same uploads, format and parameters, and demands that it
      // had another handle: the texture was made again and not left alone.
      for (const auto& [handle, old] : before)
         if (old.uploads == now.uploads && old.format == now.format && old.params == now.params)
            found = handle != object->handle;
      EXPECT_TRUE(found) << object->name;
   }
   EXPECT_EQ(device.textures.at(a->handle).params.at(TextureDevice::ParamWrap),
             U32(TextureDevice::WrapClamp));

   TextureManager::removeEventListener(first);
   TextureManager::removeEventListener(12345);
   events().clear();
   capture.clear();
   // The second call of each pair prints an error and tells no listener, hence one event of each
   // kind. The zombify that runs prints two lines, so the complaint is at index 2.
   TextureManager::zombify();
   TextureManager::zombify();
   TextureManager::resurrect();
   TextureManager::resurrect();
   std::vector<std::string> texts = capture.texts();
   EXPECT_EQ(texts[2], "Texture manager is already a zombie!");
   EXPECT_EQ(texts.back(), "Texture manager is not a zombie.");
   EXPECT_EQ(capture.lines().back().level, U32(Con::Error));
   EXPECT_EQ(events(), (std::vector<std::string>{"event 0 22", "event 1 22"}));
   TextureManager::removeEventListener(second);
}

TEST_F(TextureTest, DeviceResourceCallbacksRunInOrderOfRegistration)
{
   events().clear();
   // Writable arrays, as the data pointer is a void* and string literals are const; static keeps
   // them alive as long as an entry may point to them.
   static char one[] = "one", two[] = "two", three[] = "three";
   DeviceResourceEntry* first = TextureManager::registerEventCallback(onResurrect, onKill, one);
   DeviceResourceEntry* second = TextureManager::registerEventCallback(onResurrect, onKill, two);
   // An entry may leave out a callback: this one has no kill function and so appears on resurrect
   // alone.
   DeviceResourceEntry* third = TextureManager::registerEventCallback(onResurrect, nullptr, three);
   TextureManager::unregisterEventCallback(second);
   TextureManager::unregisterEventCallback(nullptr);
   TextureManager::killDeviceResources();
   TextureManager::resurrectDeviceResources();
   EXPECT_EQ(events(), (std::vector<std::string>{"kill one", "resurrect one", "resurrect three"}));
   TextureManager::unregisterEventCallback(first);
   TextureManager::unregisterEventCallback(third);
   events().clear();
   TextureManager::killDeviceResources();
   EXPECT_TRUE(events().empty());
}

// --- references and their samplers ---------------------------------------------------------------

TEST_F(TextureTest, ReferencesCountTheirHolders)
{
   cacheBitmap("refs/t.png", makeBitmap(2, 2, GBitmap::RGB));
   TextureRef a("refs/t");
   ASSERT_TRUE(a);
   TextureObject* object = a.getObject();
   EXPECT_EQ(object->refCount, 1);
   {
      TextureRef b(a);
      TextureRef c;
      c = b;
      // Self-assignment must leave the count as it is; a, b and c make 3.
      c = c;
      EXPECT_EQ(object->refCount, 3);
      EXPECT_TRUE(c.load("refs/t.jpg"));  // the same object: no change
      EXPECT_EQ(object->refCount, 3);
   }
   EXPECT_EQ(object->refCount, 1);
   // A failed load still lets go of the old object, so the reference ends up empty.
   EXPECT_FALSE(a.load("refs/missing"));
   EXPECT_EQ(object->refCount, 0);
   EXPECT_FALSE(a);
   // A count of 0 frees nothing by itself.
   EXPECT_EQ(TextureManager::getFirst(), object);
   EXPECT_TRUE(a.set("refs/set", makeBitmap(2, 2, GBitmap::RGB)));
   EXPECT_STREQ(a.getName(), "refs/set");
   EXPECT_EQ(a.getWidth(), 2u);
}

TEST_F(TextureTest, SamplerSettersChangeTheDeviceOnlyWhenTheValueChanges)
{
   TextureRef ref;
   ref.setClamp(true);  // nothing held: nothing happens
   ASSERT_TRUE(ref.set("sampled", makeBitmap(4, 4, GBitmap::RGB), MeshTexture));
   TextureObject* object = ref.getObject();
   device.calls.clear();
   ref.setClamp(true);
   ref.setClamp(true);
   ref.setNearestFilter(true);
   ref.setNearestFilter(true);
   ref.setMipmapping(true);  // already on
   ref.setMipmapping(false);
   ref.setAnisotropy(1.0f);  // already 1
   ref.setAnisotropy(4.0f);
   // Eight setter calls lead to four device calls: a value that is already set is not sent again.
   EXPECT_EQ(device.calls, (std::vector<std::string>{"param 0=2", "param 1=3", "param 2=8",
                                                     "anisotropy"}));
   EXPECT_EQ(object->flags, U32(TextureObject::ClampFlag | TextureObject::NearestFlag |
                                TextureObject::NoMipFlag));
   EXPECT_EQ(device.textures.at(object->handle).anisotropy, 4.0f);
   ref.setClamp(false);
   ref.setNearestFilter(false);
   ref.setMipmapping(true);
   EXPECT_EQ(object->flags, 0u);

   // Without a device texture only the flag changes.
   TextureRef plain;
   // A palettized bitmap gives an object without a handle, so there is nothing on the device to
   // set; the flag still matters, as it is part of the key.
   ASSERT_TRUE(plain.set("plain", makeBitmap(2, 2, GBitmap::Palettized)));
   device.calls.clear();
   plain.setClamp(true);
   plain.setAnisotropy(2.0f);
   EXPECT_TRUE(device.calls.empty());
   EXPECT_EQ(plain.getObject()->flags, U32(TextureObject::ClampFlag));
}

TEST_F(TextureTest, WithoutADeviceNothingGetsADeviceTexture)
{
   // The manager does its work on the bitmap all the same: 3x3 is enlarged to 4x4 and the mip
   // chain is built. Zombify and resurrect count the object too, and freeing it without a handle
   // prints nothing.
   TextureManager::setDevice(nullptr);
   Catch capture;
   TextureObject* object =
      TextureManager::registerTexture("headless", makeBitmap(3, 3, GBitmap::RGB), MeshTexture, 0);
   ASSERT_NE(object, nullptr);
   EXPECT_EQ(object->handle, 0u);
   EXPECT_EQ(object->texWidth, 4);
   EXPECT_GT(object->bitmap->getNumMipLevels(), 1u);
   TextureManager::zombify();
   TextureManager::resurrect();
   TextureManager::flush(false);
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{
                                 "Zombifying the TextureManager...", "  Done, zombied 1 textures.",
                                 "Resurrecting the TextureManager...",
                                 "  Done, resurrected 1 textures."}));
}

// --- reports -----------------------------------------------------------------------------------

namespace {

/// The texture tests with HOME in the test's folder, so the report lands there.
class TextureReport : public TextureTest
{
protected:
   // The base class goes first, since HOME is pointed at its dir. The directories are reset after
   // the change so that getUserDirectory, where reportLines looks for the dump, follows the new
   // HOME.
   void SetUp() override
   {
      TextureTest::SetUp();
      // Copied into a string at once: setenv may overwrite what getenv returned, and getenv gives
      // null when HOME is not set.
      const char* home = std::getenv("HOME");
      mOldHome = home ? home : "";
      ::setenv("HOME", dir.c_str(), 1);
      resetDirectories();
   }
   void TearDown() override
   {
      ::setenv("HOME", mOldHome.c_str(), 1);
      resetDirectories();
      TextureTest::TearDown();
   }
   std::vector<std::string> reportLines()
   {
      std::ifstream in(std::string(getUserDirectory()) + "/texture_dump.txt", std::ios::binary);
      std::vector<std::string> lines;
      for (std::string line; std::getline(in, line);)
         lines.push_back(line);
      return lines;
   }

private:
   std::string mOldHome;
};

} // namespace

TEST_F(TextureReport, ListsTheLargestAndMostUsedTexturesFirst)
{
   // 2 MiB with 1 holder (key 2,048,001) before 1 KiB with 5 holders (key 1,005).
   TextureRef big, small[5];
   // The sort key is the size in KiB times 1,000 plus the holders: 1024 * 512 * 4 bytes are 2,048
   // KiB, 16 * 16 * 4 are 1, and the five small references share one object.
   big.set("big", makeBitmap(1024, 512, GBitmap::RGBA));
   for (TextureRef& ref : small)
      ref.set("small", makeBitmap(16, 16, GBitmap::RGBA));
   // Has no device texture, so it counts as one of the three textures with a size of 0 and comes
   // last.
   TextureManager::registerTexture("palette", makeBitmap(4, 4, GBitmap::Palettized),
                                   BitmapNoDownloadTexture, 0);

   Catch capture;
   // "1" asks for the tab-separated form with a header line. The sum is 2,097,152 + 1,024 =
   // 2,098,176 bytes, or 2.001 MiB.
   Con::executef("dumpTextureStats", "1");
   EXPECT_EQ(capture.texts(), std::vector<std::string>{"> 2.001M in 3 textures"});
   const std::string bigHandle = std::to_string(big.getHandle());
   const std::string smallHandle = std::to_string(small[0].getHandle());
   EXPECT_EQ(reportLines(),
             (std::vector<std::string>{
                "index\tname\tdimension\tsize\ttype\tformat\tmipmaps\trefCount\tglobj\tvmem",
                "1\tbig\t1024x512\t2097152\tBitmap\tRGBA\t1\t1\t" + bigHandle + "\tfalse",
                "2\tsmall\t16x16\t1024\tBitmap\tRGBA\t1\t5\t" + smallHandle + "\tfalse",
                "3\tpalette\t4x4\t0\tBitmapNoDownload\tPalettized\t1\t0\t0\tfalse"}));

   // "0" gives padded columns without the header, and the dump replaces the earlier file: three
   // textures, three lines.
   Con::executef("dumpTextureStats", "0");
   std::vector<std::string> lines = reportLines();
   ASSERT_EQ(lines.size(), 3u);
   char expected[512];
   std::snprintf(expected, sizeof(expected),
                 "%4i) name: %-75s dim: %4ix%4i space: %8s type: %-16s format: %-10s mipmaps: %3i "
                 "refCount: %3i globj: %4i vmem: %-5s",
                 1, "big", 1024, 512, "2.000M", "Bitmap", "RGBA", 1, 1, int(big.getHandle()),
                 "false");
   EXPECT_EQ(lines[0], expected);
   // 1,024 bytes print as 1.000K, padded to the eight places of the column, which accounts for the
   // three spaces.
   EXPECT_NE(lines[1].find("space:   1.000K type"), std::string::npos) << lines[1];
}

TEST_F(TextureReport, DictionaryDumpCountsEveryUsedBucket)
{
   TextureManager::registerTexture("one", makeBitmap(2, 2, GBitmap::RGB), BitmapTexture, 0);
   // The same name under another type is another object in the same bucket, as the bucket comes
   // from the name alone. So "one" has 2 and "two" has 1.
   TextureManager::registerTexture("one", makeBitmap(2, 2, GBitmap::RGB), MeshTexture, 0);
   TextureManager::registerTexture("two", makeBitmap(2, 2, GBitmap::RGB), BitmapTexture, 0);
   Catch capture;
   Con::executef("dumpTextureDictionaryStats");
   const std::string rule(48, '-');
   char one[32], two[32];
   std::snprintf(one, sizeof(one), "%-4i) %i", int(hashPathString("one") % 1024), 2);
   std::snprintf(two, sizeof(two), "%-4i) %i", int(hashPathString("two") % 1024), 1);
   std::vector<std::string> expected = {"TextureDictionary hash table dump.", rule, one, two, rule};
   // The dump walks the buckets in rising order, which need not be the order of registration.
   if (hashPathString("two") % 1024 < hashPathString("one") % 1024)
      std::swap(expected[2], expected[3]);
   EXPECT_EQ(capture.texts(), expected);
}

TEST_F(TextureTest, InstallingADeviceGivesEveryObjectItsDeviceTexture)
{
   // Registering while there is no device leaves both objects without a handle; installing one
   // then creates what was missing. The 4x4 mesh texture gets levels of 4, 2 and 1.
   TextureManager::setDevice(nullptr);
   TextureObject* mesh =
      TextureManager::registerTexture("later", makeBitmap(4, 4, GBitmap::RGB), MeshTexture, 0);
   TextureObject* noDownload = TextureManager::registerTexture(
      "never", makeBitmap(4, 4, GBitmap::RGB), BitmapNoDownloadTexture, 0);
   TextureManager::setDevice(&device);
   ASSERT_NE(mesh->handle, 0u);
   EXPECT_EQ(device.textures.at(mesh->handle).levels, 3u);
   EXPECT_EQ(noDownload->handle, 0u);

   Catch capture;
   // Taking the device away deletes its textures and sets the handle to 0, while the object stays;
   // nothing is printed.
   TextureManager::setDevice(nullptr);
   EXPECT_EQ(mesh->handle, 0u);
   EXPECT_TRUE(device.textures.empty());
   EXPECT_TRUE(capture.texts().empty());
}
