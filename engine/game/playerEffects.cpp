// What a character shows and plays of itself: particle effects in its eight
// emitter slots (blood, sleep, stun, hypnosis, generic sprays), camera
// shakes, decals under it and footprints, footfall sounds by the surface
// walked on, and joint positions.  Effects are visible things, so they run
// on the character's client copy; a call on the server copy acts on it and
// does nothing when there is none.  The emitters themselves belong to the
// particle system, a layer above, which fills in smEffectHooks.
#include "game/player.h"

#include "audio/soundSystem.h"
#include "console/console.h"
#include "console/scriptVectors.h"
#include "game/cameraFX.h"
#include "game/playerScriptTable.h"
#include "game/shapeBaseImageData.h"
#include "math/mOrientation.h"
#include "math/mRandom.h"
#include "physics/vode.h"
#include "platform/platform.h"
#include "sceneGraph/decalData.h"
#include "sceneGraph/decalManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Turns hits, character states, footsteps and script calls into emitters, decals and sounds. An
// effect's name is looked up as a datablock, its joint name becomes a node index, and
// attachEmitter or attachConstantEmitter packs both into an EmitterSlot description for the hook
// stored here. The hook's result comes back as the slot index, with -1 for failure, which later
// calls use to stop the spray. Many effects are started through getEffectsCopy(), so the slots and
// the remembered indices belong to that copy rather than to the object called.
Player::EffectHooks Player::smEffectHooks;

namespace {

/// All eight world categories of the physics layer.
constexpr U32 WorldRayMask = 0xff;
/// The decal-receiving surfaces footprints are laid on.
constexpr U32 FootprintRayMask = 0x200;

// Played when the ground carries none of the flags in FootfallSurfaces, so a surface without a
// listed flag still makes a sound.
const char* const FootfallConcrete = "dovik_ep2/permanent/Global/footfall_concrete";

// Pairs one bit of a ray hit's categoryBits with a footfall sound. Order in the table below is
// priority: flags 0x48 match both 0x08 and 0x40, and grass wins because its row comes first.
struct FootfallSurface
{
   U32 flag;
   // Event name handed as it is to SoundSystem::playEventAtTransform.
   const char* event;
};
/// The first surface flag present picks the footfall.
constexpr FootfallSurface FootfallSurfaces[] = {
    {0x04, "dovik_ep2/permanent/Global/footfall_dirt"},
    {0x08, "dovik_ep2/permanent/Global/footfall_grass"},
    {0x10, "dovik_ep2/permanent/Global/footfall_water"},
    {0x20, "dovik_ep2/permanent/Global/footfall_wood"},
    {0x40, "dovik_ep2/permanent/Global/footfall_metal"},
};

// Gives an empty string for an unnamed object, because passing a null pointer to a %s format is
// undefined.
const char* nameOf(SimObject* object) { return object->getName() ? object->getName() : ""; }

// Looks the emitter up by name on each call and caches nothing, so the result follows whatever
// object holds the name at that moment. Callers treat null as missing data and decide themselves
// whether to log it.
SimDataBlock* findEmitterData(const char* name)
{
   if (!name || !name[0])
      return nullptr;
   SimObject* object = Sim::findObject(name);
   return ShapeBaseImageData::asEmitterData(object);
}

// Works in two steps: the shape's name table turns the text into a name index, and the node is
// then searched by that index. A name absent from the table cannot belong to a node, so it ends at
// -1 without a node search. A null shape or an empty name gives -1 too, which lets callers pass
// both unchecked.
S32 findNodeIn(TSShape* shape, const char* name)
{
   if (!shape || !name || !name[0])
      return -1;
   const S32 nameIndex = shape->findName(name);
   return nameIndex < 0 ? -1 : shape->findNode(nameIndex);
}

// Writes into the console's return buffer, so the text can be returned from a script method
// without being freed. Each %g of a float takes at most 12 characters, as in -1.23457e+38, so
// three of them with two spaces and the terminator need 39 of the 128 bytes.
const char* formatPoint(const Point3F& p)
{
   char* text = Con::getReturnBuffer(128);
   strFormat(text, 128, "%g %g %g", p.x, p.y, p.z);
   return text;
}

/// A slot number given by script: 0..7 holding an emitter, else null.
Player::EmitterSlot* scriptSlot(Player* player, const char* text)
{
   const S32 index = strToInt(text);
   // The spray methods return -1 on failure, and a script may pass that straight back here; it is
   // turned away before the cast to U32 could make it a huge index.
   if (index < 0 || index >= S32(Player::NumEmitterSlots))
      return nullptr;
   Player::EmitterSlot& slot = player->getEmitterSlot(U32(index));
   // The pointer leads into the player's own slot array, so it must not be kept beyond the
   // player's life.
   return slot.emitter ? &slot : nullptr;
}

} // namespace

