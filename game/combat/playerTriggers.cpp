// The character's animation triggers: every frame the client copy asks its
// shape instance which named triggers its animations passed and acts on each
// known name in one fixed order (footsteps, props in the hand, state props,
// thrown items, particle effects, shakes, decals, trails, script calls,
// colour fades, frozen nodes), then on the hit moment that lets script apply
// an attack's damage.  Whatever changes the simulated world (images, state
// props, thrown items, script callbacks) is done on, or on behalf of, the
// server copy; what is seen (emitters, trails, decals, shakes) on the
// client copy.  The combat sounds placed in the same animations play here
// too.
//
// The names are fixed, so each is hashed once: a frame asks about 85 of
// them for every character.  A trigger that fired is handled once per frame
// however often it was passed (the shape instance keeps one bit per trigger
// slot); names asked for in a loop are handled once per slot that fired.
// Every call into script may delete either copy or change the datablock, so
// what is touched afterwards is looked up again.
#include "audio/soundSystem.h"
#include "console/console.h"
#include "core/stringTable.h"
#include "game/combat/attack.h"
#include "game/combat/combatDirector.h"
#include "game/combat/combatMethods_local.h"
#include "game/combat/gameState.h"
#include "game/combat/weaponData.h"
#include "game/fx/particleEmitterData.h"
#include "game/fx/stateProp.h"
#include "game/fx/statePropInstance.h"
#include "game/player.h"
#include "game/playerData.h"
#include "game/playerScriptTable.h"
#include "game/shapeBaseImageData.h"
#include "math/mOrientation.h"
#include "math/mRandom.h"
#include "physics/vode.h"
#include "platform/formatNumber.h"
#include "platform/platform.h"
#include "render/toonColor.h"
#include "sceneGraph/decalData.h"
#include "sceneGraph/decalManager.h"
#include "ts/tsShapeInstance.h"

#include <algorithm>
#include <cstdio>

using CombatMethods::findArgument;

namespace {

/// A trigger name with its hash, made once.
struct TriggerName
{
   // Static objects of this type are built at startup, so the per-frame checks compare integers
   // and never hash a string. The conversion is explicit, so a bare string cannot turn into a hash
   // unnoticed in the middle of a frame.
   explicit TriggerName(const char* text) : hash(TSShape::animTriggerNameHash(text)) {}
   S32 hash;
};

const TriggerName LeftStep("leftStep");
const TriggerName RightStep("rightStep");
const TriggerName MountPropOn("mountPropOn");
const TriggerName MountPropOff("mountPropOff");
const TriggerName AltMountPropOn("altMountPropOn");
const TriggerName AltMountPropOff("altMountPropOff");
const TriggerName MountStateProp("mountStateProp");
const TriggerName UnmountStateProp("unmountStateProp");
const TriggerName SetStatePropState("setStatePropState");
const TriggerName ThrowItem("throwItem");
const TriggerName Boom("boom");
const TriggerName GenericAttack("genericAttack");
const TriggerName GenericParticleEffect("genericParticleEffect");
const TriggerName StopGenericParticleEffect("stopGenericParticleEffect");
const TriggerName BloodPool("bloodPool");
const TriggerName BrannocDarkSteamEffect("BrannocDarkSteamEffect");
const TriggerName Shake("shake");
const TriggerName SpecialAttackShake("specialAttackShake");
const TriggerName GRStomp("GRStomp");
const TriggerName LeftHandAttack("leftHandAttack");
const TriggerName RightHandAttack("rightHandAttack");
const TriggerName RightHandDING("rightHandDING");
const TriggerName StartTrail("startTrail");
const TriggerName EndTrail("endTrail");
const TriggerName StartWeaponTrail("startWeaponTrail");
const TriggerName EndWeaponTrail("endWeaponTrail");
const TriggerName DoScriptCall("doScriptCall");
const TriggerName ColorAdjustment("colorAdjustment");
const TriggerName StopMount0("stopMount0");
const TriggerName RestartMount0("restartMount0");
const TriggerName StopCurrentLockNode("stopCurrentLockNode");
const TriggerName RestartCurrentLockNode("restartCurrentLockNode");
const TriggerName Hit("hit");
const TriggerName LastHit("lastHit");

/// The combat sound triggers: "combatSoundTrigger0" to 24,
/// "interruptibleSoundTrigger0" to 24 and "combatHitSoundTrigger0" to 3.
struct SoundTriggerNames
{
   S32 combat[PlayerData::NumCombatSounds];
   S32 interruptible[PlayerData::NumCombatSounds];
   S32 hit[PlayerData::NumHitSounds];

