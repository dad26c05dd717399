// GuiBitmapCtrl: textures, the spin engine, drawing and the screen capture.
#include "gui/controls/guiBitmapCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/stringTable.h"
#include "gui/controls/guiControls_local.h"
#include "math/mMathFn.h"
#include "platform/platform.h"
#include "platform/platformTime.h"
#include "platformSDL/platformVideo.h"
#include "render/draw2D.h"
#include "render/renderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Loads a texture by name, turns elapsed virtual time into an angle and paints the result
// stretched or tiled. Waking loads the stored name and restarts the clock; sleeping releases the
// texture but keeps the name. onRender runs updateSpin before it draws, so the spin state advances
// only while a texture is rendered, and the spin callbacks are raised from inside rendering. The
// script methods at the end set the start time, default angle, position and target that updateSpin
// reads on the next frame.
IMPLEMENT_CONOBJECT(GuiBitmapCtrl);

// The name must be a string table entry from the start, because setBitmap reads its first
// character without a null test.
GuiBitmapCtrl::GuiBitmapCtrl() { mBitmapName = StringTable->insert(""); }

// Fields are bound by member offset, so each declared type must match its member. The spin
// position and the auto-spin target are not fields: setSpinPosition, doAutoSpin and resetSpin set
// them.
void GuiBitmapCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("Misc");
   addField("bitmap", TypeFilename, Offset(mBitmapName, GuiBitmapCtrl));
   addField("wrap", TypeBool, Offset(mWrap, GuiBitmapCtrl));
   addField("flip", TypeEnum, Offset(mFlip, GuiBitmapCtrl), 1, &GuiEnums::flipTable);
   addField("rotationRate", TypeF32, Offset(mRotationRate, GuiBitmapCtrl));
   addField("defaultSpin", TypeF32, Offset(mDefaultSpin, GuiBitmapCtrl));
   addField("currentSpin", TypeF32, Offset(mCurrentSpin, GuiBitmapCtrl));
   addField("autoRotate", TypeBool, Offset(mAutoRotate, GuiBitmapCtrl));
   addField("proceduralRotate", TypeBool, Offset(mProceduralRotate, GuiBitmapCtrl));
   addField("spinPosMin", TypeF32, Offset(mSpinPosMin, GuiBitmapCtrl));
   addField("spinPosMax", TypeF32, Offset(mSpinPosMax, GuiBitmapCtrl));
   addField("subImage", TypeRectF, Offset(mSubImage, GuiBitmapCtrl));
   addField("colorOverride", TypeColorI, Offset(mColorOverride, GuiBitmapCtrl));
   addField("effect", TypeEnum, Offset(mEffect, GuiBitmapCtrl), 1, &GuiEnums::effectTable);
   addField("blend", TypeEnum, Offset(mBlend, GuiBitmapCtrl), 1, &GuiEnums::blendTable);
   addField("srcFactor", TypeEnum, Offset(mSrcFactor, GuiBitmapCtrl), 1,
            &GuiEnums::blendFactorTable);
   addField("dstFactor", TypeEnum, Offset(mDstFactor, GuiBitmapCtrl), 1,
            &GuiEnums::blendFactorTable);
   endGroup("Misc");
}

// --- textures ------------------------------------------------------------------------------------

void GuiBitmapCtrl::setBitmap(const char* name, bool resize)
{
   if (mTextureLocked)
      return;
   // The name is stored before loading and stays stored if the load fails, since onWake loads from
   // it again.
   mBitmapName = StringTable->insert(name);
   if (mBitmapName[0])
   {
      // A bitmap button's image set serves a bitmap control too.
      char suffixed[TextureNameBufferSize];
      if (!mTextureHandle.load(mBitmapName) && makeSuffixedName(suffixed, mBitmapName, "_n"))
         mTextureHandle.load(suffixed);
      if (resize && mTextureHandle)
         setBitmap(mTextureHandle, true);
   }
   else
      mTextureHandle.release();
   setUpdate();
}

// The stored name is left alone, so the next wake goes back to the texture of mBitmapName. The
// argument may be mTextureHandle itself, when the overload above passes it on, so the assignment
// must tolerate that.
void GuiBitmapCtrl::setBitmap(const TextureRef& texture, bool resize)
{
   if (mTextureLocked)
      return;
   mTextureHandle = texture;
   if (resize && mTextureHandle)
   {
      mBounds.extent.set(F32(mTextureHandle.getWidth()), F32(mTextureHandle.getHeight()));
      // The old and new parent sizes are the same here: the call only lets the control's own
      // layout take account of its new extent.
      if (GuiControl* parent = getParent())
         parentResized(parent->getExtent(), parent->getExtent());
   }
   setUpdate();
}

