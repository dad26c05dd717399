#pragma once
// ShapeBase: the GameBase that shows a three-space shape.  Its datablock,
// ShapeBaseData, names the shape file and the camera and interface settings
// of a kind of object; preload loads the shape and finds its eye, camera
// and mount nodes.  The object owns a shape instance made from the
// datablock's shape, four script-driven animation threads, a shape name and
// a skin name sent as tagged strings, a timed fade (held and sent; the
// drawing does not apply it), the eye and camera transforms and field of
// view used when it is a connection's camera, and the per-tick trigger
// callbacks "onTrigger".
//
// Script threads (shapeBaseThreads.cpp): each of the four slots plays one
// sequence forward or backward; the server advances them every tick and
// raises "onEndSequence" (id, slot) when a non-cyclic one reaches its end,
// client copies advance them every frame.  A slot's record travels in the
// update whenever it changes.
//
// Update groups after GameBase's (the first ShapeBase flag tests the mask
// against ShapeBaseUpdateMasks; shapeBaseNet.cpp writes them in order):
//   StatisticsMask    the character statistics: hit points, maximum and
//                     bonus (10 bits each), level (7), experience (32),
//                     precalculated damage (10), then the critical-hit and
//                     the two protection flags (the integers arrive reduced
//                     to their low bits)
//   ThreadMask        per slot: flag, sequence (6 bits), state (2), forward, at end
//   ImageMask         per image slot: flag, then the slot's record
//   FadeMask | NameMask | SkinMask: controlling client and fade, shape
//                     name handle, skin name handle
//   SkeletonMask      the render-skeleton flag
//   MeshHiddenMask    one hidden flag per mesh of the instance, then one
//                     stationary flag per node (mount points held still)

#include "game/gameBase.h"
#include "game/mountedImage.h"
#include "game/statePropMount.h"
#include "math/mColor.h"
#include "sceneGraph/sceneRenderImage.h"
#include "sim/netStringTable.h"

#include <functional>
#include <memory>

class DecalData;
namespace Con {
class CallbackName;
}
class Marker;
namespace vode {
struct RayCastResult;
}
class TSShape;
class TSShapeInstance;
class TSThread;
struct LevelStatValues;

/// passKind of a render image that draws one of the object's mounted images
/// (a ShapeImageRenderImage): renderObject tells them by it, without a cast.
constexpr S32 MountedImagePassKind = 1;

/// A render image that draws one of the object's mounted images.
class ShapeImageRenderImage : public SceneRenderImage
{
public:
   ShapeImageRenderImage() { passKind = MountedImagePassKind; }
   U32 imageSlot = 0;
};

class ShapeBaseData : public GameBaseData
{
   typedef GameBaseData Parent;

public:
   static constexpr U32 MaxMountNodes = 32;

   ShapeBaseData();
   ~ShapeBaseData() override;

   /// Loads the shape (an empty shapeFile has none), finds the eye, camera
   /// and mount nodes and raises cameraMaxDist to half the shape's width.
   bool preload(bool server, char errorBuffer[PreloadErrorSize]) override;
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;

   TSShape* getShape() const { return mShape; }

   static void initPersistFields();
   DECLARE_CONOBJECT(ShapeBaseData);

   bool shadowEnable = false;
   bool shadowCanMove = false;
   bool shadowCanAnimate = false;
   StringTableEntry shapeName;
   F32 mass = 1.0f;
   S32 startingXP = 0;
   /// Below 1 the level follows the experience.
   S32 level = 0;
   StringTableEntry characterType;
   F32 initiativeRate = 0.5f;
   F32 readyInitiativeLevel = 1.0f;
   F32 cameraMaxDist = 0.0f;
   F32 cameraMinDist = 0.2f;
   F32 cameraDefaultFov = 64.0f;
   F32 cameraMinFov = 5.0f;
   F32 cameraMaxFov = 90.0f;
   bool firstPersonOnly = false;
   bool useEyePoint = false;
   S32 displayStringID = 0;
   S32 tooltipStringID = 0;
   StringTableEntry iconBitmap;

   /// Found by preload; -1 where the shape has no such node.
   S32 eyeNode = -1;
   S32 cameraNode = -1;
   S32 mountPointNode[MaxMountNodes];

private:
   /// A counted reference to the loaded shape, or null.
   TSShape* mShape = nullptr;
};

