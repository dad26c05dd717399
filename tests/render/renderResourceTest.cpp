/*
 * Checks the table of textures and buffers: handles, locking, uploads, sampler settings, frame
 * buffer captures and release. A create call takes a slot and returns a handle made of the slot
 * number and a serial, and later calls compare that serial with the slot's before they act. Buffer
 * writes need a lock first, and a buffer bound in the current frame cannot be locked until the
 * frame ends. Sampler settings are stored in the slot and reach GL at the next bind. The tests
 * look at the recorded GL calls, the warning count and, in places, the slots in gRenderDevice
 * themselves.
 */
#include "renderTest.h"

#include <cstring>
#include <limits>

namespace {

using RenderResourceTest = RenderTest;

TEST_F(RenderResourceTest, HandlesCarryASerial)
{
   const U32 a = createTexture(TexFormatRGBA, 4, 4, 1, 1);
   const U32 b = createVertexBuffer(VertexPC, 4, true);
   const U32 c = createIndexBuffer(Index16, 6, true);
   // The low 20 bits hold the slot number and the 12 above them the serial. Serials start at 0 and
   // slots at 1, so the first handle is 1, the second 0x100002 and the third 0x200003, and a
   // handle of 0 can mean failure.
   EXPECT_EQ(a, (0u << 20) | 1);
   EXPECT_EQ(b, (1u << 20) | 2);
   EXPECT_EQ(c, (2u << 20) | 3);
   releaseResource(b);
   releaseResource(c);
   releaseResource(a);
}

TEST_F(RenderResourceTest, TheTableHoldsSixteenThousandThreeHundredAndEightyThree)
{
   std::vector<U32> handles;
   // Slots 1 to 16383 (0x3fff) are usable; slot 0 is not given out.
   for (int i = 0; i < 16383; ++i)
   {
      handles.push_back(createTexture(TexFormatRGB, 1, 1, 1, 1));
      ASSERT_NE(handles.back(), 0u) << i;
   }
   // Textures and buffers share the one table, so a table full of textures refuses a buffer as
   // well.
   EXPECT_EQ(createTexture(TexFormatRGB, 1, 1, 1, 1), 0u);
   EXPECT_EQ(createVertexBuffer(VertexP, 1, true), 0u);

   // The search wraps to the free slot below the last one taken, and the
   // slot's old handle turns stale.
   const U32 old = handles[99];
   releaseResource(old);
   const U32 fresh = createVertexBuffer(VertexP, 3, true);
   // The slot number, 100 here, is the same as before; the newer serial in the upper bits is what
   // tells the two handles apart.
   EXPECT_EQ(fresh & 0xfffff, old & 0xfffff);
   EXPECT_NE(fresh, old);
   EXPECT_EQ(getTextureGLName(old), 0u);
   // A failed lock returns 0, but a failed unlock returns -1, because 0 is the answer of a
   // successful unlock.
   EXPECT_EQ(lockResource(old), 0u);
   EXPECT_EQ(unlockResource(old), -1);
   EXPECT_NE(getBufferData(fresh), nullptr);
   EXPECT_EQ(lockResource(fresh), fresh);

   releaseResource(fresh);
   // The list still contains the stale handle of slot 100, whose release is ignored.
   for (U32 h : handles)
      releaseResource(h);
}

TEST_F(RenderResourceTest, TheSerialWrapsAtTwelveBits)
{
   // Starting at the last 12-bit value makes the second creation wrap: 0xfff, then 0.
   gRenderDevice.serialCounter = 0xfff;
   const U32 a = createTexture(TexFormatRGB, 1, 1, 1, 1);
   const U32 b = createTexture(TexFormatRGB, 1, 1, 1, 1);
   EXPECT_EQ(a >> 20, 0xfffu);
   EXPECT_EQ(b >> 20, 0u);
   // A serial of 0 is valid: the handle stays nonzero because its slot number is at least 1.
   EXPECT_NE(b, 0u);
   EXPECT_NE(getTextureGLName(b), 0u);
   EXPECT_NE(getTextureGLName(a), 0u);
   releaseResource(a);
   releaseResource(b);
}

TEST_F(RenderResourceTest, BadHandlesGetTheFailedResult)
{
   const U32 texture = createTexture(TexFormatRGBA, 4, 4, 1, 1);
   const U32 vertices = createVertexBuffer(VertexPC, 4, true);
   const U32 stale = createTexture(TexFormatRGBA, 4, 4, 1, 1);
   // The slot is free from here on, so the handle is well formed but names nothing.
   releaseResource(stale);
   struct Case
   {
      const char* name;
      U32 handle;
      // The two flags say which group of calls should accept the handle. The other group must
      // refuse it, so a live texture handle is also a bad buffer handle and the reverse.
      bool isTexture;
      bool isBuffer;
   } cases[] = {
      {"zero", 0, false, false},
      {"stale", stale, false, false},
      {"beyond the table", 0x4000, false, false},
      {"beyond the table with a serial", (5u << 20) | 0xfffff, false, false},
      {"a texture", texture, true, false},
      {"a vertex buffer", vertices, false, true},
   };
   const U8 bytes[64] = {};
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      rec.clear();
      // The 7 is a marker: it survives when getTextureSizes fails without writing its outputs.
      U32 glWidth = 7;
      if (!c.isTexture)
      {
         EXPECT_EQ(uploadTexture(bytes, sizeof(bytes), 0, 0, c.handle), 0u);
         EXPECT_EQ(getTextureGLName(c.handle), 0u);
         EXPECT_FALSE(getTextureSizes(c.handle, &glWidth, nullptr, nullptr, nullptr));
         EXPECT_EQ(glWidth, 7u);
         EXPECT_EQ(setTextureParam(c.handle, TexParamWrap, 2), 0);
         EXPECT_EQ(setTextureParamFloat(c.handle, TexParamAnisotropy, 4), 0);
         EXPECT_EQ(captureFrameBuffer(c.handle), 0);
         // Binding a bad texture is not ignored: it unbinds the current one and switches texturing
         // off, so a draw does not go on with the previous texture.
         bindTexture(c.handle);
         EXPECT_EQ(rec.calls, (std::vector<std::string>{gl("glBindTexture", GL_TEXTURE_2D, 0),
                                                        gl("glDisable", GL_TEXTURE_2D)}));
      }
      if (!c.isBuffer)
      {
         rec.clear();
         EXPECT_EQ(getBufferData(c.handle), nullptr);
         EXPECT_EQ(writeBufferData(bytes, 1, c.handle), 0);
         bindVertexBuffer(c.handle);
         bindIndexBuffer(c.handle);
         // The refused binds leave no vertex buffer to draw from, so the draw makes no GL call
         // either.
         drawVertexBuffer(PrimTriangles, 0, 3);
         EXPECT_TRUE(rec.calls.empty());
      }
      // Lock, unlock and release accept both kinds, so just the handles that name nothing can be
      // refused here.
      if (!c.isTexture && !c.isBuffer)
      {
         EXPECT_EQ(lockResource(c.handle), 0u);
         EXPECT_EQ(unlockResource(c.handle), -1);
         releaseResource(c.handle);
         EXPECT_TRUE(rec.calls.empty());
      }
   }
   // Releasing the bad handles has not disturbed the live texture.
   EXPECT_NE(getTextureGLName(texture), 0u);
   releaseResource(texture);
   releaseResource(vertices);
}

