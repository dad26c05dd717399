// Weather lightning: the datablock's texture sets, the schedule, the strike
// event, and the strikes' quads on clients.
#include "game/fx/weatherLightning.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "game/fx/weather_local.h"
#include "math/mRandom.h"
#include "platform/platform.h"
#include "render/renderDevice.h"
#include "sceneGraph/sceneState.h"
#include "sim/sceneObjectContainer.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_CO_NETEVENT(WeatherLightningStrikeEvent, 1);
IMPLEMENT_CO_DATABLOCK(WeatherLightningData);
IMPLEMENT_CO_NETOBJECT(WeatherLightning);

namespace {

/// Every random number of weather lightning, seeded from the seed chain
/// when first needed: made at start-up it would shift the seeds of every
/// generator made after it, whether a mission has weather or not.
MRandomLCG& weatherRandom()
{
   static MRandomLCG generator;
   return generator;
}

/// What a strike ends on: static objects, terrain, interiors, water.
constexpr U32 GroundTypes = 0x1D;

/// Non-empty names first, in case-insensitive order; empty ones last.
void sortNames(StringTableEntry* names, U32 count)
{
   std::stable_sort(names, names + count, [](StringTableEntry a, StringTableEntry b) {
      // Null counts as empty and is sorted out before the compare, so strCompareNoCase gets two
      // real names. Two empty names rank equal, as the sort requires. For example "b", "", "A"
      // becomes "A", "b", "".
      bool aEmpty = !a || !a[0];
      bool bEmpty = !b || !b[0];
      if (aEmpty || bEmpty)
         return !aEmpty && bEmpty;
      return strCompareNoCase(a, b) < 0;
   });
}

/// Loads names up to the first empty one; gives how many were loaded.
U32 loadNames(const StringTableEntry* names, TextureRef* textures, U32 count)
{
   U32 loaded = 0;
   // Every slot is released first, so a reload with fewer names leaves no old texture behind the
   // new ones. Stopping at the first empty name relies on sortNames having moved the gaps to the
   // end.
   for (U32 i = 0; i < count; ++i)
      textures[i].release();
   for (; loaded < count && names[loaded] && names[loaded][0]; ++loaded)
      textures[loaded].load(names[loaded], MeshTexture, 0);
   return loaded;
}

/// A uniform slot among n loaded textures, slot 0 for none.
U32 pickSlot(U32 count)
{
   // With 6 textures a draw of 0.5 gives ceil(3.0) - 1 = slot 2 and 0.51 gives slot 3. A draw of 0
   // or a count of 0 gives -1, which the next line turns into slot 0.
   S32 slot = S32(std::ceil(F32(count) * weatherRandom().randF())) - 1;
   return slot > 0 ? U32(slot) : 0;
}

void writeNames(BitStream* stream, const StringTableEntry* names, U32 count)
{
   // No count is sent: readNames must be called with the same count, or everything after the names
   // is read out of step.
   for (U32 i = 0; i < count; ++i)
      stream->writeString(names[i] ? names[i] : "");
}

void readNames(BitStream* stream, StringTableEntry* names, U32 count)
{
   for (U32 i = 0; i < count; ++i)
      names[i] = stream->readSTString();
}

void drawQuad(const Point3F corners[4], F32 alpha)
{
   // The first coordinate runs from corners 0 and 1 to corners 2 and 3, the second between the two
   // corners of each pair. On the bolt quad the first therefore follows the bolt from top to
   // ground and the second crosses it.
   static const F32 TexCoords[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
   beginPrimitive(PrimTriangleFan, VertexPCT, 4);
   for (U32 i = 0; i < 4; ++i)
   {
      vertex3f(corners[i].x, corners[i].y, corners[i].z);
      color4f(1.0f, 1.0f, 1.0f, alpha);
      texCoord2f(TexCoords[i][0], TexCoords[i][1]);
   }
   endPrimitive();
}

} // namespace

// --- WeatherLightningData -----------------------------------------------------------------

void WeatherLightningData::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("strikeTextures", TypeFilename, Offset(strikeTextureNames, WeatherLightningData),
            MaxStrikeTextures, nullptr);
   addField("flashTextures", TypeFilename, Offset(flashTextureNames, WeatherLightningData),
            MaxFlashTextures, nullptr);
   addField("fuzzyTextures", TypeFilename, Offset(fuzzyTextureNames, WeatherLightningData),
            MaxFuzzyTextures, nullptr);
}

