#pragma once
// Rain around the client's camera.
//
// The server copy holds the settings, the percentage and the storm commands
// of script.  Every client copy keeps its own drops in a box of boxWidth x
// boxWidth x boxHeight that travels with the camera (pushed a quarter of its
// size along the view): every 32 ms tick each drop falls by its speed, drifts
// with the global wind (divided by its mass) and wraps around the box's
// sides; a drop that leaves the bottom is spawned again above.  Where a drop
// will meet the physics world (its hit point, found when it is spawned or
// wrapped) it stops being drawn and, with a splash texture, a splash plays
// there for splashMS.  Drops draw as quads of one of the 16 cells of the
// drop texture, splashes as quads of the 4 cells of the splash texture.
//
// The number of drops is trunc(max(numDrops x percentage x
// $pref::precipitationDensity, 0)), at most MaxDrops on a client (which
// warns once when more are asked for); a storm fades the percentage on the
// clients to a new value over a time of the virtual clock, refilling the
// drops every tick.
//
// Update (after GameBase's groups):
//   DataMask     (0x80) flag, numDrops, the speeds, box sizes, masses and
//                turbulence as 32-bit values, then three switch bits
//   PercentMask  (0x100) flag, the percentage
//   StormMask    (0x200) flag, set only in an update of no other bits than
//                these three: the storm's end percentage and its duration in
//                ms
//
// Drop randomness is randomUnitFloat (the C library's rand()).

#include "dgl/textureManager.h"
#include "game/gameBase.h"
#include "math/mPoint.h"

class PrecipitationData : public GameBaseData
{
   typedef GameBaseData Parent;

public:
   PrecipitationData();
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;

   static void initPersistFields();
   DECLARE_CONOBJECT(PrecipitationData);

   StringTableEntry dropTexture;
   StringTableEntry splashTexture;
   F32 dropSize = 0.5f;
   F32 splashSize = 0.5f;
   S32 splashMS = 250;
   bool useTrueBillboards = true;
};

struct Raindrop
{
   F32 velocity = 0.0f;
   Point3F position = Point3F(0.0f, 0.0f, 0.0f);
   Point3F renderPosition = Point3F(0.0f, 0.0f, 0.0f);
   F32 time = 0.0f;
   F32 mass = 1.0f;
   U32 texCoordIndex = 0;
   bool toRender = false;
   bool valid = true;
   Point3F hitPos = Point3F(0.0f, 0.0f, 0.0f);
   Raindrop* nextSplashDrop = nullptr;
   Raindrop* prevSplashDrop = nullptr;
   U32 animStartTime = 0;
   U32 splashIndex = 0;
   Raindrop* next = nullptr;
};

class Precipitation : public GameBase
{
   typedef GameBase Parent;

public:
   /// The most drops a client makes, whatever the server's count and
   /// percentage and the density preference ask: thirteen times the
   /// default rain.  The server's values are kept as they are.
   static constexpr U32 MaxDrops = 65536;

   enum PrecipitationMasks : U32
   {
      DataMask = 0x80,
      PercentageMask = 0x100,
      StormMask = 0x200,
   };
   /// Where a drop that meets nothing "hits".
   static constexpr F32 NoHitHeight = -1000.0f;

   Precipitation();
   ~Precipitation() override;

   bool onAdd() override;
   void onRemove() override;
   void inspectPostApply() override;
   U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream) override;
   void unpackUpdate(NetConnection* connection, BitStream* stream) override;
   void renderObject(SceneState* state, SceneRenderImage* image) override;
   bool prepRenderImage(SceneState* state, U32 stateKey, U32 startZone,
                        bool modifyBaseZoneState) override;
   bool onNewDataBlock(GameBaseData* block) override;
   void processTick(const Move* move) override;
   void interpolateTick(F32 delta) override;

   /// Percentage, not clamped; the server marks it for its clients.
   void setPercentage(F32 percentage);
   /// A storm to the percentage (clamped to 0..1) over the seconds: marked
   /// on the server, started on a client copy.
   void modifyStorm(F32 percentage, U32 ms);

   /// The drops the settings ask for now.
   U32 getWantedDropCount() const;
   /// Frees or adds drops until the list holds the wanted number (at most
   /// MaxDrops).
   void fillDropList();
   void spawnDrop(Raindrop* drop);
   void findDropCutoff(Raindrop* drop);

   U32 getDropCount() const;
   Raindrop* getDrops() const { return mDropHead; }
   Raindrop* getSplashes() const { return mSplashHead; }
   F32 getPercentage() const { return mPercentage; }
   bool isStormActive() const { return mStormData.valid; }

   static void initPersistFields();
   DECLARE_CONOBJECT(Precipitation);

private:
   struct Storm
   {
      bool valid = false;
      U32 startTime = 0;
      U32 totalTime = 0;
      F32 startPct = 0.0f;
      F32 endPct = 0.0f;
   };
   /// The client's camera object, or null.
   static SceneObject* findCamera();
   void startStorm(F32 endPct, U32 ms);
   void loadTextures();
   void freeDrop(Raindrop* drop);
   void freeDrops();
   void addSplash(Raindrop* drop);
   void removeSplash(Raindrop* drop);
   void renderDrops(SceneState* state, SceneObject* camera);
   void renderSplashes(SceneState* state);

   PrecipitationData* mPrecipData = nullptr;
   Raindrop* mDropHead = nullptr;
   Raindrop* mSplashHead = nullptr;
   Point2F mTexCoords[16][4];
   Point2F mSplashCoords[4][4];
   TextureRef mDropHandle;
   TextureRef mSplashHandle;
   F32 mPercentage = 1.0f;
   Storm mStormData;
   /// More than MaxDrops were asked for and reported; again after a count
   /// within it.
   bool mDropCeilingWarned = false;

   F32 mMinSpeed = 1.5f;
   F32 mMaxSpeed = 2.0f;
   F32 mMinMass = 0.75f;
   F32 mMaxMass = 0.85f;
   F32 mMaxTurbulence = 0.1f;
   F32 mTurbulenceSpeed = 0.2f;
   bool mRotateWithCamVel = true;
   bool mUseTurbulence = false;
   S32 mNumDrops = 5000;
   F32 mBoxWidth = 200.0f;
   F32 mBoxHeight = 100.0f;
   bool mDoCollision = true;
};
