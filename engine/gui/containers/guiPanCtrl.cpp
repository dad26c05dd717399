// GuiPanCtrl: fields, panning, the buttons under the mouse and the pad,
// the held-button repeat, scaling with the extent, and drawing.
#include "gui/containers/guiPanCtrl.h"

#include "audio/soundSystem.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/sim.h"
#include "core/stringTable.h"
#include "gui/containers/guiContainers_local.h"
#include "gui/core/guiCanvas.h"
#include "platform/platform.h"
#include "platform/platformTime.h"
#include "platformSDL/platformInput.h"
#include "render/draw2D.h"

#include <algorithm>

// Pans the first child behind a fixed frame. Mouse, wheel and pad handlers turn input into a
// direction, step() turns that into a distance, and panBy() clamps the offset, sets the end flags
// and places the child. Mouse and pad share mPressedDirection: while it is set and mFocused holds,
// onPreRender() repeats the step. Changes to the range (a resize, a child's new size, an edited
// field) end in panBy(0, 0), which clamps again without panning further. findButton() and
// onRender() compute the same button areas separately, so a change to one needs the same change in
// the other.
IMPLEMENT_CONOBJECT(GuiPanCtrl);

namespace {

const EnumTable::Enums sScrollDirections[] = {
   {GuiPanCtrl::ScrollBoth, "Both"},
   {GuiPanCtrl::ScrollHorizontal, "Horizontal"},
   {GuiPanCtrl::ScrollVertical, "Vertical"},
};
// The count must match the number of rows in the array above.
const EnumTable sScrollDirectionTable(3, sScrollDirections);

/// The rate is a divisor: never 0.
constexpr F32 LeastRepeatRate = 1.1920929e-7f;
/// A frame longer than this counts as this long.
constexpr U32 LongestFrame = 1000;

// Both ends count as inside.
bool within(F32 value, F32 low, F32 high) { return value >= low && value <= high; }

} // namespace

GuiPanCtrl::GuiPanCtrl()
{
   // The header gives these pointers no initial value, so they are set here before anything can
   // read them through a field.
   mBackgroundImageName = mButtonImageName = mButtonActiveImageName = mButtonHoverImageName =
      mButtonDisabledImageName = StringTable->insert("");
}

void GuiPanCtrl::initPersistFields()
{
   using C = GuiPanCtrl;
   inheritFields(&Parent::initPersistFields);
   addField("border", TypePoint2F, Offset(mBorder, GuiPanCtrl));
   addField("scrollSpeed", TypePoint2F, Offset(mScrollSpeed, GuiPanCtrl));
   addField("scrollRepeatDelay", TypeF32, Offset(mScrollRepeatDelay, GuiPanCtrl));
   addField("scrollRepeatRate", TypeF32, Offset(mScrollRepeatRate, GuiPanCtrl));
   addField("scrollDirection", TypeEnum, Offset(mScrollDirection, GuiPanCtrl), 1,
            &sScrollDirectionTable);
   addField("smoothScrolling", TypeBool, Offset(mSmoothScrolling, GuiPanCtrl));
   addField("dynamicButtonState", TypeBool, Offset(mDynamicButtonState, GuiPanCtrl));
   addField("buttonSize", TypePoint2F, Offset(mButtonSize, GuiPanCtrl));
   addField("buttonInset", TypePoint2F, Offset(mButtonInset, GuiPanCtrl));
   addField("buttonCentring", TypePoint2F, Offset(mButtonCentring, GuiPanCtrl));
   // The image fields are protected so that a write goes through setImageField, which is given
   // both the texture and the name member; a plain field would change the name alone.
   addProtectedField("backgroundImage", TypeFilename, Offset(mBackgroundImageName, GuiPanCtrl),
                     &setImageField<C, &C::mBackgroundTexture, &C::mBackgroundImageName>,
                     &defaultProtectedGetFn);
   addField("backgroundColor", TypeColorI, Offset(mBackgroundColor, GuiPanCtrl));
   addField("backgroundTileMode", TypeEnum, Offset(mBackgroundTileMode, GuiPanCtrl), 1,
            &gBackgroundTileModeTable);
   addProtectedField("buttonImage", TypeFilename, Offset(mButtonImageName, GuiPanCtrl),
                     &setImageField<C, &C::mButtonTexture, &C::mButtonImageName>,
                     &defaultProtectedGetFn);
   addProtectedField("buttonActiveImage", TypeFilename, Offset(mButtonActiveImageName, GuiPanCtrl),
                     &setImageField<C, &C::mButtonActiveTexture, &C::mButtonActiveImageName>,
                     &defaultProtectedGetFn);
   addProtectedField("buttonHoverImage", TypeFilename, Offset(mButtonHoverImageName, GuiPanCtrl),
                     &setImageField<C, &C::mButtonHoverTexture, &C::mButtonHoverImageName>,
                     &defaultProtectedGetFn);
   addProtectedField("buttonDisabledImage", TypeFilename,
                     Offset(mButtonDisabledImageName, GuiPanCtrl),
                     &setImageField<C, &C::mButtonDisabledTexture, &C::mButtonDisabledImageName>,
                     &defaultProtectedGetFn);
   addField("buttonColor", TypeColorI, Offset(mButtonColor, GuiPanCtrl));
   addField("buttonActiveColor", TypeColorI, Offset(mButtonActiveColor, GuiPanCtrl));
   addField("buttonHoverColor", TypeColorI, Offset(mButtonHoverColor, GuiPanCtrl));
   addField("buttonDisabledColor", TypeColorI, Offset(mButtonDisabledColor, GuiPanCtrl));
}

