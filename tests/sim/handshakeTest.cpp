// The connect handshake through a test transport: packets are recorded as
// they are sent and posted back to the network interface as packet events
// from two distinct addresses, the client's and the server's, so both ends
// of a device connection live in this process without the loopback device.
#include "gameTestHelpers.h"
#include "netTestHelpers.h"
#include "packetTransport.h"

#include "core/bitStream.h"
#include "platform/gameInterface.h"
#include "sim/netInterface.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const NetAddress ServerAddress = makeTestAddress(1, 28000);
const NetAddress ClientAddress = makeTestAddress(2, 5000);
const NetAddress OtherAddress = makeTestAddress(3, 5000);

void receive(const NetAddress& from, const std::vector<U8>& bytes) { postPacketFrom(from, bytes); }

std::vector<std::string> handshakeLines(const ConsoleCapture& capture)
{
   static const char* const starts[] = {"Adding a pending", "Sending Connect", "Got Connect",
                                        "Issuing Disconnect", "Connection established"};
   std::vector<std::string> lines;
   for (const std::string& text : capture.texts())
      for (const char* start : starts)
         if (text.rfind(start, 0) == 0)
            lines.push_back(text);
   return lines;
}

/// Game connections that keep their callbacks in the log below.
std::vector<std::string>& callbackLog()
{
   static std::vector<std::string> log;
   return log;
}

class HandshakeConnection : public GameConnection
{
   typedef GameConnection Parent;

public:
   void onConnectRequestTimedOut() override { callbackLog().push_back("timed out"); }
   void onConnectRequestRejected(const char* reason) override
   {
      callbackLog().push_back(std::string("rejected ") + reason);
   }
   void onAcceptError(const char* reason) override { callbackLog().push_back(std::string("accept error ") + reason); }
   void onConnectionDropped(const char* reason) override
   {
      callbackLog().push_back(std::string("dropped ") + reason);
      Parent::onConnectionDropped(reason);
   }
   DECLARE_CONOBJECT(HandshakeConnection);
};
IMPLEMENT_CONOBJECT(HandshakeConnection);

struct Handshake : ::testing::Test
{
   RecordingTransport transport;
   ConsoleCapture* capture = nullptr;
   std::vector<SimObjectId> made;
   size_t delivered = 0;

   void SetUp() override
   {
      NetTransport::set(&transport);
      GNet->setAllowsConnections(true);
      Con::setVariable("Pref::Server::Password", "");
      callbackLog().clear();
      capture = new ConsoleCapture;
   }
   void TearDown() override
   {
      for (SimObjectId id : made)
         if (SimObject* object = Sim::findObject(id))
            object->deleteObject();
      if (NetConnection* server = NetConnection::findConnection(&ClientAddress))
         server->deleteObject();
      delete capture;
      GNet->setAllowsConnections(true);
      NetTransport::set(nullptr);
   }

   HandshakeConnection* startClient(const NetAddress& to = ServerAddress)
   {
      auto* client = new HandshakeConnection;
      client->registerObject();
      made.push_back(client->getId());
      client->connect(&to);
      return client;
   }
   /// Delivers what was sent since the last call: packets to the server's
   /// address come from the client's, the others from the server's.
   void pump()
   {
      while (delivered < transport.sent.size())
      {
         RecordingTransport::Sent packet = transport.sent[delivered++];
         receive(sameAddress(packet.to, ServerAddress) ? ClientAddress : ServerAddress, packet.bytes);
      }
   }
   /// The packets of a handshake type sent so far.
   std::vector<RecordingTransport::Sent> sentOfType(U8 type) const
   {
      std::vector<RecordingTransport::Sent> found;
      for (const RecordingTransport::Sent& packet : transport.sent)
         if (!packet.bytes.empty() && packet.bytes[0] == type)
            found.push_back(packet);
      return found;
   }
   NetConnection* serverEnd() { return NetConnection::findConnection(&ClientAddress); }
   /// Frames of the given milliseconds with the interface's pass, delivering
   /// what is sent.
   void run(U32 milliseconds, U32 step = 100)
   {
      for (U32 t = 0; t < milliseconds; t += step)
      {
         advanceVirtualTime(step);
         NetConnection::checkSendToClients();
         NetConnection::checkSendToServer();
         GNet->processPendingConnections();
         pump();
      }
   }
};

