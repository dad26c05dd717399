#pragma once
// GuiTextEditCtrl: the single-line text field of forms.
//
// The edited text is a UTF-16 buffer of its own (the base label's text is
// only what the layout or script last set).  Positions count UTF-16 units:
// the caret lies in 0..length; the selection is [selStart, selEnd) and
// exists exactly when selEnd > 0.  Replacing the text (setText, recall)
// leaves the selection alone; every editing operation first clamps the
// caret and drops a selection that no longer lies inside the text, and the
// next draw does the same.
//
// One undo state: each edit saves text, selection and caret first, and undo
// swaps them with the current ones, so a second undo redoes.  The recall
// history holds at most historySize UTF-8 lines (read once, when the control
// is added), oldest first; a line equal to the newest is not stored twice,
// and password fields store nothing.
//
// Script hooks: `Command` runs on every change (with $ThisControl set), and
// the bound variable receives the text after it; `AltCommand` and
// "onReturn" run on Return; `validate` when the field validates;
// `escapeCommand` on Escape.  Modifier groups of the keys: Shift 0x03,
// Ctrl 0x0C, Alt 0x30 (acts as none), Command 0xC0 (the Meta key here):
// Command+C, X, V, Z copy, cut, paste and undo.
//
// Drawing keeps the caret in view by moving the text's origin a quarter of
// the field's width per frame; a text that fits snaps to its justified
// place.  The caret blinks on the virtual clock while the field has the
// keys.  Main thread only.

#include "core/stringBuffer.h"
#include "gui/controls/guiTextCtrl.h"

#include <string>
#include <vector>

class GuiTextEditCtrl : public GuiTextCtrl
{
   typedef GuiTextCtrl Parent;

public:
   /// A history line: 1024 bytes of UTF-8 and the terminator.
   static constexpr U32 HistoryLineSize = 1025;
   /// getText(buffer) fills this many bytes at most.
   static constexpr U32 TextBufferSize = 1025;
   /// The caret flips no sooner than this after the last flip, and only
   /// after more frames than BlinkFrames.
   static constexpr U32 BlinkInterval = 500;
   static constexpr U32 BlinkFrames = 3;

   GuiTextEditCtrl();
   ~GuiTextEditCtrl() override;

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiTextEditCtrl);

   bool onAdd() override;
   void onStaticModified(const char* slotName) override;
   bool onWake() override;
   void onSleep() override;
   const char* getScriptValue() override;
   void setScriptValue(const char* value) override;
   void setFirstResponder() override;
   void onLoseFirstResponder() override;
   bool onKeyDown(const GuiEvent& event) override;
   /// A non-empty text also becomes the base text (and the bound variable's
   /// value); an empty or missing one empties only the edited text.  The
   /// caret goes to the end; no command runs.
   void setText(const char* text) override;
   /// Sets only the base text; the field keeps what it holds.
   void setTextNoStringTable(const char* text) override { Parent::setText(text); }

   // Drawing and the mouse.
   void getCursor(GuiCursor*& cursor, bool& showCursor, const GuiEvent& lastEvent) override;
   void parentResized(const Point2F& oldParentExtent, const Point2F& newParentExtent) override;
   void onRender(Point2F offset, const RectF& updateRect) override;
   void onPreRender() override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseDown(const GuiEvent& event) override;
   void onMouseDragged(const GuiEvent& event) override;
   /// Draws the text, selection and caret in bounds (canvas coordinates).
   virtual void renderEditText(const RectF& bounds, bool focused);
   /// -1 left of the field, -2 right of it, else the caret position under
   /// the point (canvas coordinates).
   S32 caretIndexAt(const Point2F& point);

   /// `Command` with $ThisControl set, then the text to the bound variable.
   void runChangeCommand();
   void recordLine(const StringBuffer& text, bool moveIndex);
   void saveUndo();
   void setCursorPos(S32 position);
   void selectAllText();
   void forceValidateText();
   using Parent::getText;
   /// The edited text as UTF-8 into a buffer of TextBufferSize bytes.
   void getText(char (&buffer)[TextBufferSize]) const;

   const StringBuffer& getEditText() const { return mEditText; }
   S32 getCaretPos() const { return mCaretPos; }
   S32 getSelStart() const { return mSelStart; }
   S32 getSelEnd() const { return mSelEnd; }
   bool isInsertMode() const { return mInsertMode; }
   bool isCaretVisible() const { return mCaretVisible; }
   const Point2F& getTextOrigin() const { return mTextOrigin; }

protected:
   bool hasSelection() const { return mSelEnd > 0; }
   void clearSelection() { mSelStart = mSelEnd = 0; }
   /// The guard every operation starts with: the caret inside the text, no
   /// selection beyond it.
   void clampEditState();
   /// Cuts the selection out and puts the caret at its start.
   void removeSelection();
   /// Moves the caret one unit per frame towards a drag outside the field.
   void stepAutoScroll();
   /// Raises the callback when the script defines it; false when it
   /// deleted the control.
   bool raiseIfDefined(const char* callback);

   StringBuffer mEditText;
   S32 mCaretPos = 0;
   S32 mSelStart = 0;
   S32 mSelEnd = 0;
   bool mInsertMode = true;
   bool mLineEdited = false;

   S32 mDragAnchor = 0;
   S32 mAutoScroll = 0;  ///< -1 back, 0 none, 1 on
   bool mDragging = false;

   Point2F mTextOrigin{0, 0};
   bool mOriginStale = true;
   bool mCaretVisible = false;
   U32 mBlinkFrames = 0;
   U32 mLastBlinkTime = 0;

   // Fields.
   StringTableEntry mValidateCommand;
   StringTableEntry mEscapeCommand;
   S32 mHistorySize = 0;
   bool mPassword = false;
   bool mTabComplete = false;
   bool mSinkAllKeyEvents = false;
   StringTableEntry mPasswordMask;
   StringTableEntry mIgnoreCharacters;

private:
   struct UndoState
   {
      StringBuffer text;
      S32 selStart = 0, selEnd = 0, caretPos = 0;
   };

   bool typeCharacter(const GuiEvent& event);
   void backspace();
   void deleteForward();
   void clearText();
   void copyOrCut(bool cut);
   void paste();
   void undo();
   void enterLine();
   void recallLine(bool older);
   void selectLeft();
   void selectRight();
   /// The key passed on: consumed when the field sinks every key, else
   /// offered to the parent.
   bool passKeyOn(const GuiEvent& event);
   /// The text drawn: the edited text, or the mask once per unit.
   void buildShownText(StringBuffer& shown) const;

   UndoState mUndo;
   /// Oldest first, at most mHistoryCapacity lines of at most
   /// HistoryLineSize - 1 bytes; a line is allocated when it is stored, so
   /// a huge historySize costs nothing until lines arrive.
   std::vector<std::string> mHistory;
   S32 mHistoryCapacity = 0;
   S32 mRecallIndex = 0;
   SimObjectPtr<GuiCursor> mEditCursor;
   bool mEditCursorLooked = false;
};