// --- emitter slots -----------------------------------------------------------------------

namespace {

// Fills only the placement part of a slot description; the emitter itself is left for the hook to
// deal with. A null direction becomes straight up (0, 0, 1) and a null offset becomes zero. Both
// vectors are copied, so callers may pass pointers to locals.
Player::EmitterSlot placeOf(S32 node, const Point3F* direction, const Point3F* offset, bool useNodeOrientation,
                            bool emitWhenHidden, S32 mountSlot)
{
   Player::EmitterSlot place;
   place.node = node;
   place.mountSlot = mountSlot;
   place.direction = direction ? *direction : Point3F(0.0f, 0.0f, 1.0f);
   place.offset = offset ? *offset : Point3F(0.0f, 0.0f, 0.0f);
   place.useNodeOrientation = useNodeOrientation;
   place.emitWhenHidden = emitWhenHidden;
   return place;
}

} // namespace

// Common path of the one-off effects: these go on emitting while the character is hidden, and the
// last hook argument is false, where attachConstantEmitter passes true. Returns the hook's slot
// index, or -1 without data or without a hook. The node is passed on unchecked, so a caller that
// needs a real joint must test for a negative node first.
S32 Player::attachEmitter(SimDataBlock* data, S32 node, const Point3F* direction, const Point3F* offset,
                          bool useNodeOrientation, S32 mountSlot, bool useBloodColours)
{
   if (!data || !smEffectHooks.attachEmitter)
      return -1;
   const EmitterSlot place = placeOf(node, direction, offset, useNodeOrientation, true, mountSlot);
   return smEffectHooks.attachEmitter(this, data, place, useBloodColours, false);
}

// Differs from attachEmitter in three ways: the caller chooses whether it emits while hidden,
// blood colours are off, and the last hook argument is true.
S32 Player::attachConstantEmitter(SimDataBlock* data, S32 node, const Point3F* direction, const Point3F* offset,
                                  bool useNodeOrientation, bool emitWhenHidden, S32 mountSlot)
{
   if (!data || !smEffectHooks.attachEmitter)
      return -1;
   const EmitterSlot place = placeOf(node, direction, offset, useNodeOrientation, emitWhenHidden, mountSlot);
   return smEffectHooks.attachEmitter(this, data, place, false, true);
}

void Player::updateEmitterSlots(F32 dt)
{
   if (smEffectHooks.updateSlots)
      smEffectHooks.updateSlots(this, dt);
}

// Empties all the slots. The pointer is cleared even when no hook is set, so that afterwards
// scriptSlot and stopEffectSlot find nothing to act on.
void Player::releaseEmitterSlots()
{
   for (EmitterSlot& slot : mEmitterSlots)
   {
      // The particles already in the air die out on their own.
      if (slot.emitter && smEffectHooks.deleteWhenEmpty)
         smEffectHooks.deleteWhenEmpty(slot.emitter);
      slot.emitter = nullptr;
   }
}

// Attaches the datablock's constant particles to this object itself, not to the effects copy.
// Entries are independent: an empty or unresolved one is skipped and the later ones are still
// tried.
void Player::attachConstantParticles()
{
   if (!mDataBlock)
      return;
   for (U32 i = 0; i < PlayerData::NumConstantParticles; ++i)
   {
      const char* name = mDataBlock->constantParticleDataName[i];
      if (!name || !name[0])
         continue;
      // An entry naming no emitter or no node of the shape is left out.
      SimDataBlock* data = findEmitterData(name);
      const S32 node = findShapeNode(mDataBlock->constantParticleNodeName[i]);
      if (!data || node < 0)
         continue;
      // Part of the character's look: hidden with it.
      attachConstantEmitter(data, node, &mDataBlock->constantParticleDirection[i],
                            &mDataBlock->constantParticleNodeOffset[i], mDataBlock->constantParticleUseOrientation[i],
                            false, -1);
   }
}

