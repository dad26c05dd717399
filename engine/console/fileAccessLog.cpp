/*
 * Holds one program-wide callback and passes reported file names to it when one is set.
 */
#include "console/fileAccessLog.h"

namespace {
FileAccessHook gFileAccessHook = nullptr;
} // namespace

void setFileAccessHook(FileAccessHook hook) { gFileAccessHook = hook; }

void reportFileAccess(const char* fileName)
{
   if (gFileAccessHook)
      gFileAccessHook(fileName);
}
