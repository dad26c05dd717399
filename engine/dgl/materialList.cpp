// MaterialList: names, their textures and the two stream forms.
#include "dgl/materialList.h"

#include "console/console.h"
#include "core/stream.h"
#include "platform/platform.h"

namespace {

/// The first byte of the counted form.
constexpr U8 CountedForm = 1;
/// Text lines hold at most this many characters.
constexpr U32 MaxLineLength = 1023;
/// "folder/name" is built in a buffer of this size.
constexpr U32 MaxPathLength = 512;

} // namespace

MaterialList::MaterialList() = default;

// The resource base starts afresh instead of being copied, so the new list takes over none of the
// base's state, only the members named here.
MaterialList::MaterialList(const MaterialList& other)
    : ResourceObj(), mNames(other.mNames), mTextures(other.mTextures), mClamp(other.mClamp),
      mTextureType(other.mTextureType)
{
}

MaterialList::MaterialList(U32 count, const char* const* names)
{
   free();
   for (U32 i = 0; i < count; ++i)
      addMaterial(names[i]);
}

MaterialList::~MaterialList() { free(); }

// Names and textures are parallel lists, so both grow together and one index serves both. A null
// name is stored as an empty one, which keeps its index but is never loaded.
U32 MaterialList::addMaterial(const char* name)
{
   mNames.emplace_back(name ? name : "");
   mTextures.emplace_back();
   return U32(mNames.size() - 1);
}

void MaterialList::free()
{
   mNames.clear();
   mTextures.clear();
}

// Entries that already have a bitmap are skipped, so calling this again retries just those that
// failed.
void MaterialList::loadMaterial(U32 index, const char* folder)
{
   if (index >= size() || mTextures[index].getBitmap() || mNames[index].empty())
      return;
   const char* name = mNames[index].c_str();
   if (!folder)
   {
      mTextures[index].load(name, mTextureType, mClamp);
      return;
   }
   char path[MaxPathLength];
   strFormat(path, sizeof(path), "%s/%s", folder, name);
   mTextures[index].load(path, mTextureType, mClamp);
}

// A failure does not stop the loop: the rest are still tried, and the result is false if a named
// material has no bitmap.
bool MaterialList::load(const char* folder)
{
   bool all = true;
   for (U32 i = 0; i < size(); ++i)
   {
      loadMaterial(i, folder);
      if (!mNames[i].empty() && !mTextures[i].getBitmap())
         all = false;
   }
   return all;
}

// Keeps what follows the last slash or backslash, so base/skins/rock is stored as rock.
void MaterialList::addStoredName(const char* stored)
{
   const char* name = stored;
   for (const char* p = stored; *p; ++p)
      if (*p == '/' || *p == '\\')
         name = p + 1;
   addMaterial(name);
}

// Earlier materials are dropped before reading, so they are gone even if the read fails.
bool MaterialList::read(Stream& stream)
{
   free();
   return readNames(stream, true);
}

bool MaterialList::readNames(Stream& stream, bool report)
{
   U8 first;
   if (!stream.read(&first))
      return false;
   // The form is known only after its first byte is consumed, so the text reader is handed that
   // byte as the start of its first name.
   return first == CountedForm ? readCounted(stream, report) : readText(stream, first);
}

bool MaterialList::readCounted(Stream& stream, bool report)
{
   U32 count;
   if (!stream.read(&count))
   {
      if (report)
         Con::errorf("MaterialList::read: the material count is missing");
      return false;
   }
   // Every name takes at least two bytes (its length and one character), so
   // a count the rest of the stream cannot hold is refused before anything
   // is allocated.
   if (stream.hasCapability(Stream::StreamPosition))
   {
      // Clamping the position to the size keeps the unsigned subtraction from wrapping to a huge
      // number.
      const U32 left =
         stream.getStreamSize() - std::min(stream.getPosition(), stream.getStreamSize());
      // With 100 bytes left, 50 materials pass and 51 do not; halving left rather than doubling
      // count avoids overflow.
      if (count > left / 2)
      {
         if (report)
            Con::errorf("MaterialList::read: %u materials cannot fit in the %u bytes left", count,
                     left);
         return false;
      }
   }
   for (U32 i = 0; i < count; ++i)
   {
      char name[256];
      stream.readString(name);
      if (stream.getStatus() != Stream::StreamOk)
      {
         if (report)
            Con::errorf("MaterialList::read: the list ends inside material %u", i);
         free();
         return false;
      }
      if (!name[0])
      {
         if (report)
            Con::errorf("MaterialList::read: material %u has no name", i);
         free();
         return false;
      }
      addStoredName(name);
   }
   return true;
}

bool MaterialList::readText(Stream& stream, U8 firstByte)
{
   // The first byte opens the first line.  An empty first line, or a 0
   // byte, is an empty list.
   if (firstByte == 0 || firstByte == '\n' || firstByte == '\r')
      return true;
   char line[MaxLineLength + 1];
   U32 length = 0;
   line[length++] = char(firstByte);
   for (;;)
   {
      U8 c;
      if (length == MaxLineLength || !stream.read(&c) || stream.getStatus() == Stream::StreamEOS)
         break;
      if (c == '\n')
         break;
      if (c == '\r')
      {
         // A carriage return ends the line alone or with a newline after it; another byte belongs
         // to the next line, so the position goes back.
         const U32 before = stream.getPosition();
         U8 next;
         if (stream.read(&next) && stream.getStatus() != Stream::StreamEOS && next != '\n')
            stream.setPosition(before);
         break;
      }
      line[length++] = char(c);
   }
   line[length] = 0;

   // The first empty line ends the list, whatever follows it.
   while (line[0])
   {
      addStoredName(line);
      stream.readLine(reinterpret_cast<U8*>(line), sizeof(line));
   }
   const Stream::Status status = stream.getStatus();
   return status == Stream::StreamOk || status == Stream::StreamEOS;
}

bool MaterialList::write(Stream& stream) const
{
   stream.write(CountedForm);
   stream.write(U32(size()));
   // Names are limited to 255 characters, which with the terminator fill the 256-byte buffer of
   // readCounted.
   for (const std::string& name : mNames)
      stream.writeString(name.c_str(), 255);
   return stream.getStatus() == Stream::StreamOk;
}
