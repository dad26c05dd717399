#pragma once
// Folder listings with interned names: every file, or every folder, below a
// folder, walked by the platform (platform/platformFile.h says how: the user
// folder's copy first, then the main folder's, never round a symbolic-link
// cycle).

#include "platform/tVector.h"
#include "platform/types.h"

/// One entry found by dumpPath.
struct FileInfo
{
   StringTableEntry fullPath;  ///< interned: the folder joined with the name
   StringTableEntry fileName;  ///< interned
   S32 fileSize;               ///< -1 when not a regular file
};

/// Appends every entry below the path that is not a folder, descending
/// `depth` levels (negative: without limit).  Always true.
bool dumpPath(const char* path, Vector<FileInfo>& files, S32 depth);
/// Appends the interned paths of the folders below the path, descending
/// `depth` levels (negative: without limit); with `noBasePath` relative to
/// the path given.  Always true.
bool dumpDirectories(const char* path, Vector<StringTableEntry>& directories, S32 depth,
                     bool noBasePath);
