// Precipitation: the datablock, the object's settings and storms, the update,
// and the drops' life on clients (filling, spawning, cut-offs, the tick).
#include "game/fx/precipitation.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/dataBlockPtrType.h"
#include "core/bitStream.h"
#include "game/fx/particle.h"
#include "game/shapeBase.h"
#include "physics/vode.h"
#include "platform/platform.h"
#include "platform/platformTime.h"
#include "sim/gameConnection.h"

#include <cmath>

// Keeps a linked list of falling drops near the client's camera and moves them tick by tick, while
// the server copy only stores settings and sends them on. Settings travel through packUpdate and
// unpackUpdate, and a changed drop count ends in fillDropList, which trims or extends the list.
// processTick advances a storm, moves, wraps and respawns the drops, and has findDropCutoff trace
// the path of those that wrapped; interpolateTick derives the drawn positions from the result. A
// drop can sit in two lists at once: the main list owns it and the splash list only borrows it, so
// it must leave the splash list before it is deleted.
IMPLEMENT_CO_NETOBJECT(Precipitation);
IMPLEMENT_CO_DATABLOCK(PrecipitationData);
IMPLEMENT_DATABLOCK_PTR_TYPE(TypePrecipitationDataPtr, PrecipitationData);

namespace {

constexpr F32 TwoPi = 6.283185307179586f;
/// How far behind and ahead of a drop its cut-off ray looks.
constexpr F32 CutoffBehind = 500.0f;
constexpr F32 CutoffAhead = 100.0f;
constexpr U32 CutoffCategories = 255;

/// Adds or takes the step until the value lies at or above the bound (or at
/// or below it).  A step that is not positive, or a value or bound that is
/// not finite, could never get there: the value is left as it is.
void wrapUp(F32& value, F32 bound, F32 step)
{
   // Written as a negated test so that a step that is not a number is refused too; a plain "step
   // <= 0" would let it through.
   if (!(step > 0.0f) || !std::isfinite(value) || !std::isfinite(bound))
      return;
   // With value -130, bound -100 and step 200, one pass gives 70. Whole steps keep the drop's
   // place relative to its neighbours, which clamping to the bound would lose.
   while (value < bound)
      value += step;
}

void wrapDown(F32& value, F32 bound, F32 step)
{
   if (!(step > 0.0f) || !std::isfinite(value) || !std::isfinite(bound))
      return;
   while (value > bound)
      value -= step;
}

} // namespace

// --- PrecipitationData --------------------------------------------------------------------

PrecipitationData::PrecipitationData()
{
   dropTexture = StringTable->insert("");
   splashTexture = StringTable->insert("");
}

void PrecipitationData::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("dropTexture", TypeFilename, Offset(dropTexture, PrecipitationData));
   addField("splashTexture", TypeFilename, Offset(splashTexture, PrecipitationData));
   addField("dropSize", TypeF32, Offset(dropSize, PrecipitationData));
   addField("splashSize", TypeF32, Offset(splashSize, PrecipitationData));
   addField("splashMS", TypeS32, Offset(splashMS, PrecipitationData));
   addField("useTrueBillboards", TypeBool, Offset(useTrueBillboards, PrecipitationData));
}

// The order and types here must match unpackData exactly, because the stream carries no field
// names. A null texture name is sent as an empty string.
void PrecipitationData::packData(BitStream* stream)
{
   Parent::packData(stream);
   stream->writeString(dropTexture ? dropTexture : "");
   stream->writeString(splashTexture ? splashTexture : "");
   stream->write(dropSize);
   stream->write(splashSize);
   stream->write(splashMS);
   stream->writeFlag(useTrueBillboards);
}

void PrecipitationData::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   dropTexture = stream->readSTString();
   splashTexture = stream->readSTString();
   stream->read(&dropSize);
   stream->read(&splashSize);
   stream->read(&splashMS);
   useTrueBillboards = stream->readFlag();
}

// --- Precipitation: the object ------------------------------------------------------------

