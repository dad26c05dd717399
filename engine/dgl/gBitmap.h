#pragma once
// GBitmap: the in-memory image every texture, font page, screenshot and GUI
// profile goes through.
//
// One pixel format, the size of level 0, and one pixel array that holds the
// whole mip chain (for a cube map, six chains one after another):
//
//   level i of face f starts at  pixels + faceOffset(f) + mipLevelOffsets[i]
//   level i is  max(1, width >> i) x max(1, height >> i)  pixels
//
// Rows run top to bottom, pixels left to right, with no row padding.  The
// block-compressed formats (DXT1, DXT5) hold 4 x 4 pixel blocks instead, one
// block row per four pixel rows, a level taking at least one block; their
// bytesPerPixel is 0.  Wherever a width or height is used, 0 counts as 1.
// Every operation that addresses pixels uses face 0.
//
// A chain holds at most 14 levels: a mip chain stops there even when the
// smallest level is still larger than 1 x 1.  Readers of outside files refuse
// a side longer than MaxImageSide pixels, or more than MaxImagePixels pixels
// in all, before they allocate anything: a few bytes of a compressed format
// may declare a screen or an image that no real file of the engine needs.

#include "core/resourceDict.h"
#include "math/mColor.h"
#include "math/mPoint.h"
#include "math/mRect.h"

class GPalette;
class ResourceMgr;
class Stream;

class GBitmap : public ResourceObj
{
public:
   /// The pixel formats; the codes are stored in .dbm files.  Names as the
   /// texture report prints them: getFormatName.
   enum BitmapFormat : U32
   {
      Palettized = 0, ///< one palette index
      Intensity,      ///< one value, read as grey with alpha
      RGB,            ///< red, green, blue
      RGBA,           ///< red, green, blue, alpha
      Alpha,          ///< one value, read as Intensity
      RGB565,         ///< no operation interprets it
      RGB5551,        ///< one u16: red bits 11-15, green 6-10, blue 1-5, alpha bit 0
      Luminance,      ///< one value, read as Intensity
      BGR,            ///< blue, green, red
      BGRA,           ///< blue, green, red, alpha
      DXT1,           ///< 8-byte blocks of 4 x 4 pixels
      DXT5,           ///< 16-byte blocks of 4 x 4 pixels
      FormatCount
   };

   static constexpr U32 MaxMipLevels = 14;
   static constexpr U32 FaceCount = 6;
   /// The longest side a reader accepts (the pixel cap of outside files).
   static constexpr U32 MaxImageSide = 16384;
   /// The most pixels a reader accepts (an 8192 x 8192 image).
   static constexpr U32 MaxImagePixels = 8192 * 8192;
   /// Level and face offsets that were never set.
   static constexpr U32 NoOffset = 0xFFFFFFFF;

   GBitmap();
   GBitmap(U32 width, U32 height, bool withMips, BitmapFormat format);
   /// A deep copy: pixels and palette duplicated, everything else copied.
   GBitmap(const GBitmap& other);
   GBitmap& operator=(const GBitmap&) = delete;
   ~GBitmap() override;

   /// The resource manager's create function of every image extension.
   static ResourceObj* create();

   static const char* getFormatName(U32 format);
   /// Bytes of one pixel: 3 for RGB and BGR, 4 for RGBA and BGRA, 2 for the
   /// 16-bit formats, 0 for the block formats, 1 for the rest.
   static U32 formatBytesPerPixel(U32 format);

   // --- pixels and levels --------------------------------------------------------
   /// (Re)allocates the pixel array, every byte 0xFF; the bytes of the old
   /// array that fit are kept, so re-allocating with mips keeps level 0.
   void allocateBitmap(U32 width, U32 height, bool withMips, BitmapFormat format);
   /// Frees pixels and palette; sizes, counts and flags become 0; format and
   /// bytesPerPixel stay.
   void freePixels();
   /// Takes ownership of the palette (none frees the current one).
   void setPalette(GPalette* palette);

   /// Fills every level below 0 from the level above with the format's
   /// filter, allocating the chain first when there is only level 0.  With
   /// clearBorders, the outer pixels of every level from 1 on become 0.
   void buildMipChain(bool clearBorders = false);
   /// An RGB or BGR mip chain whose levels fade towards grey.
   void buildFadedMipChain();
   /// In place; only RGB to RGB5551 converts (and any format to itself).
   bool convertFormat(BitmapFormat newFormat);

   bool getPixelColor(U32 x, U32 y, ColorI& color) const;
   bool setPixelColor(U32 x, U32 y, const ColorI& color);
   /// getPixelColor with red and blue exchanged in the result.
   bool getPixelColorSwapped(U32 x, U32 y, ColorI& color) const;
   /// setPixelColor of the colour with red and blue exchanged.
   bool setPixelColorSwapped(U32 x, U32 y, const ColorI& color);

