// Ground lightning: the datablock, the schedule and strikes on the server,
// the strike event, and the strikes' bolts on clients.
#include "game/fx/lightning.h"
#include "game/fx/weather_local.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/simSet.h"
#include "core/bitStream.h"
#include "game/player.h"
#include "math/mRandom.h"
#include "platform/platform.h"
#include "render/renderDevice.h"
#include "sceneGraph/sceneState.h"
#include "sim/netConnection.h"
#include "sim/sceneObjectContainer.h"

#include <cmath>

// Runs lightning strikes over a box: the server decides when and where, and clients build and draw
// the bolts. On the server, processTick or a script call leads to strikeRandomPoint, which picks a
// point and perhaps a target, raises the damage callback and posts an event. On a client the event
// resolves its ghosts and calls processStrikeEvent, which puts a new strike at the front of
// mStrikes; advanceTime ages and drops the strikes there and renderObject draws them. The event
// carries fractions of the box, so both sides must hold the same position and scale.
IMPLEMENT_CO_DATABLOCK(LightningData);
IMPLEMENT_CO_NETOBJECT(Lightning);
IMPLEMENT_CO_NETEVENT(LightningStrikeEvent, 1);

namespace {

using weather::StrikeFractionBits;
using weather::StrikeGhostIndexBits;
constexpr U32 VehicleBlockerCategory = 0x20000;
/// What a strike may hit: players, vehicles and damageable items.
constexpr U32 TargetTypes = 0x8014000;
/// What a client's bolts end on: static objects, terrain, interiors, water.
constexpr U32 GroundTypes = 0x1D;
constexpr U32 BoltMajorNodes = 10;
constexpr F32 BoltMajorAngle = 30.0f;
constexpr U32 BoltMinorNodes = 4;
constexpr F32 BoltMinorAngle = 15.0f;
constexpr F32 BoltLifeTime = 1.0f;
constexpr F32 BoltFadeTime = 0.2f;
// Longer than BoltFadeTime, so a bolt can pass its fade time while still waiting to show;
// LightningBolt::update takes that fade back when the bolt starts.
constexpr F32 BoltMaxRenderDelay = 0.25f;

/// A colour channel as a byte: trunc(value x 255), clamped.
U8 channelByte(F32 value)
{
   F32 scaled = value * 255.0f;
   // Negated so that NaN gives 0 as well as negatives. Alpha does go negative here, once a bolt's
   // percentFade is above 1.
   if (!(scaled > 0.0f))
      return 0;
   if (scaled >= 255.0f)
      return 255;
   // 0.5 gives 127.5 and so 127. The range tests must come first, since converting a float outside
   // a byte's range is undefined.
   return U8(scaled);
}

/// The centre of an object's box in the world, through its scale and transform.
Point3F objectCentre(const SceneObject* object)
{
   Point3F centre = object->getObjBox().getCenter();
   const Point3F& scale = object->getScale();
   // Scaled while still in object space: after the rotation, a non-uniform scale would stretch
   // along the wrong axes.
   centre.set(centre.x * scale.x, centre.y * scale.y, centre.z * scale.z);
   return object->getTransform().mulP(centre);
}

void collectObject(SceneObject* object, void* key)
{
   static_cast<Vector<SceneObject*>*>(key)->push_back(object);
}

} // namespace

// --- LightningData ------------------------------------------------------------------------

void LightningData::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("strikeTextures", TypeString, Offset(strikeTextureNames, LightningData),
            MaxStrikeTextures, nullptr);
}

bool LightningData::preload(bool server, char errorBuffer[PreloadErrorSize])
{
   if (!Parent::preload(server, errorBuffer))
      return false;
   if (server)
      return true;
   for (U32 i = 0; i < MaxStrikeTextures; ++i)
   {
      // A slot without a name is released, so a repeated preload does not keep a texture whose
      // name has been cleared.
      const char* name = strikeTextureNames[i];
      if (name && name[0])
         strikeTextures[i].load(name, MeshTexture, 0);
      else
         strikeTextures[i].release();
      // The texture repeats once per bolt node.
      strikeTextures[i].setClamp(false);
   }
   return true;
}

// Writes every slot, with an empty string for a null name, because unpackData reads a fixed number
// of strings and has no count to go by.
void LightningData::packData(BitStream* stream)
{
   Parent::packData(stream);
   for (U32 i = 0; i < MaxStrikeTextures; ++i)
      stream->writeString(strikeTextureNames[i] ? strikeTextureNames[i] : "");
}