bool GuiBitmapCtrl::onAdd() { return Parent::onAdd(); }

bool GuiBitmapCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   setActive(true);
   setBitmap(mBitmapName, false);
   // Restarting the clock keeps time spent asleep out of the rotation, so a timed rotation begins
   // again at its lower limit.
   mStartTime = getVirtualMilliseconds();
   return true;
}

void GuiBitmapCtrl::onSleep()
{
   mTextureHandle.release();
   Parent::onSleep();
}

void GuiBitmapCtrl::inspectPostApply()
{
   Parent::inspectPostApply();
   // Setting both extents to 0 in the inspector gives the control the texture's own size. A tiled
   // control is left alone, as its size is not tied to the texture.
   if (!mWrap && mBounds.extent.x == 0 && mBounds.extent.y == 0 && mTextureHandle)
      mBounds.extent.set(F32(mTextureHandle.getWidth()), F32(mTextureHandle.getHeight()));
}

void GuiBitmapCtrl::onMouseEnter(const GuiEvent&) { raiseCallback("onMouseEnter"); }

void GuiBitmapCtrl::onMouseLeave(const GuiEvent&) { raiseCallback("onMouseLeave"); }

// --- values -----------------------------------------------------------------------------------------

void GuiBitmapCtrl::setValue(S32 x, S32 y)
{
   // Half the texture is added before wrapping: with a 64 wide texture, x = -10 becomes 22.
   // Without a texture x = -300 gives -44 as the remainder and is stored as 212.
   if (mTextureHandle)
   {
      x += S32(mTextureHandle.getWidth() / 2);
      y += S32(mTextureHandle.getHeight() / 2);
   }
   // The same as adding 256 until the value is not negative, in one step.
   auto wrap256 = [](S32 v) { return F32(((v % 256) + 256) % 256); };
   mStartPoint.set(wrap256(x), wrap256(y));
}

void GuiBitmapCtrl::setSpinPosition(F32 position) { mSpinPosition = std::clamp(position, 0.0f, 1.0f); }

void GuiBitmapCtrl::setInitiativePCT(F32 fraction) { setSpinPosition(fraction); }

// The sign of the rate sets the direction; it is not worked out from the target. The rate shares
// mRotationRate with autoRotate, whose cases updateSpin tests first, so an autoRotate in effect
// holds this spin back.
void GuiBitmapCtrl::doAutoSpin(F32 rate, F32 target)
{
   mAutoSpinning = true;
   mStartTime = getVirtualMilliseconds();
   mRotationRate = rate;
   mAutoSpinTarget = std::clamp(target, 0.0f, 1.0f);
}

// A running auto-spin is not cancelled here: position and target are now equal, so when updateSpin
// next reaches that case it ends the spin and raises onAutoSpinDone.
void GuiBitmapCtrl::resetSpin()
{
   mSpinPosition = 0.0f;
   mAutoSpinTarget = 0.0f;
}

void GuiBitmapCtrl::setInterpolatedColor(const ColorI& a, const ColorI& b, F32 t)
{
   // t is not clamped: a far one saturates before the low byte is kept.
   auto mix = [t](U8 from, U8 to) {
      // Adding 0.5 before truncating rounds positive values: 0 to 255 at t = 0.5 gives 128. Beyond
      // the ends the value wraps: 100 to 200 at t = 2 gives 300, stored as 44.
      return U8(mTruncS32(F32(from) * (1.0f - t) + F32(to) * t + 0.5f));
   };
   mColorOverride = ColorI(mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue),
                           mix(a.alpha, b.alpha));
}

// --- the spin engine --------------------------------------------------------------------------------

F32 GuiBitmapCtrl::normalizeAngle(F32 degrees)
{
   // Stepping 360 at a time never ends on an infinite angle and takes
   // millions of steps on a huge one: bring those into range first.
   if (!std::isfinite(degrees))
      return degrees;
   if (std::fabs(degrees) > 3600.0f)
      degrees = std::fmod(degrees, 360.0f);
   // Both ends of the range are kept: 190 becomes -170 and 540 becomes 180, while 180 and -180
   // stay as they are.
   while (degrees > 180.0f)
      degrees -= 360.0f;
   while (degrees < -180.0f)
      degrees += 360.0f;
   return degrees;
}

