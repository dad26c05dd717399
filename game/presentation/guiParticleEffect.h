#pragma once
// GuiParticleEffect: one particle emitter running in the flat space of the
// GUI.  Particles are born at the control's canvas position and drawn over
// the GUI, clipped to the parent's rectangle rather than the control's own,
// so they may fly anywhere inside the parent.
//
// The emitter exists while the control is awake, or from the moment script
// assigns `emitterData`, until the next sleep.  It is taken off the tick
// lists and driven by the control alone: while the control is hidden its
// particles neither appear, age nor multiply, and they go on from where
// they stopped once it is shown again.

#include "console/simObject.h"
#include "game/fx/particleEmitterData.h"
#include "gui/controls/guiTickCtrl.h"
#include "math/mPoint.h"

class NewParticleEmitter;
class NewParticleEmitterDataBlock;

class GuiParticleEffect : public GuiTickCtrl
{
   typedef GuiTickCtrl Parent;

public:
   GuiParticleEffect() = default;
   ~GuiParticleEffect() override;

   static void initPersistFields();
   DECLARE_CONOBJECT(GuiParticleEffect);

   void onStaticModified(const char* slotName) override;
   void onRender(Point2F offset, const RectF& updateRect) override;
   bool onWake() override;
   void onSleep() override;
   void advanceTime(F32 timeDelta) override;

   /// Rebinds the emitter to `emitterData`, which resets it; nothing without one.
   void restart();

   /// The running emitter, or none.
   NewParticleEmitter* getEmitter() const;

private:
   void createEmitter();
   void deleteEmitter();

   DataBlockRef<NewParticleEmitterDataBlock> mEmitterData;
   Point3F mDirection{0.0f, 0.0f, 0.0f};
   /// Script may delete the emitter like any registered object.
   SimObjectPtr<NewParticleEmitter> mEmitter;
};
