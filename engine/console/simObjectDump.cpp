// The dump listing: an object's static fields, its dynamic ("tagged")
// fields and the methods its namespace chain offers, printed to the console.
// Fields and methods are sorted by name without regard to case; values are
// escaped as in the object text format.

#include "console/console.h"
#include "console/consoleNamespace.h"
#include "console/escapeSequences.h"
#include "console/simObject.h"
#include "platform/platform.h"
#include "platform/tVector.h"

namespace {

/// Dump lines longer than this are cut.
constexpr U32 DumpLineSize = 4096;

/// Prints head, escaped value and closing quote as one line, cut to the
/// line size.
void printField(const char* head, const char* value)
{
   Vector<char> escaped;
   escaped.setSize(U32(4 * strLength(value) + 1));
   expandEscapeSequences(escaped.address(), value);
   char line[DumpLineSize];
   strFormat(line, sizeof(line), "%s%s", head, escaped.address());
   Con::printf("%s\"", line);
}

int compareFieldNames(const void* a, const void* b)
{
   return strCompareNoCase((*static_cast<const AbstractClassRep::Field* const*>(a))->pFieldname,
                           (*static_cast<const AbstractClassRep::Field* const*>(b))->pFieldname);
}

int compareEntryNames(const void* a, const void* b)
{
   return strCompareNoCase((*static_cast<SimFieldDictionary::Entry* const*>(a))->slotName,
                           (*static_cast<SimFieldDictionary::Entry* const*>(b))->slotName);
}

} // namespace

void SimObject::dump()
{
   AbstractClassRep* rep = getClassRep();
   char head[DumpLineSize];

   Con::printf("Member Fields:");
   Vector<const AbstractClassRep::Field*> fields;
   if (rep)
      for (const AbstractClassRep::Field& field : rep->getFieldList())
         if (field.type >= 0 && field.elementCount > 0)
            fields.push_back(&field);
   sortArray(fields.address(), fields.size(), sizeof(fields[0]), compareFieldNames);
   for (const AbstractClassRep::Field* field : fields)
   {
      for (S32 j = 0; j < field->elementCount; ++j)
      {
         // The stored value as the console type writes it, without the
         // field's own get function.
         void* base = reinterpret_cast<U8*>(this) + field->offset;
         const char* value = Con::getData(field->type, base, j, field->table, field->flag);
         if (!value)
            continue;
         if (field->elementCount == 1)
            strFormat(head, sizeof(head), "  %s = \"", field->pFieldname);
         else
            strFormat(head, sizeof(head), "  %s[%d] = \"", field->pFieldname, j);
         printField(head, value);
      }
   }

   Con::printf("Tagged Fields:");
   Vector<SimFieldDictionary::Entry*> tagged;
   for (SimFieldDictionaryIterator it(getFieldDictionary()); *it; ++it)
      if (!rep || !rep->findField((*it)->slotName))
         tagged.push_back(*it);
   sortArray(tagged.address(), tagged.size(), sizeof(tagged[0]), compareEntryNames);
   for (SimFieldDictionary::Entry* entry : tagged)
   {
      strFormat(head, sizeof(head), "  %s = \"", entry->slotName);
      printField(head, entry->getValue());
   }

   Con::printf("Methods:");
   Vector<Namespace::Entry*> methods;
   if (Namespace* ns = getNamespace())
      ns->getSortedEntries(methods);
   for (Namespace::Entry* entry : methods)
      Con::printf("  %s() - %s", entry->mFunctionName, entry->mUsage ? entry->mUsage : "");
}
