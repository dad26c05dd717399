#pragma once
// LZMASubRStream: decodes a whole LZMA member (the classic format: a 5-byte
// properties header, then the range-coded data; the unpacked size comes from
// the archive table) into memory when opened.
//
// The decoder stops by the unpacked size, so the packed size only tells that
// there is a member; the input may be read past the member's end, which is
// harmless because the opener repositions the archive stream for every member.

#include "core/decodedSubRStream.h"

class LZMASubRStream : public DecodedSubRStream
{
public:
   LZMASubRStream() = default;

   /// Decodes the member to unpackedSize bytes.  Success opens the stream
   /// (StreamOk, position 0); failure leaves it StreamClosed.
   bool decodeMember(U32 unpackedSize);
};