   /// Copies a rectangle of the source's level 0 to point of this bitmap's
   /// level 0; nothing happens when the formats differ or either rectangle
   /// leaves its bitmap.
   void copyRect(const GBitmap& source, const RectI& rect, const Point2I& point);
   /// Null when both sides are powers of two; else a copy enlarged to the
   /// next powers of two, rows and columns repeating the last ones.  The
   /// palette is not copied.
   GBitmap* createPowerOfTwoCopy() const;

   // --- accessors ----------------------------------------------------------------
   BitmapFormat getFormat() const { return mFormat; }
   U32 getWidth(U32 level = 0) const;
   U32 getHeight(U32 level = 0) const;
   U32 getBytesPerPixel() const { return mBytesPerPixel; }
   U32 getByteSize() const { return mByteSize; }
   U32 getNumMipLevels() const { return mMipLevelCount; }
   U32 getMipLevelOffset(U32 level) const { return mMipLevelOffsets[level]; }
   /// The bytes of one level of face 0 (null without pixels).
   const U8* getBits(U32 level = 0) const;
   U8* getWritableBits(U32 level = 0);
   /// The byte size of one level.
   U32 getLevelSize(U32 level) const;
   const GPalette* getPalette() const { return mPalette; }
   GPalette* getPalette() { return mPalette; }
   bool isCubeMap() const { return mIsCubeMap; }
   bool isFromDDS() const { return mFromDDS; }
   U32 getFaceOffset(U32 face) const { return mFaceOffsets[face]; }

   // --- files --------------------------------------------------------------------
   // Readers take a bitmap in any state and a stream; on failure they report
   // one console error and give false.  Writers give false, having written
   // nothing, for formats or sizes they cannot store, and false when the
   // stream fails.
   bool readDBM(Stream& stream);
   bool writeDBM(Stream& stream) const;
   bool readBM8(Stream& stream);
   bool writeBM8(Stream& stream) const;
   bool readBMP(Stream& stream);
   bool writeBMP(Stream& stream) const;
   bool readDDS(Stream& stream);
   /// Uncompressed only: RGBA, BGRA, BGR, Alpha, and RGB (stored as BGR);
   /// every level and face.
   bool writeDDS(Stream& stream) const;
   bool readGIF(Stream& stream);
   bool readJPEG(Stream& stream);
   /// At the JPEG quality (getJpegQuality); RGB and Alpha only.
   bool writeJPEG(Stream& stream) const;
   bool readPNG(Stream& stream);
   /// Level 6; with compressHard, the smallest of 120 trial encodings.
   bool writePNG(Stream& stream, bool compressHard = false) const;
   bool writePNGUncompressed(Stream& stream) const;

   /// The quality writeJPEG uses: 90 at start.
   static S32 getJpegQuality();
   static void setJpegQuality(S32 quality);

   /// The height the writers accept at most.
   static constexpr U32 MaxWriteHeight = 4095;

   /// The number of levels of a full chain: halving until both sides are
   /// 1, at least 2 (a 1 x 1 chain has two levels), at most MaxMipLevels.
   static U32 mipLevelCountFor(U32 width, U32 height);
   /// Byte size of level 0 of a format and size.
   static U64 levelByteSize(U32 format, U32 width, U32 height);
   /// Writes the offsets of a chain of levelCount levels (each level right
   /// after the one above) and gives the chain's byte size.
   static U64 chainLayout(U32 format, U32 width, U32 height, U32 levelCount, U32* offsets);

private:
   /// Frees what the bitmap holds and allocates faces chains of levelCount
   /// levels, every byte 0xFF (the readers, once they trust the sizes).
   void allocateChain(BitmapFormat format, U32 width, U32 height, U32 levelCount, U32 faces);
   U8* faceBase() const;
   bool writePNGWith(Stream& stream, S32 level, S32 strategy, S32 filters) const;

   BitmapFormat mFormat = RGB;
   U8* mPixels = nullptr;
   U32 mByteSize = 0;
   U32 mWidth = 0;
   U32 mHeight = 0;
   U32 mBytesPerPixel = 0;
   U32 mMipLevelCount = 0;
   U32 mMipLevelOffsets[MaxMipLevels];
   GPalette* mPalette = nullptr;
   bool mIsCubeMap = false;
   bool mFromDDS = false;
   U32 mFaceOffsets[FaceCount];
};

/// Registers the image extensions with the resource manager, each with
/// GBitmap::create and its reader: ".jpg", ".png", ".gif", ".dds", ".dbm",
/// ".bmp", ".bm8".
void registerBitmapResourceTypes(ResourceMgr& manager);

/// The first of path + ".dds" and path + ".png" that the shared resource
/// manager loads; null when neither does.
GBitmap* findBitmapWithExtensions(const char* path);
/// findBitmapWithExtensions of the path without its extension, then of the
/// same name one folder further out each time (a/b/c/name, a/b/name, a/name);
/// null when no folder is left.
GBitmap* findBitmapInFolders(const char* path);
