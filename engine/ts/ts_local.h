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

} // namespace TSLocal
