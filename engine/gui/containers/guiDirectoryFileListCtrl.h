#pragma once
// GuiDirectoryFileListCtrl: a list box of the files directly inside one
// folder of the game's file space whose names match a filter, optionally
// without extensions, optionally with each file's modification time as the
// row comment ("3 Mar '09, 2:07 PM"), and optionally sorted by that time.
//
// A relative folder is listed from the user folder's copy and then from the
// main folder's, so a file in both is listed twice.  The filter holds
// wildcard patterns separated by blanks or tabs, matched ignoring case; an
// empty filter lists nothing.  The list is rebuilt only by setPath,
// setFilter, refresh and waking (which points it at the root with "*.*"):
// it does not watch the folder.

#include "gui/containers/guiListBoxCtrl.h"

#include <string>

class GuiDirectoryFileListCtrl : public GuiListBoxCtrl
{
   typedef GuiListBoxCtrl Parent;

public:
   enum SortMethod
   {
      NotSorted = 0,
      AscendingFileTime = 1,
      DescendingFileTime = 2,
   };

   GuiDirectoryFileListCtrl();

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiDirectoryFileListCtrl);

   bool onWake() override;

   /// Points the list at a folder (script path expansion, one trailing "/"
   /// dropped) and refreshes; false, changing nothing, when it is no folder
   /// or its expansion does not fit a path buffer.  An empty filter keeps
   /// the current one.
   bool setPath(const char* path, const char* filter = nullptr);
   void setFilter(const char* filter);
   /// Lists the folder again.
   void refresh();
   /// The selected rows' texts in row order, separated by single spaces.
   void getSelectedFiles(std::string& out) const;
   /// The first selected row's text in row order, "" when none.
   const char* getSelectedFile() const;

private:
   bool mShowExtensions = true;
   bool mShowFileTimes = false;
   S32 mSortMethod = NotSorted;
   StringTableEntry mFilePath;
   StringTableEntry mFilter;
};
