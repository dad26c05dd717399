#pragma once
// What the shape files share; nothing outside engine/ts includes this.

#include "platform/platform.h"
#include "ts/tsIntegerSet.h"

namespace TSLocal {

/// "folder/name", or the name alone without a folder, cut to the buffer.
inline void joinFolder(char* out, U32 size, const char* folder, const char* name)
{
   if (folder && folder[0])
      strFormat(out, size, "%s/%s", folder, name);
   else
      strFormat(out, size, "%s", name);
}

/// How many members a set has.
inline S32 countMembers(const TSIntegerSet& set)
{
   S32 count = 0;
   for (S32 i = set.firstMember(); i < TSIntegerSet::MaxSize; set.nextMember(i))
      ++count;
   return count;
}

/// A float as the integer a shape file holds: truncated toward zero, held at
/// the limits, 0 for what is not a number.
inline S32 truncateToS32(F32 value)
{
   constexpr F32 limit = 2147483520.0f; // the largest float below 2^31
   if (!(value == value))
      return 0;
   return value >= limit ? S32(limit) : value <= -limit ? -S32(limit) : S32(value);
}

} // namespace TSLocal