void LightningData::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   for (U32 i = 0; i < MaxStrikeTextures; ++i)
      strikeTextureNames[i] = stream->readSTString();
}

// --- Lightning: the object ----------------------------------------------------------------

Lightning::Lightning()
{
   mTypeMask |= StaticObjectType | EnvironmentObjectType;
   mNetFlags |= Ghostable | ScopeAlways;
   mPhysicsCategoryBits &= ~VehicleBlockerCategory;
   setScale(Point3F(512.0f, 512.0f, 300.0f));
}

Lightning::~Lightning()
{
   // Unlinked one by one: a long chain must not recurse through its links.
   while (mStrikes)
      mStrikes = std::move(mStrikes->next);
}

void Lightning::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("Strikes");
   addField("strikesPerMinute", TypeS32, Offset(mStrikesPerMinute, Lightning));
   addField("strikeWidth", TypeF32, Offset(mStrikeWidth, Lightning));
   addField("strikeRadius", TypeF32, Offset(mStrikeRadius, Lightning));
   addField("enabled", TypeBool, Offset(mEnabled, Lightning));
   endGroup("Strikes");
   addGroup("Colors");
   addField("color", TypeColorF, Offset(mColor, Lightning));
   addField("fadeColor", TypeColorF, Offset(mFadeColor, Lightning));
   endGroup("Colors");
   addGroup("Bolts");
   addField("chanceToHitTarget", TypeF32, Offset(mChanceToHitTarget, Lightning));
   addField("boltStartRadius", TypeF32, Offset(mBoltStartRadius, Lightning));
   addField("useFog", TypeBool, Offset(mUseFog, Lightning));
   endGroup("Bolts");
}

bool Lightning::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // A unit box about the origin makes the scale the size: 512 reaches 256 either side of the
   // position. The strike and target code counts on this when it takes the position plus or minus
   // half of mObjScale. It must be set before resetWorldBox, which derives the world box from it.
   mObjBox = Box3F(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
   resetWorldBox();
   addToScene();
   return true;
}

void Lightning::onRemove()
{
   removeFromScene();
   Parent::onRemove();
}

bool Lightning::onNewDataBlock(GameBaseData* block)
{
   // The class is checked before the parent takes the block, so a datablock of another kind is
   // refused with nothing changed.
   auto* data = dynamic_cast<LightningData*>(block);
   if (!data || !Parent::onNewDataBlock(block))
      return false;
   mLightningData = data;
   scriptOnNewDataBlock();
   return true;
}

U32 Lightning::getStrikeCount() const
{
   U32 count = 0;
   for (const LightningStrike* strike = mStrikes.get(); strike; strike = strike->next.get())
      ++count;
   return count;
}

// --- the schedule and strikes on the server -----------------------------------------------

U32 Lightning::strikeInterval(S32 strikesPerMinute)
{
   return weather::strikeInterval(strikesPerMinute);
}

void Lightning::processTick(const Move* move)
{
   Parent::processTick(move);
   if (isGhost())
      return;
   // The timer runs and is reduced whether enabled or not.
   if (weather::tickSchedule(mStrikeTimer, mStrikesPerMinute) && mEnabled)
      strikeRandomPoint();
}

// Gathers the candidates in a square column around the point, mStrikeRadius to each side and as
// tall as the box, then keeps those open to the sky and returns the one with the highest centre.
// Null when nothing qualifies or the object is in no container.
SceneObject* Lightning::findTarget(F32 x, F32 y)
{
   Container* container = getContainer();
   if (!container)
      return nullptr;
   const Point3F& position = getPosition();
   F32 top = position.z + 0.5f * mObjScale.z;
   F32 bottom = position.z - 0.5f * mObjScale.z;
   Box3F searchBox(Point3F(x - mStrikeRadius, y - mStrikeRadius, bottom),
                   Point3F(x + mStrikeRadius, y + mStrikeRadius, top));
   Vector<SceneObject*> found;
   container->findObjects(searchBox, TargetTypes, collectObject, &found);

   SceneObject* best = nullptr;
   F32 bestHeight = 0.0f;
   for (SceneObject* object : found)
   {
      Point3F centre = objectCentre(object);
      RayHit hit;
      // The ray falls through the candidate's own centre, not the strike point, and tests all
      // object types. Whatever covers the candidate, such as a roof, is hit first and rules it
      // out.
      if (!container->castRay(Point3F(centre.x, centre.y, top), Point3F(centre.x, centre.y, bottom),
                              0xFFFFFFFF, &hit) ||
          hit.object != object)
         continue;
      // Testing !best lets the first candidate in even when its centre lies below 0, where
      // bestHeight starts. Of centres at 10 and 14 the one at 14 wins; on a tie the earlier stays.
      if (!best || centre.z > bestHeight)
      {
         best = object;
         bestHeight = centre.z;
      }
   }
   return best;
}

