// The game connection: the connect request, the game's part of the packets
// with control and camera objects, black-out, the endings and their
// callbacks, the process lists driving moves, AI connections.
#include "gameTestHelpers.h"

#include "console/console.h"
#include "console/consoleObject.h"
#include "core/memStream.h"
#include "physics/vode.h"
#include "sim/netGhost.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

/// The callbacks the tests look at append "name args" lines to $gcLog.
void defineLoggingCallbacks()
{
   // Script functions stay defined for the whole process, so one evaluation serves all the
   // fixtures that call this.
   static bool defined = false;
   if (defined)
      return;
   defined = true;
   // onConnect joins seventeen parameters, %a to %q, with spaces. Parameters that are not passed
   // are empty but still get their space, which the expected logs have to include.
   Con::evaluate(
       "function gcLog(%line) { $gcLog = $gcLog @ %line @ \"\\n\"; }"
       "function GameConnection::initialControlSet(%this) { gcLog(\"initialControlSet\"); }"
       "function GameConnection::onConnectionTimedOut(%this) { gcLog(\"onConnectionTimedOut\"); }"
       "function GameConnection::onConnectionDropped(%this, %r) { gcLog(\"onConnectionDropped \" @ %r); }"
       "function GameConnection::onConnectionError(%this, %e) { gcLog(\"onConnectionError \" @ %e); }"
       "function GameConnection::onDrop(%this, %r) { gcLog(\"onDrop \" @ %r); }"
       "function GameConnection::onConnectRequestRejected(%this, %r) { gcLog(\"rejected \" @ %r); }"
       "function GameConnection::onConnect(%this, %a, %b, %c, %d, %e, %f, %g, %h, %i, %j, %k, %l, "
       "%m, %n, %o, %p, %q) { gcLog(\"onConnect \" @ %a SPC %b SPC %c SPC %d SPC %e SPC %f SPC %g "
       "SPC %h SPC %i SPC %j SPC %k SPC %l SPC %m SPC %n SPC %o SPC %p SPC %q); }");
}

// Reads and empties in one step, so a call returns what was logged since the one before. Calling
// it without using the result discards old lines.
std::string takeLog()
{
   std::string log = Con::getVariable("gcLog");
   Con::setVariable("gcLog", "");
   return log;
}

// --- the connect request ----------------------------------------------------------------

struct Request
{
   // The defaults form a request the server accepts when no password is set, so a test changes
   // just the field it is about.
   const char* game = "KXA DSKMOOR";
   U32 version = 12;
   U32 minimum = 12;
   const char* password = "";
   std::vector<std::string> args;
};

// The order of the writes is the format: class group, class checksum, game, version, lowest
// accepted version, password, argument count, arguments. It has to match readConnectRequest field
// by field.
std::vector<U8> writeRequest(const Request& r)
{
   std::vector<U8> bytes(32768);
   BitStream stream(bytes.data(), S32(bytes.size()));
   stream.write(U32(AbstractClassRep::NetClassGroupGame));
   // Taken from this process's own class table, which the reading end uses too, so the checksums
   // agree.
   stream.write(AbstractClassRep::getClassCRC(AbstractClassRep::NetClassGroupGame));
   stream.writeString(r.game);
   stream.write(r.version);
   stream.write(r.minimum);
   stream.writeString(r.password);
   stream.write(U32(r.args.size()));
   for (const std::string& arg : r.args)
      stream.writeString(arg.c_str());
   // Cut down to the bytes in use; otherwise the test that shortens requests would mostly be
   // trimming unused buffer.
   bytes.resize(stream.getPosition());
   return bytes;
}

/// The server's verdict on a request: "" when accepted, else the reason.
std::string judge(std::vector<U8> bytes, GameConnection** keep = nullptr)
{
   GameConnection* server = new GameConnection;
   server->registerObject();
   BitStream stream(bytes.data(), S32(bytes.size()));
   const char* reason = nullptr;
   bool accepted = server->readConnectRequest(&stream, &reason);
   // An accepted connection is handed to a caller that asks for it, who must then delete it. In
   // the other cases it is deleted here, and after a refusal *keep is left as it was.
   if (keep && accepted)
      *keep = server;
   else
      server->deleteObject();
   // The reason is read after the connection may have been deleted, so it must not point into the
   // connection. A refusal also has to set one, since a null pointer cannot become a std::string.
   return accepted ? "" : reason;
}

struct ConnectRequest : ::testing::Test
{
   void SetUp() override
   {
      defineLoggingCallbacks();
      // The password is a console global, so it is cleared before a test as well as after it.
      Con::setVariable("Pref::Server::Password", "");
   }
   void TearDown() override
   {
      Con::setVariable("Pref::Server::Password", "");
      takeLog();
   }
};

