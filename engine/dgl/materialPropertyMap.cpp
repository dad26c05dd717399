// MaterialPropertyMap: the entries, their parameters and addMaterialMapping.
#include "dgl/materialPropertyMap.h"

#include "console/console.h"
#include "core/stringTable.h"
#include "platform/platform.h"

// Turns the parameter strings of a material script into entries of one vector, which lookups
// search from front to back by name. addMaterialMapping finds the map object and passes its
// arguments to addMapping, which finds or appends the entry and then parses each parameter by its
// prefix. The helpers cut a parameter into tokens without changing it. Entries are handed out as
// pointers into the vector, so such a pointer must not be kept across a mapping that appends.
IMPLEMENT_CONOBJECT(MaterialPropertyMap);

namespace {

/// Names and numbers of a parameter are cut to this many characters.
constexpr U32 MaxValueLength = 255;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

const char* skipBlanks(const char* text)
{
   while (isBlank(*text))
      ++text;
   return text;
}

/// Copies the text up to end (at most MaxValueLength characters) into value.
void copyValue(char (&value)[MaxValueLength + 1], const char* text, const char* end)
{
   const size_t length = std::min(size_t(end - text), size_t(MaxValueLength));
   memCopy(value, text, length);
   value[length] = 0;
}

/// The rest of the parameter after its prefix, or null when it has another prefix.
const char* valueAfter(const char* param, const char* prefix)
{
   const size_t length = strLength(prefix);
   // Compares just the prefix's length, and blanks after it are optional: "sound:3" and "sound: 3"
   // both give "3".
   if (strCompareNoCaseN(param, prefix, length) != 0)
      return nullptr;
   return skipBlanks(param + length);
}

const char* tokenEnd(const char* text)
{
   while (*text && !isBlank(*text))
      ++text;
   return text;
}

} // namespace

S32 MaterialPropertyMap::getIndexFromName(const char* name) const
{
   // A null name gives -1, which getMapEntryFromIndex turns into a null entry, so getMapEntry
   // needs no check of its own.
   if (!name)
      return -1;
   for (size_t i = 0; i < mEntries.size(); ++i)
      if (!strCompareNoCase(mEntries[i].name, name))
         return S32(i);
   return -1;
}

const MaterialPropertyMap::MapEntry* MaterialPropertyMap::getMapEntry(const char* name) const
{
   return getMapEntryFromIndex(getIndexFromName(name));
}

const MaterialPropertyMap::MapEntry* MaterialPropertyMap::getMapEntryFromIndex(S32 index) const
{
   if (index < 0 || size_t(index) >= mEntries.size())
      return nullptr;
   return &mEntries[size_t(index)];
}

void MaterialPropertyMap::addMapping(const char* name, S32 paramCount, const char* const* params)
{
   StringTableEntry key = StringTable->insert(name, true);
   S32 index = getIndexFromName(key);
   if (index >= 0)
      Con::warnf("Warning, overwriting material properties for: %s", key);
   else
   {
      index = S32(mEntries.size());
      mEntries.emplace_back();
   }
   // The names start again; colours, sound and factor stay until set.
   MapEntry& entry = mEntries[size_t(index)];
   entry.name = key;
   entry.detailTexture = nullptr;
   entry.environmentTexture = nullptr;

   char value[MaxValueLength + 1];
   for (S32 i = 0; i < paramCount; ++i)
   {
      const char* param = params[i];
      if (!param || !param[0])
         continue;
      if (const char* rest = valueAfter(param, "detail:"))
      {
         // A detail name runs to the end of the parameter, blanks included, while an environment
         // name ends at its first blank.
         copyValue(value, rest, rest + strLength(rest));
         entry.detailTexture = StringTable->insert(value);
      }
      else if (const char* rest = valueAfter(param, "environment:"))
      {
         const char* end = tokenEnd(rest);
         copyValue(value, rest, end);
         entry.environmentTexture = StringTable->insert(value);
         // An overwritten entry must not keep its old factor when none is given. With
         // "environment: chrome 0.5", end stops at the blank after chrome and the text from end +
         // 1 gives 0.5.
         entry.environmentFactor = 0.0f;
         if (*end)
         {
            copyValue(value, end + 1, end + 1 + strLength(end + 1));
            entry.environmentFactor = strToFloat(value);
         }
      }
      else if (const char* rest = valueAfter(param, "color:"))
      {
         // Numbers not given stay 0, so "color: 1 0 0" gives alpha 0, not the entry's default of
         // 1. "color: 1 0 0 0.5 0.25" gives color (1, 0, 0, 0.5) and color2 (1, 0, 0, 0.25).
         F32 numbers[5] = {};
         const char* at = rest;
         for (F32& number : numbers)
         {
            at = skipBlanks(at);
            if (!*at)
               break;
            const char* end = tokenEnd(at);
            copyValue(value, at, end);
            number = strToFloat(value);
            at = end;
         }
         entry.color.set(numbers[0], numbers[1], numbers[2], numbers[3]);
         entry.color2.set(numbers[0], numbers[1], numbers[2], numbers[4]);
      }
      else if (const char* rest = valueAfter(param, "sound:"))
      {
         copyValue(value, rest, tokenEnd(rest));
         entry.sound = strToInt(value);
      }
      else
         Con::warnf("Warning, misunderstood material parameter: %s in materialEntry %s", param,
                    key);
   }
}

ConsoleFunction(addMaterialMapping, bool, 2, 99,
                "addMaterialMapping(materialName, [param, ...]) - params are \"detail: NAME\", "
                "\"environment: NAME FACTOR\", \"color: R G B A A2\" or \"sound: NUMBER\"")
{
   MaterialPropertyMap* map = nullptr;
   if (!Sim::findObject("MaterialPropertyMap", map))
   {
      Con::errorf("Error, cannot find the global material map object");
      return false;
   }
   // With a material name alone, paramCount is 0 and the entry is still made, or its texture names
   // cleared.
   map->addMapping(argv[1], argc - 2, argv + 2);
   return true;
}