   // Index i here is the same i that updateVisibleEffects uses for the datablock's sound tables,
   // so the name's number selects the sound. The longest name, "interruptibleSoundTrigger24",
   // takes 27 characters and a terminator, well within the 64 byte buffer.
   SoundTriggerNames()
   {
      char name[64];
      char number[12];
      for (U32 i = 0; i < PlayerData::NumCombatSounds; ++i)
      {
         formatInteger(number, sizeof(number), S32(i));
         strCopyList(name, sizeof(name), "combatSoundTrigger", number, nullptr);
         combat[i] = TSShape::animTriggerNameHash(name);
         strCopyList(name, sizeof(name), "interruptibleSoundTrigger", number, nullptr);
         interruptible[i] = TSShape::animTriggerNameHash(name);
      }
      for (U32 i = 0; i < PlayerData::NumHitSounds; ++i)
      {
         formatInteger(number, sizeof(number), S32(i));
         strCopyList(name, sizeof(name), "combatHitSoundTrigger", number, nullptr);
         hit[i] = TSShape::animTriggerNameHash(name);
      }
   }
};
const SoundTriggerNames SoundTriggers;

const char* const BlockImpactSound = "dovik_ep2/permanent/Animation/gen_impact_block";

/// Image slots of the props animations put in the hand.
constexpr U32 MainPropSlot = 1;
constexpr U32 AltPropSlot = 0;
/// Walkable ground, where pools and stomps land.
constexpr U32 GroundCategory = 0x200;
/// Attack results of a blow that did not land.
constexpr S32 BlockedResult = 2;
constexpr S32 CounteredResult = 3;

bool isSet(const char* text) { return text && text[0]; }

// The result is never null, so it can go straight to a %s in a warning.
const char* nameOf(SimObject* object) { return object && object->getName() ? object->getName() : ""; }

// Taking the array by reference lets sizeof see its real length. A 32 bit id needs at most 11
// characters and the terminator. The returned pointer is the caller's own buffer, so it lasts only
// as long as that buffer does.
const char* idText(SimObject* object, char (&buffer)[16])
{
   strFormat(buffer, sizeof(buffer), "%d", S32(object->getId()));
   return buffer;
}

S32 findNode(TSShape* shape, const char* name)
{
   // The lookup takes two steps: the text gives an index into the shape's name table, and that
   // index gives the node. A null shape, an empty name, an unknown name and a name that belongs to
   // no node all end as a negative result.
   if (!shape || !isSet(name))
      return -1;
   const S32 nameIndex = shape->findName(name);
   return nameIndex < 0 ? -1 : shape->findNode(nameIndex);
}

/// A trigger argument that must be an index below count: -1 otherwise.
S32 indexArgument(const char* text, S32 fallback, S32 count)
{
   // The fallback stands in only for a missing argument, and it is range checked like any other
   // value. With fallback 0 and count 4, no argument gives 0, "3" gives 3, and "4" or "-1" gives
   // -1.
   const S32 value = isSet(text) ? strToInt(text) : fallback;
   return value >= 0 && value < count ? value : -1;
}

bool anyThreadInTransition(TSShapeInstance* instance)
{
   // The null test sits in the loop condition, so a missing instance counts as having no thread in
   // transition.
   for (S32 i = 0; instance && i < instance->getThreadCount(); ++i)
      if (instance->getThread(i)->isInTransition())
         return true;
   return false;
}

ColorF trailColor(const ColorI& color)
{
   return ColorF(color.red / 255.0f, color.green / 255.0f, color.blue / 255.0f, color.alpha / 255.0f);
}

/// The node's world transform on a character's animated shape.
MatrixF nodeWorldTransform(Player* player, S32 node)
{
   TSShapeInstance* instance = player->getShapeInstance();
   MatrixF local;
   instance->getNodeTransform(&local, node);
   // The node's position is in the shape's unscaled space, so it is scaled before the character's
   // transform is applied. On a character scaled by 2, a node 1.5 above the origin ends up 3 above
   // it. Only the position is scaled; the node's axes are left as they are.
   local.setPosition(local.getPosition() * player->getScale());
   MatrixF world;
   world.mul(player->getRenderTransform(), local);
   return world;
}

void mountImageNamed(Player* player, const char* name, U32 slot)
{
   // An empty or unknown name returns before the slot is touched. A caller that wants the hand
   // empty in that case must unmount first.
   ShapeBaseImageData* image = isSet(name) ? findArgument<ShapeBaseImageData>(name) : nullptr;
   if (!image)
      return;
   NetStringHandle skin;
   player->mountImage(image, slot, true, skin);
}

StatePropInstance* statePropAt(Player* player, const char* mountPoint)
{
   // The mount point arrives as the trigger's text. The result is null for a missing argument, for
   // an empty mount point, and for a mounted object that is not a StatePropInstance.
   if (!isSet(mountPoint))
      return nullptr;
   MountedStateProp* prop = player->findStatePropInstance(strToInt(mountPoint));
   return prop ? dynamic_cast<StatePropInstance*>(prop->getPropObject()) : nullptr;
}

} // namespace

