// The texture reports and the script functions of textures and resource purging.
#include "console/console.h"
#include "core/fileStream.h"
#include "core/resourceManager.h"
#include "dgl/gBitmap.h"
#include "dgl/textureManager.h"
#include "platform/platform.h"

#include <algorithm>
#include <vector>

namespace {

/// Large textures first, and among equal sizes the most used: vmem in whole
/// KiB times 1000, plus the holders.
S64 reportKey(const TextureObject* object)
{
   // The division drops the part below one KiB: 2048 and 3000 bytes with 3 holders both give 2003.
   // Holders stay below the size only up to 999, since 1000 of them weigh as much as one KiB.
   // Widening to S64 comes first because the product can exceed the S32 range.
   return S64(object->vmem / 1024) * 1000 + object->refCount;
}

} // namespace

void TextureManager::dumpStats(bool tabSeparated)
{
   std::vector<TextureObject*> objects;
   // The list runs newest first, and the stable sort below keeps that order among objects with
   // equal keys.
   for (TextureObject* object = getFirst(); object; object = object->next)
      objects.push_back(object);
   std::stable_sort(objects.begin(), objects.end(), [](TextureObject* a, TextureObject* b) {
      return reportKey(a) > reportKey(b);
   });

   FileStream stream;
   // A failed open does not end the report: the loop still adds up the sizes and the console still
   // gets its summary line.
   const bool open = stream.open("./texture_dump.txt", FileStream::ModeWrite);
   if (open && tabSeparated)
   {
      static const char Header[] =
         "index\tname\tdimension\tsize\ttype\tformat\tmipmaps\trefCount\tglobj\tvmem\n";
      // The size of the array includes the terminating null, which must not end up in the file.
      stream.write(U32(sizeof(Header) - 1), Header);
   }

   U32 total = 0;
   char line[512];
   S32 index = 1;
   for (const TextureObject* object : objects)
   {
      total += object->vmem;
      const char* name = object->name ? object->name : "nil";
      const char* format = object->bitmap ? GBitmap::getFormatName(object->bitmap->getFormat())
                                          : "NIL";
      const S32 mips = object->bitmap ? S32(object->bitmap->getNumMipLevels()) : 0;
      if (tabSeparated)
         strFormat(line, sizeof(line), "%i\t%s\t%ix%i\t%i\t%s\t%s\t%i\t%i\t%i\t%s\n", index, name,
                   object->texWidth, object->texHeight, S32(object->vmem),
                   getTypeName(object->type), format, mips, object->refCount,
                   S32(object->handle), "false");
      else
      {
         char size[32];
         formatByteSize(size, sizeof(size), object->vmem);
         strFormat(line, sizeof(line),
                   "%4i) name: %-75s dim: %4ix%4i space: %8s type: %-16s format: %-10s mipmaps: "
                   "%3i refCount: %3i globj: %4i vmem: %-5s\n",
                   index, name, object->texWidth, object->texHeight, size,
                   getTypeName(object->type), format, mips, object->refCount,
                   S32(object->handle), "false");
      }
      if (open)
         stream.write(U32(strLength(line)), line);
      ++index;
   }
   stream.close();

   char size[32];
   formatByteSize(size, sizeof(size), total);
   Con::printf("> %s in %i textures", size, S32(objects.size()));
}

void TextureManager::dumpDictionaryStats()
{
   static const char Rule[] = "------------------------------------------------";
   Con::printf("TextureDictionary hash table dump.");
   Con::printf("%s", Rule);
   std::vector<S32> lengths(BucketCount, 0);
   // Chain lengths are counted from the object list instead of by walking the buckets. The
   // remainder by 1024 equals the low 10 bits of the hash, so a hash of 1030 counts for bucket 6.
   for (TextureObject* object = getFirst(); object; object = object->next)
      ++lengths[object->hash % BucketCount];
   for (U32 bucket = 0; bucket < BucketCount; ++bucket)
      if (lengths[bucket])
         Con::printf("%-4i) %i", S32(bucket), lengths[bucket]);
   Con::printf("%s", Rule);
}

// --- script functions ---------------------------------------------------------------------

ConsoleFunction(flushTextureCache, void, 1, 1, "flushTextureCache()")
{
   // The order matters: the device textures are dropped first and then rebuilt from the bitmaps
   // the objects keep. Objects and their holders survive, and no image file is read again.
   TextureManager::zombify();
   TextureManager::resurrect();
}

ConsoleFunction(dumpTextureStats, void, 2, 2, "dumpTextureStats(tabSeparated)")
{
   TextureManager::dumpStats(strToBool(argv[1]));
}

ConsoleFunction(dumpTextureDictionaryStats, void, 1, 1, "dumpTextureDictionaryStats()")
{
   TextureManager::dumpDictionaryStats();
}

ConsoleFunction(FlagResourcesForPurge, void, 1, 1, "FlagResourcesForPurge()")
{
   // This only marks textures. Whatever is acquired again afterwards loses its mark, as when a new
   // level reuses a texture of the last one.
   TextureManager::flagForPurge();
}

ConsoleFunction(PurgeResources, void, 1, 1, "PurgeResources()")
{
   ResourceMgr::getShared()->purgeUnreferenced();
   // Passing false frees every texture without holders, whether or not it was flagged; textures
   // still held stay, flagged or not.
   TextureManager::flush(false);
}