TEST_F(RenderResourceTest, BuffersLockOnlyOutsideTheFrameThatBoundThem)
{
   const U32 vertices = createVertexBuffer(VertexPC, 4, true);
   beginFrame();
   EXPECT_EQ(lockResource(vertices), vertices);  // not bound yet
   unlockResource(vertices);
   bindVertexBuffer(vertices);
   // The buffer was bound in this frame, so its contents may be in use by draws already issued;
   // after endFrame the same lock succeeds.
   EXPECT_EQ(lockResource(vertices), 0u);
   endFrame();
   EXPECT_EQ(lockResource(vertices), vertices);
   unlockResource(vertices);

   // A texture used in this frame only warns (through the debug output).
   const U32 texture = createTexture(TexFormatRGBA, 2, 2, 1, 1);
   beginFrame();
   bindTexture(texture);
   EXPECT_EQ(lockResource(texture), texture);
   // A lockState of -1 means unlocked; 0 is a locked state, so test against -1 and not for zero.
   EXPECT_EQ(gRenderDevice.slots[texture & 0xfffff].lockState, 0);
   EXPECT_EQ(unlockResource(texture), 0);
   EXPECT_EQ(gRenderDevice.slots[texture & 0xfffff].lockState, -1);
   endFrame();
   releaseResource(texture);
   releaseResource(vertices);
}