// --- textures ----------------------------------------------------------------------------------

void GuiPanCtrl::setBackgroundTexture(const TextureRef& texture)
{
   // The texture setters leave the matching image name as it was, so the field does not describe a
   // texture set this way.
   mBackgroundTexture = texture;
   setUpdate();
}

void GuiPanCtrl::setButtonTexture(const TextureRef& texture)
{
   mButtonTexture = texture;
   setUpdate();
}

void GuiPanCtrl::setButtonActiveTexture(const TextureRef& texture)
{
   mButtonActiveTexture = texture;
   setUpdate();
}

void GuiPanCtrl::setButtonHoverTexture(const TextureRef& texture)
{
   mButtonHoverTexture = texture;
   setUpdate();
}

void GuiPanCtrl::setButtonDisabledTexture(const TextureRef& texture)
{
   mButtonDisabledTexture = texture;
   setUpdate();
}

// --- panning ------------------------------------------------------------------------------------

Point2F GuiPanCtrl::getContentExtent() const { return mBounds.extent - mBorder * 2.0f; }

void GuiPanCtrl::panBy(F32 dx, F32 dy)
{
   // A call that arrives while the child is being placed is dropped, so a childResized() caused by
   // the move cannot start a second pan inside the first.
   if (empty() || mPanning)
      return;
   mPanning = true;
   GuiControl* content = static_cast<GuiControl*>(at(0));
   const Point2F inner = getContentExtent();

   // Clamped at the far end first, then at 0: content smaller than the view
   // ends at 0 with both end flags set.
   if (panHorizontally())
   {
      // The end flags are worked out afresh on each call, but only for an axis that may pan; the
      // other axis keeps its offset and flags.
      mAtLeft = mAtRight = false;
      mPanOffset.x += dx;
      // With content 300 wide and an inner width of 160 the range is 140: an offset of 135 moved
      // by 10 becomes 145 and is set back to 140. With content 100 wide the range is -60, so the
      // offset goes to -60 and then to 0.
      const F32 range = content->getExtent().x - inner.x;
      // The hundredth of tolerance lets an offset that float rounding left just short of the end
      // still snap to it and set the flag.
      if (mPanOffset.x >= range - 0.01f)
      {
         mPanOffset.x = range;
         mAtRight = true;
      }
      if (mPanOffset.x <= 0.01f)
      {
         mPanOffset.x = 0.0f;
         mAtLeft = true;
      }
   }
   if (panVertically())
   {
      mAtTop = mAtBottom = false;
      mPanOffset.y += dy;
      const F32 range = content->getExtent().y - inner.y;
      if (mPanOffset.y >= range - 0.01f)
      {
         mPanOffset.y = range;
         mAtBottom = true;
      }
      if (mPanOffset.y <= 0.01f)
      {
         mPanOffset.y = 0.0f;
         mAtTop = true;
      }
   }
   // With a border of 20 and an offset of 140 the child lies at -120. Both axes are written,
   // including one that does not pan.
   content->setPosition(mBorder - mPanOffset);
   mPanning = false;
}