// Searches the datablock's shape, so a result is an index into that shape only. Returns -1 without
// a datablock, a shape or a matching node.
S32 Player::findShapeNode(const char* name) const
{
   return findNodeIn(mDataBlock ? mDataBlock->getShape() : nullptr, name);
}

// --- blood, sleep, stun, hypnosis ------------------------------------------------------------

void Player::sprayContactBlood()
{
   // Counted before the checks below, so the count goes up even when there is no copy to show the
   // blood or its data is missing.
   ++mContactBloodSprays;
   Player* copy = getEffectsCopy();
   if (!copy || !mDataBlock)
      return;
   SimDataBlock* data = findEmitterData(mDataBlock->bloodDropletName);
   if (!data)
   {
      Con::errorf("Could not find blood data: %s", mDataBlock->bloodDropletName ? mDataBlock->bloodDropletName : "");
      return;
   }
   // The joint is not tested here, so an unknown defaultHitJoint still attaches the droplets, with
   // node -1. The final true asks for blood colours.
   copy->attachEmitter(data, findShapeNode(mDataBlock->defaultHitJoint), nullptr, nullptr, false, -1, true);
}

void Player::startSleepEffect()
{
   Player* copy = getEffectsCopy();
   if (!copy || !mDataBlock)
      return;
   SimDataBlock* data = findEmitterData("Zzzz");
   if (!data)
   {
      Con::errorf("Could not find Zzzz data.");
      return;
   }
   const S32 node = findShapeNode(mDataBlock->defaultHitJoint);
   if (node < 0)
      return;
   // The index is stored on the copy because it refers to the copy's slots. The spray turns with
   // the joint, and the slot becomes -1 if attaching fails.
   copy->mSleepEffectSlot = copy->attachEmitter(data, node, nullptr, nullptr, true, -1, false);
}

// Takes the index by pointer so that it can be reset to -1, which makes a second stop do nothing.
// The index must belong to this same player, since it is looked up in this object's slots;
// setStunned therefore calls it on the copy with the copy's field. The emitter stays in its slot
// and only stops emitting, so particles already out are not cut off.
void Player::stopEffectSlot(S32* slotIndex)
{
   if (*slotIndex < 0 || *slotIndex >= S32(NumEmitterSlots))
      return;
   EmitterSlot& slot = mEmitterSlots[*slotIndex];
   if (slot.emitter && smEffectHooks.setEmitting)
      smEffectHooks.setEmitting(slot.emitter, false);
   *slotIndex = -1;
}

void Player::setStunned(bool stunned)
{
   Player* copy = getEffectsCopy();
   if (!copy)
      return;
   // The flag is set on the object called, while the effect and its slot index live on the copy.
   // It is set before the idle state is played again, so that code run from there sees the new
   // value.
   mStunned = stunned;
   // Only an idle character has its state played again; one in any other state carries on
   // undisturbed.
   if (getAnimState() == IdleState)
      playAnimState(-1.0f);
   if (!stunned)
   {
      copy->stopEffectSlot(&copy->mStunEffectSlot);
      return;
   }
   SimDataBlock* data = findEmitterData("stun");
   if (!data)
   {
      Con::errorf("Could not find stun particle effect data.");
      return;
   }
   const S32 node = copy->findShapeNode(copy->mDataBlock ? copy->mDataBlock->defaultHitJoint : nullptr);
   if (node < 0)
      return;
   // A node of 0 or more can only come from a datablock with a shape, so mDataBlock needs no
   // further test here. Moving this line above the node check would lose that guarantee.
   const Point3F offset = copy->mDataBlock->stunEffectOffset;
   copy->mStunEffectSlot = copy->attachEmitter(data, node, nullptr, &offset, false, -1, false);
}

// Borrows the stun effect's offset but, unlike setStunned, keeps the slot index in no field. The
// caller must hold on to the returned index to stop the effect later. Returns -1 when the copy,
// the emitter or the node is missing.
S32 Player::playHypnoEffect(const char* emitterName, const char* nodeName)
{
   Player* copy = getEffectsCopy();
   if (!copy || !copy->mDataBlock)
      return -1;
   SimDataBlock* data = findEmitterData(emitterName);
   if (!data)
   {
      Con::errorf("Could not find hypno particle effect data.");
      return -1;
   }
   const S32 node = copy->findShapeNode(nodeName);
   if (node < 0)
      return -1;
   const Point3F offset = copy->mDataBlock->stunEffectOffset;
   return copy->attachEmitter(data, node, nullptr, &offset, false, -1, false);
}

