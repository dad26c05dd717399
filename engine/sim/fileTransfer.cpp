// File transfer: the request and chunk events, the serving side and the
// requester (fileTransfer.h describes the protocol).
#include "sim/fileTransfer.h"

#include "console/console.h"
#include "core/archiveMgr.h"
#include "core/bitStream.h"
#include "core/fileStream.h"
#include "core/resourceFacade.h"
#include "platform/platform.h"
#include "platform/platformFile.h"

// Moves missing files from one end of a connection to the other. The requester posts a batch of
// names from the front of mMissingFiles; the serving end starts the first one it can open,
// announces its size and keeps several chunks in flight, each delivery sending another. The
// requester collects the chunks, saves the file once the announced size is reached and asks again
// until the list is empty, which continues the ghost-always queue. Both roles use
// mCurrentFileBufferSize and mCurrentFileBufferOffset, as the size of the current file and the
// bytes handled so far.
IMPLEMENT_CO_NETEVENT(FileDownloadRequestEvent, 0);
IMPLEMENT_CO_NETEVENT(FileChunkEvent, 0);

namespace {

bool neverDownloadFiles() { return Con::getBoolVariable("$NetConnection::neverDownloadFiles", false); }

bool neverUploadFiles() { return Con::getBoolVariable("$NetConnection::neverUploadFiles", false); }

/// A file a peer may be sent: a member of a mounted archive, else the file
/// of the main game folder.  The user folder is never searched.
Stream* openServedFile(const char* name)
{
   if (!NetConnection::isTransferablePath(name))
      return nullptr;
   ArchiveMgr* archives = ArchiveMgr::getShared();
   if (archives && archives->isFileInArchive(name))
      return archives->OpenStream(name);
   char path[PathBufferSize];
   if (!joinPath(path, sizeof(path), getMainDirectory(), name))
      return nullptr;
   FileStream* file = new FileStream;
   // The caller owns the returned stream; startSendingFile stores it and it is deleted when the
   // file ends or another replaces it.
   if (file->open(path, FileStream::ModeRead))
      return file;
   delete file;
   return nullptr;
}

} // namespace

// Accepts relative names whose parts are separated by '/' and checks each part in turn.
// "data/a.txt" passes; "data/../a.txt" fails on its second part, and "/a.txt", "data//a.txt" and
// "data/" each fail on an empty part. A backslash or colon is refused anywhere, which keeps out
// drive letters and the other separator. Both serving and saving a file depend on this test.
bool NetConnection::isTransferablePath(const char* name)
{
   if (!name || !name[0] || strLength(name) > 255)
      return false;
   const char* part = name;
   for (;;)
   {
      const char* end = part;
      while (*end && *end != '/')
      {
         if (*end == '\\' || *end == ':')
            return false;
         end++;
      }
      U32 length = U32(end - part);
      bool dots = (length == 1 && part[0] == '.') || (length == 2 && part[0] == '.' && part[1] == '.');
      if (length == 0 || dots)
         return false;
      if (!*end)
         return true;
      part = end + 1;
   }
}

// --- the request -------------------------------------------------------------------------

FileDownloadRequestEvent::FileDownloadRequestEvent(const std::vector<std::string>& names)
{
   // Takes only as many leading names as fit and cuts each to 255 characters; names left over stay
   // in the requester's list for a later request.
   for (const std::string& name : names)
   {
      if (mNameCount == MaxFileNames)
         break;
      strCopyN(mFileNames[mNameCount], name.c_str(), 255);
      mFileNames[mNameCount][255] = 0;
      mNameCount++;
   }
}

void FileDownloadRequestEvent::pack(NetConnection*, BitStream* stream)
{
   stream->writeInt(S32(mNameCount), NameCountBits);
   for (U32 i = 0; i < mNameCount; ++i)
      stream->writeString(mFileNames[i]);
}

