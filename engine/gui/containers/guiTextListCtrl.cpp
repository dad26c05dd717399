// GuiTextListCtrl: rows, their sizes, drawing, keys, sorting and the script
// methods.
#include "gui/containers/guiTextListCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "dgl/gFont.h"
#include "gui/containers/guiScrollCtrl.h"
#include "gui/core/guiTypes.h"
#include "platform/platform.h"
#include "platformSDL/platformInput.h"
#include "render/draw2D.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

// Keeps a list of text rows and shows it as a grid one column wide. Adding, removing or re-texting
// a row ends in setSize, which measures the rows with the font and resizes the control, so the
// grid's row count follows mList. The selection is a row number in mSelectedCell, not an id, so
// code that moves rows has to consider which row the number names afterwards. Measuring, drawing
// and sorting split a row's text at the same tabs. The script methods at the end turn string
// arguments into calls on these methods.
IMPLEMENT_CONOBJECT(GuiTextListCtrl);

namespace {

/// The length of the field that starts at text (up to a tab or the end).
U32 fieldLength(const char* text)
{
   // For "ab\tcd" the tab is at offset 2, so the length is 2; the last field has no tab and runs
   // to the terminating zero.
   const char* tab = std::strchr(text, '\t');
   return tab ? U32(tab - text) : U32(std::strlen(text));
}

/// Field number `column` of a row's text, or "" (with length 0) when the
/// row has fewer fields.
const char* findField(const char* text, S32 column, U32& length)
{
   // Each turn steps past one tab: for column 1 of "a\tbc" the text ends up at "bc" with length 2.
   // A negative column skips the loop and reads as column 0.
   for (S32 i = 0; i < column; ++i)
   {
      const char* tab = std::strchr(text, '\t');
      if (!tab)
      {
         length = 0;
         return "";
      }
      text = tab + 1;
   }
   length = fieldLength(text);
   return text;
}

} // namespace

GuiTextListCtrl::GuiTextListCtrl()
{
   mSize.set(1, 0);
   // One column at offset 0, so a list whose script sets no `columns` draws the first field of
   // each row and nothing after it.
   mColumnOffsets.push_back(0);
}

void GuiTextListCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("enumerate", TypeBool, Offset(mEnumerate, GuiTextListCtrl));
   addField("resizeCell", TypeBool, Offset(mResizeCell, GuiTextListCtrl));
   addField("columns", TypeS32Vector, Offset(mColumnOffsets, GuiTextListCtrl));
   addField("fitParentWidth", TypeBool, Offset(mFitParentWidth, GuiTextListCtrl));
   addField("clipColumnText", TypeBool, Offset(mClipColumnText, GuiTextListCtrl));
}

void GuiTextListCtrl::onRemove()
{
   clear();
   Parent::onRemove();
}

bool GuiTextListCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // A list filled while asleep gets its sizes now that it has a font.
   setSize(mSize);
   return true;
}

// --- rows -----------------------------------------------------------------------------------

void GuiTextListCtrl::addEntry(S32 id, const char* text)
{
   // Ids are not checked for duplicates, and a null text is stored as an empty one.
   mList.push_back(Entry{text ? text : "", id, true});
   // The size is counted in cells, one column by one row per entry; setSize turns it into pixels.
   setSize(Point2F(1, F32(mList.size())));
}

void GuiTextListCtrl::insertEntry(S32 id, const char* text, S32 index)
{
   // A negative index inserts at the front rather than before the rows.
   if (index < 0)
      index = 0;
   // An index past the end appends: with 3 rows, index 9 becomes 3, which is the end iterator.
   if (index > S32(mList.size()))
      index = S32(mList.size());
   mList.insert(mList.begin() + index, Entry{text ? text : "", id, true});
   setSize(Point2F(1, F32(mList.size())));
}

