// GuiTextEditCtrl: fields, script interface, the editing operations and the
// key table.  Drawing and the mouse are in guiTextEditRender.cpp.
#include "gui/controls/guiTextEditCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "dgl/gFont.h"
#include "gui/controls/guiMLTextMarkup.h"
#include "gui/core/guiCanvas.h"
#include "platform/platform.h"
#include "platformSDL/platformClipboard.h"
#include "platformSDL/platformInput.h"

#include <algorithm>
#include <cstring>

// Turns keys and script calls into edits of one UTF-16 buffer, mEditText, with the caret,
// selection, undo state and line history kept beside it. onKeyDown is the entry for keys: it
// clamps caret and selection, picks a modifier group and hands the key to an editing operation.
// Typing and deleting save the undo state first, act on the selection if there is one, and end in
// runChangeCommand. Script run on the way may delete the control, so the results of runCommand and
// raiseCallback decide whether members may still be touched.
IMPLEMENT_CONOBJECT(GuiTextEditCtrl);

namespace {

/// Awake text fields; the platform hears when typing may start and stop.
U32 sAwakeTextEdits = 0;

/// What a command or the bound variable receives: at most 1023 bytes.
constexpr U32 ScriptTextSize = 1024;

// Unset script fields hold the empty string from the constructor; null counts as unset too.
bool isSet(StringTableEntry text) { return text && text[0]; }

// StringBuffer takes a zero-terminated string, hence the second unit.
StringBuffer oneUnit(UTF16 unit)
{
   const UTF16 units[2] = {unit, 0};
   return StringBuffer(units);
}

} // namespace

GuiTextEditCtrl::GuiTextEditCtrl()
{
   mValidateCommand = mEscapeCommand = mIgnoreCharacters = StringTable->insert("");
   mPasswordMask = StringTable->insert("*");
   // onKeyDown refuses every key while this is false.
   mActive = true;
}

GuiTextEditCtrl::~GuiTextEditCtrl() = default;

void GuiTextEditCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("validate", TypeString, Offset(mValidateCommand, GuiTextEditCtrl));
   addField("escapeCommand", TypeString, Offset(mEscapeCommand, GuiTextEditCtrl));
   addField("historySize", TypeS32, Offset(mHistorySize, GuiTextEditCtrl));
   addField("password", TypeBool, Offset(mPassword, GuiTextEditCtrl));
   addField("tabComplete", TypeBool, Offset(mTabComplete, GuiTextEditCtrl));
   addField("sinkAllKeyEvents", TypeBool, Offset(mSinkAllKeyEvents, GuiTextEditCtrl));
   addField("passwordMask", TypeString, Offset(mPasswordMask, GuiTextEditCtrl));
   addField("ignoreCharacters", TypeString, Offset(mIgnoreCharacters, GuiTextEditCtrl));
}

// --- life ------------------------------------------------------------------------------------

bool GuiTextEditCtrl::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // A negative historySize becomes 0, which recordLine takes as no history at all.
   mHistoryCapacity = std::max(mHistorySize, 0);
   // The edit buffer is separate from the base label's text and has to be filled from it here.
   setText(mText);
   return true;
}

void GuiTextEditCtrl::onStaticModified(const char* slotName)
{
   // Assigning the field changes the base text, so the edit buffer is refreshed from it; this also
   // moves the caret to the end.
   if (slotName && strCompareNoCase(slotName, "text") == 0)
      setText(mText);
}

bool GuiTextEditCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // Counted only after the parent has woken, so a failed wake leaves the count alone. The first
   // awake field starts text input.
   if (sAwakeTextEdits++ == 0)
      beginTextInput();
   return true;
}

void GuiTextEditCtrl::onSleep()
{
   Parent::onSleep();
   // The test for zero comes first because the count is unsigned and would wrap to a huge value.
   if (sAwakeTextEdits > 0 && --sAwakeTextEdits == 0)
      endTextInput();
}

const char* GuiTextEditCtrl::getScriptValue()
{
   char text[TextBufferSize];
   getText(text);
   // The local buffer dies on return, so the caller gets a string table entry instead.
   return StringTable->insert(text, true);
}

void GuiTextEditCtrl::setScriptValue(const char* value)
{
   // Fills the edit buffer directly; going through setText would also publish the value to the
   // bound variable.
   mEditText.setUTF8(value);
   mCaretPos = S32(mEditText.length());
}

void GuiTextEditCtrl::setText(const char* text)
{
   if (text && text[0])
   {
      Parent::setText(text);
      mEditText.setUTF8(text);
   }
   else
      mEditText.setUTF8("");
   mCaretPos = S32(mEditText.length());
}

