#pragma once
// GuiPopUpMenuCtrl: a drop-down selector.  Closed, it shows one line of text
// (normally the selected entry's) in a box with a button area at its right;
// a click, Return or script's forceOnAction opens a list of all its entries
// below or above it.  Picking an entry closes the list, records the choice
// and raises "onSelect"; closing without a pick raises "onCancel".
//
// The open list is three objects made on every opening and deleted on every
// closing: a GuiPopUpTextListCtrl inside a GuiScrollCtrl inside a
// GuiPopUpBackgroundCtrl that covers the canvas on dialog layer 99, so a
// click anywhere outside the list lands on the background and cancels.  The
// two helper classes are not script classes of their own: scripts see the
// list as a GuiTextListCtrl and the background as a GuiControl.
//
// Entries carry a caller's id (lookups take the first match) and may name a
// colour scheme for their row in the open list.  A list opened above the
// control shows the entries bottom-up, the first entry next to the control;
// `reverseBase` maps its rows back to entries.

#include "gui/containers/guiTextListCtrl.h"
#include "gui/controls/guiTextCtrl.h"

#include <string>
#include <vector>

class GuiPopUpMenuCtrl;
class GuiScrollCtrl;

/// The open list: a click or Return picks, Escape cancels.
class GuiPopUpTextListCtrl : public GuiTextListCtrl
{
   typedef GuiTextListCtrl Parent;

public:
   explicit GuiPopUpTextListCtrl(GuiPopUpMenuCtrl* popUp);

   bool onKeyDown(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onRenderCell(Point2F offset, Point2I cell, bool selected, bool mouseOver) override;
   /// Raises "onSelect" only once registered: the current entry is selected
   /// while the list is being built, before any script can see it.
   void onCellSelected(Point2I cell) override;

private:
   SimObjectPtr<GuiPopUpMenuCtrl> mPopUp;
};

/// The canvas-wide click catcher behind the open list: a click cancels.  It
/// takes the pop-up's profile, so it catches the mouse whenever the pop-up
/// does (the canvas passes the mouse only to controls of a modal profile),
/// and draws nothing of its own.
class GuiPopUpBackgroundCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   GuiPopUpBackgroundCtrl(GuiPopUpMenuCtrl* popUp, GuiPopUpTextListCtrl* textList);

   void onRender(Point2F offset, const RectF& updateRect) override
   {
      renderChildControls(offset, updateRect);
   }
   void onMouseDown(const GuiEvent& event) override;

private:
   SimObjectPtr<GuiPopUpMenuCtrl> mPopUp;
   SimObjectPtr<GuiPopUpTextListCtrl> mTextList;
};

class GuiPopUpMenuCtrl : public GuiTextCtrl
{
   typedef GuiTextCtrl Parent;

public:
   /// Entry texts keep at most this many bytes (cut at a character boundary).
   static constexpr U32 MaxEntryText = 255;

   struct Entry
   {
      std::string text;
      S32 id = 0;
      S16 keyChar = 0;  ///< the character after the first '~'; recorded only
      U16 scheme = 0;   ///< 0 for none
   };

   struct Scheme
   {
      S32 id = 0;
      ColorI fontColor;
      ColorI fontColorHL;
      ColorI fontColorSEL;
   };

   GuiPopUpMenuCtrl();
   ~GuiPopUpMenuCtrl() override;

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiPopUpMenuCtrl);

   // --- GuiControl and GuiTextCtrl ------------------------------------------------------

   bool onAdd() override;
   void onRender(Point2F offset, const RectF& updateRect) override;
   void onSleep() override;
   const char* getScriptValue() override { return getText(); }
   /// A release does nothing here (no script "onMouseUp").
   void onMouseUp(const GuiEvent& event) override {}
   void onMouseDown(const GuiEvent& event) override;
   bool onKeyDown(const GuiEvent& event) override;
   /// Opens the list.
   void onAction() override;

   // --- the open list (subclasses append their hooks after these) ---------------------------

   /// Makes a new list, scroll control and background for one opening.
   virtual void buildPopupControls();
   /// Called after an entry was added to the open list.
   virtual void refreshOpenList() {}
   /// Reports the pick (or the cancel) and takes the list down; nothing when closed.
   virtual void closePopUp();

   // --- entries and schemes ---------------------------------------------------------------

   void addEntry(const char* text, S32 id, U32 scheme);
   void addScheme(S32 id, ColorI fontColor, ColorI fontColorHL, ColorI fontColorSEL);
   void clear();
   /// By text ignoring case; selIndex is not adjusted.
   void sort();
   S32 findText(const char* text) const;
   const char* getTextById(S32 id) const;
   /// The selected entry's id, 0 when none.
   S32 getSelected() const;
   void setSelected(S32 id);
   bool getEntryFontColor(ColorI& out, S32 id, bool selected, bool mouseOver) const;
   /// Adds every label of an enumeration field of a script class.
   void setEnumContent(const char* className, const char* fieldName);
   void setReplaceText(bool replace) { mReplaceText = replace; }

   U32 getEntryCount() const { return U32(mEntries.size()); }
   const Entry& getEntry(U32 index) const { return mEntries[index]; }
   S32 getSelIndex() const { return mSelIndex; }
   bool isOpen() const { return mIsOpen; }

protected:
   /// Fills the open list from the last entry to the first.
   void fillListReversed();

   SimObjectPtr<GuiPopUpTextListCtrl> mTextList;
   SimObjectPtr<GuiScrollCtrl> mScrollCtrl;
   SimObjectPtr<GuiPopUpBackgroundCtrl> mBackground;
   std::vector<Entry> mEntries;
   std::vector<Scheme> mSchemes;
   S32 mSelIndex = -1;
   S32 mMaxPopupHeight = 200;  ///< kept and saved; the layout does not read it
   S32 mReverseBase = 0;
   bool mIsOpen = false;
   bool mReplaceText = true;
};
