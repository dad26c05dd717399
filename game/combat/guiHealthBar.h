#pragma once
// GuiHealthBar: the combat HUD's health meter of one fighter, a slanted bar
// anchored at drawCentre (a fraction of the extent) that reaches right.
//
// Length: L = meterLengthMin + (room - meterLengthMin) x (ln max / ln 100000)
// ^ meterLengthExp, where room = (1 - drawCentre.x) x width - meterHeight, so
// 1 hit point (or fewer) gives meterLengthMin and 100000 the whole room.
// The fill shows displayed / max of the inner length (none for a maximum of
// 0 or less) in a colour ramp min -> med -> max health.
//
// Easing: the shown hit points follow the fighter's in virtual time.  A
// change is noticed one frame, and from the next frame on each frame keeps
// only (1 - timeLeft / meterAdjustRate) of what is left of the difference;
// once the time has run out (at once for a rate of 0) the bar shows the
// target.
//
// Also drawn: the hit points as a number left of the anchor, a row of
// status icons above the bar (a white square where an icon's texture is
// missing), and the blocking pulse, a white flash that lasts five drawn
// frames.  A fighter at 0 hit points draws nothing at all; one protected by
// script only the plain control.  The mouse sees the bar only over the
// label and the meter (the hit width); it shows the play screen's attack
// cursor and raises "onMouseEnter", "onMouseLeave" and "onMouseUp".
//
// Reading the maximum may run script (a stat bonus calculator), which may
// delete the fighter or the bar: every reader re-checks both.

#include "dgl/textureManager.h"
#include "gui/core/guiControl.h"
#include "math/mColor.h"

class Player;

class GuiHealthBar : public GuiControl
{
   typedef GuiControl Parent;

public:
   enum StatusIcon : U32
   {
      PosAttackIcon,
      NegAttackIcon,
      PosDefenseIcon,
      NegDefenseIcon,
      PosInitiativeIcon,
      NegInitiativeIcon,
      StunnedIcon,
      BleedingIcon,
      MustardGassedIcon,
      IconCount
   };
   /// A blocking pulse is drawn for this many frames.
   static constexpr S32 PulseSteps = 5;

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiHealthBar);

   void getCursor(GuiCursor*& cursor, bool& showCursor, const GuiEvent& lastEvent) override;
   void resize(const Point2F& newPosition, const Point2F& newExtent) override;
   void onRender(Point2F offset, const RectF& updateRect) override;
   void onPreRender() override;
   bool pointInControl(const Point2F& parentCoordPoint) override;
   void onMouseUp(const GuiEvent& event) override;
   void onMouseEnter(const GuiEvent& event) override;
   void onMouseLeave(const GuiEvent& event) override;

   /// None unbinds; binding the same fighter again changes nothing.
   void setControlObject(Player* player);
   Player* getControlObject() const { return mControlObject; }
   void startBlockingPulse() { mPulseStep = 1; }
   S32 getPulseStep() const { return mPulseStep; }
   F32 getDisplayedHitPoints() const { return mDisplayedHitPoints; }

   /// The meter's length for a maximum (geometry above).
   F32 meterLength(S32 maxHitPoints) const;
   /// How far right of the left edge the mouse finds the bar: 0 without a
   /// fighter.
   F32 hitWidth();

   Point2F drawCentre{0.5f, 0.5f};
   bool drawTextLabel = true;
   bool drawStatusIcons = true;
   F32 meterAdjustRate = 10000.0f;
   F32 meterHeight = 16.0f;
   F32 meterBorder = 0.0f;
   F32 meterLengthMin = 0.0f;
   F32 meterLengthExp = 1.0f;
   ColorI backgroundColor{0, 0, 0, 255};
   ColorI borderColor{255, 255, 255, 255};
   ColorI minHealthColor{255, 0, 0, 255};
   ColorI medHealthColor{255, 255, 0, 255};
   ColorI maxHealthColor{0, 255, 0, 255};
   ColorI addHealthColor{0, 255, 0, 255};
   ColorI subHealthColor{255, 0, 0, 255};
   Point2F statusIconSize{32.0f, 32.0f};
   F32 statusIconSpacing = 0.0f;

protected:
   /// Icon file names, in StatusIcon order; set through setIconField.
   StringTableEntry mIconNames[IconCount] = {};
   TextureRef mIconTextures[IconCount];

private:
   template <U32 Icon> static bool setIconField(void* object, const char* data);
   /// The fighter's maximum, or false when reading it deleted the fighter
   /// or the bar.
   bool readMaxHitPoints(S32* maximum);
   /// The fill colour at a fraction of the maximum.
   ColorI fillColor(F32 fraction) const;
   void drawIcons(F32 cx, F32 cy, Player* player);

   SimObjectPtr<Player> mControlObject;
   bool mFirstFrame = true;
   U32 mLastTime = 0;
   F32 mTargetHitPoints = 0.0f;
   F32 mDisplayedHitPoints = 0.0f;
   F32 mEaseTimeLeft = 0.0f;
   S32 mPulseStep = 0;
};
