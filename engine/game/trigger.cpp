// Triggers: the datablock and its default callbacks, holding and announcing
// objects, the leave test on the server tick, the ghost update, ray casts,
// convexes and the debug drawing.
#include "game/trigger.h"

#include "collision/convex.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "core/bitStream.h"
#include "physics/vode.h"
#include "platform/platform.h"
#include "render/renderDevice.h"
#include "sceneGraph/sceneState.h"
#include "sim/netConnection.h"

#include <ode/ode.h>

#include <vector>

// Watches which objects are inside a volume and tells script when they come and go.
// potentialEnterObject records an object and queues its announcement; processTick on the server
// raises the queued enters, then at intervals tests the held objects and raises the leaves.
// Callbacks go to the datablock, whose default methods pass them on to the trigger's group. Since
// script may delete the trigger or a held object, lists are changed before a callback and the
// trigger's survival is checked after it.
IMPLEMENT_CO_DATABLOCK(TriggerData);
IMPLEMENT_CO_NETOBJECT(Trigger);

namespace {

/// The milliseconds one server tick adds to the leave test's clock.
constexpr U32 TickMs = 32;

/// An object's id as script text.
struct IdText
{
   // An unsigned 32-bit id has at most 10 digits, so 16 bytes hold it with its terminator.
   char text[16];
   explicit IdText(const SimObject* object) { strFormat(text, sizeof(text), "%u", object->getId()); }
};

} // namespace

// --- TriggerData ----------------------------------------------------------------------

void TriggerData::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("tickPeriodMS", TypeS32, Offset(tickPeriodMS, TriggerData));
}

void TriggerData::packData(BitStream* stream)
{
   Parent::packData(stream);
   stream->write(tickPeriodMS);
}

void TriggerData::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   stream->read(&tickPeriodMS);
}

namespace {

/// Calls the method on every member of the trigger's group, the trigger
/// included, in group order.  Members are walked by id from a copy: a
/// callback may delete any of them.
template <class... Args>
void callGroup(Trigger* trigger, const char* method, const Args&... args)
{
   if (!trigger->getGroup())
      return;
   std::vector<SimObjectId> members;
   for (SimObject* member : *trigger->getGroup())
      members.push_back(member->getId());
   for (SimObjectId id : members)
      if (SimObject* member = Sim::findObject(id))
         Con::executefObject(member, method, args...);
}

/// The default enter and leave callbacks: "onTrigger" (trigger, object,
/// entered) on the group.
void relayToGroup(const char* triggerText, const char* objectText, const char* entered)
{
   // The callback's arguments are text, so both objects are looked up again. If either is gone, or
   // the first is not a Trigger, the group hears nothing.
   Trigger* trigger = dynamic_cast<Trigger*>(Sim::findObject(triggerText));
   SimObject* object = Sim::findObject(objectText);
   if (!trigger || !object)
      return;
   // The ids are turned into text before the first call, so the arguments stay valid for later
   // members even if a callback deletes the trigger or the object.
   const IdText triggerId(trigger);
   const IdText objectId(object);
   callGroup(trigger, "onTrigger", triggerId.text, objectId.text, entered);
}

} // namespace

ConsoleMethod(TriggerData, onEnterTrigger, void, 4, 4, "(trigger, object)")
{
   relayToGroup(argv[2], argv[3], "1");
}

ConsoleMethod(TriggerData, onLeaveTrigger, void, 4, 4, "(trigger, object)")
{
   relayToGroup(argv[2], argv[3], "0");
}

ConsoleMethod(TriggerData, onTickTrigger, void, 3, 3, "(trigger)")
{
   if (Trigger* trigger = dynamic_cast<Trigger*>(Sim::findObject(argv[2])))
   {
      const IdText triggerId(trigger);
      callGroup(trigger, "onTriggerTick", triggerId.text);
   }
}

// --- Trigger ------------------------------------------------------------------------------

Trigger::Trigger() : mConvexList(new Convex)
{
   // Ghosted only while the collision display is on (processTick).
   mNetFlags &= ~Ghostable;
   mTypeMask |= TriggerObjectType;
   setCategoryBits(PhysicsCategory);
}

Trigger::~Trigger() { delete mConvexList; }

