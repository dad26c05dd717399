// GuiPopUpMenuCtrl: entries, schemes, the closed control, opening and
// closing the list; the open list and its background; the script methods.
#include "gui/containers/guiPopUpCtrl.h"

#include "audio/soundSystem.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "dgl/gFont.h"
#include "gui/containers/guiScrollCtrl.h"
#include "gui/core/guiCanvas.h"
#include "gui/core/guiDefaultControlRender.h"
#include "gui/core/guiTypes.h"
#include "platform/platform.h"
#include "platformSDL/platformInput.h"
#include "render/draw2D.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Shows one chosen text and, on a click or Return, opens a list of entries over the whole canvas.
// Opening builds a background, a scroll control and a text list, places them below or above the
// control and pushes the background as a dialog. A click or key there sets the list's selected row
// and calls closePopUp, which turns the row into an entry index, deletes the three controls and
// calls the script back. mReverseBase links the two halves: it records whether the rows run in
// entry order or backwards. Callbacks may change the entries, so texts are copied first.
IMPLEMENT_CONOBJECT(GuiPopUpMenuCtrl);

namespace {

void playButtonDown(const GuiControlProfile* profile)
{
   if (profile && profile->mSoundButtonDown && profile->mSoundButtonDown[0])
      SoundSystem::playEvent(profile->mSoundButtonDown);
}

/// At most MaxEntryText bytes of text, never ending inside a UTF-8 character.
std::string entryText(const char* text)
{
   size_t length = std::strlen(text);
   if (length > GuiPopUpMenuCtrl::MaxEntryText)
   {
      // text[length] is the first byte left out. While it is a continuation byte (10xxxxxx) the
      // cut lies inside a character, so it moves back: with C3 A9 split by the limit, the cut
      // steps from A9 to C3 and the whole character is dropped.
      length = GuiPopUpMenuCtrl::MaxEntryText;
      while (length > 0 && (U8(text[length]) & 0xC0) == 0x80)
         --length;
   }
   return std::string(text, length);
}

} // namespace

// --- the open list --------------------------------------------------------------------------

GuiPopUpTextListCtrl::GuiPopUpTextListCtrl(GuiPopUpMenuCtrl* popUp) : mPopUp(popUp) {}

void GuiPopUpTextListCtrl::onMouseDown(const GuiEvent& event)
{
   // The sound and the parent's handling come first, because closePopUp reads the selected cell
   // and then deletes the list.
   playButtonDown(mProfile);
   Parent::onMouseDown(event);
   // Closing deletes this list: nothing may touch it afterwards.
   if (mPopUp)
      mPopUp->closePopUp();
}

// Return closes with the current row as the choice. Escape first sets the row to -1, which
// closePopUp takes as a cancel. With a modifier held, both keys go to the parent instead.
bool GuiPopUpTextListCtrl::onKeyDown(const GuiEvent& event)
{
   if (!takesInput())
      return false;
   if (event.modifier == 0)
   {
      if (event.keyCode == KEY_RETURN || event.keyCode == KEY_ESCAPE)
      {
         if (event.keyCode == KEY_ESCAPE)
            mSelectedCell.set(-1, -1);
         if (mPopUp)
            mPopUp->closePopUp();
         return true;
      }
   }
   return Parent::onKeyDown(event);
}

void GuiPopUpTextListCtrl::onCellSelected(Point2I cell)
{
   // fillListReversed selects a row before onAction registers the list; a selection made that
   // early must not reach the parent's handling.
   if (isProperlyAdded())
      Parent::onCellSelected(cell);
}

