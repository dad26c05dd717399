// GuiParticleEffect: the emitter's life with the control, its emission
// point on the canvas and its drawing inside the parent's rectangle.
#include "game/presentation/guiParticleEffect.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "game/fx/particleEmitter.h"
#include "game/fx/particleEmitterData.h"
#include "math/mOrientation.h"
#include "render/draw2D.h"
#include "render/renderDevice.h"

#include <cstring>

IMPLEMENT_CONOBJECT(GuiParticleEffect);

GuiParticleEffect::~GuiParticleEffect() { deleteEmitter(); }

void GuiParticleEffect::initPersistFields()
{
   addGroup("particle");
   addField("emitterData", TypeNewParticleEmitterDataBlockPtr, Offset(mEmitterData, GuiParticleEffect));
   addField("direction", TypePoint3F, Offset(mDirection, GuiParticleEffect));
   endGroup("particle");
   inheritFields(&Parent::initPersistFields);
}

void GuiParticleEffect::createEmitter()
{
   NewParticleEmitter* emitter = mEmitterData->createEmitter();
   if (!emitter)
      return;
   // The scene never draws it: the control does, in GUI space.
   emitter->setGuiRendered(true);
   emitter->setDataBlock(mEmitterData);
   if (!emitter->registerObject())
   {
      delete emitter;
      return;
   }
   // Only the control advances it, so a hidden control's particles wait.
   ITickable::removeFromAllLists(emitter);
   mEmitter = emitter;
}

NewParticleEmitter* GuiParticleEffect::getEmitter() const { return mEmitter; }

void GuiParticleEffect::deleteEmitter()
{
   if (mEmitter)
      mEmitter->deleteObject();
   mEmitter = nullptr;
}

void GuiParticleEffect::restart()
{
   if (mEmitter && mEmitterData)
      mEmitter->setDataBlock(mEmitterData);
}

void GuiParticleEffect::onStaticModified(const char* slotName)
{
   Parent::onStaticModified(slotName);
   if (std::strncmp(slotName, "emit", 4) != 0 || !mEmitterData)
      return;
   if (mEmitter)
      mEmitter->setDataBlock(mEmitterData);
   else
      createEmitter();
}

bool GuiParticleEffect::onWake()
{
   if (!Parent::onWake())
      return false;
   if (!mEmitter && mEmitterData)
      createEmitter();
   return true;
}

void GuiParticleEffect::onSleep()
{
   deleteEmitter();
   Parent::onSleep();
}

void GuiParticleEffect::advanceTime(F32 timeDelta)
{
   if (!mEmitter || !mVisible)
      return;
   const Point2F at = getGlobalPosition();
   MatrixF transform = createOrientFromDir(mDirection);
   transform.setPosition(Point3F(at.x, at.y, 0.0f));
   const F32 ms = timeDelta * 1000.0f;
   const U32 elapsed = ms > 0.0f ? (ms < 4294967295.0f ? U32(ms) : ~0u) : 0u;
   mEmitter->emitParticles(false, transform, Point3F(0.0f, 0.0f, 0.0f), elapsed, nullptr);
   // The emitter is off the tick lists: its particles age here, after the
   // emission, as a listed emitter made after its user would age them.
   if (mEmitter)
      mEmitter->advanceTime(timeDelta);
}

void GuiParticleEffect::onRender(Point2F offset, const RectF& updateRect)
{
   pushRenderState();
   const RectF savedClip = getClipRect();
   if (GuiControl* parent = getParent())
      setClipRect(RectF(parent->getGlobalPosition(), parent->getExtent()));
   if (mEmitter)
      mEmitter->renderGuiParticles();
   setClipRect(savedClip);
   popRenderState();
   renderChildControls(offset, updateRect);
}

ConsoleMethod(GuiParticleEffect, restart, void, 2, 2, "") { object->restart(); }
