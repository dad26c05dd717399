// Registration records of native functions and methods, and their start-up
// walk.  Records are constants the linker gathers into one section, in an
// order that depends on the linker and the compiler; start-up sorts them by
// where they were written (source file, then line) so that namespace entry
// order, group brackets and every order derived from them are the same in
// every build.  A namespace lists its native entries in that order.

#include "console/console.h"

#include "console/consoleNamespace.h"
#include "console/console_local.h"
#include "core/addressPairTable.h"
#include "core/stringTable.h"
#include "platform/platform.h"
#include "platform/tVector.h"

#include <algorithm>
#include <functional>
#include <vector>

// The linker marks the section's ends; a program without records has no
// section, and the weak marks read as null.
extern "C" {
extern const ConsoleConstructor __start_game_script_records[] __attribute__((weak));
extern const ConsoleConstructor __stop_game_script_records[] __attribute__((weak));
}

namespace {

U32 sectionCount()
{
   return U32(__stop_game_script_records - __start_game_script_records);
}

Vector<const ConsoleConstructor*>& runTimeRecords()
{
   static Vector<const ConsoleConstructor*> records;
   return records;
}

} // namespace

const ConsoleConstructor* ConsoleConstructor::Records::iterator::operator*() const
{
   const U32 inSection = sectionCount();
   return mAt < inSection ? __start_game_script_records + mAt : runTimeRecords()[mAt - inSection];
}

U32 ConsoleConstructor::Records::size() const
{
   return sectionCount() + runTimeRecords().size();
}

void ConsoleConstructor::addAtRunTime(const ConsoleConstructor* record)
{
   runTimeRecords().push_back(record);
}