bool WeatherLightningData::preload(bool server, char errorBuffer[PreloadErrorSize])
{
   if (!Parent::preload(server, errorBuffer))
      return false;
   sortNames(strikeTextureNames, MaxStrikeTextures);
   sortNames(flashTextureNames, MaxFlashTextures);
   sortNames(fuzzyTextureNames, MaxFuzzyTextures);
   if (server)
      return true;
   // These counts bound the slots that processStrikeEvent picks; on a server they keep their
   // initial 0.
   numStrikes = loadNames(strikeTextureNames, strikeTextures, MaxStrikeTextures);
   numFlashes = loadNames(flashTextureNames, flashTextures, MaxFlashTextures);
   numFuzzies = loadNames(fuzzyTextureNames, fuzzyTextures, MaxFuzzyTextures);
   return true;
}

void WeatherLightningData::packData(BitStream* stream)
{
   Parent::packData(stream);
   writeNames(stream, strikeTextureNames, MaxStrikeTextures);
   writeNames(stream, flashTextureNames, MaxFlashTextures);
   writeNames(stream, fuzzyTextureNames, MaxFuzzyTextures);
}

void WeatherLightningData::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   readNames(stream, strikeTextureNames, MaxStrikeTextures);
   readNames(stream, flashTextureNames, MaxFlashTextures);
   readNames(stream, fuzzyTextureNames, MaxFuzzyTextures);
}

// --- WeatherLightning ---------------------------------------------------------------------

WeatherLightning::WeatherLightning()
{
   mTypeMask |= StaticObjectType | EnvironmentObjectType;
   // A strike event names its lightning by ghost index, so a client without a ghost of this object
   // gets no strike.
   mNetFlags |= Ghostable | ScopeAlways;
}

WeatherLightning::~WeatherLightning() { freeStrikes(); }

void WeatherLightning::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("strikesPerMinute", TypeS32, Offset(mStrikesPerMinute, WeatherLightning));
   addField("boltDeathAge", TypeF32, Offset(mBoltDeathAge, WeatherLightning));
}

void WeatherLightning::freeStrikes()
{
   for (WeatherLightningStrike* strike : mStrikes)
      delete strike;
   // Emptying the list makes a second call harmless: onRemove frees the strikes and the destructor
   // calls this again.
   mStrikes.clear();
}

bool WeatherLightning::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // A unit cube about the origin, matching the half scale that processStrikeEvent goes to either
   // side of the position. It is set before the world box is recomputed and the object enters the
   // scene.
   mObjBox = Box3F(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
   resetWorldBox();
   addToScene();
   return true;
}

void WeatherLightning::onRemove()
{
   freeStrikes();
   removeFromScene();
   Parent::onRemove();
}

bool WeatherLightning::onNewDataBlock(GameBaseData* block)
{
   auto* data = dynamic_cast<WeatherLightningData*>(block);
   // A null block or one of another class is refused before the parent sees it, and mWeatherData
   // changes only once the parent has accepted the block.
   if (!data || !Parent::onNewDataBlock(block))
      return false;
   mWeatherData = data;
   scriptOnNewDataBlock();
   return true;
}

void WeatherLightning::processTick(const Move* move)
{
   Parent::processTick(move);
   // Ghosts return before the timer is touched, so only the server copy keeps the schedule. At 9
   // strikes a minute the interval is 6666 ms: the 209th tick brings the timer to 6688, a strike
   // is due, and the 22 ms left over count towards the next.
   if (isGhost() || !weather::tickSchedule(mStrikeTimer, mStrikesPerMinute))
      return;
   // The fractions are drawn once, outside the lambda, so every client gets the same point
   // although each connection is posted an event of its own.
   F32 fracX = weatherRandom().randF();
   F32 fracY = weatherRandom().randF();
   weather::postToClients([&] { return new WeatherLightningStrikeEvent(this, fracX, fracY); });
}

void WeatherLightning::processStrikeEvent(F32 fracX, F32 fracY)
{
   auto* strike = new WeatherLightningStrike;
   mStrikes.push_back(strike);
   const Point3F& position = getPosition();
   // Fraction 0 is the low edge of the box and 1 the high edge: with position 50, scale 200 and
   // fraction 0.25 this is 50 + 50 - 100 = 0, a quarter of the way from -50 to 150.
   F32 x = fracX * mObjScale.x + position.x - 0.5f * mObjScale.x;
   F32 y = fracY * mObjScale.y + position.y - 0.5f * mObjScale.y;
   F32 top = position.z + 0.5f * mObjScale.z;
   F32 bottom = position.z - 0.5f * mObjScale.z;
   // The strike reaches the bottom of the box when there is no container or the ray hits nothing.
   F32 height = bottom;
   RayHit hit;
   if (Container* container = getContainer())
      if (container->castRay(Point3F(x, y, top), Point3F(x, y, bottom), GroundTypes, &hit))
         height = hit.point.z;
   strike->startPoint.set(x, y, top);
   strike->endPoint.set(x, y, height);
   // The age limit is copied at birth, so a later change of mBoltDeathAge affects new strikes
   // only.
   strike->deathAge = mBoltDeathAge;
   U32 strikeSlot = pickSlot(mWeatherData ? mWeatherData->numStrikes : 0);
   U32 flashSlot = pickSlot(mWeatherData ? mWeatherData->numFlashes : 0);
   U32 fuzzySlot = pickSlot(mWeatherData ? mWeatherData->numFuzzies : 0);
   if (mWeatherData)
   {
      // The strike borrows pointers into the datablock's arrays and owns none of them. Without a
      // datablock they stay null, and renderStrike binds handle 0 instead.
      strike->strikeTexture = &mWeatherData->strikeTextures[strikeSlot];
      strike->flashTexture = &mWeatherData->flashTextures[flashSlot];
      strike->fuzzyTexture = &mWeatherData->fuzzyTextures[fuzzySlot];
   }
}

