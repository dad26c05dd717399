// GFont: reading descriptors, finding and scaling fonts, and the report.
#include "dgl/gFont.h"

#include "console/console.h"
#include "core/archiveMgr.h"
#include "core/resourceManager.h"
#include "core/stream.h"
#include "core/stringTable.h"
#include "platform/platform.h"
#include "platform/platformAssert.h"
#include "platform/platformFile.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

/// Sizes probed for the sized descriptors of a face.
constexpr S32 MinProbedSize = 8;
constexpr S32 MaxProbedSize = 72;
/// A listed size further than this from the request is not used as the source.
constexpr S32 MaxSizeDistance = 11;
/// Sheet indices are 16-bit.
constexpr S32 MaxPages = 32767;
/// Page texture paths are formatted into this many bytes.
constexpr U32 PagePathSize = 512;

/// One descriptor line; false when the stream has no more lines or the line
/// is too long.
bool readDescriptorLine(Stream& stream, char (&line)[GFont::MaxLineLength + 2])
{
   if (stream.getStatus() != Stream::StreamOk)
      return false;
   stream.readLine(reinterpret_cast<U8*>(line), sizeof(line));
   return std::strlen(line) <= GFont::MaxLineLength;
}

/// The integer after key ("%d" skips blanks and takes a sign and digits);
/// false without the key, without digits or beyond 32 bits.
bool readIntKey(const char* line, const char* key, S32& value)
{
   const char* at = std::strstr(line, key);
   if (!at)
      return false;
   at += std::strlen(key);
   char* end = nullptr;
   errno = 0;
   const long parsed = std::strtol(at, &end, 10);
   if (end == at || errno == ERANGE || parsed < S32_MIN || parsed > S32_MAX)
      return false;
   value = S32(parsed);
   return true;
}

bool readIntKeyIn(const char* line, const char* key, S32 low, S32 high, S32& value)
{
   return readIntKey(line, key, value) && value >= low && value <= high;
}

/// The text between the first two '"' after key; false when it is missing or
/// does not fit the buffer with its terminator.
bool readQuotedKey(const char* line, const char* key, char* out, U32 outSize)
{
   const char* at = std::strstr(line, key);
   if (!at)
      return false;
   const char* open = std::strchr(at + std::strlen(key), '"');
   if (!open)
      return false;
   const char* close = std::strchr(open + 1, '"');
   if (!close || U32(close - open - 1) >= outSize)
      return false;
   std::memcpy(out, open + 1, close - open - 1);
   out[close - open - 1] = 0;
   return true;
}

GFont* loadFont(const char* path)
{
   return static_cast<GFont*>(ResourceMgr::getShared()->load(path));
}

const char* fontFolder() { return Con::getVariable("$fontPath"); }

} // namespace

GFont::GFont() : mGlyphIndex(new S32[CodeUnitCount])
{
   std::memset(mGlyphIndex.get(), 0xFF, CodeUnitCount * sizeof(S32));
   mFaceName = StringTable->insert("");
}

GFont::GFont(std::shared_ptr<S32[]> glyphIndex) : mGlyphIndex(std::move(glyphIndex))
{
   mFaceName = StringTable->insert("");
}

GFont::~GFont() = default;

S32 GFont::release()
{
   // The cache holds one reference of its own: at two, this is the last
   // user's (remove does nothing when the copy is no longer cached).
   if (mCachedCopy && getRefCount() == 2)
      ResourceMgr::getShared()->remove(this);
   return RefCountedObj::release();
}

ResourceObj* GFont::createResource() { return new GFont; }

bool GFont::readResource(ResourceObj* resource, Stream& stream)
{
   return static_cast<GFont*>(resource)->readFNT(stream);
}

void registerFontResourceType(ResourceMgr& manager)
{
   manager.registerType(".fnt", GFont::createResource, GFont::readResource);
}

void GFont::getDescriptorPath(char* buffer, U32 bufferSize, const char* folder, const char* face,
                              U32 style, U32 size)
{
   char sizeText[16] = "";
   if (size)
      std::snprintf(sizeText, sizeof(sizeText), " %u", size);
   std::snprintf(buffer, bufferSize, "%s/%s%s%s%s.fnt", folder ? folder : "", face ? face : "",
                 style & BoldStyle ? " Bold" : "", style & ItalicStyle ? " Italic" : "", sizeText);
}

