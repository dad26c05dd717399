/*
 * Texture calls arriving through the device interface become a handle-keyed map and one shared
 * call list, which a test reads afterwards. Creating a texture adds a map entry, later calls
 * change it, and releasing erases it, so the map holds just the textures not yet released. The
 * fixture owns the device and keeps it installed until the manager has been destroyed.
 */
#pragma once
// A texture device that keeps what the texture manager gives it: every
// texture with its creation arguments, uploaded levels and sampler values,
// and the order of the calls.  Fixture TextureTest starts a manager over it
// (and a clean resource cache) for every test.

#include "imageTestFiles.h"
#include "testBitmaps.h"

#include "console/consoleCapture.h"
#include "core/resourceManager.h"
#include "dgl/gBitmap.h"
#include "dgl/textureManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

class RecordingTextureDevice : public TextureDevice
{
public:
   struct Texture
   {
      U32 format = 0, width = 0, height = 0, faces = 0, levels = 0;
      bool locked = false;
      std::map<std::pair<U32, U32>, std::vector<U8>> uploads; ///< (face, level) -> bytes
      // Keeps the last value set for each parameter; earlier values remain visible only in the
      // call list.
      std::map<Param, U32> params;
      F32 anisotropy = 0.0f;
   };

   std::map<U32, Texture> textures;
   std::vector<std::string> calls;
   // Counts up without reuse, so a released handle can't come to name a later texture.
   U32 nextHandle = 1;
   bool anySize = false;
   U32 captureWidth = 300, captureHeight = 200;

   U32 createTexture(U32 format, U32 width, U32 height, U32 faces, U32 levels) override
   {
      calls.push_back("create");
      // Indexing inserts the entry; the other methods use at(), which throws for a handle that was
      // never created or is already released.
      Texture& texture = textures[nextHandle];
      texture.format = format;
      texture.width = width;
      texture.height = height;
      texture.faces = faces;
      texture.levels = levels;
      return nextHandle++;
   }
   U32 lockTexture(U32 handle) override
   {
      calls.push_back("lock");
      textures.at(handle).locked = true;
      return handle;
   }
   U32 uploadTexture(const void* pixels, U32 byteSize, U32 face, U32 level, U32 handle) override
   {
      calls.push_back("upload");
      Texture& t = textures.at(handle);
      EXPECT_TRUE(t.locked);
      const U8* bytes = static_cast<const U8*>(pixels);
      // Copies the bytes, so the record outlives the caller's buffer. A second upload to the same
      // face and level replaces the first.
      t.uploads[{face, level}] = std::vector<U8>(bytes, bytes + byteSize);
      return byteSize;
   }
   void unlockTexture(U32 handle) override
   {
      calls.push_back("unlock");
      textures.at(handle).locked = false;
   }
   void setTextureParam(U32 handle, Param param, ParamValue value) override
   {
      calls.push_back("param " + std::to_string(param) + "=" + std::to_string(value));
      textures.at(handle).params[param] = value;
   }
   void setTextureAnisotropy(U32 handle, F32 degree) override
   {
      calls.push_back("anisotropy");
      textures.at(handle).anisotropy = degree;
   }
   bool getTextureSizes(U32 handle, U32* deviceWidth, U32* deviceHeight, U32* width,
                        U32* height) override
   {
      // An unknown handle leaves the outputs untouched. A known one reports the capture size, 300
      // by 200 by default, whatever size it was created with.
      if (!textures.count(handle))
         return false;
      *deviceWidth = captureWidth;
      *deviceHeight = captureHeight;
      *width = captureWidth;
      *height = captureHeight;
      return true;
   }
   void releaseTexture(U32 handle) override
   {
      calls.push_back("release");
      // erase returns the number of entries removed, so a second release yields 0 and fails the
      // test without stopping it.
      EXPECT_EQ(textures.erase(handle), 1u) << "released twice: " << handle;
   }
   bool supportsNonPowerOfTwo() override { return anySize; }
};

class TextureTest : public ImageFiles
{
protected:
   RecordingTextureDevice device;

   void SetUp() override
   {
      ImageFiles::SetUp();
      TextureManager::create();
      TextureManager::setDevice(&device);
      registerBitmapResourceTypes(*ResourceMgr::getShared());
   }

   void TearDown() override
   {
      // Comes before the device is cleared, so releases made during destruction still reach the
      // recorder.
      TextureManager::destroy();
      TextureManager::setDevice(nullptr);
      ResourceMgr::destroyShared();
      ImageFiles::TearDown();
   }

   /// The bytes uploaded into level `level` of face 0 of the object's texture.
   const std::vector<U8>& uploaded(const TextureObject* object, U32 level = 0)
   {
      return device.textures.at(object->handle).uploads.at({0, level});
   }
};