TEST_F(RenderResourceTest, BufferObjectsMapWhileLocked)
{
   // With false as the last argument the data lives in a GL buffer object; with true, as in the
   // tests above, it is memory that getBufferData returns. Three 16-bit indices give the size of 6
   // bytes.
   const U32 indices = createIndexBuffer(Index16, 3, false);
   EXPECT_EQ(rec.calls, (std::vector<std::string>{
                           gl("glGenBuffersARB", 1, &gRenderDevice.slots[indices & 0xfffff].glBuffer),
                           gl("glBindBufferARB", GL_ELEMENT_ARRAY_BUFFER_ARB, 2),
                           gl("glBufferDataARB", GL_ELEMENT_ARRAY_BUFFER_ARB, 6, nullptr,
                              GL_STATIC_DRAW_ARB),
                           gl("glBindBufferARB", GL_ELEMENT_ARRAY_BUFFER_ARB, 0)}));
   rec.clear();
   EXPECT_EQ(lockResource(indices), indices);
   // The buffer is unbound right after mapping; the mapping stays valid without the binding, and
   // later code is not left with a surprise binding.
   EXPECT_EQ(rec.calls, (std::vector<std::string>{
                           gl("glBindBufferARB", GL_ELEMENT_ARRAY_BUFFER_ARB, 2),
                           gl("glMapBufferARB", GL_ELEMENT_ARRAY_BUFFER_ARB, GL_WRITE_ONLY_ARB),
                           gl("glBindBufferARB", GL_ELEMENT_ARRAY_BUFFER_ARB, 0)}));
   const U16 values[3] = {7, 8, 9};
   writeBufferData(values, 3, indices);
   // Writes go through the mapped pointer, so they need no GL call of their own.
   EXPECT_EQ(memcmp(rec.mapped.data(), values, sizeof(values)), 0);
   rec.clear();
   EXPECT_EQ(unlockResource(indices), 0);
   EXPECT_EQ(rec.callsOf("glUnmapBufferARB").size(), 1u);
   // A second unlock also returns 0, so the result tells a bad handle from a good one but not
   // whether a lock was held. The unmap count shows that nothing was done.
   EXPECT_EQ(unlockResource(indices), 0);  // not locked: nothing
   EXPECT_EQ(rec.callsOf("glUnmapBufferARB").size(), 1u);

   // A release unmaps a locked buffer before deleting it.
   lockResource(indices);
   rec.clear();
   releaseResource(indices);
   // Of the four calls the second unmaps and the fourth deletes, so the mapping is gone before the
   // buffer is.
   ASSERT_EQ(rec.calls.size(), 4u);
   EXPECT_EQ(rec.calls[1], gl("glUnmapBufferARB", GL_ELEMENT_ARRAY_BUFFER_ARB));
   EXPECT_TRUE(rec.calls[3].starts_with("glDeleteBuffersARB(1, "));
}

