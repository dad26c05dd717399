#pragma once
// Path resolution shared by the file and folder code of this folder.

#include "platform/types.h"

/// True when the path names an existing folder.
bool isFolderPath(const char* path);

/// The length of an absolute path's root: 1 for "/" or "\", 3 for a drive
/// such as "C:/"; 0 for a relative path.
U32 pathRootLength(const char* path);

/// Copies the path with every "\" turned into "/" and one trailing "/"
/// removed; false (and an empty destination) when it does not fit.
bool normalizePath(char* dst, U32 dstSize, const char* path);

/// Where a relative path is looked up.
enum class LookupFolder
{
   User,
   Main,
};

/// The path as it is tried in one folder: an absolute path normalised, a
/// relative one joined to the folder.  False when the result does not fit.
bool resolvePath(char* dst, U32 dstSize, const char* path, LookupFolder folder);

/// True when the user folder and the main folder are different folders, so a
/// relative lookup has a second place to try.
bool hasSeparateUserDirectory();
