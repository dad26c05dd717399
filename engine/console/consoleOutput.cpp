// The printer: every message of the program is formatted once here, handed
// whole to the output listeners, then split into lines for the log file and
// the in-memory log buffer.  Tabs become '^' in the file and the buffer only.
//
// The log buffer's texts live in one chunk allocator, so a buffered line
// costs no heap block of its own and `cls` releases them all at once.

#include "console/console.h"

#include "console/consoleDictionary.h"
#include "console/console_local.h"
#include "console/evalState.h"
#include "core/dataChunker.h"
#include "core/fileStream.h"
#include "core/resourceFacade.h"
#include "platform/platform.h"
#include "platform/platformLog.h"
#include "platform/platformSystem.h"
#include "platform/platformTime.h"
#include "platform/tVector.h"

#include <cstdio>

namespace Con {

bool gLogBufferEnabled = true;
bool gLogTimestamps = false;

namespace {

/// Set when the printer's state is destroyed at process exit: objects torn
/// down after it (the containers, when exit comes without a shutdown) print
/// to standard error instead.
bool gPrinterGone = false;

struct PrinterState
{
   ~PrinterState() { gPrinterGone = true; }

   Vector<OutputListener> listeners;
   Vector<LogBufferEntry> logBuffer;
   ChunkAllocator logText{ChunkAllocator::MaxChunkSize};
   bool logBufferLocked = false;
   S32 logMode = 0;
   bool newLogFile = false;
   FileStream logFile;
   /// Set while a line goes to the file, so nothing printed meanwhile recurses into it.
   bool writingLog = false;
};

// Built on first use: the printer works whenever it is first called.
PrinterState& printer()
{
   static PrinterState state;
   return state;
}

constexpr U32 MessageSize = 4096;
const char* const LogFileName = "console.log";

void writeRaw(FileStream& file, const char* text, U32 length) { file.write(length, text); }

void writeText(FileStream& file, const char* text) { writeRaw(file, text, U32(strLength(text))); }

void writeLogHeader(PrinterState& p)
{
   LocalTime now;
   getLocalTime(now);
   char header[128];
   strFormat(header, sizeof(header),
             "//-------------------------- %d/%d/%d -- %02d:%02d:%02d -----\r\n", now.month + 1,
             now.monthday, now.year + 1900, now.hour, now.min, now.sec);
   writeText(p.logFile, header);
   p.newLogFile = false;

   if (p.logMode & 4)
   {
      // Lines printed before file logging began go in first.
      p.logMode &= ~4;
      const LogBufferEntry* entries;
      U32 count;
      lockLogBuffer(entries, count);
      for (U32 i = 0; i < count; ++i)
         p.logFile.writeLine(entries[i].text);
      unlockLogBuffer();
   }
}

void logLine(PrinterState& p, const char* line, U32 length)
{
   bool openPerLine = (p.logMode & 3) == 1;
   if (openPerLine)
   {
      // Appends to the log, which is made when it does not exist yet.
      if (ResourceFacade::openFileForWrite(p.logFile, LogFileName, FileStream::ModeReadWrite))
         p.logFile.setPosition(p.logFile.getStreamSize());
      else
         ResourceFacade::openFileForWrite(p.logFile, LogFileName, FileStream::ModeAppend);
   }

   Stream::Status status = p.logFile.getStatus();
   if (status == Stream::StreamOk || status == Stream::StreamEOS)
   {
      if (p.newLogFile)
         writeLogHeader(p);
      if (gLogTimestamps)
      {
         LocalTime now;
         getLocalTime(now);
         char stamp[32];
         strFormat(stamp, sizeof(stamp), "%02d.%02d.%02d  ", now.hour, now.min, now.sec);
         writeText(p.logFile, stamp);
      }
      writeRaw(p.logFile, line, length);
      writeText(p.logFile, "\r\n");
      p.logFile.flush();
   }

   if (openPerLine)
      p.logFile.close();
}

void bufferLine(PrinterState& p, U32 level, U32 category, const char* line, U32 length)
{
   char* copy = static_cast<char*>(p.logText.alloc(length + 1));
   memCopy(copy, line, length);
   copy[length] = 0;
   LogBufferEntry entry = {level, category, copy};
   p.logBuffer.push_back(entry);
}

} // namespace

void printfV(U32 level, U32 category, const char* format, va_list args)
{
   char buffer[MessageSize];
   if (gPrinterGone)
   {
      strFormatV(buffer, MessageSize, format, args);
      std::fprintf(stderr, "%s\n", buffer);
      return;
   }
   PrinterState& p = printer();

   // Tracing indents every message by the depth of the script call stack.
   U32 indent = 0;
   if (gEvalState.traceOn)
   {
      U32 frames = gEvalState.getFrameCount();
      indent = frames > (MessageSize - 1) / 3 ? MessageSize - 1 : frames * 3;
   }
   memFill(buffer, ' ', indent);
   buffer[indent] = 0;
   va_list copy;
   va_copy(copy, args);
   strFormatV(buffer + indent, MessageSize - indent, format, copy);
   va_end(copy);

   platformDebugOutput(buffer);
   for (U32 i = 0; i < p.listeners.size(); ++i)
      p.listeners[i](level, buffer);

   if (!gLogBufferEnabled && p.logMode == 0)
      return;

   for (char* c = buffer; *c; ++c)
      if (*c == '\t')
         *c = '^';

   const char* line = buffer;
   for (;;)
   {
      const char* end = strFindCharConst(line, '\n');
      U32 length = end ? U32(end - line) : U32(strLength(line));
      if (p.logMode != 0 && !p.writingLog)
      {
         p.writingLog = true;
         logLine(p, line, length);
         p.writingLog = false;
      }
      if (gLogBufferEnabled && !p.logBufferLocked)
         bufferLine(p, level, category, line, length);
      if (!end)
         break;
      line = end + 1;
   }
}

// Every message, the console's own and those of the layers below, reaches the
// printer through this hook, filled before main runs.
namespace {
const Log::ConsoleHook sLogHook = {&printfV, &isActive, &getBoolVariable};
[[maybe_unused]] const bool sLogHookInstalled = (Log::setConsoleHook(&sLogHook), true);
} // namespace

void addOutputListener(OutputListener listener) { printer().listeners.push_back(listener); }

void removeOutputListener(OutputListener listener) { printer().listeners.remove(listener); }

void setLogMode(S32 mode)
{
   PrinterState& p = printer();
   if ((mode & 3) == (p.logMode & 3))
      return;
   if (mode != 0 && p.logMode == 0)
      p.newLogFile = true;
   if ((p.logMode & 3) == 2)
      p.logFile.close();
   else if ((mode & 3) == 2)
      ResourceFacade::openFileForWrite(p.logFile, LogFileName, FileStream::ModeWrite);
   p.logMode = mode;
}

S32 getLogMode() { return printer().logMode; }

void lockLogBuffer(const LogBufferEntry*& entries, U32& count)
{
   PrinterState& p = printer();
   p.logBufferLocked = true;
   entries = p.logBuffer.empty() ? nullptr : p.logBuffer.address();
   count = p.logBuffer.size();
}

void unlockLogBuffer() { printer().logBufferLocked = false; }

void clearLogBuffer()
{
   PrinterState& p = printer();
   if (p.logBufferLocked)
      return;
   p.logText.freeBlocks();
   p.logBuffer.setSize(0);
   p.logBuffer.compact();
}

char* stripColorCodes(char* text)
{
   // Colour codes are the control bytes 1-7, 11, 12 and 14-17; tab, line
   // feed, carriage return and backspace stay.  Bytes from 128 up are UTF-8
   // text and stay too.
   char* out = text;
   for (const char* in = text; *in; ++in)
   {
      U8 c = U8(*in);
      bool code = (c >= 1 && c <= 7) || c == 11 || c == 12 || (c >= 14 && c <= 17);
      if (!code)
         *out++ = *in;
   }
   *out = 0;
   return text;
}

void startLogging() { printer().newLogFile = true; }

void stopLogging() { printer().logFile.close(); }

} // namespace Con

ConsoleFunction(cls, void, 1, 1, "")
{
   Con::clearLogBuffer();
}
