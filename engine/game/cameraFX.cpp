#include "game/cameraFX.h"

CameraFXManager gCameraFXManager;

void CameraFXManager::update(F32 dt)
{
   mTransform.identity();
   for (auto it = mEffects.begin(); it != mEffects.end();)
   {
      CameraFX& effect = **it;
      effect.update(dt);
      mTransform.mul(effect.getTransform());
      it = effect.isFinished() ? mEffects.erase(it) : std::next(it);
   }
}
