/*
 * Owns the pixel storage of a bitmap: one heap array holding a mip chain, or six-sided cube maps
 * as equal chains back to back. The layout functions turn format and size into level offsets, the
 * two allocators store those offsets beside the array, and the accessors add them to its base, so
 * anything that changes format or size must lay the chain out again. Pixel access, conversion and
 * copying work through that layout. The rest registers the file readers with the resource manager
 * and searches for bitmaps by name.
 */
#include "dgl/gBitmap.h"

#include "core/resourceManager.h"
#include "core/stream.h"
#include "dgl/gPalette.h"
#include "platform/platform.h"

#include <algorithm>
#include <string>

namespace {

// Indexed directly by the format value, so the order here must follow the enum.
const char* const FormatNames[GBitmap::FormatCount] = {
    "Palettized", "Intensity", "RGB",       "RGBA", "Alpha", "RGB565",
    "RGB5551",    "Luminance", "BGR",       "BGRA", "DXT1",  "DXT5",
};

// Sides halved by shifting reach 0 on the shorter axis first; a level still has one row and one
// column.
U32 atLeastOne(U32 n)
{
   return n ? n : 1;
}

bool isBlockFormat(U32 format)
{
   return format == GBitmap::DXT1 || format == GBitmap::DXT5;
}

// Copied bytewise because a pixel pointer need not be aligned for a U16.
U16 loadWord(const U8* p)
{
   U16 word;
   memCopy(&word, p, 2);
   return word;
}

void storeWord(U8* p, U16 word)
{
   memCopy(p, &word, 2);
}

// Red takes bits 11 to 15, green 6 to 10, blue 1 to 5 and opacity bit 0. Inputs are 5-bit values
// and higher bits are cut off, not scaled: 31 stays 31, but 32 becomes 0.
U16 pack5551(U32 red, U32 green, U32 blue, bool opaque)
{
   return U16((red & 31) << 11 | (green & 31) << 6 | (blue & 31) << 1 | (opaque ? 1 : 0));
}

} // namespace

// --- formats and layout ----------------------------------------------------------

const char* GBitmap::getFormatName(U32 format)
{
   // The index is unsigned, so one comparison rejects values on either side of the table.
   return format < FormatCount ? FormatNames[format] : "Unknown";
}

// Block formats give 0, since their pixels have no byte address of their own; callers test for it
// before doing per-pixel work. Values not listed count as one byte.
U32 GBitmap::formatBytesPerPixel(U32 format)
{
   switch (format)
   {
   case RGB:
   case BGR:
      return 3;
   case RGBA:
   case BGRA:
      return 4;
   case RGB565:
   case RGB5551:
      return 2;
   case DXT1:
   case DXT5:
      return 0;
   default:
      return 1;
   }
}

// Counts halvings of the longer side: 256 x 64 gives 9 before the cap. The lower bound of 2 means
// even a 1 x 1 bitmap gets a second 1 x 1 level, so a count of 1 always says that no chain was
// asked for.
U32 GBitmap::mipLevelCountFor(U32 width, U32 height)
{
   U32 side = std::max(atLeastOne(width), atLeastOne(height));
   U32 count = 1;
   while (side > 1)
   {
      side >>= 1;
      ++count;
   }
   return std::clamp<U32>(count, 2, MaxMipLevels);
}

U64 GBitmap::levelByteSize(U32 format, U32 width, U32 height)
{
   width = atLeastOne(width);
   height = atLeastOne(height);
   if (isBlockFormat(format))
   {
      // Whole 4 x 4 blocks: a level smaller than a block still takes one.
      U64 blocks = U64((width + 3) / 4) * ((height + 3) / 4);
      // A 5 x 5 level rounds up to 2 x 2 blocks: 32 bytes in DXT1, 64 in DXT5.
      return blocks * (format == DXT1 ? 8 : 16);
   }
   return U64(width) * height * formatBytesPerPixel(format);
}