void GuiPopUpTextListCtrl::onRenderCell(Point2F offset, Point2I cell, bool selected,
                                        bool mouseOver)
{
   if (!isRow(cell.y) || !mFont || !mProfile)
      return;
   const Entry& row = mList[cell.y];
   // A starting value only: getEntryFontColor overwrites it when it finds the entry, and the
   // fallback below does otherwise.
   ColorI colour = mProfile->mFontColor;
   if (!mPopUp || !mPopUp->getEntryFontColor(colour, row.id, selected, mouseOver))
   {
      // A row whose entry went (the entries were cleared while open) takes
      // the profile's colours.
      colour = selected ? mProfile->mFontColorSEL
                        : (mouseOver ? mProfile->mFontColorHL : mProfile->mFontColor);
   }
   drawText(mFont, Point2F(offset.x + 4, offset.y), row.text.c_str(), &colour);
}

GuiPopUpBackgroundCtrl::GuiPopUpBackgroundCtrl(GuiPopUpMenuCtrl* popUp,
                                               GuiPopUpTextListCtrl* textList)
   : mPopUp(popUp), mTextList(textList)
{
}

void GuiPopUpBackgroundCtrl::onMouseDown(const GuiEvent&)
{
   // A click outside the list is a cancel: row -1 makes closePopUp raise onCancel.
   if (mTextList)
      mTextList->setSelectedCell(Point2I(-1, -1));
   // Closing deletes this background: nothing may touch it afterwards.
   if (mPopUp)
      mPopUp->closePopUp();
}

// --- the pop-up -----------------------------------------------------------------------------

GuiPopUpMenuCtrl::GuiPopUpMenuCtrl() { mActive = true; }

GuiPopUpMenuCtrl::~GuiPopUpMenuCtrl() = default;

void GuiPopUpMenuCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("maxPopupHeight", TypeS32, Offset(mMaxPopupHeight, GuiPopUpMenuCtrl));
}

bool GuiPopUpMenuCtrl::onAdd()
{
   if (!Parent::onAdd())
      return false;
   mSelIndex = -1;
   mReplaceText = true;
   return true;
}

void GuiPopUpMenuCtrl::onSleep()
{
   // A list still open is closed in the ordinary way, so onSelect or onCancel can be raised from
   // here. With no list open, closePopUp returns at once.
   Parent::onSleep();
   closePopUp();
}

// --- entries --------------------------------------------------------------------------------

void GuiPopUpMenuCtrl::addEntry(const char* text, S32 id, U32 scheme)
{
   Entry entry;
   entry.text = entryText(text ? text : "");
   entry.id = id;
   // Just the low 16 bits of the scheme number are kept, so a scheme with an id above 65535 is not
   // matched by any entry.
   entry.scheme = U16(scheme);
   // The byte after the first '~' is the key character. A '~' at the very end reads the terminator
   // and gives 0. The U8 step keeps bytes above 127 positive.
   if (const char* tilde = std::strchr(entry.text.c_str(), '~'))
      entry.keyChar = S16(U8(tilde[1]));
   mEntries.push_back(entry);
   if (mIsOpen && mTextList)
   {
      // The new row goes to the bottom even when the list is reversed. Its row number then equals
      // its entry index and lies above mReverseBase, which is how closePopUp tells it from the
      // reversed rows.
      mTextList->addEntry(id, mEntries.back().text.c_str());
      refreshOpenList();
   }
}

void GuiPopUpMenuCtrl::addScheme(S32 id, ColorI fontColor, ColorI fontColorHL,
                                 ColorI fontColorSEL)
{
   // Id 0 means "no scheme" on an entry and is not looked up, so a scheme stored under it could
   // not take effect. For a repeated id the first scheme added wins.
   if (id == 0)
      return;
   mSchemes.push_back(Scheme{id, fontColor, fontColorHL, fontColorSEL});
}

void GuiPopUpMenuCtrl::clear()
{
   // The schemes stay, so entries added afterwards can use them again.
   mEntries.clear();
   setText("");
   mSelIndex = -1;
   mReverseBase = 0;
}

void GuiPopUpMenuCtrl::sort()
{
   // Texts that differ only in case compare equal, and std::sort promises no order among them.
   std::sort(mEntries.begin(), mEntries.end(), [](const Entry& a, const Entry& b) {
      return strCompareNoCase(a.text.c_str(), b.text.c_str()) < 0;
   });
}