TEST_F(ConnectRequest, ReasonsInTheOrderOfTheChecks)
{
   // 11 characters and 244 more make 255, the most a stream string holds. The beginning matches,
   // so only a comparison of the full length refuses it.
   const std::string longGame = "KXA DSKMOOR" + std::string(244, 'x');
   // An empty reason means accepted. Rows that break two rules fix the order of the checks:
   // version 11 asking for 13 fails both version tests and gets the LESS reason, and version 11
   // with a wrong password is refused for its version.
   const struct
   {
      const char* what;
      const char* game;
      U32 version;
      U32 minimum;
      const char* password;
      const char* serverPassword;
      const char* reason;
   } cases[] = {
      {"a request as the client writes it", "KXA DSKMOOR", 12, 12, "", "", ""},
      {"another game", "KXA DSKMOOR ", 12, 12, "", "", "CHR_GAME"},
      {"the game in other letters", "kxa dskmoor", 12, 12, "", "", "CHR_GAME"},
      {"a game string of 255 characters", longGame.c_str(), 12, 12, "", "", "CHR_GAME"},
      {"version 11", "KXA DSKMOOR", 11, 11, "", "", "CHR_PROTOCOL_LESS"},
      {"version 0", "KXA DSKMOOR", 0, 0, "", "", "CHR_PROTOCOL_LESS"},
      {"version 11 asking for 13", "KXA DSKMOOR", 11, 13, "", "", "CHR_PROTOCOL_LESS"},
      {"asking for 13", "KXA DSKMOOR", 15, 13, "", "", "CHR_PROTOCOL_GREATER"},
      {"asking for everything", "KXA DSKMOOR", 0xFFFFFFFFu, 0xFFFFFFFFu, "", "", "CHR_PROTOCOL_GREATER"},
      {"version 15 accepting 12", "KXA DSKMOOR", 15, 12, "", "", ""},
      {"the highest version accepting 0", "KXA DSKMOOR", 0xFFFFFFFFu, 0, "", "", ""},
      {"any password without one set", "KXA DSKMOOR", 12, 12, "guess", "", ""},
      {"no password with one set", "KXA DSKMOOR", 12, 12, "", "Sesame", "CHR_PASSWORD"},
      {"the password in other letters", "KXA DSKMOOR", 12, 12, "sesame", "Sesame", "CHR_PASSWORD"},
      {"a longer password", "KXA DSKMOOR", 12, 12, "Sesame!", "Sesame", "CHR_PASSWORD"},
      {"the password", "KXA DSKMOOR", 12, 12, "Sesame", "Sesame", ""},
      {"a wrong version before a wrong password", "KXA DSKMOOR", 11, 12, "", "Sesame", "CHR_PROTOCOL_LESS"},
   };
   for (const auto& c : cases)
   {
      Request request;
      request.game = c.game;
      request.version = c.version;
      request.minimum = c.minimum;
      request.password = c.password;
      Con::setVariable("Pref::Server::Password", c.serverPassword);
      EXPECT_EQ(judge(writeRequest(request)), c.reason) << c.what;
   }
}

TEST_F(ConnectRequest, TheAgreedVersionIsTheLowerOne)
{
   // The server speaks 12, so min(12, 12), min(15, 12) and min(0xFFFFFFFF, 12) all give 12. The
   // largest value also shows that the comparison is unsigned, since as a signed number it would
   // be -1.
   for (U32 version : {12u, 15u, 0xFFFFFFFFu})
   {
      Request request;
      request.version = version;
      GameConnection* server = nullptr;
      ASSERT_EQ(judge(writeRequest(request), &server), "");
      EXPECT_EQ(server->getProtocolVersion(), 12u);
      server->deleteObject();
   }
}

TEST_F(ConnectRequest, SixteenArgumentsReachTheScriptInOrderSeventeenAreRefused)
{
   Request request;
   // The quote, semicolons and backslash would end a string and start a statement if the arguments
   // were pasted into script text. They have to reach the callback as plain characters.
   for (U32 i = 0; i < 17; ++i)
      request.args.push_back("a" + std::to_string(i) + "\"; quit(); \\");
   EXPECT_EQ(judge(writeRequest(request)), "CR_INVALID_ARGS");

   // Sixteen is the limit, so dropping the last argument turns the refused request into an
   // accepted one.
   request.args.pop_back();
   GameConnection* server = nullptr;
   ASSERT_EQ(judge(writeRequest(request), &server), "");
   ASSERT_EQ(server->getConnectArgc(), 16u);
   takeLog();
   // judge only reads the request; this step makes the script call and puts the server's end into
   // the client group.
   server->onConnectionEstablished(false);
   std::string expected = "onConnect";
   for (U32 i = 0; i < 16; ++i)
      expected += " a" + std::to_string(i) + "\"; quit(); \\";
   // The script's seventeenth parameter is empty.
   EXPECT_EQ(takeLog(), expected + " \n");
   EXPECT_TRUE(Sim::getClientGroup()->isMember(server));
   server->deleteObject();
}

