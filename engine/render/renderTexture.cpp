// The render device's textures: creation, level uploads, sampler settings
// applied lazily at the next bind, and frame-buffer captures.
//
// OpenGL gets power-of-two sizes unless the driver reports
// ARB_texture_non_power_of_two (which the display device never does).

#include "console/console.h"
#include "core/frameAllocator.h"
#include "core/stream.h"
#include "platform/platformAssert.h"
#include "render/graphicsShader.h"
#include "render/renderDevice_local.h"

#include <cmath>

namespace {

// A texture is a slot in the device's handle table plus an OpenGL texture name. createTexture
// reserves both without storage; uploadTexture then fills one level of one face at a time, after
// checking it against the format table. Sampler setters only change the slot and set samplerDirty,
// and bindTexture sends the settings on once the texture is bound. Uploads and changes of wrap,
// filter or mip mode also invalidate GraphicsShader's texture cache. captureFrameBuffer keeps a
// handle but replaces its texture with a picture of the window.
struct TextureFormatInfo
{
   GLenum pixelFormat;  ///< 0 for compressed formats
   GLenum dataType;
   GLenum internalFormat;
   U32 blockEdge;
   U32 bytesPerBlock;
};

// Indexed by the texture format (bits 0-15 of the format word), 1 to 8.
const TextureFormatInfo kFormats[9] = {
   {0, 0, 0, 0, 0},
   {GL_RGB, GL_UNSIGNED_BYTE, GL_RGB8, 1, 3},
   {GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV, GL_RGBA8, 1, 4},
   {GL_ALPHA, GL_UNSIGNED_BYTE, GL_ALPHA8, 1, 1},
   {GL_LUMINANCE, GL_UNSIGNED_BYTE, GL_LUMINANCE8, 1, 1},
   {GL_BGR, GL_UNSIGNED_BYTE, GL_RGB8, 1, 3},
   {GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, GL_RGBA8, 1, 4},
   {0, 0, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 4, 8},
   {0, 0, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 4, 16},
};

const TextureFormatInfo* formatInfo(U32 formatWord)
{
   // The mask drops the flags above bit 15, such as the cube map flag. Format 0 and formats above
   // 8 give null, which callers must test.
   const U32 format = formatWord & 0xffff;
   return format >= 1 && format <= 8 ? &kFormats[format] : nullptr;
}

/// The size of a level: halved once per level, never below 1.
U32 levelSize(U32 size, U32 level)
{
   // A side of 5 gives 5, 2, 1, 1 for levels 0 to 3. Level 0 returns the size unchanged, even when
   // it is 0.
   for (U32 i = 0; i < level; ++i)
      size = size < 2 ? 1 : size / 2;
   return size;
}

void applySampler(ResourceSlot* slot)
{
   // The parameters go to whatever texture is bound to this target, so the caller must have bound
   // this slot's texture first.
   const GLenum target = slot->target;
   // Other wrap values send nothing, and the texture object keeps the wrap it had; unknown filter
   // values below do the same.
   if (slot->wrap == 1 || slot->wrap == 2)
   {
      const GLint wrap = slot->wrap == 1 ? GL_REPEAT : GL_CLAMP_TO_EDGE;
      gGL.TexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
      gGL.TexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
      gGL.TexParameteri(target, GL_TEXTURE_WRAP_R, wrap);
   }
   // A mipmap filter on a texture without its full set of levels makes it incomplete, and OpenGL
   // then samples it as if texturing were off. A single level therefore gets a plain filter
   // whatever its mip mode.
   const bool mipmapped = slot->mipLevels > 1 && slot->mipMode == 7;
   switch (slot->filter)
   {
   case 3:
      gGL.TexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      gGL.TexParameteri(target, GL_TEXTURE_MIN_FILTER,
                        mipmapped ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
      break;
   case 4:
   case 5:
      gGL.TexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      gGL.TexParameteri(target, GL_TEXTURE_MIN_FILTER,
                        mipmapped ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
      break;
   // Filter 6 stays plain linear even when the texture has mipmaps.
   case 6:
      gGL.TexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      gGL.TexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      break;
   default:
      break;
   }
   // Without the extension this parameter is an OpenGL error.
   if (gGLCaps.EXT_texture_filter_anisotropic)
      gGL.TexParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, F32(slot->anisotropy));
   slot->samplerDirty = 0;
}

/// The size OpenGL gets for a texture side (a texture without pixels gets 0).
U32 glTextureSize(U32 size)
{
   // Without the extension a side of 640 becomes 1024, while 512 stays 512.
   return size == 0 || gGLCaps.ARB_texture_non_power_of_two ? size : nextPowerOfTwo(size);
}

}  // namespace

U32 createTexture(U32 format, U32 width, U32 height, U32 faces, U32 mipLevels)
{
   ResourceSlot* slot = allocateSlot(ResourceTexture);
   if (!slot)
      return 0;
   slot->target = (format & TexFormatCubeMap) ? GL_TEXTURE_CUBE_MAP_ARB : GL_TEXTURE_2D;
   slot->format = format;
   // -1 is the unlocked value, the same one unlockResource stores.
   slot->lockState = -1;
   slot->width = width;
   slot->height = height;
   slot->faces = U8(faces > 6 ? 6 : faces);
   // Limited before narrowing to a byte: 256 levels would otherwise wrap to 0.
   slot->mipLevels = U8(mipLevels > 255 ? 255 : mipLevels);
   lockGLContext();
   gGL.GenTextures(1, &slot->glTexture);
   unlockGLContext();
   return slot->handle;
}

U32 uploadTexture(const void* pixels, U32 byteSize, U32 face, U32 level, U32 handle)
{
   ResourceSlot* slot = findSlot(handle, ResourceTexture);
   if (!slot)
      return 0;
   const TextureFormatInfo* info = formatInfo(slot->format);
   const bool cube = slot->target == GL_TEXTURE_CUBE_MAP_ARB;
   // A level count of 0 is treated as 1. Twelve levels take a side of 2048 down to 1.
   const U32 levels = slot->mipLevels < 1 ? 1 : slot->mipLevels > 12 ? 12 : slot->mipLevels;
   if (!info || face >= (cube ? 6u : 1u) || level >= levels)
   {
      AssertWarn(false, formatAssertText("uploadTexture: no level %u of face %u in a texture "
                                         "of format 0x%x",
                                         level, face, slot->format));
      return 0;
   }
   const U32 w = levelSize(slot->width, level);
   const U32 h = levelSize(slot->height, level);
   // Partial blocks count as whole ones: a 5 x 5 DXT1 level has (5 + 3) / 4 = 2 blocks each way,
   // so 4 blocks of 8 bytes, 32 in all. The product is taken in 64 bits so that large sides do not
   // wrap.
   const U64 blocks = U64((w + info->blockEdge - 1) / info->blockEdge) *
                      ((h + info->blockEdge - 1) / info->blockEdge);
   // With too few bytes OpenGL would read past the end of the caller's memory. Null pixels skip
   // the test, as there is nothing to measure.
   if (pixels && U64(byteSize) < blocks * info->bytesPerBlock)
   {
      AssertWarn(false, formatAssertText("uploadTexture: %u bytes for a %u x %u level", byteSize,
                                         w, h));
      return 0;
   }

   // The six face targets have consecutive values, so face 3 is POSITIVE_X + 3, the negative Y
   // side. Binding still uses the cube map target itself.
   const GLenum target = cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X_ARB + face : slot->target;
   lockGLContext();
   gGL.ActiveTextureARB(GL_TEXTURE0_ARB);
   gGL.BindTexture(slot->target, slot->glTexture);
   if (info->pixelFormat == 0)
      gGL.CompressedTexImage2DARB(target, GLint(level), info->internalFormat, GLsizei(w),
                                  GLsizei(h), 0, GLsizei(byteSize), pixels);
   else
      gGL.TexImage2D(target, GLint(level), GLint(info->internalFormat), GLsizei(w), GLsizei(h),
                     0, info->pixelFormat, info->dataType, pixels);
   gGL.BindTexture(slot->target, 0);
   unlockGLContext();
   // Texture unit 0 now has nothing bound to this target, whatever the cache remembers, so the
   // cache is dropped to force a new bind.
   GraphicsShader::invalidateTextureCache();
   slot->samplerDirty = 1;
   return byteSize;
}

S32 setTextureParam(U32 handle, U32 param, U8 value)
{
   ResourceSlot* slot = findSlot(handle, ResourceTexture);
   if (!slot)
      return 0;
   U8* field = param == TexParamWrap      ? &slot->wrap
               : param == TexParamFilter  ? &slot->filter
               : param == TexParamMipMode ? &slot->mipMode
                                          : nullptr;
   // An unknown param leaves field null and is ignored; an unchanged value costs no new bind.
   if (field && *field != value)
   {
      *field = value;
      slot->samplerDirty = 1;
      // The texture may be the one bound: the next draw binds it again so
      // that the new setting reaches OpenGL.
      GraphicsShader::invalidateTextureCache();
   }
   return 0;
}

S32 setTextureParamFloat(U32 handle, U32 param, F32 value)
{
   ResourceSlot* slot = findSlot(handle, ResourceTexture);
   if (!slot || param != TexParamAnisotropy)
      return 0;
   // NaN is caught first because converting it to an integer is undefined. Fractions are cut off:
   // 3.7 gives 3, and 16 gives 8.
   const U8 anisotropy = std::isnan(value) ? 1 : U8(mClamp(value, 1.0f, 8.0f));
   if (anisotropy != slot->anisotropy)
   {
      slot->anisotropy = anisotropy;
      slot->samplerDirty = 1;
   }
   return 0;
}

void bindTexture(U32 handle)
{
   ResourceSlot* slot = findSlot(handle, ResourceTexture);
   if (!slot)
   {
      gGL.BindTexture(GL_TEXTURE_2D, 0);
      gGL.Disable(GL_TEXTURE_2D);
      return;
   }
   // Marks the texture as used in this frame, which is what lockResource compares to report a lock
   // during the frame.
   slot->lastUsedFrame = gRenderDevice.frameCounter;
   gGL.BindTexture(slot->target, slot->glTexture);
   // Must follow BindTexture, since applySampler writes to the bound texture.
   if (slot->samplerDirty)
      applySampler(slot);
   gGL.Enable(slot->target);
}

U32 getTextureGLName(U32 handle)
{
   ResourceSlot* slot = findSlot(handle, ResourceTexture);
   if (!slot)
      return 0;
   // Handing out the name counts as a use, just like a bind. Pending sampler settings are not
   // applied here.
   slot->lastUsedFrame = gRenderDevice.frameCounter;
   return slot->glTexture;
}

// Gives the side lengths OpenGL gets next to the texture's own: 640 x 480 comes with 1024 x 512
// when only powers of two are allowed. Each pointer may be null, and an unknown handle leaves all
// outputs untouched.
bool getTextureSizes(U32 handle, U32* glWidth, U32* glHeight, U32* width, U32* height)
{
   const ResourceSlot* slot = findSlot(handle, ResourceTexture);
   if (!slot)
      return false;
   if (glWidth)
      *glWidth = glTextureSize(slot->width);
   if (glHeight)
      *glHeight = glTextureSize(slot->height);
   if (width)
      *width = slot->width;
   if (height)
      *height = slot->height;
   return true;
}

S32 captureFrameBuffer(U32 handle)
{
   if (isLoadingAdjunctRunning())
   {
      Con::errorf("!!! Tried to capture frame buffer while loading adjunct is running !!!");
      return 0;
   }
   ResourceSlot* slot = findSlot(handle, ResourceTexture);
   const Point2I window = gRenderDevice.windowSize();
   const S32 w = window.x, h = window.y;
   // Tested before the old texture is deleted, so a bad handle or an empty window changes nothing.
   // The result is 0 in every case and tells the caller nothing.
   if (!slot || w < 1 || h < 1)
      return 0;

   if (slot->glTexture)
      gGL.DeleteTextures(1, &slot->glTexture);
   slot->glTexture = 0;
   slot->target = GL_TEXTURE_2D;
   slot->format = TexFormatBGRA;
   slot->width = U32(w);
   slot->height = U32(h);
   slot->faces = 1;
   slot->mipLevels = 1;
   // Clamp to edge with linear filtering. The single level keeps mipmapping off despite mip mode
   // 7.
   slot->wrap = 2;
   slot->filter = 4;
   slot->mipMode = 7;
   slot->anisotropy = 1;
   slot->lockState = -1;
   slot->samplerDirty = 1;

   FrameAllocatorMarker marker;
   U8* pixels = static_cast<U8*>(marker.alloc(U32(w) * U32(h) * 4));
   if (!pixels)
      return 0;
   gGL.ReadBuffer(GL_BACK);
   gGL.ReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
   // ReadPixels delivers the bottom row first.
   flipRowsOpaque(pixels, U32(w), U32(h));

   U32 glWidth = 0, glHeight = 0;
   // Reads the width and height stored above, so it has to come after them.
   getTextureSizes(handle, &glWidth, &glHeight, nullptr, nullptr);
   gGL.GenTextures(1, &slot->glTexture);
   gGL.ActiveTextureARB(GL_TEXTURE0_ARB);
   gGL.BindTexture(GL_TEXTURE_2D, slot->glTexture);
   // Storage is allocated at the rounded size and the picture fills one corner: an 800 x 600
   // window sits in 1024 x 1024, its width ending at coordinate 800 / 1024 = 0.78125. The rest is
   // undefined, so users must scale their coordinates.
   gGL.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(glWidth), GLsizei(glHeight), 0, GL_BGRA,
                  GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
   gGL.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
   gGL.BindTexture(GL_TEXTURE_2D, 0);
   GraphicsShader::invalidateTextureCache();
   return 0;
}