void GuiTextEditCtrl::getText(char (&buffer)[TextBufferSize]) const
{
   mEditText.getCopy8(buffer, TextBufferSize);
}

void GuiTextEditCtrl::setFirstResponder()
{
   Parent::setFirstResponder();
   beginTextInput();
}

void GuiTextEditCtrl::onLoseFirstResponder()
{
   // Losing the keys can run script that deletes this control, after which no member may be read.
   if (!Sim::survives(this, [&] { Parent::onLoseFirstResponder(); }))
      return;
   endTextInput();
   // Recorded before validation, so the history gets the line as it was typed even if the validate
   // command rewrites it.
   recordLine(mEditText, true);
   if (!runCommand(mValidateCommand))
      return;
   if (raiseIfDefined("onValidate"))
      setUpdate();
}

// --- script hooks ------------------------------------------------------------------------------

bool GuiTextEditCtrl::raiseIfDefined(const char* callback)
{
   // A callback the script does not define counts as success, so callers can read false as "the
   // control is gone".
   return !isMethod(callback) || raiseCallback(callback);
}

void GuiTextEditCtrl::runChangeCommand()
{
   // The command runs before the variable is written: if it replaces the text, the variable
   // receives the replacement.
   if (!runCommand(mConsoleCommand))
      return;
   if (isSet(mConsoleVariable))
   {
      char text[ScriptTextSize];
      mEditText.getCopy8(text, sizeof(text));
      setVariable(text);
   }
}

void GuiTextEditCtrl::forceValidateText()
{
   // Runs the command alone; "onValidate" is raised only when the field loses the keys.
   runCommand(mValidateCommand);
}

// --- positions -----------------------------------------------------------------------------------

void GuiTextEditCtrl::clampEditState()
{
   const S32 length = S32(mEditText.length());
   mCaretPos = std::clamp(mCaretPos, 0, length);
   // A selection that no longer fits is dropped, not trimmed: with the text cut down to 3 units,
   // [2, 6) becomes no selection.
   if (mSelStart < 0 || mSelEnd > length || mSelEnd < mSelStart)
      clearSelection();
}

void GuiTextEditCtrl::setCursorPos(S32 position)
{
   const S32 clamped = std::clamp(position, 0, S32(mEditText.length()));
   if (clamped != mCaretPos)
   {
      mCaretPos = clamped;
      setUpdate();
   }
}

void GuiTextEditCtrl::selectAllText()
{
   mSelStart = 0;
   mSelEnd = S32(mEditText.length());
   setUpdate();
}

void GuiTextEditCtrl::removeSelection()
{
   // Needs a selection inside the text, as clampEditState leaves it; a negative start would turn
   // into a huge unsigned one.
   mEditText.cut(U32(mSelStart), U32(mSelEnd - mSelStart));
   mCaretPos = mSelStart;
   clearSelection();
}

// --- undo and history ------------------------------------------------------------------------------

void GuiTextEditCtrl::saveUndo()
{
   mUndo.text.set(mEditText);
   mUndo.selStart = mSelStart;
   mUndo.selEnd = mSelEnd;
   mUndo.caretPos = mCaretPos;
}

void GuiTextEditCtrl::undo()
{
   // The current text is parked in a copy because both buffers are overwritten in turn.
   StringBuffer text(mEditText);
   mEditText.set(mUndo.text);
   mUndo.text.set(text);
   std::swap(mSelStart, mUndo.selStart);
   std::swap(mSelEnd, mUndo.selEnd);
   std::swap(mCaretPos, mUndo.caretPos);
}

// Stores the line for recallLine. With moveIndex the recall position goes one past the newest
// line, so the next Up shows that line. The capacity test must come first: with capacity 0 the
// full-history branch below would erase from an empty vector.
void GuiTextEditCtrl::recordLine(const StringBuffer& text, bool moveIndex)
{
   // A password is kept out of memory it does not need to be in.
   if (mHistoryCapacity == 0 || mPassword)
      return;
   char line[HistoryLineSize];
   text.getCopy8(line, sizeof(line));
   // The comparison uses the line as cut to HistoryLineSize, the same form in which lines are
   // stored.
   if (!mHistory.empty() && mHistory.back() == line)
   {
      if (moveIndex)
         mRecallIndex = S32(mHistory.size());
      return;
   }
   // Dropping the oldest line shifts the others down by one, and the recall index moves with them
   // to stay on the same line.
   if (S32(mHistory.size()) == mHistoryCapacity)
   {
      mHistory.erase(mHistory.begin());
      if (mRecallIndex > 0)
         --mRecallIndex;
   }
   mHistory.emplace_back(line);
   if (moveIndex)
      mRecallIndex = S32(mHistory.size());
}