// --- the dispatcher --------------------------------------------------------------------------

void Player::dispatchAnimTriggers()
{
   // This runs on the client copy: "this" supplies nodes, emitters and trails, while "server" is
   // the copy whose images and props change. Both are needed, so a character missing either one is
   // skipped for the frame.
   TSShapeInstance* instance = getShapeInstance();
   Player* server = getServerObject();
   // Nothing fired: no row below would act.
   if (!instance || !server || !mDataBlock || !instance->anyFiredTrigger())
      return;
   // These references turn null when their object is deleted, which the raw pointers "this" and
   // "server" cannot show. They must be taken before the first call that can reach script.
   SimObjectPtr<Player> self(this);
   SimObjectPtr<Player> serverRef(server);
   StringTableEntry a = nullptr;
   StringTableEntry b = nullptr;
   // After a call into script: whether both copies and their shape remain.
   auto stillHere = [&]() {
      // The order of the tests matters: self comes first because mDataBlock and getShapeInstance
      // belong to an object that may be gone. On success the instance is fetched again, since a
      // datablock change can replace it and fired() reads through this variable.
      if (!self || !serverRef || !mDataBlock || !getShapeInstance())
         return false;
      // The raw server pointer needs no refresh, because serverRef has just shown that the same
      // object still exists.
      instance = getShapeInstance();
      return true;
   };
   auto fired = [&](const TriggerName& name, bool clear = true) {
      // Clearing both arguments first keeps those of the previous trigger from being taken for
      // this one's. Each call overwrites a and b, so an argument needed after the next fired() has
      // to be copied. Clearing the fired bit is also what lets the while loops below come to an
      // end.
      a = b = nullptr;
      return instance->checkAnimTriggerByHash(name.hash, clear, &a, &b);
   };
   // An emitter datablock started at a node of the character's own shape.
   auto startEmitter = [&](const char* emitterName, const char* nodeName) {
      auto* data = isSet(emitterName) ? findArgument<NewParticleEmitterDataBlock>(emitterName) : nullptr;
      const S32 node = findNode(mDataBlock->getShape(), nodeName);
      if (data && node >= 0)
         attachEmitter(data, node, nullptr, nullptr, true, -1, false);
   };

   // The left step wins when both fired, and the right one is then not even asked for. The
   // offset's sign picks the side: a decalOffset of 0.2 passes -0.2 for the left foot and 0.2 for
   // the right.
   if (fired(LeftStep))
      placeFootstep(true, false, -mDataBlock->decalOffset);
   else if (fired(RightStep))
      placeFootstep(false, true, mDataBlock->decalOffset);

   if (!isHidden())
   {
      updateVisibleEffects();
      if (!stillHere())
         return;
   }

   // Images tell script of their mounting ("onMount", "onUnmount").
   if (fired(MountPropOn))
   {
      // The slot is emptied before the new name is looked up, so an empty or unknown prop name
      // leaves the hand empty and the old prop does not stay in it. The name is read from the
      // server copy only after the unmount callback has run, so a change made by script there
      // takes effect.
      server->unmountImage(MainPropSlot);
      if (!stillHere())
         return;
      mountImageNamed(server, server->mCurrentMountPropName, MainPropSlot);
      if (!stillHere())
         return;
   }
   if (fired(MountPropOff))
   {
      // Any argument at all means the hand stays empty; without one, the persistent prop goes back
      // into the slot. equipWeapon sets that name for a persistent weapon, and
      // setPersistentPropName sets it directly.
      const bool keepEmpty = isSet(a);
      server->unmountImage(MainPropSlot);
      if (!stillHere())
         return;
      if (!keepEmpty)
         mountImageNamed(server, server->mPersistentPropName, MainPropSlot);
      if (!stillHere())
         return;
   }
   if (fired(AltMountPropOn))
   {
      mountImageNamed(server, server->mAltCurrentMountPropName, AltPropSlot);
      if (!stillHere())
         return;
   }
   if (fired(AltMountPropOff))
   {
      server->unmountImage(AltPropSlot);
      if (!stillHere())
         return;
   }

   if (fired(MountStateProp))
   {
      // The first argument names the StateProp datablock and the second gives the mount point.
      const StringTableEntry mountPoint = b;
      StateProp* data = isSet(a) ? findArgument<StateProp>(a) : nullptr;
      // Script creates the instance and answers with text that findArgument resolves to the
      // object. A missing datablock gives an empty answer, so it reaches the same warning as a
      // script that made nothing or a mount point out of range.
      const char* answer = data ? Con::executefObject(data, "createStateProp", a) : "";
      if (!stillHere())
         return;
      auto* prop = isSet(answer) ? findArgument<StatePropInstance>(answer) : nullptr;
      const S32 point = isSet(mountPoint) ? strToInt(mountPoint) : -1;
      if (prop && point >= 0 && point < S32(ShapeBaseData::MaxMountNodes))
         server->mountStateProp(prop, U32(point));
      else
         Con::warnf("No prop found for mountStateProp animation trigger for %s", nameOf(server));
   }
   if (fired(UnmountStateProp))
   {
      if (StatePropInstance* prop = statePropAt(server, a))
      {
         char id[16];
         // The prop leaves its mount point before script is told to delete it, so the character no
         // longer holds it when it goes. The id text is made before the call, while the prop still
         // exists.
         prop->unmount();
         Con::executefObject(mDataBlock, "deleteStateProp", idText(prop, id));
         if (!stillHere())
            return;
      }
      else
         Con::warnf("No prop found for unmountStateProp animation trigger for %s", nameOf(server));
   }
   if (fired(SetStatePropState))
   {
      const StringTableEntry state = b;
      if (StatePropInstance* prop = statePropAt(server, a))
      {
         prop->setStateName(state ? state : "");
         if (!stillHere())
            return;
      }
      else
         Con::warnf("No prop found for setStatePropState animation trigger for %s", nameOf(server));
   }

   if (fired(ThrowItem))
   {
      // The position is taken while the item is still in the hand, and the image is removed before
      // script makes the thrown one, so the two are not held and thrown at once. Script gets the
      // position as "x y z" text together with the server copy's id.
      MatrixF mount;
      getMountTransform(MainPropSlot, &mount);
      const Point3F at = mount.getPosition();
      char position[100];
      strFormat(position, sizeof(position), "%g %g %g", at.x, at.y, at.z);
      server->unmountImage(MainPropSlot);
      if (!stillHere())
         return;
      char id[16];
      Con::executefObject(mDataBlock, "throwItem", idText(server, id), position);
      if (!stillHere())
         return;
   }

   if (fired(Boom))
      startEmitter("Exp3", "mount1");
   if (fired(GenericAttack) && isSet(mDataBlock->meleeHitEffect) && isSet(mDataBlock->genericHitNode))
      startEmitter(mDataBlock->meleeHitEffect, mDataBlock->genericHitNode);
   while (fired(GenericParticleEffect))
   {
      // Effects are numbered from 1, and a trigger without an argument means effect 1. The range
      // test is needed here as well as in beginAttackEffect, because n - 1 also indexes the array
      // being written: effect 3 is kept in element 2.
      const S32 n = isSet(a) ? strToInt(a) : 1;
      if (n >= 1 && n <= S32(NumAttackEffects))
         mAttackEffectSlots[n - 1] = beginAttackEffect(n);
   }
   // Stops are handled after starts, so an effect started and stopped in the same frame ends up
   // stopped.
   if (fired(StopGenericParticleEffect))
      stopAttackEffect(isSet(a) ? strToInt(a) : 1);

   // The trigger is asked for first, so it is used up even when the character still has hit
   // points; a pool is not laid later from an old trigger.
   if (fired(BloodPool) && server->getHitPoints() <= 0 && isSet(mDataBlock->bloodPoolDecal))
   {
      const S32 node = findNode(mDataBlock->getShape(), mDataBlock->bloodPoolNode);
      auto* decal = findArgument<DecalData>(mDataBlock->bloodPoolDecal);
      vode::RayCastResult ground;
      if (node >= 0 && decal && gDecalManager)
      {
         // The ray starts slightly above the node so that a node lying exactly on the ground still
         // finds it. With the node at height 1.5 it runs from 1.51 down to -0.49; ground further
         // below gets no pool.
         const Point3F top = nodeWorldTransform(this, node).getPosition() + Point3F(0.0f, 0.0f, 0.01f);
         if (vode::castRay(&ground, top, top - Point3F(0.0f, 0.0f, 2.0f), GroundCategory, server))
         {
            // Both tilt limits are 90 degrees from vertical and the heading is free over the full
            // circle, so the direction is horizontal and random. Pools from the same decal are
            // therefore turned differently.
            const Point3F up = randomDirInCone(Point3F(0.0f, 0.0f, 1.0f), 90.0f, 90.0f, 0.0f, 360.0f);
            gDecalManager->addDecal(ground.point, up, ground.normal, decal, mDataBlock->getRandomBloodColor());
         }
      }
   }
   if (fired(BrannocDarkSteamEffect))
   {
      startEmitter("BrannocDarkSteamEffect", "Rwrist_JNT");
      startEmitter("BrannocDarkSteamEffect", "Lwrist_JNT");
   }

   // A special attack's shake waits while a plain shake plays this frame.
   if (fired(Shake))
      startCameraShake(a);
   else if (fired(SpecialAttackShake))
   {
      // The trigger has already been cleared, so without a director or a full damage special
      // attack the shake is dropped, not postponed.
      CombatDirector* director = CombatDirector::getCurrent();
      if (director && director->isFullDamageSpecialAttack)
         startCameraShake(a);
   }

   if (fired(GRStomp))
   {
      const S32 node = findNode(mDataBlock->getShape(), "Lankle_JNT");
      auto* decal = findArgument<DecalData>("GRFoot");
      vode::RayCastResult ground;
      if (node >= 0)
      {
         // The ray reaches from 2 above the ankle to 20 below it, so a raised foot still finds the
         // ground. The decal goes 7 units behind the hit point along the ankle's forward axis,
         // which is why that axis is normalized. With the ankle at (10, 20, 3), forward (0, 1, 0)
         // and ground at height 0, it lands at (10, 13, 0).
         const MatrixF ankle = nodeWorldTransform(this, node);
         Point3F forward = ankle.getColumn3(1);
         forward.normalize();
         const Point3F top = ankle.getPosition() + Point3F(0.0f, 0.0f, 2.0f);
         const Point3F bottom = ankle.getPosition() - Point3F(0.0f, 0.0f, 20.0f);
         if (decal && gDecalManager && vode::castRay(&ground, top, bottom, GroundCategory, server))
            gDecalManager->addDecal(ground.point - forward * 7.0f, -forward, ground.normal, decal,
                                    ColorF(0.0f, 0.0f, 0.0f, 1.0f));
      }
   }
   // The left hand is Mount1 and the right hand Mount0. An empty effect name needs no test here,
   // because startEmitter ignores it.
   if (fired(LeftHandAttack))
      startEmitter(mDataBlock->meleeHitEffect, "Mount1");
   if (fired(RightHandAttack))
      startEmitter(mDataBlock->meleeHitEffect, "Mount0");
   if (fired(RightHandDING))
      startEmitter(mDataBlock->meleeDINGEffect, "Mount0");

   while (fired(StartTrail))
   {
      const S32 n = indexArgument(a, 0, S32(PlayerData::NumMotionTrails));
      // A handle of -1 means no trail is running. A second start while one runs is ignored,
      // because overwriting the handle would leave the first trail with nothing to remove it by. A
      // start refused during a transition is lost, since fired() has already cleared its bit.
      if (n < 0 || !isSet(mDataBlock->motionNode0[n]) || anyThreadInTransition(instance) ||
          mMotionTrails[n] != -1)
         continue;
      TSShape* shape = mDataBlock->getShape();
      mMotionTrails[n] = instance->addMotionTrail(
          findNode(shape, mDataBlock->motionNode0[n]), findNode(shape, mDataBlock->motionNode1[n]),
          trailColor(mDataBlock->motionColor[n]), mDataBlock->motionTextureName[n], mDataBlock->motionLifetime[n]);
   }
   while (fired(EndTrail))
   {
      const S32 n = indexArgument(a, 0, S32(PlayerData::NumMotionTrails));
      if (n >= 0 && mMotionTrails[n] != -1)
      {
         instance->removeMotionTrail(mMotionTrails[n]);
         mMotionTrails[n] = -1;
      }
   }
   // The number is passed unchecked because startWeaponTrail does its own range test.
   while (fired(StartWeaponTrail))
      startWeaponTrail(isSet(a) ? strToInt(a) : 0);
   while (fired(EndWeaponTrail))
   {
      const S32 n = indexArgument(a, 0, S32(PlayerData::NumMotionTrails));
      if (n < 0 || mWeaponMotionTrails[n] == -1)
         continue;
      // The trail lives on the mounted image's shape instance, not on the character's. If that
      // image is gone there is nothing to remove it from, but the handle must still be reset
      // below, or startWeaponTrail would refuse this trail from then on.
      const S32 mount = mDataBlock->weaponMotionMountNumber[n];
      if (TSShapeInstance* image =
              mount >= 0 && mount < S32(MaxMountedImages) ? getImageShapeInstance(U32(mount)) : nullptr)
         image->removeMotionTrail(mWeaponMotionTrails[n]);
      mWeaponMotionTrails[n] = -1;
   }

   // Script gets the server copy, the one it talks to.
   while (fired(DoScriptCall))
   {
      // The argument is itself the name of the script method called on the datablock. The called
      // script may replace the shape, so the loop goes on only after stillHere() has refreshed the
      // instance it asks.
      if (!isSet(a))
         continue;
      char id[16];
      Con::executefObject(mDataBlock, a, idText(server, id));
      if (!stillHere())
         return;
   }

   while (fired(ColorAdjustment))
   {
      const S32 n = indexArgument(a, 0, S32(PlayerData::NumColorAdjustments));
      const char* text = n >= 0 ? mDataBlock->colorAdjustments[n] : nullptr;
      char letter = 0;
      F32 v[4] = {};
      // An entry is one letter and four numbers, and all five must parse. "s 0 1 0.5 2" calls
      // setToonSaturationFade(0, 1, 0.5, 2), while "s 0 1" is skipped, as is a letter other than
      // i, s or h.
      if (!isSet(text) || std::sscanf(text, "%c %g %g %g %g", &letter, &v[0], &v[1], &v[2], &v[3]) != 5)
         continue;
      if (letter == 'i')
         setToonIntensityFade(v[0], v[1], v[2], v[3]);
      else if (letter == 's')
         setToonSaturationFade(v[0], v[1], v[2], v[3]);
      else if (letter == 'h')
         setToonHueFade(v[0], v[1], v[2], v[3]);
   }

   // Frozen nodes are the server copy's, sent to every client; this copy
   // follows at once.
   auto freezeNode = [&](S32 node, bool stop) {
      server->setNodeStationary(node, stop);
      setNodeStationary(node, stop);
   };
   // When stop and restart fire in the same frame the stop wins.
   if (fired(StopMount0))
      freezeNode(getMountNode(0), true);
   else if (fired(RestartMount0))
      freezeNode(getMountNode(0), false);
   if (fired(StopCurrentLockNode))
      freezeNode(server->mLockdownNode, true);
   else if (fired(RestartCurrentLockNode))
      freezeNode(server->mLockdownNode, false);

   // The hit moment.
   const bool hit = fired(Hit);
   // The argument that decides whether guns fire: the last hit's when one
   // fired, else the hit's.
   StringTableEntry hitArgument = a;
   // The last hit is only looked at here, so its bit survives the script calls and its argument
   // can be asked for again afterwards. This call also resets a, which is why the plain hit's
   // argument was copied first.
   const bool lastHit = fired(LastHit, false);
   if (!hit && !lastHit)
      return;
   // One of three callbacks is chosen: a combat opponent hears of every hit, a prop opponent only
   // of the last one, and with neither the non-combat callback runs. A plain hit on a prop calls
   // nothing but still goes on to the gun test.
   if (server->mOpponent)
      Con::executefObject(mDataBlock, "onHitOpponent", lastHit ? "true" : "false", "0");
   else if (server->mOpponentProp && lastHit)
   {
      char id[16];
      Con::executefObject(mDataBlock, "onHitProp", idText(server->mOpponentProp, id));
   }
   else if (!server->mOpponentProp)
   {
      char id[16];
      Con::executefObject(mDataBlock, "nonCombatOnHitProp", idText(server, id));
   }
   // This test stands apart from stillHere() because the two failures need different endings. With
   // this copy deleted, no member may be touched, not even to clear triggers.
   if (!self)
      return;
   if (!stillHere())
   {
      // This copy survived but its server copy, datablock or shape did not. Any shape that remains
      // has its triggers cleared, so the last hit, which was not cleared when read, is not handled
      // again.
      if (TSShapeInstance* shape = getShapeInstance())
         shape->clearTriggerStates();
      return;
   }
   if (lastHit)
   {
      fired(LastHit, false);
      hitArgument = a;
   }
   if (!isSet(hitArgument))
   {
      // Firing a gun calls script that may delete the weapon, the server copy or this one. The
      // weapon is therefore held by a reference tested on every pass, and serverRef and self are
      // tested around each call.
      SimObjectPtr<WeaponData> weapon(dynamic_cast<WeaponData*>(server->mWeapon.getObject()));
      // The guns are the state props on mount points 0 and 1. A point with no prop, or whose prop
      // has no datablock, is passed over, so a single gun works on either point.
      for (S32 point = 0; weapon && weapon->isGun && point < 2; ++point)
      {
         MountedStateProp* mounted = serverRef ? serverRef->findStatePropInstance(point) : nullptr;
         auto* prop = mounted ? dynamic_cast<StatePropInstance*>(mounted->getPropObject()) : nullptr;
         if (!prop || !prop->getProp())
            continue;
         char id[16];
         Con::executefObject(prop->getProp(), "fireGun", idText(prop, id));
         if (!self)
            return;
      }
   }
   // This drops the last hit's remaining bit along with whatever other triggers are still set.
   // Frames without a hit returned earlier and do not come here.
   if (TSShapeInstance* shape = self ? getShapeInstance() : nullptr)
      shape->clearTriggerStates();
}

