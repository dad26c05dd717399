// GuiTextFadeCtrl: the text rules, the fade and its drawing.
#include "gui/controls/guiTextFadeCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "dgl/gFont.h"
#include "gui/controls/guiControls_local.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_CONOBJECT(GuiTextFadeCtrl);

GuiTextFadeCtrl::GuiTextFadeCtrl() { mInitialText = mInitialTextID = StringTable->insert(""); }

GuiTextFadeCtrl::~GuiTextFadeCtrl()
{
   if (mFont)
      mFont->release();
}

void GuiTextFadeCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addProtectedField("text", TypeCaseString, Offset(mInitialText, GuiTextFadeCtrl), &setTextField,
                     &getTextField);
   addField("textID", TypeString, Offset(mInitialTextID, GuiTextFadeCtrl));
   addField("maxLength", TypeS32, Offset(mMaxStrLen, GuiTextFadeCtrl));
   addField("fadeTime", TypeF32, Offset(mFadeTime, GuiTextFadeCtrl));
}

bool GuiTextFadeCtrl::setTextField(void* object, const char* data)
{
   GuiTextFadeCtrl* control = static_cast<GuiTextFadeCtrl*>(static_cast<SimObject*>(object));
   control->setText(data);
   control->mInitialText = StringTable->insert(data ? data : "", true);
   return false;
}

const char* GuiTextFadeCtrl::getTextField(void* object, const char*)
{
   return static_cast<GuiTextFadeCtrl*>(static_cast<SimObject*>(object))->mText;
}

// --- text ------------------------------------------------------------------------------------

void GuiTextFadeCtrl::setText(const char* text) { showText(text, true); }

void GuiTextFadeCtrl::showText(const char* text, bool publish)
{
   // The text is kept even before the control has its profile (it finds
   // its class's profile when it wakes), so the layout's text is not lost.
   if (text)
   {
      std::strncpy(mText, text, MaxTextLength);
      mText[MaxTextLength] = '\0';
   }
   if (!mProfile)
      return;
   mProfile->incRefCount();
   holdProfileFont(mProfile, mFont);
   autoSize();
   if (publish)
      setVariable(mText);
   setUpdate();
   mProfile->decRefCount();
}

void GuiTextFadeCtrl::setTextID(S32 index)
{
   if (const char* text = getLangString(U32(index)))
      setText(text);
}

void GuiTextFadeCtrl::setTextID(const char* variableName)
{
   const S32 index = Con::getIntVariable(variableName, -1);
   if (index == -1)
      return;
   mInitialTextID = StringTable->insert(variableName);
   setTextID(index);
}

void GuiTextFadeCtrl::autoSize()
{
   if (!mProfile || !mFont || (!mProfile->mAutoSizeWidth && !mProfile->mAutoSizeHeight))
      return;
   Point2F extent = mBounds.extent;
   if (mProfile->mAutoSizeWidth)
      extent.x = F32(mFont->getTextWidth(mText));
   if (mProfile->mAutoSizeHeight)
      extent.y = mFont->getHeight() + 4.0f;
   resize(mBounds.point, extent);
}

void GuiTextFadeCtrl::applyInitialText()
{
   if (mInitialTextID[0])
      setTextID(mInitialTextID);
   else
      setText(mInitialText);
}

bool GuiTextFadeCtrl::onAdd()
{
   if (!Parent::onAdd())
      return false;
   applyInitialText();
   return true;
}

void GuiTextFadeCtrl::inspectPostApply()
{
   Parent::inspectPostApply();
   applyInitialText();
}

bool GuiTextFadeCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   holdProfileFont(mProfile, mFont);
   wakeLabelText(*this);
   return true;
}

void GuiTextFadeCtrl::onSleep()
{
   Parent::onSleep();
   holdProfileFont(nullptr, mFont);
}

void GuiTextFadeCtrl::onPreRender()
{
   followBoundValue(*this);
}

// --- the fade ------------------------------------------------------------------------------------

void GuiTextFadeCtrl::setFadeTime(F32 seconds)
{
   mFadeTime = seconds;
   mElapsed = 0.0f;
   setVisible(true, false);
}

void GuiTextFadeCtrl::advanceTime(F32 seconds)
{
   mElapsed += seconds;
   if (mElapsed > mFadeTime)
   {
      mElapsed = mFadeTime;
      setVisible(false, false);
   }
}

U8 GuiTextFadeCtrl::getFadeAlpha() const
{
   const F32 share = mFadeTime > 0.0f ? 1.0f - mElapsed / mFadeTime : 1.0f;
   const F32 alpha = F32(mProfile ? mProfile->mFontColor.alpha : 255) * share;
   return U8(std::clamp(S32(alpha), 0, 255));
}

void GuiTextFadeCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   if (!mProfile)
   {
      renderChildControls(offset, updateRect);
      return;
   }
   ColorI color = mProfile->mFontColor;
   color.alpha = getFadeAlpha();
   renderJustifiedText(offset, mBounds.extent, mText, &color);
   renderChildControls(offset, updateRect);
}

// --- script methods ------------------------------------------------------------------------------------

ConsoleMethod(GuiTextFadeCtrl, setText, void, 3, 3, "") { object->setText(argv[2]); }

ConsoleMethod(GuiTextFadeCtrl, setTextID, void, 3, 3, "") { object->setTextID(argv[2]); }

ConsoleMethod(GuiTextFadeCtrl, getText, const char*, 2, 2, "") { return object->getText(); }

ConsoleMethod(GuiTextFadeCtrl, setFadeTime, void, 3, 3, "")
{
   object->setFadeTime(F32(std::atof(argv[2])));
}
