#pragma once
// The combat HUD's initiative controls, advanced once per frame:
//  - GuiInitiativeButtonCtrl shows one timer of one bank: its fill follows
//    the timer as it runs (1 when ready, also when the timer is missing),
//    sinks over easeTime seconds when the timer is pushed back, slides the
//    button's contents in from the left (or from below with reverseOffset),
//    raises "onStateChange" ("1" on becoming full, "0" on leaving full) and
//    drives other controls: setInitiativePCT with the fill (held at
//    clampPCT while rising and not yet full) and active only while full.
//    A button depending on others stays empty, its timer held at its
//    maximum, while any of them has a bank and is not full.
//  - GuiTeamUpButtonCtrl watches up to four banks and is active while at
//    most one of their team-up timers still counts (decided when drawn).
//  - GuiTimerCtrl is a plain countdown that drives controls the other way
//    round: active while it runs, the fraction run as their fill.
// Driven and depended-on controls are held by references that clear when
// the control is deleted; a deleted control drops out of the list.

#include "game/combat/initiativeTimerBank.h"
#include "gui/controls/guiBitmapButtonCtrl.h"
#include "gui/controls/guiTickCtrl.h"

#include <vector>

class GuiInitiativeButtonCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   static void initPersistFields();
   DECLARE_CONOBJECT(GuiInitiativeButtonCtrl);

   void onRender(Point2F offset, const RectF& updateRect) override;
   void advanceTime(F32 timeDelta) override;

   /// Nothing for a negative handle or no bank.
   void setTimer(InitiativeTimerBank* bank, S32 handle);
   void clearTimer();
   S32 getHandle() const { return mTimerHandle; }
   InitiativeTimerBank* getBank() const { return mTimerBank; }
   void addOtherControl(GuiControl* control);
   void clearOtherControls() { mOtherControls.clear(); }
   void addDependancyControl(GuiInitiativeButtonCtrl* button);
   void clearDependancyControls() { mDependancyControls.clear(); }
   F32 getFill() const { return mFill; }

   bool reverseOffset = false;
   F32 clampPCT = 0.0f;
   F32 easeTime = 2.0f;

private:
   void driveOthers(bool full, F32 shown);

   SimObjectPtr<InitiativeTimerBank> mTimerBank;
   S32 mTimerHandle = 0;
   std::vector<SimObjectPtr<GuiControl>> mOtherControls;
   std::vector<SimObjectPtr<GuiInitiativeButtonCtrl>> mDependancyControls;
   F32 mFill = 0.0f;
   F32 mLastTarget = 0.0f;
   F32 mEaseTimeLeft = 0.0f;
};

class GuiTeamUpButtonCtrl : public GuiBitmapButtonCtrl
{
   typedef GuiBitmapButtonCtrl Parent;

public:
   static constexpr U32 MaxBanks = 4;
   /// Room of the expired-bank text, its end included.
   static constexpr U32 ExpiredTextSize = 30;

   DECLARE_CONOBJECT(GuiTeamUpButtonCtrl);

   void onRender(Point2F offset, const RectF& updateRect) override;

   void addTimer(InitiativeTimerBank* bank);
   void clearTimers();
   /// Active when a bank is watched and at most one team-up timer counts.
   void updateState();
   /// "%d " for each watched bank whose special attack is ready, while the
   /// whole id and its blank fit.
   const char* getExpiredBankString();

private:
   SimObjectPtr<InitiativeTimerBank> mTimerBanks[MaxBanks];
   char mExpiredBankText[ExpiredTextSize] = {};
};

class GuiTimerCtrl : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   static void initPersistFields();
   DECLARE_CONOBJECT(GuiTimerCtrl);

   void advanceTime(F32 timeDelta) override;

   void setTime(F32 seconds) { time = mTimeLeft = seconds; }
   void addOtherControl(GuiControl* control) { mOtherControls.push_back(control); }
   void clearOtherControls() { mOtherControls.clear(); }
   void setPaused(bool paused) { mPaused = paused; }
   F32 getTimeLeft() const { return mTimeLeft; }

   F32 time = 0.0f;

private:
   F32 mTimeLeft = 0.0f;
   bool mPaused = false;
   std::vector<SimObjectPtr<GuiControl>> mOtherControls;
};
