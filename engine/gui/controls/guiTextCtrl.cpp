// GuiTextCtrl: its text from the field, the language table, a bound variable
// or script; auto-size; the blinking highlight.
#include "gui/controls/guiTextCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "dgl/gFont.h"
#include "gui/controls/guiControls_local.h"
#include "gui/core/guiTypes.h"
#include "platform/platform.h"
#include "platform/platformTime.h"
#include "render/draw2D.h"

#include <cstring>

IMPLEMENT_CONOBJECT(GuiTextCtrl);

namespace {

/// The colour changes no sooner than this after the last change...
constexpr U32 BlinkInterval = 500;
/// ...and only after more frames than this.
constexpr S32 BlinkFrames = 3;

} // namespace

GuiTextCtrl::GuiTextCtrl() { mInitialText = mInitialTextID = StringTable->insert(""); }

GuiTextCtrl::~GuiTextCtrl()
{
   if (mFont)
      mFont->release();
}

void GuiTextCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addProtectedField("text", TypeCaseString, Offset(mInitialText, GuiTextCtrl), &setTextField,
                     &getTextField);
   addField("textID", TypeString, Offset(mInitialTextID, GuiTextCtrl));
   addField("maxLength", TypeS32, Offset(mMaxStrLen, GuiTextCtrl));
}

// Writing the field sets the text (and keeps it as the initial text, which
// onAdd applies); reading it gives the text shown.
bool GuiTextCtrl::setTextField(void* object, const char* data)
{
   GuiTextCtrl* control = static_cast<GuiTextCtrl*>(static_cast<SimObject*>(object));
   control->mInitialText = StringTable->insert(data ? data : "", true);
   control->setText(data);
   return false;
}

const char* GuiTextCtrl::getTextField(void* object, const char* data)
{
   return static_cast<GuiTextCtrl*>(static_cast<SimObject*>(object))->mText;
}

void GuiTextCtrl::holdFont() { holdProfileFont(mProfile, mFont); }

void GuiTextCtrl::setText(const char* text) { showText(text, true); }

void GuiTextCtrl::showText(const char* text, bool publish)
{
   // Controls find their class's profile only when they wake, so the text
   // is kept without one; fitting and publishing it wait for the profile.
   // Subclasses hand the shown text back in to fit and publish it again.
   if (text && text != mText)
   {
      std::strncpy(mText, text, MaxTextLength);
      mText[MaxTextLength] = '\0';
   }
   if (!mProfile)
      return;
   // A use of the profile loads its font when no awake control holds it.
   mProfile->incRefCount();
   holdFont();
   autoSize();
   if (publish)
      setVariable(mText);
   setUpdate();
   mProfile->decRefCount();
}

void GuiTextCtrl::setTextID(S32 id)
{
   if (const char* text = getLangString(U32(id)))
      setText(text);
}

bool GuiTextCtrl::setTextID(const char* variableName)
{
   const S32 id = Con::getIntVariable(variableName, -1);
   if (id == -1)
      return false;
   mInitialTextID = StringTable->insert(variableName);
   setTextID(id);
   return true;
}

void GuiTextCtrl::autoSize()
{
   if (!mProfile || !mFont)
      return;
   const bool width = mProfile->mAutoSizeWidth;
   const bool height = mProfile->mAutoSizeHeight;
   if (!width && !height)
      return;
   Point2F extent = mBounds.extent;
   if (width)
      extent.x = F32(mProfile->getStringWidth(mText)) + 8.0f;
   if (height)
      extent.y = mFont->getHeight() + 4.0f;
   resize(mBounds.point, extent);
}

bool GuiTextCtrl::onAdd()
{
   if (!Parent::onAdd())
      return false;
   applyInitialText();
   return true;
}

void GuiTextCtrl::applyInitialText()
{
   // An id variable that is not set leaves the text the layout gave.
   if (!mInitialTextID[0] || !setTextID(mInitialTextID))
      setText(mInitialText);
}

void GuiTextCtrl::inspectPostApply()
{
   Parent::inspectPostApply();
   applyInitialText();
}

bool GuiTextCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   holdFont();
   wakeLabelText(*this);
   return true;
}

void GuiTextCtrl::onSleep()
{
   Parent::onSleep();
   holdProfileFont(nullptr, mFont);
}

void GuiTextCtrl::onPreRender()
{
   followBoundValue(*this);
}

void GuiTextCtrl::setHighlight(bool on)
{
   mHighlight = on;
   if (!on)
      return;
   mBlinkHighlighted = true;
   mBlinkFrames = 0;
   mLastBlinkTime = getVirtualMilliseconds();
}

void GuiTextCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   // A deleted profile leaves none: no text, only the children.
   if (!mProfile)
   {
      renderChildControls(offset, updateRect);
      return;
   }
   const ColorI* color = &mProfile->mFontColor;
   if (mHighlight)
   {
      setDrawColor(mProfile->mFontColorHL);
      ++mBlinkFrames;
      const U32 now = getVirtualMilliseconds();
      if (now - mLastBlinkTime > BlinkInterval && mBlinkFrames > BlinkFrames)
      {
         mBlinkHighlighted = !mBlinkHighlighted;
         mBlinkFrames = 0;
         mLastBlinkTime = now;
      }
      if (mBlinkHighlighted)
         color = &mProfile->mFontColorHL;
   }
   else
      setDrawColor(mProfile->mFontColor);
   renderJustifiedText(offset, mBounds.extent, mText, color);
   renderChildControls(offset, updateRect);
}

// --- script methods -------------------------------------------------------------------------

ConsoleMethod(GuiTextCtrl, setText, void, 3, 3, "") { object->setText(argv[2]); }

ConsoleMethod(GuiTextCtrl, setTextNoStringTable, void, 3, 3, "")
{
   object->setTextNoStringTable(argv[2]);
}

ConsoleMethod(GuiTextCtrl, setTextID, void, 3, 3, "") { object->setTextID(strToInt(argv[2])); }

ConsoleMethod(GuiTextCtrl, getText, const char*, 2, 2, "") { return object->getText(); }

ConsoleMethod(GuiTextCtrl, setHighlight, void, 3, 3, "") { object->setHighlight(strToBool(argv[2])); }
