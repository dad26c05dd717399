// Objects that exercise the network paths from script: SimpleMessageEvent
// carries one text to the peer, which prints it.
#include "console/console.h"
#include "console/simObject.h"
#include "core/bitStream.h"
#include "platform/platform.h"
#include "sim/netEvent.h"

class SimpleMessageEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   explicit SimpleMessageEvent(const char* message = nullptr)
       : mMessage(message ? strDuplicate(message) : nullptr)
   {
   }
   ~SimpleMessageEvent() override { memFree(mMessage); }

   void write(NetConnection* connection, BitStream* stream) override { pack(connection, stream); }
   void pack(NetConnection*, BitStream* stream) override { stream->writeString(mMessage); }
   void unpack(NetConnection*, BitStream* stream) override
   {
      char buffer[256];
      stream->readString(buffer);
      memFree(mMessage);
      mMessage = strDuplicate(buffer);
   }
   void process(NetConnection*) override
   {
      Con::printf("RMSG %d  %s", getSourceConnectionId(), mMessage ? mMessage : "");
   }

   DECLARE_CONOBJECT(SimpleMessageEvent);

private:
   char* mMessage;
};

IMPLEMENT_CO_NETEVENT(SimpleMessageEvent, 0);

ConsoleFunction(msg, void, 3, 3, "")
{
   NetConnection* connection;
   if (Sim::findObject(argv[1], connection))
      connection->postNetEvent(new SimpleMessageEvent(argv[2]));
}