TEST_F(ConnectRequest, ARequestCutShortIsNeverAccepted)
{
   Request request;
   // With a password and two arguments no string in the request is empty, so the cuts below fall
   // inside every field.
   request.password = "Sesame";
   request.args = {"Vorn", "second argument"};
   std::vector<U8> whole = writeRequest(request);
   Con::setVariable("Pref::Server::Password", "Sesame");
   ASSERT_EQ(judge(whole), "");
   for (size_t length = 0; length < whole.size(); ++length)
   {
      std::vector<U8> cut(whole.begin(), whole.begin() + length);
      // Which reason comes back depends on the field the cut falls in, so the test asks only that
      // there is one.
      EXPECT_NE(judge(cut), "") << length << " of " << whole.size() << " bytes";
   }
}

TEST_F(ConnectRequest, TheAcceptNamesVersionTwelve)
{
   const struct
   {
      U32 version;
      U32 bytes;  ///< of the version word that arrive
      // Twelve is stored low byte first as 0C 00 00 00. With three bytes the missing one would be
      // 0 anyway and the value would still look right, so this row passes only if the reader
      // notices the short stream.
      bool accepted;
   } cases[] = {{12, 4, true}, {11, 4, false}, {13, 4, false}, {12, 3, false}, {12, 0, false}};
   for (const auto& c : cases)
   {
      U8 buffer[4];
      for (U32 i = 0; i < 4; ++i)
         buffer[i] = U8(c.version >> (8 * i));
      BitStream stream(buffer, S32(c.bytes));
      GameConnection client;
      const char* reason = nullptr;
      EXPECT_EQ(client.readConnectAccept(&stream, &reason), c.accepted) << c.version;
      if (!c.accepted)
      {
         EXPECT_STREQ(reason, "CHR_PROTOCOL");
      }
   }
}

TEST_F(ConnectRequest, TheClientWritesWhatTheServerReads)
{
   GameConnection* client = new GameConnection;
   client->registerObject();
   client->setJoinPassword("Sesame");
   // Fifteen arguments of 1000 characters, as many as script can give.
   std::vector<std::string> texts;
   std::vector<const char*> args;
   for (char letter = 'a'; letter < 'a' + 15; ++letter)
      texts.push_back(std::string(1000, letter));
   texts[0] = "Vorn";
   // The pointers are collected once texts is complete and its first entry replaced. Growing the
   // vector or assigning to a string afterwards could leave them dangling.
   for (const std::string& text : texts)
      args.push_back(text.c_str());
   client->setConnectArgs(15, args.data());
   // Fourteen arguments cut to 255 characters take 14 * 255 = 3570 bytes at most, which fits with
   // the other fields; uncut they would need 14000.
   U8 buffer[8192];
   BitStream stream(buffer, sizeof(buffer));
   client->writeConnectRequest(&stream);
   // The client is gone before the server reads, so the bytes in the buffer are all that passes
   // between them.
   client->deleteObject();

   Con::setVariable("Pref::Server::Password", "Sesame");
   GameConnection* server = nullptr;
   ASSERT_EQ(judge(std::vector<U8>(buffer, buffer + stream.getPosition()), &server), "");
   ASSERT_EQ(server->getConnectArgc(), 15u);
   EXPECT_STREQ(server->getConnectArg(0), "Vorn");
   // A stream string holds at most 255 characters.
   for (U32 i = 1; i < 15; ++i)
      EXPECT_EQ(std::string(server->getConnectArg(i)), std::string(255, char('a' + i)));
   server->deleteObject();
}

TEST_F(ConnectRequest, ScriptMayDeleteEitherEndWhileConnecting)
{
   // Both functions delete their own connection while connectLocal is still running; $gcDeleteOn
   // selects which of them does so.
   Con::evaluate("function TestGameConnection::onConnectRequest(%this) {"
                 "  if ($gcDeleteOn $= \"request\") %this.delete(); return \"\"; }"
                 "function TestGameConnection::onConnectionAccepted(%this) {"
                 "  if ($gcDeleteOn $= \"accepted\") %this.delete(); }");
   // Deleting on the request makes connectLocal fail and leaves neither end. Deleting on the
   // accept comes after the server agreed, so the result is "" although the client is gone, and
   // the server's end remains.
   const struct
   {
      const char* deleteOn;
      const char* result;
      bool serverEndStays;
   } cases[] = {{"request", "Unknown Error", false}, {"accepted", "", true}};
   for (const auto& c : cases)
   {
      Con::setVariable("gcDeleteOn", c.deleteOn);
      TestGameConnection* client = new TestGameConnection;
      client->registerObject();
      // Noted beforehand because the pointer may dangle once connectLocal returns; after that the
      // client is looked up by its id.
      SimObjectId id = client->getId();
      EXPECT_STREQ(client->connectLocal(), c.result) << c.deleteOn;
      EXPECT_EQ(Sim::findObject(id), nullptr) << c.deleteOn;
      NetConnection* serverEnd = NetConnection::getLocalClientConnection();
      // The server's end is the next object created after the client, hence id + 1. This tells it
      // from a local connection that was there before.
      EXPECT_EQ(serverEnd != nullptr && serverEnd->getId() == id + 1, c.serverEndStays) << c.deleteOn;
      if (serverEnd && serverEnd->getId() == id + 1)
         serverEnd->deleteObject();
   }
   // The two functions stay defined, so with a value left here they would go on deleting
   // connections in later tests.
   Con::setVariable("gcDeleteOn", "");
}

