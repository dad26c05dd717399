#pragma once
// The engine's fixed-width value types.  Every file and wire format is written
// field by field with these, little-endian.

#include <cstddef>
#include <cstdint>

typedef std::int8_t S8;
typedef std::uint8_t U8;
typedef std::int16_t S16;
typedef std::uint16_t U16;
typedef std::int32_t S32;
typedef std::uint32_t U32;
typedef std::int64_t S64;
typedef std::uint64_t U64;
typedef float F32;
typedef double F64;

typedef char UTF8;
typedef std::uint16_t UTF16;
typedef std::uint32_t UTF32;

/// An interned string: compare by pointer once interned (see core/stringTable.h).
typedef const char* StringTableEntry;

constexpr U32 U32_MAX = 0xFFFFFFFFu;
constexpr S32 S32_MAX = 0x7FFFFFFF;
constexpr S32 S32_MIN = -S32_MAX - 1;
constexpr F32 F32_MAX = 3.402823466e+38F;
