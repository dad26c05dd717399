/*
 * Holds one language's strings as separately allocated UTF-8 texts and converts them from and to
 * length-prefixed single-byte records. Both load functions go through loadFrom, which empties the
 * table first and then appends record by record; an error empties it again, so no half-read
 * language remains. An empty table stands for "not loaded": ensureLoaded, unloadIfFile and
 * reloadNow go by it and by the remembered path when they read or free strings.
 */
#include "core/langFile.h"

#include "core/fileStream.h"
#include "core/resourceFacade.h"
#include "core/stream.h"
#include "core/unicode.h"
#include "platform/platform.h"
#include "platform/platformLog.h"

namespace {

constexpr U32 ShortStringSize = 256;

char* copyText(const char* text) { return text ? strDuplicate(text) : nullptr; }

// The old text is freed before the new one is copied, so text must not point into the slot's own
// string. A null text leaves the slot empty.
void replaceText(char*& slot, const char* text)
{
   memFree(slot);
   slot = copyText(text);
}

/// One record's bytes as UTF-8: every byte is the code point of its value.
void latin1ToUTF8(const U8* bytes, U32 count, char out[ShortStringSize])
{
   UTF16 wide[ShortStringSize];
   for (U32 i = 0; i < count; ++i)
      wide[i] = bytes[i];
   // The count comes from a length byte, at most 255, so the terminator still fits.
   wide[count] = 0;
   convertUTF16toUTF8(wide, out, ShortStringSize);
}

/// The inverse: UTF-8 back to one byte per character, at most 255 of them.
/// Characters a byte cannot hold become '?'.
U32 utf8ToLatin1(const char* text, U8 out[ShortStringSize - 1])
{
   U32 count = 0;
   while (*text && count < ShortStringSize - 1)
   {
      U32 used = 0;
      const UTF32 c = oneUTF8toUTF32(text, &used);
      // The two UTF-8 bytes of U+00E9 become the single byte 0xE9, while U+20AC becomes '?'.
      out[count++] = c <= 0xFF ? U8(c) : U8('?');
      // A character reported as 0 bytes long would hold the loop in place, so at least one byte is
      // skipped.
      text += used ? used : 1;
   }
   return count;
}

U32 bytesLeft(Stream* stream)
{
   const U32 size = stream->getStreamSize();
   const U32 position = stream->getPosition();
   // A position at or past the end gives 0 instead of a huge unsigned difference.
   return position < size ? size - position : 0;
}

} // namespace

LangFile::LangFile(const char* langName) : mLangName(copyText(langName)) {}

LangFile::~LangFile()
{
   release();
   memFree(mLangName);
   memFree(mLangFile);
}

bool LangFile::load(Stream* stream) { return loadFrom(stream, mLangFile); }

bool LangFile::loadFrom(Stream* stream, const char* sourceName)
{
   release();
   if (stream->getStatus() == Stream::StreamEOS)
      return true;

   const char* source = sourceName ? sourceName : "a language stream";
   const bool sized = stream->hasCapability(Stream::StreamPosition);
   for (;;)
   {
      U8 length = 0;
      U8 bytes[ShortStringSize] = {};
      // The read that meets the end still adds its string, the empty text:
      // a stream that reports its end only on the read after the last
      // record gives one more id than it has records.
      if (stream->read(&length) && stream->getStatus() == Stream::StreamOk)
      {
         // Tested before the body is read: a length of 10 with 6 bytes left fails the whole load.
         if (sized && length > bytesLeft(stream))
         {
            Log::errorf("LangFile::load - string %u of %s is cut short by the end of the file",
                        getNumStrings(), source);
            release();
            return false;
         }
         stream->read(length, bytes);
      }
      else
         length = 0;

      const Stream::Status status = stream->getStatus();
      if (status != Stream::StreamOk && status != Stream::StreamEOS)
      {
         Log::errorf("LangFile::load - unable to read %s (%s)", source,
                     Stream::getStatusString(status));
         release();
         return false;
      }
      char text[ShortStringSize];
      latin1ToUTF8(bytes, length, text);
      addString(text);
      if (status != Stream::StreamOk)
         return true;
   }
}

bool LangFile::load(const char* path)
{
   Stream* stream = ResourceFacade::openStream(path);
   if (!stream)
      return false;
   const bool loaded = loadFrom(stream, path);
   ResourceFacade::closeStream(stream);
   return loaded;
}

bool LangFile::save(Stream* stream)
{
   if (mStringTable.empty())
      return false;
   for (char* text : mStringTable)
   {
      U8 bytes[ShortStringSize - 1];
      // The limit of 255 characters keeps the count within its length byte. An empty entry is
      // still written, as length 0, so that the strings after it keep their ids.
      const U32 count = text ? utf8ToLatin1(text, bytes) : 0;
      stream->write(U8(count));
      if (count > 0)
         stream->write(count, bytes);
   }
   return true;
}

bool LangFile::save(const char* path)
{
   if (mStringTable.empty())
      return false;
   FileStream stream;
   if (!ResourceFacade::openFileForWrite(stream, path, FileStream::ModeWrite))
      return false;
   return save(&stream);
}

U32 LangFile::addString(const char* text)
{
   mStringTable.push_back(copyText(text));
   return mStringTable.size() - 1;
}

void LangFile::setString(U32 id, const char* text)
{
   // NoString is the largest U32, so id + 1 below would wrap to 0.
   if (id == NoString)
      return;
   if (id >= mStringTable.size())
   {
      const U32 first = mStringTable.size();
      // With 3 strings and id 5 the table grows by 5 + 1 - 3 = 3. Slots 3 to 5 are then cleared,
      // because replaceText frees whatever pointer it finds in a slot.
      mStringTable.increment(id + 1 - first);
      for (U32 i = first; i <= id; ++i)
         mStringTable[i] = nullptr;
   }
   replaceText(mStringTable[id], text);
}

const char* LangFile::getString(U32 id) const
{
   return id < mStringTable.size() ? mStringTable[id] : nullptr;
}

// Pointers obtained from getString are invalid after this. The language's name and path stay, so
// ensureLoaded can read the strings again.
void LangFile::release()
{
   for (char* text : mStringTable)
      memFree(text);
   mStringTable.clear();
   mStringTable.compact();
}

void LangFile::unloadIfFile()
{
   if (!mStringTable.empty() && mLangFile)
      release();
}

bool LangFile::ensureLoaded()
{
   if (!mStringTable.empty())
      return true;
   return mLangFile && load(mLangFile);
}

void LangFile::reloadNow()
{
   // Changes made through addString or setString are lost here when there is a file; without one
   // the table stays as it is.
   unloadIfFile();
   if (mStringTable.empty() && mLangFile)
      load(mLangFile);
}

void LangFile::setLangName(const char* name) { replaceText(mLangName, name); }

void LangFile::setLangFile(const char* path) { replaceText(mLangFile, path); }
