#pragma once
// FireballAtmosphere: fireballs raining around the player's camera.  The
// client copy launches one debris piece of its datablock's `fireball`
// every 60 / `dropsPerMinute` seconds of its frame time (one per frame at
// most): a direction is drawn within `minDropAngle`..`maxDropAngle` of
// `dropDir`, an aim point on the ground 0.1 to 1 x `dropRadius` from the
// camera, and the piece starts at z = `dropHeight` on the line through the
// aim point along its velocity.  The server copy only holds and sends the
// settings (in the first update of the ghost).
//
// A launch is skipped when the connection has no control camera, when the
// drawn direction is horizontal (the start would be infinitely far) and
// when `dropsPerMinute` is 0 or less.  Every atmosphere writes its
// `startVelocity` into the shared fireball datablock's `terminalVelocity`:
// the last one added wins.

#include "game/gameBase.h"

class DebrisData;

class FireballAtmosphereData : public GameBaseData
{
   typedef GameBaseData Parent;

public:
   bool onAdd() override;
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;

   static void initPersistFields();
   DECLARE_CONOBJECT(FireballAtmosphereData);

   DataBlockRef<DebrisData> fireball;
   /// The fireball's id read from the server, resolved by onAdd.
   S32 fireballId = 0;
};

class FireballAtmosphere : public GameBase
{
   typedef GameBase Parent;

public:
   enum AtmosphereMasks : U32
   {
      SettingsMask = 0x1,
   };

   FireballAtmosphere();

   bool onAdd() override;
   void onRemove() override;
   bool onNewDataBlock(GameBaseData* block) override;
   void advanceTime(F32 seconds) override;
   U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream) override;
   void unpackUpdate(NetConnection* connection, BitStream* stream) override;
   bool prepRenderImage(SceneState* state, U32 stateKey, U32 startZone,
                        bool modifyBaseZoneState) override;
   void renderObject(SceneState* state, SceneRenderImage* image) override {}

   /// Launches one fireball; false when it was skipped.
   bool launchFireball();

   static void initPersistFields();
   DECLARE_CONOBJECT(FireballAtmosphere);

private:
   FireballAtmosphereData* mAtmosphereData = nullptr;
   F32 mDropRadius = 600.0f;
   F32 mDropsPerMinute = 3.0f;
   F32 mMinDropAngle = 0.0f;
   F32 mMaxDropAngle = 30.0f;
   F32 mStartVelocity = 20.0f;
   F32 mDropHeight = 500.0f;
   Point3F mDropDir = Point3F(0.5f, 0.5f, -0.5f);
   /// Seconds gathered toward the next launch.
   F32 mAccumulated = 0.0f;
};