// --- the game part of the packets -----------------------------------------------------------

struct GameParts : GamePair
{
   void SetUp() override
   {
      defineLoggingCallbacks();
      GamePair::SetUp();
      // Connecting the pair logs callbacks of its own; they are dropped so that a test starts with
      // an empty log.
      takeLog();
   }
   void TearDown() override
   {
      GamePair::TearDown();
      takeLog();
   }

   /// The bits of the server's control and camera part now.
   U32 controlPartBits()
   {
      U8 buffer[1024] = {};
      BitStream stream(buffer, sizeof(buffer));
      GameConnection::GamePacketNotify note;
      // Writes into a scratch buffer that is not sent. The length alone tells which form the
      // server would use next: for a test shape without a separate camera, 131 bits with a
      // position and 79 with the full state.
      server->writeControlPart(&stream, &note);
      return stream.getCurPos();
   }
};

// The speed scripts show is the client copy's: its whole part and first
// decimal; "0" while the connection has no control object.
TEST_F(GameParts, TheControlObjectSpeedIsTheClientCopysWholeAndFirstDecimal)
{
   EXPECT_STREQ(Con::evaluate("return getControlObjectSpeed();"), "0");
   controlShape();
   SceneObject* ghost = client->getControlObject();
   ASSERT_NE(ghost, nullptr);
   ASSERT_TRUE(ghost->isGhost());
   // The second decimal is cut off and not rounded: a length of 12.96 shows as 12.9. Velocity (3,
   // 4, 0) has the length 5, and the direction does not matter.
   const struct
   {
      Point3F velocity;
      const char* speed;
   } cases[] = {
      {{0, 0, 0}, "0.0"},
      {{3, 4, 0}, "5.0"},
      {{1.25f, 0, 0}, "1.2"},
      {{0, 0, -12.96f}, "12.9"},
   };
   for (const auto& c : cases)
   {
      ghost->setVelocity(c.velocity);
      EXPECT_STREQ(Con::evaluate("return getControlObjectSpeed();"), c.speed) << c.speed;
   }
}

TEST_F(GameParts, TheControlObjectArrivesOnceInFullThenAsAPosition)
{
   TestShape* shape = controlShape(7);
   ASSERT_NE(client->getControlObject(), nullptr);
   auto* ghost = dynamic_cast<TestShape*>(client->getControlObject());
   ASSERT_NE(ghost, nullptr);
   EXPECT_TRUE(ghost->isGhost());
   EXPECT_EQ(ghost->state, 7);
   EXPECT_EQ(ghost->getControllingClient(), client);
   EXPECT_EQ(shape->getControllingClient(), server);
   EXPECT_EQ(takeLog(), "initialControlSet\n");

   // The client's checksum agrees: the ack, two flags and a position, then
   // a single 0 for the camera.
   frame();
   frame();
   // This is the checksum the client last reported. Its match with the server's own is what allows
   // the short form.
   EXPECT_EQ(server->mLastControlObjectChecksum, shape->getPacketDataChecksum(server));
   // The 96 bits are three coordinates of 32 bits each, and the sum is 131.
   EXPECT_EQ(controlPartBits(), 32u + 1 + 1 + 96 + 1);

   // A changed state goes in full, with the 12-bit ghost index.
   shape->state = 9;
   // 32 + 1 + 1 + 12 + 32 + 1 = 79 bits. The full form is shorter than the position here because
   // the test shape's state is a single 32-bit number.
   EXPECT_EQ(controlPartBits(), 32u + 1 + 1 + 12 + 32 + 1);
   frame();
   EXPECT_EQ(ghost->state, 9);
   // One frame took the state down; this one lets the client's new checksum come back, without
   // which the server would go on sending in full.
   frame();
   EXPECT_EQ(controlPartBits(), 32u + 1 + 1 + 96 + 1);
   EXPECT_EQ(takeLog(), "") << "only the first control object is announced";
}

