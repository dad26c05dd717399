// Any bytes as the string encodings a peer sends: each step reads two bits
// that choose what follows (a string argument, a tagged-string handle or a
// string announcement, processed as it would be on arrival) until the bytes
// run out.  The connection translates strings, so announcements fill its
// map and handles resolve through it.
#include "core/bitStream.h"
#include "sim/connectionStringTable.h"

#include "fuzzNet.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool started = (startNetFuzzing(), true);
   (void)started;

   std::vector<U8> bytes(data, data + size);
   BitStream stream(bytes.data(), S32(bytes.size()));
   NetConnection* connection = new NetConnection;
   connection->setTranslatesStrings(true);

   std::vector<NetStringHandle> held;
   while (stream.isValid() && stream.getCurPos() + 2 <= size * 8)
   {
      switch (stream.readInt(2))
      {
      case 0:
      case 3:
      {
         char text[1024];
         connection->unpackString(&stream, text);
         // What arrived must go out again in some form.
         std::vector<U8> out(1100);
         BitStream again(out.data(), S32(out.size()));
         connection->packString(&again, text);
         break;
      }
      case 1:
         held.push_back(connection->unpackNetStringHandle(&stream));
         break;
      case 2:
      {
         NetStringEvent* event = new NetStringEvent;
         event->incRef();
         event->unpack(connection, &stream);
         if (stream.isValid())
            event->process(connection);
         event->decRef();
         break;
      }
      }
   }
   held.clear();
   delete connection;
   return 0;
}
