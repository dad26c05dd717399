// DDS reading and writing: "DDS ", the 124-byte header as 31 u32 values,
// then the pixels of every level (of every face for a cube map) in one piece.
// The writer stores only the uncompressed forms the reader takes back (RGBA,
// BGRA, BGR, 8-bit alpha; RGB goes out as BGR), so that what it writes loads
// as the same pixels.
//
// Header words after the magic: 0 size (124), 1 flags, 2 height, 3 width,
// 4 pitch, 5 depth, 6 mip-map count, 7-17 reserved, 18-25 the pixel format
// (size, flags, four-character code, bit count, red, green, blue and alpha
// masks), 26-29 the capability words, 30 reserved.
#include "dgl/gBitmap.h"

#include "console/console.h"
#include "dgl/bitmap_local.h"

using namespace BitmapIO;

namespace {

constexpr U32 fourCC(const char (&text)[5])
{
   return U32(U8(text[0])) | U32(U8(text[1])) << 8 | U32(U8(text[2])) << 16 |
          U32(U8(text[3])) << 24;
}

enum : U32
{
   // header flags
   FlagCaps = 0x1,
   FlagHeight = 0x2,
   FlagWidth = 0x4,
   FlagPitch = 0x8,
   FlagPixelFormat = 0x1000,
   FlagMipCount = 0x20000,
   // pixel format flags
   PixelAlphaPixels = 0x1,
   PixelAlpha = 0x2,
   PixelFourCC = 0x4,
   PixelRGB = 0x40,
   PixelLuminance = 0x20000,
   // capability words
   CapsComplex = 0x8,
   CapsTexture = 0x1000,
   CapsMipMap = 0x400000,
   Caps2CubeMap = 0x200,
   Caps2AllFaces = 0x400 | 0x800 | 0x1000 | 0x2000 | 0x4000 | 0x8000,
};

enum Word : U32
{
   Size = 0,
   Flags = 1,
   Height = 2,
   Width = 3,
   Pitch = 4,
   MipCount = 6,
   PixelSize = 18,
   PixelFlags = 19,
   PixelFourCCCode = 20,
   PixelBits = 21,
   RedMask = 22,
   GreenMask = 23,
   BlueMask = 24,
   AlphaMask = 25,
   Caps1 = 26,
   Caps2 = 27,
   HeaderWords = 31,
};

/// The bitmap format of a DDS pixel format; false when none matches.
bool pixelFormatOf(const U32* h, GBitmap::BitmapFormat& format)
{
   const U32 flags = h[PixelFlags];
   const U32 bits = h[PixelBits];
   if (flags & PixelRGB)
   {
      if ((flags & PixelAlphaPixels) && bits == 32 && h[AlphaMask] == 0xFF000000 &&
          h[GreenMask] == 0xFF00)
      {
         if (h[RedMask] == 0xFF0000 && h[BlueMask] == 0xFF)
            return format = GBitmap::BGRA, true;
         if (h[RedMask] == 0xFF && h[BlueMask] == 0xFF0000)
            return format = GBitmap::RGBA, true;
      }
      if (!(flags & PixelAlphaPixels) && bits == 24 && h[RedMask] == 0xFF0000 &&
          h[GreenMask] == 0xFF00 && h[BlueMask] == 0xFF)
         return format = GBitmap::BGR, true;
   }
   else
   {
      if ((flags & PixelAlpha) && bits == 8 && h[AlphaMask] == 0xFF)
         return format = GBitmap::Alpha, true;
      if ((flags & PixelLuminance) && bits == 8 && h[RedMask] == 0xFF && h[GreenMask] == 0 &&
          h[BlueMask] == 0 && h[AlphaMask] == 0)
         return format = GBitmap::Alpha, true;
   }
   if (flags & PixelFourCC)
   {
      if (h[PixelFourCCCode] == fourCC("DXT1"))
         return format = GBitmap::DXT1, true;
      if (h[PixelFourCCCode] == fourCC("DXT5"))
         return format = GBitmap::DXT5, true;
   }
   return false;
}

bool refuse(const char* why)
{
   Con::errorf("GBitmap::readDDS: %s", why);
   return false;
}

} // namespace

