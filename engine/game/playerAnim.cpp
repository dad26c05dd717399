// Player animation: the seventeen states, the action each one chooses from
// the datablock's table, the client copy's action thread and the end of a
// one-shot action.
//
// The server copy holds the state; the client copy holds the thread.  A
// state set on the server copy plays its action on mClientObject at once,
// so a server copy without a client copy changes state (and calls script)
// but plays nothing.  mActionIndex starts at NoAction so that the first
// choice always sets the thread.
#include "game/player.h"

#include "console/console.h"
#include "game/combatHooks.h"
#include "game/controlPlayer.h"
#include "game/presentationHooks.h"
#include "math/mRandom.h"
#include "ts/tsShapeInstance.h"

#include <cmath>

namespace {

/// The names script sees, one per state.
const char* const gAnimStateNames[Player::NumAnimStates] = {
   "Idle",
   "Move",
   "Controller",
   "Death",
   "Dead",
   "Recover",
   "Talk",
   "ChangeableAnim",
   "CombatAnticipate",
   "CombatAttack",
   "CombatSpecialAttack",
   "CombatTeamUpAttack",
   "CombatVictory",
   "CombatBlock",
   "CombatThrow",
   "CombatHit",
   "CombatPowerup",
};

/// First actions of the families in the datablock's table.
enum Action : S32
{
   // These values index actionList directly, and the gap to the next value is the room a family
   // has: AttackAction 17 to AnticipateAction 22 leaves five variants, 17 to 21. Widening a family
   // shifts the values after it, and the matching entry of gFamilySizes must change too.
   RootAction = 0,
   CombatRootAction = 4,
   CombatIdleAction = 8,
   StunAction = 12,
   RunAction = 13,
   AttackAction = 17,
   AnticipateAction = 22,
   PowerupAction = 23,
   SpecialAttackAction = 24,
   TeamUpAction = 29,
   VictoryAction = 33,
   GetUpAction = 36,
   TalkAction = 37,
   ThrowAction = 38,
   BlockAction = 40,
   HitAction = 44,
   CombatIdleHitAction = 48,
   DeathAction = 52,
   ManualAction = 53,
};

/// How many variants each family holds (script's indices outside become 0).
const S32 gFamilySizes[Player::NumAnimFamilies] = {4, 4, 4, 5, 4, 5, 4, 3, 4};

/// How long a new action blends in from its start or end.
constexpr F32 BlendSeconds = 0.25f;
/// How long a jump to a given position takes.
constexpr F32 JumpSeconds = 0.001f;

} // namespace

const char* Player::getAnimStateName(S32 state)
{
   // An unknown state gives an empty string rather than null, so the result can go straight to
   // script.
   return state >= 0 && state < NumAnimStates ? gAnimStateNames[state] : "";
}

void Player::setAnimIndex(AnimFamily family, S32 index)
{
   if (family >= NumAnimFamilies)
      return;
   // Clamping here lets chooseAction add the index unchecked. In a family of four, 3 is kept while
   // 4 or -1 becomes 0, so the sum cannot run into the neighbouring family.
   mAnimIndex[family] = index >= 0 && index < gFamilySizes[family] ? index : 0;
}

S32 Player::getAnimState()
{
   Player* server = getServerObject();
   // The server copy's state wins when it can be reached; otherwise this copy's own state answers.
   return server ? server->mAnimState : mAnimState;
}

void Player::setAnimState(S32 state, F32 position)
{
   if (state < 0 || state >= NumAnimStates)
      return;
   const S32 old = mAnimState;
   // The state is stored before script hears of it. If the callback sets another state, the
   // playAnimState below reads that newer one, because chooseAction looks at mAnimState and not at
   // this call's argument.
   mAnimState = state;
   if (stateChangeCallback && state != old && mDataBlock)
   {
      Player* server = getServerObject();
      char id[16];
      strFormat(id, sizeof(id), "%d", S32(getId()));
      // Script may delete this player during the callback, so the reference is checked before any
      // member is used again.
      SimObjectPtr<Player> self(this);
      Con::executefObject(mDataBlock, "onAnimStateChange", id,
                          getAnimStateName(server && isGhost() ? server->mAnimState : state));
      if (!self)
         return;
   }
   // Reached for an unchanged state as well: setting the same state again skips the callback but
   // still offers the action to the thread.
   playAnimState(position);
}