S32 GuiPopUpMenuCtrl::findText(const char* text) const
{
   // The first match wins, ignoring case. The result is an id and not an index, so an entry whose
   // own id is -1 looks the same as no match.
   for (const Entry& entry : mEntries)
      if (!strCompareNoCase(entry.text.c_str(), text))
         return entry.id;
   return -1;
}

// The pointer leads into the entry's own string and holds only until the entries change; a caller
// that keeps the text must copy it.
const char* GuiPopUpMenuCtrl::getTextById(S32 id) const
{
   for (const Entry& entry : mEntries)
      if (entry.id == id)
         return entry.text.c_str();
   return "";
}

S32 GuiPopUpMenuCtrl::getSelected() const
{
   // No selection reads as 0, so a caller cannot tell it from an entry with id 0.
   return mSelIndex >= 0 && mSelIndex < S32(mEntries.size()) ? mEntries[mSelIndex].id : 0;
}

void GuiPopUpMenuCtrl::setSelected(S32 id)
{
   // The first entry with the id is taken. A match raises onSelect but does not run
   // mConsoleCommand; an unknown id clears the text and the selection, raises onCancel and then
   // runs the command if raiseCallback returns true.
   for (U32 i = 0; i < mEntries.size(); ++i)
   {
      if (mEntries[i].id != id)
         continue;
      mSelIndex = S32(i);
      // A copy: a script's onSelect may change the entries.
      const std::string text = mEntries[i].text;
      setText(text.c_str());
      char idText[16];
      std::snprintf(idText, sizeof(idText), "%d", id);
      Con::executefObject(this, "onSelect", idText, text.c_str());
      return;
   }
   setText("");
   mSelIndex = -1;
   if (raiseCallback("onCancel"))
      runCommand(mConsoleCommand);
}

bool GuiPopUpMenuCtrl::getEntryFontColor(ColorI& out, S32 id, bool selected,
                                         bool mouseOver) const
{
   const Entry* entry = nullptr;
   for (const Entry& candidate : mEntries)
      if (candidate.id == id)
      {
         entry = &candidate;
         break;
      }
   if (!entry)
      return false;
   // Without a profile all three colours point at `out`, so the caller's starting colour survives
   // unless a scheme replaces it.
   const ColorI* normal = mProfile ? &mProfile->mFontColor : &out;
   const ColorI* highlight = mProfile ? &mProfile->mFontColorHL : &out;
   const ColorI* chosen = mProfile ? &mProfile->mFontColorSEL : &out;
   // An entry that names an unknown scheme keeps the profile's colours.
   if (entry->scheme != 0)
      for (const Scheme& scheme : mSchemes)
         if (scheme.id == entry->scheme)
         {
            normal = &scheme.fontColor;
            highlight = &scheme.fontColorHL;
            chosen = &scheme.fontColorSEL;
            break;
         }
   // Selected takes precedence over the pointer being on the row.
   out = selected ? *chosen : (mouseOver ? *highlight : *normal);
   return true;
}

void GuiPopUpMenuCtrl::setEnumContent(const char* className, const char* fieldName)
{
   AbstractClassRep* rep = AbstractClassRep::getClassList();
   while (rep && strCompareNoCase(rep->getClassName(), className))
      rep = rep->getNextClass();
   if (!rep)
   {
      Con::warnfCategory(Con::General, "failed to locate class rep for '%s'", className);
      return;
   }
   const AbstractClassRep::Field* field = nullptr;
   for (const AbstractClassRep::Field& candidate : rep->getFieldList())
      if (candidate.pFieldname && !strCompareNoCase(candidate.pFieldname, fieldName))
      {
         field = &candidate;
         break;
      }
   if (!field)
   {
      Con::warnfCategory(Con::General, "failed to locate field '%s' for class '%s'", fieldName,
                         className);
      return;
   }
   if (field->type != TypeEnum || !field->table)
   {
      Con::warnfCategory(Con::General, "field '%s' is not an enumeration for class '%s'",
                         fieldName, className);
      return;
   }
   // The entries are appended to those already there, so a caller wanting just the enumeration
   // clears first. Each id is the enumeration's value, not its position in the table.
   for (S32 i = 0; i < field->table->size; ++i)
      addEntry(field->table->table[i].label, field->table->table[i].index, 0);
}

