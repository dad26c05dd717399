#pragma once
// MemStream: a stream over a block of memory that the caller owns.  The block
// must outlive the stream; the stream never frees it.

#include "core/stream.h"

class MemStream : public Stream
{
public:
   MemStream(U32 size, void* block, bool allowRead = true, bool allowWrite = true);
   ~MemStream() override;

   bool hasCapability(Capability capability) const override;
   U32 getPosition() const override { return mPosition; }
   bool setPosition(U32 position) override;
   U32 getStreamSize() override { return mSize; }

protected:
   bool _read(U32 size, void* buffer) override;
   bool _write(U32 size, const void* buffer) override;

private:
   U32 mSize;
   U8* mBlock;
   U32 mCapabilities;
   U32 mPosition = 0;
};