void GuiPanCtrl::step(S32 direction, F32 count)
{
   // The count may be a fraction, as smooth scrolling passes it; PanNone falls to the default and
   // moves nothing.
   switch (direction)
   {
   case PanUp: panBy(0.0f, -mScrollSpeed.y * count); break;
   case PanDown: panBy(0.0f, mScrollSpeed.y * count); break;
   case PanLeft: panBy(-mScrollSpeed.x * count, 0.0f); break;
   case PanRight: panBy(mScrollSpeed.x * count, 0.0f); break;
   default: break;
   }
}

void GuiPanCtrl::scrollToChild(GuiControl* control)
{
   // Global positions make this work for a control nested at any depth in the content, not just
   // for a direct child.
   const Point2F here = getGlobalPosition();
   const Point2F there = control->getGlobalPosition();
   const Point2F& extent = control->getExtent();
   if (panHorizontally())
   {
      // The near edge is tested first, so a control that sticks out on both sides is lined up by
      // its left edge. For the far edge, a control 30 wide at 190 in a frame 200 wide with a
      // border of 20 ends at 220, which is 40 past 180, so the pan is 40.
      const F32 d = there.x - here.x;
      if (d < mBorder.x)
         panBy(d - mBorder.x, 0.0f);
      else if (d + extent.x > mBounds.extent.x - mBorder.x)
         panBy(d + extent.x - (mBounds.extent.x - mBorder.x), 0.0f);
   }
   if (panVertically())
   {
      const F32 d = there.y - here.y;
      if (d < mBorder.y)
      {
         panBy(0.0f, d - mBorder.y);
         return;
      }
      if (d + extent.y > mBounds.extent.y - mBorder.y)
         panBy(0.0f, d + extent.y - (mBounds.extent.y - mBorder.y));
   }
}

// --- size -----------------------------------------------------------------------------------------

void GuiPanCtrl::resize(const Point2F& newPosition, const Point2F& newExtent)
{
   const Point2F oldExtent = mBounds.extent;
   // An old extent of 0 cannot give a ratio, so that axis keeps its sizes. Going from 200 to 400
   // wide doubles the horizontal sizes: a border of 20 becomes 40 and an offset of 50 becomes 100.
   const Point2F scale(oldExtent.x > 0.0f ? newExtent.x / oldExtent.x : 1.0f,
                       oldExtent.y > 0.0f ? newExtent.y / oldExtent.y : 1.0f);
   for (Point2F* size : {&mBorder, &mScrollSpeed, &mButtonSize, &mButtonInset, &mButtonCentring,
                         &mPanOffset})
      size->set(size->x * scale.x, size->y * scale.y);

   const Point2F oldInner = oldExtent - mBorder * 2.0f;
   setUpdate();
   mBounds.point = newPosition;
   mBounds.extent.set(std::max(newExtent.x, mMinExtent.x), std::max(newExtent.y, mMinExtent.y));
   setUpdate();
   const Point2F newInner = getContentExtent();
   // The children are told before the final panBy(), so that the range is taken from the size they
   // end up with.
   for (U32 i = 0; i < size(); ++i)
      static_cast<GuiControl*>(at(i))->parentResized(oldInner, newInner);
   if (GuiControl* parent = getParent())
      parent->childResized(this);
   setUpdate();
   panBy(0.0f, 0.0f);
}

void GuiPanCtrl::childResized(GuiControl* child)
{
   Parent::childResized(child);
   // The child's new extent changes the range: content that shrank may leave the offset past its
   // end, and the end flags may no longer hold.
   panBy(0.0f, 0.0f);
}