void GuiTextEditCtrl::recallLine(bool older)
{
   if (mLineEdited)
   {
      recordLine(mEditText, false);
      mLineEdited = false;
   }
   const S32 newest = S32(mHistory.size()) - 1;
   if (older)
   {
      // At the oldest line the index stays 0 and the text is left as it is.
      if (--mRecallIndex < 0)
         mRecallIndex = 0;
      else if (mRecallIndex <= newest)
         setText(mHistory[U32(mRecallIndex)].c_str());
   }
   else if (++mRecallIndex > newest)
   {
      // Going past the newest line rests one beyond it with an empty field, the position from
      // which Up returns to the newest.
      mRecallIndex = newest + 1;
      setText("");
   }
   else
      setText(mHistory[U32(mRecallIndex)].c_str());
}

// --- editing ---------------------------------------------------------------------------------------

bool GuiTextEditCtrl::typeCharacter(const GuiEvent& event)
{
   const UTF16 unit = event.ascii;
   const bool hasGlyph = mFont && mFont->isValidChar(unit);
   const char byte = char(unit & 0xFF);
   // Zero is tested apart because strchr would find it as the terminator of the ignore list.
   const bool ignored =
      byte == 0 || (mIgnoreCharacters && std::strchr(mIgnoreCharacters, byte) != nullptr);
   if (!hasGlyph || ignored)
      return passKeyOn(event);

   if (mProfile && mProfile->mNumbersOnly)
   {
      bool accepted = unit >= '0' && unit <= '9';
      // A minus sign is accepted only at the front, and in insert mode only if none stands there
      // yet; in overwrite mode it replaces the first unit.
      if (unit == '-')
         accepted = mCaretPos == 0 && (!mInsertMode || mEditText.getChar(0) != '-');
      // A refused character still counts as handled, so it does not reach the parent.
      if (!accepted)
         return true;
   }

   saveUndo();
   if (hasSelection())
      removeSelection();
   const S32 length = S32(mEditText.length());
   // Overwriting replaces a unit, so only the caret has to be below the limit. With 1024 units and
   // a limit of 1024, typing at position 10 works in overwrite mode but adds nothing in insert
   // mode.
   const bool fits = mInsertMode ? length < mMaxStrLen : mCaretPos < mMaxStrLen;
   if (fits)
   {
      if (mCaretPos < length && !mInsertMode)
         mEditText.cut(U32(mCaretPos), 1);
      mEditText.insert(U32(mCaretPos), oneUnit(unit));
      ++mCaretPos;
   }
   mLineEdited = true;
   // Comes last because the command may delete the control.
   runChangeCommand();
   return true;
}

void GuiTextEditCtrl::backspace()
{
   // Saved before the callback, so undo returns to the text from before script touched it.
   saveUndo();
   if (!raiseCallback("onBackspace"))
      return;
   // The callback may have replaced the text.
   clampEditState();
   if (hasSelection())
      removeSelection();
   else if (mCaretPos > 0)
   {
      mEditText.cut(U32(mCaretPos - 1), 1);
      --mCaretPos;
   }
   else
      return;
   mLineEdited = true;
   runChangeCommand();
}

void GuiTextEditCtrl::deleteForward()
{
   saveUndo();
   if (hasSelection())
      removeSelection();
   else if (mCaretPos < S32(mEditText.length()))
      mEditText.cut(U32(mCaretPos), 1);
   else
      return;
   mLineEdited = true;
   runChangeCommand();
}

void GuiTextEditCtrl::clearText()
{
   saveUndo();
   mEditText.setUTF8("");
   mCaretPos = 0;
   clearSelection();
   runChangeCommand();
}

void GuiTextEditCtrl::copyOrCut(bool cut)
{
   if (mPassword || !hasSelection())
      return;
   saveUndo();
   const U32 start = U32(mSelStart), count = U32(mSelEnd - mSelStart);
   // A UTF-16 unit needs at most 3 bytes in UTF-8 (a surrogate pair takes 4 for its two units),
   // plus the terminator.
   std::vector<char> text(count * 3 + 1);
   mEditText.substring(start, count).getCopy8(text.data(), U32(text.size()));
   setClipboard(text.data());
   if (cut)
   {
      mEditText.cut(start, count);
      mCaretPos = mSelStart;
   }
   clearSelection();
}