class ShapeBase : public GameBase
{
   typedef GameBase Parent;

public:
   enum ShapeBaseMasks : U32
   {
      NameMask = Parent::NextFreeMask,
      StatisticsMask = Parent::NextFreeMask << 1,
      FadeMask = Parent::NextFreeMask << 4,
      SkinMask = Parent::NextFreeMask << 5,
      SkeletonMask = Parent::NextFreeMask << 6,
      ThreadMask = Parent::NextFreeMask << 8,
      ImageMask = Parent::NextFreeMask << 9,
      MeshHiddenMask = Parent::NextFreeMask << 10,
      /// Marked when a state prop is mounted; the update carries nothing for it.
      StatePropMask = Parent::NextFreeMask << 3,
      NextFreeMask = Parent::NextFreeMask << 11,
   };
   /// Every group the ShapeBase part of an update may carry, 1024 and 16384
   /// (which it writes nothing for) included.
   static constexpr U32 ShapeBaseUpdateMasks = 0x3FD80;
   /// An update with none of these groups carries nothing of GameBase's or
   /// ShapeBase's but QuietFlagCount clear flags (GameBase's four group
   /// flags, then ShapeBase's one): most character updates.  A subclass may
   /// then put those flags among its own instead of calling up; the reader
   /// skips them where they come clear on a sound stream (see Player).
   static constexpr U32 QuietUpdateExcludes =
      InitialUpdateMask | ScaleMask | HiddenMask | DataBlockMask | ContextMask | ShapeBaseUpdateMasks;
   static constexpr S32 QuietFlagCount = 5;

   static constexpr U32 MaxScriptThreads = 4;
   static constexpr U32 MaxMountedImages = 4;
   static constexpr U32 MaxTriggerKeys = 6;
   /// Sequences a thread record can name (6 bits, one value kept back).
   static constexpr S32 MaxThreadSequence = 62;
   /// Bytes the packet data of one object may take in the checksum.
   static constexpr U32 PacketDataChecksumBytes = 1500;

   struct Thread
   {
      enum State : U32
      {
         Play = 0,
         Stop = 1,
         Pause = 2,
      };
      TSThread* thread = nullptr;
      U32 state = Stop;
      S32 sequence = -1;
      bool atEnd = false;
      bool forward = true;
   };

   ShapeBase();
   ~ShapeBase() override;

   bool onAdd() override;
   /// Takes only a ShapeBaseData: makes the shape instance, applies the
   /// threads again, sets the experience and the field of view.
   bool onNewDataBlock(GameBaseData* block) override;
   ShapeBaseData* getDataBlock() const { return mShapeData; }
   TSShapeInstance* getShapeInstance() const { return mShapeInstance.get(); }
   TSShape* getShape() const;
   /// "cameraFov" sets the field of view and the game view's at once; other
   /// fields go on to GameBase's handling.
   void onStaticModified(const char* slotName) override;
   void onDeleteNotify(SimObject* object) override;

   // --- mounted state props (shapeBaseProps.cpp) ---------------------------------------

   /// Mounts the prop on mount point slot and makes it the chain's first.
   virtual void mountStateProp(MountedStateProp* prop, U32 slot);
   /// Drops a prop of this shape's chain and clears its mount.
   void unmountStateProp(MountedStateProp* prop);
   /// The prop mounted on the slot, or null.
   MountedStateProp* findStatePropInstance(S32 slot) const;
   MountedStateProp* getFirstMountedProp() const { return mMountedProps; }

   Point3F getVelocity() const override { return mVelocity; }
   void setVelocity(const Point3F& velocity) override { mVelocity = velocity; }

   void processTick(const Move* move) override;
   /// Client copies: threads and fade by the frame time.
   void advanceTime(F32 seconds) override;

   // --- threads (shapeBaseThreads.cpp) -----------------------------------------------

   /// Plays the sequence in the slot (at once, from its start when reset);
   /// false for a sequence above 62.
   bool setThreadSequence(U32 slot, S32 sequence, bool reset = true);
   /// Applies a record to its animation thread.
   void updateThread(Thread& thread);
   /// A slot with a sequence takes the state (false when it had it).
   bool setThreadState(U32 slot, U32 state);
   bool stopThread(U32 slot);
   bool pauseThread(U32 slot);
   bool playThread(U32 slot);
   bool setThreadDir(U32 slot, bool forward);
   const Thread& getScriptThread(U32 slot) const { return mScriptThread[slot]; }
   /// Ends threads that ran out (raising "onEndSequence" on the server) and
   /// advances the rest.
   void advanceThreads(F32 seconds);

