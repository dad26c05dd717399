/*
 * Routes a failed assertion to the one installed sink, or to standard output while there is none.
 * With a sink, reportAssert goes through process, which logs the text when the console is active,
 * lets a warning go on at once and passes the other kinds to showMessage. The bool handed back
 * tells the asserting macro whether to call debugBreak.
 */
#include "platform/platformAssert.h"

#include "platform/platform.h"
#include "platform/platformLog.h"
#include "platform/platformSystem.h"

#include <cstdio>
#include <cstdlib>

namespace {

PlatformAssert* gAssertSink = nullptr;

const char* const gTypeNames[] = {"Unknown", "Fatal-ISV", "Fatal", "Warning"};

const char* typeName(PlatformAssert::Type type)
{
   // The unsigned cast lets one comparison reject values off either end of the table: -1 becomes a
   // huge index and gives "Unknown".
   U32 index = U32(type);
   return index < 4 ? gTypeNames[index] : gTypeNames[0];
}

} // namespace

bool PlatformAssert::showMessage(const char* title, const char* message, bool retry)
{
   if (retry)
      return confirmDialog(title, message);
   alertDialog(title, message);
   return false;
}

bool PlatformAssert::process(Type type, const char* file, U32 line, const char* message)
{
   // An assertion raised while reporting another one cannot be shown safely.
   if (processing)
      debugBreak();
   // Each return below clears this again; a return that left it set would make the next report
   // look nested.
   processing = true;

   const char* name = typeName(type);
   if (Log::isConsoleActive())
   {
      if (type == Warning)
      {
         Log::warnfCategory(Log::Assert, "%s: (%s @ %ld) %s", name, file, long(line), message);
         processing = false;
         return true;
      }
      Log::errorfCategory(Log::Assert, "%s: (%s @ %ld) %s", name, file, long(line), message);
   }
   else if (type == Warning)
   {
      processing = false;
      return true;
   }

   // Warnings have returned by now, and an active console has already been given the error text
   // before the process ends.
   if (Log::getBoolVariable("$FP::DisableAsserts", false))
      std::exit(1);

   char title[2048];
   strFormat(title, sizeof(title), "%s: (%s @ %ld)", name, file, long(line));
   bool result = showMessage(title, message, type == Fatal);
   processing = false;
   return result;
}

void installAssertSink(PlatformAssert* sink)
{
   if (gAssertSink)
      return;
   // The sink is owned from here on: destroyAssertSink deletes it, so one passed in must come from
   // new.
   gAssertSink = sink ? sink : new PlatformAssert;
}

void destroyAssertSink()
{
   delete gAssertSink;
   gAssertSink = nullptr;
}

bool isAssertProcessing() { return gAssertSink && gAssertSink->processing; }

bool reportAssert(PlatformAssert::Type type, const char* file, U32 line, const char* message)
{
   if (gAssertSink)
      return gAssertSink->process(type, file, line, message);
   std::printf("\n%s: (%s @ %ld) %s\n", typeName(type), file, long(line), message);
   std::fflush(stdout);
   return true;
}

const char* formatAssertText(const char* format, ...)
{
   static char buffer[4096];
   va_list args;
   va_start(args, format);
   strFormatV(buffer, sizeof(buffer), format, args);
   va_end(args);
   return buffer;
}

void platformAssertAbort(const char* file, U32 line, const char* condition)
{
   std::fprintf(stderr, "%s:%u: failed assertion `%s'\n", file, unsigned(line), condition);
   std::fflush(stderr);
   std::abort();
}