void Trigger::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("polyhedron", TypeTriggerPolyhedron, Offset(mTriggerPolyhedron, Trigger));
}

bool Trigger::onNewDataBlock(GameBaseData* block)
{
   // Checked first: a datablock of another class leaves the object as it was.
   auto* data = dynamic_cast<TriggerData*>(block);
   if (!data)
      return false;
   // Stored before the parent's call, so that whatever runs inside it already finds the new
   // datablock here.
   mTriggerData = data;
   if (!Parent::onNewDataBlock(block))
      return false;
   scriptOnNewDataBlock();
   return true;
}

bool Trigger::onAdd()
{
   if (!Parent::onAdd())
      return false;
   raiseVolumeCallback(this, "onAdd");
   // setTriggerPolyhedron assigns its argument to this same member, so it gets a copy instead of a
   // reference to its own target. The call is needed because the polyhedron field is written
   // directly to the member, without updating the box.
   Polyhedron copy = mTriggerPolyhedron;
   setTriggerPolyhedron(copy);
   addToScene();
   return true;
}

void Trigger::onRemove()
{
   // Raised first, while the trigger is still in the scene and its parent part still registered.
   raiseVolumeCallback(this, "onRemove");
   mConvexList->deleteList();
   removeFromScene();
   Parent::onRemove();
}

void Trigger::createPhysics()
{
   // A ghost makes no geometry here; entering and leaving are judged on the server.
   if (isGhost())
      return;
   mPhysicsGeom.create(this, vode::GeomHolder::Box);
   mPhysicsActive = true;
}

void Trigger::setTriggerPolyhedron(const Polyhedron& polyhedron)
{
   mTriggerPolyhedron = polyhedron;
   mObjBox = triggerPolyhedronBox(mTriggerPolyhedron);
   // Applies the present transform again so that setTransform's work is done with the new box and,
   // on the server, an update is marked. The matrix is copied because the parent's setter would
   // otherwise be handed a reference to the object's own member.
   setTransform(MatrixF(mObjToWorld));
}

void Trigger::setTransform(const MatrixF& transform)
{
   Parent::setTransform(transform);
   if (isServerObject())
      setMaskBits(InitialUpdateMask);
}

void Trigger::onEditorEnable()
{
   mNetFlags |= Ghostable;
   setScopeAlways();
}

void Trigger::onEditorDisable()
{
   mNetFlags &= ~Ghostable;
   clearScopeAlways();
}

// --- entering and leaving -----------------------------------------------------------------

bool Trigger::testObject(SceneObject* object) const
{
   dGeomID own = getPhysicsGeom();
   dGeomID other = object ? object->getPhysicsGeom() : nullptr;
   // The dCollide call needs two different geometries, so a null object or one without geometry
   // counts as not touching.
   if (!own || !other || own == other)
      return false;
   dContactGeom contact;
   // One contact is enough, as only the yes or no matters; the contact itself is dropped.
   return dCollide(own, other, 1, &contact, sizeof(dContactGeom)) > 0;
}

void Trigger::potentialEnterObject(GameBase* object, bool alreadyTouching)
{
   // An object already held is ignored, so repeated reports of the same contact lead to one enter.
   if (!object || mObjects.contains(object))
      return;
   // A caller that already knows of the contact passes true and saves the collision test.
   if (!alreadyTouching && !testObject(object))
      return;
   mObjects.push_back(object);
   deleteNotify(object);
   // No script runs here; the callback waits for processTick.
   mPendingEnters.push_back(object);
}

bool Trigger::raiseTriggerCallback(const char* name, GameBase* object)
{
   // Turns null if the callback deletes the trigger. The result is then false, and the caller must
   // return without touching a member. Without a datablock nothing is called and the result is
   // true.
   SimObjectPtr<Trigger> self = this;
   if (mTriggerData)
   {
      IdText triggerId(this);
      IdText objectId(object);
      Con::executefObject(mTriggerData, name, triggerId.text, objectId.text);
   }
   return self != nullptr;
}