void GuiTextListCtrl::removeEntryByIndex(S32 index)
{
   // Ignoring an index that is no row is what lets removeEntry pass on the -1 of a failed lookup.
   if (!isRow(index))
      return;
   mList.erase(mList.begin() + index);
   setSize(Point2F(1, F32(mList.size())));
   // The selection is cleared last, so whatever this sets off finds the rows and the grid size
   // already in agreement.
   setSelectedCell(Point2I(-1, -1));
}

// With duplicate ids only the first such row goes.
void GuiTextListCtrl::removeEntry(S32 id) { removeEntryByIndex(findEntryById(id)); }

void GuiTextListCtrl::setEntry(S32 id, const char* text)
{
   const S32 index = findEntryById(id);
   if (index == -1)
      addEntry(id, text);
   else
   {
      // The row keeps its place and its active flag; only the text changes.
      mList[index].text = text ? text : "";
      // The count is the same, but the new text may be the widest row or may have been it before,
      // so the cell size is worked out again.
      setSize(Point2F(1, F32(mList.size())));
   }
   setUpdate();
}

void GuiTextListCtrl::setEntryActive(S32 id, bool active)
{
   const S32 index = findEntryById(id);
   if (index == -1 || mList[index].active == active)
      return;
   mList[index].active = active;
   // An inactive row cannot stay selected.
   if (!active && isRow(mSelectedCell.y) && mList[mSelectedCell.y].id == id)
      setSelectedCell(Point2I(-1, -1));
   setUpdate();
}

bool GuiTextListCtrl::isEntryActive(S32 id) const
{
   const S32 index = findEntryById(id);
   return index != -1 && mList[index].active;
}

S32 GuiTextListCtrl::findEntryById(S32 id) const
{
   for (U32 i = 0; i < mList.size(); ++i)
      if (mList[i].id == id)
         return S32(i);
   return -1;
}

S32 GuiTextListCtrl::findEntryByText(const char* text) const
{
   // The whole text is compared, tabs included, so a row "a\tb" is not found by "a".
   for (U32 i = 0; i < mList.size(); ++i)
      if (!strCompareNoCase(mList[i].text.c_str(), text))
         return S32(i);
   return -1;
}

S32 GuiTextListCtrl::getSelectedId() const
{
   // The -1 for "nothing selected" looks the same as a row whose id is -1; getSelectedCell tells
   // the two apart.
   return isRow(mSelectedCell.y) ? mList[mSelectedCell.y].id : -1;
}

const char* GuiTextListCtrl::getSelectedText() const
{
   // The pointer belongs to the row's string, so it holds only until the row is changed, sorted or
   // removed. Null means that no row is selected.
   return isRow(mSelectedCell.y) ? mList[mSelectedCell.y].text.c_str() : nullptr;
}

void GuiTextListCtrl::clear()
{
   // Goes through the virtual removeEntryByIndex, so a subclass that overrides it learns of each
   // row. Such an override has to shrink mList, or this loop does not end.
   while (!mList.empty())
      removeEntryByIndex(0);
   mMouseOverCell.set(-1, -1);
   // Also covers a list that was empty to begin with, where the loop never clears the selection.
   setSelectedCell(Point2I(-1, -1));
}

const char* GuiTextListCtrl::getScriptValue() { return getSelectedText(); }

void GuiTextListCtrl::setScriptValue(const char* value)
{
   const S32 index = findEntryByText(value ? value : "");
   // A match selects (0, index); no match gives (-1, -1), which clears the selection.
   setSelectedCell(Point2I(index == -1 ? -1 : 0, index));
}

void GuiTextListCtrl::onCellSelected(Point2I cell)
{
   // A cell outside the rows, such as the (-1, -1) of a cleared selection, raises nothing.
   if (!isRow(cell.y))
      return;
   // An S32 takes at most 11 characters, as in -2147483648, plus the zero.
   char id[16];
   std::snprintf(id, sizeof(id), "%d", mList[cell.y].id);
   // A false result ends the method without touching a member again, so mConsoleCommand is read
   // only after a true one.
   if (raiseCallback("onSelect", id, mList[cell.y].text.c_str()))
      runCommand(mConsoleCommand);
}

