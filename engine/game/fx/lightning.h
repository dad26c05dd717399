#pragma once
// Ground lightning over a mission: an axis-aligned box (the position and the
// scale, 512 x 512 x 300 by default; never rotated) in which lightning
// strikes the ground at random points.
//
// The server copy keeps the schedule: every 32 ms tick adds 32 to a timer,
// and once the timer passes the interval (60000 / strikesPerMinute ms) a
// strike happens (when enabled) and the interval is taken off.  A strike may
// pick a player, vehicle or damageable item standing below the point as its
// target (raising the datablock's "applyDamage") and sends a
// LightningStrikeEvent to every client connection.  Each client copy builds
// three jagged bolts from the top of the box down to the ground or to the
// target and draws them additively until the strike is 1.6 s old.
//
// Update (after GameBase's groups):
//   flag (initial update or edit): position, scale, strikeWidth,
//        chanceToHitTarget, strikeRadius, boltStartRadius, color rgb,
//        fadeColor rgb as raw 32-bit floats; useFog in 8 bits;
//        strikesPerMinute in 32 bits
//   always: enabled in 8 bits
// The colours' alpha is not sent.
//
// LightningStrikeEvent (server to client, guaranteed and ordered):
//   flag (a lightning with a ghost here): its ghost index in 13 bits, the
//        strike point's x and y fractions of the box as 10-bit unit floats
//   flag (a target with a ghost here): its ghost index in 13 bits

#include "platform/tVector.h"
#include "dgl/textureManager.h"
#include "game/fx/lightningBolt.h"
#include "game/gameBase.h"
#include "math/mColor.h"
#include "sim/netEvent.h"

#include <memory>

class LightningData : public GameBaseData
{
   typedef GameBaseData Parent;

public:
   static constexpr U32 MaxStrikeTextures = 8;

   bool preload(bool server, char errorBuffer[PreloadErrorSize]) override;
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;

   static void initPersistFields();
   DECLARE_CONOBJECT(LightningData);

   /// Only the first is ever drawn.
   StringTableEntry strikeTextureNames[MaxStrikeTextures] = {};
   /// Loaded by preload on clients; empty on the server.
   TextureRef strikeTextures[MaxStrikeTextures];
};

/// One strike on a client.
struct LightningStrike
{
   static constexpr U32 BoltCount = 3;

   F32 xVal = 0.0f;
   F32 yVal = 0.0f;
   F32 deathAge = 1.6f;
   F32 currentAge = 0.0f;
   LightningBolt bolts[BoltCount];
   std::unique_ptr<LightningStrike> next;
};

class Lightning : public GameBase
{
   typedef GameBase Parent;

public:
   Lightning();
   ~Lightning() override;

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

   /// One strike now, on the server object: a random point, perhaps a
   /// target, an event to every client.
   void strikeRandomPoint();
   /// Warning flashes: an untargeted event to every client.
   void warningFlashes();
   /// On a client copy: the strike an event asks for.
   void processStrikeEvent(F32 fracX, F32 fracY, SceneObject* target);

   /// The schedule's interval in ms for a rate taken as unsigned.
   static U32 strikeInterval(S32 strikesPerMinute);
   U32 getStrikeTimer() const { return mStrikeTimer; }
   const LightningStrike* getStrikes() const { return mStrikes.get(); }
   U32 getStrikeCount() const;

   static void initPersistFields();
   DECLARE_CONOBJECT(Lightning);

private:
   /// The object below the point that a strike would hit, or null.
   SceneObject* findTarget(F32 x, F32 y);
   /// The strike event to every connection of the client group.
   void postStrike(F32 fracX, F32 fracY, SceneObject* target);

   LightningData* mLightningData = nullptr;
   U32 mStrikeTimer = 0;
   /// Newest first; client copies only.
   std::unique_ptr<LightningStrike> mStrikes;

   S32 mStrikesPerMinute = 12;
   F32 mStrikeWidth = 2.5f;
   F32 mStrikeRadius = 20.0f;
   bool mEnabled = true;
   ColorF mColor = ColorF(1.0f, 1.0f, 1.0f, 1.0f);
   ColorF mFadeColor = ColorF(0.1f, 0.1f, 1.0f, 1.0f);
   F32 mChanceToHitTarget = 0.5f;
   F32 mBoltStartRadius = 20.0f;
   /// Stored and sent; drawing does not consult it.
   bool mUseFog = true;
};

class LightningStrikeEvent : public NetEvent
{
   typedef NetEvent Parent;

public:
   LightningStrikeEvent() = default;
   LightningStrikeEvent(Lightning* lightning, F32 fracX, F32 fracY, SceneObject* target)
       : mLightning(lightning), mStrikeX(fracX), mStrikeY(fracY), mTarget(target)
   {
   }

   void write(NetConnection* connection, BitStream* stream) override {}
   void pack(NetConnection* connection, BitStream* stream) override;
   void unpack(NetConnection* connection, BitStream* stream) override;
   void process(NetConnection* connection) override;

   Lightning* getLightning() const { return mLightning.getObject(); }
   SceneObject* getTarget() const { return mTarget; }
   F32 getStrikeX() const { return mStrikeX; }
   F32 getStrikeY() const { return mStrikeY; }

   DECLARE_CONOBJECT(LightningStrikeEvent);

private:
   /// Both read none once their object is deleted: the strike is then
   /// dropped (a queued event may wait several packets).
   SimObjectPtr<Lightning> mLightning;
   F32 mStrikeX = 0.0f;
   F32 mStrikeY = 0.0f;
   SimObjectPtr<SceneObject> mTarget;
};