void Player::playAnimState(F32 position)
{
   Player* target = isGhost() ? this : mClientObject;
   if (!target)
      return;
   bool forward = true;
   const S32 action = chooseAction(&forward);
   // A hit is forced so that a second one restarts the reaction. With a queued attack and combat
   // index 2 both hits choose 44 + 2 = 46, which setActionThread would otherwise ignore as already
   // playing.
   target->setActionThread(action, forward, position, getAnimState() == CombatHitState);
}

S32 Player::chooseAction(bool* forwardOut)
{
   Player* server = isGhost() ? getServerObject() : this;
   const S32 state = server ? server->mAnimState : mAnimState;
   const S32* index = server ? server->mAnimIndex : mAnimIndex;
   const bool inCombat = server ? server->mInCombat : mInCombat;
   const bool stunned = server ? server->mStunned : mStunned;

   S32 action = RootAction;
   bool forward = true;
   switch (state)
   {
   case IdleState:
      // Stun outranks combat. In combat with index 2, a queued attack gives 4 + 2 = 6 and no
      // queued attack gives 8 + 2 = 10.
      if (stunned)
         action = StunAction;
      else if (inCombat)
         action = (CombatHooks::playerAttackQueued(server) ? CombatRootAction : CombatIdleAction) + index[CombatFamily];
      else
         action = RootAction + index[IdleFamily];
      break;
   case MoveState:
   case ControllerState:
      action = RunAction + index[RunFamily];
      break;
   case DeathState:
      action = DeathAction;
      break;
   case RecoverState:
      action = GetUpAction;
      break;
   case TalkState:
      action = TalkAction;
      break;
   case ChangeableAnimState:
      action = ManualAction + index[ChangeableFamily];
      if (server && server->mChangeableAnimReverse)
      {
         forward = false;
         // The reverse request is used up by being read, so choosing an action has a side effect:
         // call this once per play, not as a query.
         server->mChangeableAnimReverse = false;
      }
      break;
   case CombatAnticipateState:
      action = AnticipateAction;
      break;
   case CombatAttackState:
      action = AttackAction + index[AttackFamily];
      break;
   case CombatSpecialAttackState:
      action = SpecialAttackAction + index[SpecialAttackFamily];
      break;
   case CombatTeamUpAttackState:
      action = TeamUpAction + index[TeamUpFamily];
      break;
   case CombatVictoryState:
      action = VictoryAction + index[VictoryFamily];
      break;
   case CombatBlockState:
      action = BlockAction + index[BlockFamily];
      break;
   case CombatThrowState:
      action = ThrowAction;
      break;
   case CombatHitState:
      action = (CombatHooks::playerAttackQueued(server) ? HitAction : CombatIdleHitAction) + index[CombatFamily];
      break;
   case CombatPowerupState:
      action = PowerupAction;
      break;
   // A state without a case keeps RootAction, played forward.
   default:
      break;
   }
   *forwardOut = forward;
   return action;
}