void GuiPanCtrl::inspectPostApply()
{
   Parent::inspectPostApply();
   // An edited border or scroll direction changes the range or the child's place without any
   // resize.
   panBy(0.0f, 0.0f);
}

bool GuiPanCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   // The extent is unchanged, so every scale is 1 and no size drifts from waking repeatedly; the
   // call is made for its layout pass and for the end flags that panBy() sets.
   resize(mBounds.point, mBounds.extent);
   return true;
}

// --- the buttons ----------------------------------------------------------------------------------

S32 GuiPanCtrl::findButton(const Point2F& p) const
{
   const F32 w = mBounds.extent.x;
   const F32 h = mBounds.extent.y;
   const Point2F& b = mBorder;
   const Point2F& s = mButtonSize;
   const Point2F& i = mButtonInset;
   const Point2F& c = mButtonCentring;
   // Each button is centred across its border strip, then shifted by the inset and the centring.
   // In a 200 by 200 frame with the default border of 20 and size of 40 by 20, PanUp covers x 80
   // to 120 and y 0 to 20, and PanDown covers y 180 to 200. Up and down are tested first and win
   // where buttons overlap.
   if (panVertically() && within(p.x, (w - s.x) / 2 + c.x, (w + s.x) / 2 + c.x))
   {
      if (within(p.y, (b.y - s.y) / 2 + i.y, (b.y + s.y) / 2 + i.y))
         return PanUp;
      if (within(p.y, h - (b.y + s.y) / 2 - i.y, h - (b.y - s.y) / 2 - i.y))
         return PanDown;
   }
   // The side buttons are the same image turned a quarter: s.y wide, s.x high.
   if (panHorizontally() && within(p.y, (h - s.x) / 2 + c.y, (h + s.x) / 2 + c.y))
   {
      if (within(p.x, (b.x - s.y) / 2 + i.x, (b.x + s.y) / 2 + i.x))
         return PanLeft;
      if (within(p.x, w - (b.x + s.y) / 2 - i.x, w - (b.x - s.y) / 2 - i.x))
         return PanRight;
   }
   return PanNone;
}

GuiControl* GuiPanCtrl::findHitControl(const Point2F& point, S32 initialLayer)
{
   // A button larger than the border reaches over the content, so the buttons are tested before
   // the children; otherwise the content below would take the click. The frame itself also belongs
   // to this control.
   if (findButton(point) != PanNone || point.x < mBorder.x ||
       point.x > mBounds.extent.x - mBorder.x || point.y < mBorder.y ||
       point.y > mBounds.extent.y - mBorder.y)
      return this;
   return Parent::findHitControl(point, initialLayer);
}

void GuiPanCtrl::onMouseDown(const GuiEvent& event)
{
   const S32 button = findButton(globalToLocalCoord(event.mousePoint));
   mHoverDirection = PanNone;
   // A press beside the buttons stores PanNone, which also ends a repeat started from the pad.
   mPressedDirection = button;
   mRepeatCountdown = mScrollRepeatDelay;
   if (button == PanNone)
      return;
   step(button, 1.0f);
   SoundSystem::playEvent(MouseSound);
}

void GuiPanCtrl::onMouseUp(const GuiEvent& event)
{
   mPressedDirection = PanNone;
   mRepeatCountdown = mScrollRepeatDelay;
   // The pointer may still be over a button after the release, so the hover is found again without
   // waiting for a move.
   mHoverDirection = findButton(globalToLocalCoord(event.mousePoint));
}

void GuiPanCtrl::onMouseMove(const GuiEvent& event)
{
   // A plain move ends any held direction, including one that the pad set.
   mPressedDirection = PanNone;
   mHoverDirection = findButton(globalToLocalCoord(event.mousePoint));
}

void GuiPanCtrl::onMouseDragged(const GuiEvent& event)
{
   // Dragging onto another button presses that one.
   mPressedDirection = findButton(globalToLocalCoord(event.mousePoint));
   // The new direction does not step at once and the countdown runs on, so it first moves when
   // onPreRender() next finds the countdown over.
   mHoverDirection = PanNone;
}

