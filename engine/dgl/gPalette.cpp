/*
 * Loads and saves a palette in two binary layouts, a bare one and a RIFF one. Both readers collect
 * the header words and all colour bytes in local variables and assign the members last, which is
 * why a short stream changes nothing. Both writers judge success once, from the stream's status
 * after the last write. The path versions only add opening a file, and fail at once if that fails.
 */
#include "dgl/gPalette.h"

#include "core/fileStream.h"
#include "dgl/bitmap_local.h"

using namespace BitmapIO;

namespace {

constexpr U32 fourCC(char a, char b, char c, char d)
{
   // The first letter takes the lowest byte, so R, I, F, F gives 0x46464952; the U8 casts keep a
   // negative char from spreading its sign into the higher bytes.
   return U32(U8(a)) | U32(U8(b)) << 8 | U32(U8(c)) << 16 | U32(U8(d)) << 24;
}

constexpr U32 RiffId = fourCC('R', 'I', 'F', 'F');
constexpr U32 PaletteForm = fourCC('P', 'A', 'L', ' ');
constexpr U32 DataChunk = fourCC('d', 'a', 't', 'a');
constexpr U32 ColorBytes = GPalette::ColorCount * 4;

/// The 256 colours as their bytes, read whole before anything changes.
bool readColorBytes(Stream& stream, U8 (&bytes)[ColorBytes])
{
   return readExact(stream, ColorBytes, bytes);
}

bool writeColorBytes(Stream& stream, const ColorI* colors)
{
   U8 bytes[ColorBytes];
   for (U32 i = 0; i < GPalette::ColorCount; ++i)
   {
      bytes[i * 4 + 0] = colors[i].red;
      bytes[i * 4 + 1] = colors[i].green;
      bytes[i * 4 + 2] = colors[i].blue;
      bytes[i * 4 + 3] = colors[i].alpha;
   }
   return stream.write(ColorBytes, bytes);
}

} // namespace

bool GPalette::read(Stream& stream)
{
   U32 header[2];
   U8 bytes[ColorBytes];
   if (!readWords(stream, header, 2) || !readColorBytes(stream, bytes))
      return false;
   mKind = header[1];
   for (U32 i = 0; i < ColorCount; ++i)
      mColors[i].set(bytes[i * 4], bytes[i * 4 + 1], bytes[i * 4 + 2], bytes[i * 4 + 3]);
   return true;
}

bool GPalette::write(Stream& stream) const
{
   stream.write(U32(1));
   stream.write(mKind);
   writeColorBytes(stream, mColors);
   return streamOk(stream);
}

bool GPalette::readRiffPalette(Stream& stream)
{
   U32 words[2];
   if (!readWords(stream, words, 2))
      return false;
   U32 form = words[0];
   if (form == RiffId)
   {
      // words[1] is the RIFF size; the form type follows, then "data".
      if (!readWords(stream, words, 2))
         return false;
      form = words[0];
   }
   if (form != PaletteForm)
      return false;
   // The chunk size and the version and entry-count words.
   U8 bytes[ColorBytes];
   // Two words remain before the colours in either case: a RIFF start has used 16 bytes by now, a
   // bare PAL start 8, so the colours begin at byte 24 or 16.
   if (!readWords(stream, words, 2) || !readColorBytes(stream, bytes))
      return false;
   mKind = 0;
   for (U32 i = 0; i < ColorCount; ++i)
      mColors[i].set(bytes[i * 4], bytes[i * 4 + 1], bytes[i * 4 + 2], 0);
   return true;
}

bool GPalette::readRiffPaletteFile(const char* path)
{
   FileStream stream;
   return stream.open(path, FileStream::ModeRead) && readRiffPalette(stream);
}

bool GPalette::writeRiffPalette(Stream& stream) const
{
   stream.write(RiffId);
   stream.write(U32(4 + 4 + 4 + 4 + ColorBytes)); // 1,040: the rest of the file
   stream.write(PaletteForm);
   stream.write(DataChunk);
   stream.write(U32(4 + ColorBytes)); // 1,028: version, count and colours
   stream.write(U16(0x0300));
   stream.write(U16(ColorCount));
   writeColorBytes(stream, mColors);
   return streamOk(stream);
}

bool GPalette::writeRiffPaletteFile(const char* path) const
{
   FileStream stream;
   return stream.open(path, FileStream::ModeWrite) && writeRiffPalette(stream);
}
