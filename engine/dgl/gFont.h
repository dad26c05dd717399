#pragma once
// GFont: a bitmap font.  Glyph records point into page textures; a table of
// all 65,536 UTF-16 code units gives each unit's glyph in one array access.
//
// Fonts are resources read from text descriptors (.fnt): an information line
// ("face=" quoted, "size=", "bold=", "italic="), a common line ("pages=",
// "lineHeight=", "base="), one line per page ("id=" counting from 0, "file="
// quoted: the page image in the font folder), a "count=" line and one line
// per glyph ("id=", "x=", "y=", "width=", "height=", "xoffset=", "yoffset=",
// "xadvance=", "page=", "chnl=").  Keys are found anywhere in their line.
// A descriptor is refused as a whole (false, no message; the resource
// manager then remembers the path as missing) when a line is missing, longer
// than 511 bytes or lacks a key, a value is out of range (glyph ids outside
// 0..65535, pages beyond the page count, negative or too large counts and
// sizes), a face name has 128 characters or more, or a page does not load.
//
// Files: the font folder is the script variable $fontPath; a face F at size
// 14 in bold is "F Bold 14.fnt" there, its size-less descriptor "F Bold.fnt".
// GFont::create picks the nearest listed size of a face and makes a scaled
// copy for any other size: the copy shares its source's page textures and
// glyph index table and multiplies only the metrics, drawing its glyphs from
// the same texels (textureScale maps its sizes back to texels).
//
// Lifetime: fonts are counted references.  A loaded font stays in the
// resource cache (its descriptor is on disk, so their number is bounded);
// a scaled copy is cached only while someone holds it: the release that
// leaves the cache's reference alone takes it out of the cache and frees it,
// so texts that ask for ever new sizes do not pile up copies.
//
// Metrics: y runs down from the top of a line; a glyph's image starts at
// baseline - yOrigin and xOrigin right of the pen.  Measuring converts UTF-8
// into frame-temporary memory.  Main thread only.

#include "core/resourceDict.h"
#include "dgl/textureManager.h"
#include "platform/tVector.h"

#include <memory>
#include <vector>

class ResourceMgr;
class Stream;

struct GlyphInfo
{
   S16 sheetIndex = -1;   ///< page of the image; -1 for a glyph without one
   F32 texX = 0, texY = 0; ///< top-left of the image in its page, in texels
   F32 width = 0, height = 0;
   F32 xOrigin = 0;       ///< from the pen to the image's left edge
   F32 yOrigin = 0;       ///< baseline - the descriptor's yoffset
   F32 xIncrement = 0;    ///< pen advance
};

class GFont : public ResourceObj
{
public:
   enum Style : U32
   {
      BoldStyle = 1,
      ItalicStyle = 2,
   };
   /// How the last getBreakPos ended.
   enum BreakKind : U32
   {
      BreakFitted = 0,   ///< the whole text fitted
      BreakAtSpace = 1,  ///< broken after a space
      BreakInWord = 2,   ///< broken inside a word
   };

   static constexpr U32 CodeUnitCount = 65536;
   static constexpr U32 MaxFaceNameLength = 127;
   static constexpr U32 MaxLineLength = 511;
   /// The font every missing face falls back to.
   static constexpr const char* FallbackFace = "Blambot Casual";
   static constexpr U32 FallbackSize = 24;

   GFont();
   ~GFont() override;

   /// One reference less; a scaled copy left held by the resource cache alone
   /// leaves it and is freed (see the top of the file).  Gives the new count.
   S32 release();

   /// The resource manager's create and read functions of ".fnt".
   static ResourceObj* createResource();
   static bool readResource(ResourceObj* resource, Stream& stream);

   bool readFNT(Stream& stream);

   /// The font of a face, size and style, found or made (see the top of the
   /// file).  The caller receives a reference of its own (release it); null
   /// when neither the face nor the fallback font exists.  The cache folder
   /// is not used.
   static GFont* create(const char* face, U32 size, U32 style, const char* cacheFolder = nullptr,
                        U32 charset = 0);
   /// A new font of the source's glyphs at another size (one reference, the caller's).
   static GFont* createScaledCopy(const GFont& source, U32 size);
   /// The descriptor path "folder/face[ Bold][ Italic][ size].fnt" (size 0: none).
   static void getDescriptorPath(char* buffer, U32 bufferSize, const char* folder,
                                 const char* face, U32 style, U32 size);

