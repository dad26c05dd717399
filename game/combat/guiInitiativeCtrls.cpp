// The combat HUD's initiative buttons, team-up button and timer control.
#include "game/combat/guiInitiativeCtrls.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/sim.h"

#include <algorithm>
#include <cstring>

// Turns timers into a fill from 0 to 1 and passes it on to other controls. The initiative button
// reads its bank in advanceTime, eases the result into mFill, reports changes to script and then
// drives its controls; onRender only uses the stored fill. The countdown works the same way from
// its own time, while the team-up button asks its banks when drawn. Script can delete controls
// during these calls, so loops that drive controls walk a copied list and test each reference
// again before use.
IMPLEMENT_CONOBJECT(GuiInitiativeButtonCtrl);
IMPLEMENT_CONOBJECT(GuiTeamUpButtonCtrl);
IMPLEMENT_CONOBJECT(GuiTimerCtrl);

namespace {

template <class T> T* lookUp(const char* text)
{
   T* object = nullptr;
   Sim::findObject(text, object);
   return object;
}

/// Drops the controls that were deleted.
template <class T> void dropDeleted(std::vector<SimObjectPtr<T>>& controls)
{
   controls.erase(std::remove_if(controls.begin(), controls.end(),
                                 [](const SimObjectPtr<T>& control) { return control.isNull(); }),
                  controls.end());
}

} // namespace

// --- initiative button ---------------------------------------------------------------

void GuiInitiativeButtonCtrl::initPersistFields()
{
   addField("reverseOffset", TypeBool, Offset(reverseOffset, GuiInitiativeButtonCtrl));
   addField("clampPCT", TypeF32, Offset(clampPCT, GuiInitiativeButtonCtrl));
   inheritFields(&Parent::initPersistFields);
}

void GuiInitiativeButtonCtrl::setTimer(InitiativeTimerBank* bank, S32 handle)
{
   if (handle < 0 || !bank)
      return;
   // The present fill is kept, so the display moves on from there. Handle 0 is valid; a null bank,
   // not the handle, marks a button without a timer.
   mTimerBank = bank;
   mTimerHandle = handle;
}

void GuiInitiativeButtonCtrl::clearTimer()
{
   mTimerBank = nullptr;
   mTimerHandle = 0;
}

void GuiInitiativeButtonCtrl::addOtherControl(GuiControl* control)
{
   mOtherControls.push_back(control);
   // Restarts from empty, so a timer that is already ready raises "onStateChange" with "1" again
   // on the next advance.
   mFill = mLastTarget = mEaseTimeLeft = 0.0f;
}

void GuiInitiativeButtonCtrl::addDependancyControl(GuiInitiativeButtonCtrl* button)
{
   mDependancyControls.push_back(button);
}

void GuiInitiativeButtonCtrl::driveOthers(bool full, F32 shown)
{
   dropDeleted(mOtherControls);
   // A driven control may run script (and delete controls): walk a copy.
   const std::vector<SimObjectPtr<GuiControl>> others = mOtherControls;
   for (const SimObjectPtr<GuiControl>& other : others)
   {
      if (!other)
         continue;
      if (full != other->isActive())
         other->setActive(full);
      // Tested again because setActive may have run script that deleted the control. The copied
      // list is local and outlives even this button.
      if (other)
         other->setInitiativePCT(shown);
   }
}

