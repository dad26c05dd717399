#pragma once
// ConsoleLogger: a script object that copies console output into a file.
// Created with a file name (and an optional append switch) it attaches at
// once; it writes every message whose level is at least its own, one write
// per message with the message's inner line breaks unchanged.  Deleting it
// detaches it.  Main thread only, like the printer.

#include "console/simObject.h"
#include "core/fileStream.h"

class ConsoleLogger : public SimObject
{
   typedef SimObject Parent;

public:
   enum Level
   {
      LevelNormal = 0,
      LevelWarning = 1,
      LevelError = 2,
   };

   ConsoleLogger();
   ConsoleLogger(const char* fileName, bool append);
   ~ConsoleLogger() override;

   /// The creation arguments: the file name, then (with exactly two) the
   /// append switch.  Attaches; false only without a file name.
   bool processArguments(S32 argc, const char** argv) override;

   bool attach();
   bool detach();
   /// Writes one line to the file whatever its level.
   void logLine(const char* line);

   bool isLogging() const { return mLogging; }

   static void initPersistFields();
   DECLARE_CONOBJECT(ConsoleLogger);

private:
   static void ensureListener();
   static void onConsoleOutput(U32 level, const char* text);
   /// One line into the file, on disk before the call returns.
   void writeAndFlush(const char* text);

   bool mLogging = false;
   FileStream mStream;
   bool mAppend = false;
   StringTableEntry mFileName = nullptr;
   S32 mLevel = LevelNormal;
};
