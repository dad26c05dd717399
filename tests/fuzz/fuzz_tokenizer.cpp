// Any bytes as a tokenizer's file: read every token with and without line
// crossing, step back, jump and search.  Open quotes and missing tokens are
// reported to a sink that only counts them.
#include "core/memStream.h"
#include "core/tokenizer.h"
#include "platform/platformAssert.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct CountingSink : PlatformAssert
{
   U32 count = 0;
   bool process(Type, const char*, U32, const char*) override
   {
      ++count;
      return false;
   }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool started = (installAssertSink(new CountingSink), true);
   (void)started;
   if (size > 65536)
      return 0;
   std::vector<U8> bytes(data, data + size);
   MemStream stream(U32(bytes.size()), bytes.data());
   Tokenizer tok;
   if (!tok.openFile(&stream))
      abort();

   // Mixed reads: line crossing on and off, stepping back now and then.
   U32 steps = 0;
   bool crossLine = true;
   while (!tok.endOfFile() && steps++ < 4 * size + 8)
   {
      U32 before = tok.getCurrentPos();
      bool more = tok.advanceToken(crossLine, steps % 7 == 0);
      if (strlen(tok.getToken()) > Tokenizer::MaxTokenLength)
         abort();
      // Stopped at a line break: cross it next time.
      crossLine = (!more && tok.getCurrentPos() == before) || steps % 3 != 0;
      if (steps % 5 == 0)
         tok.stepBack();
   }

   // Crossing lines, every read moves forward by at least one byte.
   tok.reset();
   U32 reads = 0;
   while (!tok.endOfFile())
   {
      tok.advanceToken(true);
      if (++reads > size + 1)
         abort();
   }

   if (size > 0)
   {
      tok.setCurrentPos(U32(data[0]) % U32(size));
      char text[8] = {};
      memcpy(text, data, size < 7 ? size : 7);
      tok.findToken(text);
   }
   return 0;
}