TEST_F(Handshake, BothEndsAreEstablishedThroughTheChallenge)
{
   HandshakeConnection* client = startClient();
   pump();

   std::vector<std::string> lines = handshakeLines(*capture);
   std::vector<std::string> expected = {"Adding a pending connection",
                                        "Sending Connect challenge Request",
                                        "Got Connect challenge Request from 10.0.0.2:5000",
                                        "Got Connect challenge Response",
                                        "Sending Connect Request",
                                        "Got Connect Request",
                                        "Connection established " + std::to_string(client->getId())};
   EXPECT_EQ(lines, expected);

   NetConnection* server = serverEnd();
   ASSERT_NE(server, nullptr);
   EXPECT_STREQ(server->getClassName(), "HandshakeConnection");
   EXPECT_TRUE(server->isNetworkConnection() && server->isActive());
   EXPECT_TRUE(Sim::getClientGroup()->isMember(server));
   EXPECT_TRUE(client->isNetworkConnection() && client->isActive() && client->isConnectionToServer());
   EXPECT_EQ(GNet->getPendingConnectionCount(), 0u);
   EXPECT_EQ(NetConnection::findConnection(&ServerAddress), client);

   // Game packets now travel through the transport to the right end.
   run(200);
   EXPECT_GT(client->getLastReceivedSeq(), 0u);
   EXPECT_GT(server->getLastReceivedSeq(), 0u);

   // Deleting one end tells the other, which goes too (and, removed, says so
   // to an end that is gone).
   SimObjectId serverId = server->getId();
   capture->clear();
   client->setDisconnectReason("bye");
   client->deleteObject();
   pump();
   EXPECT_EQ(handshakeLines(*capture),
             (std::vector<std::string>{"Issuing Disconnect packet.", "Issuing Disconnect packet."}));
   EXPECT_EQ(Sim::findObject(serverId), nullptr);
   std::vector<std::string> texts = capture->texts();
   EXPECT_NE(std::find(texts.begin(), texts.end(), "Client " + std::to_string(serverId) + " disconnected."),
             texts.end());
}

TEST_F(Handshake, WithoutAnswersTheChallengeIsSentFiveTimesThenTimesOut)
{
   Con::evaluate("allowConnections(false);", false, nullptr);
   EXPECT_FALSE(GNet->doesAllowConnections());
   HandshakeConnection* client = startClient();
   SimObjectId id = client->getId();
   pump();
   run(20000);

   std::vector<RecordingTransport::Sent> requests = sentOfType(NetInterface::ConnectChallengeRequest);
   ASSERT_EQ(requests.size(), 5u);
   for (size_t i = 1; i < requests.size(); ++i)
   {
      U32 gap = requests[i].time - requests[i - 1].time;
      EXPECT_GT(gap, 2500u) << i;
      EXPECT_LE(gap, 4000u) << i;
   }
   EXPECT_TRUE(sentOfType(NetInterface::ConnectChallengeResponse).empty());
   EXPECT_EQ(callbackLog(), (std::vector<std::string>{"timed out"}));
   EXPECT_EQ(Sim::findObject(id), nullptr);
   EXPECT_EQ(GNet->getPendingConnectionCount(), 0u);
   std::vector<std::string> texts = capture->texts();
   EXPECT_EQ(std::count(texts.begin(), texts.end(), "Got Connect challenge Request from 10.0.0.2:5000"), 5);
}