TEST_F(GameParts, AnotherControlObjectAndASeparateCamera)
{
   TestShape* first = controlShape(1);
   TestShape* second = makeShape(2);
   extra.push_back(second->getId());
   for (U32 i = 0; i < 4; ++i)
      frame();
   // The full form names an object by its ghost index, so the object has to be ghosted before it
   // can arrive as control object.
   ASSERT_NE(server->getGhostIndex(second), -1) << "ghosted as part of the scene";
   takeLog();

   server->setControlObject(second);
   EXPECT_EQ(first->getControllingClient(), nullptr);
   frame();
   auto* ghost = dynamic_cast<TestShape*>(client->getControlObject());
   ASSERT_NE(ghost, nullptr);
   EXPECT_EQ(ghost->state, 2);
   EXPECT_EQ(takeLog(), "") << "a replaced control object is not announced";

   server->setCameraObject(first);
   EXPECT_EQ(server->getCameraObject(), first);
   EXPECT_EQ(server->getScopeObject(), first);
   EXPECT_EQ(first->getControllingClient(), server);
   // The control object is in its short form, and the camera's flag is now followed by a 12-bit
   // index and 32 bits of state, 175 bits in all.
   EXPECT_EQ(controlPartBits(), 32u + 1 + 1 + 96 + 1 + 12 + 32);
   frame();
   ASSERT_NE(client->getCameraObject(), nullptr);
   EXPECT_EQ(dynamic_cast<TestShape*>(client->getCameraObject())->state, 1);

   // Without a camera object the scope falls back to the control object, and the former camera no
   // longer names a controlling connection.
   server->setCameraObject(nullptr);
   EXPECT_EQ(server->getScopeObject(), second);
   EXPECT_EQ(first->getControllingClient(), nullptr);
   frame();
   EXPECT_EQ(client->getCameraObject(), client->getControlObject()) << "the camera is the control object again";
}

// Two objects whose packet data agree give the client the same checksum:
// the switch still goes down in full, and once delivered the server goes
// back to sending the position only.
TEST_F(GameParts, ASwitchBetweenObjectsWithTheSameStateReachesTheClient)
{
   TestShape* first = controlShape(5);
   TestShape* second = makeShape(5);
   extra.push_back(second->getId());
   for (U32 i = 0; i < 4; ++i)
      frame();
   // The premise of the test: by checksum alone the server could not tell that the client still
   // holds the other object.
   ASSERT_EQ(first->getPacketDataChecksum(server), second->getPacketDataChecksum(server));
   ASSERT_NE(server->getGhostIndex(second), -1);

   server->setControlObject(second);
   EXPECT_EQ(controlPartBits(), 32u + 1 + 1 + 12 + 32 + 1);
   frame();
   frame();
   ASSERT_NE(client->getControlObject(), nullptr);
   // Both copies have state 5, so only the identity of the ghost shows which one the client
   // controls.
   EXPECT_EQ(client->getControlObject(), client->resolveGhost(server->getGhostIndex(second)));
   EXPECT_EQ(controlPartBits(), 32u + 1 + 1 + 96 + 1);
}

TEST_F(GameParts, GhostIndexesThatNameNoControlObjectAreRefused)
{
   TestShape* shape = controlShape();
   (void)shape;
   TestGameBase* plain = makeGameBase();
   extra.push_back(plain->getId());
   for (U32 i = 0; i < 4; ++i)
      frame();
   S32 plainIndex = server->getGhostIndex(plain);
   ASSERT_NE(plainIndex, -1);

   // 4000 fits the 12 bits of an index, which reach up to 4095, but no ghost has that slot.
   // plainIndex names a real ghost of the wrong class, so both the lookup and the type check are
   // covered.
   const struct
   {
      const char* what;
      bool camera;
      S32 index;
   } cases[] = {
      {"an empty slot as control object", false, 4000},
      {"a game object that is no ShapeBase as control object", false, plainIndex},
      {"an empty slot as camera", true, 4000},
      {"a game object that is no ShapeBase as camera", true, plainIndex},
   };
   SceneObject* control = client->getControlObject();
   for (const auto& c : cases)
   {
      U8 buffer[64] = {};
      BitStream stream(buffer, sizeof(buffer));
      // The part is written by hand in the layout of writeControlPart. Repeating the client's own
      // last acknowledged move keeps the move queue out of the test.
      stream.writeInt(S32(client->mLastMoveAck), 32);
      if (!c.camera)
      {
         // The two flags announce a control object and its full form, which is an index followed
         // by the state. A single 0 in the other branch skips to the camera.
         stream.writeFlag(true);
         stream.writeFlag(true);
         stream.writeInt(c.index, 12);
         stream.writeInt(5, 32);
      }
      else
         stream.writeFlag(false);
      stream.writeFlag(c.camera);
      // In the rows for the control object the camera flag just written is 0, so these bits lie
      // beyond the part.
      stream.writeInt(c.index, 12);
      stream.setCurPos(0);
      NetConnection::clearLastError();
      client->readControlPart(&stream);
      EXPECT_STREQ(NetConnection::getLastError(), "Invalid packet.") << c.what;
      // A refused index must leave the present control object in place.
      EXPECT_EQ(client->getControlObject(), control) << c.what;
   }
   NetConnection::clearLastError();
}