// --- hits -------------------------------------------------------------------------------

namespace {

/// The unit vector from one point to another, left as it is when shorter
/// than 1e-4.
Point3F unitTowards(const Point3F& from, const Point3F& to)
{
   Point3F d = to - from;
   const F32 length = d.len();
   // Two points closer than 1e-4 would make the division blow up or divide by zero, so the tiny
   // difference is returned unscaled. Callers must accept a vector that is not of unit length.
   if (length > 1e-4f)
      d /= length;
   return d;
}

/// Each component pushed by up to amount either way (x, y, z in that
/// order), then made unit length when long enough.
Point3F randomizeDirection(const Point3F& direction, F32 amount)
{
   Point3F d = direction;
   d.x += getRandomFloat(-amount, amount);
   d.y += getRandomFloat(-amount, amount);
   d.z += getRandomFloat(-amount, amount);
   // With an amount of 0.25 the direction (1, 0, 0) can become at most (0.75, 0.25, 0.25) before
   // scaling, a tilt of about 25 degrees. A zero direction ends up pointing in a purely random
   // way.
   const F32 length = d.len();
   if (length > 1e-4f)
      d /= length;
   return d;
}

// Lays one splat with a decal and a colour drawn separately from the victim's datablock. The decal
// can only be non-null when the datablock is, so the one test covers both. Nothing is placed when
// the block has no blood decals.
void placeBloodDecal(Player* victim, const vode::RayCastResult& hit)
{
   PlayerData* data = victim->getDataBlock();
   DecalData* decal = data ? data->getRandomBloodDecal() : nullptr;
   if (!decal || !gDecalManager)
      return;
   const ColorF color = data->getRandomBloodColor();
   // Both cone angles are 90 degrees and the turn covers the full circle, so the decal's up
   // direction lies in the surface at a random heading and repeated splats do not line up.
   const Point3F up = randomDirInCone(hit.normal, 90.0f, 90.0f, 0.0f, 360.0f);
   gDecalManager->addDecalScaled(hit.point, up, hit.normal, victim->getScale(), decal, color);
}

} // namespace

// Throws blood away from the attacker, starting 1.25 above the victim's position. One ray looks
// for a wall up to 10 away, then two drops fall to the floor along the same general direction. The
// wall found first limits how far out the drops may start.
void Player::placeBloodSplats(Player* attacker)
{
   if (!attacker)
      return;
   const Point3F start = getPosition() + Point3F(0.0f, 0.0f, 1.25f);
   const Point3F away = unitTowards(attacker->getPosition(), getPosition());

   // A wall behind the victim.
   Point3F direction = randomizeDirection(away, 0.25f);
   vode::RayCastResult wall;
   F32 reach = 2.0f;
   if (vode::castRay(&wall, start, start + direction * 10.0f, 0x300, this))
   {
      placeBloodDecal(this, wall);
      // Drops stay in front of the wall's distance and never start more than 2 out; a wall at 6
      // still gives a reach of 2.
      reach = std::min(wall.distance, 2.0f);
   }
   // Two drops on the floor on the way there.
   const F32 nearest = std::min(reach, 0.5f);
   for (S32 i = 0; i < 2; ++i)
   {
      // Picks a distance between nearest and reach. A wall at 1.2 gives 0.5 plus up to 0.7. A wall
      // at 0.3 gives nearest and reach both 0.3, so both drops start exactly 0.3 out, each in its
      // own random direction.
      const F32 t = nearest + globalRandom.randF() * (reach - nearest);
      direction = randomizeDirection(away, 0.25f);
      const Point3F drop = start + direction * t;
      vode::RayCastResult floor;
      if (vode::castRay(&floor, drop, drop - Point3F(0.0f, 0.0f, 10.0f), WorldRayMask, this))
         placeBloodDecal(this, floor);
   }
}