void GuiTextEditCtrl::paste()
{
   // Markup control characters are stripped first; if nothing remains, the selection and the undo
   // state are left alone.
   char stripped[MLStripSize];
   stripMLControlChars(getClipboard(), stripped, sizeof(stripped));
   if (!stripped[0])
      return;
   saveUndo();
   if (hasSelection())
      removeSelection();
   StringBuffer pasted(stripped);
   // Measured after the selection is gone, so its space can be reused. With a limit of 1024 and
   // 1020 units left, a paste of 10 units inserts the first 4.
   const S32 room = mMaxStrLen - S32(mEditText.length());
   if (room > 0)
   {
      const U32 count = std::min(U32(room), pasted.length());
      mEditText.insert(U32(mCaretPos), pasted.substring(0, count));
      mCaretPos += S32(count);
   }
   raiseCallback("onPaste");
}

// With mReturnTab the field gives up the keys, which validates on the way; otherwise only the
// validate command runs. Each script step may delete the control and ends the sequence if it does.
void GuiTextEditCtrl::enterLine()
{
   const bool returnTab = mProfile && mProfile->mReturnTab;
   const bool alive = returnTab ? Sim::survives(this, [&] { onLoseFirstResponder(); })
                                : runCommand(mValidateCommand);
   if (!alive)
      return;
   // On the mReturnTab path the line has been recorded already; if validation left it unchanged,
   // the duplicate test in recordLine keeps a second copy out.
   recordLine(mEditText, true);
   mLineEdited = false;
   if (!runCommand(mAltConsoleCommand))
      return;
   if (!raiseIfDefined("onReturn"))
      return;
   if (returnTab)
      if (GuiCanvas* root = getRoot())
         root->tabNext();
}

void GuiTextEditCtrl::selectLeft()
{
   if (mCaretPos == 0 || mEditText.length() == 0)
      return;
   // The caret is above 0 here, so equality means a selection whose right end is the caret. It
   // shrinks: [2, 5) with the caret at 5 becomes [2, 4).
   if (mCaretPos == mSelEnd)
   {
      --mCaretPos;
      if (--mSelEnd == mSelStart)
         clearSelection();
      return;
   }
   // Otherwise the selection grows to the left. Without one, a caret at 3 gives [2, 3); with [3,
   // 6) and the caret at 3, the end stays and it becomes [2, 6).
   const bool had = hasSelection();
   --mCaretPos;
   mSelStart = mCaretPos;
   if (!had)
      mSelEnd = mCaretPos + 1;
}

void GuiTextEditCtrl::selectRight()
{
   if (mCaretPos >= S32(mEditText.length()))
      return;
   // hasSelection is needed here because the start is 0 when nothing is selected, which a caret at
   // 0 would match.
   if (mCaretPos == mSelStart && hasSelection())
   {
      ++mCaretPos;
      if (++mSelStart == mSelEnd)
         clearSelection();
      return;
   }
   if (!hasSelection())
      mSelStart = mSelEnd = mCaretPos;
   ++mCaretPos;
   mSelEnd = mCaretPos;
}

bool GuiTextEditCtrl::passKeyOn(const GuiEvent& event)
{
   if (mSinkAllKeyEvents)
      return true;
   return GuiControl::onKeyDown(event);
}

// --- the key table -----------------------------------------------------------------------------------

