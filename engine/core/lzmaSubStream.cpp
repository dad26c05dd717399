#include "core/lzmaSubStream.h"

#include "platform/platform.h"

#include <lzma/LzmaDec.h>

namespace {

constexpr U32 InputBufferSize = 4096;

// A long repeat costs LZMA at least about 0.3 bits per 273 bytes, so no
// stream expands more than about 7100 to 1.  A member claiming more than this
// bound (with a margin) from what is left of its archive is damaged; refusing
// it keeps a lying size from reserving gigabytes.
constexpr U64 MaxLzmaRatio = 16384;

struct ScratchAlloc
{
   ISzAlloc functions;
   DecodeScratch* scratch;
};

void* scratchAlloc(void* p, size_t size)
{
   if (size > U32_MAX)
      return nullptr;
   return reinterpret_cast<ScratchAlloc*>(p)->scratch->alloc(U32(size));
}

void scratchFree(void*, void*)
{
   // Everything goes back when the decode's scratch scope ends.
}

} // namespace

bool LZMASubRStream::decodeMember(U32 unpackedSize)
{
   if (!canDecode())
      return false;

   Byte properties[LZMA_PROPS_SIZE];
   if (!mSource->read(LZMA_PROPS_SIZE, properties) || mSource->getStatus() != StreamOk)
      return false;
   if (unpackedSize > U64(sourceBytesLeft()) * MaxLzmaRatio + MaxLzmaRatio)
      return false;

   DecodeScratch scratch;
   ScratchAlloc alloc = {{scratchAlloc, scratchFree}, &scratch};
   CLzmaDec decoder;
   LzmaDec_Construct(&decoder);
   // Rejects lc > 8, lp > 4 and pb > 4.
   if (LzmaDec_AllocateProbs(&decoder, properties, LZMA_PROPS_SIZE, &alloc.functions) != SZ_OK)
      return false;

   Byte* input = static_cast<Byte*>(scratch.alloc(InputBufferSize));
   U8* block = allocMemberBlock(unpackedSize);
   if (!input || !block)
   {
      freeMemberBlock(block);
      return false;
   }

   // The whole member is the dictionary: every distance is checked against
   // what has been decoded so far.
   decoder.dic = block;
   decoder.dicBufSize = unpackedSize;
   LzmaDec_Init(&decoder);

   bool ok = true;
   SizeT inputPos = 0;
   SizeT inputSize = 0;
   while (decoder.dicPos < unpackedSize)
   {
      if (inputPos == inputSize)
      {
         U32 before = mSource->getPosition();
         mSource->read(InputBufferSize, input);
         Status status = mSource->getStatus();
         inputSize = mSource->getPosition() - before;
         inputPos = 0;
         if ((status != StreamOk && status != StreamEOS) || inputSize == 0 ||
             inputSize > InputBufferSize)
         {
            ok = false;
            break;
         }
      }
      SizeT consumed = inputSize - inputPos;
      SizeT decodedBefore = decoder.dicPos;
      ELzmaStatus lzmaStatus;
      SRes result = LzmaDec_DecodeToDic(&decoder, unpackedSize, input + inputPos, &consumed,
                                        LZMA_FINISH_ANY, &lzmaStatus);
      inputPos += consumed;
      if (result != SZ_OK || lzmaStatus == LZMA_STATUS_FINISHED_WITH_MARK)
      {
         ok = result == SZ_OK && decoder.dicPos == unpackedSize;
         break;
      }
      // A decoder that neither takes input nor makes output would spin.
      if (consumed == 0 && decoder.dicPos == decodedBefore && inputPos < inputSize)
      {
         ok = false;
         break;
      }
   }
   decoder.dic = nullptr;

   if (!ok || decoder.dicPos != unpackedSize)
   {
      freeMemberBlock(block);
      return false;
   }
   adoptBlock(block, unpackedSize);
   return true;
}
