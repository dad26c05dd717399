// Remote commands: how the scripts at the two ends of a game connection
// talk.  commandToServer(tag, args...) on the client runs the script
// function "serverCmd" + the tag's text on the server, with the id of the
// server's connection object for that client first; commandToClient(client,
// tag, args...) on the server runs "clientCmd" + the text on that client.
//
// A command travels as one ordered, guaranteed RemoteCommandEvent: the
// entry count in 5 bits, then each entry (the command, then the arguments)
// in the connection's compact string form (netStringPack.cpp).  A tagged
// string travels as a slot of the connection's string map, announced to the
// peer before the event that uses it, so each distinct text crosses once;
// the receiver turns the slot back into the string and fills the string's
// "%1" to "%9" from the entries after it.
//
// The function to run is looked up by its exact name, never evaluated, and
// every argument reaches it as a value.
#include "console/console.h"
#include "console/sim.h"
#include "core/bitStream.h"
#include "platform/platform.h"
#include "sim/connectionStringTable.h"
#include "sim/gameConnection.h"
#include "sim/netEvent.h"
#include "sim/netStringTable.h"

namespace {

constexpr S32 MaxRemoteCommandArgs = 20;
constexpr S32 CommandArgsBits = 5;
/// Bytes of an entry as unpacked and as expanded.
constexpr U32 EntryBufferSize = 1024;

bool isTagText(const char* text) { return text[0] == NetStringTable::TagPrefix; }

/// The slot a received tag entry names: the byte 1 and a decimal number 0
/// to 31, nothing else; -1 for any other text.
S32 parseSlot(const char* text)
{
   const char* digits = text + 1;
   S32 slot = 0;
   U32 count = 0;
   for (; digits[count] >= '0' && digits[count] <= '9'; ++count)
   {
      if (count == 2)
         return -1;
      slot = slot * 10 + (digits[count] - '0');
   }
   if (count == 0 || digits[count] != 0 || slot >= S32(ConnectionStringTable::EntryCount))
      return -1;
   return slot;
}

} // namespace

class RemoteCommandEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   RemoteCommandEvent() = default;

   /// Entry i of argv goes out as it is, or, for a tag text, as the slot
   /// the connection's map holds the string in; the string is held until
   /// the event goes.  A tag that names no live string is in no slot: it
   /// goes as an empty text, since any slot number would name another
   /// string at the peer.
   RemoteCommandEvent(NetConnection* connection, S32 argc, const char** argv) : mArgc(argc)
   {
      ConnectionStringTable* table = connection->getStringTable();
      for (S32 i = 0; i < argc; ++i)
      {
         if (!isTagText(argv[i]))
         {
            mArgv[i + 1] = strDuplicate(argv[i]);
            continue;
         }
         mTagv[i + 1] = NetStringHandle(NetStringTable::parseTag(argv[i]));
         S32 slot = table ? table->getNetSendId(mTagv[i + 1].getIndex()) : 0;
         char text[NetStringTable::TagTextSize] = "";
         if (slot >= 0)
            NetStringTable::formatTag(text, U32(slot));
         mArgv[i + 1] = strDuplicate(text);
      }
   }

   ~RemoteCommandEvent() override
   {
      for (char* entry : mArgv)
         memFree(entry);
   }

   void write(NetConnection* connection, BitStream* stream) override { pack(connection, stream); }

   void pack(NetConnection* connection, BitStream* stream) override
   {
      stream->writeInt(mArgc, CommandArgsBits);
      for (S32 i = 0; i < mArgc; ++i)
         connection->packString(stream, mArgv[i + 1]);
   }

   void unpack(NetConnection* connection, BitStream* stream) override
   {
      mArgc = stream->readInt(CommandArgsBits);
      if (mArgc > MaxRemoteCommandArgs)
      {
         mArgc = 0;
         NetConnection::setLastError("Invalid packet.");
         return;
      }
      char buffer[EntryBufferSize];
      for (S32 i = 0; i < mArgc; ++i)
      {
         connection->unpackString(stream, buffer);
         mArgv[i + 1] = strDuplicate(buffer);
         if (isTagText(buffer) && parseSlot(buffer) < 0)
         {
            NetConnection::setLastError("Invalid packet.");
            return;
         }
      }
   }

   void process(NetConnection* connection) override
   {
      if (mArgc < 1)
         return;
      // Backwards, so that the entries a tag is filled from are expanded
      // already.
      ConnectionStringTable* table = connection->getStringTable();
      for (S32 i = mArgc - 1; i >= 0; --i)
      {
         char*& entry = mArgv[i + 1];
         if (!isTagText(entry))
            continue;
         U32 id = table ? table->lookupString(U32(parseSlot(entry))) : 0;
         char expanded[EntryBufferSize];
         gNetStringTable->expandString(id, expanded, sizeof(expanded), U32(mArgc - 1 - i),
                                       const_cast<const char**>(mArgv + i + 2));
         memFree(entry);
         entry = strDuplicate(expanded);
      }

      // The command is the text of the tag in entry 1 (what follows its
      // first blank); an entry 1 that is no tag names no command.
      const char* command = mArgv[1];
      const char* blank = strFindCharConst(command, ' ');
      if (!isTagText(command) || !blank)
         return;
      bool toClient = connection->isConnectionToServer();
      char name[EntryBufferSize + 16];
      strFormat(name, sizeof(name), "%s%s", toClient ? "clientCmd" : "serverCmd", blank + 1);

      // A name that names no function is not even interned: a peer cannot
      // grow the string table by sending made-up commands.
      if (!Con::isFunction(name))
      {
         Con::warnfCategory(Con::Script, "%s: Unknown command.", name);
         return;
      }
      char connectionId[16];
      strFormat(connectionId, sizeof(connectionId), "%d", S32(connection->getId()));
      const char* call[MaxRemoteCommandArgs + 2] = {name};
      S32 count = 1;
      if (!toClient)
         call[count++] = connectionId;
      for (S32 i = 2; i <= mArgc; ++i)
         call[count++] = mArgv[i];
      Con::executeGlobal(count, call);
   }

   DECLARE_CONOBJECT(RemoteCommandEvent);

private:
   S32 mArgc = 0;
   /// Slot 0 unused; 1 to argc the command and the arguments.
   char* mArgv[MaxRemoteCommandArgs + 1] = {};
   NetStringHandle mTagv[MaxRemoteCommandArgs + 1];
};

IMPLEMENT_CO_NETEVENT(RemoteCommandEvent, 0);

namespace {

void sendRemoteCommand(NetConnection* connection, S32 argc, const char** argv)
{
   if (!isTagText(argv[0]))
   {
      Con::errorf("Remote Command Error - command must be a tag.");
      return;
   }
   while (argc > 1 && !argv[argc - 1][0])
      argc--;
   for (S32 i = 0; i < argc; ++i)
      connection->validateSendString(argv[i]);
   connection->postNetEvent(new RemoteCommandEvent(connection, argc, argv));
}

} // namespace

ConsoleFunction(commandToServer, void, 2, 21, "")
{
   if (GameConnection* connection = GameConnection::getConnectionToServer())
      sendRemoteCommand(connection, argc - 1, argv + 1);
}

ConsoleFunction(commandToClient, void, 3, 22, "")
{
   NetConnection* connection;
   if (Sim::findObject(argv[1], connection))
      sendRemoteCommand(connection, argc - 2, argv + 2);
}
