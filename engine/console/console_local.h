#pragma once
// Console internals shared by the console's own files; nothing outside
// engine/console includes this.

#include "platform/platform.h"
#include "platform/tVector.h"
#include "platform/types.h"

namespace Con {

// Native variables the console binds at start-up ("$Con::..." globals).
extern bool gLogBufferEnabled;
extern bool gLogTimestamps;
extern bool gWarnUndefinedVariables;

/// Interns a variable name with its sigil ('$' or '%') added when missing;
/// makes the string table when it does not exist yet.
StringTableEntry internVariableName(const char* name, char sigil);

/// Sets $Con::File and $Con::Root to the file of the script that starts
/// running and its root folder (both interned).  Every call from native code
/// into script does this; while the two bound variables hold those names
/// already it costs two lookups.
void publishRunningFile(StringTableEntry file, StringTableEntry root);

/// "$instantGroup" interned at start-up (null before it): every object a
/// script creates without a group reads it.
StringTableEntry instantGroupVariable();

/// Console start-up and shutdown steps of the printer.
void startLogging();
void stopLogging();

/// Sorts a vector in place; an empty one has no storage to hand to the sort.
template <class T>
inline void sortVector(Vector<T>& v, int (*compare)(const void*, const void*))
{
   if (v.size() > 1)
      sortArray(v.address(), v.size(), sizeof(T), compare);
}

} // namespace Con
