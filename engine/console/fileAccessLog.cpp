// The least form of the play-test access log: the play-test logger replaces
// this file with its own, keeping logFileAccess.
#include "console/fileAccessLog.h"

#include "console/console.h"
#include "platform/platform.h"

#include <cstdio>
#include <ctime>

namespace {

struct AccessLog
{
   char fileName[128] = {};
   bool firstWrite = true;
};

AccessLog& accessLog()
{
   static AccessLog log;
   return log;
}

std::tm localNow()
{
   std::time_t now = std::time(nullptr);
   std::tm local{};
   localtime_r(&now, &local);
   return local;
}

} // namespace

void logFileAccess(const char* fileName)
{
   if (!Con::getBoolVariable("$dovik::logFileAccess"))
      return;
   AccessLog& log = accessLog();
   if (!log.fileName[0])
   {
      std::tm t = localNow();
      strFormat(log.fileName, sizeof(log.fileName), "access%d-%d-%d-%02d-%02d-%02d.xml",
                t.tm_mon + 1, t.tm_mday, t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
   }
   // The first entry of a run starts the file afresh; later ones append.
   FILE* file = std::fopen(log.fileName, log.firstWrite ? "wb" : "ab");
   if (!file)
      return;
   if (log.firstWrite)
   {
      std::tm t = localNow();
      std::fprintf(file,
                   "//-File Access Log------------------------- %d/%d/%d -- %02d:%02d:%02d "
                   "-----\r\n",
                   t.tm_mon + 1, t.tm_mday, t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec);
      log.firstWrite = false;
   }
   std::fprintf(file, "%s\r\n", fileName ? fileName : "");
   std::fclose(file);
}