void Lightning::strikeRandomPoint()
{
   if (isGhost())
      return;
   F32 fracX = globalRandom.randF();
   F32 fracY = globalRandom.randF();
   const Point3F& position = getPosition();
   // A fraction of 0.25 in a box 512 wide at x = 100 gives 100 + 128 - 256 = -28.
   F32 x = position.x + fracX * mObjScale.x - 0.5f * mObjScale.x;
   F32 y = position.y + fracY * mObjScale.y - 0.5f * mObjScale.y;

   // Held by SimObjectPtr because the script callback below may delete the target; the pointer
   // then reads null and the strike goes to the ground.
   SimObjectPtr<SceneObject> target = findTarget(x, y);
   // At the default 0.5 about half the strikes that find a target let it go and fall on the ground
   // point instead.
   if (target && globalRandom.randF() > mChanceToHitTarget)
      target = nullptr;
   // A character nobody controls is never struck.
   if (auto* player = dynamic_cast<Player*>(target.getObject()))
      if (!player->getControllingClient())
         target = nullptr;
   if (target)
   {
      Point3F centre = objectCentre(target);
      char idText[32];
      char targetText[32];
      char positionText[64];
      strFormat(idText, sizeof(idText), "%d", getId());
      strFormat(targetText, sizeof(targetText), "%d", target->getId());
      strFormat(positionText, sizeof(positionText), "%g %g %g", centre.x, centre.y, centre.z);
      SimObjectPtr<Lightning> self = this;
      // Script runs inside this call and may change or delete objects, so no member may be used
      // afterwards until self has been tested.
      Con::executefObject(mDataBlock, "applyDamage", idText, targetText, positionText, "0 0 1");
      // The callback may have deleted this object or the target.
      if (!self)
         return;
   }
   // The fractions are sent even with a target: a client that cannot resolve the target's ghost
   // strikes the ground there.
   postStrike(fracX, fracY, target);
}

void Lightning::warningFlashes()
{
   if (isGhost())
      return;
   // A flash lights the box from its middle.
   postStrike(0.5f, 0.5f, nullptr);
}

void Lightning::postStrike(F32 fracX, F32 fracY, SceneObject* target)
{
   // The lambda makes a new event on each call. It captures locals by reference, so it must not
   // outlive this function.
   weather::postToClients([&] { return new LightningStrikeEvent(this, fracX, fracY, target); });
}

// --- strikes on a client ------------------------------------------------------------------

void Lightning::processStrikeEvent(F32 fracX, F32 fracY, SceneObject* target)
{
   auto strike = std::make_unique<LightningStrike>();
   const Point3F& position = getPosition();
   F32 top = position.z + 0.5f * mObjScale.z;
   Point3F end;
   if (target)
   {
      end = objectCentre(target);
      strike->xVal = end.x;
      strike->yVal = end.y;
   }
   else
   {
      // Must match the formula in strikeRandomPoint, or clients would show the strike away from
      // the server's point.
      strike->xVal = fracX * mObjScale.x + position.x - 0.5f * mObjScale.x;
      strike->yVal = fracY * mObjScale.y + position.y - 0.5f * mObjScale.y;
      Point3F start(strike->xVal, strike->yVal, top);
      Point3F bottom(strike->xVal, strike->yVal, position.z - 0.5f * mObjScale.z);
      RayHit hit;
      // Stays 0 when the ray meets no ground inside the box or there is no container, and the
      // bolts then end at world height 0.
      F32 height = 0.0f;
      if (Container* container = getContainer())
         if (container->castRay(start, bottom, GroundTypes, &hit))
            height = hit.point.z;
      end.set(strike->xVal, strike->yVal, height);
   }

   for (LightningBolt& bolt : strike->bolts)
   {
      F32 radius = mBoltStartRadius;
      // Spreads the starts over a square, not a circle. With a radius of 20 a draw of 0.75 gives
      // 0.75 * 2 * 20 - 20 = 10.
      F32 ry = globalRandom.randF() * 2.0f * radius - radius;
      F32 rx = globalRandom.randF() * 2.0f * radius - radius;
      bolt.startPoint.set(strike->xVal + rx, strike->yVal + ry, top);
      bolt.endPoint = end;
      bolt.numMajorNodes = BoltMajorNodes;
      bolt.maxMajorAngle = BoltMajorAngle;
      bolt.numMinorNodes = BoltMinorNodes;
      bolt.maxMinorAngle = BoltMinorAngle;
      bolt.width = mStrikeWidth;
      // The points, node counts, angles and width must be set by now: generate walks the nodes
      // from them, and startSplits needs those nodes and takes the branch width from the bolt's.
      bolt.generate();
      bolt.startSplits();
      bolt.lifeTime = BoltLifeTime;
      bolt.fadeTime = BoltFadeTime;
      bolt.renderTime = globalRandom.randF() * BoltMaxRenderDelay;
   }
   // The old list moves into next before mStrikes is overwritten; the other order would destroy
   // it.
   strike->next = std::move(mStrikes);
   mStrikes = std::move(strike);
}

