#pragma once
// Paths that script functions write to, delete or list.  Scripts name them,
// so they are held inside the game's own folders: a path must be relative
// (the platform then resolves it in the user folder or the main folder) and
// must not climb out with "..".

#include "platform/types.h"

namespace Con {

/// True for a relative path without a ".." component.
bool isGamePath(const char* path);

/// Expands a script path (expandScriptFilename) and checks the result with
/// isGamePath.  A refused path prints one console error naming the reporter
/// and gives false with an empty destination.
bool expandGamePath(char* dst, U32 size, const char* src, const char* reporter);

/// The error of a refused path, for callers that check without expanding.
void reportOutsidePath(const char* reporter, const char* path);

} // namespace Con
