/*
 * Copies console output into files on behalf of script objects. Attaching opens the object's
 * stream and puts the object on a shared list; a single listener, registered with the console
 * once, walks that list for each message and passes it to the loggers whose level admits it.
 * Detaching closes the stream and takes the object off the list, and the destructor does the same
 * so that the list never keeps a pointer to a deleted logger.
 */
#include "console/consoleLogger.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/resourceFacade.h"
#include "core/stringTable.h"
#include "platform/platform.h"
#include "platform/tVector.h"

IMPLEMENT_CONOBJECT(ConsoleLogger);

namespace {

const EnumTable::Enums levelEnums[] = {
    {ConsoleLogger::LevelNormal, "normal"},
    {ConsoleLogger::LevelWarning, "warning"},
    {ConsoleLogger::LevelError, "error"},
};
// The count must match the rows of levelEnums.
const EnumTable levelTable(3, levelEnums);

struct LoggerState
{
   /// Attached loggers in attach order.
   Vector<ConsoleLogger*> attached;
   bool listening = false;
};

LoggerState& loggers()
{
   static LoggerState s;
   return s;
}

} // namespace

void ConsoleLogger::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("Logging");
   addField("level", TypeEnum, Offset(mLevel, ConsoleLogger), 1, &levelTable);
   endGroup("Logging");
}

ConsoleLogger::ConsoleLogger() = default;

ConsoleLogger::ConsoleLogger(const char* fileName, bool append) : mAppend(append)
{
   ensureListener();
   if (fileName)
      mFileName = StringTable->insert(fileName);
}

ConsoleLogger::~ConsoleLogger() { detach(); }

bool ConsoleLogger::processArguments(S32 argc, const char** argv)
{
   if (argc == 0)
      return false;
   mFileName = StringTable->insert(argv[0]);
   mAppend = argc == 2 ? strToBool(argv[1]) : false;
   ensureListener();
   attach();
   return true;
}

void ConsoleLogger::ensureListener()
{
   LoggerState& s = loggers();
   if (s.listening)
      return;
   // Never cleared: the listener stays registered after the last logger detaches and then walks an
   // empty list.
   s.listening = true;
   Con::addOutputListener(&ConsoleLogger::onConsoleOutput);
}

bool ConsoleLogger::attach()
{
   if (!mFileName)
   {
      Con::errorf("ConsoleLogger failed to attach: no filename supplied.");
      return false;
   }
   ensureListener();
   // A second entry in the list would write each message twice.
   if (mLogging)
      return false;
   // A file that cannot be opened leaves the logger attached with a stream
   // whose writes fail.
   ResourceFacade::openFileForWrite(mStream, mFileName,
                                    mAppend ? FileStream::ModeAppend : FileStream::ModeWrite);
   loggers().attached.push_back(this);
   mLogging = true;
   return true;
}

bool ConsoleLogger::detach()
{
   ensureListener();
   if (!mLogging)
      return false;
   mStream.close();
   loggers().attached.remove(this);
   mLogging = false;
   return true;
}

void ConsoleLogger::logLine(const char* line)
{
   ensureListener();
   writeAndFlush(line);
}

// Each message reaches the file as it is printed, so that a reader
// following the file (tail -f) sees the game as it runs, and a crash loses
// nothing printed before it.
void ConsoleLogger::writeAndFlush(const char* text)
{
   mStream.writeLine(text);
   mStream.flush();
}

void ConsoleLogger::onConsoleOutput(U32 level, const char* text)
{
   ensureListener();
   // A logger set to warning (1) takes messages of level 1 and 2 and skips level 0.
   for (ConsoleLogger* logger : loggers().attached)
      if (logger->mLevel <= S32(level))
         logger->writeAndFlush(text);
}

ConsoleMethod(ConsoleLogger, attach, bool, 2, 2, "")
{
   return object->attach();
}

ConsoleMethod(ConsoleLogger, detach, bool, 2, 2, "")
{
   return object->detach();
}
