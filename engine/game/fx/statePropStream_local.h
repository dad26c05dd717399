#pragma once
// How the state-prop datablocks write their names into their streams: a
// stream string of at most 255 characters, none written as the empty text.
// Internal to the state-prop classes.

#include "core/bitStream.h"
#include "core/stringTable.h"

inline void writeStatePropText(BitStream* stream, StringTableEntry text)
{
   stream->writeString(text ? text : "");
}

/// The text as read, interned (the empty text included).
inline StringTableEntry readStatePropText(BitStream* stream)
{
   char text[256] = {};
   stream->readString(text);
   return StringTable->insert(text);
}

/// The text as read; the empty text is no name.
inline StringTableEntry readStatePropName(BitStream* stream)
{
   char text[256] = {};
   stream->readString(text);
   return text[0] ? StringTable->insert(text) : nullptr;
}