void GuiBitmapCtrl::updateSpin()
{
   const F32 elapsed = F32(getVirtualMilliseconds() - mStartTime) * 0.001f;

   // This angle is not normalised and keeps growing: 90 degrees a second from a default of 0 reads
   // 450 after five seconds.
   if (mAutoRotate && mRotationRate != 0.0f && mSpinPosMin == mSpinPosMax)
   {
      mCurrentSpin = mDefaultSpin + mRotationRate * elapsed;
      return;
   }
   if (mAutoRotate && mSpinPosMin != mSpinPosMax)
   {
      // The limits are normalised before the angle is built from them, so the comparisons below
      // use the same range: a limit of 270 counts as -90 from here on.
      mSpinPosMin = normalizeAngle(mSpinPosMin);
      mSpinPosMax = normalizeAngle(mSpinPosMax);
      const F32 angle = mDefaultSpin + mSpinPosMin + mRotationRate * elapsed;
      // The angle is compared before it is normalised, or a step past 180 would turn negative and
      // miss the upper limit. With limits -90 and 90, a default of 0 and 45 degrees a second, the
      // end comes after four seconds.
      if ((mRotationRate >= 0.0f && angle >= mSpinPosMax) ||
          (mRotationRate <= 0.0f && angle <= mSpinPosMin))
      {
         // autoRotate is cleared before the callback, so a script can start a new rotation from
         // onSpinDone without it being switched off again. The final angle is cut to whole degrees
         // and held between the limits.
         mAutoRotate = false;
         mCurrentSpin = F32(std::max(S32(mSpinPosMin), std::min(S32(angle), S32(mSpinPosMax))));
         // The next frame shows the angle of the spin position; put the
         // position where the rotation stopped, or the image would jump back
         // to the lower limit the moment it arrives.
         const F32 range = normalizeAngle(mSpinPosMax - mSpinPosMin);
         // With limits -90 and 90 and a stop at 90 this gives (90 + 90) / 180 = 1, from which the
         // last case below computes 90 again.
         if (range != 0.0f)
            mSpinPosition =
               mClamp((mCurrentSpin - mDefaultSpin - mSpinPosMin) / range, 0.0f, 1.0f);
         raiseCallback("onSpinDone");
      }
      else
         mCurrentSpin = normalizeAngle(angle);
      return;
   }
   if (mAutoSpinning)
   {
      // A target equal to the current position ends the spin at once and leaves the angle
      // untouched. The flag is cleared before the callback, so the script may call doAutoSpin
      // again from it.
      if (mAutoSpinTarget == mSpinPosition)
      {
         mAutoSpinning = false;
         raiseCallback("onAutoSpinDone");
         return;
      }
      // With limits 0 and 100, a default of 0 and 10 degrees a second, a frame at 1.0 s gives
      // angle 10 and position 0.1. The next, at 1.1 s, starts from base 10, adds 11 and gives 21.
      const F32 range = mSpinPosMax - mSpinPosMin;
      const F32 base = mDefaultSpin + mSpinPosMin + range * mSpinPosition;
      const F32 angle = normalizeAngle(base + mRotationRate * elapsed);
      mCurrentSpin = angle;
      const F32 low = normalizeAngle(base);
      const F32 high = normalizeAngle(mDefaultSpin + mSpinPosMin + range * mAutoSpinTarget);
      // low is where this frame's step began and high is the target. Passing the target is not
      // enough when the way there crosses 180: from 170 to -170, an angle of 175 is already above
      // -170 but has not arrived. Only after the wrap, at -165 for example, is the angle below low
      // and the test true. The negative direction mirrors this.
      bool arrived = false;
      if (mRotationRate > 0.0f)
         arrived = high <= angle && (angle <= low || low <= high);
      else if (mRotationRate < 0.0f)
         arrived = high >= angle && (angle >= low || low >= high);
      // Equal limits give no position to derive: the position stays.
      if (range != 0.0f)
         mSpinPosition = ((arrived ? high : angle) - normalizeAngle(mSpinPosMin)) / range;
      if (arrived)
      {
         // The angle snaps to the target, so the overshoot of a long frame is not shown. No member
         // is touched after the callback, which may delete the control.
         mCurrentSpin = high;
         mAutoSpinning = false;
         raiseCallback("onAutoSpinDone");
      }
      return;
   }
   if (mProceduralRotate)
   {
      // The plain difference of the limits is used here, unlike below: from 170 to -170, position
      // 0.5 gives 0, the long way round.
      mCurrentSpin = mSpinPosMin + mDefaultSpin + (mSpinPosMax - mSpinPosMin) * mSpinPosition;
      return;
   }
   // The difference is normalised, so the image takes the short way: from 170 to -170 is 20
   // degrees and position 0.5 gives 180. A nonzero target skips this case, which keeps the angle
   // an auto-spin arrived at until resetSpin clears the target.
   if (mSpinPosMin != mSpinPosMax && mAutoSpinTarget == 0.0f)
      mCurrentSpin =
         mDefaultSpin + mSpinPosMin + normalizeAngle(mSpinPosMax - mSpinPosMin) * mSpinPosition;
}