TEST_F(GameParts, WhileRecordingTheChecksumIsZeroEveryFiveSeconds)
{
   TestShape* shape = controlShape(3);
   static U8 record[1 << 16];
   memset(record, 0, sizeof(record));
   // The stream writes into a plain array, so the recorded blocks can be read back below byte by
   // byte.
   client->mDemoRecordStream = new MemStream(sizeof(record), record);
   EXPECT_TRUE(client->isRecording());

   std::vector<U32> zeroTimes;
   for (U32 i = 0; i < 400; ++i)
   {
      frame();
      if (server->mLastControlObjectChecksum == 0)
         zeroTimes.push_back(getVirtualMilliseconds());
   }
   ASSERT_GE(zeroTimes.size(), 2u);
   // 5024 is 157 steps of 32 ms; 156 steps give 4992, still short of 5000. The 400 frames cover
   // 12800 ms, enough for at least two zeros.
   for (size_t i = 1; i < zeroTimes.size(); ++i)
      EXPECT_EQ(zeroTimes[i] - zeroTimes[i - 1], 5024u) << "the first frame more than 5000 ms on";
   // The shape's real checksum is not 0, so a zero counted above was sent on purpose and is not
   // the shape's own value.
   EXPECT_NE(shape->getPacketDataChecksum(server), 0u);

   // Every move collected is recorded: a block of type 2 and 64 bytes, the
   // moves numbered one after another.
   std::vector<Move> moves;
   for (U32 at = 0; at + 2 <= U32(static_cast<MemStream*>(client->mDemoRecordStream)->getPosition());)
   {
      // A block starts with two bytes, low byte first: the upper 4 bits are the type and the lower
      // 12 the size. A move block has the head 0x2040, stored as 40 20. Blocks of other types are
      // stepped over by their size.
      U32 head = record[at] | record[at + 1] << 8;
      at += 2;
      if (head >> 12 == 2)
      {
         EXPECT_EQ(head & 0xFFF, 64u);
         moves.emplace_back();
         moves.back().readRecord(record + at);
      }
      at += head & 0xFFF;
   }
   ASSERT_GE(moves.size(), 2u);
   for (size_t i = 1; i < moves.size(); ++i)
      EXPECT_EQ(moves[i].id, moves[i - 1].id + 1);
}

TEST_F(GameParts, MovesTravelToTheServersControlObject)
{
   TestShape* shape = controlShape();
   auto* ghost = dynamic_cast<TestShape*>(client->getControlObject());
   ASSERT_NE(ghost, nullptr);
   // Earlier entries may date from before the shape was controlled, when it could tick without a
   // move.
   shape->ticks.clear();
   for (U32 i = 0; i < 20; ++i)
      frame();
   // The server runs each move once, in order, one per tick.
   ASSERT_GE(shape->moves.size(), 15u);
   for (size_t i = 1; i < shape->moves.size(); ++i)
      EXPECT_EQ(shape->moves[i].id, shape->moves[i - 1].id + 1);
   for (const std::string& tick : shape->ticks)
      EXPECT_NE(tick, "none") << "a control object ticks only with moves";
   // The client ran them on its copy as it collected them.
   ASSERT_FALSE(ghost->moves.empty());
   // mLastClientMove is one past the newest move collected: when the last one has id 41 it is 42.
   EXPECT_EQ(ghost->moves.back().id, client->mLastClientMove - 1);
   EXPECT_LE(client->getMoveQueueSize(), 3u) << "acknowledged moves are dropped";
}

TEST_F(GameParts, ObjectsChangeHandsBetweenConnections)
{
   TestShape* shape = makeShape();
   extra.push_back(shape->getId());
   GameConnection* other = new GameConnection;
   other->registerObject();
   extra.push_back(other->getId());

   server->setControlObject(shape);
   // An object has one controlling connection at a time, whether as control object or as camera.
   // Giving it to another connection takes it from the first, in either role, as the steps below
   // check both ways.
   other->setControlObject(shape);
   EXPECT_EQ(server->getControlObject(), nullptr);
   EXPECT_EQ(shape->getControllingClient(), other);

   server->setCameraObject(shape);
   EXPECT_EQ(other->getControlObject(), nullptr);
   EXPECT_EQ(server->getCameraObject(), shape);

   // A connection that goes leaves no object naming it.
   other->setControlObject(shape);
   EXPECT_EQ(server->getCameraObject(), nullptr);
   TestShape* camera = makeShape();
   extra.push_back(camera->getId());
   other->setCameraObject(camera);
   // The connection goes while it holds one object as control object and another as camera; both
   // have to forget it, or they would keep a dangling pointer.
   other->deleteObject();
   EXPECT_EQ(shape->getControllingClient(), nullptr);
   EXPECT_EQ(camera->getControllingClient(), nullptr);
}