Precipitation::Precipitation()
{
   // ScopeAlways together with Ghostable gives every client a ghost wherever its camera is, which
   // suits an effect without a place of its own.
   mTypeMask |= ProjectileObjectType;
   mNetFlags |= Ghostable | ScopeAlways;
   for (U32 i = 0; i < 16; ++i)
   {
      // Cuts the texture into 4 x 4 cells, row by row: cell 6 has column 2 and row 1, so it starts
      // at (0.5, 0.25). The corners run around the cell because drawQuad pairs them in order with
      // the corners of a triangle fan.
      F32 c = F32(i % 4) / 4.0f;
      F32 r = F32(i / 4) / 4.0f;
      mTexCoords[i][0].set(c, r);
      mTexCoords[i][1].set(c + 0.25f, r);
      mTexCoords[i][2].set(c + 0.25f, r + 0.25f);
      mTexCoords[i][3].set(c, r + 0.25f);
   }
   for (U32 f = 0; f < 4; ++f)
   {
      // The same for 2 x 2 splash cells: frame 3 starts at (0.5, 0.5). The row order is also the
      // order in which the animation plays.
      F32 c = F32(f % 2) / 2.0f;
      F32 r = F32(f / 2) / 2.0f;
      mSplashCoords[f][0].set(c, r);
      mSplashCoords[f][1].set(c + 0.5f, r);
      mSplashCoords[f][2].set(c + 0.5f, r + 0.5f);
      mSplashCoords[f][3].set(c, r + 0.5f);
   }
}

Precipitation::~Precipitation() { freeDrops(); }

void Precipitation::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("Movement");
   addField("minSpeed", TypeF32, Offset(mMinSpeed, Precipitation));
   addField("maxSpeed", TypeF32, Offset(mMaxSpeed, Precipitation));
   addField("minMass", TypeF32, Offset(mMinMass, Precipitation));
   addField("maxMass", TypeF32, Offset(mMaxMass, Precipitation));
   endGroup("Movement");
   addGroup("Turbulence");
   addField("maxTurbulence", TypeF32, Offset(mMaxTurbulence, Precipitation));
   addField("turbulenceSpeed", TypeF32, Offset(mTurbulenceSpeed, Precipitation));
   addField("rotateWithCamVel", TypeBool, Offset(mRotateWithCamVel, Precipitation));
   addField("useTurbulence", TypeBool, Offset(mUseTurbulence, Precipitation));
   endGroup("Turbulence");
   addField("numDrops", TypeS32, Offset(mNumDrops, Precipitation));
   addField("boxWidth", TypeF32, Offset(mBoxWidth, Precipitation));
   addField("boxHeight", TypeF32, Offset(mBoxHeight, Precipitation));
   addField("doCollision", TypeBool, Offset(mDoCollision, Precipitation));
}

bool Precipitation::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // Only ghosts own drops and textures; the server copy never fills its list.
   if (isGhost())
      fillDropList();
   // Everywhere: the drops follow the camera.
   mObjBox = Box3F(-1000000.0f, -1000000.0f, -1000000.0f, 1000000.0f, 1000000.0f, 1000000.0f);
   if (isGhost())
      loadTextures();
   // Derived from mObjBox, so it has to follow the assignment above and come before the object
   // enters the scene.
   resetWorldBox();
   addToScene();
   return true;
}

void Precipitation::onRemove()
{
   removeFromScene();
   Parent::onRemove();
   if (isGhost())
      freeDrops();
}

bool Precipitation::onNewDataBlock(GameBaseData* block)
{
   // A null block or one of another type fails the cast, and the object then keeps its former
   // datablock and textures.
   auto* data = dynamic_cast<PrecipitationData*>(block);
   if (!data || !Parent::onNewDataBlock(block))
      return false;
   mPrecipData = data;
   if (isGhost())
      loadTextures();
   scriptOnNewDataBlock();
   return true;
}