// --- sizes ----------------------------------------------------------------------------------

U32 GuiTextListCtrl::getRowWidth(const Entry& row) const
{
   // Starting at 1 keeps the width above zero for a row that is empty or whose fields are all
   // hidden.
   U32 width = 1;
   const char* text = row.text.c_str();
   for (U32 i = 0; i < mColumnOffsets.size(); ++i)
   {
      const U32 length = fieldLength(text);
      // A hidden field adds no width, but the text still has to step past it below so that the
      // next offset meets the right field.
      if (mColumnOffsets[i] >= 0)
      {
         // With offsets 0 and 100 and a second field 40 pixels wide, that field reaches 140. The
         // maximum is taken because a long early field may reach further than a later one.
         const U32 candidate = U32(mColumnOffsets[i]) + mFont->getTextWidthN(text, length);
         width = std::max(width, candidate);
      }
      // The field ended at the end of the string, not at a tab, so the remaining columns have
      // nothing to show.
      if (text[length] != '\t')
         break;
      text += length + 1;
   }
   return width;
}

void GuiTextListCtrl::setSize(Point2F newSize)
{
   // Kept even without a font, because onWake passes this same cell count in again once there is
   // one.
   mSize = newSize;
   if (mFont)
   {
      // The fitted width comes from a scroll parent; under any other parent mCellSize.x stays as
      // it was.
      if (mSize.x == 1 && mFitParentWidth)
      {
         if (GuiScrollCtrl* scroll = dynamic_cast<GuiScrollCtrl*>(getParent()))
            mCellSize.x = scroll->getContentExtent().x;
      }
      else
      {
         U32 widest = 1;
         for (const Entry& row : mList)
            widest = std::max(widest, getRowWidth(row));
         // onRenderCell draws each field 4 pixels in from its offset, so of these 8 pixels 4 are
         // left to the right of the widest row.
         mCellSize.x = F32(widest + 8);
      }
      mCellSize.y = mFont->getHeight() + 2;
   }
   // The header comes on top of the cells: 10 rows of 18 pixels under a header of 20 make the
   // control 200 pixels high.
   resize(mBounds.point, Point2F(mSize.x * mCellSize.x + mHeaderDim.x,
                                 mSize.y * mCellSize.y + mHeaderDim.y));
}

// --- drawing --------------------------------------------------------------------------------

void GuiTextListCtrl::onRenderCell(Point2F offset, Point2I cell, bool selected, bool mouseOver)
{
   if (!isRow(cell.y) || !mProfile || !mFont)
      return;
   const Entry& row = mList[cell.y];
   ColorI colour;
   // Tested first, so an inactive row gets neither the highlight box nor the hover colour.
   if (!row.active)
      colour = mProfile->mFontColorNA;
   else if (selected || (mouseOver && mProfile->mMouseOverSelected))
   {
      // The border reaches one pixel above and below the cell and the fill lies one pixel inside
      // it: a 100 by 18 cell gets a 100 by 20 border around a 98 by 18 fill.
      const RectF highlight(offset.x, offset.y - 1, mCellSize.x, mCellSize.y + 2);
      drawRect(highlight, mProfile->mBorderColorHL);
      drawRectFill(RectF(highlight.point.x + 1, highlight.point.y + 1,
                                 highlight.extent.x - 2, highlight.extent.y - 2),
                           mProfile->mFillColorHL);
      colour = mProfile->mFontColorHL;
   }
   else
      colour = mouseOver ? mProfile->mFontColorHL : mProfile->mFontColor;

   const char* text = row.text.c_str();
   for (U32 i = 0; i < mColumnOffsets.size(); ++i)
   {
      const U32 length = fieldLength(text);
      if (mColumnOffsets[i] >= 0)
      {
         const Point2F at(offset.x + F32(mColumnOffsets[i]) + 4, offset.y);
         // Taken for each column, since clipping to a column replaces the clip that is in force.
         const RectF saved = getClipRect();
         bool clipped = false;
         // The last column has no right neighbour to run into, so it keeps the full clip.
         if (mClipColumnText && i + 1 < mColumnOffsets.size())
         {
            // The text starts 4 pixels past its column, so the width is cut by 4 to end at the
            // next column: offsets 0 and 100 leave 96 pixels from x = 4.
            RectF room(at.x, offset.y, F32(mColumnOffsets[i + 1] - mColumnOffsets[i] - 4),
                       mCellSize.y);
            if (room.intersect(saved))
            {
               setClipRect(room);
               clipped = true;
            }
         }
         drawTextN(mFont, at, text, length, &colour);
         // Without this the next column would be cut down to this column's room.
         if (clipped)
            setClipRect(saved);
      }
      if (text[length] != '\t')
         break;
      text += length + 1;
   }
}

