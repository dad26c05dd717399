#include "console/gamePath.h"

#include "console/console.h"
#include "platform/platform.h"
#include "platform/platformFile.h"

namespace Con {

bool isGamePath(const char* path)
{
   if (isAbsolutePath(path))
      return false;
   const char* part = path;
   while (true)
   {
      std::size_t length = strSpanExcluding(part, "/\\");
      if (length == 2 && part[0] == '.' && part[1] == '.')
         return false;
      if (!part[length])
         return true;
      part += length + 1;
   }
}

void reportOutsidePath(const char* reporter, const char* path)
{
   errorf("%s: the path \"%s\" is refused: it must be relative and stay inside the game's "
          "folders.",
          reporter, path);
}

bool expandGamePath(char* dst, U32 size, const char* src, const char* reporter)
{
   dst[0] = 0;
   if (!expandScriptFilename(dst, size, src) || !isGamePath(dst))
   {
      reportOutsidePath(reporter, dst[0] ? dst : src);
      dst[0] = 0;
      return false;
   }
   return true;
}

} // namespace Con