void WeatherLightning::advanceTime(F32 seconds)
{
   Parent::advanceTime(seconds);
   for (U32 i = 0; i < mStrikes.size();)
   {
      WeatherLightningStrike* strike = mStrikes[i];
      strike->currentAge += seconds;
      // A strike whose age exactly equals its limit lives on until the next advance.
      if (strike->currentAge > strike->deathAge)
      {
         delete strike;
         // The last strike takes the slot, which is examined again.
         mStrikes[i] = mStrikes.back();
         mStrikes.pop_back();
         continue;
      }
      ++i;
   }
}

// --- drawing ------------------------------------------------------------------------------

F32 WeatherLightning::boltAlpha(F32 t, F32 d)
{
   // With d = 0.3 the thirds are 0.1 long: t = 0.0125 gives the cube root of 0.125, which is 0.5;
   // t = 0.15 gives 1; t = 0.25 gives 0.05 / -0.1 + 1 = 0.5. With d = 0 no branch is entered for t
   // from 0 up, so nothing is divided by zero.
   F64 third = F64(d) / 3.0;
   if (t < third)
      return std::pow(F32(t / third), 0.33333334f);
   if (t < 2.0 * third)
      return 1.0f;
   if (t < F64(d))
      return F32((F64(t) - 2.0 * third) / -third + 1.0);
   return 0.0f;
}

F32 WeatherLightning::glowAlpha(F32 t, F32 d)
{
   // With d = 0.3 the glow rises until 0.15 and is gone at 0.2: t = 0.075 gives 0.5, t = 0.15
   // gives 1 and t = 0.175 gives 0.025 / -0.05 + 1 = 0.5.
   F32 half = d / 2.0f;
   F32 twoThirds = 2.0f * d / 3.0f;
   if (t < half)
      return t / half;
   if (t < twoThirds)
      return (t - half) / -(d / 6.0f) + 1.0f;
   return 0.0f;
}

bool WeatherLightning::prepRenderImage(SceneState* state, U32 stateKey, U32, bool)
{
   state->queueEndImage(this, stateKey);
   return false;
}

void WeatherLightning::renderObject(SceneState* state, SceneRenderImage*)
{
   if (mStrikes.empty() || !state)
      return;
   pushRenderState();
   pushMatrix(MatrixProjection);
   const F64 farDistance = state->getFarDistance();
   const Point3F& camera = state->getCameraPosition();
   Point3D offset(F64(camera.x) - getPosition().x, F64(camera.y) - getPosition().y,
                  F64(camera.z) - getPosition().z);
   F64 squared = offset.x * offset.x + offset.y * offset.y + offset.z * offset.z;
   // The far distance is raised where needed but not lowered. The value saved above is put back
   // after the strikes are drawn, so objects drawn later see the old one.
   state->setFarDistance(std::max(farDistance, squared));
   state->setupObjectProjection(this);
   setCullMode(0);
   setBlendMode(2);
   setTextureCombineMode(4);
   for (const WeatherLightningStrike* strike : mStrikes)
      renderStrike(*strike, camera);
   state->setFarDistance(farDistance);
   popMatrix(MatrixProjection);
   popRenderState();
}

