#pragma once
// A count of the changes that can alter what a walk of named sets finds: a
// member added to, removed from or moved within any set, and an object
// entered into or taken out of a name dictionary (named, renamed, deleted).
// Classes whose fields decide such a walk's result note their own changes
// too.  A cache of a walk keeps the count it was filled at; once the count
// differs it walks again.  The count only grows (wrapping is harmless: a
// cache would have to sit untouched through 2^32 changes).
#include "platform/types.h"

namespace Sim {

extern U32 gSetChanges;

inline void noteSetChange() { ++gSetChanges; }

} // namespace Sim
