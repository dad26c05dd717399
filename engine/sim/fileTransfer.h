#pragma once
// File transfer: a connection fetches the files it lacks from its peer.
//
// The requester sends up to 31 names it misses (FileDownloadRequestEvent);
// the peer answers with the first of them it may serve: connection message 5
// with the size, then the bytes in chunks of at most 63 (FileChunkEvent), 32
// in flight, each delivered chunk releasing the next.  A name it cannot
// serve gets an empty chunk ("No such file"), and when none of the names
// could be sent, message 4 tells the requester to ask again.  The requester
// saves each complete file into the user folder and asks for the next; when
// nothing is missing any more, whatever waited for the files resumes
// (continueGhostAlwaysQueue).
//
// Both sides take names only in one form: a relative path of names joined by
// "/", none of them "." or "..", without "\" or ":".  The serving side looks
// such a name up in the mounted archives and the main game folder only,
// never in the user folder (preferences, saved games and logs live there),
// and answers any other name as a missing file; the requester writes only
// such names, and only into the user folder.  Wire forms:
//
//   FileDownloadRequestEvent  5-bit count, that many strings (255 characters)
//   FileChunkEvent            6-bit length, that many raw bytes

#include "sim/netEvent.h"

#include <string>
#include <vector>

class FileDownloadRequestEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   enum : U32
   {
      MaxFileNames = 31,
      NameCountBits = 5,
   };

   FileDownloadRequestEvent() = default;
   /// The first MaxFileNames of the names.
   FileDownloadRequestEvent(const std::vector<std::string>& names);

   void write(NetConnection* connection, BitStream* stream) override { pack(connection, stream); }
   void pack(NetConnection* connection, BitStream* stream) override;
   void unpack(NetConnection* connection, BitStream* stream) override;
   /// Serves the first name that can be sent; message 4 when none can.
   void process(NetConnection* connection) override;

   DECLARE_CONOBJECT(FileDownloadRequestEvent);

private:
   U32 mNameCount = 0;
   char mFileNames[MaxFileNames][256] = {};
};

class FileChunkEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   enum : U32
   {
      ChunkSize = 63,
      LengthBits = 6,
   };

   FileChunkEvent(const U8* data = nullptr, U32 length = 0);

   void write(NetConnection* connection, BitStream* stream) override { pack(connection, stream); }
   void pack(NetConnection* connection, BitStream* stream) override;
   void unpack(NetConnection* connection, BitStream* stream) override;
   void process(NetConnection* connection) override;
   /// Releases the next chunk of the file being sent.
   void notifyDelivered(NetConnection* connection, bool madeIt) override;

   DECLARE_CONOBJECT(FileChunkEvent);

private:
   U8 mData[ChunkSize + 1] = {};
   U32 mLength;
};