TEST_F(Handshake, ARepeatedRequestIsAcceptedAgainWithoutASecondConnection)
{
   startClient();
   pump();
   NetConnection* server = serverEnd();
   ASSERT_NE(server, nullptr);
   U32 clients = Sim::getClientGroup()->size();
   std::vector<RecordingTransport::Sent> requests = sentOfType(NetInterface::ConnectRequest);
   ASSERT_EQ(requests.size(), 1u);

   receive(ClientAddress, requests[0].bytes);
   EXPECT_EQ(sentOfType(NetInterface::ConnectAccept).size(), 2u);
   EXPECT_EQ(serverEnd(), server);
   EXPECT_EQ(Sim::getClientGroup()->size(), clients);

   // Every attempt from one address carries sequence 0: a second client
   // there is taken for the first one's repeat.
   delivered = transport.sent.size();
   HandshakeConnection* second = startClient();
   pump();
   EXPECT_TRUE(second->isActive());
   EXPECT_EQ(serverEnd(), server);
   EXPECT_EQ(Sim::getClientGroup()->size(), clients);
}

TEST_F(Handshake, ForgedAndMisdirectedPacketsAreIgnored)
{
   startClient();
   pump();
   NetConnection* server = serverEnd();
   ASSERT_NE(server, nullptr);
   std::vector<U8> request = sentOfType(NetInterface::ConnectRequest)[0].bytes;
   size_t sentBefore = transport.sent.size();

   // The digest was made for the client's address: from another it is refused.
   receive(OtherAddress, request);
   EXPECT_EQ(NetConnection::findConnection(&OtherAddress), nullptr);
   // A digest for the right address but a wrong secret is refused too.
   std::vector<U8> forged = request;
   forged[7] ^= 0x40;
   forged[1] = 9;  // another sequence, so it is no repeat
   receive(ClientAddress, forged);
   EXPECT_EQ(serverEnd(), server);
   EXPECT_EQ(transport.sent.size(), sentBefore);

   // A disconnect with another sequence changes nothing.
   U8 disconnect[64] = {};
   BitStream stream(disconnect, sizeof(disconnect));
   stream.write(U8(NetInterface::Disconnect));
   stream.write(U32(7));
   stream.writeString("forged");
   receive(ClientAddress, std::vector<U8>(disconnect, disconnect + stream.getPosition()));
   EXPECT_EQ(serverEnd(), server);

   // Game packets from an address without a connection go nowhere.
   U32 received = server->getLastReceivedSeq();
   std::vector<U8> game(40, 0xFF);
   receive(OtherAddress, game);
   EXPECT_EQ(server->getLastReceivedSeq(), received);
   EXPECT_EQ(transport.sent.size(), sentBefore);
}

TEST_F(Handshake, ARefusedGameConnectionHearsTheReason)
{
   Con::setVariable("Pref::Server::Password", "secret");
   HandshakeConnection* client = startClient();
   SimObjectId id = client->getId();
   pump();
   EXPECT_EQ(callbackLog(), (std::vector<std::string>{"rejected CHR_PASSWORD"}));
   EXPECT_EQ(Sim::findObject(id), nullptr);
   EXPECT_EQ(serverEnd(), nullptr);
   Con::setVariable("Pref::Server::Password", "");
}

/// A connect request from the client's address with a valid digest, naming a class.
std::vector<U8> requestFor(const char* className, U32 sequence = 0)
{
   std::vector<U8> bytes(512);
   BitStream stream(bytes.data(), S32(bytes.size()));
   stream.write(U8(NetInterface::ConnectRequest));
   stream.write(sequence);
   U32 digest[4];
   GNet->computeDigest(&ClientAddress, sequence, digest);
   for (U32 word : digest)
      stream.write(word);
   stream.writeString(className);
   stream.write(U32(AbstractClassRep::NetClassGroupGame));
   stream.write(AbstractClassRep::getClassCRC(AbstractClassRep::NetClassGroupGame));
   bytes.resize(stream.getPosition());
   return bytes;
}

TEST_F(Handshake, OnlyConnectionClassesThatAllowItAreMadeForAPeer)
{
   // The secret exists once a challenge was answered.
   startClient();
   pump();
   if (NetConnection* server = serverEnd())
      server->deleteObject();
   SimObjectId next = Sim::getNextObjectId();
   size_t sentBefore = transport.sent.size();
   for (const char* name : {"SimObject", "SimDataBlock", "NetConnection", "NoSuchClass", "ScriptObject",
                            "TestEvent", ""})
   {
      receive(ClientAddress, requestFor(name));
      EXPECT_EQ(serverEnd(), nullptr) << name;
   }
   // Only the plain connection was made (and deleted at once): nothing else.
   EXPECT_LE(Sim::getNextObjectId(), next + 1);
   EXPECT_EQ(transport.sent.size(), sentBefore);

   // A class that allows it is made and answered.
   receive(ClientAddress, requestFor("TestConnection"));
   ASSERT_NE(serverEnd(), nullptr);
   EXPECT_STREQ(serverEnd()->getClassName(), "TestConnection");
   EXPECT_EQ(sentOfType(NetInterface::ConnectAccept).size(), 2u);
}