void Trigger::processTick(const Move* move)
{
   Parent::processTick(move);
   if (isGhost())
      return;

   // The collision display decides whether clients see the trigger.
   if (vode::gCollisionRender && !isGhostable())
   {
      mNetFlags |= Ghostable;
      setScopeAlways();
   }
   else if (!vode::gCollisionRender && isGhostable())
   {
      mNetFlags &= ~Ghostable;
      clearScopeAlways();
   }

   // Also stops the clock below, which therefore runs only while something is held.
   if (mObjects.empty())
      return;

   // Announced latest first.  A callback may delete the trigger, or any
   // object, which drops it from both lists.
   while (!mPendingEnters.empty())
   {
      GameBase* object = mPendingEnters.last();
      // Taken off the queue before the callback, which may change the queue itself. If A and then
      // B entered since the last tick, B is announced first.
      mPendingEnters.pop_back();
      if (!raiseTriggerCallback("onEnterTrigger", object))
         return;
   }

   const U32 period = mTriggerData ? U32(mTriggerData->tickPeriodMS) : 0;
   // mLastThink is reset to 0 with the clock, so this compares the period with the time since the
   // last test. With a period of 100 the clock passes 0, 32, 64 and 96, and at 128 the test runs:
   // on every fifth tick. With a period of 0 it runs on every second one.
   if (mLastThink + period >= mCurrTick)
   {
      mCurrTick += TickMs;
      return;
   }
   mLastThink = 0;
   mCurrTick = 0;
   // Goes from the end down, so erasing an entry shifts only entries that were already tested.
   for (U32 i = mObjects.size(); i-- > 0;)
   {
      // A callback may have deleted several held objects at once and left the list shorter than i.
      if (i >= mObjects.size())
         continue;
      GameBase* object = mObjects[i];
      if (testObject(object))
         continue;
      mObjects.erase(i);
      // The object is off the list and no longer watched before script hears of it, so a callback
      // that deletes it does not cause a second leave through onDeleteNotify.
      clearNotify(object);
      if (!raiseTriggerCallback("onLeaveTrigger", object))
         return;
   }
}

void Trigger::onDeleteNotify(SimObject* object)
{
   if (GameBase* gameBase = dynamic_cast<GameBase*>(object))
   {
      // Dropped from the queue too, or processTick would later announce an object that no longer
      // exists.
      mPendingEnters.remove(gameBase);
      S32 index = mObjects.indexOf(gameBase);
      if (index >= 0)
      {
         mObjects.erase(U32(index));
         // On false the trigger itself is gone, so the parent's handler must not be called either.
         if (!raiseTriggerCallback("onLeaveTrigger", gameBase))
            return;
      }
   }
   Parent::onDeleteNotify(object);
}

// --- networking -------------------------------------------------------------------------

U32 Trigger::packUpdate(NetConnection* connection, U32 mask, BitStream* stream)
{
   U32 retMask = Parent::packUpdate(connection, mask, stream);
   // Placement and polyhedron go into each update, whatever the mask says, so the reader needs no
   // flags.
   writePlacement(stream);
   writeTriggerPolyhedron(stream, mTriggerPolyhedron);
   return retMask;
}

void Trigger::unpackUpdate(NetConnection* connection, BitStream* stream)
{
   Parent::unpackUpdate(connection, stream);
   if (!stream->isValid() || NetConnection::hasLastError())
      return;
   MatrixF transform;
   Point3F scale;
   Polyhedron polyhedron;
   // Read into locals first: a bad packet sets the error and leaves the trigger's placement and
   // shape unchanged.
   if (!readPlacement(stream, &transform, &scale) || !readTriggerPolyhedron(stream, &polyhedron))
   {
      NetConnection::setLastError("Invalid packet Trigger::unpackUpdate()");
      return;
   }
   // The order matters: setTriggerPolyhedron applies the old transform again, so the received one
   // has to come last.
   setTriggerPolyhedron(polyhedron);
   setScale(scale);
   setTransform(transform);
}

// --- queries ------------------------------------------------------------------------------

void Trigger::buildConvex(const Box3F& box, Convex* convex)
{
   mConvexList->buildBoxConvex(this, box, convex);
}