// Reached from both onAdd and onNewDataBlock, and does nothing until a datablock is set. An empty
// name releases the handle, so a new datablock without a texture doesn't keep the old one.
// processTick tests the splash handle, so releasing it also stops new splashes.
void Precipitation::loadTextures()
{
   if (!mPrecipData)
      return;
   const char* drop = mPrecipData->dropTexture;
   const char* splash = mPrecipData->splashTexture;
   if (drop && drop[0])
      mDropHandle.load(drop, MeshTexture, 0);
   else
      mDropHandle.release();
   if (splash && splash[0])
      mSplashHandle.load(splash, MeshTexture, 0);
   else
      mSplashHandle.release();
}

// An edit on a ghost takes effect at once through fillDropList; the mask bit is what makes
// packUpdate send the settings.
void Precipitation::inspectPostApply()
{
   if (isGhost())
      fillDropList();
   setMaskBits(DataMask);
}

// Changes the value only. The drop list is not refilled here: a client does that in unpackUpdate
// when the wanted count has changed.
void Precipitation::setPercentage(F32 percentage)
{
   mPercentage = percentage;
   if (isServerObject())
      setMaskBits(PercentageMask);
}

void Precipitation::modifyStorm(F32 percentage, U32 ms)
{
   percentage = percentage < 0.0f ? 0.0f : (percentage > 1.0f ? 1.0f : percentage);
   // The server only records the target for packUpdate. It leaves valid unset and its own
   // mPercentage untouched, since the fade runs in the clients' ticks.
   if (isServerObject())
   {
      mStormData.endPct = percentage;
      mStormData.totalTime = ms;
      setMaskBits(StormMask);
      return;
   }
   startStorm(percentage, ms);
}

void Precipitation::startStorm(F32 endPct, U32 ms)
{
   mStormData.endPct = endPct;
   mStormData.totalTime = ms;
   mStormData.valid = true;
   mStormData.startTime = getVirtualMilliseconds();
   // Starts from the percentage reached so far, so a storm that interrupts another carries on from
   // there without a jump.
   mStormData.startPct = mPercentage;
}

// --- the update ---------------------------------------------------------------------------

U32 Precipitation::packUpdate(NetConnection* connection, U32 mask, BitStream* stream)
{
   Parent::packUpdate(connection, mask, stream);
   if (stream->writeFlag(mask & DataMask))
   {
      stream->write(mNumDrops);
      stream->write(mMinSpeed);
      stream->write(mMaxSpeed);
      stream->write(mBoxWidth);
      stream->write(mBoxHeight);
      stream->write(mMinMass);
      stream->write(mMaxMass);
      stream->write(mMaxTurbulence);
      stream->write(mTurbulenceSpeed);
      stream->writeFlag(mUseTurbulence);
      stream->writeFlag(mRotateWithCamVel);
      stream->writeFlag(mDoCollision);
   }
   if (stream->writeFlag(mask & PercentageMask))
      stream->write(mPercentage);
   // A first update (every bit) never carries a storm: a client that joins
   // later starts from the percentage.
   const U32 stormOnly = DataMask | PercentageMask | StormMask;
   // The three masks together make 0x380. A mask of 0x280 may carry the storm, while any bit
   // outside 0x380 suppresses it.
   if (stream->writeFlag((mask & StormMask) && !(mask & ~stormOnly)))
   {
      stream->write(mStormData.endPct);
      stream->write(mStormData.totalTime);
   }
   return 0;
}