void Lightning::advanceTime(F32 seconds)
{
   Parent::advanceTime(seconds);
   // Points at whichever pointer owns the current strike, mStrikes or the previous strike's next,
   // so the head and later strikes are unlinked the same way.
   std::unique_ptr<LightningStrike>* link = &mStrikes;
   while (*link)
   {
      LightningStrike& strike = **link;
      for (LightningBolt& bolt : strike.bolts)
         bolt.update(seconds);
      strike.currentAge += seconds;
      // Taking the branch deletes the strike, so its reference must not be used afterwards. The
      // link stays where it is and now owns the following strike.
      if (strike.currentAge > strike.deathAge)
         *link = std::move(strike.next);
      else
         link = &strike.next;
   }
}

// --- drawing ------------------------------------------------------------------------------

bool Lightning::prepRenderImage(SceneState* state, U32 stateKey, U32, bool)
{
   state->queueEndImage(this, stateKey);
   return false;
}

void Lightning::renderObject(SceneState* state, SceneRenderImage*)
{
   // The matching pop keeps these modes from reaching whatever is drawn next, so an early return
   // in between would leave them set.
   pushRenderState();
   setCullMode(0);
   setBlendMode(2);
   setTextureCombineMode(4);
   setDepthWrite(0);
   Point3F camera = state ? state->getCameraPosition() : Point3F(0.0f, 0.0f, 0.0f);
   U32 texture = mLightningData ? mLightningData->strikeTextures[0].getHandle() : 0;
   for (LightningStrike* strike = mStrikes.get(); strike; strike = strike->next.get())
   {
      setTexture(texture, 0);
      for (LightningBolt& bolt : strike->bolts)
      {
         U8 color[4];
         if (bolt.isFading)
         {
            color[0] = channelByte(mFadeColor.red);
            color[1] = channelByte(mFadeColor.green);
            color[2] = channelByte(mFadeColor.blue);
            // A percentFade of 0.41 leaves 0.59 * 255 = 150.45, so an alpha of 150.
            color[3] = channelByte(1.0f - bolt.percentFade);
         }
         else
         {
            color[0] = channelByte(mColor.red);
            color[1] = channelByte(mColor.green);
            color[2] = channelByte(mColor.blue);
            color[3] = channelByte(mColor.alpha);
         }
         bolt.render(camera, color);
      }
   }
   popRenderState();
}

// --- the update ---------------------------------------------------------------------------

U32 Lightning::packUpdate(NetConnection* connection, U32 mask, BitStream* stream)
{
   U32 retMask = Parent::packUpdate(connection, mask, stream);
   // unpackUpdate reads these fields by order and width alone, so a change here needs the same
   // change there.
   if (stream->writeFlag(mask & (InitialUpdateMask | ExtendedInfoMask)))
   {
      weather::writePoint(stream, getPosition());
      weather::writePoint(stream, mObjScale);
      stream->write(mStrikeWidth);
      stream->write(mChanceToHitTarget);
      stream->write(mStrikeRadius);
      stream->write(mBoltStartRadius);
      stream->write(mColor.red);
      stream->write(mColor.green);
      stream->write(mColor.blue);
      stream->write(mFadeColor.red);
      stream->write(mFadeColor.green);
      stream->write(mFadeColor.blue);
      stream->write(U8(mUseFog ? 1 : 0));
      stream->write(mStrikesPerMinute);
   }
   // Outside the flag, so each update carries the current state whatever the mask holds.
   stream->write(U8(mEnabled ? 1 : 0));
   return retMask;
}