// --- keys -----------------------------------------------------------------------------------

bool GuiTextListCtrl::onKeyDown(const GuiEvent& event)
{
   if (!takesInput())
      return true;
   const S32 count = S32(mList.size());
   // A reference, so the cases below move the selection in place without going through
   // setSelectedCell. It must not be used once script has deleted the control, hence the early
   // returns.
   S32& row = mSelectedCell.y;
   S32 scroll = 0;
   // These keys move the row directly: no onSelect, no Command, no scroll
   // into view (the parent scrolls by the move instead).
   switch (event.keyCode)
   {
   case KEY_RETURN:
      // The command is script and may delete this control; Sim::survives reports that, and then no
      // member may be read.
      if (mAltConsoleCommand && mAltConsoleCommand[0] &&
          !Sim::survives(this, [&] { Con::evaluate(mAltConsoleCommand, false); }))
         return true;
      break;
   case KEY_END:
      if (count > 0)
      {
         row = count - 1;
         // The move is the height of all rows plus one, so it covers the way from any row: 10 rows
         // of 18 pixels give 181, and Home gives -181.
         scroll = S32(F32(count) * mCellSize.y + 1);
      }
      break;
   case KEY_HOME:
      if (count > 0)
      {
         row = 0;
         scroll = S32(-1 - F32(count) * mCellSize.y);
      }
      break;
   case KEY_LEFT:
   case KEY_UP:
      // With nothing selected the row is -1, so Up leaves it so.
      if (row > 0)
      {
         --row;
         scroll = S32(-mCellSize.y);
      }
      break;
   case KEY_RIGHT:
   case KEY_DOWN:
      // From no selection (-1) Down picks row 0; in an empty list -1 < -1 is false and nothing
      // moves.
      if (row < count - 1)
      {
         ++row;
         scroll = S32(mCellSize.y);
      }
      break;
   case KEY_DELETE:
      if (isRow(row))
      {
         char id[16];
         // The row itself stays in the list: the key only tells the script which id was selected.
         std::snprintf(id, sizeof(id), "%d", mList[row].id);
         if (!raiseCallback("onDeleteKey", id))
            return true;
      }
      break;
   default:
      // Other keys leave here, without the scrolling and redraw below.
      return Parent::onKeyDown(event);
   }
   // Return and Delete get here too, with a scroll of 0. The call is guarded because setUpdate
   // below needs a control that still exists.
   if (GuiScrollCtrl* parent = dynamic_cast<GuiScrollCtrl*>(getParent());
       parent && !Sim::survives(this, [&] { parent->scrollDelta(0, scroll); }))
      return true;
   setUpdate();
   return true;
}

// --- sorting --------------------------------------------------------------------------------