// Does nothing unless the precalculated damage is positive, so that value must be set before the
// call. The spray goes to the effects copy, but the splats at the end are placed even when the
// emitter is unknown or there is no copy.
void Player::doBasicHitEffect(Player* attacker, bool aimAtAttacker)
{
   if (!attacker || getPrecalculatedDamage() <= 0 || !mDataBlock)
      return;
   Player* copy = getEffectsCopy();
   SimDataBlock* data = findEmitterData(mDataBlock->bloodName);
   if (!data)
      Con::errorf("Could not find blood data: %s", mDataBlock->bloodName ? mDataBlock->bloodName : "");
   else if (copy)
   {
      // Points from the victim to the attacker, the opposite of the direction placeBloodSplats
      // uses.
      const Point3F direction = unitTowards(getPosition(), attacker->getPosition());
      S32 node = findShapeNode(mDataBlock->defaultHitJoint);
      if (aimAtAttacker)
         node = copy->nearestNode(attacker->getPosition() + Point3F(0.0f, 0.0f, 0.3f));
      // With aimAtAttacker the node nearest to a point 0.3 above the attacker's position replaces
      // the default hit joint, so the blood leaves from the side facing the attacker.
      copy->attachEmitter(data, node, &direction, nullptr, true, -1, true);
   }
   placeBloodSplats(attacker);
}

// Plays both emitters or neither: the data of both and the hit joint are resolved before anything
// is attached. It does not look at the damage and lays no splats.
void Player::doGoryHitEffect(Player* attacker)
{
   if (!attacker || !mDataBlock)
      return;
   SimDataBlock* sprayback = findEmitterData(mDataBlock->bloodSpraybackName);
   SimDataBlock* droplets = findEmitterData(mDataBlock->bloodDropletName);
   if (!sprayback || !droplets)
   {
      Con::errorf("Could not find blood data");
      return;
   }
   const S32 node = findShapeNode(mDataBlock->defaultHitJoint);
   if (node < 0)
   {
      Con::errorf("Couldn't find a default hit joint for %s", nameOf(this));
      return;
   }
   Player* copy = getEffectsCopy();
   if (!copy)
      return;
   const Point3F direction = unitTowards(getPosition(), attacker->getPosition());
   copy->attachEmitter(sprayback, node, &direction, nullptr, false, -1, true);
   copy->attachEmitter(droplets, node, &direction, nullptr, false, -1, true);
}

// Brings the point into the character's own space and compares it with every node there, which
// needs one matrix inversion instead of a transform per node. Returns -1 without a shape instance
// or when the shape has no nodes.
S32 Player::nearestNode(const Point3F& worldPoint)
{
   TSShapeInstance* instance = getShapeInstance();
   if (!instance)
      return -1;
   MatrixF toObject = getRenderTransform();
   toObject.inverse();
   Point3F local = toObject.mulP(worldPoint);
   S32 best = -1;
   F32 bestDistance = 0.0f;
   for (S32 node = 0; node < instance->getShape()->nodes.size(); ++node)
   {
      MatrixF transform;
      instance->getNodeTransform(&transform, node);
      // Node positions are unscaled, so the character's scale is applied before comparing. Squared
      // lengths are enough to rank distances and save a square root.
      const F32 distance = (transform.getPosition() * getScale() - local).lenSquared();
      // The first node is accepted at any distance; after that only a strictly nearer one replaces
      // it, so a tie keeps the lower index.
      if (best < 0 || distance < bestDistance)
      {
         best = node;
         bestDistance = distance;
      }
   }
   return best;
}

// --- particle force ----------------------------------------------------------------------

ParticleForce* Player::getParticleForceInterface()
{
   return mDataBlock && smEffectHooks.particleForceOf ? smEffectHooks.particleForceOf(mDataBlock) : nullptr;
}

void Player::activateParticleForce(bool active)
{
   Player* copy = getEffectsCopy();
   if (!copy || !mDataBlock || !smEffectHooks.addForce || active == mDataBlock->particleForceActive)
      return;
   // The flag belongs to the datablock: once one character switched it on,
   // switching another one on changes nothing and does not add it.
   if (active)
      smEffectHooks.addForce(copy);
   else
      smEffectHooks.removeForce(copy);
   mDataBlock->particleForceActive = active;
}

// --- shakes, decals, footsteps, sounds ---------------------------------------------------

void Player::startCameraShake(const char* name)
{
   if (!name || !name[0])
      return;
   // The cast also yields null for an object of another class, so a wrong name falls back to
   // DefaultCameraShake just as an unknown one does. An empty name has already returned and shakes
   // nothing.
   auto* data = dynamic_cast<CameraShakeData*>(Sim::findObject(name));
   if (!data)
      data = dynamic_cast<CameraShakeData*>(Sim::findObject("DefaultCameraShake"));
   if (data)
      gCameraFXManager.addFX(data->createShake());
}

