#pragma once
// Conversion between UTF-8, UTF-16 and code points (UTF-32).
//
// Only the Basic Multilingual Plane is supported: every code point above
// 0xFFFF, every surrogate value and every malformed sequence becomes U+FFFD,
// so UTF-16 produced here never holds surrogates and each character is
// exactly one unit.  Overlong UTF-8 forms are accepted (0xC0 0x80 gives 0).
// Strings are terminated by a zero element; conversions stop at the source's
// terminator, always terminate their output and cut output that does not fit
// at a character boundary.  No conversion fails.

#include "platform/types.h"

/// One character from UTF-8; consumed (when given) receives the bytes used.
UTF32 oneUTF8toUTF32(const UTF8* s, U32* consumed = nullptr);
/// One character from UTF-16; consumed (when given) receives the units used.
UTF32 oneUTF16toUTF32(const UTF16* s, U32* consumed = nullptr);
/// c, or U+FFFD when c is outside the BMP or a surrogate.
UTF16 oneUTF32toUTF16(UTF32 c);
/// Writes c as 1 to 3 bytes (no terminator) and gives their number.
U32 oneUTF32toUTF8(UTF32 c, UTF8* out);

U32 utf16Length(const UTF16* s);
U32 utf32Length(const UTF32* s);

// Into a caller's buffer.  The UTF-16 and UTF-32 targets take at most count
// elements and then the terminator (dst holds count + 1 elements) and give
// the number written.  The UTF-8 targets hold size bytes including the
// terminator; a character is converted only while at least 4 bytes are left.
U32 convertUTF8toUTF16(const UTF8* src, UTF16* dst, U32 count);
U32 convertUTF8toUTF32(const UTF8* src, UTF32* dst, U32 count);
U32 convertUTF16toUTF32(const UTF16* src, UTF32* dst, U32 count);
U32 convertUTF32toUTF16(const UTF32* src, UTF16* dst, U32 count);
void convertUTF16toUTF8(const UTF16* src, UTF8* dst, U32 size);
U32 convertUTF32toUTF8(const UTF32* src, UTF8* dst, U32 size);

// Into a new array of exactly the converted text and its terminator; free it
// with delete[].
UTF16* newUTF16fromUTF8(const UTF8* src);
UTF32* newUTF32fromUTF8(const UTF8* src);
UTF8* newUTF8fromUTF16(const UTF16* src);
UTF32* newUTF32fromUTF16(const UTF16* src);
UTF8* newUTF8fromUTF32(const UTF32* src);
UTF16* newUTF16fromUTF32(const UTF32* src);

/// Canonical composition (Unicode normalisation form C) of count units of
/// UTF-16 text into dst, which holds capacity units: the text is fully
/// decomposed, its combining marks put in canonical order and composed
/// again, so "e" followed by U+0301 becomes U+00E9.  Gives the units written
/// (no terminator); output beyond capacity is cut, and 3 x count units always
/// suffice.  Characters whose decomposition leaves the plane stay as they are.
U32 normalizeUTF16toNFC(const UTF16* src, U32 count, UTF16* dst, U32 capacity);