// --- the closed control ---------------------------------------------------------------------

void GuiPopUpMenuCtrl::onRender(Point2F offset, const RectF&)
{
   if (!mProfile)
      return;
   if (mProfile->mBorder && mProfile->mOpaque)
   {
      renderFilledBorder(RectF(offset, mBounds.extent), mProfile->mBorderColorHL,
                         mProfile->mFillColor);
      // The button is 16 wide and ends 2 short of the right edge: in a control 100 wide it covers
      // 82 to 98.
      const RectF button(offset.x + mBounds.extent.x - 18, offset.y + 2, 16,
                         mBounds.extent.y - 4);
      renderFilledBorder(button, mProfile->mBorderColorHL,
                         mIsOpen ? mProfile->mFillColorHL : mProfile->mFillColorNA);
   }
   if (!mFont)
      return;
   const F32 textWidth = F32(mFont->getTextWidth(mText));
   // Centred vertically: height 20 with a font 14 high puts the text at 3. The x of 4 stands for
   // left-justified text and is replaced in the other two cases.
   Point2F at(4, (mBounds.extent.y - mFont->getHeight()) * 0.5f);
   if (mProfile->mJustify == GuiControlProfile::RightJustify)
      at.x = mBounds.extent.x - textWidth;
   else if (mProfile->mJustify == GuiControlProfile::CenterJustify)
      at.x = (mBounds.extent.x - textWidth) * 0.5f;
   drawText(mFont, offset + at, mText, &mProfile->mFontColor);
}

void GuiPopUpMenuCtrl::onMouseDown(const GuiEvent&)
{
   playButtonDown(mProfile);
   onAction();
}

bool GuiPopUpMenuCtrl::onKeyDown(const GuiEvent& event)
{
   if (!mVisible || !mActive || !mAwake)
      return false;
   switch (event.keyCode)
   {
   case KEY_RETURN:
      if (event.modifier == 0)
      {
         onAction();
         return true;
      }
      break;
   // The arrows step the selection without opening the list. With nothing selected (-1), down
   // picks entry 0 and up does nothing. The step goes through the id, and setSelected takes the
   // first entry that has it, so stepping relies on unique ids.
   case KEY_LEFT:
   case KEY_UP:
      if (mSelIndex - 1 >= 0)
         setSelected(mEntries[mSelIndex - 1].id);
      break;
   case KEY_RIGHT:
   case KEY_DOWN:
      if (mSelIndex + 1 < S32(mEntries.size()))
         setSelected(mEntries[mSelIndex + 1].id);
      break;
   default:
      break;
   }
   return GuiControl::onKeyDown(event);
}

// --- opening and closing --------------------------------------------------------------------

void GuiPopUpMenuCtrl::buildPopupControls()
{
   // The three controls are only created here; onAction fills, places, registers and nests them.
   // The background is given the list so that a click on it can clear the selection.
   mTextList = new GuiPopUpTextListCtrl(this);
   mTextList->setControlProfile(mProfile);
   GuiScrollCtrl* scroll = new GuiScrollCtrl();
   scroll->setControlProfile(mProfile);
   scroll->setDataField(StringTable->insert("hScrollBar"), nullptr, "AlwaysOff");
   scroll->setDataField(StringTable->insert("vScrollBar"), nullptr, "dynamic");
   mScrollCtrl = scroll;
   mBackground = new GuiPopUpBackgroundCtrl(this, mTextList);
   mBackground->setControlProfile(mProfile);
}

