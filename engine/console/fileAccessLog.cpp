// The least form of the play-test access log: the play-test logger replaces
// this file with its own, keeping logFileAccess.
#include "console/fileAccessLog.h"

#include "console/console.h"
#include "core/resourceFacade.h"
#include "platform/platform.h"
#include "platform/platformTime.h"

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

} // namespace

void logFileAccess(const char* fileName)
{
   if (!Con::getBoolVariable("$dovik::logFileAccess"))
      return;
   AccessLog& log = accessLog();
   if (!log.fileName[0])
   {
      // Named after the moment of the run's first entry.
      LocalTime t;
      getLocalTime(t);
      strFormat(log.fileName, sizeof(log.fileName), "access%d-%d-%d-%02d-%02d-%02d.xml",
                t.month + 1, t.monthday, t.year + 1900, t.hour, t.min, t.sec);
   }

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
