// The object text format: objects written as script text that creates them
// again when run.  One block per object ("new Class(Name) {" ... "};"), one
// assignment line per field value, sets and groups with their members'
// blocks nested inside.  Lines end in "\r\n"; one indentation level is three
// blanks.
//
// save writes the block into a file between the lines
// "//--- OBJECT WRITE BEGIN ---" and "//--- OBJECT WRITE END ---", keeping
// the file's other lines, so that a hand-written script can hold saved
// objects.  File-name fields below the saved file's folder are written
// relative to it ("./"), those below its top folder relative to that ("~/").

#include "console/console.h"
#include "console/escapeSequences.h"
#include "console/fileObject.h"
#include "console/gamePath.h"
#include "console/simObject.h"
#include "console/simSet.h"
#include "core/frameAllocator.h"
#include "core/resourceFacade.h"
#include "platform/platform.h"

namespace {

const char* const BeginMarker = "//--- OBJECT WRITE BEGIN ---";
const char* const EndMarker = "//--- OBJECT WRITE END ---";
constexpr U32 FileNameSize = 1024;

// Write flags.
constexpr U32 SelectedOnly = 1;
constexpr U32 NoParentBlock = 2;
constexpr U32 AsDatablock = 4;

void writeText(Stream& stream, const char* text)
{
   stream.write(U32(strLength(text)), text);
}

void writeTabs(Stream& stream, U32 tabStop)
{
   for (U32 i = 0; i < tabStop; ++i)
      stream.write(3, "   ");
}

/// The opening line is written in pieces: a long object name must not cut it.
void writeOpening(SimObject* object, Stream& stream, U32 tabStop, U32 flags)
{
   const char* name = object->getName();
   writeTabs(stream, tabStop);
   writeText(stream, (flags & AsDatablock) ? "datablock " : "new ");
   writeText(stream, object->getClassName());
   writeText(stream, "(");
   writeText(stream, name ? name : "");
   writeText(stream, ") {\r\n");
}

void writeClosing(Stream& stream, U32 tabStop)
{
   writeTabs(stream, tabStop);
   stream.write(4, "};\r\n");
}

/// True when the text begins with the prefix, letter case ignored.
bool hasPrefix(const char* text, const char* prefix, std::size_t prefixLength)
{
   return prefixLength && strCompareNoCaseN(text, prefix, prefixLength) == 0;
}

/// Writes one assignment line: head, escaped value, tail.  A value can grow
/// to four bytes per byte when escaped.
void writeAssignment(Stream& stream, U32 tabStop, const char* name, S32 index, const char* marker,
                     const char* value)
{
   FrameAllocatorMarker scratch;
   std::size_t size = strLength(name) + 4 * strLength(value) + 32;
   char* line = static_cast<char*>(scratch.alloc(U32(size)));
   S32 used = index < 0 ? strFormat(line, size, "%s = \"%s", name, marker)
                        : strFormat(line, size, "%s[%d] = \"%s", name, index, marker);
   expandEscapeSequences(line + used, value);
   strAppend(line, "\";\r\n");
   writeTabs(stream, tabStop);
   writeText(stream, line);
}

bool isClassFieldName(const AbstractClassRep* rep, StringTableEntry name)
{
   if (!rep)
      return false;
   for (const AbstractClassRep::Field& field : rep->getFieldList())
      if (field.pFieldname == name)
         return true;
   return false;
}

} // namespace

void SimObject::write(Stream& stream, U32 tabStop, U32 flags)
{
   if ((flags & SelectedOnly) && !isSelected())
      return;
   writeOpening(this, stream, tabStop, flags);
   writeFields(stream, tabStop + 1);
   writeClosing(stream, tabStop);
}

void SimSet::write(Stream& stream, U32 tabStop, U32 flags)
{
   if (((flags & SelectedOnly) && !isSelected()) || (flags & NoParentBlock))
   {
      U32 memberFlags = (flags & SelectedOnly) && !isSelected() ? flags : flags & ~NoParentBlock;
      for (SimObject* member : *this)
         member->write(stream, tabStop, memberFlags);
      return;
   }
   writeOpening(this, stream, tabStop, flags);
   writeFields(stream, tabStop + 1);
   if (!empty())
   {
      stream.write(2, "\r\n");
      for (SimObject* member : *this)
         member->write(stream, tabStop + 1, flags);
   }
   writeClosing(stream, tabStop);
}

