#pragma once
// DecodedSubRStream: the common part of the compressed-member readers.
//
// A compressed archive member is decoded whole, once per opening, into one
// block of its unpacked size; from then on the stream reads that block like a
// read-only memory stream and never touches its source again.  A member that
// fails to decode leaves the stream StreamClosed, by which its opener knows.

#include "core/filterStream.h"
#include "core/frameAllocator.h"

class DecodedSubRStream : public FilterStream
{
public:
   ~DecodedSubRStream() override;

   /// Binds the stream holding the compressed bytes at its current position;
   /// a previously decoded member is released first.
   bool attachStream(Stream* stream) override;
   void detachStream() override;
   Stream* getStream() override { return mSource; }

   /// The packed size of the member; ignored once decoded or while unbound.
   void setCompressedSize(U32 size);

   bool hasCapability(Capability capability) const override;
   U32 getPosition() const override { return mPosition; }
   bool setPosition(U32 position) override;
   U32 getStreamSize() override { return mSize; }

protected:
   bool _read(U32 size, void* buffer) override;

   /// True when a decode may start: bound, not yet decoded, packed size set.
   bool canDecode() const { return mSource && !mDecoded && mCompressedSize > 0; }
   /// Takes ownership of a fully decoded block and opens the stream on it.
   void adoptBlock(U8* block, U32 size);
   /// Bytes of compressed input the source still holds from its position.
   U32 sourceBytesLeft() const;

   Stream* mSource = nullptr;
   U32 mCompressedSize = 0;

private:
   U8* mBlock = nullptr;
   U32 mSize = 0;
   U32 mPosition = 0;
   bool mDecoded = false;
};

/// Scratch memory of one decode, taken from the frame allocator and all
/// returned when the scope ends.  Before the frame allocator exists (tools,
/// tests) the heap serves instead.
class DecodeScratch
{
public:
   DecodeScratch() = default;
   ~DecodeScratch();
   DecodeScratch(const DecodeScratch&) = delete;
   DecodeScratch& operator=(const DecodeScratch&) = delete;

   /// size bytes, or null when no memory is left.
   void* alloc(U32 size);

private:
   static constexpr U32 MaxBlocks = 4;
   FrameAllocatorMarker mMarker;
   void* mBlocks[MaxBlocks] = {};
   U32 mCount = 0;
};

/// Frees a decode target block.
void freeMemberBlock(U8* block);
/// A decode target block of size bytes, or null when the heap refuses it.
U8* allocMemberBlock(U32 size);