void GuiTextListCtrl::sortBy(S32 column, bool increasing, bool numerical)
{
   if (mList.size() < 2)
      return;
   // Each row's key is worked out once, not at every comparison: the text
   // with A-Z folded to a-z as strCompareNoCase folds it in the C locale (so
   // a byte compare gives its order), or the number.  Keys that read as no
   // number at all (NaN) count as 0, so the order stays a strict one and the
   // sort cannot run off the rows.
   struct Keyed
   {
      std::string text;
      F32 number = 0;
   };
   // keys[i] belongs to mList[i], which holds because no row is moved until the order is complete.
   std::vector<Keyed> keys(mList.size());
   for (U32 i = 0; i < mList.size(); ++i)
   {
      U32 length;
      // A row without this field gets an empty key, which sorts before every longer text.
      const char* field = findField(mList[i].text.c_str(), column, length);
      Keyed& key = keys[i];
      // The copy ends where the field ends, so strToFloat cannot read on into the next field.
      key.text.assign(field, length);
      if (numerical)
      {
         const F32 value = strToFloat(key.text.c_str());
         key.number = std::isnan(value) ? 0.0f : value;
      }
      else
         for (char& c : key.text)
            if (c >= 'A' && c <= 'Z')
               c = char(c - 'A' + 'a');
   }
   // Row numbers are sorted, not the keys: they are small to swap.  A text
   // key's first 8 bytes ride along with its row as one big-endian number
   // (zeros past a shorter key, which holds no zero byte), so most
   // comparisons are one of numbers and never reach the keys; equal ones
   // compare the keys whole.  Each comparison gives what comparing the
   // keys gives, so the sort moves the rows as it would on the keys alone.
   struct Ranked
   {
      U64 prefix;
      U32 row;
   };
   std::vector<Ranked> order(keys.size());
   for (U32 i = 0; i < order.size(); ++i)
   {
      U64 prefix = 0;
      if (!numerical)
      {
         const std::string& text = keys[i].text;
         // "ab" becomes 0x6162000000000000 and "abc" 0x6162630000000000, so the shorter text sorts
         // first, as it does in a string compare. The U8 cast stops bytes above 127 from turning
         // negative, which matches how std::string compares them.
         for (U32 at = 0; at < 8; ++at)
            prefix = prefix << 8 | (at < text.size() ? U8(text[at]) : 0u);
      }
      order[i] = Ranked{prefix, i};
   }
   auto before = [&keys, numerical](const Ranked& a, const Ranked& b) {
      // Has to come before the prefix test, since numeric sorting leaves each prefix at 0.
      if (numerical)
         return keys[a.row].number < keys[b.row].number;
      if (a.prefix != b.prefix)
         return a.prefix < b.prefix;
      return keys[a.row].text < keys[b.row].text;
   };
   // Descending order swaps the arguments instead of negating the result: a negated test would be
   // true for equal keys, which breaks the strict order std::sort requires. Rows with equal keys
   // may come out in any order among themselves.
   if (increasing)
      std::sort(order.begin(), order.end(), before);
   else
      std::sort(order.begin(), order.end(),
                [&before](const Ranked& a, const Ranked& b) { return before(b, a); });

   std::vector<Entry> sorted;
   sorted.reserve(mList.size());
   // Each row number occurs once in order, so no entry is moved from twice, and ids and active
   // flags travel with their texts.
   for (const Ranked& ranked : order)
      sorted.push_back(std::move(mList[ranked.row]));
   // mSelectedCell is left alone: the selected row number stays, whichever entry now sits there.
   mList = std::move(sorted);
   setUpdate();
}

void GuiTextListCtrl::sort(S32 column, bool increasing) { sortBy(column, increasing, false); }

void GuiTextListCtrl::sortNumerical(S32 column, bool increasing)
{
   sortBy(column, increasing, true);
}

// --- script methods -------------------------------------------------------------------------

namespace {

/// A copy of a row's text for script (the row may go before the text is
/// read), or "" when the index is not a row.
const char* returnRowText(const GuiTextListCtrl* list, S32 index)
{
   if (!list->isRow(index))
      return "";
   const std::string& text = list->getEntry(U32(index)).text;
   // The extra byte is for the terminating zero, which the memcpy below takes along from c_str().
   char* result = Con::getReturnBuffer(U32(text.size() + 1));
   std::memcpy(result, text.c_str(), text.size() + 1);
   return result;
}

} // namespace

ConsoleMethod(GuiTextListCtrl, getSelectedId, S32, 2, 2, "") { return object->getSelectedId(); }