TEST_F(RenderResourceTest, WritesStayInsideTheBuffer)
{
   // Counts assertion warnings, so that a refused write can be told from one that was accepted.
   AssertCounter asserts;
   const U32 vertices = createVertexBuffer(VertexP, 2, true);  // 24 bytes
   const F32 data[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
   writeBufferData(data, 1, vertices);  // not locked
   EXPECT_EQ(asserts.warnings, 1);
   F32* memory = static_cast<F32*>(getBufferData(vertices));
   // Zeroing the memory first makes a write that was wrongly dropped visible below.
   memset(memory, 0, 24);

   ASSERT_EQ(lockResource(vertices), vertices);
   writeBufferData(data, 1, vertices);
   writeBufferData(data + 3, 2, vertices);  // would pass the end: dropped whole
   EXPECT_EQ(asserts.warnings, 2);
   // Writes continue where the last accepted one ended. The first took bytes 0-11; two more
   // vertices would reach byte 36 of 24 and are dropped without moving the position. This one
   // therefore fills bytes 12-23, and memory ends up equal to data[0] to data[5].
   writeBufferData(data + 3, 1, vertices);
   // A count of zero is accepted quietly even though the buffer is already full.
   writeBufferData(data, 0, vertices);
   EXPECT_EQ(asserts.warnings, 2);
   for (int i = 0; i < 6; ++i)
      EXPECT_EQ(memory[i], data[i]);
   releaseResource(vertices);  // locked: unlocked first
   EXPECT_EQ(asserts.others, 0);
}

TEST_F(RenderResourceTest, LevelsUploadAtTheirSize)
{
   const U32 texture = createTexture(TexFormatRGBA, 256, 64, 1, 9);
   static std::vector<U8> pixels(64 * 16 * 4);
   rec.clear();
   // Level 2 of 256 x 64 is 64 x 16, which at 4 bytes a pixel is 4096 bytes; the result is the
   // number of bytes taken.
   EXPECT_EQ(uploadTexture(pixels.data(), U32(pixels.size()), 0, 2, texture), pixels.size());
   const GLuint name = getTextureGLName(texture);
   EXPECT_EQ(rec.calls, (std::vector<std::string>{
                           gl("glActiveTextureARB", GL_TEXTURE0_ARB),
                           gl("glBindTexture", GL_TEXTURE_2D, name),
                           gl("glTexImage2D", GL_TEXTURE_2D, 2, GL_RGBA8, 64, 16, 0, GL_RGBA,
                              GL_UNSIGNED_INT_8_8_8_8_REV, static_cast<const void*>(pixels.data())),
                           gl("glBindTexture", GL_TEXTURE_2D, 0)}));

   // Level sizes never fall below 1; compressed levels pass their byte size.
   struct Case
   {
      // Level 2 of 5 x 3 halves to 1 x 0 and is raised to 1 x 1, or 3 bytes of RGB. Level 1 of the
      // DXT5 texture is 8 x 4, two blocks of 4 x 4 pixels at 16 bytes each, so 32. The cube map's
      // face 3 is added to the GL name of the first face.
      U32 format, width, height, level, bytes;
      std::string call;
   } cases[] = {
      {TexFormatRGB, 5, 3, 2, 3,
       gl("glTexImage2D", GL_TEXTURE_2D, 2, GL_RGB8, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE,
          static_cast<const void*>(pixels.data()))},
      {TexFormatDXT5, 16, 8, 1, 32,
       gl("glCompressedTexImage2DARB", GL_TEXTURE_2D, 1, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 8, 4,
          0, 32, static_cast<const void*>(pixels.data()))},
      {TexFormatLuminance | TexFormatCubeMap, 4, 4, 0, 16,
       gl("glTexImage2D", GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB + 3, 0, GL_LUMINANCE8, 4, 4, 0,
          GL_LUMINANCE, GL_UNSIGNED_BYTE, static_cast<const void*>(pixels.data()))},
   };
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.call);
      const U32 t = createTexture(c.format, c.width, c.height, c.format & TexFormatCubeMap ? 6 : 1, 4);
      rec.clear();
      EXPECT_EQ(uploadTexture(pixels.data(), c.bytes, c.format & TexFormatCubeMap ? 3 : 0, c.level,
                              t),
                c.bytes);
      // The calls are the choice of unit, the bind, the upload itself and the unbind, so the
      // upload stands at index 2.
      ASSERT_EQ(rec.calls.size(), 4u);
      EXPECT_EQ(rec.calls[2], c.call);
      releaseResource(t);
   }
   releaseResource(texture);
}