void Lightning::unpackUpdate(NetConnection* connection, BitStream* stream)
{
   Parent::unpackUpdate(connection, stream);
   if (!stream->isValid() || NetConnection::hasLastError())
      return;
   if (stream->readFlag())
   {
      Point3F position;
      Point3F scale;
      weather::readPoint(stream, &position);
      weather::readPoint(stream, &scale);
      stream->read(&mStrikeWidth);
      stream->read(&mChanceToHitTarget);
      stream->read(&mStrikeRadius);
      stream->read(&mBoltStartRadius);
      stream->read(&mColor.red);
      stream->read(&mColor.green);
      stream->read(&mColor.blue);
      stream->read(&mFadeColor.red);
      stream->read(&mFadeColor.green);
      stream->read(&mFadeColor.blue);
      U8 useFog = 0;
      stream->read(&useFog);
      mUseFog = useFog != 0;
      stream->read(&mStrikesPerMinute);
      // Position and scale wait in locals until this check, so a stream that ran short does not
      // move or resize the box.
      if (!stream->isValid())
         return;
      setPosition(position);
      // Stored only: the first update comes before the ghost is added,
      // whose onAdd builds the world box from it.
      mObjScale = scale;
   }
   U8 enabled = 0;
   stream->read(&enabled);
   if (stream->isValid())
      mEnabled = enabled != 0;
}

// --- LightningStrikeEvent -----------------------------------------------------------------

void LightningStrikeEvent::pack(NetConnection* connection, BitStream* stream)
{
   // A ghost index holds for one connection only, so it is looked up here for each receiver.
   // Without a ghost, or once the lightning is deleted, a single false flag is all that is sent.
   S32 index = mLightning ? connection->getGhostIndex(mLightning) : -1;
   if (!stream->writeFlag(index != -1))
      return;
   stream->writeInt(index, StrikeGhostIndexBits);
   stream->writeFloat(mStrikeX, StrikeFractionBits);
   stream->writeFloat(mStrikeY, StrikeFractionBits);
   S32 targetIndex = mTarget ? connection->getGhostIndex(mTarget) : -1;
   if (stream->writeFlag(targetIndex != -1))
      stream->writeInt(targetIndex, StrikeGhostIndexBits);
}

void LightningStrikeEvent::unpack(NetConnection* connection, BitStream* stream)
{
   // Cleared first, so the returns before the ghosts are resolved leave an event that process
   // ignores.
   mLightning = nullptr;
   mTarget = nullptr;
   if (!stream->readFlag())
      return;
   S32 index = stream->readInt(StrikeGhostIndexBits);
   F32 fracX = stream->readFloat(StrikeFractionBits);
   F32 fracY = stream->readFloat(StrikeFractionBits);
   bool hasTarget = stream->readFlag();
   S32 targetIndex = hasTarget ? stream->readInt(StrikeGhostIndexBits) : -1;
   if (!stream->isValid())
      return;
   mLightning = dynamic_cast<Lightning*>(connection->resolveGhost(index));
   mStrikeX = fracX;
   mStrikeY = fracY;
   if (!hasTarget)
      return;
   // A target that does not resolve is only logged: the lightning is already set, so process still
   // draws a strike, on the ground at the fractions.
   mTarget = dynamic_cast<SceneObject*>(connection->resolveGhost(targetIndex));
   if (!mTarget)
      Con::errorfCategory(Con::General,
                          "LightningStrikeEvent::unpack: could not resolve target ghost properly");
}

void LightningStrikeEvent::process(NetConnection*)
{
   if (mLightning)
      mLightning->processStrikeEvent(mStrikeX, mStrikeY, mTarget);
}

// --- script methods -----------------------------------------------------------------------

ConsoleMethod(Lightning, warningFlashes, void, 2, 2, "") { object->warningFlashes(); }

// Does not consult mEnabled or touch the timer, so a script can strike while the schedule is off.
// On a ghost it does nothing.
ConsoleMethod(Lightning, strikeRandomPoint, void, 2, 2, "") { object->strikeRandomPoint(); }

ConsoleMethod(Lightning, strikeObject, void, 3, 3, "")
{
   // Only looks the object up: striking a chosen object does nothing more.
   SimObjectId id = SimObjectId(strToInt(argv[2]));
   if (object->isServerObject())
      Sim::findObject(id);
}