// Casts from just above the foot to 2 below it. Without ground in that span, as in mid-jump, there
// is neither sound nor print.
void Player::placeFootstep(bool left, bool right, F32 sideOffset)
{
   const MatrixF& render = getRenderTransform();
   // Column 0 is the character's sideways axis, so the sign of sideOffset selects the side.
   const Point3F foot = render.getPosition() + render.getColumn3(0) * sideOffset;
   const Point3F top = foot + Point3F(0.0f, 0.0f, 0.01f);
   const Point3F bottom = foot - Point3F(0.0f, 0.0f, 2.0f);
   vode::RayCastResult ground;
   if (!vode::castRay(&ground, top, bottom, WorldRayMask, this))
      return;
   // Must come before the prints: playFootfallSound compares the bloody count with its full value,
   // and the loop below lowers it.
   playFootfallSound(ground.categoryBits);

   if (!mDataBlock || !mDataBlock->decalData || !gDecalManager)
      return;
   // The foot nodes only decide whether a print is made; its place comes from the ray below
   // sideOffset.
   const bool feet[2] = {left && mLeftFootNode != -1, right && mRightFootNode != -1};
   for (bool foot : feet)
   {
      vode::RayCastResult contact;
      if (!foot || !vode::castRay(&contact, top, bottom, FootprintRayMask, this))
         continue;
      ColorF color(0.0f, 0.0f, 0.0f, 1.0f);
      // Prints are black unless bloody ones remain and the datablock of the blood's owner still
      // resolves. Each bloody print laid uses up one of the count.
      auto* blood = dynamic_cast<PlayerData*>(mFootprintBlood.get());
      if (mBloodyFootprints > 0 && blood)
      {
         color = blood->getRandomBloodColor();
         --mBloodyFootprints;
      }
      // Column 1 is the character's forward axis, so the print points the way the character faces,
      // while the contact normal lays it on the slope.
      gDecalManager->addDecalScaled(contact.point, render.getColumn3(1), contact.normal, getScale(),
                                    mDataBlock->decalData, color);
   }
}

void Player::playFootfallSound(U32 surfaceFlags)
{
   auto* blood = dynamic_cast<PlayerData*>(mFootprintBlood.get());
   // Only the full count matches, so the flesh sound stops as soon as one bloody print has been
   // laid, and the remaining bloody steps sound like the surface.
   if (mBloodyFootprints == BloodyFootprintCount && blood)
   {
      SoundSystem::playEventAtTransform(blood->fleshFootstepSound ? blood->fleshFootstepSound : "", getTransform());
      return;
   }
   const char* event = FootfallConcrete;
   for (const FootfallSurface& surface : FootfallSurfaces)
      if (surfaceFlags & surface.flag)
      {
         event = surface.event;
         break;
      }
   SoundSystem::playEventAtTransform(event, getTransform());
}

// Returns the joint's world position, or the origin when the copy, shape or joint is missing,
// which a caller cannot tell from a joint that really is at the origin.
Point3F Player::getJointPosition(const char* name)
{
   Player* copy = getEffectsCopy();
   if (!copy || !copy->mDataBlock)
      return Point3F(0.0f, 0.0f, 0.0f);
   const S32 node = copy->findShapeNode(name);
   TSShapeInstance* instance = copy->getShapeInstance();
   if (node < 0 || !instance)
      return Point3F(0.0f, 0.0f, 0.0f);
   // Brings the instance's node transforms up to the current pose; without it the position read
   // next could be that of an earlier one.
   instance->animate();
   MatrixF local;
   instance->getNodeTransform(&local, node);
   const Point3F scaled = local.getPosition() * copy->getScale();
   // Scale is applied before the transform because the joint's offset is in unscaled shape space.
   // The pose and scale are the copy's, the placement is that of the object called.
   return getRenderTransform().mulP(scaled);
}

// --- script methods -------------------------------------------------------------------

namespace {

/// The emitter and node of a generic spray, with their errors; false when
/// either is missing.
bool findSpray(TSShape* shape, const char* emitterName, const char* nodeName, SimDataBlock** data, S32* node)
{
   *data = findEmitterData(emitterName);
   // The emitter is tested first, so when both names are wrong only the emitter is reported.
   if (!*data)
   {
      Con::errorf("Could not find generic spray emitter data: %s", emitterName);
      return false;
   }
   *node = findNodeIn(shape, nodeName);
   if (*node < 0)
   {
      Con::errorf("Could not find node %s for generic spray emitter", nodeName);
      return false;
   }
   return true;
}

// May return null; findNodeIn turns that into -1, which findSpray reports as a missing node.
TSShape* shapeOf(Player* player) { return player->getDataBlock() ? player->getDataBlock()->getShape() : nullptr; }

} // namespace