void SimObject::writeFields(Stream& stream, U32 tabStop)
{
   const char* docRoot = Con::getVariable("$DocRoot");
   const char* modRoot = Con::getVariable("$ModRoot");
   std::size_t docRootLength = strLength(docRoot);
   std::size_t modRootLength = strLength(modRoot);

   AbstractClassRep* rep = getClassRep();
   if (rep)
   {
      for (const AbstractClassRep::Field& field : rep->getFieldList())
      {
         if (field.type < 0 || field.elementCount < 1)
            continue;
         for (S32 j = 0; j < field.elementCount; ++j)
         {
            FrameAllocatorMarker scratch;
            char index[16];
            strFormat(index, sizeof(index), "%d", j);
            const char* got = getDataField(field.pFieldname, index);
            std::size_t length = strLength(got);
            char* value = static_cast<char*>(scratch.alloc(U32(length + 1)));
            memCopy(value, got, length + 1);
            if (!writeField(field.pFieldname, value))
               continue;

            const char* marker = "";
            const char* written = value;
            if (field.type == TypeFilename)
            {
               // The prefixes end with "/": that slash stays, after "." or "~".
               if (hasPrefix(value, docRoot, docRootLength))
                  marker = ".", written = value + docRootLength - 1;
               else if (hasPrefix(value, modRoot, modRootLength))
                  marker = "~", written = value + modRootLength - 1;
            }
            writeAssignment(stream, tabStop, field.pFieldname,
                            field.elementCount == 1 ? -1 : j, marker, written);
         }
      }
   }

   if (!getFieldDictionary() || !getCanSaveDynamicFields())
      return;
   for (SimFieldDictionaryIterator it(getFieldDictionary()); *it; ++it)
   {
      SimFieldDictionary::Entry* entry = *it;
      if (isClassFieldName(rep, entry->slotName) || !writeField(entry->slotName, entry->getValue()))
         continue;
      writeAssignment(stream, tabStop + 1, entry->slotName, -1, "", entry->getValue());
   }
}

bool SimObject::save(const char* fileName, bool onlySelected, bool childrenOnly, bool asDatablock)
{
   U32 flags = (onlySelected ? SelectedOnly : 0) | (childrenOnly ? NoParentBlock : 0) |
               (asDatablock ? AsDatablock : 0);

   char path[FileNameSize];
   if (!Con::expandGamePath(path, sizeof(path), fileName, "SimObject::save"))
      return false;

   FileObject old;
   old.openForRead(path);

   FileStream stream;
   if (!ResourceFacade::openFileForWrite(stream, path))
      return false;

   // The roots keep the path up to and including its last and its first "/".
   char root[FileNameSize];
   const char* last = strFindLastCharConst(path, '/');
   strFormat(root, sizeof(root), "%.*s", last ? S32(last + 1 - path) : 0, path);
   Con::setVariable("$DocRoot", root);
   const char* first = strFindCharConst(path, '/');
   strFormat(root, sizeof(root), "%.*s", first ? S32(first + 1 - path) : 0, path);
   Con::setVariable("$ModRoot", root);

   // The lines before the old block, the new block, then the lines after
   // the old block.  A begin line without an end line after it keeps what
   // follows it: with no known end, nothing of the old block is dropped.
   Vector<const char*> lines;
   while (!old.isEOF())
      lines.push_back(old.readLine());
   U32 begin = 0;
   while (begin < lines.size() && strCompare(lines[begin], BeginMarker) != 0)
      ++begin;
   U32 resume = begin + 1;
   while (resume < lines.size() && strCompare(lines[resume], EndMarker) != 0)
      ++resume;
   resume = resume < lines.size() ? resume + 1 : begin + 1;

   for (U32 i = 0; i < begin; ++i)
      stream.writeLine(lines[i]);
   stream.writeLine(BeginMarker);
   write(stream, 0, flags);
   stream.writeLine(EndMarker);
   for (U32 i = resume; i < lines.size(); ++i)
      stream.writeLine(lines[i]);

   Con::setVariable("$DocRoot", "");
   Con::setVariable("$ModRoot", "");
   return true;
}