void Player::setActionThread(S32 action, bool forward, F32 position, bool force)
{
   // The action already set runs on undisturbed, so a new position or direction for it is ignored
   // as well, unless forced.
   if (action == mActionIndex && !force)
      return;
   if (action < 0 || action >= S32(PlayerData::NumActions))
   {
      Con::errorf("Player::setActionThread(%d): Player action out of range", action);
      return;
   }

   TSShapeInstance* instance = getShapeInstance();
   // Motion trails belong to the action being replaced. The ids return to -1 even when no shape is
   // there to remove them from.
   for (U32 i = 0; i < 4; ++i)
   {
      if (mMotionTrails[i] != -1 && instance)
         instance->removeMotionTrail(mMotionTrails[i]);
      mMotionTrails[i] = -1;
      if (mWeaponMotionTrails[i] != -1 && mDataBlock)
      {
         // Weapon trails live on the mounted image's shape, not the body's; a negative mount means
         // there is none.
         const S32 mount = mDataBlock->weaponMotionMountNumber[i];
         if (TSShapeInstance* image = mount >= 0 ? getImageShapeInstance(U32(mount)) : nullptr)
            image->removeMotionTrail(mWeaponMotionTrails[i]);
      }
      mWeaponMotionTrails[i] = -1;
   }

   // Leaving before mActionIndex changes means an action without a sequence is not recorded as
   // playing, and a later request for it is tried afresh.
   if (!mDataBlock || mDataBlock->actionList[action].sequence < 0 || !mActionThread || !instance)
      return;
   mActionIndex = action;
   mActionDone = false;
   mActionForward = forward;
   instance->setTimeScale(mActionThread, forward ? 1.0f : -1.0f);
   const S32 sequence = mDataBlock->actionList[action].sequence;
   // A negative position means the natural beginning: 0 forward, 1 in reverse, blended over 0.25
   // s. Any other is capped at 1 and reached almost at once.
   if (position >= 0.0f)
      instance->transitionToSequence(mActionThread, sequence, std::fmin(position, 1.0f), JumpSeconds, true);
   else
      instance->transitionToSequence(mActionThread, sequence, forward ? 0.0f : 1.0f, BlendSeconds, true);
}

void Player::animationDone(F32 dt)
{
   // A pause holds back both the thread's time and the end callback.
   if (PresentationHooks::isAnimationPaused())
      return;
   TSShapeInstance* instance = getShapeInstance();
   if (mActionThread && instance)
   {
      // The controlled character's run slows with a partly deflected stick.
      Player* server = getServerObject();
      if (server && server == dynamic_cast<Player*>(getControlPlayer()) &&
          server->mAnimState == ControllerState && !mInCombat && gPlayerStickMagnitude > 0.0f &&
          gPlayerStickMagnitude <= 1.0f)
         dt *= std::sqrt(gPlayerStickMagnitude);
      // The square root softens the slowdown: a stick at 0.25 runs the animation at half speed,
      // not a quarter.
      instance->advanceThreadTime(dt, mActionThread);
   }
   if (mActionIndex == NoAction || !mActionThread)
      return;
   const F32 end = mActionForward ? 1.0f : 0.0f;
   // The end counts only once the blend is over, and mActionDone keeps a finished action from
   // being reported every frame.
   if (mActionThread->getPosition() != end || mActionThread->isInTransition() || mActionDone)
      return;
   Player* server = getServerObject();
   if (!server)
   {
      mActionDone = true;
      return;
   }
   // The callback may delete either copy, so both are held by references that turn null.
   SimObjectPtr<Player> self(this);
   SimObjectPtr<Player> serverRef(server);
   if (mDataBlock)
   {
      char id[16];
      strFormat(id, sizeof(id), "%d", S32(server->getId()));
      Con::executefObject(mDataBlock, "animationDone", id);
   }
   if (!self)
      return;
   // The action is read after the callback, so the corpse is laid only if death is still the
   // current action.
   if (mActionIndex == DeathAction && serverRef)
      serverRef->layCorpseCapsule();
   mActionDone = true;
}

bool Player::isActuallyIdle()
{
   if (getAnimState() != IdleState)
      return false;
   // A thread still blending means the pose has not settled, so the idle state alone is not
   // enough. Without a shape the state decides.
   if (TSShapeInstance* instance = getShapeInstance())
      for (S32 i = 0; i < instance->getThreadCount(); ++i)
         if (instance->getThread(i)->isInTransition())
            return false;
   return true;
}

void Player::wakeUp()
{
   Player* client = isGhost() ? this : mClientObject;
   if (!client)
      return;
   client->stopEffectSlot(&client->mSleepEffectSlot);
   Player* server = client->getServerObject();
   // Only a player in DeathState gets up, so waking one in another state just stops the sleep
   // effect. The -1 starts the get-up action from its beginning.
   if (server && server->mAnimState == DeathState)
      server->setAnimState(RecoverState, -1.0f);
}
