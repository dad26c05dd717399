#include "core/crc.h"

#include "core/stream.h"

namespace {

struct CrcTable
{
   U32 entries[256];
   CrcTable()
   {
      for (U32 i = 0; i < 256; ++i)
      {
         U32 v = i;
         for (int bit = 0; bit < 8; ++bit)
            v = (v & 1) ? (v >> 1) ^ 0xEDB88320u : v >> 1;
         entries[i] = v;
      }
   }
};

const U32* crcTable()
{
   static const CrcTable table;
   return table.entries;
}

} // namespace

U32 calculateCRC(const void* buffer, S32 len, U32 crcVal)
{
   const U32* table = crcTable();
   const U8* bytes = static_cast<const U8*>(buffer);
   for (S32 i = 0; i < len; ++i)
      crcVal = (crcVal >> 8) ^ table[(crcVal ^ bytes[i]) & 0xFF];
   return crcVal;
}

U32 calculateCRCStream(Stream* stream, U32 crcVal)
{
   enum { ReadSize = 4096 };
   // A failed read is not detected; the buffer starts zeroed so that the
   // result is at least the same on every run.
   U8 buffer[ReadSize] = {};
   stream->setPosition(0);
   U32 size = stream->getStreamSize();
   U32 reads = U32((U64(size) + ReadSize - 1) / ReadSize);
   for (U32 i = 0; i < reads; ++i)
   {
      U32 len = (i + 1 == reads) ? size - i * ReadSize : U32(ReadSize);
      stream->read(len, buffer);
      crcVal = calculateCRC(buffer, S32(len), crcVal);
   }
   stream->setPosition(0);
   return crcVal;
}