void GuiInitiativeButtonCtrl::advanceTime(F32 timeDelta)
{
   InitiativeTimerBank* bank = mTimerBank;
   if (!bank || !bank->isProcessingTicks() || !isActive())
   {
      // mFill stays as it was and no state change is raised, so the button resumes from the same
      // fill.
      driveOthers(false, 0.0f);
      return;
   }

   F32 target = 0.0f;
   dropDeleted(mDependancyControls);
   bool waiting = false;
   // A button without a bank does not block, whatever fill it still holds from an earlier timer.
   for (const SimObjectPtr<GuiInitiativeButtonCtrl>& other : mDependancyControls)
      if (other->getBank() && other->getFill() < 1.0f)
         waiting = true;
   if (waiting)
      bank->resetSingleTimerInitiative(mTimerHandle);
   else
   {
      // A missing timer (-1) shows full, like a ready one.
      const F32 fraction = bank->getTimeFraction(mTimerHandle);
      // The fraction is the share still to run: 0.25 gives a target of 0.75, while anything above
      // 1 gives 0.
      target = fraction > 1.0f ? 0.0f : fraction > 0.0f ? 1.0f - fraction : 1.0f;
   }

   if (target < mLastTarget)
      mEaseTimeLeft = easeTime;
   const F32 previous = mFill;
   const bool wasFull = previous == 1.0f;
   mEaseTimeLeft = std::max(mEaseTimeLeft - timeDelta, 0.0f);
   mLastTarget = target;
   // A rise is taken at once, a fall is eased. From 0.8 to 0.2 with easeTime 2 and steps of 0.1 s,
   // the first step closes 0.05 of the gap (0.77), the second 0.1 of the rest (0.713); with no
   // time left the whole gap closes.
   if (previous > target)
      mFill = previous - (previous - target) * (1.0f - (easeTime > 0.0f ? mEaseTimeLeft / easeTime : 0.0f));
   else
      mFill = target;
   mFill = std::clamp(mFill, 0.0f, 1.0f);

   // The callback may delete this button, so the reference has to be tested before members are
   // used again.
   SimObjectPtr<GuiInitiativeButtonCtrl> self = this;
   if (mFill != 1.0f && wasFull)
      Con::executefObject(this, "onStateChange", "0");
   else if (mFill == 1.0f && !wasFull)
      Con::executefObject(this, "onStateChange", "1");
   if (!self)
      return;

   // With clampPCT 0.9 a rising fill of 0.95 is passed on as 0.9 and jumps to 1 when full; a
   // sinking one is passed on unchanged. A clampPCT of 0 turns this off, and mFill itself is not
   // affected.
   F32 shown = mFill;
   if (!(mFill > mLastTarget) && clampPCT != 0.0f && clampPCT <= mFill && mFill < 1.0f)
      shown = clampPCT;
   driveOthers(mFill == 1.0f, shown);
}

void GuiInitiativeButtonCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   if (!mTimerBank || !isActive())
      return;
   // At a fill of 0.25 and a width of 40 the contents sit 30 to the left; a full button is not
   // shifted.
   const F32 empty = 1.0f - mFill;
   if (reverseOffset)
      offset.y += empty * getExtent().y;
   else
      offset.x -= empty * getExtent().x;
   GuiControl::onRender(offset, updateRect);
}

// --- team-up button ------------------------------------------------------------------

void GuiTeamUpButtonCtrl::addTimer(InitiativeTimerBank* bank)
{
   if (!bank)
      return;
   for (SimObjectPtr<InitiativeTimerBank>& slot : mTimerBanks)
   {
      // A slot whose bank was deleted is free again. With four live banks a further one is
      // ignored, and a bank added twice counts twice in updateState.
      if (!slot)
      {
         slot = bank;
         return;
      }
   }
}

void GuiTeamUpButtonCtrl::clearTimers()
{
   for (SimObjectPtr<InitiativeTimerBank>& slot : mTimerBanks)
      slot = nullptr;
}

void GuiTeamUpButtonCtrl::updateState()
{
   U32 watched = 0, counting = 0;
   for (const SimObjectPtr<InitiativeTimerBank>& bank : mTimerBanks)
   {
      if (!bank)
         continue;
      ++watched;
      if (bank->getTeamUpFraction() > 0.0f)
         ++counting;
   }
   setActive(watched > 0 && counting <= 1);
}

void GuiTeamUpButtonCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   // Set before the parent draws, so the button appears in the state just decided.
   updateState();
   Parent::onRender(offset, updateRect);
}

const char* GuiTeamUpButtonCtrl::getExpiredBankString()
{
   mExpiredBankText[0] = '\0';
   U32 length = 0;
   for (const SimObjectPtr<InitiativeTimerBank>& bank : mTimerBanks)
   {
      if (!bank || !bank->isSpecialAttackReady())
         continue;
      char entry[16];
      const U32 entryLength = U32(strFormat(entry, sizeof entry, "%u ", bank->getId()));
      // Only whole entries go in; the text keeps room for its end.
      if (length + entryLength >= ExpiredTextSize)
         break;
      // The extra byte is the end, so the text is complete after each entry. With ids of ten
      // digits an entry takes 11: two make 22, and a third would need 33 of the 30.
      std::memcpy(mExpiredBankText + length, entry, entryLength + 1);
      length += entryLength;
   }
   return mExpiredBankText;
}

