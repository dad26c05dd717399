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
//   StatisticsMask    (the character statistics; nothing yet)
//   ThreadMask        per slot: flag, sequence (6 bits), state (2), forward, at end
//   ImageMask         per image slot: flag (no image records are sent yet)
//   FadeMask | NameMask | SkinMask: controlling client and fade, shape
//                     name handle, skin name handle
//   SkeletonMask      the render-skeleton flag
//   MeshHiddenMask    one hidden flag per mesh of the instance

#include "game/gameBase.h"
#include "sim/netStringTable.h"

#include <memory>

class TSShape;
class TSShapeInstance;
class TSThread;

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
      NextFreeMask = Parent::NextFreeMask << 11,
   };
   /// Every group the ShapeBase part of an update may carry, 1024 and 16384
   /// (which it writes nothing for) included.
   static constexpr U32 ShapeBaseUpdateMasks = 0x3FD80;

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

   /// Characters apply their level statistics; false here.
   virtual bool checkForLevelUp() { return false; }
   virtual void onBlockOpponent() {}
   /// Raise "onImpact" on a server object; nothing calls them yet.
   virtual void onImpact(SceneObject* object, const Point3F& velocity);
   virtual void onImpact(const Point3F& velocity);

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
   DECLARE_CONOBJECT(ShapeBase);

protected:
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
   Point3F mVelocity = Point3F(0.0f, 0.0f, 0.0f);
   /// The experience points (the statistics layer uses them).
   S32 mExperience = 0;
};
