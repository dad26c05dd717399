#pragma once
// Weather lightning: strikes drawn as textured quads instead of generated
// bolts.  Like Lightning it covers the axis-aligned box of its position and
// scale; the server copy strikes on a schedule (60000 / strikesPerMinute ms,
// 9 a minute by default) at a random point of the box and sends a
// WeatherLightningStrikeEvent to every client connection, and each client
// copy draws the strike as a bolt quad from the top of the box to the
// ground, a wider glow quad around it and a flash quad at the top, each
// with a texture picked at random from its datablock's sets.  A strike is
// bright for its first 0.35 s (a cube-root rise over the first third, full
// for the second, a linear fall over the last), its glow peaks at half of
// that and is gone at two thirds; the strike is freed when older than the
// client copy's own boltDeathAge (not sent: 1.0 s unless set there).
//
// Update (after GameBase's groups): flag (initial update or edit), then the
// position and the scale as raw 32-bit floats.
//
// WeatherLightningStrikeEvent (server to client, guaranteed and ordered):
// flag (a lightning with a ghost here), its ghost index in 13 bits and the
// point's fractions x and y of the box as 10-bit unit floats.
//
// Every random number comes from this file's own generator, seeded from the
// shared seed chain when first needed.

#include "platform/tVector.h"
#include "dgl/textureManager.h"
#include "game/gameBase.h"
#include "sim/netEvent.h"

class WeatherLightningData : public GameBaseData
{
   typedef GameBaseData Parent;

public:
   static constexpr U32 MaxStrikeTextures = 6;
   static constexpr U32 MaxFlashTextures = 4;
   static constexpr U32 MaxFuzzyTextures = 2;

   /// Sorts each name set (non-empty names first, in case-insensitive order)
   /// and, on a client, loads the names up to the first empty one.
   bool preload(bool server, char errorBuffer[PreloadErrorSize]) override;
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;

   static void initPersistFields();
   DECLARE_CONOBJECT(WeatherLightningData);

   U32 numStrikes = 0;
   StringTableEntry strikeTextureNames[MaxStrikeTextures] = {};
   TextureRef strikeTextures[MaxStrikeTextures];
   U32 numFlashes = 0;
   StringTableEntry flashTextureNames[MaxFlashTextures] = {};
   TextureRef flashTextures[MaxFlashTextures];
   U32 numFuzzies = 0;
   StringTableEntry fuzzyTextureNames[MaxFuzzyTextures] = {};
   TextureRef fuzzyTextures[MaxFuzzyTextures];
};

struct WeatherLightningStrike
{
   Point3F startPoint;
   Point3F endPoint;
   F32 currentAge = 0.0f;
   F32 deathAge = 1.0f;
   F32 flashTime = 0.35f;
   /// Slots of the datablock's sets (an empty slot 0 when a set is empty).
   const TextureRef* strikeTexture = nullptr;
   const TextureRef* flashTexture = nullptr;
   const TextureRef* fuzzyTexture = nullptr;
};

class WeatherLightning : public GameBase
{
   typedef GameBase Parent;

public:
   WeatherLightning();
   ~WeatherLightning() override;

   bool onAdd() override;
   void onRemove() override;
   U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream) override;
   void unpackUpdate(NetConnection* connection, BitStream* stream) override;
   void renderObject(SceneState* state, SceneRenderImage* image) override;
   bool prepRenderImage(SceneState* state, U32 stateKey, U32 startZone,
                        bool modifyBaseZoneState) override;
   bool onNewDataBlock(GameBaseData* block) override;
   void processTick(const Move* move) override;
   void advanceTime(F32 seconds) override;

   /// On a client copy: the strike an event asks for.
   void processStrikeEvent(F32 fracX, F32 fracY);

   /// The bolt's and the flash's alpha at age t of a flash time d.
   static F32 boltAlpha(F32 t, F32 d);
   /// The glow's alpha.
   static F32 glowAlpha(F32 t, F32 d);

   U32 getStrikeTimer() const { return mStrikeTimer; }
   Vector<WeatherLightningStrike*>& getStrikes() { return mStrikes; }

   static void initPersistFields();
   DECLARE_CONOBJECT(WeatherLightning);

private:
   void renderStrike(const WeatherLightningStrike& strike, const Point3F& camera);
   void freeStrikes();

   WeatherLightningData* mWeatherData = nullptr;
   U32 mStrikeTimer = 0;
   /// Client copies only; owned.
   Vector<WeatherLightningStrike*> mStrikes;
   S32 mStrikesPerMinute = 9;
   F32 mBoltDeathAge = 1.0f;
};

class WeatherLightningStrikeEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   WeatherLightningStrikeEvent() = default;
   WeatherLightningStrikeEvent(WeatherLightning* lightning, F32 fracX, F32 fracY)
       : mStrikeX(fracX), mStrikeY(fracY), mLightning(lightning)
   {
   }

   void write(NetConnection* connection, BitStream* stream) override {}
   void pack(NetConnection* connection, BitStream* stream) override;
   void unpack(NetConnection* connection, BitStream* stream) override;
   void process(NetConnection* connection) override;

   DECLARE_CONOBJECT(WeatherLightningStrikeEvent);

private:
   F32 mStrikeX = 0.0f;
   F32 mStrikeY = 0.0f;
   /// Reads none once the object is deleted: the strike is then dropped (a
   /// queued event may wait several packets).
   SimObjectPtr<WeatherLightning> mLightning;
};
