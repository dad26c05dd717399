// The script methods of SceneObject.  Vectors travel as "%g" numbers
// separated by blanks, transforms as seven: position, rotation axis, angle
// in radians.  A vector argument with numbers missing reads them as 0; one
// with a number that is not finite or too large for the world is refused
// with a console error and changes nothing.
#include "sim/sceneObject.h"

#include "console/console.h"
#include "console/scriptVectors.h"
#include "console/sim.h"
#include "math/mOrientation.h"
#include "math/mQuat.h"
#include "sim/gameConnection.h"

namespace {

constexpr U32 ResultSize = 256;

const char* formatBox(const Box3F& box)
{
   char* text = Con::getReturnBuffer(ResultSize);
   strFormat(text, ResultSize, "%g %g %g %g %g %g", box.min.x, box.min.y, box.min.z, box.max.x,
             box.max.y, box.max.z);
   return text;
}

/// Seven numbers over the object's current transform: those missing at the
/// end keep the current position, axis and angle.  False (with the console
/// error) for a transform that cannot go into the world.
bool scanTransform(const SceneObject* object, const char* caller, const char* text, MatrixF* out)
{
   const MatrixF& current = object->getTransform();
   return Con::scanWorldTransform(caller, text, out, current.getPosition(), AngAxisF(current));
}

/// The direction with z dropped, of unit length unless it is about zero.
Point3F flatDirection(const Point3F& v)
{
   Point3F d(v.x, v.y, 0.0f);
   if (d.x * d.x > 0.0001f || d.y * d.y > 0.0001f)
   {
      const F32 length = d.len();
      if (length > 0.0001f)
         d /= length;
   }
   return d;
}

/// Turns the object about z to face along the direction, in place.
void faceAlong(SceneObject* object, const Point3F& direction)
{
   MatrixF transform = createOrientFromDir(flatDirection(direction));
   transform.setPosition(object->getPosition());
   object->setTransform(transform);
   object->setMaskBits(SceneObject::ScaleMask);
}

} // namespace

ConsoleMethod(SceneObject, getTransform, const char*, 2, 2, "")
{
   return Con::formatTransform(object->getTransform());
}

ConsoleMethod(SceneObject, getPosition, const char*, 2, 2, "")
{
   return Con::formatVector(object->getPosition());
}

ConsoleMethod(SceneObject, getForwardVector, const char*, 2, 2, "")
{
   return Con::formatVector(object->getTransform().getColumn3(1));
}

ConsoleMethod(SceneObject, getUpVector, const char*, 2, 2, "")
{
   return Con::formatVector(object->getTransform().getColumn3(2));
}

ConsoleMethod(SceneObject, getXVector, const char*, 2, 2, "")
{
   return Con::formatVector(object->getTransform().getColumn3(0));
}

ConsoleMethod(SceneObject, setTransform, void, 3, 3, "")
{
   MatrixF transform;
   if (scanTransform(object, argv[0], argv[2], &transform))
      object->setTransform(transform);
}

ConsoleMethod(SceneObject, setTransformOnGround, void, 3, 3, "")
{
   MatrixF transform;
   if (!scanTransform(object, argv[0], argv[2], &transform))
      return;
   const Point3F position = transform.getPosition();
   const Point3F half(0.0f, 0.0f, 0.5f);
   const Point3F reach(0.0f, 0.0f, 6.0f);
   // Down from just above, else up from just below.
   vode::RayCastResult result;
   if (vode::castRay(&result, position + half, position - reach, 255, nullptr) ||
       vode::castRay(&result, position - half, position + reach, 255, nullptr))
      transform.setPosition(result.point);
   object->setTransform(transform);
}

ConsoleMethod(SceneObject, setPosition, void, 3, 3, "")
{
   Point3F position;
   if (Con::scanWorldVector(argv[0], argv[2], &position))
      object->setPosition(position);
}

ConsoleMethod(SceneObject, getZRotation, const char*, 2, 2, "")
{
   char* text = Con::getReturnBuffer(ResultSize);
   strFormat(text, ResultSize, "%g", object->computeZRotation());
   return text;
}

ConsoleMethod(SceneObject, getScale, const char*, 2, 2, "")
{
   return Con::formatVector(object->getScale());
}

ConsoleMethod(SceneObject, setScale, void, 3, 3, "")
{
   Point3F scale;
   if (Con::scanWorldVector(argv[0], argv[2], &scale))
      object->setScale(scale);
}

ConsoleMethod(SceneObject, getWorldBox, const char*, 2, 2, "")
{
   return formatBox(object->getWorldBox());
}

ConsoleMethod(SceneObject, getWorldBoxCenter, const char*, 2, 2, "")
{
   return Con::formatVector(object->getWorldBox().getCenter());
}

ConsoleMethod(SceneObject, getObjectBox, const char*, 2, 2, "")
{
   return formatBox(object->getObjBox());
}

ConsoleMethod(SceneObject, orientTowardsObjectNoZ, void, 3, 3, "")
{
   SceneObject* target = dynamic_cast<SceneObject*>(Sim::findObject(argv[2]));
   if (!target)
      return;
   faceAlong(object, target->getPosition() - object->getPosition());
}

/// Turns the object about z to face against the direction the local
/// player's camera looks; nothing without a local client or a camera.
ConsoleMethod(SceneObject, faceCameraIndirect, void, 2, 2, "")
{
   GameConnection* connection =
       dynamic_cast<GameConnection*>(NetConnection::getLocalClientConnection());
   MatrixF camera;
   if (!connection || !connection->getControlCameraTransform(0.0f, &camera))
      return;
   faceAlong(object, -camera.getColumn3(1));
}
