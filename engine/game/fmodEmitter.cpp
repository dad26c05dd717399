/*
 * Plays a named sound event at a place in the world when the control player's object enters a
 * trigger, and stops it by path when that object leaves. Trigger scripts reach this through the
 * onTrigger console method, which looks up the object by its script argument and hands it to the
 * member function. That function ignores ghosts and other objects. Separately, while the mission
 * editor is on, prepRenderImage queues an image that leads the renderer to renderObject, which
 * draws a marker box.
 */
#include "game/fmodEmitter.h"

#include "audio/soundSystem.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/sim.h"
#include "core/stringTable.h"
#include "game/controlPlayer.h"
#include "render/renderDevice.h"
#include "sceneGraph/sceneState.h"

IMPLEMENT_CO_NETOBJECT(FMODEmitter);

FMODEmitter::FMODEmitter() : mEventPath(StringTable->insert(""))
{
   mTypeMask |= MarkerObjectType;
   mNetFlags |= Ghostable;
}

void FMODEmitter::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("FMOD_Event", TypeString, Offset(mEventPath, FMODEmitter));
}

bool FMODEmitter::onAdd()
{
   if (!Parent::onAdd())
      return false;
   // The scale is the half-size here: a scale of 2 gives a box from -2 to 2. The world box is
   // derived from this one, so it is reset afterwards.
   mObjBox = Box3F(-mObjScale.x, -mObjScale.y, -mObjScale.z, mObjScale.x, mObjScale.y,
                   mObjScale.z);
   resetWorldBox();
   setRenderTransform(mObjToWorld);

   // Scripts may define methods on the emitter's own name.  A name whose
   // namespace already belongs elsewhere keeps the class's methods instead.
   StringTableEntry name = getName();
   if (name && name[0] && Con::linkNamespaces("FMODEmitter", name))
      mNameSpace = Con::lookupNamespace(name);

   addToScene();
   return true;
}

void FMODEmitter::onRemove()
{
   removeFromScene();
   Parent::onRemove();
}

U32 FMODEmitter::packUpdate(NetConnection* connection, U32 mask, BitStream* stream)
{
   return Parent::packUpdate(connection, mask, stream);
}

void FMODEmitter::unpackUpdate(NetConnection*, BitStream*) {}

void FMODEmitter::onTrigger(SimObject* object, S32 entered)
{
   // A null object, or one that is no scene object, becomes null in the cast and is ignored.
   SceneObject* scene = dynamic_cast<SceneObject*>(object);
   if (!scene || isGhost() || scene != getControlPlayer())
      return;
   if (entered == 1)
   {
      Point3F position = getPosition();
      SoundSystem::playEvent(mEventPath, &position);
   }
   else
      SoundSystem::stopEventByName(mEventPath);
}

bool FMODEmitter::prepRenderImage(SceneState* state, U32 stateKey, U32, bool)
{
   // Read on every call, so switching the editor on or off takes effect without adding the emitter
   // again.
   if (!Con::getBoolVariable("$editingMission"))
      return false;
   if (!takeRenderState(state, stateKey))
      return false;
   if (state->isObjectRendered(this))
   {
      SceneRenderImage* image = new SceneRenderImage;
      image->obj = this;
      image->isTranslucent = false;
      image->sortType = 0;
      image->translucentKey = 0;
      state->insertRenderImage(image);
   }
   // False even when an image was queued; the inserted image is what brings about the drawing.
   return false;
}

void FMODEmitter::renderObject(SceneState*, SceneRenderImage*)
{
   pushRenderState();
   setCullMode(0);
   pushMatrix(MatrixWorld);
   // The scale is applied after the transform so that it acts along the emitter's own axes. With a
   // scale of 2 the corners at 0.5 land one unit from the centre.
   multMatrix(MatrixWorld, &mObjToWorld);
   scaleMatrix(MatrixWorld, mObjScale.x, mObjScale.y, mObjScale.z);
   drawDebugBox(Point3F(-0.5f, -0.5f, -0.5f), Point3F(0.5f, 0.5f, 0.5f), 0.0f, 0.0f, 0.0f, 1.0f);
   popMatrix(MatrixWorld);
   popRenderState();
}

ConsoleMethod(FMODEmitter, onTrigger, void, 5, 5, "")
{
   // The first argument is the trigger scripts' own.
   object->onTrigger(Sim::findObject(argv[3]), strToInt(argv[4]));
}
