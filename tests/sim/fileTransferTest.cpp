// File transfer between the two ends of a game connection: chunks and
// their window, the request's 31 names, missing and refused names, the
// requester's checks on sizes and chunks, saving into the user folder, and
// the queues that resume after a pass.
#include "gameTestHelpers.h"
#include "platform/platformTestFolders.h"

#include "console/console.h"
#include "console/simDatablock.h"
#include "core/resourceManager.h"
#include "game/shapeBase.h"
#include "game/tsStatic.h"
#include "sim/dataBlockEvents.h"
#include "sim/fileTransfer.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The alphabet repeats every 26 bytes and a chunk holds 63, so neighbouring chunks start on
// different letters (byte 63 is 63 % 26 = 11, an 'l'). A chunk that is lost, doubled or misplaced
// therefore shows up when the saved file is compared.
std::string bytesOf(U32 size)
{
   std::string bytes(size, 0);
   for (U32 i = 0; i < size; ++i)
      bytes[i] = char('a' + i % 26);
   return bytes;
}

struct FileTransfer : GamePair, TestFolderTree
{
   ConsoleCapture* capture = nullptr;

   void SetUp() override
   {
      enterTestFolders();
      Con::setVariable("$NetConnection::neverUploadFiles", "");
      Con::setVariable("$NetConnection::neverDownloadFiles", "");
      // Each call appends "name got size;" to $chunks. Script functions and globals outlive a
      // test, so $chunks has to be emptied below before the pair starts.
      Con::evaluate("function onFileChunkReceived(%name, %got, %size) "
                    "{ $chunks = $chunks @ %name SPC %got SPC %size @ \";\"; }",
                    false, nullptr);
      Con::setVariable("chunks", "");
      GamePair::SetUp();
      // Created after the pair, so what the connecting itself prints stays out of the captured
      // lines.
      capture = new ConsoleCapture;
   }
   void TearDown() override
   {
      delete capture;
      GamePair::TearDown();
      Con::setVariable("$NetConnection::neverUploadFiles", "");
      // The last error belongs to the class and not to one connection; left set, it would still be
      // there for the next test.
      NetConnection::clearLastError();
      leaveTestFolders();
   }

   /// The console lines that start with one of the transfer's words.
   std::vector<std::string> transferLines() const
   {
      std::vector<std::string> lines;
      // rfind with position 0 can match only at the start, which makes it a prefix test. No prefix
      // begins another, so a line is added at most once, and the console's order is kept.
      for (const std::string& text : capture->texts())
         for (const char* start : {"Sending", "Saving", "No such", "Connection error"})
            if (text.rfind(start, 0) == 0)
               lines.push_back(text);
      return lines;
   }
   void frames(U32 count)
   {
      // A connection error can delete the client in the middle of a run, so its life is checked
      // before each frame.
      for (U32 i = 0; i < count && clientAlive(); ++i)
         frame();
   }
};

TEST_F(FileTransfer, FilesTravelInChunksOf63AndAreSavedInTheUserFolder)
{
   // 126 is exactly two chunks of 63, so the last one is full; 127 needs a third chunk of a single
   // byte.
   writeText(mainDir + "/data/even.txt", bytesOf(126));
   writeText(mainDir + "/data/odd.txt", bytesOf(127));
   client->addMissingFile("data/even.txt");
   client->addMissingFile("data/odd.txt");
   client->sendNextFileDownloadRequest();
   frames(10);

   // odd.txt is asked for twice but sent once: when even.txt has been saved, a new request goes
   // out for what is still missing.
   EXPECT_EQ(transferLines(),
             (std::vector<std::string>{"Sending request for file data/even.txt",
                                       "Sending request for file data/odd.txt",
                                       "Sending file 'data/even.txt'.", "Saving file data/even.txt.",
                                       "Sending request for file data/odd.txt",
                                       "Sending file 'data/odd.txt'.", "Saving file data/odd.txt."}));
   // A callback after every chunk that does not complete its file.
   EXPECT_EQ(std::string(Con::getVariable("chunks")),
             "data/even.txt 63 126;data/odd.txt 63 127;data/odd.txt 126 127;");
   EXPECT_EQ(readText(userDir + "/data/even.txt"), bytesOf(126));
   EXPECT_EQ(readText(userDir + "/data/odd.txt"), bytesOf(127));
   EXPECT_TRUE(client->getMissingFiles().empty());
   EXPECT_TRUE(clientAlive());
}

