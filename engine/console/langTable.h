#pragma once
// LangTable: the languages of a set of localised texts.  One language is the
// default and one the current; a text is looked up by its id in the current
// language and, when that has none, in the default one.
//
// Only the default and the current language keep their strings: making
// another language current releases the previous current one (unless it is
// the default), making another the default releases the previous default
// (unless it is current).  A released language with a file is read again
// when it is next chosen; one without a file keeps what it was given.
//
// Tables are script objects.  They are published to the GUI through global
// variables: "I18N::" and a mod folder's name hold the id of that mod's
// table.  One table may also be made the core table (setCoreLangTable); it
// is forgotten when that object is deleted.

#include "console/simObject.h"
#include "platform/tVector.h"
#include "platform/types.h"

class LangFile;

class LangTable : public SimObject
{
   typedef SimObject Parent;

public:
   LangTable() = default;
   ~LangTable() override;

   /// Takes the language over and gives its id.  The first language added
   /// becomes default and current.
   S32 addLanguageFile(LangFile* language, const char* name = nullptr);
   /// A language read from the file at path (an archive member or a file on
   /// disk); -1 when no such file exists.
   S32 addLanguage(const char* path, const char* name = nullptr);

   /// The text of the id, or nullptr.
   const char* getString(U32 id) const;
   U32 getStringLength(U32 id) const;

   /// Ids out of range and languages that cannot be read change nothing.
   void setCurrentLanguage(S32 id);
   void setDefaultLanguage(S32 id);
   /// Reads the current language again from its file.
   void reloadCurrent();

   S32 getCurrentLanguage() const { return mCurrentLanguage; }
   S32 getDefaultLanguage() const { return mDefaultLanguage; }
   S32 getNumLang() const { return S32(mLangTable.size()); }
   /// The language of the id, or nullptr out of range.
   LangFile* getLanguage(S32 id) const;

   DECLARE_CONOBJECT(LangTable);

private:
   /// Loads the language when it holds no strings; false when it cannot be.
   bool makeReady(S32 id);
   /// Releases a language that is neither current nor default any more.
   void releaseIfIdle(S32 id);

   Vector<LangFile*> mLangTable;
   S32 mDefaultLanguage = -1;
   S32 mCurrentLanguage = -1;
};

/// The core table's text of the id; nullptr without a core table.
const char* getCoreLangString(U32 id);
LangTable* getCoreLangTable();
/// The table whose id the running script's mod variable holds (see
/// currentModLangVarName), or nullptr.
LangTable* findCoreLangTable();
/// The table whose id the variable of the mod holds, or nullptr.
LangTable* findModLangTable(const char* mod);

/// The global variable that names the table of a mod: "I18N::" and the
/// name, each run of characters other than letters and digits written as
/// one '_'.  nullptr (and an empty buffer) without a name or when size is 9
/// or less.
char* sanitiseVarName(const char* name, char* buffer, U32 size);
/// The variable for the running script's mod (the first folder of its
/// path), or for "common" when no script runs; nullptr when the script's
/// path names no folder.
char* currentModLangVarName(char* buffer, U32 size);
