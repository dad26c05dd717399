// GuiLevelCtrl: value, mouse, pad, sounds and the split bar.
#include "gui/controls/guiLevelCtrl.h"

#include "audio/soundSystem.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "platform/platform.h"
#include "platform/platformTime.h"
#include "platformSDL/platformInput.h"
#include "render/draw2D.h"

#include <algorithm>

IMPLEMENT_CONOBJECT(GuiLevelCtrl);

GuiLevelCtrl::GuiLevelCtrl() = default;

void GuiLevelCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("Level");
   addField("range", TypePoint2F, Offset(mRange, GuiLevelCtrl));
   // The console writes this field straight into mValue, so a value set this way skips the clamp
   // in setValue; getFraction therefore clamps again.
   addField("value", TypeF32, Offset(mValue, GuiLevelCtrl));
   addField("horizontal", TypeBool, Offset(mHorizontal, GuiLevelCtrl));
   addField("interactive", TypeBool, Offset(mInteractive, GuiLevelCtrl));
   endGroup("Level");
}

void GuiLevelCtrl::setValue(F32 value)
{
   // Max then min works for any pair of ends, while std::clamp needs them in order: with a range
   // of 10 to 0 each value ends as 0.
   mValue = std::min(std::max(value, mRange.x), mRange.y);
   setUpdate();
}

// Null is replaced because std::atof may not be given one. Text that is no number reads as 0 and
// is still clamped, so a range of 5 to 10 turns it into 5.
void GuiLevelCtrl::setScriptValue(const char* value) { setValue(F32(std::atof(value ? value : ""))); }

F32 GuiLevelCtrl::getFraction() const
{
   const F32 span = mRange.y - mRange.x;
   // Equal ends would make the division below divide by zero.
   if (span == 0.0f)
      return 0.0f;
   // A range of 10 to 30 with value 15 gives 5 / 20 = 0.25.
   return std::clamp((mValue - mRange.x) / span, 0.0f, 1.0f);
}

// --- the mouse -----------------------------------------------------------------------------------

bool GuiLevelCtrl::takesMouse() const { return mActive && mAwake && mVisible && mInteractive; }

void GuiLevelCtrl::setValueFromPointer(const Point2F& point)
{
   const Point2F local = globalToLocalCoord(point);
   const F32 length = mHorizontal ? mBounds.extent.x : mBounds.extent.y;
   const F32 at = mHorizontal ? local.x : local.y;
   // The length test avoids dividing by zero on a control with no extent along its axis.
   F32 fraction = length > 0.0f ? at / length : 0.0f;
   // On a bar 200 long the end zones are 2 wide: 1.5 snaps to 0 and 198.5 to 1. Points outside the
   // bar, as a drag can give, fall under the same two tests, so -40 also gives 0.
   if (at <= EndZone * length)
      fraction = 0.0f;
   else if (at >= length - EndZone * length)
      fraction = 1.0f;
   // This is the inverse of getFraction: a quarter of the way along a range of 10 to 30 gives 15.
   setValue(mRange.x + fraction * (mRange.y - mRange.x));
}

void GuiLevelCtrl::playSound(StringTableEntry path)
{
   if (mActive && path && path[0])
      SoundSystem::playEvent(path);
}

void GuiLevelCtrl::onMouseDown(const GuiEvent& event)
{
   if (!takesMouse())
      return;
   // The lock keeps drags and the release coming to this control when the pointer leaves its
   // bounds.
   mouseLock();
   setFirstResponder();
   setValueFromPointer(event.mousePoint);
   // The value is already set when the callback runs, so script can read it; a false result skips
   // the command.
   if (raiseCallback("onMouseDown"))
      runCommand(mConsoleCommand);
}

void GuiLevelCtrl::onMouseDragged(const GuiEvent& event)
{
   if (!takesMouse())
      return;
   setValueFromPointer(event.mousePoint);
   if (raiseCallback("onMouseDragged"))
      runCommand(mConsoleCommand);
}

void GuiLevelCtrl::onMouseUp(const GuiEvent&)
{
   if (!takesMouse())
      return;
   // SoundSystem is called directly, not through playSound, because the returned event is needed
   // to set the volume. A value of 0.3 plays at 0.3, while 40 in a range of 0 to 100 plays at full
   // volume.
   if (mProfile && mProfile->mSoundButtonDown && mProfile->mSoundButtonDown[0])
      if (FMOD::Event sound = SoundSystem::playEvent(mProfile->mSoundButtonDown))
         sound.setVolume(std::clamp(mValue, 0.0f, 1.0f));
   // The lock is given up before the command runs, so script finds the mouse free.
   mouseUnlock();
   runCommand(mConsoleCommand);
}