TEST_F(FileTransfer, MissingMaterialsFailClientLoadsSilentlyOnceFilesWereDownloaded)
{
   installShape("shapes/unpainted.dts",
                "node root\nobject body node root\nmaterial nosuchpaint\n"
                "mesh box 1 1 1 material nosuchpaint\ndetail detail64 64\n");
   // What changes between the two rounds of loading is the state of the client end, so the
   // connection the engine takes for the one to the server has to be this client.
   ASSERT_EQ(GameConnection::getConnectionToServer(), client);
   ShapeBaseData data;
   data.shapeName = StringTable->insert("shapes/unpainted.dts");
   // The flag is set in the constructor, before registerObject, so that the registration already
   // sees a client's copy.
   struct SceneryCopy : TSStatic
   {
      SceneryCopy() { mNetFlags |= IsGhost; }
   };
   auto sceneryAdds = [] {
      SceneryCopy* scenery = new SceneryCopy;
      scenery->setDataField(StringTable->insert("shapeName"), nullptr, "shapes/unpainted.dts");
      const bool added = scenery->registerObject();
      // A registered object has to leave through deleteObject; one whose registration failed was
      // never entered and is freed directly.
      if (added)
         scenery->deleteObject();
      else
         delete scenery;
      return added;
   };
   char error[SimDataBlock::PreloadErrorSize] = {};
   EXPECT_TRUE(data.preload(false, error));
   EXPECT_TRUE(sceneryAdds());

   // The file has nothing to do with the shape. Its download merely turns filesWereDownloaded() on
   // for the client, after which the same two loads fail.
   writeText(mainDir + "/data/even.txt", bytesOf(10));
   client->addMissingFile("data/even.txt");
   client->sendNextFileDownloadRequest();
   frames(10);
   ASSERT_TRUE(client->filesWereDownloaded());
   EXPECT_FALSE(server->filesWereDownloaded());
   // Drops the lines of the download, so the check for an empty console covers just the failing
   // loads.
   capture->clear();
   EXPECT_FALSE(data.preload(false, error));
   EXPECT_STREQ(error, "");
   EXPECT_FALSE(sceneryAdds());
   EXPECT_TRUE(capture->texts().empty());
   // The server's copy loads no materials.
   EXPECT_TRUE(data.preload(true, error));
}

TEST_F(FileTransfer, ThirtyTwoChunksAreInFlight)
{
   // 63 * 40 + 5 = 2525 bytes make 41 chunks. The first 32 fill the window, and the other 9 can
   // follow only as earlier ones are delivered.
   writeText(mainDir + "/big.bin", bytesOf(63 * 40 + 5));
   EXPECT_TRUE(server->startSendingFile("big.bin"));
   U32 chunks = 0;
   // Other kinds of event may share the queue; for them the cast gives null and adds nothing.
   for (NetEvent* event : server->queuedOrderedEvents())
      chunks += dynamic_cast<FileChunkEvent*>(event) != nullptr;
   EXPECT_EQ(chunks, 32u);

   // The name has to be listed before the first frame delivers anything, because a size or chunk
   // nobody asked for is an error at the requester.
   client->addMissingFile("big.bin");
   frames(20);
   EXPECT_EQ(readText(userDir + "/big.bin"), bytesOf(63 * 40 + 5));
}

TEST_F(FileTransfer, FortyNamesAskForTheFirstThirtyOne)
{
   for (U32 i = 0; i < 40; ++i)
      client->addMissingFile(("absent" + std::to_string(i) + ".dts").c_str());
   client->sendNextFileDownloadRequest();
   std::vector<std::string> lines = transferLines();
   ASSERT_EQ(lines.size(), 31u);
   EXPECT_EQ(lines.back(), "Sending request for file absent30.dts");

   // The server has none: an empty chunk each, then message 4, and the
   // requester asks for the other nine.
   capture->clear();
   frames(10);
   lines = transferLines();
   ASSERT_EQ(lines.size(), 31u + 9u + 9u);
   EXPECT_EQ(lines[0], "No such file 'absent0.dts'.");
   EXPECT_EQ(lines[31], "Sending request for file absent31.dts");
   EXPECT_EQ(lines.back(), "No such file 'absent39.dts'.");
   EXPECT_TRUE(client->getMissingFiles().empty());
}

