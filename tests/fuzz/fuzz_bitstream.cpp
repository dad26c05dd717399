// Arbitrary packet bytes through every BitStream read operation (runs of
// flags and empty strings, texts read against a likely one), in an order
// and with widths chosen by the input.  The first byte gives the number of
// operation bytes that follow; the rest is the packet, held in a block of
// exactly its size so that a read past it is caught.
#include "console/consoleObject.h"
#include "core/bitStream.h"
#include "math/mMatrix.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   if (size < 1 || size > 4096)
      return 0;
   const size_t opCount = data[0] % 64;
   if (size < 1 + opCount)
      return 0;
   const uint8_t* ops = data + 1;
   std::vector<U8> packet(data + 1 + opCount, data + size);

   BitStream s(packet.data(), S32(packet.size()));
   char strings[256] = {};
   for (size_t i = 0; i < opCount; ++i)
   {
      const U32 op = ops[i] % 19;
      const S32 width = S32(ops[i] >> 3);  // 0 to 31
      switch (op)
      {
      case 0: s.readFlag(); break;
      case 1: s.readInt(width + 1); break;
      case 2: s.readSignedInt(width + 1); break;
      case 3: s.readFloat(width + 1); break;
      case 4: s.readSignedFloat(width + 1); break;
      case 5:
      {
         Point3F p;
         s.readCompressedPoint(&p);
         break;
      }
      case 6:
      {
         MatrixF m;
         s.readAffineTransform(&m);
         break;
      }
      case 7:
      {
         Point3F n;
         s.readNormalVector(&n, width);
         break;
      }
      case 8:
      {
         Point3F n;
         s.readNormalVector(&n, width, S32(ops[i] & 7) + 1);
         break;
      }
      case 9:
      {
         char text[256];
         s.readString(text);
         if (strnlen(text, 256) >= 256 || strnlen(strings, 256) >= 256)
            abort();
         break;
      }
      case 10:
      {
         const S32 id = AbstractClassRep::readClassId(&s, U32(width % 4), U32(width / 4 % 5));
         if (id < -1)
            abort();
         break;
      }
      case 11:
      {
         const S32 bits = width * 5;
         std::vector<U8> out(size_t(bits + 7) / 8 + 1);
         s.readBits(bits, out.data());
         break;
      }
      case 12:
      {
         std::vector<U8> out(size_t(width) + 1);
         s.read(U32(width), out.data());
         break;
      }
      case 13:
         if (width & 1)
            s.setCompressionPoint(Point3F(F32(width), -1, 2));
         else
            s.clearCompressionPoint();
         break;
      case 14: s.setStringBuffer((width & 1) ? strings : nullptr); break;
      case 15: s.setPosition(U32(width) * 3); break;
      case 16:
      {
         BitStream::FlagReader flags(&s);
         for (S32 f = 0; f <= width; ++f)
            flags.take();
         flags.end();
         break;
      }
      case 17: s.skipEmptyStrings(s.emptyStringsAhead(width % (BitStream::MaxEmptyRun + 2))); break;
      case 18:
      {
         BitStream::CodedText likely;
         likely.set((width & 1) ? strings : "BenchBubble");
         char text[256];
         s.readString(text, likely);
         if (strnlen(text, 256) >= 256 || strnlen(strings, 256) >= 256)
            abort();
         break;
      }
      }
   }
   return 0;
}
