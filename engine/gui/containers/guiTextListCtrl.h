#pragma once
// GuiTextListCtrl: a one-column grid whose rows are texts, each with an id
// (any value; lookups take the first match) and an active flag.
//
// A row's text may hold fields separated by tabs, drawn at the x offsets of
// `columns` (a negative offset hides its field); sorting takes one field as
// the key.  The grid always has one column and one row per entry: every
// change of the row set calls setSize((1, count)), which also works out the
// cell size from the font while awake.  Keyboard moves change only the
// selected row and raise nothing; clicks and setSelectedCell raise
// "onSelect" with the row's id and text.

#include "gui/containers/guiCellArrayCtrl.h"

#include "platform/tVector.h"

#include <string>
#include <vector>

class GuiTextListCtrl : public GuiArrayCtrl
{
   typedef GuiArrayCtrl Parent;

public:
   struct Entry
   {
      std::string text;
      S32 id = 0;
      bool active = true;
   };

   GuiTextListCtrl();

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiTextListCtrl);

   // --- GuiControl and GuiArrayCtrl --------------------------------------------------------

   void onRemove() override;
   bool onWake() override;
   const char* getScriptValue() override;
   void setScriptValue(const char* value) override;
   bool onKeyDown(const GuiEvent& event) override;
   void onCellSelected(Point2I cell) override;
   void setSize(Point2F newSize) override;
   void onRenderCell(Point2F offset, Point2I cell, bool selected, bool mouseOver) override;

   // --- rows (subclasses append their hooks after these) ----------------------------------

   virtual void setCellSize(const Point2F& size) { mCellSize = size; }
   virtual void getCellSize(Point2F& size) { size = mCellSize; }
   virtual void addEntry(S32 id, const char* text);
   /// Inserts before index (limited to [0, count]); the selection stays put.
   virtual void insertEntry(S32 id, const char* text, S32 index);
   /// Removes an existing row and clears the selection, whichever row it was.
   virtual void removeEntryByIndex(S32 index);
   /// Sorts by field `column` as text, ignoring case.
   virtual void sort(S32 column, bool increasing = true);
   /// Sorts by field `column` read as a number (non-numbers read as 0).
   virtual void sortNumerical(S32 column, bool increasing = true);

   void removeEntry(S32 id);
   /// Replaces the text of the row with that id, or adds a row.
   void setEntry(S32 id, const char* text);
   void setEntryActive(S32 id, bool active);
   bool isEntryActive(S32 id) const;
   S32 findEntryById(S32 id) const;
   S32 findEntryByText(const char* text) const;
   S32 getSelectedId() const;
   const char* getSelectedText() const;
   void clear();

   U32 getRowCount() const { return U32(mList.size()); }
   const Entry& getEntry(U32 index) const { return mList[index]; }
   bool isRow(S32 index) const { return index >= 0 && index < S32(mList.size()); }

protected:
   /// The widest field position of a row: max(offset + field width).
   U32 getRowWidth(const Entry& row) const;
   void sortBy(S32 column, bool increasing, bool numerical);

   std::vector<Entry> mList;
   bool mEnumerate = false;   ///< kept and saved; nothing reads it
   bool mResizeCell = true;   ///< kept and saved; nothing reads it
   Vector<S32> mColumnOffsets;
   bool mFitParentWidth = true;
   bool mClipColumnText = false;
};