ConsoleMethod(GuiTextListCtrl, setSelectedById, void, 3, 3, "")
{
   const S32 index = object->findEntryById(strToInt(argv[2]));
   // An unknown id leaves the present selection as it is.
   if (index != -1)
      object->setSelectedCell(Point2I(0, index));
}

ConsoleMethod(GuiTextListCtrl, setSelectedRow, void, 3, 3, "")
{
   object->setSelectedCell(Point2I(0, strToInt(argv[2])));
}

ConsoleMethod(GuiTextListCtrl, getSelectedRow, S32, 2, 2, "")
{
   return object->getSelectedCell().y;
}

ConsoleMethod(GuiTextListCtrl, clearSelection, void, 2, 2, "")
{
   object->setSelectedCell(Point2I(-1, -1));
}

ConsoleMethod(GuiTextListCtrl, addRow, S32, 4, 5, "")
{
   // For an appended row the old count is also its new row number.
   const S32 before = S32(object->getRowCount());
   // argc counts the method name and the object, so 5 means three script arguments: id, text and
   // index.
   if (argc == 5)
      object->insertEntry(strToInt(argv[2]), argv[3], strToInt(argv[4]));
   else
      object->addEntry(strToInt(argv[2]), argv[3]);
   return before;
}

ConsoleMethod(GuiTextListCtrl, setRowById, void, 4, 4, "")
{
   object->setEntry(strToInt(argv[2]), argv[3]);
}

ConsoleMethod(GuiTextListCtrl, sort, void, 3, 4, "")
{
   // An argc of 3 means the direction was left out, which sorts ascending.
   object->sort(strToInt(argv[2]), argc == 3 || strToBool(argv[3]));
}

ConsoleMethod(GuiTextListCtrl, sortNumerical, void, 3, 4, "")
{
   object->sortNumerical(strToInt(argv[2]), argc == 3 || strToBool(argv[3]));
}

ConsoleMethod(GuiTextListCtrl, clear, void, 2, 2, "") { object->clear(); }

ConsoleMethod(GuiTextListCtrl, rowCount, S32, 2, 2, "") { return S32(object->getRowCount()); }

ConsoleMethod(GuiTextListCtrl, getRowId, S32, 3, 3, "")
{
   const S32 index = strToInt(argv[2]);
   // getEntry indexes mList without a check, so the row is tested first.
   return object->isRow(index) ? object->getEntry(U32(index)).id : -1;
}

ConsoleMethod(GuiTextListCtrl, getRowTextById, const char*, 3, 3, "")
{
   // A failed lookup hands on -1, which returnRowText answers with "".
   return returnRowText(object, object->findEntryById(strToInt(argv[2])));
}

ConsoleMethod(GuiTextListCtrl, getRowNumById, S32, 3, 3, "")
{
   return object->findEntryById(strToInt(argv[2]));
}

ConsoleMethod(GuiTextListCtrl, getRowText, const char*, 3, 3, "")
{
   return returnRowText(object, strToInt(argv[2]));
}

ConsoleMethod(GuiTextListCtrl, removeRowById, void, 3, 3, "")
{
   object->removeEntry(strToInt(argv[2]));
}

ConsoleMethod(GuiTextListCtrl, removeRow, void, 3, 3, "")
{
   object->removeEntryByIndex(strToInt(argv[2]));
}

ConsoleMethod(GuiTextListCtrl, scrollVisible, void, 3, 3, "")
{
   object->scrollCellVisible(Point2I(0, strToInt(argv[2])));
}

ConsoleMethod(GuiTextListCtrl, findTextIndex, S32, 3, 3, "")
{
   return object->findEntryByText(argv[2]);
}

ConsoleMethod(GuiTextListCtrl, setRowActive, void, 4, 4, "")
{
   object->setEntryActive(strToInt(argv[2]), strToBool(argv[3]));
}

ConsoleMethod(GuiTextListCtrl, isRowActive, bool, 3, 3, "")
{
   return object->isEntryActive(strToInt(argv[2]));
}