   // --- fade, names ------------------------------------------------------------------

   /// Starts a fade of time seconds after delay seconds; marks FadeMask.
   void startFade(F32 time, F32 delay, bool fadeOut);
   F32 getFadeVal() const { return mFadeVal; }
   bool isFading() const { return mFading; }
   void setShapeName(const char* name);
   void setSkinName(const char* name);
   const char* getShapeName() const { return mShapeNameHandle.getString(); }
   const char* getSkinName() const { return mSkinNameHandle.getString(); }
   void toggleRenderSkeleton();

   // --- mounted images (shapeBaseImage.cpp) --------------------------------------------

   /// Mounts the image in the slot (0..3); mounting the slot's own image
   /// and skin again only drops a pending image.  Always true.
   virtual bool mountImage(ShapeBaseImageData* image, U32 slot, bool loaded, NetStringHandle& skin);
   /// True when the slot held an image.
   virtual bool unmountImage(U32 slot);
   /// The mounting rule: at once, or pending while the current state
   /// forbids image changes (server).
   virtual void setImage(U32 slot, ShapeBaseImageData* image, NetStringHandle& skin, bool loaded = true,
                         bool ammo = false, bool triggerDown = false, bool target = false);
   void resetImageSlot(U32 slot);
   /// Enters a state; not forced, the client enters the fire state only
   /// when the fire count says so.
   void setImageState(U32 slot, U32 newState, bool force = false);
   /// The per-tick part of the state machine.
   void updateImageState(U32 slot, F32 dt);
   void updateImageAnimation(U32 slot, F32 dt);
   void setImageTriggerState(U32 slot, bool trigger);
   void setImageAmmoState(U32 slot, bool ammo);
   void setImageLoadedState(U32 slot, bool loaded);
   void setImageWetState(U32 slot, bool wet);
   bool getImageTriggerState(U32 slot);
   bool getImageAmmoState(U32 slot);
   bool getImageLoadedState(U32 slot);
   bool getImageWetState(U32 slot);
   bool isImageFiring(U32 slot);
   bool isImageMounted(ShapeBaseImageData* image);
   /// The first slot holding the image, -1 for none.
   S32 getMountSlot(ShapeBaseImageData* image);
   ShapeBaseImageData* getMountedImageData(U32 slot);
   ShapeBaseImageData* getPendingImage(U32 slot);
   const char* getImageStateName(U32 slot);
   NetStringHandle getImageSkinHandle(U32 slot);
   /// The image's fire state, 0 without one.
   U32 getImageFireState(U32 slot);
   MountedImage& getMountedImage(U32 slot) { return mMountedImageList[slot]; }
   virtual void onImageRecoil(U32 slot, S32 recoil) {}
   /// Whether some mounted image has a light (keeps "LightSet" membership).
   bool hasImageLight();

   // --- image transforms (shapeBaseImageTransforms.cpp) ---------------------------------
   //
   // The plain forms use the object transform and serve the simulation; the
   // render forms use the render transform and serve drawing and client
   // effects.  A mount point outside 0..31 or without a node gives the
   // object (render) transform; an empty slot gives it too.

