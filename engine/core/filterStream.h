#pragma once
// Filter streams work through another stream, their source.
//
// FilterStream is the base: by default it reads through to the source and
// answers position, size and capability questions with the source's answers;
// writing is refused.  ResizeFilterStream presents a window of its source (a
// run of bytes from some offset) as a stream of its own.  Several windows may
// share one source: each read puts the source back where it found it.  The
// source must outlive every window on it.  Small reads are served from a
// read-ahead of up to 8192 bytes of the window, so that a run of them costs
// one trip to the source rather than one each.

#include "core/stream.h"

class FilterStream : public Stream
{
public:
   /// Binds the filter to the stream it works through.
   virtual bool attachStream(Stream* stream) = 0;
   /// Unbinds it and releases what the filter holds.
   virtual void detachStream() = 0;
   virtual Stream* getStream() = 0;

   bool hasCapability(Capability capability) const override;
   U32 getPosition() const override;
   bool setPosition(U32 position) override;
   U32 getStreamSize() override;

protected:
   bool _read(U32 size, void* buffer) override;
   bool _write(U32 size, const void* buffer) override;

   /// getStream for const queries.
   Stream* source() const { return const_cast<FilterStream*>(this)->getStream(); }
};

class ResizeFilterStream : public FilterStream
{
public:
   ResizeFilterStream() = default;
   ~ResizeFilterStream() override;

   /// Binds the source with a window over all of it; status StreamEOS until
   /// setStreamOffset sets the real window.
   bool attachStream(Stream* stream) override;
   void detachStream() override;
   Stream* getStream() override { return mSource; }

   /// Sets the window; refused (false, nothing changes) unless it lies wholly
   /// inside the source and starts before its end.
   bool setStreamOffset(U32 start, U32 size);

   U32 getPosition() const override { return mSource ? mPosition : 0; }
   /// A position inside the window succeeds; any other moves to the end of
   /// the window and fails.
   bool setPosition(U32 position) override;
   U32 getStreamSize() override { return mSize; }

protected:
   bool _read(U32 size, void* buffer) override;

private:
   static constexpr U32 ReadAheadSize = 8192;

   /// Reads size bytes at offset in the window from the source and puts the
   /// source back; got is what the source delivered.
   bool readSource(U32 offset, U32 size, void* buffer, U32* got);

   Stream* mSource = nullptr;
   U32 mStart = 0;
   U32 mSize = 0;
   U32 mPosition = 0;
   // Bytes read ahead for small reads: window offsets mAheadStart up to
   // mAheadStart + mAheadCount, allocated at the first small read.
   U8* mAhead = nullptr;
   U32 mAheadStart = 0;
   U32 mAheadCount = 0;
};
