#pragma once
// Camera effects disturb the player's view for a while (a shake is one).
// The manager owns the effects that act on the view: every frame it updates
// them in the order they were added, multiplies their transforms into one
// combined transform and frees each effect in the update that finishes it
// (after its transform counted for that frame).  The game view's camera is
// the control camera's transform times the combined transform, so every
// effect acts in the camera's own frame.

#include "console/simDatablock.h"
#include "math/mMatrix.h"
#include "math/mPoint.h"

#include <list>
#include <memory>

class CameraFX
{
public:
   virtual ~CameraFX() = default;
   /// Moves the effect on by dt seconds and recomputes its transform.
   virtual void update(F32 dt) { mElapsed += dt; }
   bool isFinished() const { return mElapsed >= mDuration; }
   const MatrixF& getTransform() const { return mTransform; }

   F32 mElapsed = 0.0f;   ///< seconds since the effect started
   F32 mDuration = 1.0f;  ///< seconds the effect lasts
   MatrixF mTransform;    ///< identity until an update says otherwise
};

/// A rotation and offset that oscillate on three axes and die away.  Each
/// unit of offset turns the view 10 degrees (x pitch, y roll, z yaw) and
/// moves it one world unit.  A shake also works on its own: GUI controls keep
/// one, call init and update and read the translation as an offset.
class CameraShake : public CameraFX
{
public:
   /// Restarts the shake; x starts at offset 0, y and z at random phases.
   void init();
   void update(F32 dt) override;

   Point3F mFrequency = Point3F(0, 0, 0);      ///< oscillations per second per axis
   Point3F mStartAmplitude = Point3F(0, 0, 0);
   Point3F mAmplitude = Point3F(0, 0, 0);      ///< after the falloff
   Point3F mPhase = Point3F(0, 0, 0);          ///< time offsets, seconds
   F32 mFalloff = 10.0f;
};

/// Describes a shake for scripts and state props.  A named datablock takes
/// its name's namespace, so scripts can give one shake its own methods.
class CameraShakeData : public SimDataBlock
{
   typedef SimDataBlock Parent;

public:
   bool onAdd() override;
   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;
   /// A new shake of this description, started (the caller owns it).  It
   /// moves on the x and y axes only.
   CameraShake* createShake() const;

   static void initPersistFields();
   DECLARE_CONOBJECT(CameraShakeData);

   F32 shakeDuration = 5.0f;
   F32 shakeFrequency = 10.0f;
   F32 shakeAmplitude = 2.0f;
   F32 shakeFalloff = 10.0f;
};

class CameraFXManager
{
public:
   ~CameraFXManager() { clear(); }
   /// The manager owns the effect from now on.
   void addFX(CameraFX* effect) { mEffects.emplace_back(effect); }
   /// Updates every effect, rebuilds the combined transform and frees the
   /// finished effects.
   void update(F32 dt);
   /// Frees every effect and lets the view go straight: with no update to
   /// follow (the control object is no character) the last shake would
   /// otherwise stay in the view.
   void clear()
   {
      mEffects.clear();
      mTransform.identity();
   }
   const MatrixF& getTransform() const { return mTransform; }
   U32 getCount() const { return U32(mEffects.size()); }

private:
   std::list<std::unique_ptr<CameraFX>> mEffects;
   MatrixF mTransform;
};

/// The effects on the player's view, made at start and cleared at exit.
extern CameraFXManager gCameraFXManager;
