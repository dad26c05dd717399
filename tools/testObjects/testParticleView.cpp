// TestParticleView: a 3-D view that draws one emitter of its own, as the
// game's particle effect controls will: the emitter is made by its
// datablock's createEmitter, marked GUI-rendered before it is registered
// (the scene never draws it), fed 32 ms at (0, 10, 0) every frame and drawn
// by renderGuiParticles from a camera at the origin looking along y.
//
//   new TestParticleView(View) { emitterData = SomeEmitterData; Extent = "..."; };
#include "console/consoleTypes.h"
#include "game/fx/particleEmitter.h"
#include "game/fx/particleEmitterData.h"
#include "game/guiTSControl.h"
#include "render/draw2D.h"
#include "render/renderDevice.h"

class TestParticleView : public GuiTSCtrl
{
   typedef GuiTSCtrl Parent;

public:
   static void initPersistFields()
   {
      inheritFields(&Parent::initPersistFields);
      addField("emitterData", TypeNewParticleEmitterDataBlockPtr,
               Offset(mEmitterData, TestParticleView));
   }
   DECLARE_CONOBJECT(TestParticleView);

   bool onWake() override
   {
      if (!Parent::onWake())
         return false;
      if (mEmitterData)
      {
         mEmitter = mEmitterData->createEmitter();
         mEmitter->setGuiRendered(true);
         mEmitter->setDataBlock(mEmitterData);
         if (!mEmitter->registerObject())
         {
            delete mEmitter;
            mEmitter = nullptr;
         }
      }
      return true;
   }
   void onSleep() override
   {
      if (mEmitter)
         mEmitter->deleteObject();
      mEmitter = nullptr;
      Parent::onSleep();
   }
   bool processCameraQuery(CameraQuery* query) override
   {
      query->cameraMatrix.identity();
      query->fov = 1.5707964f;
      return true;
   }
   void renderWorld(const RectF& updateRect) override
   {
      if (mEmitter)
      {
         MatrixF at;
         at.setPosition(Point3F(0.0f, 10.0f, 0.0f));
         mEmitter->emitParticles(true, at, Point3F(0.0f, 0.0f, 0.0f), 32, nullptr);
         // The batches test depth as in the scene: start from a clear one.
         clearBuffers(ClearDepthBuffer, 0.0f, 0.0f, 0.0f, 0.0f);
         mEmitter->renderGuiParticles();
      }
      setClipRect(updateRect);
   }

private:
   NewParticleEmitterDataBlock* mEmitterData = nullptr;
   NewParticleEmitter* mEmitter = nullptr;
};

IMPLEMENT_CONOBJECT(TestParticleView);
