#include "console/fileAccessLog.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/resourceFacade.h"
#include "platform/platform.h"
#include "platform/platformTime.h"

namespace {

struct AccessLog
{
   bool enabled = false;  ///< bound to $dovik::logFileAccess
   char fileName[128] = {};
   bool firstWrite = true;
};

AccessLog& accessLog()
{
   static AccessLog log;
   return log;
}

void nameAfterNow(AccessLog& log)
{
   LocalTime t;
   getLocalTime(t);
   formatLogFileName(log.fileName, sizeof(log.fileName), "access", t);
}

} // namespace

void formatLogFileName(char* out, U32 size, const char* prefix, const LocalTime& t)
{
   strFormat(out, size, "%s%d-%d-%d-%02d-%02d-%02d.xml", prefix, t.month + 1, t.monthday,
             t.year + 1900, t.hour, t.min, t.sec);
}

void initFileAccessLog()
{
   AccessLog& log = accessLog();
   Con::addVariable("dovik::logFileAccess", TypeBool, &log.enabled);
   nameAfterNow(log);
}

void logFileAccess(const char* fileName)
{
   AccessLog& log = accessLog();
   if (!log.enabled)
      return;
   // A program that skipped the start-up still gets a dated name.
   if (!log.fileName[0])
      nameAfterNow(log);

   // The run's first entry starts the file afresh; later ones append.
   FileStream stream;
   if (!ResourceFacade::openFileForWrite(
           stream, log.fileName, log.firstWrite ? FileStream::ModeWrite : FileStream::ModeReadWrite))
      return;
   stream.setPosition(stream.getStreamSize());
   if (log.firstWrite)
   {
      LocalTime t;
      getLocalTime(t);
      char header[128];
      strFormat(header, sizeof(header),
                "//-File Access Log------------------------- %d/%d/%d -- %02d:%02d:%02d -----\r\n",
                t.month + 1, t.monthday, t.year + 1900, t.hour, t.min, t.sec);
      stream.setPosition(0);
      stream.write(U32(strLength(header)), header);
      log.firstWrite = false;
   }
   stream.writeLine(fileName ? fileName : "");
   stream.close();
}