void WeatherLightning::renderStrike(const WeatherLightningStrike& strike, const Point3F& camera)
{
   const Point3F& s = strike.startPoint;
   const Point3F& e = strike.endPoint;
   Point3F along = s - e;
   // x is at right angles to both the bolt and the line from its ground end to the camera, which
   // turns the bolt and glow quads towards the viewer. A bolt is vertical, so y is horizontal too:
   // with the camera 10 along +x from the ground end, x is (0, -1, 0) and y is (-1, 0, 0).
   Point3F x = mCross(camera - e, along);
   x.normalize();
   Point3F y = mCross(x, along);
   y.normalize();

   pushRenderState();
   setDepthWrite(0);
   setDepthFunc(4);
   // Brightness follows flashTime while freeing follows deathAge: with the defaults a strike has
   // alpha 0 from 0.35 s on but stays in the list until it is older than 1 s.
   F32 alpha = boltAlpha(strike.currentAge, strike.flashTime);
   auto bind = [](const TextureRef* texture) { setTexture(texture ? texture->getHandle() : 0, 0); };

   // An eighth of the height to either side: a bolt 100 high is 25 wide, while the glow, at half
   // the height to either side, is 100 wide.
   Point3F d = x * ((s.z - e.z) * 0.125f);
   bind(strike.strikeTexture);
   const Point3F bolt[4] = {s - d, s + d, e + d, e - d};
   drawQuad(bolt, alpha);

   F32 half = (s.z - e.z) * 0.5f;
   F32 glow = glowAlpha(strike.currentAge, strike.flashTime);
   // glowAlpha returns exactly 0 at age 0 and from two thirds of the flash time on, so the quad is
   // skipped there.
   if (glow != 0.0f)
   {
      Point3F g = x * half;
      bind(strike.fuzzyTexture);
      const Point3F quad[4] = {s - g, s + g, e + g, e - g};
      drawQuad(quad, glow);
   }

   Point3F hx = x * half;
   Point3F hy = y * half;
   bind(strike.flashTexture);
   // Centred on the top of the bolt and spanned by x and y, this quad lies flat, as wide and as
   // deep as the bolt is high.
   const Point3F flash[4] = {s - hx + hy, s - hx - hy, s + hx - hy, s + hx + hy};
   drawQuad(flash, alpha);
   popRenderState();
}

// --- the update ---------------------------------------------------------------------------

U32 WeatherLightning::packUpdate(NetConnection* connection, U32 mask, BitStream* stream)
{
   U32 retMask = Parent::packUpdate(connection, mask, stream);
   // writeFlag returns the flag it wrote, so the reader's readFlag takes the same branch. The
   // strike rate is not sent, since ghosts run no schedule.
   if (stream->writeFlag(mask & (InitialUpdateMask | ExtendedInfoMask)))
   {
      weather::writePoint(stream, getPosition());
      weather::writePoint(stream, mObjScale);
   }
   return retMask;
}

void WeatherLightning::unpackUpdate(NetConnection* connection, BitStream* stream)
{
   Parent::unpackUpdate(connection, stream);
   if (!stream->isValid() || NetConnection::hasLastError() || !stream->readFlag())
      return;
   // Both points are read into locals first, so a stream that turns invalid part way leaves the
   // ghost's position and scale as they were.
   Point3F position;
   Point3F scale;
   weather::readPoint(stream, &position);
   weather::readPoint(stream, &scale);
   if (!stream->isValid())
      return;
   setPosition(position);
   mObjScale = scale;
}

// --- WeatherLightningStrikeEvent ----------------------------------------------------------

void WeatherLightningStrikeEvent::pack(NetConnection* connection, BitStream* stream)
{
   S32 index = mLightning ? connection->getGhostIndex(mLightning) : -1;
   // With the lightning deleted or not ghosted on this connection, the single false flag is the
   // whole event.
   if (!stream->writeFlag(index != -1))
      return;
   stream->writeInt(index, weather::StrikeGhostIndexBits);
   // The fractions are truncated to 10 bits: 0.25 x 1023 is 255.75 and travels as 255.
   stream->writeFloat(mStrikeX, weather::StrikeFractionBits);
   stream->writeFloat(mStrikeY, weather::StrikeFractionBits);
}

void WeatherLightningStrikeEvent::unpack(NetConnection* connection, BitStream* stream)
{
   // Cleared first, so after any early return below process finds no lightning and drops the
   // strike.
   mLightning = nullptr;
   if (!stream->readFlag())
      return;
   S32 index = stream->readInt(weather::StrikeGhostIndexBits);
   F32 fracX = stream->readFloat(weather::StrikeFractionBits);
   F32 fracY = stream->readFloat(weather::StrikeFractionBits);
   if (!stream->isValid())
      return;
   // The index is resolved only after the stream has proved valid, and a ghost of another class
   // becomes null through the cast.
   mLightning = dynamic_cast<WeatherLightning*>(connection->resolveGhost(index));
   mStrikeX = fracX;
   mStrikeY = fracY;
}

void WeatherLightningStrikeEvent::process(NetConnection*)
{
   if (mLightning)
      mLightning->processStrikeEvent(mStrikeX, mStrikeY);
}