// Script arguments start at argv[2]. An unknown object or one that is not a Player casts to null,
// and the method then returns without effect.
PlayerMethod(doBasicHitEffect, void)
{
   object->doBasicHitEffect(dynamic_cast<Player*>(Sim::findObject(argv[2])), strToBool(argv[3]));
}

PlayerMethod(doGoryHitEffect, void)
{
   object->doGoryHitEffect(dynamic_cast<Player*>(Sim::findObject(argv[2])));
}

// An empty geyser name means the character has none and passes silently; only a name that resolves
// to no emitter is logged.
PlayerMethod(doBloodGeyser, void)
{
   PlayerData* data = object->getDataBlock();
   Player* copy = object->getEffectsCopy();
   if (!data || !copy || !data->bloodGeyserName || !data->bloodGeyserName[0])
      return;
   SimDataBlock* emitter = findEmitterData(data->bloodGeyserName);
   if (!emitter)
   {
      Con::errorf("Could not find blood data: %s", data->bloodGeyserName);
      return;
   }
   const S32 node = object->findShapeNode(data->defaultHitJoint);
   if (node >= 0)
      copy->attachEmitter(emitter, node, nullptr, nullptr, false, -1, true);
}

PlayerMethod(doGibs, void)
{
   PlayerData* data = object->getDataBlock();
   Player* copy = object->getEffectsCopy();
   if (!data || !copy)
      return;
   SimDataBlock* emitter = findEmitterData("GibsEmitter");
   if (!emitter)
   {
      Con::errorf("Could not find GIBS data: %s", "GibsEmitter");
      return;
   }
   // Unlike the geyser, this attaches even when the hit joint is not found, passing node -1 on.
   copy->attachEmitter(emitter, object->findShapeNode(data->defaultHitJoint), nullptr, nullptr, false, -1, true);
}

PlayerMethod(doBloodSprayAt, void)
{
   PlayerData* data = object->getDataBlock();
   if (!data)
      return;
   SimDataBlock* emitter = findEmitterData(data->bloodName);
   if (!emitter)
   {
      Con::errorf("Could not find blood data: %s", data->bloodName ? data->bloodName : "");
      return;
   }
   Point3F direction(0.0f, 0.0f, 1.0f), offset(0.0f, 0.0f, 0.0f);
   // Both vectors must parse, otherwise nothing is sprayed; the defaults set above are never used
   // for a malformed argument.
   if (!Con::scanWorldVector(argv[0], argv[2], &direction) || !Con::scanWorldVector(argv[0], argv[3], &offset))
      return;
   // This one is fastened to the copy it is called on.
   object->attachEmitter(emitter, object->findShapeNode(argv[4]), &direction, &offset, true, -1, true);
}

// Returns the slot index for stopGenericSprayEmitter, or -1. The blood colours flag and the mount
// number are optional and are recognised by argc.
PlayerMethod(doGenericSprayEmitter, S32)
{
   Player* copy = object->getEffectsCopy();
   if (!copy)
      return -1;
   const bool blood = argc > 4 && strToBool(argv[4]);
   TSShape* shape = shapeOf(object);
   S32 mountSlot = -1;
   if (argc > 5)
   {
      mountSlot = strToInt(argv[5]);
      MountedStateProp* prop = object->findStatePropInstance(mountSlot);
      SceneObject* propObject = prop ? prop->getPropObject() : nullptr;
      auto* shapeProp = dynamic_cast<ShapeBase*>(propObject);
      if (!prop)
      {
         Con::errorf("Could not find state prop for mount ID %d", mountSlot);
         return -1;
      }
      // With a mount number the node is searched in the prop's shape instead of the character's. A
      // prop whose object is not a ShapeBase gives a null shape, so findSpray then reports the
      // node as missing.
      shape = shapeProp ? shapeProp->getShape() : nullptr;
   }
   SimDataBlock* data = nullptr;
   S32 node = -1;
   if (!findSpray(shape, argv[2], argv[3], &data, &node))
      return -1;
   return copy->attachEmitter(data, node, nullptr, nullptr, true, mountSlot, blood);
}