TEST_F(GameParts, TheControlCameraFollowsTheCameraObject)
{
   MatrixF transform;
   F32 fov = 0.0f;
   Point3F velocity;
   // With neither a control object nor a camera, the queries and the setter report failure.
   EXPECT_FALSE(server->getControlCameraTransform(0.0f, &transform));
   EXPECT_FALSE(server->getControlCameraFov(&fov));
   EXPECT_FALSE(server->setControlCameraFov(45.0f));
   EXPECT_FALSE(server->isValidControlCameraFov(45.0f));
   EXPECT_FALSE(server->getControlCameraVelocity(&velocity));

   TestShape* shape = makeShape();
   extra.push_back(shape->getId());
   shape->setPosition(Point3F(1.0f, 2.0f, 3.0f));
   server->setControlObject(shape);
   ASSERT_TRUE(server->getControlCameraTransform(0.032f, &transform));
   EXPECT_EQ(transform.getPosition(), Point3F(1.0f, 2.0f, 3.0f));
   // The shape starts at its datablock's default and keeps within its
   // datablock's bounds (5 to 90).
   ASSERT_TRUE(server->getControlCameraFov(&fov));
   EXPECT_FLOAT_EQ(fov, 64.0f);
   // A value outside the bounds is clamped and the call still succeeds: 500 becomes 90 and -5
   // becomes 5. isValidControlCameraFov is the one that says no.
   EXPECT_TRUE(server->setControlCameraFov(500.0f));
   EXPECT_FLOAT_EQ(shape->getCameraFov(), 90.0f);
   EXPECT_TRUE(server->setControlCameraFov(-5.0f));
   EXPECT_FLOAT_EQ(shape->getCameraFov(), 5.0f);
   EXPECT_TRUE(server->isValidControlCameraFov(45.0f));
   EXPECT_FALSE(server->isValidControlCameraFov(120.0f));
   EXPECT_TRUE(server->getControlCameraVelocity(&velocity));
}

TEST_F(GameParts, BlackOutFades)
{
   // The level runs from 0, clear, to 1, black, in a straight line over the given milliseconds. A
   // time of 0, or a negative one as further down, jumps to the end at once.
   client->setBlackOut(true, 0);
   EXPECT_FLOAT_EQ(client->getBlackOut(), 1.0f);
   client->setBlackOut(false, 1000);
   advanceVirtualTime(500);
   EXPECT_FLOAT_EQ(client->getBlackOut(), 0.5f);
   advanceVirtualTime(500);
   EXPECT_FLOAT_EQ(client->getBlackOut(), 0.0f);
   client->setBlackOut(true, 1000);
   advanceVirtualTime(250);
   EXPECT_FLOAT_EQ(client->getBlackOut(), 0.25f);
   client->setBlackOut(false, -5);
   EXPECT_FLOAT_EQ(client->getBlackOut(), 0.0f);
   // A fade too long for the clock's range still has a level.
   client->setBlackOut(true, 0x7FFFFFFF);
   advanceVirtualTime(1);
   // One millisecond of 0x7FFFFFFF is about 5e-10: barely above 0, but neither negative nor a jump
   // to black.
   EXPECT_GE(client->getBlackOut(), 0.0f);
   EXPECT_LT(client->getBlackOut(), 0.001f);
}

TEST_F(GameParts, EndingsPrintAndCallBack)
{
   ConsoleCapture capture;
   const struct
   {
      bool serverEnd;
      int kind;  ///< 0 timed out, 1 dropped, 2 packet error
      const char* line;  ///< %d: the server end's id
      const char* log;
   } cases[] = {
      {false, 0, "Connection to server timed out", "onConnectionTimedOut\n"},
      {false, 1, "Connection with server lost.", "onConnectionDropped Server quit\n"},
      {false, 2, "Connection error: Invalid packet..", "onConnectionError Invalid packet.\n"},
      {true, 0, "Client %d timed out.", "onDrop TimedOut\n"},
      {true, 1, "Client %d disconnected.", "onDrop Server quit\n"},
      {true, 2, "Client %d packet error: Invalid packet..", "onDrop Packet Error.\n"},
   };
   for (const auto& c : cases)
   {
      // A fresh pair for each: the ending may delete the end.
      TearDown();
      SetUp();
      char line[128];
      // Only the server's lines contain %d; for the others snprintf ignores the extra argument.
      snprintf(line, sizeof(line), c.line, S32(serverId));
      TestGameConnection* end = c.serverEnd ? server : client;
      // Taken before the ending, because a packet error deletes the end and the pointer may not be
      // used after that.
      SimObjectId endId = end->getId();
      capture.clear();
      if (c.kind == 0)
         end->onConnectionTimedOut();
      else if (c.kind == 1)
         end->onConnectionDropped("Server quit");
      else
         end->connectionError("Invalid packet.");
      // A packet error deletes the end; the others are deleted by their caller.
      EXPECT_EQ(Sim::findObject(endId) == nullptr, c.kind == 2) << line;
      if (c.kind != 2)
         end->deleteObject();
      // Checked after the end has been deleted, so the deletion itself must add neither a console
      // line nor a callback.
      EXPECT_EQ(capture.texts(), std::vector<std::string>{line});
      EXPECT_EQ(takeLog(), c.log) << line;
   }
}