   /// The y axis of the muzzle transform (of the object transform for an
   /// empty slot).
   virtual void getMuzzleVector(U32 slot, Point3F* vector);
   /// The image transform at the retraction node, else at the muzzle node.
   virtual void getRetractionTransform(U32 slot, MatrixF* transform);
   /// Object transform times the mount node's transform, its translation
   /// scaled by the object scale.
   virtual void getMountTransform(S32 mountPoint, MatrixF* transform);
   virtual void getMuzzleTransform(U32 slot, MatrixF* transform);
   /// Where the image sits: the eye transform times the eye offset for an
   /// image using it in first person, else the mount-point transform times
   /// the image's mount transform.
   virtual void getImageTransform(U32 slot, MatrixF* transform);
   /// The image transform times the image shape's node (-1: none).
   virtual void getImageTransform(U32 slot, S32 node, MatrixF* transform);
   virtual void getImageTransform(U32 slot, StringTableEntry nodeName, MatrixF* transform);
   virtual void getRenderRetractionTransform(U32 slot, MatrixF* transform);
   /// Also scales the axes by the object scale, and caches the result per
   /// node; a stationary mount point answers its cached transform.
   virtual void getRenderMountTransform(S32 mountPoint, MatrixF* transform);
   virtual void getRenderMuzzleTransform(U32 slot, MatrixF* transform);
   virtual void getRenderImageTransform(U32 slot, MatrixF* transform);
   virtual void getRenderImageTransform(U32 slot, S32 node, MatrixF* transform);
   virtual void getRenderImageTransform(U32 slot, StringTableEntry nodeName, MatrixF* transform);
   virtual void getRenderMuzzleVector(U32 slot, Point3F* vector);
   virtual void getRenderMuzzlePoint(U32 slot, Point3F* point);
   void getMuzzlePoint(U32 slot, Point3F* point);
   /// Holds a mount point's node still in the world (or lets it follow
   /// again) and sends the flag; mount points without a node are ignored.
   void setMountPointStationary(S32 mountPoint, bool stationary);
   void setNodeStationary(S32 node, bool stationary);
   bool isMountPointStationary(S32 mountPoint) const;

   // --- image effects, client (shapeBaseImageFx.cpp) ------------------------------------

   static constexpr U32 MaxGlassEmitters = 8;
   /// The colour of a firing state's hit decals.
   static const ColorF BulletHitDecalColor;
   /// One casing of the image's debris datablock, thrown from its eject node.
   virtual void ejectShellCasing(U32 slot);
   /// The shot of a firing state: a ray from the muzzle; where it lands a
   /// decal, and on glass also a glass emitter in the first free of eight
   /// slots (slot 0 when all are taken).
   void fireBulletHit(U32 slot);
   /// The decal at the hit, turned randomly about its normal.
   void addHitDecal(DecalData* decal, const ColorF& color, const vode::RayCastResult& hit);
   /// Starts the state's emitter in one of the image's three emitter slots,
   /// unless one of the same datablock already runs at the same node.
   void startImageEmitter(MountedImage& image, const ShapeBaseImageData::StateData& state);
   /// The state's camera-facing square at its billboard node, additive
   /// (drawn in the translucent pass after the image).
   void renderImageBillboard(const ShapeBaseImageData::StateData& state, U32 slot, SceneState* sceneState);

   struct GlassEmitter
   {
      /// A NewParticleEmitter, watched.
      SimObjectPtr<SimObject> emitter;
      Point3F point = Point3F(0.0f, 0.0f, 0.0f);
      Point3F normal = Point3F(0.0f, 0.0f, 0.0f);
      /// Seconds since the hit.
      F32 time = 0.0f;
   };
   const GlassEmitter& getGlassEmitter(U32 index) const { return mGlassEmitter[index]; }

   // --- eye, camera and control --------------------------------------------------------

   virtual void getEyeTransform(MatrixF* transform);
   virtual void getRenderEyeTransform(MatrixF* transform);
   virtual void getCameraParameters(F32* min, F32* max, Point3F* offset, MatrixF* rotation);
   void getCameraTransform(F32* position, MatrixF* transform) override;
   /// With an object: no plain ticks and ticked after it; with none the
   /// reverse.
   virtual void setControllingObject(ShapeBase* object);
   ShapeBase* getControllingShape() const { return mControllingObject; }
   GameBaseInterface* getControllingObject() override { return mControllingObject; }
   bool useEyePoint() override { return mShapeData && mShapeData->useEyePoint; }
   F32 getCameraFov() override { return mCameraFov; }
   virtual F32 getDefaultCameraFov() { return mShapeData ? mShapeData->cameraDefaultFov : mCameraFov; }
   /// Clamped to the datablock's bounds; kept as given without one.
   void setCameraFov(F32 fov) override;
   bool isValidCameraFov(F32 fov) override;
   /// Server objects; a client copy only as its connection's first-person
   /// control object.
   bool isFirstPerson();

   // --- statistics (shapeBaseDamage.cpp, shapeBaseLevels.cpp) -------------------------------