void Precipitation::unpackUpdate(NetConnection* connection, BitStream* stream)
{
   Parent::unpackUpdate(connection, stream);
   if (!stream->isValid() || NetConnection::hasLastError())
      return;
   // Taken before any setting is overwritten, so that the comparison at the end can tell whether
   // the list must be refilled.
   U32 before = getWantedDropCount();
   S32 numDrops = mNumDrops;
   F32 percentage = mPercentage;
   if (stream->readFlag())
   {
      stream->read(&numDrops);
      stream->read(&mMinSpeed);
      stream->read(&mMaxSpeed);
      stream->read(&mBoxWidth);
      stream->read(&mBoxHeight);
      stream->read(&mMinMass);
      stream->read(&mMaxMass);
      stream->read(&mMaxTurbulence);
      stream->read(&mTurbulenceSpeed);
      mUseTurbulence = stream->readFlag();
      mRotateWithCamVel = stream->readFlag();
      mDoCollision = stream->readFlag();
   }
   if (stream->readFlag())
      stream->read(&percentage);
   // Any count is the server's to send; the client keeps at most MaxDrops.
   mNumDrops = numDrops;
   // Has to be stored before the storm is read, because startStorm takes mPercentage as its
   // starting point.
   mPercentage = percentage;
   if (stream->readFlag())
   {
      F32 endPct = 0.0f;
      U32 ms = 0;
      stream->read(&endPct);
      stream->read(&ms);
      // A stream that ran out leaves no usable storm, so nothing is started from it.
      if (stream->isValid())
      {
         endPct = endPct < 0.0f ? 0.0f : (endPct > 1.0f ? 1.0f : endPct);
         // A value that is not a number passes the clamp above, as both of its comparisons are
         // false. Only such a value differs from itself.
         if (endPct != endPct)
            endPct = 0.0f;
         if (isGhost())
            startStorm(endPct, ms);
         else
         {
            // A copy that is not a ghost doesn't play the storm but marks it for sending on, as
            // modifyStorm does.
            mStormData.endPct = endPct;
            mStormData.totalTime = ms;
            setMaskBits(StormMask);
         }
      }
   }
   if (isGhost() && getWantedDropCount() != before)
      fillDropList();
}

// --- drops --------------------------------------------------------------------------------

U32 Precipitation::getWantedDropCount() const
{
   const char* text = Con::getVariable("$pref::precipitationDensity");
   F32 density = text && text[0] ? strToFloat(text) : 1.0f;
   F32 wanted = F32(mNumDrops) * mPercentage * density;
   // Not a number, or nothing: no drops.
   if (!(wanted > 0.0f))
      return 0;
   // Converting a float of 2^32 or more to U32 is undefined in C++, so the result is pinned to the
   // largest value first.
   if (wanted >= 4294967296.0f)
      return 0xFFFFFFFFu;
   return U32(wanted);
}

U32 Precipitation::getDropCount() const
{
   U32 count = 0;
   for (const Raindrop* drop = mDropHead; drop; drop = drop->next)
      ++count;
   return count;
}

// Unlinks the splash before deleting, or mSplashHead or a neighbour would point at freed memory.
// The caller must take the drop out of the main list itself.
void Precipitation::freeDrop(Raindrop* drop)
{
   removeSplash(drop);
   delete drop;
}

// Leaves both lists empty, so calling it again, as the destructor may after onRemove, does
// nothing.
void Precipitation::freeDrops()
{
   while (mDropHead)
   {
      Raindrop* next = mDropHead->next;
      freeDrop(mDropHead);
      mDropHead = next;
   }
   mSplashHead = nullptr;
}

// Keeps existing drops where it can, so a storm that refills every tick doesn't restart the rain.
// Going from 5000 to 4990 frees the last ten; going back up appends new ones.
void Precipitation::fillDropList()
{
   U32 wanted = getWantedDropCount();
   if (wanted > MaxDrops)
   {
      // Warns once per excess: the flag is cleared only when a later count fits within MaxDrops,
      // so a storm cannot flood the console each tick.
      if (!mDropCeilingWarned)
         Con::warnf("Precipitation %d: %u drops asked for; a client makes at most %u", S32(getId()), wanted,
                    MaxDrops);
      mDropCeilingWarned = true;
      wanted = MaxDrops;
   }
   else
      mDropCeilingWarned = false;
   // A box without width or height could never wrap its drops.
   if (!(mBoxWidth > 0.0f) || !(mBoxHeight > 0.0f))
      wanted = 0;
   if (wanted == 0)
   {
      freeDrops();
      return;
   }
   // link points at the pointer to change, be it mDropHead or some drop's next. Cutting the tail
   // and appending therefore need no special case for an empty list.
   Raindrop** link = &mDropHead;
   U32 count = 0;
   while (*link && count < wanted)
   {
      link = &(*link)->next;
      ++count;
   }
   // Too many: the rest go.
   while (*link)
   {
      Raindrop* drop = *link;
      *link = drop->next;
      // The drop is already out of the main list here, since its next pointer is gone once it is
      // deleted.
      freeDrop(drop);
   }
   // Too few: new ones at the end.
   for (; count < wanted; ++count)
   {
      auto* drop = new Raindrop;
      spawnDrop(drop);
      // spawnDrop leaves z alone. Spreading it over the box height keeps new drops from falling as
      // one flat sheet; processTick then wraps them into the box around the camera.
      drop->position.z = (randomUnitFloat() - 0.5f) * mBoxHeight;
      *link = drop;
      link = &drop->next;
   }
}

