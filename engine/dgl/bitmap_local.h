#pragma once
// What the bitmap file readers and writers share; nothing outside engine/dgl
// includes this.
//
// Streams of the engine may deliver fewer bytes than asked at the end of a
// file and still report success (a file stream does), so readers count what
// arrived by the position and check the bytes a file claims against the
// bytes left before they allocate for them.

#include "core/stream.h"
#include "dgl/gBitmap.h"

namespace BitmapIO {

/// Bytes from the stream's position to its end.
inline U32 bytesLeft(Stream& stream)
{
   U32 size = stream.getStreamSize();
   U32 position = stream.getPosition();
   return size > position ? size - position : 0;
}

/// Reads exactly size bytes; false when fewer arrived.
inline bool readExact(Stream& stream, U32 size, void* buffer)
{
   U32 before = stream.getPosition();
   return stream.read(size, buffer) && stream.getPosition() - before == size;
}

/// Reads little-endian u32 values one by one; false when any is short.
inline bool readWords(Stream& stream, U32* words, U32 count)
{
   for (U32 i = 0; i < count; ++i)
      if (!readExact(stream, 4, &words[i]))
         return false;
   return true;
}

/// Reads up to size bytes and gives how many arrived (0 at the end): the
/// read rule of the library glue.
inline U32 readSome(Stream& stream, U32 size, void* buffer)
{
   U32 left = bytesLeft(stream);
   if (size > left)
      size = left;
   if (size == 0)
      return 0;
   U32 before = stream.getPosition();
   stream.read(size, buffer);
   return stream.getPosition() - before;
}

/// True when the stream took every write so far.
inline bool streamOk(const Stream& stream)
{
   return stream.getStatus() == Stream::StreamOk;
}

/// The pixel cap of outside files: both sides from 1 to MaxImageSide and at
/// most MaxImagePixels pixels.
inline bool isAcceptedSize(U32 width, U32 height)
{
   return width >= 1 && height >= 1 && width <= GBitmap::MaxImageSide &&
          height <= GBitmap::MaxImageSide && U64(width) * height <= GBitmap::MaxImagePixels;
}

/// The bytes of one row of level 0.
inline U32 rowBytes(const GBitmap& bitmap)
{
   return bitmap.getWidth() * bitmap.getBytesPerPixel();
}

} // namespace BitmapIO