   enum StatBonusKind : S32
   {
      BonusHitPoints = 1,
      BonusCombat = 2,
      BonusToughness = 3,
   };
   enum BuffKind : S32
   {
      DamageBuff = 0,
      DefenseBuff = 1,
      InitiativeBuff = 2,
   };
   /// The level check's record of what rose.
   enum IncreaseFlags : U32
   {
      HitPointsIncreased = 1,
      CombatIncreased = 2,
      MagicIncreased = 4,
      ToughnessIncreased = 8,
      SpeedIncreased = 16,
      MoreAttacks = 32,
   };
   static constexpr U32 IncreaseAmountCount = 5;
   static constexpr U32 DifficultyCount = 5;

   /// The difficulty tables of the block rolls, by difficulty 0 to 4 (0 keeps
   /// the defaults; 1 to 4 are script variables).
   struct BlockTables
   {
      F32 counterMin[DifficultyCount];
      F32 counterMax[DifficultyCount];
      F32 blockMin[DifficultyCount];
      F32 blockMax[DifficultyCount];
      F32 partialMin[DifficultyCount];
      F32 partialMax[DifficultyCount];
   };
   static BlockTables smBlockTables;
   /// The cheat switches (script variables dovik::...).
   static bool smBlockEverything;
   static bool smKillEmAll;
   static bool smInvulnerablePlayers;
   static bool smInvulnerableEnemies;
   static bool smNoCombat;

   /// Kept in [0, total maximum]; on a server object with notify raises
   /// "onResurrect", or "onDamage" and on reaching 0 "onKilled".
   void setHitPoints(S32 value, bool notify);
   S32 getHitPoints() const { return mHitPoints; }
   /// Maximum plus its bonus plus the stat bonus of hit points.  Inline
   /// without a stat bonus calculator: a party's random draw reads it of
   /// every member.
   S32 getMaxHitPoints()
   {
      if (mStatBonusObject.isNull())
      {
         const S64 sum = S64(mMaxHitPoints) + mHPMaxBonus;
         return S32(sum < S32_MIN ? S32_MIN : sum > S32_MAX ? S32_MAX : sum);
      }
      return getMaxHitPointsWithBonus();
   }
   /// Whether getMaxHitPoints() is below 0: the sign of the sum, which
   /// its clamp keeps.
   bool hasNegativeMaxHitPoints()
   {
      if (mStatBonusObject.isNull())
         return S64(mMaxHitPoints) + mHPMaxBonus < 0;
      return getMaxHitPointsWithBonus() < 0;
   }
   S32 getHPMaxBonus() const { return mHPMaxBonus; }
   void setHPMaxBonus(S32 bonus)
   {
      mHPMaxBonus = bonus;
      ++smHitPointChanges;
   }
   /// Goes up whenever a shape's hit points, maximum, maximum bonus or stat
   /// bonus calculator is set: what was read of them (a party's living
   /// members) holds while it stays.
   static U32 smHitPointChanges;
   bool hasStatBonusCalculator() const { return !mStatBonusObject.isNull(); }
   F32 getHitPointFraction();
   S32 getStatBonus(S32 kind);
   S32 getMaxHitPointsWithBonus();
   /// The combat rating with its bonuses; the toughness with its bonus.
   S32 getCombatRating();
   S32 getCombatRatingBonus() const { return mCombatRatingBonus; }
   void setCombatRatingBonus(S32 bonus) { mCombatRatingBonus = bonus; }
   S32 getMagicRating() const { return mMagicRating; }
   S32 getToughness();
   S32 getSpeed() const { return mSpeed; }
   S32 getLevel() const { return mLevel; }
   S32 getXP() const { return mExperience; }
   S32 getPrecalculatedDamage() const { return mPrecalculatedDamage; }
   void clearPrecalculatedDamage() { mPrecalculatedDamage = 0; }
   bool isCriticalHit() const { return mCriticalHit; }
   void setAlwaysTakeCriticalHit(bool on) { mAlwaysTakeCriticalHit = on; }
   U32 getIncreaseFlags() const { return mIncreaseFlags; }
   S32 getIncreaseAmount(U32 index) const { return mIncreaseAmounts[index]; }

