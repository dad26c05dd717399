/*
 * Turns the platform's folder walks into lists: each callback interns the names it receives and
 * appends them to the caller's vector, so entries already in the vector are kept and equal names
 * share one stored string.
 */
#include "core/fileList.h"

#include "core/stringTable.h"
#include "platform/platformFile.h"

bool dumpPath(const char* path, Vector<FileInfo>& files, S32 depth)
{
   walkFileTree(path, depth, [&files](const char* fullPath, const char* fileName, S32 size) {
      files.push_back({StringTable->insert(fullPath, true), StringTable->insert(fileName, true),
                       size});
   });
   return true;
}

bool dumpDirectories(const char* path, Vector<StringTableEntry>& directories, S32 depth,
                     bool noBasePath)
{
   walkDirectoryTree(path, depth, noBasePath, [&directories](const char* folder) {
      directories.push_back(StringTable->insert(folder, true));
   });
   return true;
}