bool GFont::readFNT(Stream& stream)
{
   char line[MaxLineLength + 2];

   // The face, size and style.
   char face[MaxFaceNameLength + 1];
   S32 size, bold, italic;
   if (!readDescriptorLine(stream, line) || !readQuotedKey(line, "face=", face, sizeof(face)) ||
       !readIntKeyIn(line, "size=", 1, S32_MAX, size) || !readIntKey(line, "bold=", bold) ||
       !readIntKey(line, "italic=", italic))
      return false;
   mFaceName = StringTable->insert(face);
   mSize = U32(size);
   mStyle = (bold ? U32(BoldStyle) : 0u) | (italic ? U32(ItalicStyle) : 0u);
   mCharset = 0;

   // The metrics and the number of pages.
   S32 pages, lineHeight, base;
   if (!readDescriptorLine(stream, line) || !readIntKeyIn(line, "pages=", 0, MaxPages, pages) ||
       !readIntKey(line, "lineHeight=", lineHeight) || !readIntKey(line, "base=", base))
      return false;
   mHeight = F32(lineHeight);
   mBaseline = mAscent = F32(base);
   mDescent = mHeight - mBaseline;

   // Pages: Bitmap textures keep one level, which the device samples
   // linearly without mips, as glyph pages need.
   const char* folder = fontFolder();
   for (S32 page = 0; page < pages; ++page)
   {
      S32 id;
      char file[PagePathSize];
      if (!readDescriptorLine(stream, line) || !readIntKey(line, "id=", id) || id != page ||
          !readQuotedKey(line, "file=", file, sizeof(file)))
         return false;
      // A path cut short would name another file.
      char path[PagePathSize];
      const int length = std::snprintf(path, sizeof(path), "%s/%s", folder, file);
      if (length < 0 || size_t(length) >= sizeof(path))
         return false;
      TextureRef sheet;
      if (!sheet.load(StringTable->insert(path), BitmapTexture, 1))
         return false;
      mTextureSheets.push_back(sheet);
   }

   S32 count;
   if (!readDescriptorLine(stream, line) ||
       !readIntKeyIn(line, "count=", 0, S32(CodeUnitCount), count))
      return false;
   for (S32 j = 0; j < count; ++j)
   {
      S32 id, x, y, width, height, xoffset, yoffset, xadvance, page, channel;
      if (!readDescriptorLine(stream, line) ||
          !readIntKeyIn(line, "id=", 0, S32(CodeUnitCount) - 1, id) ||
          !readIntKeyIn(line, "x=", 0, S32_MAX, x) || !readIntKeyIn(line, "y=", 0, S32_MAX, y) ||
          !readIntKeyIn(line, "width=", 0, S32_MAX, width) ||
          !readIntKeyIn(line, "height=", 0, S32_MAX, height) ||
          !readIntKey(line, "xoffset=", xoffset) || !readIntKey(line, "yoffset=", yoffset) ||
          !readIntKey(line, "xadvance=", xadvance) ||
          !readIntKeyIn(line, "page=", 0, pages - 1, page) || !readIntKey(line, "chnl=", channel))
         return false;
      // A glyph image lies inside its page.
      const TextureRef& sheet = mTextureSheets[page];
      if (S64(x) + width > S64(sheet.getWidth()) || S64(y) + height > S64(sheet.getHeight()))
         return false;

      GlyphInfo glyph;
      glyph.sheetIndex = S16(page);
      glyph.texX = F32(x);
      glyph.texY = F32(y);
      glyph.width = F32(width);
      glyph.height = F32(height);
      glyph.xOrigin = F32(xoffset);
      glyph.yOrigin = mBaseline - F32(yoffset);
      glyph.xIncrement = F32(xadvance);
      mGlyphIndex[id] = S32(mGlyphs.size());
      mGlyphs.push_back(glyph);
   }
   return true;
}

const GlyphInfo& GFont::getCharInfo(UTF16 c) const
{
   static const GlyphInfo empty;
   S32 index = mGlyphIndex[c];
   if (index < 0)
      index = mGlyphIndex[U8('_')];
   return index < 0 ? empty : mGlyphs[U32(index)];
}