PlayerMethod(doDirectionalGenericSprayEmitter, S32)
{
   Player* copy = object->getEffectsCopy();
   if (!copy)
      return -1;
   SimDataBlock* data = nullptr;
   S32 node = -1;
   if (!findSpray(shapeOf(object), argv[2], argv[3], &data, &node))
      return -1;
   Point3F direction(0.0f, 0.0f, 1.0f);
   if (!Con::scanWorldVector(argv[0], argv[4], &direction))
      return -1;
   // The orientation argument is optional and counts as true when left out, so only an explicit
   // false keeps the spray from turning with the node.
   const bool orient = argc <= 5 || strToBool(argv[5]);
   return copy->attachEmitter(data, node, &direction, nullptr, orient, -1, false);
}

PlayerMethod(doGenericSprayEmitterNoOrient, S32)
{
   Player* copy = object->getEffectsCopy();
   if (!copy)
      return -1;
   TSShape* shape = shapeOf(object);
   S32 mountSlot = -1;
   if (argc > 4)
   {
      // The sign is tested before the cast to U32, and the range before the image is fetched. A
      // bad number and an empty mount both end in a null image.
      mountSlot = strToInt(argv[4]);
      TSShapeInstance* image = mountSlot >= 0 && U32(mountSlot) < ShapeBase::MaxMountedImages &&
                                       object->getMountedImageData(U32(mountSlot))
                                   ? object->getMountedImage(U32(mountSlot)).shapeInstance.get()
                                   : nullptr;
      shape = image ? image->getShape() : nullptr;
   }
   SimDataBlock* data = nullptr;
   S32 node = -1;
   // Only a call that named a mount comes here, and its node name is ignored, with node staying
   // -1. A character without a shape and without a mount argument goes on to findSpray and gets
   // its error.
   if (argc > 4 && !shape)
   {
      // Nothing mounted there: the emitter sits at the mount's origin.
      data = findEmitterData(argv[2]);
      if (!data)
      {
         Con::errorf("Could not find generic spray emitter data: %s", argv[2]);
         return -1;
      }
   }
   else if (!findSpray(shape, argv[2], argv[3], &data, &node))
      return -1;
   return copy->attachEmitter(data, node, nullptr, nullptr, false, mountSlot, false);
}

// Only stops the emission and leaves the emitter in its slot. A bad index or an empty slot is
// ignored.
PlayerMethod(stopGenericSprayEmitter, void)
{
   Player::EmitterSlot* slot = scriptSlot(object, argv[2]);
   if (slot && Player::smEffectHooks.setEmitting)
      Player::smEffectHooks.setEmitting(slot->emitter, false);
}

// The flag is the first argument and the slot the second, the reverse of what the slot-first
// stopGenericSprayEmitter might suggest.
PlayerMethod(setSprayEmissionWhenHidden, void)
{
   if (Player::EmitterSlot* slot = scriptSlot(object, argv[3]))
      slot->emitWhenHidden = strToBool(argv[2]);
}

PlayerMethod(showZZZs, void) { object->startSleepEffect(); }

PlayerMethod(setStunned, void) { object->setStunned(strToBool(argv[2])); }

PlayerMethod(PlayHypnoEffect, S32)
{
   return object->playHypnoEffect(argv[2], argv[3]);
}

// The spelling is part of the name scripts call, so it has to stay as it is.
PlayerMethod(activeateParticleForce, void)
{
   object->activateParticleForce(strToBool(argv[2]));
}

PlayerMethod(doCameraShake, void) { object->startCameraShake(argv[2]); }

// Looks from 1 above the position to 4 below it, so the decal also lands when the character is a
// little off the ground or its origin lies slightly under the surface.
PlayerMethod(dropDecalUnderPlayer, void)
{
   const Point3F position = object->getPosition();
   vode::RayCastResult hit;
   if (!vode::castRay(&hit, position + Point3F(0.0f, 0.0f, 1.0f), position - Point3F(0.0f, 0.0f, 4.0f), 255, object))
      return;
   auto* decal = dynamic_cast<DecalData*>(Sim::findObject(argv[2]));
   if (decal && gDecalManager)
      gDecalManager->addSurfaceDecal(hit.point, hit.normal, decal, ColorF(0.0f, 0.0f, 0.0f, 0.0f));
}

PlayerMethod(getNeckJointPosition, const char*)
{
   return formatPoint(object->getJointPosition("neck_JNT"));
}

PlayerMethod(getJointPositionByName, const char*)
{
   return formatPoint(object->getJointPosition(argv[2]));
}