bool GBitmap::readDDS(Stream& stream)
{
   U32 magic;
   U32 h[HeaderWords];
   if (!readWords(stream, &magic, 1) || !readWords(stream, h, HeaderWords))
      return refuse("the file is too short");
   if (magic != fourCC("DDS ") || h[Size] != 124 ||
       (h[Flags] & (FlagCaps | FlagPixelFormat)) != (FlagCaps | FlagPixelFormat))
      return refuse("not a DDS file");

   const U32 width = h[Width];
   const U32 height = h[Height];
   if (!isAcceptedSize(width, height))
      return refuse("image size out of range");
   U32 levelCount = 1;
   if (h[Flags] & FlagMipCount)
   {
      // A count of 0 still means the top level is there.
      levelCount = h[MipCount] ? h[MipCount] : 1;
      if (levelCount > MaxMipLevels)
         return refuse("too many mip levels");
   }
   BitmapFormat format;
   if (!pixelFormatOf(h, format))
      return refuse("unsupported pixel format");

   const bool cube = (h[Caps1] & CapsComplex) && (h[Caps2] & Caps2CubeMap) &&
                     (h[Caps2] & Caps2AllFaces) == Caps2AllFaces;
   const U32 faces = cube ? FaceCount : 1;
   U32 offsets[MaxMipLevels];
   const U64 size = chainLayout(format, width, height, levelCount, offsets) * faces;
   if (size > bytesLeft(stream))
      return refuse("the file is too short");

   allocateChain(format, width, height, levelCount, faces);
   if (!readExact(stream, mByteSize, mPixels))
   {
      freePixels();
      return refuse("the file is too short");
   }
   mFromDDS = true;
   return true;
}

bool GBitmap::writeDDS(Stream& stream) const
{
   struct Layout
   {
      U32 flags, bits, red, green, blue, alpha;
   } layout;
   switch (mFormat)
   {
   case RGBA:
      layout = {PixelRGB | PixelAlphaPixels, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000};
      break;
   case BGRA:
      layout = {PixelRGB | PixelAlphaPixels, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
      break;
   case RGB:
   case BGR:
      // The reader knows 24-bit pixels blue first only.
      layout = {PixelRGB, 24, 0xFF0000, 0xFF00, 0xFF, 0};
      break;
   case Alpha:
      layout = {PixelAlpha, 8, 0, 0, 0, 0xFF};
      break;
   default:
      return false;
   }
   if (!mPixels || mMipLevelCount < 1)
      return false;

   U32 h[HeaderWords] = {};
   h[Size] = 124;
   h[Flags] = FlagCaps | FlagHeight | FlagWidth | FlagPitch | FlagPixelFormat;
   h[Height] = mHeight;
   h[Width] = mWidth;
   h[Pitch] = mWidth * mBytesPerPixel;
   h[PixelSize] = 32;
   h[PixelFlags] = layout.flags;
   h[PixelBits] = layout.bits;
   h[RedMask] = layout.red;
   h[GreenMask] = layout.green;
   h[BlueMask] = layout.blue;
   h[AlphaMask] = layout.alpha;
   h[Caps1] = CapsTexture;
   if (mMipLevelCount > 1)
   {
      h[Flags] |= FlagMipCount;
      h[MipCount] = mMipLevelCount;
      h[Caps1] |= CapsComplex | CapsMipMap;
   }
   if (mIsCubeMap)
   {
      h[Caps1] |= CapsComplex;
      h[Caps2] = Caps2CubeMap | Caps2AllFaces;
   }
   stream.write(fourCC("DDS "));
   for (U32 word : h)
      stream.write(word);
   if (mFormat != RGB)
      stream.write(mByteSize, mPixels);
   else
      for (U32 i = 0; i + 2 < mByteSize; i += 3)
      {
         const U8 pixel[3] = {mPixels[i + 2], mPixels[i + 1], mPixels[i]};
         stream.write(3, pixel);
      }
   return streamOk(stream);
}