// --- drawing --------------------------------------------------------------------------------------

RectF GuiBitmapCtrl::sourceRect(const RectF& subImage, const TextureRef& texture)
{
   // In a texture 256 wide an origin of 300 becomes 256 and one of -5 becomes 0. A positive size
   // is passed through without being cut to what remains of the texture.
   const F32 width = F32(texture.getWidth()), height = F32(texture.getHeight());
   return RectF(F32(std::max(0, std::min(S32(width), S32(subImage.point.x)))),
                F32(std::max(0, std::min(S32(height), S32(subImage.point.y)))),
                subImage.extent.x > 0 ? subImage.extent.x : width,
                subImage.extent.y > 0 ? subImage.extent.y : height);
}

void GuiBitmapCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   if (mTextureHandle)
   {
      // A spin callback may delete the control or put it to sleep.
      if (!Sim::survives(this, [&] { updateSpin(); }) || !mTextureHandle)
         return;

      resetDrawColor();
      const RectF source = sourceRect(mSubImage, mTextureHandle);
      ColorI color = mColorOverride;
      color.alpha = U8(S32(F32(color.alpha) * mOpacity));
      // The object is fetched after updateSpin, since a callback may have changed the texture.
      const TextureObject* texture = mTextureHandle.getObject();
      if (!mWrap)
         drawBitmapBlendChoose(texture, RectF(offset, mBounds.extent), source, U32(mFlip),
                               mCurrentSpin, U32(mEffect), U32(mBlend), U32(mSrcFactor),
                               U32(mDstFactor), &color);
      else
      {
         const F32 w = F32(mTextureHandle.getWidth()), h = F32(mTextureHandle.getHeight());
         // An empty texture would tile forever.
         if (w > 0 && h > 0)
         {
            // The start point shifts the tiles left and up by less than one tile, and the extra 1
            // in the loop limits covers the gap this leaves. With w = 64, an extent of 100 and sx
            // = 63, tiles start at -63, 1 and 65; two would end at 65.
            const S32 sx = S32(std::fmod(mStartPoint.x, w)), sy = S32(std::fmod(mStartPoint.y, h));
            for (S32 j = 0; F32(j) < mBounds.extent.y / h + 1; ++j)
               for (S32 i = 0; F32(i) < mBounds.extent.x / w + 1; ++i)
                  drawBitmapBlendChoose(texture,
                                        RectF(offset.x + F32(i) * w - F32(sx),
                                              offset.y + F32(j) * h - F32(sy), w, h),
                                        source, U32(mFlip), mCurrentSpin, U32(mEffect),
                                        U32(mBlend), U32(mSrcFactor), U32(mDstFactor), &color);
         }
      }
   }
   // Without a texture the outline is drawn even if the profile asks for no border, so an empty
   // control can still be seen.
   if (mProfile && (mProfile->mBorder != 0 || !mTextureHandle))
      drawRect(RectF(offset, mBounds.extent), mProfile->mBorderColor);
   renderChildControls(offset, updateRect);
}

// --- the screen behind the control ---------------------------------------------------------------------

void GuiBitmapCtrl::takeScreenShotAndSetAsTexture()
{
   // The shared texture is looked up first, so repeated captures, also from other controls, reuse
   // one object and overwrite its content.
   TextureObject* shot = TextureManager::find(StringTable->insert("screenshot"),
                                              FrameBufferTexture, 0);
   if (!shot)
      shot = TextureManager::registerTexture("screenshot", nullptr, FrameBufferTexture, 0);
   mTextureHandle.assign(shot);

   // Both corners are converted to screen coordinates and then subtracted, so any scaling between
   // the two systems also reaches the size.
   const Point2F global = getGlobalPosition();
   const Point2F topLeft = Video::globalToScreenCoord(global);
   const Point2F bottomRight = Video::globalToScreenCoord(global + mBounds.extent);
   mSubImage = RectF(topLeft, bottomRight - topLeft);

   if (shot && shot->handle)
   {
      captureFrameBuffer(shot->handle);
      TextureManager::refreshTexture(shot, nullptr);
   }
   mTextureLocked = true;
   setUpdate();
}