   /// The damage an attack of base damage will do (Algorithms of the
   /// statistics layer): defence, cheats, heal, critical hit, weakness,
   /// resistance, the object's own multiplier, shared by the divisor.
   void calculateDamage(S32 baseDamage, bool partyMember, bool heal, F32 multiplier,
                        F32 weakness, F32 resistance, S32 divisor);
   void setPrecalculatedDamage(S32 base, F32 weakness, F32 resistance);
   void modifyPrecalculatedDamage(F32 factor);
   void applyPrecalculatedDamage();
   /// Scales the waiting damage by a roll of the current difficulty's
   /// counter-attack (floor) or block (ceil) table.
   void applyBlockDamage(bool counterAttack);
   void applyPartialBlockDamage();
   /// The enemy's block roll against its entry's blockProbability.
   void checkForAIBlock(bool partial);

   /// The buff's amount while one of the kind runs, else 0.
   S32 getBuffAmount(S32 kind) const;
   /// Replaces the buff and raises "onBuffStatusChange".
   void addBuff(S32 kind, S32 amount, S32 seconds);
   void clearBuffs();
   void setProtectionsFromMarker(Marker* marker);
   void clearProtections();
   void setProtectedByScript(bool on) { mProtectedByScript = on; }
   bool isProtectedByScript() const { return mProtectedByScript; }
   bool isProtected(bool melee) const { return melee ? mMeleeProtected : mRangedProtected; }
   /// A GameStateBonusCalculator or none; then the level check.
   void setStatBonusObject(SimObject* object);
   SimObject* findTimerBank();

   /// The level statistics entry that fits the object; with none the error
   /// "%s using default level stat!" and the group's "defaultLevelStat".
   SimObject* getLevelStatObject();
   /// The highest-level entry of the character type, any difficulty.
   SimObject* getTopLevelStatObject();
   /// XP of the first entry of the character type with that level; -1.
   S32 getXPForLevel(S32 level);
   bool addXP(S32 amount);
   void setXP(S32 xp);
   void setLevel(S32 level);
   void setToAlmostMaxLevel();
   /// attack4 of the entry, else attack3, attack2, attack1 ("" for none).
   const char* getHighestAttackName();
   void refreshHitPoints();

   /// Characters apply their level statistics; false here.
   virtual bool checkForLevelUp() { return false; }
   /// Characters raise "onBlockOpponent".
   virtual void onBlockOpponent() {}
   /// Raise "onImpact" on a server object; nothing calls them yet.
   virtual void onImpact(SceneObject* object, const Point3F& velocity);
   virtual void onImpact(const Point3F& velocity);

   // --- drawing (shapeBaseRender.cpp) -----------------------------------------------------

   /// Queues the object's images once per state and key: a solid one (and a
   /// translucent one while translucents are on) per mounted image with a
   /// shape and for the object, or one solid image for a debug view.
   bool prepRenderImage(SceneState* state, U32 stateKey, U32 startZone,
                        bool modifyBaseZoneState) override;
   /// A planar-shadow image for an object of physics category 0x800.
   void prepShadowRenderImage(SceneState* state, Lighting::Light* light) override;
   void renderObject(SceneState* state, SceneRenderImage* image) override;
   /// The shape instance in the image's pass (translucent: then its trails).
   virtual void renderShape(SceneState* state, SceneRenderImage* image);
   /// Whether renderObject draws anything for the object's own translucent
   /// image: ShapeBase's draws the shape's translucent meshes and their
   /// trails, so nothing without them.  A class that draws more in that pass
   /// answers true.
   virtual bool drawsOwnTranslucentImage() const;
   /// One mounted image in the image's pass.
   virtual void renderImage(SceneState* state, ShapeImageRenderImage* image);
   /// The planar shadow's strength at a distance from the camera: 0.5 up to
   /// 17 units, fading linearly to 0 at 20.
   static F32 getShadowStrength(F32 distance);
   /// Weaker shadows are not drawn.
   static constexpr F32 MinShadowStrength = 0.01f;
   /// Where the light casts the shadow of an object at objectPosition from;
   /// false when it casts none (too dark, ambient, or a spot whose cone
   /// misses the object).
   static bool getShadowLightPosition(const Lighting::Light& light, const Point3F& objectPosition,
                                      Point3F* position);
   /// Queues the object's planar-shadow image for the light (a translucent
   /// image of ShadowPassKind sorted by the object's box centre).
   static void queueShadowImage(SceneObject* object, SceneState* state, Lighting::Light* light);
   /// Runs draw with the planar-shadow shader in place: what it draws falls
   /// onto the plane z = groundZ from the light's position, opaque meshes
   /// only, darkening each pixel once.
   static void drawPlanarShadow(F32 groundZ, const Point3F& lightPosition, F32 strength,
                                const std::function<void()>& draw);
   /// Draws the instance at its current detail in one pass: only its
   /// translucent meshes or only its solid ones.  The frame puts its depth
   /// state into OpenGL before the scene draws (the meshes' own shaders
   /// leave depth testing as they find it).
   static void renderInstancePass(TSShapeInstance* instance, bool translucent);
   /// Draws the instance (its current mesh selection) under the world
   /// matrix times the transform, scaled.
   static void renderInstanceAt(TSShapeInstance* instance, const MatrixF& transform, const Point3F& scale);
   /// A box of lines from centre - extent to centre + extent.
   static void drawWireBox(const Point3F& centre, const Point3F& extent, const ColorF& color);