// Puts the last entry on top, so that entry 0 lies next to the control when the list opens
// upwards. onAction has already filled the list in entry order to measure it, hence the clear.
// With 5 entries and entry 1 selected, row 3 is selected and mReverseBase becomes 4; closePopUp
// gets back 4 - 3 = 1.
void GuiPopUpMenuCtrl::fillListReversed()
{
   mTextList->clear();
   const S32 count = S32(mEntries.size());
   for (S32 i = count - 1; i >= 0; --i)
      mTextList->addEntry(mEntries[i].id, mEntries[i].text.c_str());
   if (mSelIndex >= 0)
      mTextList->setSelectedCell(Point2I(0, count - 1 - mSelIndex));
   mReverseBase = count - 1;
}

void GuiPopUpMenuCtrl::onAction()
{
   // A second opening would push a second background and lose the first.
   if (mIsOpen)
      return;
   GuiCanvas* root = getRoot();
   GuiControl* parent = getParent();
   if (!root || !parent || !mFont)
      return;

   buildPopupControls();
   GuiPopUpTextListCtrl* list = mTextList;
   GuiScrollCtrl* scroll = mScrollCtrl;
   GuiPopUpBackgroundCtrl* background = mBackground;
   background->resize(Point2F(0, 0), root->getExtent());

   // mBounds is relative to the parent, so the parent does the conversion to canvas coordinates.
   const Point2F global = parent->localToGlobalCoord(mBounds.point);
   const F32 fontHeight = mFont->getHeight();
   S32 width = S32(mBounds.extent.x);
   S32 textWidth = 0;
   for (const Entry& entry : mEntries)
      textWidth = std::max(textWidth, S32(mFont->getTextWidth(entry.text.c_str())));
   // A text wider than the control widens the list: 130 in a control of 100 makes both textWidth
   // and width 140. That equality is what the later textWidth >= width tests detect, adding 20
   // beside a text that fills the row when the list has to scroll.
   if (F32(textWidth) > mBounds.extent.x)
   {
      textWidth += 10;
      width = textWidth;
   }

   list->setCellSize(Point2F(F32(width), fontHeight + 3));
   for (const Entry& entry : mEntries)
      list->addEntry(entry.id, entry.text.c_str());
   const F32 listHeight = list->getExtent().y;

   Point2F at(global.x, global.y + mBounds.extent.y);
   // Keeps 5 free at the canvas bottom. On a canvas 600 high, a control 20 high at y 500 leaves
   // 600 - 500 - 20 - 5 = 75.
   const S32 spaceBelow = S32(root->getExtent().y - global.y - mBounds.extent.y - 5);
   S32 scrollHeight;
   bool scrolls = false;
   // Below is preferred when the whole list fits. Otherwise the larger side is used, below winning
   // a tie. In the example above, a list 170 high needs 172, more than 75, and 75 is less than the
   // 495 above, so it opens upwards with its top at 500 - 172 - 1 = 327.
   if (F32(spaceBelow) >= listHeight + 2)
   {
      mReverseBase = 0;
      scrollHeight = S32(listHeight + 7);
   }
   else if (F32(spaceBelow) >= global.y - 5)
   {
      mReverseBase = 0;
      if (textWidth >= width)
         width += 20;
      list->setCellSize(Point2F(F32(width), fontHeight + 2));
      scrollHeight = spaceBelow;
      scrolls = true;
   }
   else
   {
      fillListReversed();
      const S32 spaceAbove = S32(global.y - 5);
      if (F32(spaceAbove) >= listHeight + 2)
      {
         scrollHeight = S32(listHeight + 2);
         at.y = global.y - F32(scrollHeight) - 1;
      }
      else
      {
         if (textWidth >= width)
            width += 20;
         list->setCellSize(Point2F(F32(width), fontHeight + 2));
         // The top at 4 plus a height of global.y - 5 ends 1 above the control, the same gap as
         // when the list fits.
         at.y = 4;
         scrollHeight = spaceAbove;
         scrolls = true;
      }
   }

   Point2F scrollAt = background->globalToLocalCoord(at);
   // A widened list that would pass the right edge is moved left until it lines up with the
   // control's right side. At x 850 on a canvas 1000 wide, a list of 160 for a control of 100
   // moves by 60 to 790.
   if (F32(width) + scrollAt.x > background->getExtent().x && F32(width) > mBounds.extent.x)
      scrollAt.x -= F32(width) - mBounds.extent.x;
   scroll->resize(scrollAt, Point2F(F32(width - 1), F32(scrollHeight)));

   // The list is registered after it has been filled, and the tree is put together before
   // pushDialog shows it.
   scroll->registerObject();
   list->registerObject();
   background->registerObject();
   scroll->addObject(list);
   background->addObject(scroll);
   root->pushDialog(background, 99);

   // Open before the scroll, whose script may delete the list (closing then
   // cleans up what is left) or this control (nothing here is touched after).
   mIsOpen = true;
   // After a scroll the list is used again only if scrollCellVisible returned true.
   if (!scrolls || list->scrollCellVisible(Point2I(0, mSelIndex)))
      list->setFirstResponder();
}