   bool isValidChar(UTF16 c) const { return mGlyphIndex[c] >= 0; }
   /// The glyph of c; for a unit without one the glyph of '_', and an empty
   /// glyph (no image, no advance) when the font lacks '_' too.
   const GlyphInfo& getCharInfo(UTF16 c) const;

   /// Width of the first n code units, rounded up, plus one.
   U32 getTextWidthN(const UTF8* text, U32 n) const;
   U32 getTextWidth(const UTF8* text) const;
   /// The same including the overhang of the last glyph.
   U32 getTextWidthPreciseN(const UTF8* text, U32 n) const;
   U32 getTextWidthPrecise(const UTF8* text) const;
   /// As getTextWidthN and getTextWidthPreciseN, for the first n units of
   /// UTF-16 text (stops at a 0 unit).
   U32 getTextWidthUTF16N(const UTF16* text, U32 n) const;
   U32 getTextWidthPreciseUTF16N(const UTF16* text, U32 n) const;
   /// How many of the first n code units fit in width; sets lastBreakKind.
   U32 getBreakPos(const UTF8* text, U32 n, U32 width, bool breakAtSpace);
   U32 getLastBreakKind() const { return mLastBreakKind; }
   /// Byte-wise word wrapping into line starts and lengths.
   void wrapString(const UTF8* text, U32 width, Vector<U32>& starts, Vector<U32>& lengths);

   /// Writes every glyph image into one PNG strip; false when it cannot.
   bool exportStrip(const char* path, U32 padding, U32 kerning);
   /// Rebuilds the pages from such a strip; false when it cannot.
   bool importStrip(const char* path, U32 padding, U32 kerning);
   void dumpInfo() const;

   StringTableEntry getFaceName() const { return mFaceName; }
   U32 getSize() const { return mSize; }
   U32 getStyle() const { return mStyle; }
   U32 getCharset() const { return mCharset; }
   F32 getHeight() const { return mHeight; }
   F32 getBaseline() const { return mBaseline; }
   F32 getAscent() const { return mAscent; }
   F32 getDescent() const { return mDescent; }
   F32 getTextureScale() const { return mTextureScale; }
   U32 getGlyphCount() const { return mGlyphs.size(); }
   U32 getSheetCount() const { return U32(mTextureSheets.size()); }
   const TextureRef& getTextureSheet(U32 index) const { return mTextureSheets[index]; }
   const Vector<S32>& getAvailableSizes() const { return mAvailableSizes; }

private:
   friend GFont* findFont(const char* face, const char* fontFolder, U32 style, U32 charset);

   /// A font that shares the glyph index table (see createScaledCopy).
   explicit GFont(std::shared_ptr<S32[]> glyphIndex);

   /// The sum of the advances of the first count units, a tab without a glyph
   /// counting as three spaces; count is updated to the units seen.
   F32 sumAdvances(const UTF16* units, U32& count) const;

   std::vector<TextureRef> mTextureSheets;
   S32 mCurrentSheet = -1;
   S32 mCurrentX = -1;
   S32 mCurrentY = -1;
   StringTableEntry mFaceName = nullptr;
   U32 mSize = 0;
   U32 mStyle = 0;
   U32 mCharset = 0;
   F32 mHeight = 0;
   F32 mBaseline = 0;
   F32 mAscent = 0;
   F32 mDescent = 0;
   F32 mTextureScale = 1.0f;
   Vector<S32> mAvailableSizes;
   Vector<GlyphInfo> mGlyphs;
   /// CodeUnitCount entries; written only by readFNT, before anything shares it.
   std::shared_ptr<S32[]> mGlyphIndex;
   /// A scaled copy that create cached: cached only while held (see release).
   bool mCachedCopy = false;
   U32 mLastBreakKind = BreakFitted;
};

/// The size-less descriptor of a face from the font folder, with its list of
/// available sizes filled on first use (8..72 whose sized descriptor is an
/// archive member or a file); null when there is none.  No reference is added.
GFont* findFont(const char* face, const char* fontFolder, U32 style, U32 charset = 0);

/// Registers ".fnt" with the resource manager (start-up).
void registerFontResourceType(ResourceMgr& manager);