// --- operations of the dispatcher --------------------------------------------------------

S32 Player::beginAttackEffect(S32 n)
{
   // The result is the emitter's slot, which the caller keeps for stopAttackEffect, or -1 when
   // nothing was started: a number out of range, an unknown effect or a missing node.
   if (!mDataBlock || n < 1 || n > S32(NumAttackEffects))
      return -1;
   const PlayerData::GenericParticleAttack& attack = mDataBlock->genericParticleAttack[n - 1];
   auto* data = isSet(attack.effect) ? findArgument<NewParticleEmitterDataBlock>(attack.effect) : nullptr;
   const S32 node = findNode(mDataBlock->getShape(), attack.node);
   if (!data || node < 0)
      return -1;
   Point3F direction = attack.direction;
   bool useNodeOrientation = attack.useNodeOrientation;
   if (attack.orientToTarget)
   {
      // Without a director or its opponent the datablock's direction stays.
      CombatDirector* director = CombatDirector::getCurrent();
      if (auto* target = director ? dynamic_cast<SceneObject*>(director->opponent.getObject()) : nullptr)
      {
         // The direction becomes a unit vector from this character to the opponent. From (1, 1, 0)
         // to (4, 5, 0) the difference is (3, 4, 0), its length 5 and the result (0.6, 0.8, 0). At
         // the same position the length is 0 and the division is skipped. The node's orientation
         // is switched off because this direction is already in world space.
         direction = target->getPosition() - getPosition();
         const F32 length = direction.len();
         if (length > 0.0f)
            direction /= length;
         useNodeOrientation = false;
      }
   }
   const Point3F offset = attack.nodeOffset;
   return attachEmitter(data, node, &direction, &offset, useNodeOrientation, -1, attack.useBloodColor);
}