TEST_F(RenderResourceTest, UploadsOutsideTheTextureAreRefused)
{
   AssertCounter asserts;
   // Two levels make 0 and 1 valid, and a plain texture has face 0 alone. A full level 0 needs 8 *
   // 8 * 4 = 256 bytes, so the 255 in the table are one short.
   const U32 plain = createTexture(TexFormatRGBA, 8, 8, 1, 2);
   const U32 none = createTexture(TexFormatNone, 8, 8, 1, 1);
   const U32 cube = createTexture(TexFormatRGB | TexFormatCubeMap, 8, 8, 6, 1);
   U8 pixels[8 * 8 * 4] = {};
   struct Case
   {
      const char* name;
      U32 handle, bytes, face, level;
   } cases[] = {
      {"a level beyond the chain", plain, sizeof(pixels), 0, 2},
      {"a second face of a plain texture", plain, sizeof(pixels), 1, 0},
      {"a seventh face", cube, sizeof(pixels), 6, 0},
      {"too few bytes", plain, 8 * 8 * 4 - 1, 0, 0},
      {"no format", none, sizeof(pixels), 0, 0},
   };
   rec.clear();
   for (const Case& c : cases)
   {
      SCOPED_TRACE(c.name);
      // Each refusal is complete: no bytes counted, no GL call, one warning.
      EXPECT_EQ(uploadTexture(pixels, c.bytes, c.face, c.level, c.handle), 0u);
   }
   EXPECT_TRUE(rec.calls.empty());
   EXPECT_EQ(asserts.warnings, 5);
   // The last valid level still works after the refusals: 4 x 4 pixels at 4 bytes are 64.
   EXPECT_EQ(uploadTexture(pixels, 4 * 4 * 4, 0, 1, plain), 64u);
   // Face 5 is the last of a cube map. The 0 is the number of bytes taken, the same value a
   // refusal returns, so the result alone does not tell the two apart.
   EXPECT_EQ(uploadTexture(nullptr, 0, 5, 0, cube), 0u);  // storage without pixels
   releaseResource(plain);
   releaseResource(none);
   releaseResource(cube);
}