bool GuiTextEditCtrl::onKeyDown(const GuiEvent& event)
{
   if (!mActive || !mVisible || !mFont)
      return false;
   setUpdate();
   clampEditState();

   const U16 modifier = event.modifier;
   const U8 key = event.keyCode;
   const S32 length = S32(mEditText.length());

   // Handled before the modifier groups, so Backspace works the same with any modifier held.
   if (key == KEY_BACKSPACE)
   {
      backspace();
      return true;
   }

   // Tab without Shift falls out of the groups to the end.
   if (modifier & InputModShift)
   {
      switch (key)
      {
      case KEY_TAB:
         if (!mTabComplete)
            return GuiControl::onKeyDown(event);
         Con::executefObject(this, "onTabComplete", "1");
         return true;
      case KEY_END:
         mSelStart = mCaretPos;
         mSelEnd = mCaretPos = length;
         return true;
      case KEY_HOME:
         mSelStart = 0;
         mSelEnd = mCaretPos;
         mCaretPos = 0;
         return true;
      case KEY_LEFT:
         selectLeft();
         return true;
      case KEY_RIGHT:
         selectRight();
         return true;
      case KEY_ESCAPE:
      case KEY_UP:
      case KEY_DOWN:
         return GuiControl::onKeyDown(event);
      default:
         return typeCharacter(event);
      }
   }

   else if (modifier & InputModCtrl)
   {
      // Stays 0 for keys with no plain equivalent, which then go to the parent or, for Tab, to the
      // end.
      U8 mapped = 0;
      switch (key)
      {
      case KEY_DELETE:
      case KEY_A + ('u' - 'a'):
         clearText();
         return true;
      case KEY_A + ('a' - 'a'): mapped = KEY_HOME; break;
      case KEY_A + ('e' - 'a'): mapped = KEY_END; break;
      case KEY_A + ('b' - 'a'): mapped = KEY_LEFT; break;
      case KEY_A + ('f' - 'a'): mapped = KEY_RIGHT; break;
      case KEY_A + ('p' - 'a'): mapped = KEY_UP; break;
      case KEY_A + ('n' - 'a'): mapped = KEY_DOWN; break;
      case KEY_A + ('d' - 'a'): mapped = KEY_DELETE; break;
      case KEY_TAB:
      case KEY_ESCAPE:
      case KEY_UP:
      case KEY_DOWN:
         break;
      default:
         return typeCharacter(event);
      }
      if (mapped)
      {
         // Emacs-style letters are replayed as plain keys: Ctrl+A comes back as Home. With the
         // modifier cleared, the second call lands in the unmodified group and cannot recurse
         // again.
         GuiEvent plain = event;
         plain.modifier = 0;
         plain.ascii = 0;
         plain.keyCode = mapped;
         return onKeyDown(plain);
      }
      if (key != KEY_TAB)
         return GuiControl::onKeyDown(event);
   }
   else if (!(modifier & InputModMeta))
   {
      switch (key)
      {
      case KEY_RETURN:
      case KEY_NUMPADENTER:
         enterLine();
         return true;
      case KEY_ESCAPE:
         if (!isSet(mEscapeCommand))
            return GuiControl::onKeyDown(event);
         Con::evaluate(mEscapeCommand, false);
         return true;
      case KEY_END:
         clearSelection();
         mCaretPos = length;
         return true;
      case KEY_HOME:
         clearSelection();
         mCaretPos = 0;
         return true;
      case KEY_LEFT:
         clearSelection();
         mCaretPos = std::max(mCaretPos - 1, 0);
         return true;
      case KEY_RIGHT:
         clearSelection();
         mCaretPos = std::min(mCaretPos + 1, length);
         return true;
      case KEY_UP:
      case KEY_DOWN:
         recallLine(key == KEY_UP);
         return true;
      case KEY_INSERT:
         mInsertMode = !mInsertMode;
         return true;
      case KEY_DELETE:
         deleteForward();
         return true;
      case KEY_TAB:
         break;
      default:
         return typeCharacter(event);
      }
   }
   else
   {
      switch (key)
      {
      case KEY_A + ('c' - 'a'):
         copyOrCut(false);
         return true;
      case KEY_A + ('x' - 'a'):
         copyOrCut(true);
         return true;
      case KEY_A + ('v' - 'a'):
      {
         // "onPaste" may delete the control, and paste returns nothing, so survival is checked
         // from outside.
         if (Sim::survives(this, [&] { paste(); }))
            runChangeCommand();
         return true;
      }
      case KEY_A + ('z' - 'a'):
         if (mDragging)
            return typeCharacter(event);
         undo();
         return true;
      case KEY_TAB:
         break;
      case KEY_ESCAPE:
      case KEY_UP:
      case KEY_DOWN:
         return GuiControl::onKeyDown(event);
      default:
         return typeCharacter(event);
      }
   }

   // Tab without Shift.
   if (!mTabComplete)
      return GuiControl::onKeyDown(event);
   Con::executefObject(this, "onTabComplete", "0");
   return true;
}

// --- script methods ---------------------------------------------------------------------------------------

ConsoleMethod(GuiTextEditCtrl, getText, const char*, 2, 2, "")
{
   // Reads the edited text, not the base label's; at most 1023 bytes come back.
   char* text = Con::getReturnBuffer(ScriptTextSize);
   object->getEditText().getCopy8(text, ScriptTextSize);
   return text;
}

ConsoleMethod(GuiTextEditCtrl, getCursorPos, S32, 2, 2, "") { return object->getCaretPos(); }

ConsoleMethod(GuiTextEditCtrl, setCursorPos, void, 3, 3, "")
{
   object->setCursorPos(strToInt(argv[2]));
}

ConsoleMethod(GuiTextEditCtrl, selectAllText, void, 2, 2, "") { object->selectAllText(); }

ConsoleMethod(GuiTextEditCtrl, forceValidateText, void, 2, 2, "") { object->forceValidateText(); }
