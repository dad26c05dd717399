/*
 * Implements a text file for scripts. Opening for reading loads all bytes into one zero-terminated
 * buffer, which readLine then cuts into lines in place as a cursor moves on; writing leaves that
 * buffer null and goes straight to the stream. Both openings expand the path and then close the
 * object, so the earlier buffer or stream is gone even when the new opening fails.
 */
#include "console/fileObject.h"

#include "console/console.h"
#include "console/gamePath.h"
#include "console/sim.h"
#include "core/resourceFacade.h"
#include "platform/platform.h"

IMPLEMENT_CONOBJECT(FileObject);

namespace {
constexpr U32 FileNameSize = 1024;
}

FileObject::~FileObject()
{
   close();
}

void FileObject::close()
{
   mStream.close();
   memFree(mText);
   mText = nullptr;
   mTextSize = 0;
   mCursor = 0;
}

bool FileObject::openForRead(const char* fileName)
{
   char path[FileNameSize];
   path[0] = 0;
   // Expanding comes before close because fileName may point into mText, as a line from readLine
   // does, and close frees that buffer.
   Con::expandScriptFilename(path, sizeof(path), fileName);
   close();

   Stream* stream = ResourceFacade::openStream(path);
   if (!stream)
      return false;
   U32 size = stream->getStreamSize();
   // The extra byte holds the terminating zero that lets the last line end without a line break.
   char* text = static_cast<char*>(memAlloc(std::size_t(size) + 1));
   // An empty file skips the read and still counts as opened; its text is "" and isEOF is true at
   // once.
   bool read = size == 0 || stream->read(size, text);
   ResourceFacade::closeStream(stream);
   if (!read)
   {
      memFree(text);
      return false;
   }
   text[size] = 0;
   mText = text;
   mTextSize = size;
   mCursor = 0;
   return true;
}

bool FileObject::openForWriteMode(const char* fileName, bool append)
{
   char path[FileNameSize];
   bool allowed = Con::expandGamePath(path, sizeof(path), fileName,
                                      append ? "FileObject::openForAppend"
                                             : "FileObject::openForWrite");
   close();
   if (!allowed)
      return false;
   if (!ResourceFacade::openFileForWrite(mStream, path,
                                         append ? FileStream::ModeAppend : FileStream::ModeWrite))
      return false;
   if (append)
      mStream.setPosition(mStream.getStreamSize());
   return true;
}

bool FileObject::isEOF() const
{
   return mCursor >= mTextSize;
}

const char* FileObject::readLine()
{
   if (!mText)
      return "";
   char* line = mText + mCursor;
   while (mCursor < mTextSize)
   {
      char c = mText[mCursor];
      // The line end is overwritten with a zero, so the line needs no copy. With "a\r\nb" the zero
      // lands at offset 1, the "\n" at 2 is skipped and the cursor stops at 3; the next call
      // returns "b".
      if (c == '\r' || c == '\n')
      {
         mText[mCursor++] = 0;
         if (c == '\r' && mCursor < mTextSize && mText[mCursor] == '\n')
            mCursor++;
         break;
      }
      mCursor++;
   }
   return line;
}

void FileObject::writeLine(const char* text)
{
   mStream.writeLine(text);
}

void FileObject::writeObject(SimObject* object, const char* prefix)
{
   // No line end follows a given prefix, so the declaration continues on the same line, as in an
   // assignment.
   if (prefix)
      mStream.write(U32(strLength(prefix)), prefix);
   else
      mStream.write(2, "\r\n");
   object->write(mStream, 0, 0);
   mStream.write(2, "\r\n");
}

ConsoleMethod(FileObject, openForRead, bool, 3, 3, "")
{
   return object->openForRead(argv[2]);
}

ConsoleMethod(FileObject, openForWrite, bool, 3, 3, "")
{
   return object->openForWrite(argv[2]);
}

ConsoleMethod(FileObject, openForAppend, bool, 3, 3, "")
{
   return object->openForAppend(argv[2]);
}

ConsoleMethod(FileObject, isEOF, bool, 2, 2, "")
{
   return object->isEOF();
}

ConsoleMethod(FileObject, readLine, const char*, 2, 2, "")
{
   return object->readLine();
}

ConsoleMethod(FileObject, writeLine, void, 3, 3, "")
{
   object->writeLine(argv[2]);
}

ConsoleMethod(FileObject, close, void, 2, 2, "")
{
   object->close();
}

ConsoleMethod(FileObject, writeObject, void, 3, 4, "")
{
   SimObject* target = Sim::findObject(argv[2]);
   if (!target)
   {
      Con::printf("FileObject::writeObject - Invalid Object!");
      return;
   }
   object->writeObject(target, argc > 3 ? argv[3] : nullptr);
}