void GuiPanCtrl::onMouseEnter(const GuiEvent& event)
{
   mFocused = true;
   if (GuiCanvas* canvas = getRoot())
      canvas->setFocus(this, false);
}

// The pressed direction is kept; clearing mFocused only pauses its repeat.
void GuiPanCtrl::onMouseLeave(const GuiEvent& event) { mFocused = false; }

bool GuiPanCtrl::onMouseWheelUp(const GuiEvent& event)
{
   // With both directions allowed the wheel pans vertically; it pans sideways only when the
   // control is horizontal. The event counts as handled even at the end of the range.
   step(mScrollDirection == ScrollHorizontal ? PanLeft : PanUp, 1.0f);
   return true;
}

bool GuiPanCtrl::onMouseWheelDown(const GuiEvent& event)
{
   step(mScrollDirection == ScrollHorizontal ? PanRight : PanDown, 1.0f);
   return true;
}

// --- the pad ------------------------------------------------------------------------------------

bool GuiPanCtrl::onNavigationEvent(const GuiEvent& event)
{
   S32 direction = PanNone;
   switch (event.navigationCode)
   {
   // A direction the control may not pan in stays PanNone, and the event goes on to the parent
   // class.
   case LOGICAL_UP: direction = panVertically() ? PanUp : PanNone; break;
   case LOGICAL_DOWN: direction = panVertically() ? PanDown : PanNone; break;
   case LOGICAL_RIGHT: direction = panHorizontally() ? PanRight : PanNone; break;
   case LOGICAL_LEFT: direction = panHorizontally() ? PanLeft : PanNone; break;
   default: break;
   }

   if (direction != PanNone)
   {
      if (event.modifier & InputModPadPressed)
      {
         mPressedDirection = direction;
         mRepeatCountdown = mScrollRepeatDelay;
         // With a delay of 0 the countdown is already over and the next onPreRender() takes the
         // first step while focused; stepping here too would move twice for one press.
         if (mScrollRepeatDelay > 0.0f)
            step(direction, 1.0f);
         SoundSystem::playEvent(PadSound);
         // The game's scripts listen for this name whichever way the pad pans.
         if (!raiseCallback("onScrollRight"))
            return true;
      }
      else if ((event.modifier & InputModPadReleased) && !(event.modifier & InputModPadRepeat) &&
               mPressedDirection == direction)
         mPressedDirection = PanNone;
   }
   return Parent::onNavigationEvent(event);
}

void GuiPanCtrl::onGotFocus(bool flag)
{
   // The pointer and the canvas focus share this one flag, so losing either clears it even while
   // the other remains.
   mFocused = true;
   Parent::onGotFocus(flag);
}

void GuiPanCtrl::onLostFocus()
{
   mFocused = false;
   Parent::onLostFocus();
}

void GuiPanCtrl::onPreRender()
{
   const U32 now = getVirtualMilliseconds();
   // A clock that went back counts as no time, since the unsigned difference would wrap to a huge
   // number.
   const U32 elapsedMs = now >= mLastFrameTime ? std::min(now - mLastFrameTime, LongestFrame) : 0;
   // Stored before the early return, so that a press after a long idle time is not charged for
   // that time.
   mLastFrameTime = now;
   if (!mFocused || mPressedDirection == PanNone)
      return;

   const F32 elapsed = F32(elapsedMs);
   mRepeatCountdown -= elapsed;
   if (mRepeatCountdown > 0.0f)
      return;
   const F32 rate = std::max(mScrollRepeatRate, LeastRepeatRate);
   F32 steps = 1.0f;
   if (mSmoothScrolling)
   {
      // The countdown stays at 0, so each later frame moves by its own length: 16 ms at a rate of
      // 100 is 0.16 steps, or 1.6 units at a speed of 10. A frame of no length moves nothing.
      mRepeatCountdown = 0.0f;
      steps = elapsed / rate;
      if (steps <= 0.0f)
         return;
   }
   else
      mRepeatCountdown = rate;
   // Without smooth scrolling a frame takes at most one step and the overshoot is dropped: at a
   // rate of 100, a 250 ms frame still steps once.
   step(mPressedDirection, steps);
}