// Clips the segment against the box one axis at a time, keeping the part from entry to exit as
// fractions of its length. On an axis from -2 to 2 with the box from -1 to 1, entry is (-1 + 2) /
// 4 = 0.25 and exit is (1 + 2) / 4 = 0.75. hit is written only when the segment meets the box.
bool Trigger::castRay(const Point3F& start, const Point3F& end, RayHit* hit)
{
   F32 entry = 0.0f;
   F32 exit = 1.0f;
   for (S32 i = 0; i < 3; ++i)
   {
      const F32 s = start[i];
      const F32 e = end[i];
      const F32 lo = mObjBox.min[i];
      const F32 hi = mObjBox.max[i];
      F32 axisEntry;
      F32 axisExit;
      if (s < e)
      {
         if (s > hi || e < lo)
            return false;
         axisEntry = s < lo ? (lo - s) / (e - s) : 0.0f;
         axisExit = e > hi ? (hi - s) / (e - s) : 1.0f;
      }
      else
      {
         // This branch also takes s equal to e. Such a segment is either outside and refused here,
         // or between lo and hi, where both fractions below take their constants and nothing is
         // divided by zero.
         if (e > hi || s < lo)
            return false;
         axisEntry = s > hi ? (hi - s) / (e - s) : 0.0f;
         axisExit = e < lo ? (lo - s) / (e - s) : 1.0f;
      }
      if (axisEntry > entry)
         entry = axisEntry;
      if (axisExit < exit)
         exit = axisExit;
      // The segment leaves the box on one axis before it enters on another, so it passes by. A
      // start inside the box keeps entry at 0.
      if (exit < entry)
         return false;
   }
   hit->t = entry;
   hit->object = this;
   hit->point.interpolate(start, end, entry);
   hit->material = 0;
   // Points back along the ray; it is not the normal of the face that was hit.
   Point3F normal = start - end;
   // Left as it is when every squared component is small.
   if (normal.x * normal.x > 0.0001f || normal.y * normal.y > 0.0001f ||
       normal.z * normal.z > 0.0001f)
      normal.normalize();
   hit->normal = mObjToWorld.mulV(normal);
   return true;
}

// --- drawing ------------------------------------------------------------------------------

bool Trigger::prepRenderImage(SceneState* state, U32 stateKey, U32, bool)
{
   state->queueOpaqueImage(this, stateKey);
   return false;
}

void Trigger::renderObject(SceneState* state, SceneRenderImage*)
{
   // The collision display replaces the edge drawing instead of adding to it.
   if (vode::gCollisionRender)
   {
      renderPhysicsDebug(ColorF(1.0f, 0.2f, 0.0f, 1.0f), false, ColorF(0.75f, 0.75f, 0.75f, 1.0f));
      return;
   }
   renderVolumeEdges(this, state, mTriggerPolyhedron);
}

void renderVolumeEdges(SceneObject* object, SceneState* state, const Polyhedron& polyhedron)
{
   const Point3F& scale = object->getScale();
   pushMatrix(MatrixProjection);
   state->setupObjectProjection(object);
   pushMatrix(MatrixWorld);
   multMatrix(MatrixWorld, &object->getTransform());
   // Scaling comes after the object's transform on the matrix stack, so it acts along the object's
   // own axes. The two matrices are popped in the reverse order of their pushes.
   scaleMatrix(MatrixWorld, scale.x, scale.y, scale.z);
   polyhedron.render();
   popMatrix(MatrixWorld);
   popMatrix(MatrixProjection);
}

void raiseVolumeCallback(SimObject* object, const char* name)
{
   // An object without a namespace has no script methods to find, so the call is skipped.
   if (object->getNamespace())
      Con::executefObject(object, name, IdText(object).text);
}

// --- script methods -------------------------------------------------------------------------

ConsoleMethod(Trigger, getNumObjects, S32, 2, 2, "()")
{
   return S32(object->getNumTriggeringObjects());
}

ConsoleMethod(Trigger, getObject, S32, 3, 3, "(index)")
{
   const S32 index = strToInt(argv[2]);
   // The sign is tested before the cast, which would turn -1 into a huge index. Script gets -1 for
   // an index out of range.
   if (index < 0 || U32(index) >= object->getNumTriggeringObjects())
      return -1;
   return S32(object->getObject(U32(index))->getId());
}
