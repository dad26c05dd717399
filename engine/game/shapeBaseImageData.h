#pragma once
// ShapeBaseImageData: the datablock of a mounted image, a second shape that a
// ShapeBase carries at one of its mount points and runs through a small
// state machine.
//
// Scripts declare up to 31 states as parallel arrays of fields (element n of
// stateName, of stateTransitionOnTimeout, ...).  Add turns the arrays into
// one StateData record per state, resolving transition names to indices;
// preload finds the nodes and sequences the records name in the image's
// shape.  The datablock stream carries the records themselves: a state
// without a name is not sent, and the receiver keeps its own record for that
// index.  Records read from the stream are not rebuilt by add.
//
// Indices in a record (transitions, sequences, nodes) are -1 for none; every
// index read from a stream is checked against 0..30 or the loaded shape and
// an index out of range becomes -1.

#include "console/simObject.h"
#include "dgl/textureManager.h"
#include "math/mColor.h"
#include "math/mMatrix.h"
#include "math/mPoint.h"
#include "sim/gameBaseData.h"

class SimObject;
class TSShape;

class ShapeBaseImageData : public GameBaseData
{
   typedef GameBaseData Parent;

public:
   static constexpr S32 MaxStates = 31;
   /// Bits of a transition on the stream (the index plus 1, 0 for none).
   static constexpr S32 StateBits = 5;

   enum LightType : S32
   {
      NoLight = 0,
      ConstantLight,
      PulsingLight,
      WeaponFireLight,
      WeaponFireConstantLight,
      NumLightTypes,
   };

   struct StateData
   {
      enum LoadedState : S32
      {
         IgnoreLoaded = 0,
         Loaded,
         NotLoaded,
         NumLoadedBits = 3,
      };
      enum SpinState : S32
      {
         IgnoreSpin = 0,
         NoSpin,
         SpinUp,
         SpinDown,
         FullSpin,
         NumSpinBits = 3,
      };
      enum RecoilState : S32
      {
         NoRecoil = 0,
         LightRecoil,
         MediumRecoil,
         HeavyRecoil,
         NumRecoilBits = 3,
      };

      StringTableEntry name = nullptr;
      S32 index = 0;
      struct Transition
      {
         S32 loaded[2] = {-1, -1};  ///< [0] not loaded, [1] loaded
         S32 ammo[2] = {-1, -1};
         S32 target[2] = {-1, -1};
         S32 trigger[2] = {-1, -1}; ///< [0] up, [1] down
         S32 wet[2] = {-1, -1};
         S32 timeout = -1;
      } transition;
      bool ignoreLoadedForReady = false;
      bool fire = false;
      bool ejectShell = false;
      bool allowImageChange = true;
      bool scaleAnimation = false;
      bool direction = false;
      bool waitForTimeout = true;
      F32 timeoutValue = 0.0f;
      F32 energyDrain = 0.0f;
      S32 loaded = IgnoreLoaded;
      S32 spin = IgnoreSpin;
      S32 recoil = NoRecoil;
      bool flashSequence = false;
      S32 sequence = -1;
      S32 sequenceVis = -1;
      StringTableEntry script = nullptr;
      /// An emitter datablock.
      DataBlockRef<SimDataBlock> emitter;
      /// The emitter's id as received, looked up again by preload.
      S32 emitterId = 0;
      F32 emitterTime = 0.0f;
      S32 emitterNode = -1;
      Point3F emitterDirection = Point3F(0.0f, 0.0f, 0.0f);
      TextureRef billboardTexture;
      F32 billboardScale = 0.0f;
      ColorI billboardColor = ColorI(0, 0, 0, 0);
      F32 billboardColorFade = 0.0f;
      S32 billboardNode = -1;
      bool billboardClampAll = false;
      F32 billboardZRot = 0.0f;
      bool billboardClampZ = false;
      F32 billboardOffsetToCamera = 0.0f;
   };
   /// The record every comparison on the stream is made against.
   static const StateData& defaultState();

   /// The particle system and debris lie above this layer and fill these
   /// in at start-up; while they are empty images have no emitters and eject
   /// no casings.  Emitters pass as plain objects (a NewParticleEmitter).
   /// The emitter and debris datablocks live a layer above: the images
   /// hold them as plain datablocks and reach their classes through these.
   struct EmitterHooks
   {
      /// The object when it is an emitter datablock, or null.
      SimDataBlock* (*asEmitterData)(SimObject* object) = nullptr;
      /// A new emitter of the emitter datablock, bound and registered; null
      /// (and deleted) when it does not register, with a warning when asked.
      SimObject* (*startEmitter)(SimDataBlock* data, bool warn) = nullptr;
      /// The datablock the emitter was made with.
      SimDataBlock* (*emitterDataOf)(SimObject* emitter) = nullptr;
      void (*deleteWhenEmpty)(SimObject* emitter) = nullptr;
      /// The object when it is a debris datablock (shell casings), or null.
      SimDataBlock* (*asDebrisData)(SimObject* object) = nullptr;
      /// A piece of the debris datablock at the transform, registered, then
      /// placed at the position with the velocity; false (nothing left) when
      /// it does not register.
      bool (*launchDebris)(SimDataBlock* data, const MatrixF& transform, const Point3F& position,
                           const Point3F& velocity) = nullptr;
   };
   static EmitterHooks smEmitterHooks;
   /// Tells a live emitter to delete itself once its particles are gone and
   /// forgets it.
   static void releaseEmitter(SimObjectPtr<SimObject>& emitter)
   {
      if (emitter && smEmitterHooks.deleteWhenEmpty)
         smEmitterHooks.deleteWhenEmpty(emitter);
      emitter = nullptr;
   }
   static SimDataBlock* asEmitterData(SimObject* object)
   {
      return object && smEmitterHooks.asEmitterData ? smEmitterHooks.asEmitterData(object) : nullptr;
   }

