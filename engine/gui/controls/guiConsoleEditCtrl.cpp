// The console's command line and expression display.
#include "gui/controls/guiConsoleEditCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "dgl/gFont.h"
#include "platform/platform.h"
#include "platformSDL/platformInput.h"
#include "render/draw2D.h"

// Gives a text field Tab completion and page-key scrolling through a neighbouring control, and
// draws a box showing the value of a script expression. The field intercepts those keys in
// onKeyDown and leaves the rest to its parent class. The display works in two steps: onPreRender
// evaluates mExpression into mResult and may resize the control, then onRender draws mResult. Both
// steps need the font in mFont, which waking, sleeping and setText update.
IMPLEMENT_CONOBJECT(GuiConsoleEditCtrl);
IMPLEMENT_CONOBJECT(GuiConsoleTextCtrl);

namespace {

/// The completion works on one line of this many bytes.
constexpr U32 LineSize = GuiTextEditCtrl::TextBufferSize;

/// Space around the result of an auto-sized display.
constexpr F32 TextPadding = 4.0f;

bool isScrollControl(SimObject* object)
{
   // Looked up once, on the first call; if the class is not found then, every later call answers
   // false too.
   static const AbstractClassRep* const scroll = AbstractClassRep::findClassRep("GuiScrollCtrl");
   const AbstractClassRep* rep = object->getClassRep();
   return scroll && rep && rep->isClass(scroll);
}

} // namespace

// --- the command line ---------------------------------------------------------------------------

GuiConsoleEditCtrl::GuiConsoleEditCtrl() { mSinkAllKeyEvents = true; }

void GuiConsoleEditCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("Misc");
   addField("useSiblingScroller", TypeBool, Offset(mUseSiblingScroller, GuiConsoleEditCtrl));
   endGroup("Misc");
}

GuiControl* GuiConsoleEditCtrl::findSiblingScroller()
{
   // Deleting the scroller leaves this reference null, so the next page key searches again.
   if (mSiblingScroller)
      return mSiblingScroller;
   if (GuiControl* parent = getParent())
      for (SimSetIterator i(parent); *i; ++i)
         if (isScrollControl(*i))
         {
            mSiblingScroller = static_cast<GuiControl*>(*i);
            return mSiblingScroller;
         }
   // Also reached without a parent. This clears the useSiblingScroller field itself, so setting
   // that field again allows a new search.
   mUseSiblingScroller = false;
   return nullptr;
}

bool GuiConsoleEditCtrl::onKeyDown(const GuiEvent& event)
{
   setUpdate();
   if (event.keyCode == KEY_TAB)
   {
      char line[LineSize];
      getText(line);
      // The caret is converted to unsigned below, where a negative value would become a huge
      // offset. The second clamp is needed because both caret and text have changed by then.
      clampEditState();
      const bool forward = (event.modifier & InputModShift) == 0;
      mCaretPos = S32(Con::tabComplete(line, U32(mCaretPos), LineSize - 1, forward));
      setText(line);
      clampEditState();
      return true;
   }
   if ((event.keyCode == KEY_PAGE_UP || event.keyCode == KEY_PAGE_DOWN) && mUseSiblingScroller)
      if (GuiControl* scroller = findSiblingScroller())
         return scroller->onKeyDown(event);
   return Parent::onKeyDown(event);
}

// --- the expression display -----------------------------------------------------------------------

GuiConsoleTextCtrl::GuiConsoleTextCtrl() = default;

GuiConsoleTextCtrl::~GuiConsoleTextCtrl()
{
   // setText can take a font on a control that is not awake, so onSleep alone cannot account for
   // the last reference.
   if (mFont)
      mFont->release();
}

void GuiConsoleTextCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("Misc");
   // Setting the field writes mExpression directly, without the font and redraw steps of setText.
   addField("expression", TypeCaseString, Offset(mExpression, GuiConsoleTextCtrl));
   endGroup("Misc");
}

bool GuiConsoleTextCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   holdProfileFont(mProfile, mFont);
   return true;
}

void GuiConsoleTextCtrl::onSleep()
{
   Parent::onSleep();
   holdProfileFont(nullptr, mFont);
}

void GuiConsoleTextCtrl::setText(const char* text)
{
   // Null and empty text both become a null expression, which onPreRender skips.
   mExpression = text && text[0] ? StringTable->insert(text, true) : nullptr;
   holdProfileFont(mProfile, mFont);
   setUpdate();
}

void GuiConsoleTextCtrl::onPreRender()
{
   // The assignment leaves the value in $temp, where it is read back; an
   // expression that fails leaves it empty, and the box is sized to that
   // empty text.  The expression may delete the control.
   if (!mExpression || !mExpression[0])
      return;
   if (!Sim::survives(this, [&] {
          Con::setVariable("$temp", "");
          Con::evaluatef("$temp = %s;", mExpression);
       }))
      return;
   // Kept as a copy because $temp is global and the next display to evaluate overwrites it.
   mResult = Con::getVariable("$temp");
   if (!mProfile || !mFont)
      return;
   if (!mProfile->mAutoSizeWidth && !mProfile->mAutoSizeHeight)
      return;
   // An axis that is not auto-sized keeps its present extent. A text 50 wide gives a width of 54,
   // leaving 2 on each side when drawn from x = 2.
   Point2F extent = mBounds.extent;
   if (mProfile->mAutoSizeWidth)
      extent.x = F32(mFont->getTextWidth(mResult.c_str())) + TextPadding;
   if (mProfile->mAutoSizeHeight)
      extent.y = mFont->getHeight() + TextPadding;
   resize(mBounds.point, extent);
}

void GuiConsoleTextCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   const F32 w = mBounds.extent.x, h = mBounds.extent.y;
   drawRectFill(RectF(offset, mBounds.extent), ColorI(255, 255, 255, 255));
   const ColorI black(0, 0, 0, 255);
   // The far edges lie at w - 1 and h - 1 to stay inside the box: 100 by 20 ends at (99, 19).
   // Repeating the first corner closes the outline in four lines.
   const Point2F corners[5] = {offset, offset + Point2F(w - 1, 0), offset + Point2F(w - 1, h - 1),
                               offset + Point2F(0, h - 1), offset};
   for (U32 i = 0; i < 4; ++i)
      drawLinePoints(corners[i], corners[i + 1], black);
   // The text needs the profile's layout and colour: none without one.
   if (mProfile && !mResult.empty() && mFont)
   {
      const F32 textWidth = F32(mFont->getTextWidth(mResult.c_str()));
      // Left is the default for any other justification. With w = 100 and a text 40 wide, x is 2
      // for left, 58 for right and 30 for centre.
      F32 x = 2.0f;
      if (mProfile->mJustify == GuiControlProfile::RightJustify)
         x = w - textWidth - 2.0f;
      else if (mProfile->mJustify == GuiControlProfile::CenterJustify)
         x = (w - textWidth) * 0.5f;
      drawText(mFont, localToGlobalCoord(Point2F(x, 0)), mResult.c_str(), &mProfile->mFontColor);
   }
   renderChildControls(offset, updateRect);
}
