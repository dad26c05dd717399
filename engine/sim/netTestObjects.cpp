// Objects that exercise the network paths from script: SimpleMessageEvent
// carries one text to the peer, which prints it; SimpleNetObject is a
// scope-always ghost with one text, which every client prints when an update
// brings it.
#include "console/console.h"
#include "console/simObject.h"
#include "core/bitStream.h"
#include "platform/platform.h"
#include "sim/netEvent.h"
#include "sim/netObject.h"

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

class SimpleNetObject : public NetObject
{
   typedef NetObject Parent;

public:
   enum : U32
   {
      MessageSize = 256,
      MessageMask = 1 << 1,
   };

   SimpleNetObject()
   {
      mNetFlags |= ScopeAlways | Ghostable;
      strCopy(mMessage, "Hello World!");
   }

   /// Keeps the first 255 characters.
   void setMessage(const char* message)
   {
      setMaskBits(MessageMask);
      strCopyN(mMessage, message, MessageSize - 1);
      mMessage[MessageSize - 1] = 0;
   }

   U32 packUpdate(NetConnection*, U32, BitStream* stream) override
   {
      stream->writeString(mMessage);
      return 0;
   }

   void unpackUpdate(NetConnection*, BitStream* stream) override
   {
      char message[MessageSize];
      stream->readString(message);
      // An update cut short is no message: the connection refuses the packet.
      if (!stream->isValid())
         return;
      strCopy(mMessage, message);
      Con::printf("Got message: %s", mMessage);
   }

   DECLARE_CONOBJECT(SimpleNetObject);

private:
   char mMessage[MessageSize];
};

IMPLEMENT_CO_NETOBJECT(SimpleNetObject);

ConsoleMethod(SimpleNetObject, setMessage, void, 3, 3, "") { object->setMessage(argv[2]); }