TEST_F(FileTransfer, OnlyRelativeNamesOfTheGameFoldersAreServed)
{
   writeText(mainDir + "/ok/file.txt", "served");
   // This file and outside.txt exist on disk, so their refusal cannot be put down to a missing
   // file.
   writeText(userDir + "/prefs.cs", "$pref::secret = 1;");
   writeText(root + "/outside.txt", "outside");
   // Several of these spell the path of the existing ok/file.txt in another way: by a backslash, a
   // drive letter, a dot, a doubled slash or a step up and back. The spelling alone is enough for
   // a refusal, even where the path would lead back into the folder.
   const char* refused[] = {"../outside.txt", "/etc/passwd", "prefs.cs", "ok\\file.txt",
                            "c:ok/file.txt", "ok/./file.txt", "ok//file.txt", "ok/../ok/file.txt",
                            "", "ok/"};
   for (const char* name : refused)
   {
      capture->clear();
      EXPECT_FALSE(server->startSendingFile(name)) << name;
      EXPECT_EQ(transferLines(), (std::vector<std::string>{"No such file '" + std::string(name) + "'."}))
          << name;
   }
   capture->clear();
   // The plain spelling of the same file is served, which ties the refusals above to the names.
   EXPECT_TRUE(server->startSendingFile("ok/file.txt"));
   EXPECT_EQ(transferLines(), (std::vector<std::string>{"Sending file 'ok/file.txt'."}));
}

TEST_F(FileTransfer, NeverUploadAnswersEveryRequestWithMessageFour)
{
   writeText(mainDir + "/here.txt", "here");
   Con::setVariable("$NetConnection::neverUploadFiles", "1");
   client->addMissingFile("here.txt");
   client->sendNextFileDownloadRequest();
   frames(12);
   // Unlike an empty chunk, this answer leaves the name on the missing list, so the requester asks
   // again. The number of rounds in 12 frames is not fixed, hence a lower bound.
   std::vector<std::string> lines = transferLines();
   // Asked again and again, never sent.
   EXPECT_GE(std::count(lines.begin(), lines.end(), "Sending request for file here.txt"), 3);
   EXPECT_EQ(std::count(lines.begin(), lines.end(), "Sending file 'here.txt'."), 0);
   EXPECT_FALSE(std::filesystem::exists(userDir + "/here.txt"));

   // With neverDownloadFiles the requester treats every name as present.
   Con::setVariable("$NetConnection::neverDownloadFiles", "1");
   client->sendNextFileDownloadRequest();
   EXPECT_TRUE(client->getMissingFiles().empty());
   // Put back here because TearDown resets neverUploadFiles but not this variable.
   Con::setVariable("$NetConnection::neverDownloadFiles", "");
}

TEST_F(FileTransfer, TheRequesterChecksSizesAndChunks)
{
   const U8 bytes[63] = {1, 2, 3};
   struct Case
   {
      const char* what;
      bool missing;     ///< a file asked for
      // Being 64 bits wide, it keeps -1 for "no message" apart from 0xFFFFFFFF, which a signed
      // 32-bit field would hold as -1 too.
      S64 size;         ///< -1: no size message
      U32 chunk;        ///< bytes of the chunk that follows
      const char* error;
   };
   const Case cases[] = {
       {"size too large", true, S64(NetConnection::MaxDownloadFileSize) + 1, 0, "Invalid packet."},
       {"4 GiB", true, 0xFFFFFFFFll, 0, "Invalid packet."},
       {"size with nothing asked for", false, 10, 0, "Invalid packet."},
       {"chunk with nothing asked for", false, -1, 5, "Invalid file chunk from server."},
       {"empty chunk with nothing asked for", false, -1, 0, "Invalid file chunk from server."},
       {"chunk before the size", true, -1, 5, "Invalid file chunk from server."},
       {"chunk past the size", true, 10, 11, "Invalid file chunk from server."},
       {"the largest size", true, NetConnection::MaxDownloadFileSize, 63, ""},
   };
   for (const Case& c : cases)
   {
      // A new requester for each case, as a listed name or a half-received file would otherwise
      // carry over into the next.
      GameConnection* requester = new GameConnection;
      requester->registerObject();
      requester->setGhostTo(true);
      if (c.missing)
         requester->addMissingFile("wanted.bin");
      NetConnection::clearLastError();
      if (c.size >= 0)
         requester->fileSizeReceived(U32(c.size));
      // A chunk follows only a size that was accepted. One of 0 bytes is sent just in the rows
      // without a size message; in the others 0 means that no chunk follows.
      if (!NetConnection::hasLastError() && (c.chunk || c.size < 0))
         requester->chunkReceived(bytes, c.chunk);
      EXPECT_STREQ(NetConnection::getLastError(), c.error) << c.what;
      requester->deleteObject();
   }
   NetConnection::clearLastError();
}