// --- timer control -------------------------------------------------------------------

void GuiTimerCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("time", TypeF32, Offset(time, GuiTimerCtrl));
}

void GuiTimerCtrl::advanceTime(F32 timeDelta)
{
   dropDeleted(mOtherControls);
   const std::vector<SimObjectPtr<GuiControl>> others = mOtherControls;
   if (!isActive())
   {
      for (const SimObjectPtr<GuiControl>& other : others)
      {
         if (other)
            other->setActive(false);
         if (other)
            other->setInitiativePCT(0.0f);
      }
      return;
   }
   // While paused, driven controls keep their last state and fill.
   if (mPaused)
      return;
   mTimeLeft -= timeDelta;
   if (mTimeLeft < 0.0f)
      mTimeLeft = 0.0f;
   const bool running = mTimeLeft > 0.0f;
   // With time 10 and 2.5 left the fraction is 0.75. A time of 0 counts as fully run, which also
   // avoids the division.
   const F32 fraction = time > 0.0f ? 1.0f - mTimeLeft / time : 1.0f;
   for (const SimObjectPtr<GuiControl>& other : others)
   {
      if (other && running != other->isActive())
         other->setActive(running);
      if (other)
         other->setInitiativePCT(fraction);
   }
}

// --- script methods ------------------------------------------------------------------

ConsoleMethod(GuiInitiativeButtonCtrl, setTimer, void, 4, 4, "(timerBank, handle)")
{
   // A bank that is not found arrives as null and leaves the present timer bound; only clearTimer
   // unbinds.
   object->setTimer(lookUp<InitiativeTimerBank>(argv[2]), strToInt(argv[3]));
}

ConsoleMethod(GuiInitiativeButtonCtrl, clearTimer, void, 2, 2, "()") { object->clearTimer(); }

ConsoleMethod(GuiInitiativeButtonCtrl, getHandle, const char*, 2, 2, "()")
{
   char* text = Con::getReturnBuffer(16);
   strFormat(text, 16, "%d", object->getHandle());
   return text;
}

ConsoleMethod(GuiInitiativeButtonCtrl, addOtherControl, void, 3, 3, "(control)")
{
   if (GuiControl* control = lookUp<GuiControl>(argv[2]))
      object->addOtherControl(control);
   else
      Con::errorf("Can't find GuiControl: %s", argv[2]);
}

ConsoleMethod(GuiInitiativeButtonCtrl, clearOtherControls, void, 2, 2, "()")
{
   object->clearOtherControls();
}

ConsoleMethod(GuiInitiativeButtonCtrl, addDependancyControl, void, 3, 3, "(button)")
{
   if (auto* button = lookUp<GuiInitiativeButtonCtrl>(argv[2]))
      object->addDependancyControl(button);
   else
      Con::errorf("Can't find GuiControl: %s", argv[2]);
}

ConsoleMethod(GuiInitiativeButtonCtrl, clearDependancyControls, void, 2, 2, "()")
{
   object->clearDependancyControls();
}

ConsoleMethod(GuiTeamUpButtonCtrl, addTimer, void, 3, 3, "(timerBank)")
{
   object->addTimer(lookUp<InitiativeTimerBank>(argv[2]));
}

ConsoleMethod(GuiTeamUpButtonCtrl, clearTimers, void, 2, 2, "()") { object->clearTimers(); }

ConsoleMethod(GuiTeamUpButtonCtrl, getExpiredBankString, const char*, 2, 2, "()")
{
   return object->getExpiredBankString();
}

// Restarts the countdown but does not lift a pause.
ConsoleMethod(GuiTimerCtrl, setTime, void, 3, 3, "(seconds)") { object->setTime(strToFloat(argv[2])); }

ConsoleMethod(GuiTimerCtrl, addOtherControl, void, 3, 3, "(control)")
{
   if (GuiControl* control = lookUp<GuiControl>(argv[2]))
      object->addOtherControl(control);
   else
      Con::errorf("Can't find GuiControl: %s", argv[2]);
}

ConsoleMethod(GuiTimerCtrl, clearOtherControls, void, 2, 2, "()") { object->clearOtherControls(); }

ConsoleMethod(GuiTimerCtrl, pause, void, 2, 2, "()") { object->setPaused(true); }

ConsoleMethod(GuiTimerCtrl, unpause, void, 2, 2, "()") { object->setPaused(false); }
