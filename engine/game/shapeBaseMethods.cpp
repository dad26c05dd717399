// ShapeBase's script methods (the threads' are with the threads).
#include "game/shapeBase.h"

#include "console/console.h"
#include "console/scriptVectors.h"
#include "math/mQuat.h"
#include "platform/platform.h"
#include "ts/tsShape.h"
#include "ts/tsShapeInstance.h"

#include <cctype>


// Exposes a shape's motion, eye, camera, fade, naming and debug state to script as thin wrappers
// over the C++ object. The numbers in each declaration bound the argument count including the
// method name and the object, so script's own arguments start at argv[2]. Text arguments are
// parsed before the object is touched, and results go back as plain numbers or formatted strings.
// Some methods depend on which side the object lives: the camera ones work only on server objects,
// and dumpClientID refuses ghosts.
ConsoleMethod(ShapeBase, getVelocity, const char*, 2, 2, "()")
{
   return Con::formatVector(object->getVelocity());
}

ConsoleMethod(ShapeBase, setVelocity, bool, 3, 3, "(Vector3F vel)")
{
   Point3F velocity;
   // The vector has no initial value, so it may be used only after the scan succeeds; a bad
   // argument leaves the old velocity and returns false.
   if (!Con::scanWorldVector(argv[0], argv[2], &velocity))
      return false;
   object->setVelocity(velocity);
   return true;
}

ConsoleMethod(ShapeBase, getEyeVector, const char*, 2, 2, "()")
{
   MatrixF eye;
   object->getEyeTransform(&eye);
   return Con::formatVector(eye.getColumn3(1));
}

ConsoleMethod(ShapeBase, getEyePoint, const char*, 2, 2, "()")
{
   MatrixF eye;
   object->getEyeTransform(&eye);
   return Con::formatVector(eye.getPosition());
}

ConsoleMethod(ShapeBase, getEyeTransform, const char*, 2, 2, "()")
{
   MatrixF eye;
   object->getEyeTransform(&eye);
   return Con::formatTransform(eye);
}

ConsoleMethod(ShapeBase, getControllingClient, S32, 2, 2, "()")
{
   GameConnection* connection = object->getControllingClient();
   // Script gets 0 when no client controls the shape; getControllingObject follows the same rule.
   return connection ? S32(connection->getId()) : 0;
}

ConsoleMethod(ShapeBase, getControllingObject, S32, 2, 2, "()")
{
   ShapeBase* controller = object->getControllingShape();
   return controller ? S32(controller->getId()) : 0;
}

ConsoleMethod(ShapeBase, canCloak, bool, 2, 2, "()") { return true; }

ConsoleMethod(ShapeBase, getCameraFov, F32, 2, 2, "()")
{
   // A client-side object answers 0 instead of its own field of view.
   return object->isServerObject() ? object->getCameraFov() : 0.0f;
}

ConsoleMethod(ShapeBase, setCameraFov, void, 3, 3, "(float fov)")
{
   F32 fov;
   // The side is tested first, and fov is read only if the scan filled it, so a client object or a
   // bad number changes nothing.
   if (object->isServerObject() && Con::scanWorldNumber(argv[0], argv[2], &fov))
      object->setCameraFov(fov);
}

ConsoleMethod(ShapeBase, startFade, void, 5, 5, "(int timeMs, int delayMs, bool fadeOut)")
{
   // Both start at zero so that text that does not parse means no time. Script passes milliseconds
   // and the object takes seconds: 1500 becomes 1.5.
   S32 time = 0;
   S32 delay = 0;
   strScan(argv[2], "%d", &time);
   strScan(argv[3], "%d", &delay);
   object->startFade(F32(time) / 1000.0f, F32(delay) / 1000.0f, strToBool(argv[4]));
}

ConsoleMethod(ShapeBase, setShapeName, void, 3, 3, "(string name)") { object->setShapeName(argv[2]); }

ConsoleMethod(ShapeBase, setSkinName, void, 3, 3, "(string name)") { object->setSkinName(argv[2]); }

ConsoleMethod(ShapeBase, getShapeName, const char*, 2, 2, "()")
{
   const char* name = object->getShapeName();
   // Script needs a string, so a null name becomes an empty one.
   return name ? name : "";
}

ConsoleMethod(ShapeBase, getSkinName, const char*, 2, 2, "()")
{
   const char* name = object->getSkinName();
   return name ? name : "";
}

ConsoleMethod(ShapeBase, toggleRenderSkeleton, void, 2, 0, "()") { object->toggleRenderSkeleton(); }

ConsoleMethod(ShapeBase, dumpShapeNodes, void, 2, 0, "()")
{
   TSShapeInstance* instance = object->getShapeInstance();
   if (!instance)
      return;
   TSShape* shape = instance->getShape();
   Con::printf("=============================================");
   for (S32 node = 0; node < shape->nodes.size(); ++node)
   {
      char name[256];
      // The name is copied because it is lowercased in place below. At most 255 characters are
      // kept, and the last byte is set to zero in case the copy filled the buffer.
      strCopyN(name, shape->getName(shape->nodes[node].nameIndex), sizeof(name) - 1);
      name[sizeof(name) - 1] = 0;
      for (char* c = name; *c; ++c)
         *c = char(std::tolower(static_cast<unsigned char>(*c)));
      // The index comes from looking the name up again, not from the loop counter.
      Con::printf("%s - node index %d", name, shape->findNode(shape->findName(name)));
   }
   Con::printf("=============================================");
}

ConsoleMethod(ShapeBase, dumpClientID, void, 2, 2, "()")
{
   if (object->isGhost())
   {
      Con::warnf("Object is not a server object");
      return;
   }
   // The longest 32-bit value, -2147483648, needs 12 bytes with its terminator.
   char id[16];
   strFormat(id, sizeof(id), "%d", S32(object->getId()));
   Con::executef("dumpClientID", id);
}