// Packs the levels without gaps, writes where each begins and returns the total. RGB at 4 x 4 with
// three levels gives offsets 0, 48 and 60 and a size of 63. The offsets count from the start of a
// face, and the array must have room for levelCount entries.
U64 GBitmap::chainLayout(U32 format, U32 width, U32 height, U32 levelCount, U32* offsets)
{
   U64 size = 0;
   for (U32 i = 0; i < levelCount; ++i)
   {
      offsets[i] = U32(size);
      size += levelByteSize(format, width >> i, height >> i);
   }
   return size;
}

// --- construction ----------------------------------------------------------------

GBitmap::GBitmap()
{
   std::fill(std::begin(mMipLevelOffsets), std::end(mMipLevelOffsets), NoOffset);
   std::fill(std::begin(mFaceOffsets), std::end(mFaceOffsets), NoOffset);
}

GBitmap::GBitmap(U32 width, U32 height, bool withMips, BitmapFormat format) : GBitmap()
{
   allocateBitmap(width, height, withMips, format);
}

// A deep copy: pixels and palette are duplicated because both destructors delete their own. The
// base is default-constructed, not copied from the other bitmap. The offsets can be taken over as
// they are, being relative to the array.
GBitmap::GBitmap(const GBitmap& other) : ResourceObj()
{
   mFormat = other.mFormat;
   mByteSize = other.mByteSize;
   mWidth = other.mWidth;
   mHeight = other.mHeight;
   mBytesPerPixel = other.mBytesPerPixel;
   mMipLevelCount = other.mMipLevelCount;
   std::copy(std::begin(other.mMipLevelOffsets), std::end(other.mMipLevelOffsets),
             mMipLevelOffsets);
   std::copy(std::begin(other.mFaceOffsets), std::end(other.mFaceOffsets), mFaceOffsets);
   mIsCubeMap = other.mIsCubeMap;
   mFromDDS = other.mFromDDS;
   if (other.mPixels)
   {
      mPixels = new U8[mByteSize];
      memCopy(mPixels, other.mPixels, mByteSize);
   }
   if (other.mPalette)
      mPalette = new GPalette(*other.mPalette);
}

GBitmap::~GBitmap()
{
   delete[] mPixels;
   delete mPalette;
}

ResourceObj* GBitmap::create()
{
   return new GBitmap;
}

// Returns the bitmap to the empty state the readers start from. Format and offset tables keep
// their old values, but with no pixels getBits gives null before it looks at them.
void GBitmap::freePixels()
{
   delete[] mPixels;
   mPixels = nullptr;
   setPalette(nullptr);
   mByteSize = mWidth = mHeight = mMipLevelCount = 0;
   mIsCubeMap = mFromDDS = false;
}

// Takes ownership: the palette must come from new and belong to no other bitmap. Passing the
// current one again keeps it alive.
void GBitmap::setPalette(GPalette* palette)
{
   if (palette != mPalette)
      delete mPalette;
   mPalette = palette;
}

// Lays out one chain and carries existing bytes over, which is how mips are added to a loaded
// bitmap. To start afresh, call freePixels first.
void GBitmap::allocateBitmap(U32 width, U32 height, bool withMips, BitmapFormat format)
{
   mFormat = format;
   mWidth = width;
   mHeight = height;
   mBytesPerPixel = formatBytesPerPixel(format);
   mMipLevelCount = withMips ? mipLevelCountFor(width, height) : 1;
   U32 size = U32(chainLayout(format, width, height, mMipLevelCount, mMipLevelOffsets));

   U8* pixels = new U8[size];
   memFill(pixels, 0xFF, size);
   if (mPixels)
   {
      // Bytes are carried over by position, not by pixel. Level 0 begins at offset 0 with or
      // without mips, so it survives when size and format stay the same: a 4 x 4 RGB image keeps
      // its 48 bytes and the 15 of two new levels hold 0xFF.
      memCopy(pixels, mPixels, std::min(mByteSize, size));
      delete[] mPixels;
   }
   mPixels = pixels;
   mByteSize = size;
}

