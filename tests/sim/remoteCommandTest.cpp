// Remote commands between the ends of a local game connection pair, and
// what a receiver makes of damaged or hostile ones.
#include "gameTestHelpers.h"

#include "console/console.h"
#include "console/consoleObject.h"
#include "sim/netEvent.h"
#include "sim/netStringTable.h"

#include <string>
#include <vector>

namespace {

/// The arguments the last call of serverCmdTestRecord received.
std::vector<std::string>& recorded()
{
   static std::vector<std::string> args;
   return args;
}

} // namespace

ConsoleFunction(serverCmdTestRecord, void, 1, 40, "")
{
   recorded().assign(argv + 1, argv + argc);
}

namespace {

std::string tagText(const char* text)
{
   char tag[NetStringTable::TagTextSize];
   NetStringTable::formatTag(tag, gNetStringTable->addString(text));
   return tag;
}

struct RemoteCommands : GamePair
{
   /// A received command event built from raw entries: each is a text sent
   /// as a plain string (type 1), so a peer may put anything in it.
   std::vector<U8> entries(S32 argc, const std::vector<std::string>& texts)
   {
      std::vector<U8> bytes(8192);
      BitStream stream(bytes.data(), S32(bytes.size()));
      stream.writeInt(argc, 5);
      for (const std::string& text : texts)
      {
         stream.writeInt(1, 2);
         stream.writeString(text.c_str());
      }
      bytes.resize(stream.getPosition());
      return bytes;
   }

   /// Unpacks and, when that succeeds, processes a command on the server
   /// end, as the event reader does (which refuses an event read past the
   /// packet's end).
   std::string receive(std::vector<U8> bytes)
   {
      NetEvent* event = dynamic_cast<NetEvent*>(ConsoleObject::create("RemoteCommandEvent"));
      EXPECT_NE(event, nullptr);
      BitStream stream(bytes.data(), S32(bytes.size()));
      NetConnection::clearLastError();
      event->unpack(server, &stream);
      if (!NetConnection::hasLastError() && !stream.isValid())
         NetConnection::setLastError("Invalid packet.");
      std::string error = NetConnection::getLastError();
      if (error.empty())
         event->process(server);
      delete event;
      NetConnection::clearLastError();
      return error;
   }
};

TEST_F(RemoteCommands, TwentyEntriesOfTwoHundredFiftyFiveCharacters)
{
   std::string tag = tagText("TestRecord");
   std::vector<std::string> args;
   std::vector<const char*> call = {"commandToServer", tag.c_str()};
   for (char letter = 'a'; letter < 'a' + 19; ++letter)
      args.push_back(std::string(255, letter));
   for (const std::string& arg : args)
      call.push_back(arg.c_str());
   recorded().clear();
   Con::executeGlobal(S32(call.size()), call.data());
   frame();
   ASSERT_EQ(recorded().size(), 20u);
   EXPECT_EQ(recorded()[0], std::to_string(serverId));
   for (size_t i = 0; i < args.size(); ++i)
      EXPECT_EQ(recorded()[i + 1], args[i]);
}

TEST_F(RemoteCommands, ATagOfNoLiveStringArrivesEmpty)
{
   std::string command = tagText("TestRecord");
   std::string other = tagText("other text");
   // An id no string has, and one of a string that is gone.
   std::string unknown = "\x01" "99999";
   U32 goneId = gNetStringTable->addString("gone soon");
   gNetStringTable->removeString(goneId);
   char gone[NetStringTable::TagTextSize];
   NetStringTable::formatTag(gone, goneId);

   for (const std::string& dead : {unknown, std::string(gone)})
   {
      SCOPED_TRACE(dead.substr(1));
      recorded().clear();
      Con::executef("commandToServer", command.c_str(), other.c_str(), dead.c_str(), "last");
      frame();
      ASSERT_EQ(recorded().size(), 4u);
      EXPECT_EQ(recorded()[2], "");
      EXPECT_EQ(recorded()[3], "last");

      // As the command it names none.
      ConsoleCapture capture;
      recorded().clear();
      Con::executef("commandToServer", dead.c_str(), "1");
      frame();
      EXPECT_TRUE(recorded().empty());
      EXPECT_TRUE(capture.texts().empty());
   }
}

TEST_F(RemoteCommands, ArgumentsArriveAsValues)
{
   std::string tag = tagText("TestRecord");
   const char* hostile = "\"; quit(); echo(\"";
   recorded().clear();
   Con::executef("commandToServer", tag.c_str(), hostile, "-2147483648", "12", "", "x\\n");
   frame();
   EXPECT_EQ(recorded(), (std::vector<std::string>{std::to_string(serverId), hostile, "-2147483648",
                                                   "12", "", "x\\n"}));
}

TEST_F(RemoteCommands, DamagedEventsAreRefused)
{
   const struct
   {
      const char* what;
      S32 argc;
      std::vector<std::string> texts;
   } cases[] = {
      {"more than 20 entries", 21, std::vector<std::string>(21, "x")},
      {"31 entries", 31, {}},
      {"a slot beyond 31", 1, {"\x01" "32"}},
      {"a slot of three digits", 1, {"\x01" "007"}},
      {"a tag without a number", 1, {"\x01"}},
      {"a tag with a text", 1, {"\x01" "abc"}},
      {"entries missing", 3, {"\x01" "1"}},
   };
   for (const auto& c : cases)
      EXPECT_EQ(receive(entries(c.argc, c.texts)), "Invalid packet.") << c.what;
}

TEST_F(RemoteCommands, OnlyATagNamesACommandAndOnlyByItsExactName)
{
   ConsoleCapture capture;
   // Entry 1 that is no tag runs nothing.
   EXPECT_EQ(receive(entries(2, {"TestRecord", "1"})), "");
   EXPECT_TRUE(capture.texts().empty());

   // A slot with nothing mapped names "<NULL>".
   EXPECT_EQ(receive(entries(1, {"\x01" "31"})), "");
   EXPECT_EQ(capture.texts(), std::vector<std::string>{"serverCmd<NULL>: Unknown command."});

   // A text that is no identifier finds no function; nothing is evaluated.
   capture.clear();
   Con::setVariable("remoteHostile", "");
   std::string tag = tagText("x(); $remoteHostile = 1; //");
   Con::executef("commandToServer", tag.c_str());
   frame();
   EXPECT_EQ(capture.texts(),
             std::vector<std::string>{"serverCmdx(); $remoteHostile = 1; //: Unknown command."});
   EXPECT_STREQ(Con::getVariable("remoteHostile"), "");
}

TEST_F(RemoteCommands, TagArgumentsAreFilledFromTheEntriesAfterThem)
{
   std::string command = tagText("TestRecord");
   std::string wins = tagText("%1 wins over %2");
   recorded().clear();
   Con::executef("commandToServer", command.c_str(), wins.c_str(), "guard", "thief");
   frame();
   ASSERT_EQ(recorded().size(), 4u);
   std::string expected = "\x01" + std::to_string(NetStringTable::parseTag(wins.c_str())) +
                          " guard wins over thief";
   EXPECT_EQ(recorded()[1], expected);
   EXPECT_EQ(recorded()[2], "guard");
}

} // namespace
