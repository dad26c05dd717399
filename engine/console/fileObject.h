#pragma once
// FileObject: the script-visible text file.  Reading takes the whole file
// into memory at once and hands out lines from there; writing goes through a
// file stream.  One object is closed, reading or writing: every opening and
// close ends the state before it.
//
// Lines end in "\n", "\r\n" or a lone "\r".  A line handed out points into
// the text held by the object and stays valid until the next opening or
// close.  Written lines end in "\r\n".

#include "console/simObject.h"
#include "core/fileStream.h"

class FileObject : public SimObject
{
   typedef SimObject Parent;

public:
   FileObject() = default;
   ~FileObject() override;

   /// Reads the whole file (an archive member or a file on disk); false when
   /// there is none.
   bool openForRead(const char* fileName);
   /// Creates or empties the file, or with `append` opens it to write at its
   /// end.  Only paths inside the game's folders are taken.
   bool openForWriteMode(const char* fileName, bool append);
   bool openForWrite(const char* fileName) { return openForWriteMode(fileName, false); }
   bool openForAppend(const char* fileName) { return openForWriteMode(fileName, true); }

   /// True when every line has been read, and when nothing is open for reading.
   bool isEOF() const;
   /// The next line; "" when nothing is open or the text is used up.
   const char* readLine();
   /// Writes the text and "\r\n"; nothing happens unless open for writing.
   void writeLine(const char* text);
   /// Writes the prefix (or, without one, a line end), the object's
   /// declaration and a line end.
   void writeObject(SimObject* object, const char* prefix);
   void close();

   DECLARE_CONOBJECT(FileObject);

private:
   /// Expands the script path and ends whatever is open.
   bool prepare(char* path, const char* fileName);

   char* mText = nullptr;  ///< the file's bytes and a terminating zero
   U32 mTextSize = 0;
   U32 mCursor = 0;        ///< offset of the next unread byte
   FileStream mStream;
};