void GuiLevelCtrl::onMouseEnter(const GuiEvent&)
{
   setUpdate();
   // The hover sound is held back while the mouse is locked, so dragging in and out of the bar
   // does not repeat it.
   if (!isMouseLocked() && mProfile)
      playSound(mProfile->mSoundButtonOver);
}

void GuiLevelCtrl::onMouseLeave(const GuiEvent&) { setUpdate(); }

// --- the pad and focus ----------------------------------------------------------------------------------

bool GuiLevelCtrl::onNavigationEvent(const GuiEvent& event)
{
   // A step is taken only once the virtual clock has passed the last navigation time; otherwise
   // the event goes to the parent with the value unchanged.
   if (getVirtualMilliseconds() > getLastNavigationTime())
   {
      const char* callback = nullptr;
      if (event.navigationCode == LOGICAL_RIGHT)
      {
         // PadStep is in units of the value, not a share of the bar: crossing a range of 0 to 1
         // takes 100 steps. At an end setValue holds the value, but the callback is still raised.
         setValue(mValue + PadStep);
         callback = "onRight";
      }
      else if (event.navigationCode == LOGICAL_LEFT)
      {
         setValue(mValue - PadStep);
         callback = "onLeft";
      }
      // A false result ends the event here and the parent never sees it. Codes other than left and
      // right leave callback null and go on to the parent.
      if (callback && !raiseCallback(callback))
         return true;
   }
   return Parent::onNavigationEvent(event);
}

void GuiLevelCtrl::onGotFocus(bool)
{
   if (mProfile)
      playSound(mProfile->mSoundButtonOver);
   Con::executefObject(this, "onGotFocus", "");
}

void GuiLevelCtrl::onLostFocus() { Con::executefObject(this, "onLostFocus", ""); }

// --- drawing ----------------------------------------------------------------------------------------------

void GuiLevelCtrl::onRender(Point2F offset, const RectF&)
{
   if (!mProfile)
      return;
   const F32 f = getFraction();
   const Point2F& extent = mBounds.extent;
   // Both parts start as the whole control and are cut along one axis only. With a width of 200
   // and f = 0.25, lit covers 0 to 50 and rest 50 to 200.
   RectF lit(offset, extent), rest(offset, extent);
   RectF litSource, restSource;
   const TextureObject* texture = mProfile->mTextureHandle.getObject();
   const F32 tw = texture ? F32(mProfile->mTextureHandle.getWidth()) : 0.0f;
   const F32 th = texture ? F32(mProfile->mTextureHandle.getHeight()) : 0.0f;
   if (mHorizontal)
   {
      lit.extent.x = f * extent.x;
      rest.point.x += lit.extent.x;
      rest.extent.x = extent.x - lit.extent.x;
      // The bitmap is split at the same fraction as the bar, so it does not squash or slide as the
      // value changes.
      litSource = RectF(0, 0, f * tw, th);
      restSource = RectF(f * tw, 0, (1.0f - f) * tw, th);
   }
   else
   {
      lit.extent.y = f * extent.y;
      rest.point.y += lit.extent.y;
      rest.extent.y = extent.y - lit.extent.y;
      litSource = RectF(0, 0, tw, f * th);
      restSource = RectF(0, f * th, tw, (1.0f - f) * th);
   }
   if (!texture)
   {
      drawRectFill(lit, mProfile->mFillColorHL);
      drawRectFill(rest, mProfile->mFillColor);
      return;
   }
   // Being static, the mode is chosen on the first textured draw and then shared by all level
   // controls.
   static const S32 AlphaBlend = chooseBlendMode(BlendOpAdd, BlendSrcAlpha, BlendOneMinusSrcAlpha);
   // One of the two parts has no size when the fraction is 0 or 1, and it is then not drawn.
   auto part = [&](const RectF& destination, const RectF& source, const ColorI& color) {
      if (destination.extent.x > 0.0f && destination.extent.y > 0.0f)
         GSurface::drawBitmapBlend(texture, destination, source, FlipNone, 0.0f, MaskNone,
                                   AlphaBlend, &color);
   };
   part(lit, litSource, mProfile->mFillColorHL);
   part(rest, restSource, mProfile->mFillColor);
}

ConsoleMethod(GuiLevelCtrl, getValue, F32, 2, 2, "") { return object->getValue(); }