namespace {

const char* orEmpty(const char* text) { return text ? text : ""; }

/// A record with the place of its source file's name among all of them
/// and its line, as one number that orders by both, and its place in the
/// list.
struct RankedRecord
{
   U64 fileAndLine;
   U32 listPlace;
   const ConsoleConstructor* record;
};

U64 fileAndLine(U32 fileRank, S32 line)
{
   // The sign bit flipped: unsigned order of the low half is signed order of lines.
   return (U64(fileRank) << 32) | (U32(line) ^ 0x80000000u);
}

/// Source file (by name), then line, then class and function name: the
/// order records were written in; records alike in all four in their list
/// order, as a stable sort keeps them.  No two records are alike in all five.
bool sortsBefore(const RankedRecord& x, const RankedRecord& y)
{
   if (x.fileAndLine != y.fileAndLine)
      return x.fileAndLine < y.fileAndLine;
   if (int c = strCompare(orEmpty(x.record->className), orEmpty(y.record->className)))
      return c < 0;
   if (int c = strCompare(orEmpty(x.record->funcName), orEmpty(y.record->funcName)))
      return c < 0;
   return x.listPlace < y.listPlace;
}

/// The records in the order they were written, records alike in all four
/// keeping their list order (a stable sort).  The file names are ranked
/// once, so the sort compares numbers: the records of one source file
/// share its name's text, a few hundred texts for some 2000 records.
void sortByPlaceWritten(Vector<const ConsoleConstructor*>& records)
{
   std::vector<const char*> files;
   const char* last = nullptr;
   for (U32 i = 0; i < records.size(); ++i)
      if (i == 0 || records[i]->sourceFile != last)
         files.push_back(last = records[i]->sourceFile);
   std::sort(files.begin(), files.end(), std::less<const char*>());
   files.erase(std::unique(files.begin(), files.end()), files.end());

   // Ranks by text: two copies of one name rank alike.
   std::vector<U32> byText(files.size());
   for (U32 i = 0; i < byText.size(); ++i)
      byText[i] = i;
   std::sort(byText.begin(), byText.end(), [&files](U32 a, U32 b) {
      return strCompare(orEmpty(files[a]), orEmpty(files[b])) < 0;
   });
   std::vector<U32> rankOf(files.size());
   for (U32 i = 0; i < byText.size(); ++i)
      rankOf[byText[i]] =
          i > 0 && strCompare(orEmpty(files[byText[i - 1]]), orEmpty(files[byText[i]])) == 0
              ? rankOf[byText[i - 1]]
              : i;

   // An optimising compiler lays out one source file's records last first,
   // and the linker puts the files one after another: read backwards the
   // list is a few hundred stretches in order, about one per file.  (A build
   // that lays them out as written only sorts longer.)  Those put in
   // order by their first records leave only the few records that are not
   // (two on one line, tables included in a file) to move, which an
   // insertion sort does in little more than one pass.  It gives up for the
   // full sort when the records have much further to move than that.
   std::vector<RankedRecord> ranked;
   ranked.reserve(records.size());
   U32 fileRank = 0;
   for (U32 i = records.size(); i-- > 0;)
   {
      const ConsoleConstructor* r = records[i];
      if (ranked.empty() || r->sourceFile != ranked.back().record->sourceFile)
      {
         const auto at = std::lower_bound(files.begin(), files.end(), r->sourceFile,
                                          std::less<const char*>());
         fileRank = rankOf[U32(at - files.begin())];
      }
      ranked.push_back({fileAndLine(fileRank, r->sourceLine), i, r});
   }
   std::vector<std::pair<U32, U32>> stretches;
   for (U32 i = 0; i < ranked.size(); ++i)
      if (i == 0 || ranked[i].fileAndLine >> 32 != ranked[i - 1].fileAndLine >> 32 ||
          !sortsBefore(ranked[i - 1], ranked[i]))
         stretches.push_back({i, i + 1});
      else
         stretches.back().second = i + 1;
   std::sort(stretches.begin(), stretches.end(),
             [&ranked](const std::pair<U32, U32>& a, const std::pair<U32, U32>& b) {
                return sortsBefore(ranked[a.first], ranked[b.first]);
             });
   std::vector<RankedRecord> ordered;
   ordered.reserve(ranked.size());
   for (const auto& [begin, end] : stretches)
      ordered.insert(ordered.end(), ranked.begin() + begin, ranked.begin() + end);

   std::size_t movesLeft = 4 * ordered.size();
   for (std::size_t i = 1; i < ordered.size() && movesLeft; ++i)
   {
      const RankedRecord moving = ordered[i];
      std::size_t j = i;
      for (; j > 0 && movesLeft && sortsBefore(moving, ordered[j - 1]); --j, --movesLeft)
         ordered[j] = ordered[j - 1];
      ordered[j] = moving;
   }
   if (!movesLeft)
   {
      // sortsBefore orders any two records, so every sort gives one result.
      ordered = ranked;
      std::sort(ordered.begin(), ordered.end(), sortsBefore);
   }
   for (U32 i = 0; i < records.size(); ++i)
      records[i] = ordered[i].record;
}

bool sameFunction(const ConsoleConstructor* x, const ConsoleConstructor* y)
{
   return strCompareNoCase(orEmpty(x->className), orEmpty(y->className)) == 0 &&
          strCompareNoCase(orEmpty(x->funcName), orEmpty(y->funcName)) == 0;
}

int compareNames(const void* a, const void* b)
{
   const ConsoleConstructor* x = *static_cast<ConsoleConstructor* const*>(a);
   const ConsoleConstructor* y = *static_cast<ConsoleConstructor* const*>(b);
   if (int c = strCompareNoCase(orEmpty(x->className), orEmpty(y->className)))
      return c;
   return strCompareNoCase(orEmpty(x->funcName), orEmpty(y->funcName));
}

/// The (class namespace, name) pairs the registration pass has met, both
/// interned: a pair met twice is one function registered twice, since
/// interning ignores case as sameFunction does.  Only asked whether a pair
/// is new.
struct FunctionKey
{
   const void* owner = nullptr;
   StringTableEntry name = nullptr;
   bool operator==(const FunctionKey& other) const { return owner == other.owner && name == other.name; }
};

struct FunctionKeyOf
{
   AddressPair operator()(const FunctionKey& key) const { return {key.owner, key.name}; }
};

using FunctionKeys = AddressPairTable<FunctionKey, FunctionKeyOf>;

/// Reports every function or method registered by more than one record.
void reportDuplicates(const Vector<const ConsoleConstructor*>& records)
{
   Vector<const ConsoleConstructor*> byName;
   for (const ConsoleConstructor* r : records)
      if (!r->group && !r->overload)
         byName.push_back(r);
   Con::sortVector(byName, compareNames);
   for (U32 i = 1; i < byName.size(); ++i)
      if (sameFunction(byName[i - 1], byName[i]))
         Con::errorf("Script function %s%s%s is registered twice (%s:%d and %s:%d).",
                     orEmpty(byName[i]->className), byName[i]->className ? "::" : "",
                     byName[i]->funcName, orEmpty(byName[i - 1]->sourceFile),
                     byName[i - 1]->sourceLine, orEmpty(byName[i]->sourceFile),
                     byName[i]->sourceLine);
}

} // namespace

