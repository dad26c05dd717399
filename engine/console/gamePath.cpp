/*
 * Expands script paths and accepts only those isWritablePath allows; a refusal is reported once
 * and leaves an empty destination.
 */
#include "console/gamePath.h"

#include "console/console.h"
#include "platform/platform.h"
#include "platform/platformFile.h"

namespace Con {

bool isGamePath(const char* path) { return isWritablePath(path); }

void reportOutsidePath(const char* reporter, const char* path)
{
   errorf("%s: the path \"%s\" is refused: it must be relative and stay inside the game's "
          "folders.",
          reporter, path);
}

bool expandGamePath(char* dst, U32 size, const char* src, const char* reporter)
{
   // Cleared first, so that the report below can read dst even if the expansion wrote nothing.
   dst[0] = 0;
   if (!expandScriptFilename(dst, size, src) || !isGamePath(dst))
   {
      // Must run before dst is cleared: it prints the expanded path, or the script's own text when
      // there is none.
      reportOutsidePath(reporter, dst[0] ? dst : src);
      dst[0] = 0;
      return false;
   }
   return true;
}

} // namespace Con