   /// Whether translucent images are queued (on when none is registered),
   /// and the stencil bit the frame reserved for planar shadows: the game
   /// glue registers both.
   static void setTranslucencyQuery(bool (*query)());
   static bool areTranslucentsOn();
   static void setShadowStencilBitQuery(U32 (*query)());

   // --- networking (shapeBaseNet.cpp) ----------------------------------------------------

   U32 getPacketDataChecksum(GameConnection* connection) override;
   F32 getUpdatePriority(CameraScopeQuery* focus, U32 updateMask, S32 updateSkips) override;
   void onCameraScopeQuery(NetConnection* connection, CameraScopeQuery* query) override;
   bool buildPolyList(AbstractPolyList* list, const Box3F& box, const SphereF& sphere) override;
   U32 packUpdate(NetConnection* connection, U32 mask, BitStream* stream) override;
   void unpackUpdate(NetConnection* connection, BitStream* stream) override;

   /// Makes the game view's field of view the value at once (the game
   /// glue registers it; a "cameraFov" field change calls it).
   typedef void (*CameraFovSetter)(F32 degrees);
   static void setCameraFovSetter(CameraFovSetter setter);

   static void initPersistFields();
   /// The block-table variables and the cheat switches.
   static void consoleInit();
   DECLARE_CONOBJECT(ShapeBase);

protected:
   /// The shape instance of the image mounted in the slot, or none.
   TSShapeInstance* getImageShapeInstance(U32 slot) const
   {
      return mMountedImageList[slot].dataBlock ? mMountedImageList[slot].shapeInstance.get() : nullptr;
   }
   /// The mount node of a mount point, -1 outside 0..31 or without one.
   S32 getMountNode(S32 mountPoint) const;
   /// The image transform, or its render form (through the virtual
   /// mount-point and eye transforms).
   void imageTransformFor(U32 slot, bool render, MatrixF* transform);
   /// The image transform (either form) times the image shape's node; the
   /// image transform itself for a node it does not have.
   void imageNodeTransformFor(U32 slot, S32 node, bool render, MatrixF* transform);
   void queueImage(SceneState* state, SceneRenderImage* image, bool translucent);
   /// The slot's record goes into the next update.
   void markImageDirty(U32 slot)
   {
      setMaskBits(ImageMask);
      mImageDirty |= 1u << slot;
   }
   /// One slot's record of an update; false when the update failed (the
   /// connection's error is set) or the shape died in a callback.
   bool unpackImage(NetConnection* connection, BitStream* stream, U32 slot);
   /// The body of setImageState, below its cycle check.
   void enterImageState(U32 slot, U32 newState, bool force);
   void renderPlanarShadow(SceneState* state, const Lighting::Light& light);

   /// The eye node's transform carried by the object transform given (the
   /// transform itself without an eye node).
   void eyeTransformFrom(const MatrixF& objectTransform, MatrixF* transform) const;
   /// The fade's server side, once per tick.
   void updateServerFade();
   /// The fade's client side, once per frame.
   void updateClientFade(F32 seconds);

   ShapeBaseData* mShapeData = nullptr;
   ShapeBase* mControllingObject = nullptr;
   bool mTrigger[MaxTriggerKeys] = {};
   Thread mScriptThread[MaxScriptThreads];
   std::unique_ptr<TSShapeInstance> mShapeInstance;
   NetStringHandle mSkinNameHandle;
   NetStringHandle mShapeNameHandle;