   ShapeBaseImageData();
   ~ShapeBaseImageData() override;

   bool onAdd() override;
   bool preload(bool server, char errorBuffer[PreloadErrorSize]) override;
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;

   /// The first state of that name (any case); -1 for an empty name; an
   /// unknown name prints an error naming it and the image and gives 0.
   S32 lookupState(const char* name) const;

   TSShape* getShape() const { return mShape; }

   static void initPersistFields();
   DECLARE_CONOBJECT(ShapeBaseImageData);

   // --- fields --------------------------------------------------------------------------

   bool emap = false;
   StringTableEntry shapeName;
   bool cloakable = true;
   S32 mountPoint = 0;
   /// offset and rotation are two views of this transform.
   MatrixF mountOffset;
   MatrixF eyeOffset;
   bool correctMuzzleVector = true;
   bool firstPerson = true;
   F32 mass = 0.0f;
   bool usesEnergy = false;
   F32 minEnergy = 2.0f;
   bool accuFire = false;
   S32 lightType = NoLight;
   ColorF lightColor = ColorF(1.0f, 1.0f, 1.0f, 1.0f);
   S32 lightTime = 1000;
   F32 lightRadius = 10.0f;
   /// A debris datablock.
   DataBlockRef<SimDataBlock> casing;
   Point3F shellExitDir;
   F32 shellExitVariance = 20.0f;
   F32 shellVelocity = 1.0f;
   StringTableEntry bulletHitDecalName;
   StringTableEntry bulletGlassHitDecalName;
   StringTableEntry glassEmitter;
   bool computeCRC = false;

   // The per-state arrays.
   StringTableEntry stateName[MaxStates];
   StringTableEntry stateTransitionLoaded[MaxStates];
   StringTableEntry stateTransitionNotLoaded[MaxStates];
   StringTableEntry stateTransitionAmmo[MaxStates];
   StringTableEntry stateTransitionNoAmmo[MaxStates];
   StringTableEntry stateTransitionTarget[MaxStates];
   StringTableEntry stateTransitionNoTarget[MaxStates];
   StringTableEntry stateTransitionWet[MaxStates];
   StringTableEntry stateTransitionNotWet[MaxStates];
   StringTableEntry stateTransitionTriggerUp[MaxStates];
   StringTableEntry stateTransitionTriggerDown[MaxStates];
   StringTableEntry stateTransitionTimeout[MaxStates];
   F32 stateTimeoutValue[MaxStates];
   bool stateWaitForTimeout[MaxStates];
   bool stateFire[MaxStates];
   bool stateEjectShell[MaxStates];
   F32 stateEnergyDrain[MaxStates];
   bool stateAllowImageChange[MaxStates];
   bool stateDirection[MaxStates];
   S32 stateLoaded[MaxStates];
   S32 stateSpin[MaxStates];
   S32 stateRecoil[MaxStates];
   StringTableEntry stateSequence[MaxStates];
   bool stateSequenceRandomFlash[MaxStates];
   StringTableEntry stateScript[MaxStates];
   DataBlockRef<SimDataBlock> stateEmitter[MaxStates];
   F32 stateEmitterTime[MaxStates];
   StringTableEntry stateEmitterNode[MaxStates];
   Point3F stateEmitterDirection[MaxStates];
   bool stateIgnoreLoadedForReady[MaxStates];
   StringTableEntry stateBillboardTexture[MaxStates];
   F32 stateBillboardScale[MaxStates];
   ColorI stateBillboardColor[MaxStates];
   F32 stateBillboardColorFade[MaxStates];
   StringTableEntry stateBillboardNodeName[MaxStates];
   bool stateBillboardClampAll[MaxStates];
   F32 stateBillboardZRot[MaxStates];
   bool stateBillboardClampZ[MaxStates];
   F32 stateBillboardOffsetToCamera[MaxStates];

   // --- derived -----------------------------------------------------------------------

   StateData state[MaxStates];
   /// The CRC of the shape file (the server's when received).
   U32 mCRC = 0;
   bool useEyeOffset = false;
   S32 ejectNode = -1;
   S32 muzzleNode = -1;
   S32 retractNode = -1;
   /// The mount offset times the inverse of the "mountPoint" node's chain.
   MatrixF mountTransform;
   S32 ambientSequence = -1;
   S32 spinSequence = -1;
   bool isAnimated = false;
   bool hasFlash = false;
   /// The first state with stateFire, -1 without one.
   S32 fireState = -1;
   /// The casing datablock's id as received (0 for none).
   S32 casingId = 0;
   bool statesLoaded = false;
   /// A cycle of immediate transitions was reported: it is reported once,
   /// not on every tick of every shape and copy that mounts the image.
   bool cycleReported = false;

private:
   /// Fills state records from the arrays (add, unless they came from the
   /// stream).
   void buildStates();

   /// A counted reference to the loaded shape, or null.
   TSShape* mShape = nullptr;
};