// --- drawing ------------------------------------------------------------------------------------

bool GuiPanCtrl::renderTooltip(Point2F cursorPos, const char* tipText)
{
   // The tip belongs to the arrow buttons, so nothing is shown while the pointer is over the
   // content or the bare frame.
   if (mHoverDirection == PanNone)
      return false;
   return Parent::renderTooltip(cursorPos, tipText);
}

void GuiPanCtrl::drawButton(S32 direction, const RectF& rect, F32 degrees, bool atEnd)
{
   const TextureRef* texture = &mButtonTexture;
   const ColorI* color = &mButtonColor;
   // The order sets which look wins: disabled, then plain when unfocused, then pressed, then
   // hover.
   if (!mActive || (mDynamicButtonState && atEnd))
   {
      texture = &mButtonDisabledTexture;
      color = &mButtonDisabledColor;
   }
   else if (!mFocused)
      ;
   else if (direction == mPressedDirection)
   {
      texture = &mButtonActiveTexture;
      color = &mButtonActiveColor;
   }
   else if (direction == mHoverDirection)
   {
      // Shown once per pointer move over the button.
      texture = &mButtonHoverTexture;
      color = &mButtonHoverColor;
      mHoverDirection = PanNone;
   }
   // A state without a texture draws nothing; it does not fall back to the plain button image.
   if (*texture)
      drawBitmapStretch(texture->getObject(), rect, FlipNone, degrees, false, -1, color);
}

void GuiPanCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   const F32 w = mBounds.extent.x;
   const F32 h = mBounds.extent.y;
   drawContainerBackground(mBackgroundTexture.getObject(), mBackgroundColor, mBackgroundTileMode,
                           RectF(offset, mBounds.extent), mBorder,
                           Point2F(F32(mBackgroundTexture.getWidth()),
                                   F32(mBackgroundTexture.getHeight())));

   // The clip rectangle is put back after the children, so that their clipping cannot cut off the
   // buttons in the frame.
   const RectF clip = getClipRect();
   renderChildControls(offset, RectF(updateRect.point + mBorder,
                                     updateRect.extent - mBorder * 2.0f));
   setClipRect(clip);

   // A fully transparent plain colour hides the buttons in all their states, but findButton() does
   // not look at the colour.
   if (mButtonColor.alpha == 0 || mButtonSize.x <= 0.0f || mButtonSize.y <= 0.0f)
      return;
   const Point2F& b = mBorder;
   const Point2F& s = mButtonSize;
   const Point2F& i = mButtonInset;
   const Point2F& c = mButtonCentring;
   if (panVertically())
   {
      drawButton(PanUp, RectF(offset + Point2F((w - s.x) / 2 + c.x, (b.y - s.y) / 2 + i.y), s),
                 0.0f, mAtTop);
      drawButton(PanDown,
                 RectF(offset + Point2F((w - s.x) / 2 + c.x, h - (b.y + s.y) / 2 - i.y), s),
                 180.0f, mAtBottom);
   }
   if (panHorizontally())
   {
      // The rectangle is given unturned and shares its centre with the area in findButton(). With
      // the default sizes in a 200 by 200 frame it spans x -10 to 30 and y 90 to 110, which a
      // quarter turn makes x 0 to 20 and y 80 to 120.
      drawButton(PanLeft, RectF(offset + Point2F((b.x - s.x) / 2 + i.x, (h - s.y) / 2 + c.y), s),
                 90.0f, mAtLeft);
      drawButton(PanRight,
                 RectF(offset + Point2F(w - (b.x + s.x) / 2 - i.x, (h - s.y) / 2 + c.y), s),
                 270.0f, mAtRight);
   }
}

// --- script methods -------------------------------------------------------------------------------

ConsoleMethod(GuiPanCtrl, scrollToChild, void, 3, 3, "(control)")
{
   GuiControl* control = nullptr;
   // A name that finds no control is ignored without a message.
   if (Sim::findObject(argv[2], control) && control)
      object->scrollToChild(control);
}