// --- script methods -----------------------------------------------------------------------------------

namespace {

/// Two floats separated by a space; missing ones read as 0.
Point2F readPoint(const char* text)
{
   // The zeros matter: sscanf leaves a value it cannot read unchanged.
   Point2F p(0, 0);
   sscanf(text, "%g %g", &p.x, &p.y);
   return p;
}

/// Four integers; missing ones read as 0 and each keeps its low byte.
ColorI readColor(const char* text)
{
   // A colour given as three numbers gets alpha 0. Out of range values wrap: 300 becomes 44 and -1
   // becomes 255.
   S32 r = 0, g = 0, b = 0, a = 0;
   sscanf(text, "%d %d %d %d", &r, &g, &b, &a);
   return ColorI(U8(r), U8(g), U8(b), U8(a));
}

constexpr F32 DegreesPerRadian = 180.0f / F32(M_PI);

} // namespace

// The two counts are the fewest and most arguments, including the two entries before argv[2],
// where the script's own arguments begin.
ConsoleMethod(GuiBitmapCtrl, setValue, void, 4, 4, "")
{
   object->setValue(strToInt(argv[2]), strToInt(argv[3]));
}

ConsoleMethod(GuiBitmapCtrl, setBitmap, void, 3, 3, "") { object->setBitmap(argv[2], false); }

ConsoleMethod(GuiBitmapCtrl, takeScreenShotAndSetAsTexture, void, 2, 2, "")
{
   object->takeScreenShotAndSetAsTexture();
}

ConsoleMethod(GuiBitmapCtrl, setFlip, void, 4, 4, "")
{
   object->setFlip(strToBool(argv[2]), strToBool(argv[3]));
}

ConsoleMethod(GuiBitmapCtrl, setSpinDefault, void, 3, 3, "")
{
   // This changes only the default angle. It shows when a case of updateSpin applies, for example
   // with proceduralRotate set; otherwise currentSpin stays.
   object->setSpinDefault(F32(atof(argv[2])));
}

ConsoleMethod(GuiBitmapCtrl, orientAlongVec, void, 3, 3, "")
{
   const Point2F v = readPoint(argv[2]);
   // x comes first, so the angle is measured from the positive y axis: "0 1" gives 0 and "1 0"
   // gives 90.
   object->setSpinDefault(std::atan2(v.x, v.y) * DegreesPerRadian);
}

ConsoleMethod(GuiBitmapCtrl, orientBetweenPoints, void, 4, 4, "")
{
   const Point2F a = readPoint(argv[2]), b = readPoint(argv[3]);
   // From "10 10" to "20 10" the difference is (10, 0), which gives 90.
   object->setSpinDefault(std::atan2(b.x - a.x, b.y - a.y) * DegreesPerRadian);
}

ConsoleMethod(GuiBitmapCtrl, setSpinPositionPCT, void, 3, 3, "")
{
   object->setSpinPosition(F32(atof(argv[2])));
}

ConsoleMethod(GuiBitmapCtrl, doAutoSpin, void, 4, 4, "")
{
   object->doAutoSpin(F32(atof(argv[2])), F32(atof(argv[3])));
}

ConsoleMethod(GuiBitmapCtrl, resetSpin, void, 2, 2, "") { object->resetSpin(); }

ConsoleMethod(GuiBitmapCtrl, resetStartTime, void, 2, 2, "")
{
   object->setStartTime(getVirtualMilliseconds());
}

ConsoleMethod(GuiBitmapCtrl, getStartTimeDiff, S32, 2, 2, "")
{
   return S32(getVirtualMilliseconds() - object->getStartTime());
}

ConsoleMethod(GuiBitmapCtrl, setStartTimeDiff, void, 3, 3, "")
{
   // Moving the start back makes the rotation look older: a value of 1500 puts a free rotation of
   // 90 degrees a second 135 degrees past its default.
   object->setStartTime(getVirtualMilliseconds() - U32(strToInt(argv[2])));
}

ConsoleMethod(GuiBitmapCtrl, setInterpolatedColor, void, 5, 5, "")
{
   object->setInterpolatedColor(readColor(argv[2]), readColor(argv[3]), F32(atof(argv[4])));
}