GFont* GFont::createScaledCopy(const GFont& source, U32 size)
{
   // The index table is the same for every size (glyph numbers, not metrics).
   GFont* copy = new GFont(source.mGlyphIndex);
   const F32 c = source.mSize ? F32(size) / F32(source.mSize) : 1.0f;
   copy->mFaceName = StringTable->insert(source.mFaceName);
   copy->mSize = size;
   // Sources are loaded fonts (scale 1); dividing theirs keeps a copy of a
   // copy on the right texels too.  A copy at size 0 keeps its source's.
   copy->mTextureScale = c > 0.0f ? source.mTextureScale / c : source.mTextureScale;
   copy->mStyle = source.mStyle;
   copy->mCharset = source.mCharset;
   copy->mHeight = c * source.mHeight;
   copy->mBaseline = copy->mAscent = c * source.mBaseline;
   copy->mDescent = copy->mHeight - copy->mBaseline;
   copy->mTextureSheets = source.mTextureSheets;
   copy->mGlyphs = source.mGlyphs;
   for (GlyphInfo& glyph : copy->mGlyphs)
   {
      glyph.width *= c;
      glyph.height *= c;
      glyph.xOrigin *= c;
      glyph.yOrigin *= c;
      glyph.xIncrement *= c;
   }
   return copy;
}

GFont* findFont(const char* face, const char* fontFolder, U32 style, U32 charset)
{
   char path[1024];
   GFont::getDescriptorPath(path, sizeof(path), fontFolder, face, style, 0);
   GFont* font = loadFont(path);
   if (!font || !font->mAvailableSizes.empty())
      return font;
   for (S32 size = MinProbedSize; size <= MaxProbedSize; ++size)
   {
      GFont::getDescriptorPath(path, sizeof(path), fontFolder, face, style, U32(size));
      if (ArchiveMgr::getShared()->isFileInArchive(path) || isFile(path))
         font->mAvailableSizes.push_back(size);
   }
   return font;
}

GFont* GFont::create(const char* face, U32 size, U32 style, const char* cacheFolder, U32 charset)
{
   const char* folder = fontFolder();
   char path[1024];
   getDescriptorPath(path, sizeof(path), folder, FallbackFace, 0, FallbackSize);
   GFont* fallback = loadFont(path);
   AssertFatal(fallback, "Failed to load fallback font.");

   getDescriptorPath(path, sizeof(path), folder, face, style, size);
   if (GFont* exact = loadFont(path))
   {
      exact->retain();
      return exact;
   }

   GFont* source = fallback;
   if (GFont* sizeless = findFont(face, folder, style, charset))
   {
      source = sizeless;
      S32 nearest = 0;
      S32 bestDistance = 0xFFFF;
      for (S32 listed : sizeless->mAvailableSizes)
      {
         const S32 distance = std::abs(listed - S32(size));
         if (distance < bestDistance)
         {
            bestDistance = distance;
            nearest = listed;
         }
      }
      if (!sizeless->mAvailableSizes.empty() && bestDistance <= MaxSizeDistance)
      {
         char sizedPath[1024];
         getDescriptorPath(sizedPath, sizeof(sizedPath), folder, face, style, U32(nearest));
         if (GFont* sized = loadFont(sizedPath))
            source = sized;
      }
   }
   if (!source)
      return nullptr;

   // The copy stands in for the exact descriptor, so the next request finds it.
   GFont* copy = createScaledCopy(*source, size);
   copy->setPath(path);
   copy->mCachedCopy = true;
   ResourceMgr::getShared()->add(copy);
   return copy;
}

void GFont::dumpInfo() const
{
   const char* bold = mStyle & BoldStyle ? "Bold" : "";
   const char* italic = mStyle & ItalicStyle ? "Italic" : "";
   char styleText[16];
   std::snprintf(styleText, sizeof(styleText), "%s%s", bold, italic);
   Con::printf("   '%s' %dpt %s", mFaceName, S32(mSize), styleText);

   S32 mapped = 0, lowest = -1, highest = -1;
   for (U32 c = 0; c < CodeUnitCount; ++c)
      if (mGlyphIndex[c] >= 0)
      {
         ++mapped;
         if (lowest < 0)
            lowest = S32(c);
         highest = S32(c);
      }
   Con::printf("      - %d texture sheets, %d mapped characters.", S32(mTextureSheets.size()),
               mapped);
   if (mapped)
      Con::printf("      - Codepoints range from 0x%x to 0x%x.", lowest, highest);
   else
      Con::printf("      - No mapped codepoints.");
   Con::printf("      - Platform font is %s.", "not present");
}