TEST_F(Handshake, TruncatedPacketsAreIgnored)
{
   // Every packet of an established handshake, then a disconnect and a
   // reject, each cut at every length and posted where it is expected.
   HandshakeConnection* client = startClient();
   pump();
   ASSERT_TRUE(client->isActive());
   std::vector<std::vector<U8>> packets;
   for (const RecordingTransport::Sent& packet : transport.sent)
      if (!packet.bytes.empty() && !(packet.bytes[0] & 1))
         packets.push_back(packet.bytes);
   {
      U8 bytes[64];
      BitStream stream(bytes, sizeof(bytes));
      stream.write(U8(NetInterface::ConnectReject));
      stream.write(U32(0));
      stream.writeString("a reason of some length");
      packets.emplace_back(bytes, bytes + stream.getPosition());
   }
   client->deleteObject();
   pump();
   ASSERT_EQ(serverEnd(), nullptr);
   callbackLog().clear();

   // A fresh attempt that got its challenge answered and waits for its
   // connect accept (its request is never delivered): cut packets, posted
   // to either end, leave everything as it was.
   HandshakeConnection* waiting = startClient();
   receive(ClientAddress, transport.sent.back().bytes);
   receive(ServerAddress, transport.sent.back().bytes);
   delivered = transport.sent.size();
   ASSERT_EQ(GNet->findPendingConnection(&ServerAddress, 0), waiting);
   for (const std::vector<U8>& packet : packets)
   {
      for (size_t length = 0; length < packet.size(); ++length)
      {
         std::vector<U8> cut(packet.begin(), packet.begin() + S64(length));
         size_t sentBefore = transport.sent.size();
         receive(ServerAddress, cut);
         receive(ClientAddress, cut);
         EXPECT_EQ(transport.sent.size(), sentBefore) << int(packet[0]) << " cut at " << length;
         EXPECT_EQ(serverEnd(), nullptr) << int(packet[0]) << " cut at " << length;
         ASSERT_EQ(GNet->findPendingConnection(&ServerAddress, 0), waiting);
         EXPECT_FALSE(waiting->isActive());
      }
   }
   EXPECT_TRUE(callbackLog().empty());
}

TEST_F(Handshake, TheSecretIsReplayedFromTheJournalAndOtherwiseUnpredictable)
{
   std::string path = std::filesystem::temp_directory_path() / "handshakeSecret.journal";
   NetInterface* global = GNet;
   std::vector<U8> challenge = {NetInterface::ConnectChallengeRequest, 5, 0, 0, 0};
   auto answerChallenge = [&] {
      NetInterface fresh;
      size_t before = transport.sent.size();
      receive(ClientAddress, challenge);
      EXPECT_EQ(transport.sent.size(), before + 1);
      std::vector<U8> answer = transport.sent.back().bytes;
      GNet = global;
      return answer;
   };
   std::vector<U8> answers[2];
   for (int pass = 0; pass < 2; ++pass)
   {
      GameInterface game;
      if (pass == 0)
         ASSERT_TRUE(game.startJournalRecording(path.c_str()));
      else
         ASSERT_TRUE(game.startJournalPlayback(path.c_str(), false));
      answers[pass] = answerChallenge();
   }
   EXPECT_EQ(answers[0], answers[1]);
   std::filesystem::remove(path);

   // Without a journal two interfaces started in the same millisecond still
   // hold different secrets, so their digests differ.
   std::vector<U8> first = answerChallenge();
   std::vector<U8> second = answerChallenge();
   EXPECT_NE(first, second);
}

} // namespace