void GBitmap::allocateChain(BitmapFormat format, U32 width, U32 height, U32 levelCount, U32 faces)
{
   // Must come first, as it zeroes the size and level fields set below. Unlike allocateBitmap,
   // nothing of the old image is kept.
   freePixels();
   mFormat = format;
   mWidth = width;
   mHeight = height;
   mBytesPerPixel = formatBytesPerPixel(format);
   mMipLevelCount = levelCount;
   U32 chain = U32(chainLayout(format, width, height, levelCount, mMipLevelOffsets));
   // Any other number of faces still gets its memory, but no face offsets.
   mIsCubeMap = faces == FaceCount;
   if (mIsCubeMap)
      for (U32 f = 0; f < FaceCount; ++f)
         mFaceOffsets[f] = f * chain;
   mByteSize = chain * faces;
   mPixels = new U8[mByteSize];
   memFill(mPixels, 0xFF, mByteSize);
}

// --- accessors -------------------------------------------------------------------

U32 GBitmap::getWidth(U32 level) const
{
   return atLeastOne(mWidth >> level);
}

U32 GBitmap::getHeight(U32 level) const
{
   return atLeastOne(mHeight >> level);
}

U8* GBitmap::faceBase() const
{
   if (!mPixels)
      return nullptr;
   return mPixels + (mIsCubeMap ? mFaceOffsets[0] : 0);
}

// Gives null for an empty bitmap or a level past the chain. In a cube map it addresses the first
// face.
const U8* GBitmap::getBits(U32 level) const
{
   U8* base = faceBase();
   return base && level < mMipLevelCount ? base + mMipLevelOffsets[level] : nullptr;
}

U8* GBitmap::getWritableBits(U32 level)
{
   return const_cast<U8*>(getBits(level));
}

// The shifted sides may be 0 here; levelByteSize raises them to 1.
U32 GBitmap::getLevelSize(U32 level) const
{
   return U32(levelByteSize(mFormat, mWidth >> level, mHeight >> level));
}

// --- single pixels ---------------------------------------------------------------

bool GBitmap::getPixelColor(U32 x, U32 y, ColorI& color) const
{
   if (x >= mWidth || y >= mHeight || !mPixels)
      return false;
   // Block formats multiply by 0 and point at the first byte, which is never read: they end in the
   // default case, as RGB565 does.
   const U8* p = getBits(0) + (U64(y) * mWidth + x) * mBytesPerPixel;
   switch (mFormat)
   {
   case Palettized:
      if (!mPalette)
         return false;
      color = mPalette->getColor(p[0]);
      return true;
   case Intensity:
   case Alpha:
   case Luminance:
      // The single channel fills alpha too, and setPixelColor stores alpha back, so a colour read
      // here can be written unchanged.
      color.set(p[0], p[0], p[0], p[0]);
      return true;
   case RGB:
      color.set(p[0], p[1], p[2], 255);
      return true;
   case RGBA:
      color.set(p[0], p[1], p[2], p[3]);
      return true;
   case BGR:
      color.set(p[2], p[1], p[0], 255);
      return true;
   case BGRA:
      color.set(p[2], p[1], p[0], p[3]);
      return true;
   case RGB5551:
   {
      // The channels stay 5-bit values: callers scale them when they need to.
      U16 word = loadWord(p);
      color.set(U8(word >> 11 & 31), U8(word >> 6 & 31), U8(word >> 1 & 31),
                (word & 1) ? 255 : 0);
      return true;
   }
   default:
      return false;
   }
}

