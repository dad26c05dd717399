#pragma once
// CRC-32 in its standard reflected form (polynomial 0xEDB88320, as zlib, PNG
// and ZIP use it).  Neither function inverts the value: the caller passes the
// starting value (usually 0xFFFFFFFF) and applies any final inversion, so a
// computation can continue over several reads.

#include "platform/types.h"

class Stream;

/// The CRC of len bytes continued from crcVal; len <= 0 gives crcVal.
U32 calculateCRC(const void* buffer, S32 len, U32 crcVal);
/// The CRC of the whole stream from its first byte, continued from crcVal.
/// The stream is left at position 0.
U32 calculateCRCStream(Stream* stream, U32 crcVal);