   bool mFadeOut = true;
   bool mFading = false;
   /// Bit n: slot n was given an image since its last reset (a slot whose
   /// image data went away keeps its bit).  The frame's queuing reads it, in
   /// the cache line of mShapeInstance, before touching any slot.
   U8 mImageSlotsMounted = 0;
   F32 mFadeVal = 1.0f;
   F32 mFadeElapsedTime = 0.0f;
   F32 mFadeTime = 1.0f;
   F32 mFadeDelay = 0.0f;
   F32 mCameraFov = 90.0f;
   /// Client copies: the server object has a controlling connection.
   bool mIsControlled = false;
   bool mRenderSkeleton = false;
   U32 mThreadDirty = 0;
   U32 mImageDirty = 0;
   MountedImage mMountedImageList[MaxMountedImages];
   GlassEmitter mGlassEmitter[MaxGlassEmitters];
   /// States entered one inside the other, to stop a cycle of immediate
   /// transitions.
   U32 mImageStateDepth = 0;
   /// When the fire light of a weapon image last started (client; unused).
   SimTime mImageLightStart = 0;
   Point3F mVelocity = Point3F(0.0f, 0.0f, 0.0f);
   /// The first prop of the chain of mounted state props (each watched).
   MountedStateProp* mMountedProps = nullptr;
   /// Cuts a deleted prop out of the chain.
   void dropDeletedProp(SimObject* object);

   // Statistics.
   /// Raises a statistics callback on the datablock with the object's id
   /// first; false when the object died in it.
   bool statCallback(Con::CallbackName& name, const char* arg1 = nullptr, const char* arg2 = nullptr);
   /// The entry's values, or null (no entry, or not an entry).
   static const LevelStatValues* statsOf(SimObject* entry);
   /// statsOf(getLevelStatObject()), the kept entry's values read once.
   const LevelStatValues* getLevelStats();
   /// The waiting damage times a roll between the current difficulty's
   /// entries of the tables (rounded down or up), then the block hook.
   void applyBlockRoll(const F32* min, const F32* max, bool roundUp);
   /// Weakness and resistance, each above 0, scale the damage and raise
   /// their callbacks; false when the object died in one.
   bool applyWeaknessAndResistance(S32& damage, F32 weakness, F32 resistance);
   /// The counted attacks of the current entry.
   U32 countCurrentAttacks();
   /// Flag 32 when the current entry offers more attacks than before.
   void noteNewAttacks(U32 attacksBefore);
   /// The buff timer of the tick.
   void tickBuff();

   // What a party's random draw reads of each member, side by side.
   SimObjectPtr<SimObject> mStatBonusObject;
   S32 mHitPoints = 1;
   S32 mMaxHitPoints = 100;
   S32 mHPMaxBonus = 0;
   F32 mArbitraryDamageMultiplier = 1.0f;
   bool mUseArbitraryDamageMultiplier = false;
   S32 mPrecalculatedDamage = 0;
   bool mCriticalHit = false;
   bool mAlwaysTakeCriticalHit = false;
   S32 mExperience = 0;
   S32 mLevel = 0;
   /// The entry getLevelStatObject found last and what it was found for:
   /// valid while nothing of these and no set, name or entry field changed
   /// (Sim::gSetChanges).  The default entry is never kept: a search empties
   /// the cache first.
   struct LevelStatCache
   {
      SimObject* entry = nullptr;
      /// statsOf(entry).
      const LevelStatValues* values = nullptr;
      U32 setChanges = 0;
      const void* data = nullptr;
      StringTableEntry type = nullptr;
      S32 fixedLevel = 0, difficulty = 0, experience = 0, level = 0;
   } mLevelStatCache;
   S32 mCombatRating = 1;
   S32 mCombatRatingBonus = 0;
   S32 mMagicRating = 1;
   S32 mToughness = 1;
   S32 mSpeed = 1;
   U32 mIncreaseFlags = 0;
   /// Hit points, combat, magic, toughness, speed.
   S32 mIncreaseAmounts[IncreaseAmountCount] = {};
   bool mProtectedByScript = false;
   bool mMeleeProtected = false;
   bool mRangedProtected = false;
   S32 mBuffKind = DamageBuff;
   S32 mBuffAmount = 0;
   /// Milliseconds left; the buff runs while above 0.
   S32 mBuffTime = 0;
};