bool GBitmap::setPixelColor(U32 x, U32 y, const ColorI& color)
{
   if (x >= mWidth || y >= mHeight || !mPixels)
      return false;
   U8* p = getWritableBits(0) + (U64(y) * mWidth + x) * mBytesPerPixel;
   switch (mFormat)
   {
   case Palettized:
      // Finding the nearest palette entry is not this operation's job.
      return mPalette != nullptr;
   case Intensity:
   case Alpha:
   case Luminance:
      p[0] = color.alpha;
      return true;
   case RGB:
      p[0] = color.red, p[1] = color.green, p[2] = color.blue;
      return true;
   case RGBA:
      p[0] = color.red, p[1] = color.green, p[2] = color.blue, p[3] = color.alpha;
      return true;
   case BGR:
      p[0] = color.blue, p[1] = color.green, p[2] = color.red;
      return true;
   case BGRA:
      p[0] = color.blue, p[1] = color.green, p[2] = color.red, p[3] = color.alpha;
      return true;
   case RGB5551:
      // Expects the 5-bit channels getPixelColor returns, not 0 to 255. Any alpha but 0 sets the
      // opaque bit.
      storeWord(p, pack5551(color.red, color.green, color.blue, color.alpha != 0));
      return true;
   default:
      return false;
   }
}

bool GBitmap::getPixelColorSwapped(U32 x, U32 y, ColorI& color) const
{
   if (!getPixelColor(x, y, color))
      return false;
   std::swap(color.red, color.blue);
   return true;
}

bool GBitmap::setPixelColorSwapped(U32 x, U32 y, const ColorI& color)
{
   return setPixelColor(x, y, ColorI(color.blue, color.green, color.red, color.alpha));
}

// --- conversion and copies -------------------------------------------------------

bool GBitmap::convertFormat(BitmapFormat newFormat)
{
   if (newFormat == mFormat)
      return true;
   // No other conversion exists: reporting success without converting would
   // leave callers with pixels in a format they did not ask for.
   if (mFormat != RGB || newFormat != RGB5551 || !mPixels)
      return false;

   U64 pixelCount = 0;
   for (U32 i = 0; i < mMipLevelCount; ++i)
      pixelCount += U64(getWidth(i)) * getHeight(i);
   // In place from the start: each 2-byte pixel lands at or before the
   // 3-byte pixel it comes from.
   U8* p = faceBase();
   // Levels lie without gaps, so the chain is converted as one run of pixels. Dividing by 8 takes
   // 0 to 255 down to 0 to 31.
   for (U64 i = 0; i < pixelCount; ++i)
   {
      const U8* rgb = p + i * 3;
      storeWord(p + i * 2, pack5551(rgb[0] / 8, rgb[1] / 8, rgb[2] / 8, true));
   }
   mFormat = RGB5551;
   // Smaller pixels move the levels, so the offsets are laid out again: 0, 48, 60 become 0, 32, 40
   // for a 4 x 4 image. The returned size is dropped on purpose.
   mBytesPerPixel = 2;
   // byteSize stays: the array keeps its allocation.
   chainLayout(mFormat, mWidth, mHeight, mMipLevelCount, mMipLevelOffsets);
   return true;
}

// Copies a rectangle of level 0 to level 0 and leaves the other levels alone. A rectangle that
// does not fit whole in both bitmaps is refused, not clipped.
void GBitmap::copyRect(const GBitmap& source, const RectI& rect, const Point2I& point)
{
   if (source.mFormat != mFormat || !source.mPixels || !mPixels || rect.extent.y == 0)
      return;
   if (rect.point.x < 0 || rect.point.y < 0 || rect.extent.x < 0 || rect.extent.y < 0 ||
       point.x < 0 || point.y < 0)
      return;
   // Summed in 64 bits, so a large point plus extent cannot wrap round and pass the test.
   if (S64(rect.point.x) + rect.extent.x > source.mWidth ||
       S64(rect.point.y) + rect.extent.y > source.mHeight ||
       S64(point.x) + rect.extent.x > mWidth || S64(point.y) + rect.extent.y > mHeight)
      return;

   const U32 bpp = mBytesPerPixel;
   for (S32 r = 0; r < rect.extent.y; ++r)
   {
      const U8* from = source.getBits(0) +
                       (U64(rect.point.y + r) * source.mWidth + rect.point.x) * bpp;
      U8* to = getWritableBits(0) + (U64(point.y + r) * mWidth + point.x) * bpp;
      // The source may be this bitmap, and then the two spans of a row can overlap.
      memMove(to, from, U64(rect.extent.x) * bpp);
   }
}