// Rolls new random properties, with x and y centred on zero rather than on the camera. The caller
// has to set the height and move the drop to its place. The main and splash links stay untouched,
// so a drop already in a list can be respawned.
void Precipitation::spawnDrop(Raindrop* drop)
{
   drop->velocity = mMinSpeed + (mMaxSpeed - mMinSpeed) * randomUnitFloat();
   drop->position.x = (randomUnitFloat() - 0.5f) * mBoxWidth;
   drop->position.y = (randomUnitFloat() - 0.5f) * mBoxWidth;
   drop->valid = true;
   // Even a random value of 1 gives 15.5, which truncates to 15, so the index stays within the 16
   // rows of mTexCoords.
   drop->texCoordIndex = U32(randomUnitFloat() * 15.5f);
   drop->time = randomUnitFloat() * TwoPi;
   drop->mass = mMinMass + (mMaxMass - mMinMass) * randomUnitFloat();
}

// Traces the drop's straight path under the current wind. The result is kept until the next call,
// so a drop is not cast for on every tick.
void Precipitation::findDropCutoff(Raindrop* drop)
{
   if (!mDoCollision)
   {
      drop->hitPos.set(0.0f, 0.0f, NoHitHeight);
      drop->valid = true;
      return;
   }
   const Point3F& wind = getWindVelocity();
   // This is the same step processTick adds each tick, wind over mass less the fall speed, so the
   // ray follows the path the drop takes.
   Point3F dir(wind.x / drop->mass, wind.y / drop->mass, wind.z / drop->mass - drop->velocity);
   dir.normalize();
   // Starting far behind the drop finds a roof above it as well as ground below. Without wind, a
   // drop at height 50 is tested from 550 down to -50. If a roof at 80 is hit, 50 lies below it
   // and the drop becomes invalid, so no rain shows indoors.
   vode::RayCastResult result;
   if (vode::castRay(&result, drop->position - dir * CutoffBehind, drop->position + dir * CutoffAhead,
                     CutoffCategories, nullptr))
      drop->hitPos = result.point;
   else
      drop->hitPos.set(0.0f, 0.0f, NoHitHeight);
   drop->valid = drop->position.z > drop->hitPos.z;
}

void Precipitation::addSplash(Raindrop* drop)
{
   // The head needs its own test: a drop alone in the list has no neighbours, so its links look
   // the same as those of a drop outside it. Adding it twice would link it to itself.
   if (mSplashHead == drop || drop->nextSplashDrop || drop->prevSplashDrop)
      return;
   drop->nextSplashDrop = mSplashHead;
   drop->prevSplashDrop = nullptr;
   if (mSplashHead)
      mSplashHead->prevSplashDrop = drop;
   mSplashHead = drop;
   drop->animStartTime = getVirtualMilliseconds();
}

// Harmless for a drop that is not in the list: it has no links and isn't the head, so nothing
// changes. freeDrop relies on this.
void Precipitation::removeSplash(Raindrop* drop)
{
   if (drop->prevSplashDrop)
      drop->prevSplashDrop->nextSplashDrop = drop->nextSplashDrop;
   if (drop->nextSplashDrop)
      drop->nextSplashDrop->prevSplashDrop = drop->prevSplashDrop;
   if (mSplashHead == drop)
      mSplashHead = drop->nextSplashDrop;
   drop->nextSplashDrop = nullptr;
   drop->prevSplashDrop = nullptr;
}