void Player::stopAttackEffect(S32 n)
{
   if (n < 1 || n > S32(NumAttackEffects))
      return;
   // A reference, so that the reset at the end reaches the member. The emitter is told to stop
   // emitting and is not deleted here. The slot is forgotten even when the hook is not set, which
   // makes a second stop do nothing.
   S32& slot = mAttackEffectSlots[n - 1];
   if (slot < 0)
      return;
   if (mEmitterSlots[slot].emitter && smEffectHooks.setEmitting)
      smEffectHooks.setEmitting(mEmitterSlots[slot].emitter, false);
   slot = -1;
}

void Player::startWeaponTrail(S32 n)
{
   if (!mDataBlock || n < 0 || n >= S32(PlayerData::NumMotionTrails) || !isSet(mDataBlock->weaponMotionNode0[n]) ||
       mWeaponMotionTrails[n] != -1)
      return;
   // The mount number picks which held image carries the trail, and the nodes are then looked up
   // in that image's shape. The transition test likewise looks at the image's threads, not the
   // character's.
   const S32 mount = mDataBlock->weaponMotionMountNumber[n];
   TSShapeInstance* image = mount >= 0 && mount < S32(MaxMountedImages) ? getImageShapeInstance(U32(mount)) : nullptr;
   if (!image || anyThreadInTransition(image))
      return;
   TSShape* shape = image->getShape();
   mWeaponMotionTrails[n] = image->addMotionTrail(
       findNode(shape, mDataBlock->weaponMotionNode0[n]), findNode(shape, mDataBlock->weaponMotionNode1[n]),
       trailColor(mDataBlock->weaponMotionColor[n]), mDataBlock->weaponMotionTextureName[n],
       mDataBlock->weaponMotionLifetime[n]);
}