void GuiPopUpMenuCtrl::closePopUp()
{
   if (!mIsOpen)
      return;
   // Turns the row into an entry index. In entry order mReverseBase is 0, so row 3 stays 3 and row
   // 0 gives 0 - 0. Reversed with 5 entries it is 4: row 0 gives entry 4, row 4 gives entry 0, and
   // a row 5 added while open is above the base and stays 5. A list that is already gone counts as
   // a cancel.
   const S32 row = mTextList ? mTextList->getSelectedCell().y : -1;
   if (row > mReverseBase)
      mSelIndex = row;
   else if (row == -1)
      mSelIndex = -1;
   else
      mSelIndex = mReverseBase - row;
   // Rows added while the list was open may name no entry.
   if (mSelIndex >= S32(mEntries.size()))
      mSelIndex = -1;

   // A cancel leaves the shown text and the console variable as they were, although the selection
   // index is now -1.
   if (mSelIndex != -1)
   {
      if (mReplaceText)
         setText(mEntries[mSelIndex].text.c_str());
      if (mConsoleVariable && mConsoleVariable[0])
         Con::setIntVariable(mConsoleVariable, mEntries[mSelIndex].id);
   }

   // Cleared before anything is taken down, so a call that comes back here during the teardown
   // returns at once.
   mIsOpen = false;
   if (mTextList)
      mTextList->mouseUnlock();
   if (mBackground)
   {
      if (GuiCanvas* root = mBackground->getRoot())
         root->popDialog(mBackground);
   }
   // The pointers are tested one by one because a script may already have deleted some of these
   // controls.
   if (mScrollCtrl && mBackground)
      mBackground->removeObject(mScrollCtrl);
   if (mTextList)
      mTextList->deleteObject();
   if (mScrollCtrl)
      mScrollCtrl->deleteObject();
   if (mBackground)
      mBackground->deleteObject();

   setFirstResponder();
   bool alive;
   if (mSelIndex == -1)
      alive = raiseCallback("onCancel");
   else
   {
      // Copied because onSelect may change the entries while the text is still being passed.
      const std::string text = mEntries[mSelIndex].text;
      char idText[16];
      std::snprintf(idText, sizeof(idText), "%d", mEntries[mSelIndex].id);
      alive = raiseCallback("onSelect", idText, text.c_str());
   }
   // The command runs after a choice and after a cancel alike, but only if raiseCallback returned
   // true: the script may have deleted this control.
   if (alive)
      runCommand(mConsoleCommand);
}

// --- script methods -------------------------------------------------------------------------