// --- the tick -----------------------------------------------------------------------------

SceneObject* Precipitation::findCamera()
{
   GameConnection* connection = GameConnection::getConnectionToServer();
   return connection ? connection->getCameraObject() : nullptr;
}

void Precipitation::processTick(const Move*)
{
   if (!isGhost())
      return;
   SceneObject* camera = findCamera();
   if (!camera)
      return;

   if (mStormData.valid)
   {
      // Handled apart because the division below would have a zero divisor.
      if (mStormData.totalTime == 0)
      {
         mPercentage = mStormData.endPct;
         mStormData.valid = false;
      }
      else
      {
         // The unsigned difference stays right even if the 32-bit clock wraps in between. A fade
         // from 0.2 to 0.8 over 1000 ms has t = 0.25 after 250 ms, which gives 0.75 x 0.2 + 0.25 x
         // 0.8 = 0.35.
         F32 t = F32(getVirtualMilliseconds() - mStormData.startTime) /
                 F32(mStormData.totalTime);
         if (t >= 1.0f)
         {
            mPercentage = mStormData.endPct;
            mStormData.valid = false;
         }
         else
         {
            mPercentage = (1.0f - t) * mStormData.startPct + t * mStormData.endPct;
         }
      }
      fillDropList();
   }

   MatrixF eye = camera->getTransform();
   // A shape is seen through its eye, which can differ from its origin; other camera objects use
   // their plain transform.
   if (auto* shape = dynamic_cast<ShapeBase*>(camera))
      shape->getEyeTransform(&eye);
   Point3F camPos = eye.getPosition();
   Point3F camDir = eye.getColumn3(1);
   camDir.normalize();
   F32 fov = 90.0f;
   if (auto* game = dynamic_cast<GameBase*>(camera))
      fov = game->getCameraFov();
   // Scales degrees by 1/180, so 90 gives about 0.5. It is compared below with the drop's distance
   // along the view.
   F32 fovDot = fov * 0.0055555557f;

   const F32 halfWidth = mBoxWidth / 2.0f;
   const F32 halfHeight = mBoxHeight / 2.0f;
   // A width of 200 with the camera at 0 looking along +x gives -50 to 150, so more of the drops
   // lie in front of the viewer. The box keeps its full width, which the wrapping step depends on.
   F32 minX = camPos.x - halfWidth + mBoxWidth * camDir.x / 4.0f;
   F32 maxX = camPos.x + halfWidth + mBoxWidth * camDir.x / 4.0f;
   F32 minY = camPos.y - halfWidth + mBoxWidth * camDir.y / 4.0f;
   F32 maxY = camPos.y + halfWidth + mBoxWidth * camDir.y / 4.0f;
   F32 minZ = camPos.z - halfHeight + mBoxHeight * camDir.z / 4.0f;
   F32 maxZ = camPos.z + halfHeight + mBoxHeight * camDir.z / 4.0f;

   const Point3F wind = getWindVelocity();
   const U32 now = getVirtualMilliseconds();
   for (Raindrop* drop = mDropHead; drop; drop = drop->next)
   {
      if (mUseTurbulence)
         drop->time += mTurbulenceSpeed;
      drop->position += wind / drop->mass;
      drop->position.z -= drop->velocity;

      bool wrapped = false;
      if (drop->position.x < minX)
      {
         wrapUp(drop->position.x, minX, mBoxWidth);
         wrapped = true;
      }
      else if (drop->position.x > maxX)
      {
         wrapDown(drop->position.x, maxX, mBoxWidth);
         wrapped = true;
      }
      if (drop->position.y < minY)
      {
         wrapUp(drop->position.y, minY, mBoxWidth);
         wrapped = true;
      }
      else if (drop->position.y > maxY)
      {
         wrapDown(drop->position.y, maxY, mBoxWidth);
         wrapped = true;
      }

      if (drop->position.z < minZ)
      {
         // A respawn changes speed, mass and texture cell but not z. Raising the old z by whole
         // box heights keeps the overshoot: with minZ -50 and height 100, a drop at -51.5 returns
         // at 48.5.
         spawnDrop(drop);
         drop->position.x += minX;
         drop->position.y += minY;
         wrapUp(drop->position.z, minZ, mBoxHeight);
         findDropCutoff(drop);
      }
      else if (drop->position.z > maxZ)
      {
         wrapDown(drop->position.z, maxZ, mBoxHeight);
         findDropCutoff(drop);
      }
      else if (wrapped)
      {
         // Moving sideways puts the drop over other ground, so its former hit point no longer
         // applies.
         findDropCutoff(drop);
      }

      // Testing valid first lets one fall count as one hit. The step is taken back and the drop
      // stays hidden until a respawn or a new cut-off makes it valid again.
      if (drop->valid && drop->position.z < drop->hitPos.z)
      {
         drop->valid = false;
         drop->position -= wind / drop->mass;
         drop->position.z += drop->velocity;
         if (mSplashHandle)
            addSplash(drop);
      }
      drop->toRender = drop->valid && mDot(drop->position - camPos, camDir) > fovDot;
   }

   const F32 splashMs = mPrecipData ? F32(mPrecipData->splashMS) : 0.0f;
   for (Raindrop* drop = mSplashHead; drop;)
   {
      // Saved first because removeSplash clears the links of the drop it takes out.
      Raindrop* next = drop->nextSplashDrop;
      // With splashMS 250, a splash 100 ms old has t = 0.4 and frame 1.6, so it shows cell 1. A
      // splashMS of 0, or no datablock, gives infinity or not a number; both fail the test below
      // and the splash is removed.
      F32 t = F32(now - drop->animStartTime) / splashMs;
      if (t < 1.0f)
      {
         F32 frame = 4.0f * t;
         drop->splashIndex = frame > 0.0f ? U32(frame) : 0;
      }
      else
      {
         removeSplash(drop);
      }
      drop = next;
   }
}

