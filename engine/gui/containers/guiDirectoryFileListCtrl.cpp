// GuiDirectoryFileListCtrl: listing a folder, the time comments, the time
// sorts and the script methods.
#include "gui/containers/guiDirectoryFileListCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "core/wildcardMatch.h"
#include "platform/platform.h"
#include "platform/platformFile.h"
#include "platform/platformTime.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

IMPLEMENT_CONOBJECT(GuiDirectoryFileListCtrl);

namespace {

const EnumTable::Enums sSortMethods[] = {
   {GuiDirectoryFileListCtrl::NotSorted, "NotSorted"},
   {GuiDirectoryFileListCtrl::AscendingFileTime, "AscendingFileTime"},
   {GuiDirectoryFileListCtrl::DescendingFileTime, "DescendingFileTime"},
};
const EnumTable sSortMethodTable(3, sSortMethods);

const char* const sMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

/// "3 Mar '09, 2:07 PM": the year is the year of the century counted from
/// 2000, so 1999 shows as -1.
void formatFileTime(FileTime time, char* out, U32 size)
{
   LocalTime local = {};
   fileTimeToLocalTime(time, &local);
   const S32 hour12 = local.hour % 12 == 0 ? 12 : local.hour % 12;
   std::snprintf(out, size, "%d %s '%02d, %d:%02d %s", local.monthday,
                 sMonths[local.month % 12], S32(local.year) - 100, hour12, local.min,
                 local.hour >= 12 ? "PM" : "AM");
}

} // namespace

GuiDirectoryFileListCtrl::GuiDirectoryFileListCtrl()
{
   mFilePath = mFilter = StringTable->insert("");
}

void GuiDirectoryFileListCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("showExtensions", TypeBool, Offset(mShowExtensions, GuiDirectoryFileListCtrl));
   addField("showFileTimes", TypeBool, Offset(mShowFileTimes, GuiDirectoryFileListCtrl));
   addField("sortMethod", TypeEnum, Offset(mSortMethod, GuiDirectoryFileListCtrl), 1,
            &sSortMethodTable);
}

bool GuiDirectoryFileListCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   setPath("/", "*.*");
   return true;
}

bool GuiDirectoryFileListCtrl::setPath(const char* path, const char* filter)
{
   // Expanded with room to spare, so that a path too long for the file
   // layer is refused instead of cut to one that names another folder.
   std::vector<char> expanded(std::strlen(path) + 2 * PathBufferSize);
   if (!Con::expandScriptFilename(expanded.data(), U32(expanded.size()), path))
      return false;
   size_t length = std::strlen(expanded.data());
   if (length > 0 && expanded[length - 1] == '/')
      expanded[--length] = '\0';
   if (length >= PathBufferSize)
      return false;
   if (!isDirectory(expanded.data()) && !hasSubDirectory(expanded.data()))
      return false;
   mFilePath = StringTable->insert(expanded.data());
   if (filter && filter[0])
      mFilter = StringTable->insert(filter);
   refresh();
   return true;
}

void GuiDirectoryFileListCtrl::setFilter(const char* filter)
{
   mFilter = StringTable->insert(filter ? filter : "");
   refresh();
}

void GuiDirectoryFileListCtrl::refresh()
{
   std::vector<std::string> names;
   walkFileTree(mFilePath, 0, [&names](const char*, const char* fileName, S32) {
      names.emplace_back(fileName);
   });

   clearItems();
   // One time per row, held still while the rows point at them.
   std::vector<FileTime> times;
   times.reserve(names.size());
   for (const std::string& name : names)
   {
      if (!mFilter[0] || !isWildcardMatchList(mFilter, name.c_str(), false))
         continue;
      // The root of the file space is the empty path: its files are named
      // alone, since "/name" would be a path of the machine's root.
      const std::string path = mFilePath[0] ? std::string(mFilePath) + "/" + name : name;
      FileTime modified = 0;
      if (!getFileTimes(path.c_str(), nullptr, &modified))
         continue;
      std::string text = name;
      if (!mShowExtensions)
      {
         const size_t dot = text.rfind('.');
         if (dot != std::string::npos)
            text.erase(dot);
      }
      times.push_back(modified);
      const S32 row = addItem(text.c_str(), &times.back());
      if (mShowFileTimes)
      {
         char comment[256];
         formatFileTime(modified, comment, sizeof(comment));
         setItemComment(row, comment);
      }
   }

   if (!mItems.empty() && (mSortMethod == AscendingFileTime || mSortMethod == DescendingFileTime))
   {
      const S32 sign = mSortMethod == AscendingFileTime ? 1 : -1;
      std::sort(mItems.begin(), mItems.end(), [sign](const Item* a, const Item* b) {
         return sign * compareFileTimes(*static_cast<const FileTime*>(a->data),
                                        *static_cast<const FileTime*>(b->data)) < 0;
      });
   }
   for (Item* item : mItems)
      item->data = nullptr;
   setUpdate();
}

void GuiDirectoryFileListCtrl::getSelectedFiles(std::string& out) const
{
   out.clear();
   for (const Item* item : mItems)
      if (item->selected)
      {
         if (!out.empty())
            out += ' ';
         out += item->text;
      }
}

const char* GuiDirectoryFileListCtrl::getSelectedFile() const
{
   for (const Item* item : mItems)
      if (item->selected)
         return item->text;
   return "";
}

// --- script methods -------------------------------------------------------------------------

ConsoleMethod(GuiDirectoryFileListCtrl, setFilter, void, 3, 3, "") { object->setFilter(argv[2]); }

ConsoleMethod(GuiDirectoryFileListCtrl, setPath, bool, 3, 4, "")
{
   return object->setPath(argv[2], argc == 4 ? argv[3] : nullptr);
}

ConsoleMethod(GuiDirectoryFileListCtrl, getSelectedFiles, const char*, 2, 2, "")
{
   // Sized from the names themselves: long names need more than a fixed
   // share per row.
   std::string files;
   object->getSelectedFiles(files);
   char* result = Con::getReturnBuffer(U32(files.size() + 1));
   std::memcpy(result, files.c_str(), files.size() + 1);
   return result;
}

ConsoleMethod(GuiDirectoryFileListCtrl, getSelectedFile, const char*, 2, 2, "")
{
   return object->getSelectedFile();
}

ConsoleMethod(GuiDirectoryFileListCtrl, refresh, void, 2, 2, "") { object->refresh(); }
