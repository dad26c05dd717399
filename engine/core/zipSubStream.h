#pragma once
// Raw deflate (no zlib header) member streams.
//
// ZipSubRStream inflates a whole member, read from its source's current
// position, into memory when opened.  ZipSubWStream deflates what is written
// to it into a destination stream, passing the output on in whole 2 MiB
// blocks while attached and the rest when detached.

#include "core/decodedSubRStream.h"

#include <zlib.h>

class ZipSubRStream : public DecodedSubRStream
{
public:
   ZipSubRStream() = default;

   /// Inflates the member to unpackedSize bytes.  Success opens the stream
   /// (StreamOk, position 0); failure leaves it StreamClosed.
   bool inflateMember(U32 unpackedSize);
};

class ZipSubWStream : public FilterStream
{
public:
   static constexpr U32 BufferSize = 0x200000;

   ZipSubWStream() = default;
   ~ZipSubWStream() override;

   bool attachStream(Stream* stream) override;
   /// Finishes the deflate stream and writes what is left to the destination.
   void detachStream() override;
   Stream* getStream() override { return mDestination; }

   bool hasCapability(Capability capability) const override;
   U32 getPosition() const override { return 0; }
   bool setPosition(U32) override { return false; }
   U32 getStreamSize() override { return 0; }

protected:
   bool _read(U32 size, void* buffer) override;
   bool _write(U32 size, const void* buffer) override;

private:
   /// Runs deflate over the pending input, emptying full output buffers.
   bool drain(int flush);

   Stream* mDestination = nullptr;
   z_stream mZStream = {};
   U8* mBuffer = nullptr;
};