void FileDownloadRequestEvent::unpack(NetConnection*, BitStream* stream)
{
   mNameCount = U32(stream->readInt(NameCountBits));
   for (U32 i = 0; i < mNameCount; ++i)
      stream->readString(mFileNames[i]);
}

// Starts at most one file per request. For a, b and c with a absent, a is answered with an empty
// chunk, b is sent, and c waits for the requester's next request. If no name can be sent, the null
// name makes startSendingFile ask the other end for its next request.
void FileDownloadRequestEvent::process(NetConnection* connection)
{
   for (U32 i = 0; i < mNameCount; ++i)
      if (connection->startSendingFile(mFileNames[i]))
         return;
   connection->startSendingFile(nullptr);
}

// --- the chunk ---------------------------------------------------------------------------

FileChunkEvent::FileChunkEvent(const U8* data, U32 length) : mLength(length > ChunkSize ? ChunkSize : length)
{
   if (data && mLength)
      memCopy(mData, data, mLength);
}

void FileChunkEvent::pack(NetConnection*, BitStream* stream)
{
   stream->writeInt(S32(mLength), LengthBits);
   stream->write(mLength, mData);
}

void FileChunkEvent::unpack(NetConnection*, BitStream* stream)
{
   mLength = U32(stream->readInt(LengthBits));
   stream->read(mLength, mData);
}

void FileChunkEvent::process(NetConnection* connection) { connection->chunkReceived(mData, mLength); }

// Keeps the number of chunks in flight steady by sending one for each delivered. A removed
// connection sends nothing more.
void FileChunkEvent::notifyDelivered(NetConnection* connection, bool)
{
   if (!connection->isRemoved())
      connection->sendFileChunk();
}

// --- the serving side ----------------------------------------------------------------------

bool NetConnection::startSendingFile(const char* name)
{
   if (!name || neverUploadFiles())
   {
      postConnectionMessage(SendNextDownloadRequest, 0, 0);
      return false;
   }
   Stream* stream = openServedFile(name);
   if (!stream)
   {
      Con::printf("No such file '%s'.", name);
      postNetEvent(new FileChunkEvent);
      return false;
   }

   Con::printf("Sending file '%s'.", name);
   // A new request replaces a file still being sent.
   delete mCurrentDownloadingFile;
   mCurrentDownloadingFile = stream;
   mCurrentFileBufferSize = stream->getStreamSize();
   mCurrentFileBufferOffset = 0;
   // The size goes out ahead of the chunks, because the requester refuses data until a size has
   // opened the transfer.
   postConnectionMessage(FileDownloadSizeMessage, mCurrentFileBufferSize, 0);
   // Fills the window. For a short file the surplus calls find the stream already closed and do
   // nothing.
   for (U32 i = 0; i < FileChunksInFlight; ++i)
      sendFileChunk();
   return true;
}

void NetConnection::sendFileChunk()
{
   if (!mCurrentDownloadingFile)
      return;
   U32 left = mCurrentFileBufferSize - mCurrentFileBufferOffset;
   U32 length = left < FileChunkEvent::ChunkSize ? left : U32(FileChunkEvent::ChunkSize);
   U8 data[FileChunkEvent::ChunkSize];
   // At the end the stream is closed instead of posting a chunk of length 0, which would tell the
   // requester the file is absent. A file of two and a half chunks goes out as two full chunks and
   // a half one, and the fourth call closes it.
   if (length == 0 || !mCurrentDownloadingFile->read(length, data))
   {
      delete mCurrentDownloadingFile;
      mCurrentDownloadingFile = nullptr;
      return;
   }
   mCurrentFileBufferOffset += length;
   postNetEvent(new FileChunkEvent(data, length));
}

// --- the requester -------------------------------------------------------------------------

