#pragma once
// Stream: the one byte-stream interface.  Files, memory blocks, windows and
// decoders over other streams and packet bit streams all derive from it, so a
// reader or writer of a file format is written once against Stream.
//
// Every operation that fails says why through the status, which stays until
// an operation sets it again.  Numbers travel as their raw little-endian bytes
// (the order of all the system's files); a float is its IEEE single pattern.
//
// Derived streams implement the protected _read/_write; the public read/write
// family (raw bytes and typed numbers) is shared and never hidden by them.

#include "platform/types.h"

#include <bit>

struct ColorI;
struct ColorF;

class Stream
{
public:
   enum Status
   {
      StreamOk = 0,      ///< the last operation succeeded
      StreamIOError,     ///< an I/O failure, or a stored length above the caller's limit
      StreamEOS,         ///< the end of the stream was met
      StreamIllegalCall, ///< the stream lacks the capability the operation needs
      StreamClosed,      ///< nothing is open
      StreamUnknownError ///< any other failure (a position outside the data, a failed seek)
   };

   enum Capability
   {
      StreamWrite = 1 << 0,
      StreamRead = 1 << 1,
      StreamPosition = 1 << 2,
   };

   Stream() = default;
   virtual ~Stream() = default;
   Stream(const Stream&) = delete;
   Stream& operator=(const Stream&) = delete;

   Status getStatus() const { return mStatus; }
   static const char* getStatusString(Status status);

   virtual bool hasCapability(Capability capability) const = 0;
   virtual U32 getPosition() const = 0;
   virtual bool setPosition(U32 position) = 0;
   virtual U32 getStreamSize() = 0;
   /// Bytes from the position to the end, 0 at or past it.  Readers of
   /// outside files check a claimed size against it before they allocate.
   U32 getBytesLeft()
   {
      const U32 size = getStreamSize();
      const U32 position = getPosition();
      return position < size ? size - position : 0;
   }

   /// Copies up to size bytes into buffer.
   bool read(U32 size, void* buffer) { return _read(size, buffer); }
   /// Writes size bytes from buffer.
   bool write(U32 size, const void* buffer) { return _write(size, buffer); }

   // Numbers in their little-endian file form.
   bool read(U8* value) { return _read(1, value); }
   bool read(S8* value) { return _read(1, value); }
   bool read(bool* value);
   bool read(U16* value) { return readNumber(value); }
   bool read(S16* value) { return readNumber(value); }
   bool read(U32* value) { return readNumber(value); }
   bool read(S32* value) { return readNumber(value); }
   bool read(U64* value) { return readNumber(value); }
   bool read(S64* value) { return readNumber(value); }
   bool read(F32* value) { return readNumber(value); }
   bool read(F64* value) { return readNumber(value); }
   bool write(U8 value) { return _write(1, &value); }
   bool write(S8 value) { return _write(1, &value); }
   bool write(bool value);
   bool write(U16 value) { return writeNumber(value); }
   bool write(S16 value) { return writeNumber(value); }
   bool write(U32 value) { return writeNumber(value); }
   bool write(S32 value) { return writeNumber(value); }
   bool write(U64 value) { return writeNumber(value); }
   bool write(S64 value) { return writeNumber(value); }
   bool write(F32 value) { return writeNumber(value); }
   bool write(F64 value) { return writeNumber(value); }

   /// A short string: one length byte L, then L bytes.  buffer holds at least
   /// 256 bytes and is terminated after the bytes read.
   virtual void readString(char buffer[256]);
   /// Writes at most maxLength characters of text (none for a null text) as a
   /// short string; callers pass 255 so that the length fits its byte.
   virtual bool writeString(const char* text, S32 maxLength = 255);

   /// readString, interned in the string table.
   StringTableEntry readSTString(bool caseSensitive = false);

   /// A long string: a 32-bit length L, then L bytes.  buffer holds
   /// maxLength + 1 bytes; a stored length above maxLength sets StreamIOError
   /// and reads nothing more.
   void readLongString(U32 maxLength, char* buffer);
   void writeLongString(U32 maxLength, const char* text);

   /// A text line ends in "\n", "\r\n" or a lone "\r"; leading carriage
   /// returns are skipped.  A line longer than bufferSize - 1 is split: the
   /// rest is what the next call reads.
   void readLine(U8* buffer, U32 bufferSize);
   /// The text's bytes, then "\r\n".
   bool writeLine(const char* text);

   // Colours as four bytes (red, green, blue, alpha).  Each makes its four
   // one-byte transfers and succeeds when at least one of them did.
   bool writeColorI(const ColorI& color);
   bool readColorI(ColorI* color);
   bool writeColorF(const ColorF& color);
   bool readColorF(ColorF* color);

protected:
   virtual bool _read(U32 size, void* buffer) = 0;
   virtual bool _write(U32 size, const void* buffer) = 0;

   void setStatus(Status status) { mStatus = status; }

private:
   template <class T> bool readNumber(T* value);
   template <class T> bool writeNumber(T value);

   Status mStatus = StreamClosed;
};

// The platform is little-endian, like every file format of the system, so a
// number's bytes are its file form.
static_assert(std::endian::native == std::endian::little);

template <class T> inline bool Stream::readNumber(T* value)
{
   return _read(sizeof(T), value);
}

template <class T> inline bool Stream::writeNumber(T value)
{
   return _write(sizeof(T), &value);
}

/// The smallest power of two at least n; 0 gives 0x80000000.
U32 nextPowerOfTwo(U32 n);
/// floor(log2 n): how often n halves before it is 1; 0 gives -1.
S32 floorLog2(U32 n);
