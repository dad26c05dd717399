/*
 * Keeps a list of languages, where a language's index is its id, and looks a string up in the
 * current language first and in the default one second. Selecting a language loads its strings
 * through makeReady, and the one it replaces gives them up through releaseIfIdle unless it still
 * has the other role. The functions at the end build an I18N:: variable name from a given name or
 * from the running script's path.
 */
#include "core/langTable.h"

#include "console/console.h"
#include "core/langFile.h"
#include "core/resourceFacade.h"
#include "platform/platform.h"

namespace {

const char* orEmpty(const char* text) { return text ? text : ""; }

} // namespace

LangTable::~LangTable()
{
   for (LangFile* language : mLangTable)
      delete language;
}

// The table takes ownership and deletes the language in its destructor. While no default or
// current language is set, each addition is tried for that role; one that cannot be loaded leaves
// it at -1, so the next addition is tried again.
S32 LangTable::addLanguageFile(LangFile* language, const char* name)
{
   if (name)
      language->setLangName(name);
   mLangTable.push_back(language);
   const S32 id = S32(mLangTable.size()) - 1;
   if (mDefaultLanguage == -1)
      setDefaultLanguage(id);
   if (mCurrentLanguage == -1)
      setCurrentLanguage(id);
   return id;
}

S32 LangTable::addLanguage(const char* path, const char* name)
{
   if (!path || !ResourceFacade::isFileLoadable(path))
      return -1;
   // The strings are not read here; that waits until the language is selected.
   LangFile* language = new LangFile(name);
   language->setLangFile(path);
   return addLanguageFile(language);
}

LangFile* LangTable::getLanguage(S32 id) const
{
   return id >= 0 && U32(id) < mLangTable.size() ? mLangTable[id] : nullptr;
}

const char* LangTable::getString(U32 id) const
{
   if (id == LangFile::NoString)
      return nullptr;
   // An empty entry in the current language falls through to the default, so a partial translation
   // still shows text. The pointer belongs to the language and lasts only while its strings are
   // held.
   if (LangFile* current = getLanguage(mCurrentLanguage))
      if (const char* text = current->getString(id))
         return text;
   if (mDefaultLanguage != mCurrentLanguage)
      if (LangFile* fallback = getLanguage(mDefaultLanguage))
         return fallback->getString(id);
   return nullptr;
}

U32 LangTable::getStringLength(U32 id) const
{
   const char* text = getString(id);
   return text ? U32(strLength(text)) : 0;
}

bool LangTable::makeReady(S32 id)
{
   LangFile* language = getLanguage(id);
   return language && language->ensureLoaded();
}

void LangTable::releaseIfIdle(S32 id)
{
   if (id != mCurrentLanguage && id != mDefaultLanguage)
      if (LangFile* language = getLanguage(id))
         language->unloadIfFile();
}

void LangTable::setCurrentLanguage(S32 id)
{
   // A failure leaves the previous language active. Success also proves that id is a valid index
   // for the direct access below.
   if (!makeReady(id))
      return;
   LangFile* chosen = mLangTable[id];
   Con::printf("Language %s [%s] activated.", orEmpty(chosen->getLangName()),
               orEmpty(chosen->getLangFile()));

   // Choosing the current language again keeps its strings.
   const S32 previous = mCurrentLanguage;
   // Must be set before releaseIfIdle, which would otherwise still see the previous language as
   // current and keep it. With default 0 and current 1, choosing 2 releases 1; going from 0 to 2
   // releases nothing.
   mCurrentLanguage = id;
   if (previous != -1 && previous != mDefaultLanguage && previous != id)
   {
      releaseIfIdle(previous);
      LangFile* old = mLangTable[previous];
      Con::printf("Language %s [%s] deactivated.", orEmpty(old->getLangName()),
                  orEmpty(old->getLangFile()));
   }
}

void LangTable::setDefaultLanguage(S32 id)
{
   if (!makeReady(id))
      return;
   // The previous default keeps its strings while it is still current.
   const S32 previous = mDefaultLanguage;
   mDefaultLanguage = id;
   if (previous != -1)
      releaseIfIdle(previous);
}

void LangTable::reloadCurrent()
{
   if (LangFile* current = getLanguage(mCurrentLanguage))
      current->reloadNow();
}

// --- variable names ------------------------------------------------------------------

char* sanitiseVarName(const char* name, char* buffer, U32 size)
{
   static const char Prefix[] = "I18N::";
   // Sizes from 10 up hold the 6 prefix characters, at least 3 of the name and the terminator.
   if (!name || size <= 9)
   {
      if (buffer && size > 0)
         buffer[0] = 0;
      return nullptr;
   }
   strCopy(buffer, Prefix);
   U32 length = sizeof(Prefix) - 1;
   for (const char* c = name; *c && length < size - 1; ++c)
   {
      if (isAlphaNumChar(U8(*c)))
         buffer[length++] = *c;
      else if (buffer[length - 1] != '_')
         buffer[length++] = '_';
   }
   buffer[length] = 0;
   return buffer;
}

char* currentModLangVarName(char* buffer, U32 size)
{
   const char* running = Con::getRunningFileName();
   if (!running)
      return sanitiseVarName("common", buffer, size);
   const char* slash = strFindCharConst(running, '/');
   if (!slash)
   {
      Con::errorf("Illegal CodeBlock path detected in sanitiseVarName() (no mod directory): %s",
                  running);
      return nullptr;
   }
   // The mod is the first folder of the script's path.
   char mod[256];
   // For "base/scripts/a.cs" the length is 4, which gives "I18N::base"; longer folder names are
   // cut to 255 characters.
   const U32 length = U32(slash - running) < sizeof(mod) - 1 ? U32(slash - running)
                                                             : U32(sizeof(mod) - 1);
   strCopyN(mod, running, length);
   mod[length] = 0;
   return sanitiseVarName(mod, buffer, size);
}