// Writes only renderPosition, so turbulence sways the picture without affecting wrapping or hits.
// A delta of 1 draws the drop at its tick position apart from the sway, and a delta of 0 one full
// step further on.
void Precipitation::interpolateTick(F32 delta)
{
   Parent::interpolateTick(delta);
   const Point3F& wind = getWindVelocity();
   const F32 e = 1.0f - delta;
   for (Raindrop* drop = mDropHead; drop; drop = drop->next)
   {
      if (!drop->toRender)
         continue;
      Point2F offset(wind.x * e, wind.y * e);
      if (mUseTurbulence)
      {
         // The angle grows by mTurbulenceSpeed over a tick, just as processTick advances
         // drop->time, so the sway runs on smoothly from one tick to the next.
         F32 angle = e * mTurbulenceSpeed + drop->time;
         offset.x += std::sin(angle) * mMaxTurbulence;
         offset.y += std::cos(angle) * mMaxTurbulence;
      }
      drop->renderPosition.set(drop->position.x + offset.x / drop->mass,
                               drop->position.y + offset.y / drop->mass,
                               drop->position.z + wind.z * e / drop->mass - e * drop->velocity);
   }
}

// --- script methods -----------------------------------------------------------------------

ConsoleMethod(Precipitation, setPercentage, void, 3, 3, "")
{
   // The console counts the method name and the object as arguments, so the first one from script
   // is argv[2].
   object->setPercentage(strToFloat(argv[2]));
}

ConsoleMethod(Precipitation, modifyStorm, void, 4, 4, "")
{
   // Script gives seconds, so 2.5 becomes 2500 ms. The checks come before the cast because an
   // out-of-range conversion to U32 is undefined.
   F64 ms = F64(strToFloat(argv[3])) * 1000.0;
   // Not a number or below 0: no time; beyond 32 bits: the longest.
   U32 duration = !(ms > 0.0) ? 0 : (ms >= 4294967295.0 ? 0xFFFFFFFFu : U32(ms));
   object->modifyStorm(strToFloat(argv[2]), duration);
}
