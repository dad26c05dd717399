/*
 * Keeps a list of language files and looks texts up by number, first in the current language and
 * then in the default one. A language's id is its index in the list, and -1 stands for none. A
 * switch loads the new language before it changes the selection, then lets go of the strings of a
 * language that is neither current nor default. One table can be registered as the core table;
 * others are found through global variables that are named after a script folder and hold the
 * table's id.
 */
#include "console/langTable.h"

#include "console/console.h"
#include "console/sim.h"
#include "core/langFile.h"
#include "core/resourceFacade.h"
#include "platform/platform.h"

IMPLEMENT_CONOBJECT(LangTable);

namespace {

constexpr U32 VarNameSize = 256;

const char* orEmpty(const char* text) { return text ? text : ""; }

/// Nulled when the table is deleted.
SimObjectPtr<LangTable> sCoreLangTable;

/// The table whose id the global variable holds.
LangTable* tableOfVariable(const char* varName)
{
   // An unset variable reads as id 0; an object of another class gives null through the cast.
   const S32 id = Con::getIntVariable(varName, 0);
   return dynamic_cast<LangTable*>(Sim::findObjectById(SimObjectId(id)));
}

/// A copy of the text in a return buffer; "" for none.
const char* returnText(const char* text)
{
   if (!text)
      return "";
   const U32 size = U32(strLength(text)) + 1;
   char* buffer = Con::getReturnBuffer(size);
   memCopy(buffer, text, size);
   return buffer;
}

} // namespace

LangTable::~LangTable()
{
   // The table owns its languages, including those handed to addLanguageFile, so callers must not
   // delete them.
   for (LangFile* language : mLangTable)
      delete language;
}

S32 LangTable::addLanguageFile(LangFile* language, const char* name)
{
   if (name)
      language->setLangName(name);
   mLangTable.push_back(language);
   const S32 id = S32(mLangTable.size()) - 1;
   // The first language that loads becomes both default and current. If loading fails the
   // selection stays -1, so the next language added is tried; the id is returned either way.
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
   LangFile* language = new LangFile(name);
   language->setLangFile(path);
   // The constructor already took the name, so none is passed on here.
   return addLanguageFile(language);
}

LangFile* LangTable::getLanguage(S32 id) const
{
   // The sign is tested before the cast to unsigned, so -1 gives null instead of indexing the
   // list.
   return id >= 0 && U32(id) < mLangTable.size() ? mLangTable[id] : nullptr;
}

const char* LangTable::getString(U32 id) const
{
   if (id == LangFile::NoString)
      return nullptr;
   if (LangFile* current = getLanguage(mCurrentLanguage))
      if (const char* text = current->getString(id))
         return text;
   // Reached when there is no current language or it lacks the text; the default is skipped if it
   // is the same language, which was just asked.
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
   // Compares with the selected ids, so callers must store the new selection first, or the old
   // language would still count as in use.
   if (id != mCurrentLanguage && id != mDefaultLanguage)
      if (LangFile* language = getLanguage(id))
         language->unloadIfFile();
}

void LangTable::setCurrentLanguage(S32 id)
{
   // An unknown id or a failed load leaves the selection as it was; past this check, indexing the
   // list with id is in range.
   if (!makeReady(id))
      return;
   LangFile* chosen = mLangTable[id];
   Con::printf("Language %s [%s] activated.", orEmpty(chosen->getLangName()),
               orEmpty(chosen->getLangFile()));

   // Choosing the current language again keeps its strings.
   const S32 previous = mCurrentLanguage;
   mCurrentLanguage = id;
   // With default 0 and current 2, choosing 1 unloads 2; with current 0, choosing 1 leaves 0
   // loaded as the fallback and logs no deactivation.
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
   // Setting the same default again releases nothing, because previous then equals the new
   // default.
   if (previous != -1)
      releaseIfIdle(previous);
}

void LangTable::reloadCurrent()
{
   if (LangFile* current = getLanguage(mCurrentLanguage))
      current->reloadNow();
}

// --- lookups --------------------------------------------------------------------------

LangTable* getCoreLangTable() { return sCoreLangTable; }

const char* getCoreLangString(U32 id)
{
   LangTable* core = sCoreLangTable;
   return core ? core->getString(id) : nullptr;
}

LangTable* findCoreLangTable()
{
   char varName[VarNameSize];
   if (!currentModLangVarName(varName, sizeof(varName)))
      return nullptr;
   return tableOfVariable(varName);
}

LangTable* findModLangTable(const char* mod)
{
   char varName[VarNameSize];
   if (!mod || !sanitiseVarName(mod, varName, sizeof(varName)))
      return nullptr;
   return tableOfVariable(varName);
}

// --- variable names ------------------------------------------------------------------

char* sanitiseVarName(const char* name, char* buffer, U32 size)
{
   static const char Prefix[] = "I18N::";
   // A size of 10 is the least accepted: six characters of prefix, three of name and the
   // terminator.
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
      // Each run of other characters becomes one underscore: "my mod--x" gives "I18N::my_mod_x".
      // Reading buffer[length - 1] is valid from the start because the prefix is already there.
      // Names that do not fit are cut.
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
   // With no script file running, the name is built from "common".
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
   // For "common/ui/main.cs" the length is 6 and the variable "I18N::common"; a folder name beyond
   // 255 characters is cut to fit mod.
   const U32 length = U32(slash - running) < sizeof(mod) - 1 ? U32(slash - running)
                                                             : U32(sizeof(mod) - 1);
   strCopyN(mod, running, length);
   mod[length] = 0;
   return sanitiseVarName(mod, buffer, size);
}

// --- script interface -----------------------------------------------------------------

ConsoleMethod(LangTable, addLanguage, S32, 3, 4, "")
{
   char path[1024];
   if (!Con::expandScriptFilename(path, sizeof(path), argv[2]))
      return -1;
   return object->addLanguage(path, argc > 3 ? argv[3] : nullptr);
}

ConsoleMethod(LangTable, getString, const char*, 3, 3, "")
{
   return returnText(object->getString(U32(strToInt(argv[2]))));
}

ConsoleMethod(LangTable, setDefaultLanguage, void, 3, 3, "")
{
   object->setDefaultLanguage(strToInt(argv[2]));
}

ConsoleMethod(LangTable, setCurrentLanguage, void, 3, 3, "")
{
   object->setCurrentLanguage(strToInt(argv[2]));
}

ConsoleMethod(LangTable, getCurrentLanguage, S32, 2, 2, "")
{
   return object->getCurrentLanguage();
}

ConsoleMethod(LangTable, getLangName, const char*, 3, 3, "")
{
   LangFile* language = object->getLanguage(strToInt(argv[2]));
   return returnText(language ? language->getLangName() : nullptr);
}

ConsoleMethod(LangTable, getNumLang, S32, 2, 2, "") { return object->getNumLang(); }

ConsoleMethod(LangTable, reload, void, 2, 2, "") { object->reloadCurrent(); }

ConsoleFunction(getCoreLangTable, S32, 1, 1, "")
{
   LangTable* core = sCoreLangTable;
   // Scripts get the object id, with 0 for no core table.
   return core ? S32(core->getId()) : 0;
}

ConsoleFunction(setCoreLangTable, void, 2, 2, "")
{
   LangTable* table = dynamic_cast<LangTable*>(Sim::findObject(argv[1]));
   if (!table)
   {
      // A failed lookup or an object of another class keeps the core table set before.
      Con::errorf("setCoreLangTable - Unable to find LanTable '%s'", argv[1]);
      return;
   }
   sCoreLangTable = table;
}