TEST_F(RenderResourceTest, SamplerSettingsApplyAtTheNextBind)
{
   // Anisotropy is sent only when the extension is present, so it is switched on before the bind
   // that expects it.
   gGLCaps.EXT_texture_filter_anisotropic = true;
   const U32 texture = createTexture(TexFormatRGBA, 4, 4, 1, 3);
   const GLuint name = getTextureGLName(texture);
   rec.clear();
   bindTexture(texture);
   // A new texture has not sent its settings yet, so its first bind carries them all, between the
   // bind and the enable.
   EXPECT_EQ(rec.calls,
             (std::vector<std::string>{
                gl("glBindTexture", GL_TEXTURE_2D, name),
                gl("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT),
                gl("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT),
                gl("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_R, GL_REPEAT),
                gl("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR),
                gl("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST),
                gl("glTexParameterf", GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 1.0f),
                gl("glEnable", GL_TEXTURE_2D)}));

   // Settings that equal the stored ones change nothing.
   setTextureParam(texture, TexParamFilter, 4);
   setTextureParamFloat(texture, TexParamAnisotropy, 1.0f);
   setTextureParam(texture, 0x12345678, 9);  // not a sampler setting
   rec.clear();
   bindTexture(texture);
   // What remains is the bind and the enable, so neither equal values nor an unknown setting
   // marked the texture as changed.
   EXPECT_EQ(rec.calls.size(), 2u);

   struct Case
   {
      F32 anisotropy;
      // The value is held between 1 and 8 and loses its fraction: 20 becomes 8, 3.7 becomes 3, and
      // 0.5, -4 and NaN become 1. NaN compares false with everything, so a clamp must be written
      // to catch it.
      F32 applied;
   } anisotropies[] = {{20, 8}, {0.5f, 1}, {3.7f, 3}, {std::numeric_limits<F32>::quiet_NaN(), 1},
                       {-4, 1}};
   for (const Case& c : anisotropies)
   {
      SCOPED_TRACE(c.anisotropy);
      // Storing 5 first makes each case a real change. Without it -4 would follow NaN with 1
      // already stored, and the bind would send nothing.
      setTextureParamFloat(texture, TexParamAnisotropy, 5);
      setTextureParamFloat(texture, TexParamAnisotropy, c.anisotropy);
      rec.clear();
      bindTexture(texture);
      EXPECT_TRUE(contains(rec.calls, gl("glTexParameterf", GL_TEXTURE_2D,
                                         GL_TEXTURE_MAX_ANISOTROPY_EXT, c.applied)));
   }

   struct Filter
   {
      // Wrap 2 clamps and 1 repeats. Filter 3 is nearest, 5 and 6 are linear. Mip mode 7 adds
      // mipmaps to the minifying filter and 8 leaves them out, but filter 6 ignores mode 7 and
      // stays at plain GL_LINEAR.
      U8 wrap, filter, mipMode;
      GLint wrapMode, mag, min;
   } filters[] = {
      {2, 3, 7, GL_CLAMP_TO_EDGE, GL_NEAREST, GL_NEAREST_MIPMAP_NEAREST},
      {1, 3, 8, GL_REPEAT, GL_NEAREST, GL_NEAREST},
      {1, 5, 8, GL_REPEAT, GL_LINEAR, GL_LINEAR},
      {1, 6, 7, GL_REPEAT, GL_LINEAR, GL_LINEAR},
   };
   for (const Filter& f : filters)
   {
      SCOPED_TRACE(int(f.filter));
      setTextureParam(texture, TexParamWrap, f.wrap);
      setTextureParam(texture, TexParamFilter, f.filter);
      // The three settings go together in one bind, since the minifying filter depends on both the
      // filter and the mip mode.
      setTextureParam(texture, TexParamMipMode, f.mipMode);
      rec.clear();
      bindTexture(texture);
      EXPECT_TRUE(contains(rec.calls, gl("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_WRAP_T,
                                         f.wrapMode)));
      EXPECT_TRUE(contains(rec.calls, gl("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                                         f.mag)));
      EXPECT_TRUE(contains(rec.calls, gl("glTexParameteri", GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                                         f.min)));
   }

   // An upload makes the settings go out again.
   U8 pixels[64] = {};
   uploadTexture(pixels, sizeof(pixels), 0, 0, texture);
   rec.clear();
   bindTexture(texture);
   // More than the bare bind and enable, so the sampler settings were sent again although none of
   // them changed.
   EXPECT_GT(rec.calls.size(), 2u);
   releaseResource(texture);
}

TEST_F(RenderResourceTest, TextureSizesRoundUpToPowersOfTwo)
{
   const U32 texture = createTexture(TexFormatRGB, 300, 64, 1, 1);
   U32 glWidth = 0, glHeight = 0, width = 0, height = 0;
   EXPECT_TRUE(getTextureSizes(texture, &glWidth, &glHeight, &width, &height));
   // 300 is raised to the next power of two, 512, while 64 already is one and stays. The requested
   // size is kept beside the GL size, which lets texture coordinates be scaled to the used part.
   EXPECT_EQ(glWidth, 512u);
   EXPECT_EQ(glHeight, 64u);
   EXPECT_EQ(width, 300u);
   EXPECT_EQ(height, 64u);
   releaseResource(texture);
}

TEST_F(RenderResourceTest, CapturesCopyTheWindow)
{
   // Static because the fake below captures nothing and could not reach a local. It copies the
   // pixels, since the buffer handed to GL is temporary.
   static std::vector<U8> subImage;
   rec.fake.ReadPixels = [](GLint, GLint, GLsizei w, GLsizei h, GLenum, GLenum, void* out) {
      memset(out, 0x22, size_t(w) * h * 4);
      static_cast<U8*>(out)[0] = 0x33;  // the bottom row's first pixel, blue
   };
   rec.fake.TexSubImage2D = [](GLenum, GLint, GLint, GLint, GLsizei w, GLsizei h, GLenum, GLenum,
                               const void* pixels) {
      subImage.assign(static_cast<const U8*>(pixels), static_cast<const U8*>(pixels) + w * h * 4);
   };
   // Size, format and level count all differ from what a capture needs, so the capture has to
   // replace the GL texture. The handle stays valid throughout.
   const U32 texture = createTexture(TexFormatRGB, 16, 16, 1, 4);
   const GLuint oldName = getTextureGLName(texture);
   const U32 waterMark = FrameAllocator::getWaterMark();
   rec.clear();
   EXPECT_EQ(captureFrameBuffer(texture), 0);
   // The pixel buffer came from the frame allocator and has been given back, and the second check
   // shows that it did not fall back on system memory.
   EXPECT_EQ(FrameAllocator::getWaterMark(), waterMark);
   EXPECT_EQ(FrameAllocator::getSysAllocCount(), 0u);

   U32 glWidth, glHeight, width, height;
   ASSERT_TRUE(getTextureSizes(texture, &glWidth, &glHeight, &width, &height));
   EXPECT_EQ(width, 800u);
   EXPECT_EQ(height, 600u);
   // Both 800 and 600 round up to 1024, so the image fills just part of the texture.
   EXPECT_EQ(glWidth, 1024u);
   EXPECT_EQ(glHeight, 1024u);
   const ResourceSlot& slot = gRenderDevice.slots[texture & 0xfffff];
   EXPECT_EQ(slot.format, U32(TexFormatBGRA));
   // The replaced texture clamps at its edges and has a single level, whatever the old one had.
   EXPECT_EQ(slot.wrap, 2);
   EXPECT_EQ(slot.mipLevels, 1);
   const GLuint name = slot.glTexture;
   EXPECT_NE(name, oldName);
   // The expected call holds the address of the slot's field, not the name in it, so it matches
   // although the slot has a new name by now.
   EXPECT_EQ(rec.calls[0], gl("glDeleteTextures", 1, &slot.glTexture));
   EXPECT_TRUE(contains(rec.calls, gl("glTexImage2D", GL_TEXTURE_2D, 0, GL_RGBA8, 1024, 1024, 0,
                                      GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr)));
   ASSERT_EQ(subImage.size(), 800u * 600 * 4);
   EXPECT_EQ(subImage[0], 0x22);
   // 599 rows of 800 pixels at 4 bytes come before the last row, which is where GL's first row has
   // to end up.
   EXPECT_EQ(subImage[599 * 800 * 4], 0x33);  // bottom row last: rows run top first
   // The fake wrote 0x22 as alpha, so 0xff shows that the capture makes the pixel opaque.
   EXPECT_EQ(subImage[3], 0xff);
   releaseResource(texture);
}

TEST_F(RenderResourceTest, ReleasingATextureForgetsWhatWasApplied)
{
   const U32 texture = createTexture(TexFormatRGB, 4, 4, 1, 1);
   // Drawing a point enables client arrays and applies the state, which gives the release
   // something to forget.
   beginPrimitive(PrimPoints, VertexPC, 1);
   endPrimitive();
   applied();
   releaseResource(texture);
   EXPECT_EQ(gRenderDevice.clientArrays, 0u);
   // NoBufferObject means that the binding is unknown, which differs from a binding of 0, so the
   // next bind is sent whatever it is.
   EXPECT_EQ(gRenderDevice.boundArrayBuffer, U32(RenderDevice::NoBufferObject));
   EXPECT_EQ(gRenderDevice.boundElementBuffer, U32(RenderDevice::NoBufferObject));
   // No setter ran since the last apply, yet the state goes out in full, because the release
   // dropped the record of what GL already has.
   const std::vector<std::string> calls = applied();
   for (const char* name : {"glColorMask", "glDepthMask", "glStencilOp", "glPolygonMode"})
      EXPECT_TRUE(hasCallOf(calls, name)) << name;
}

}  // namespace