TEST_F(FileTransfer, EmptyFilesAndMissingFiles)
{
   // A size of 0 completes the file at once.
   client->addMissingFile("empty.txt");
   client->addMissingFile("after.txt");
   // after.txt is second in the list, so it shows that completing a file takes away the front name
   // alone.
   client->fileSizeReceived(0);
   EXPECT_TRUE(std::filesystem::exists(userDir + "/empty.txt"));
   EXPECT_EQ(std::filesystem::file_size(userDir + "/empty.txt"), 0u);
   EXPECT_EQ(client->getMissingFiles(), (std::vector<std::string>{"after.txt"}));

   // An empty chunk: the server has no such file, the name is dropped.
   client->chunkReceived(nullptr, 0);
   EXPECT_TRUE(client->getMissingFiles().empty());
   EXPECT_FALSE(NetConnection::hasLastError());
}

TEST_F(FileTransfer, AnUnwritableTargetOrAStrayChunkEndsTheConnection)
{
   writeText(mainDir + "/blocked.txt", "data");
   std::filesystem::create_directories(userDir + "/blocked.txt");  // a folder where the file goes
   client->addMissingFile("blocked.txt");
   client->sendNextFileDownloadRequest();
   frames(5);
   EXPECT_FALSE(clientAlive());
   std::vector<std::string> lines = transferLines();
   ASSERT_FALSE(lines.empty());
   // The message brings its own full stop and the console line adds another.
   EXPECT_EQ(lines.back(), "Connection error: Couldn't open file downloaded by server..");
}

TEST_F(FileTransfer, AChunkNobodyAskedForEndsTheConnection)
{
   const U8 bytes[5] = {};
   // Posted as an event, the chunk travels in a packet like a real one and meets a client whose
   // missing list is empty.
   server->postNetEvent(new FileChunkEvent(bytes, 5));
   frames(2);
   EXPECT_FALSE(clientAlive());
   EXPECT_EQ(transferLines(),
             (std::vector<std::string>{"Connection error: Invalid file chunk from server.."}));
}

/// A block that needs a file: its preload asks the connection to the server
/// for it while the file is not in the user folder.
class FileDataBlock : public SimDataBlock
{
   typedef SimDataBlock Parent;

public:
   // Shared by all instances, because the block the server sends and the copy the client builds
   // are different objects. The test sets it to 0 first.
   static inline U32 preloads = 0;

   // Succeeds only once the file is in the user folder. Until then it lists the name with the
   // connection to the server, if there is one, and fails with an error text; a later call has to
   // try again.
   bool preload(bool server, char error[PreloadErrorSize]) override
   {
      preloads++;
      // Only the fetched copy counts: the main folder's is the server's.
      char path[PathBufferSize];
      if (joinPath(path, sizeof(path), getUserDirectory(), "needed/shape.dts") && isFile(path))
         return true;
      if (GameConnection* connection = GameConnection::getConnectionToServer())
         connection->addMissingFile("needed/shape.dts");
      strFormat(error, PreloadErrorSize, "missing needed/shape.dts");
      return false;
   }
   DECLARE_CONOBJECT(FileDataBlock);
};
IMPLEMENT_CO_DATABLOCK(FileDataBlock);

TEST_F(FileTransfer, AfterThePassTheDataBlockQueueResumes)
{
   writeText(mainDir + "/needed/shape.dts", "shape");
   Con::evaluate("function TestGameConnection::onDataBlocksDone(%this, %seq) { $blocksDone = %seq; }",
                 false, nullptr);
   Con::setVariable("blocksDone", "");
   // Blocks left from earlier tests would be transmitted too and could change when the
   // transmission ends.
   SimDataBlock::deleteDataBlocks();
   FileDataBlock::preloads = 0;

   // The client meets the block as a stranger (the server's goes before its
   // packet arrives); the block after it keeps the group from emptying, so
   // the delivery of the first still ends the transmission.
   FileDataBlock* block = new FileDataBlock;
   ASSERT_TRUE(block->assignId() && block->registerObject("NeedsAFile"));
   SimDataBlock* stays = new SimDataBlock;
   ASSERT_TRUE(stays->assignId() && stays->registerObject("Stays"));
   server->transmitDataBlocks(5);
   // Holding the packets opens a gap between sending and delivery in which the server's block can
   // be deleted.
   server->holdPackets = true;
   frame();
   block->deleteObject();
   server->holdPackets = false;
   for (U32 i = 0; i < server->held.size(); ++i)
      server->deliverHeld(i, client);
   frames(10);

   EXPECT_TRUE(clientAlive());
   EXPECT_EQ(readText(userDir + "/needed/shape.dts"), "shape");
   EXPECT_EQ(FileDataBlock::preloads, 2u);  // failed, fetched, loaded
   EXPECT_EQ(std::string(Con::getVariable("blocksDone")), "5");
   // The data blocks do not belong to the pair, so they have to be removed here or they would stay
   // for the next test.
   SimDataBlock::deleteDataBlocks();
}

} // namespace