// Pads at the right and bottom instead of scaling: a 5 x 3 image becomes 8 x 4, with columns 5 to
// 7 repeating column 4 and row 3 repeating row 2. Gives null when both sides are already powers of
// two; otherwise the caller owns the copy.
GBitmap* GBitmap::createPowerOfTwoCopy() const
{
   const U32 width = atLeastOne(mWidth);
   const U32 height = atLeastOne(mHeight);
   const U32 newWidth = nextPowerOfTwo(width);
   const U32 newHeight = nextPowerOfTwo(height);
   if (newWidth == width && newHeight == height)
      return nullptr;

   GBitmap* copy = new GBitmap(newWidth, newHeight, false, mFormat);
   const U32 bpp = mBytesPerPixel;
   // Without addressable pixels the copy keeps its 0xFF fill.
   if (!mPixels || bpp == 0)
      return copy;
   for (U32 y = 0; y < newHeight; ++y)
   {
      const U8* from = getBits(0) + U64(std::min(y, height - 1)) * width * bpp;
      U8* to = copy->getWritableBits(0) + U64(y) * newWidth * bpp;
      memCopy(to, from, U64(width) * bpp);
      for (U32 x = width; x < newWidth; ++x)
         memCopy(to + U64(x) * bpp, from + U64(width - 1) * bpp, bpp);
   }
   return copy;
}

// --- resources -------------------------------------------------------------------

namespace {

// Turns a reader method into the plain function the manager takes. The cast relies on each
// registration pairing it with GBitmap::create.
template <bool (GBitmap::*Read)(Stream&)> bool readResource(ResourceObj* resource, Stream& stream)
{
   return (static_cast<GBitmap*>(resource)->*Read)(stream);
}

} // namespace

void registerBitmapResourceTypes(ResourceMgr& manager)
{
   manager.registerType(".jpg", GBitmap::create, readResource<&GBitmap::readJPEG>);
   manager.registerType(".png", GBitmap::create, readResource<&GBitmap::readPNG>);
   manager.registerType(".gif", GBitmap::create, readResource<&GBitmap::readGIF>);
   manager.registerType(".dds", GBitmap::create, readResource<&GBitmap::readDDS>);
   manager.registerType(".dbm", GBitmap::create, readResource<&GBitmap::readDBM>);
   manager.registerType(".bmp", GBitmap::create, readResource<&GBitmap::readBMP>);
   manager.registerType(".bm8", GBitmap::create, readResource<&GBitmap::readBM8>);
}

// The order of extensions is the priority: a .dds wins over a .png of the same name.
GBitmap* findBitmapWithExtensions(const char* path)
{
   ResourceMgr* manager = ResourceMgr::getShared();
   for (const char* extension : {".dds", ".png"})
   {
      std::string candidate = std::string(path) + extension;
      if (ResourceObj* found = manager->load(candidate.c_str()))
         return static_cast<GBitmap*>(found);
   }
   return nullptr;
}

// Looks for the name in its own folder, then in each parent: "a/b/c.png" tries "a/b/c" and "a/c",
// then gives up without trying a bare "c".
GBitmap* findBitmapInFolders(const char* path)
{
   std::string stem(path);
   const size_t lastSlash = stem.rfind('/');
   const size_t dot = stem.rfind('.');
   // Drops the extension only when the dot is in the file name, so "a.b/c" stays whole.
   if (dot != std::string::npos && (lastSlash == std::string::npos || dot > lastSlash))
      stem.resize(dot);

   // name keeps its leading "/" when it has a folder.
   const std::string name = lastSlash == std::string::npos ? stem : stem.substr(lastSlash);
   std::string folder = lastSlash == std::string::npos ? "" : stem.substr(0, lastSlash);
   for (;;)
   {
      if (GBitmap* found = findBitmapWithExtensions((folder + name).c_str()))
         return found;
      const size_t cut = folder.rfind('/');
      if (cut == std::string::npos)
         return nullptr;
      folder.resize(cut);
   }
}
