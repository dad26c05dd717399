#pragma once
// LangFile: the strings of one language, numbered from 0.
//
// A language file is a plain sequence of short strings up to the end of the
// stream: one length byte n, then n bytes, no terminator, no header and no
// count.  A string's position is its id.  The bytes are single-byte
// characters (each byte is the code point of the same value, the ISO 8859-1
// repertoire); in memory every string is UTF-8.
//
// A language may remember the file it came from: its strings can then be
// released while it is not in use and read again on demand.

#include "platform/tVector.h"
#include "platform/types.h"

class Stream;

class LangFile
{
public:
   /// No id: what getString gives nothing for.
   static constexpr U32 NoString = 0xFFFFFFFFu;

   explicit LangFile(const char* langName = nullptr);
   virtual ~LangFile();
   LangFile(const LangFile&) = delete;
   LangFile& operator=(const LangFile&) = delete;

   /// Replaces the strings by those of the stream.  A record cut short by the
   /// end of the stream, or a failing stream, prints one error and leaves the
   /// language empty (false).
   bool load(Stream* stream);
   /// Reads the file at path: an archive member when a mounted archive holds
   /// it, else the file on disk.  False when neither exists.
   bool load(const char* path);
   /// Writes every string as single-byte characters (those beyond U+00FF as
   /// '?'), so that load reads back what was saved.  False without strings.
   bool save(Stream* stream);
   /// Writes the file (in the user folder); false without strings or when it
   /// cannot be opened.
   bool save(const char* path);

   /// Appends a copy of the text; gives its id.
   U32 addString(const char* text);
   /// Stores a copy at the id, growing the table with empty entries.
   void setString(U32 id, const char* text);
   /// The text of the id, or nullptr for NoString, an id beyond the table
   /// or an empty entry.
   const char* getString(U32 id) const;
   U32 getNumStrings() const { return mStringTable.size(); }

   /// Frees every string.
   void release();
   /// Releases the strings when they can be read again from the file.
   void unloadIfFile();
   /// True when strings are held, loading them from the file when needed.
   bool ensureLoaded();
   /// Reads the strings again from the file.
   void reloadNow();

   void setLangName(const char* name);
   void setLangFile(const char* path);
   const char* getLangName() const { return mLangName; }
   const char* getLangFile() const { return mLangFile; }

private:
   /// load, naming the source in error messages.
   bool loadFrom(Stream* stream, const char* sourceName);

   Vector<char*> mStringTable;  ///< memAlloc copies; entries may be nullptr
   char* mLangName = nullptr;
   char* mLangFile = nullptr;
};