TEST_F(GameParts, ListClassIdsNamesTheNetworkClasses)
{
   ConsoleCapture capture;
   Con::evaluate((std::to_string(serverId) + ".listClassIDs();").c_str());
   std::vector<std::string> lines = capture.texts();
   ASSERT_GE(lines.size(), 3u);
   EXPECT_EQ(lines[0], "--------------- Class ID Listing ----------------");
   EXPECT_EQ(lines[1], " id    |   name");
   // The id is padded to seven digits, so an id of 12 would read "0000012| RemoteCommandEvent".
   // That puts the bar at position 7 of each row, where the loop below looks for it.
   char row[64];
   snprintf(row, sizeof(row), "%07d| RemoteCommandEvent",
            AbstractClassRep::findClassRep("RemoteCommandEvent")->getClassId(0));
   EXPECT_NE(std::find(lines.begin(), lines.end(), row), lines.end());
   for (size_t i = 2; i < lines.size(); ++i)
      EXPECT_EQ(lines[i].substr(7, 2), "| ") << lines[i];
}

// --- the process lists and AI connections ---------------------------------------------------

TEST_F(GameParts, TheAIsMoveIsRunEveryTick)
{
   AIConnection* ai = new AIConnection;
   ai->registerObject();
   extra.push_back(ai->getId());
   // No connecting takes place for this object, so the test adds it to the client group itself.
   Sim::getClientGroup()->addObject(ai);
   EXPECT_TRUE(ai->isAIControlled());
   // The move is set once and stays in the connection, which hands it out again on each tick.
   ai->getMove().yaw = 1.5f;
   ai->getMove().trigger[1] = true;
   TestShape* shape = makeShape();
   extra.push_back(shape->getId());
   ai->setControlObject(shape);

   // Ticks fall on multiples of 32 ms, so 96 ms cross exactly three of them wherever the clock
   // stands.
   gServerProcessList.advanceServerTime(96);
   ASSERT_EQ(shape->moves.size(), 3u);
   for (const Move& move : shape->moves)
   {
      EXPECT_FLOAT_EQ(move.yaw, 1.5f);
      EXPECT_TRUE(move.trigger[1]);
      EXPECT_EQ(move.pyaw, 0u) << "never quantised";
   }
   // Messages posted to it are freed at once.
   EXPECT_FALSE(ai->isSendingEvents());
}

TEST_F(GameParts, ServerTicksGrantCreditAndPlainObjectsTickWithoutMoves)
{
   TestShape* plain = makeShape();
   extra.push_back(plain->getId());
   server->mMoveCredit = 0;
   U32 time = gServerProcessList.getLastTime();
   // At time 70, 70 & 31 is 6 and the next tick is 26 ms off, at 96; 25 ms reach 95 and run
   // nothing. On a boundary the result is 32, a whole tick.
   U32 toNextTick = 32 - (time & 31);
   EXPECT_FALSE(gServerProcessList.advanceServerTime(toNextTick - 1));
   EXPECT_TRUE(plain->ticks.empty());
   EXPECT_TRUE(gServerProcessList.advanceServerTime(1));
   EXPECT_EQ(plain->ticks, std::vector<std::string>{"none"});
   EXPECT_EQ(server->mMoveCredit, 1u);
   // A hundred ticks would grant a hundred credits, but the credit stops at 30.
   gServerProcessList.advanceServerTime(32 * 100);
   EXPECT_EQ(server->mMoveCredit, 30u);
}

TEST_F(GameParts, TheClientInterpolatesBetweenTicks)
{
   TestShape* shape = controlShape();
   auto* ghost = dynamic_cast<TestShape*>(client->getControlObject());
   ASSERT_NE(ghost, nullptr);
   (void)shape;
   U32 time = gClientProcessList.getLastTime();
   // The second mask turns a full 32 into 0 when the clock already stands on a boundary: time 70
   // gives 26, time 64 gives 0.
   U32 toBoundary = (32 - (time & 31)) & 31;
   // One millisecond past the boundary leaves 31 ms to the next tick, and the objects get that
   // rest as a fraction of a tick, 31/32.
   gClientProcessList.advanceClientTime(toBoundary + 1);
   EXPECT_EQ(gClientProcessList.getLastDelta(), 31u);
   EXPECT_FLOAT_EQ(ghost->getLastDelta(), 31.0f / 32.0f);
}

} // namespace

namespace {

TEST_F(GamePair, ThePhysicsLayerFindsAServerObjectsGhostOnTheLocalClient)
{
   TestShape* shape = controlShape(7);
   ASSERT_NE(client->getControlObject(), nullptr);
   // Compares addresses, not states: the result has to be the very object the client controls.
   EXPECT_EQ(vode::getClientGhost(shape), client->getControlObject());
   // A ghost has no ghost of its own, and nothing has none.
   EXPECT_EQ(vode::getClientGhost(static_cast<SceneObject*>(client->getControlObject())), nullptr);
   EXPECT_EQ(vode::getClientGhost(nullptr), nullptr);
}

} // namespace