namespace Con {

void registerAllConstructors()
{
   const ConsoleConstructor::Records all = ConsoleConstructor::all();
   Vector<const ConsoleConstructor*> records(all.size());
   for (const ConsoleConstructor* r : all)
      records.push_back(r);
   sortByPlaceWritten(records);

   // A group record without usage takes the usage of the group record
   // written before it that had one.
   Vector<const char*> groupUsages;
   groupUsages.setSize(records.size());
   const char* lastGroupUsage = nullptr;
   for (U32 i = 0; i < records.size(); ++i)
   {
      if (!records[i]->group)
         continue;
      if (records[i]->usage)
         lastGroupUsage = records[i]->usage;
      groupUsages[i] = lastGroupUsage;
   }

   // Every entry goes to the front of its namespace's list, so the records
   // are added last first: the entries of a namespace then stand in the
   // order their records were written.
   // Records of one class stand together and share its name's text: the
   // namespace found for one serves the next.  The pass also tells whether
   // any function is registered twice; the report, which prints nothing
   // else, then follows it.
   Namespace::beginEntryIndex(records.size());
   FunctionKeys functions(records.size());
   bool registeredTwice = false;
   const char* lastClassName = nullptr;
   Namespace* lastClass = nullptr;
   for (U32 i = records.size(); i-- > 0;)
   {
      const ConsoleConstructor* r = records[i];
      Namespace* ns = Namespace::global();
      if (r->className)
      {
         if (r->className != lastClassName)
         {
            lastClassName = r->className;
            lastClass = Namespace::find(StringTable->insert(r->className));
         }
         ns = lastClass;
      }
      StringTableEntry name = StringTable->insert(r->funcName);
      // No class and an empty class name are the same to sameFunction.
      if (!r->group && !r->overload &&
          !functions.insert({r->className && *r->className ? ns : nullptr, name}))
         registeredTwice = true;
      Namespace::Entry* entry = nullptr;
      if (r->sc)
         entry = ns->addNativeFunction(name, r->sc, r->usage, r->mina, r->maxa);
      else if (r->ic)
         entry = ns->addNativeFunction(name, r->ic, r->usage, r->mina, r->maxa);
      else if (r->fc)
         entry = ns->addNativeFunction(name, r->fc, r->usage, r->mina, r->maxa);
      else if (r->vc)
         entry = ns->addNativeFunction(name, r->vc, r->usage, r->mina, r->maxa);
      else if (r->bc)
         entry = ns->addNativeFunction(name, r->bc, r->usage, r->mina, r->maxa);
      else if (r->group)
         ns->addGroupTag(r->funcName, groupUsages[i]);
      else if (r->overload)
         ns->addOverloadTag(r->funcName, r->usage);
      if (entry)
         entry->mNeedsNoObject = r->needsNoObject;
   }
   Namespace::endEntryIndex();
   if (registeredTwice)
      reportDuplicates(records);
}

} // namespace Con