void NetConnection::sendNextFileDownloadRequest()
{
   bool never = neverDownloadFiles();
   // Only the front is tested, so a file already present further back may still be requested. With
   // downloads turned off the whole list is emptied and the queue goes on without the files.
   while (!mMissingFiles.empty() && (never || ResourceFacade::find(mMissingFiles.front().c_str())))
      mMissingFiles.erase(mMissingFiles.begin());
   if (mMissingFiles.empty())
   {
      continueGhostAlwaysQueue();
      return;
   }
   U32 count = mMissingFiles.size() < FileDownloadRequestEvent::MaxFileNames
                   ? U32(mMissingFiles.size())
                   : U32(FileDownloadRequestEvent::MaxFileNames);
   for (U32 i = 0; i < count; ++i)
      Con::printf("Sending request for file %s", mMissingFiles[i].c_str());
   postNetEvent(new FileDownloadRequestEvent(mMissingFiles));
}

void NetConnection::fileSizeReceived(U32 size)
{
   // A size needs a file asked for, and a size this end is willing to hold.
   if (mMissingFiles.empty() || size > MaxDownloadFileSize)
   {
      setLastError("Invalid packet.");
      return;
   }
   mCurrentFileBufferSize = size;
   mCurrentFileBufferOffset = 0;
   mCurrentFileBuffer.clear();
   mReceivingFile = true;
   // An empty file has no chunk to complete it: it is complete now.
   if (size == 0)
      saveReceivedFile();
}

void NetConnection::chunkReceived(const U8* data, U32 length)
{
   if (length == 0)
   {
      // The peer has no such file: both ends skip it.
      if (mMissingFiles.empty())
      {
         setLastError("Invalid file chunk from server.");
         return;
      }
      mCurrentFileBuffer.clear();
      mCurrentFileBuffer.shrink_to_fit();
      mReceivingFile = false;
      // No request is posted here: the peer goes on to the next name of the same request, so the
      // front of this list has to move along with it.
      mMissingFiles.erase(mMissingFiles.begin());
      return;
   }
   // With 90 of 100 bytes received, a chunk of 20 would make 110 and is refused, while a chunk of
   // 10 makes exactly 100 and completes the file below.
   if (!mReceivingFile || mCurrentFileBufferOffset + length > mCurrentFileBufferSize)
   {
      setLastError("Invalid file chunk from server.");
      return;
   }
   mCurrentFileBuffer.insert(mCurrentFileBuffer.end(), data, data + length);
   mCurrentFileBufferOffset += length;
   if (mCurrentFileBufferOffset < mCurrentFileBufferSize)
   {
      char received[16];
      char size[16];
      strFormat(received, sizeof(received), "%u", mCurrentFileBufferOffset);
      strFormat(size, sizeof(size), "%u", mCurrentFileBufferSize);
      Con::executef("onFileChunkReceived", mMissingFiles.front().c_str(), received, size);
      return;
   }
   saveReceivedFile();
}

void NetConnection::saveReceivedFile()
{
   // The name is copied because erasing the front entry below would leave a reference to it
   // dangling.
   std::string name = mMissingFiles.front();
   Con::printf("Saving file %s.", name.c_str());
   // A relative path opened for writing is the user folder's.
   FileStream file;
   if (!isTransferablePath(name.c_str()) || !ResourceFacade::openFileForWrite(file, name.c_str()))
   {
      setLastError("Couldn't open file downloaded by server.");
      return;
   }
   mMissingFiles.erase(mMissingFiles.begin());
   if (!mCurrentFileBuffer.empty())
      file.write(U32(mCurrentFileBuffer.size()), mCurrentFileBuffer.data());
   // The file is closed before the next request, since that call may resume preloading, which can
   // open this same file.
   file.close();
   // Counted before sendNextFileDownloadRequest runs, because a nonzero count is what tells the
   // datablock queue that another failed preload deserves a further attempt.
   mNumDownloadedFiles++;
   mFilesWereDownloaded = true;
   mCurrentFileBuffer.clear();
   mCurrentFileBuffer.shrink_to_fit();
   mReceivingFile = false;
   sendNextFileDownloadRequest();
}