namespace {

/// Up to three integers separated by spaces (missing ones read 0), each kept
/// to its low 8 bits, alpha 255.
ColorI colourFromText(const char* text)
{
   S32 rgb[3] = {0, 0, 0};
   // Reading stops at the first thing that is not a number, so "255 128" gives 255, 128, 0.
   std::sscanf(text, "%d %d %d", &rgb[0], &rgb[1], &rgb[2]);
   return ColorI(U8(rgb[0]), U8(rgb[1]), U8(rgb[2]), 255);
}

} // namespace

ConsoleMethod(GuiPopUpMenuCtrl, add, void, 4, 5, "")
{
   // The script's own arguments start at argv[2]. The scheme is optional and defaults to 0, the
   // profile's colours.
   object->addEntry(argv[2], strToInt(argv[3]), argc == 5 ? U32(strToInt(argv[4])) : 0);
}

ConsoleMethod(GuiPopUpMenuCtrl, addScheme, void, 6, 6, "")
{
   object->addScheme(strToInt(argv[2]), colourFromText(argv[3]), colourFromText(argv[4]),
                     colourFromText(argv[5]));
}

ConsoleMethod(GuiPopUpMenuCtrl, setText, void, 3, 3, "") { object->setText(argv[2]); }

ConsoleMethod(GuiPopUpMenuCtrl, getText, const char*, 2, 2, "") { return object->getText(); }

ConsoleMethod(GuiPopUpMenuCtrl, clear, void, 2, 2, "") { object->clear(); }

ConsoleMethod(GuiPopUpMenuCtrl, sort, void, 2, 2, "") { object->sort(); }

ConsoleMethod(GuiPopUpMenuCtrl, forceOnAction, void, 2, 2, "") { object->onAction(); }

ConsoleMethod(GuiPopUpMenuCtrl, forceClose, void, 2, 2, "") { object->closePopUp(); }

ConsoleMethod(GuiPopUpMenuCtrl, getSelected, S32, 2, 2, "") { return object->getSelected(); }

ConsoleMethod(GuiPopUpMenuCtrl, setSelected, void, 3, 3, "")
{
   object->setSelected(strToInt(argv[2]));
}

ConsoleMethod(GuiPopUpMenuCtrl, setSelectedByText, void, 3, 3, "")
{
   // By index, and with a copy of the text: each onSelect may change the
   // entries and reuses the argument buffers.
   const std::string text = argv[2];
   // Each match is selected in turn and raises its own onSelect. The count is read again on every
   // pass because such a script may shrink the list. Without a match the selection stays, unlike
   // setSelected with an unknown id.
   for (U32 i = 0; i < object->getEntryCount(); ++i)
      if (!strCompareNoCase(object->getEntry(i).text.c_str(), text.c_str()))
         object->setSelected(object->getEntry(i).id);
}

ConsoleMethod(GuiPopUpMenuCtrl, getTextById, const char*, 3, 3, "")
{
   const char* text = object->getTextById(strToInt(argv[2]));
   const size_t length = std::strlen(text);
   // Copied into the console's return buffer, terminator included, because the entry's own string
   // may go when the entries change.
   char* result = Con::getReturnBuffer(U32(length + 1));
   std::memcpy(result, text, length + 1);
   return result;
}

ConsoleMethod(GuiPopUpMenuCtrl, setEnumContent, void, 4, 4, "")
{
   object->setEnumContent(argv[2], argv[3]);
}

ConsoleMethod(GuiPopUpMenuCtrl, findText, S32, 3, 3, "") { return object->findText(argv[2]); }

ConsoleMethod(GuiPopUpMenuCtrl, size, S32, 2, 2, "") { return S32(object->getEntryCount()); }

ConsoleMethod(GuiPopUpMenuCtrl, replaceText, void, 3, 3, "")
{
   // When off, closing the list leaves the shown text alone but still updates the selection and
   // the console variable. setSelected changes the text regardless.
   object->setReplaceText(strToInt(argv[2]) != 0);
}
