#pragma once
// Camera effects disturb the player's view for a while (a shake is one).
// The manager owns the effects that act on the view: every frame it updates
// them in the order they were added, multiplies their transforms into one
// combined transform and frees each effect in the update that finishes it
// (after its transform counted for that frame).  The game view's camera is
// the control camera's transform times the combined transform, so every
// effect acts in the camera's own frame.

#include "math/mMatrix.h"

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