// --- combat sounds -----------------------------------------------------------------------

namespace {

/// The weapon level (0 to 2) whose sounds a character plays: a party
/// member's current weapon as the game state records it, else the first.
U32 soundLevel(Player* server)
{
   const GameState* state = GameState::instance;
   if (!state)
      return 0;
   // The game state counts weapons from 1 and the sound tables from 0. The clamp keeps an unset or
   // too large number inside the tables: 0 becomes 1 and gives level 0, and with three levels 5
   // becomes 3 and gives level 2.
   S32 weapon = 1;
   if (server->isOskel())
      weapon = state->OskelCurrentWeapon;
   else if (server->isPrane())
      weapon = state->PraneCurrentWeapon;
   else if (server == gRegisteredPC)
      weapon = state->PlayerCurrentWeapon;
   weapon = std::clamp(weapon, 1, S32(PlayerData::NumWeaponLevels));
   return U32(weapon - 1);
}

} // namespace

void Player::updateVisibleEffects()
{
   TSShapeInstance* instance = getShapeInstance();
   Player* server = getServerObject();
   if (!instance || !server || !mDataBlock)
      return;
   const U32 level = soundLevel(server);
   const Point3F position = getPosition();
   for (U32 i = 0; i < PlayerData::NumCombatSounds; ++i)
   {
      const char* sound = mDataBlock->combatSound[i][level];
      // The sound is tested before the trigger, so a trigger without a sound at this level is not
      // cleared here. These sounds are placed at the character's position, and several may start
      // in one frame.
      if (isSet(sound) && instance->checkAnimTriggerByHash(SoundTriggers.combat[i], true))
         SoundSystem::playEvent(sound, &position);
   }
   for (U32 i = 0; i < PlayerData::NumCombatSounds; ++i)
   {
      const char* sound = mDataBlock->interruptibleSound[i][level];
      // All interruptible sounds share the one slot kept in mInterruptibleSound, and the hit
      // sounds below use it too.
      if (isSet(sound) && instance->checkAnimTriggerByHash(SoundTriggers.interruptible[i], true))
         SoundSystem::playEventInSlot(sound, mInterruptibleSound);
   }
   // The attack is read from the server copy. With no current attack the blow counts as landed, so
   // the ordinary hit sound is chosen.
   auto* attack = dynamic_cast<Attack*>(server->mCurrentAttack.getObject());
   const bool blocked = attack && (attack->blockResult == BlockedResult || attack->blockResult == CounteredResult);
   for (U32 i = 0; i < PlayerData::NumHitSounds; ++i)
   {
      if (!instance->checkAnimTriggerByHash(SoundTriggers.hit[i], true))
         continue;
      if (blocked)
      {
         // A blocked blow always has something to play, since the general impact sound stands in
         // for an empty entry. A landed blow without a sound stays silent.
         const char* sound = mDataBlock->combatBlockSound[i][level];
         SoundSystem::playEventInSlot(isSet(sound) ? sound : BlockImpactSound, mInterruptibleSound);
      }
      else if (isSet(mDataBlock->combatHitSound[i][level]))
         SoundSystem::playEventInSlot(mDataBlock->combatHitSound[i][level], mInterruptibleSound);
   }
}

// --- script methods ----------------------------------------------------------------------

PlayerMethod(StopGenericParticleEffect, void)
{
   // Script's number goes straight through, without the default of 1 that the animation trigger
   // has; anything outside the valid effect numbers does nothing.
   if (Player* copy = object->getEffectsCopy())
      copy->stopAttackEffect(strToInt(argv[2]));
}

PlayerMethod(StartTriggerSpew, void)
{
   // The setting is made on the object script named and on its effects copy, because each has its
   // own shape instance and the dispatcher reads the client's.
   if (TSShapeInstance* instance = object->getShapeInstance())
      instance->setDebugTriggers(true);
   Player* copy = object->getEffectsCopy();
   if (TSShapeInstance* instance = copy ? copy->getShapeInstance() : nullptr)
      instance->setDebugTriggers(true);
}

namespace {

const struct RegisterTriggerDispatcher
{
   // Constructing the one static object below installs the dispatcher as a hook at startup.
   // Player's own code can then call through the pointer without depending on the combat code.
   RegisterTriggerDispatcher()
   {
      Player::smDispatchAnimTriggers = [](Player* player) { player->dispatchAnimTriggers(); };
   }
} gRegisterTriggerDispatcher;

} // namespace
