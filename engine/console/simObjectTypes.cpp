// Console types that refer to objects: a field or variable holding a
// SimObject pointer, set from a name, id or path.  The smart form keeps its
// member registered with the object so that it reads none once the object
// is gone; the plain forms do not.

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/simObject.h"
#include "platform/platform.h"

namespace {

constexpr U32 ObjectTextSize = 256;
constexpr U32 ObjectNameSize = 128;

} // namespace

const char* getObjectFieldText(SimObject* object)
{
   char* buffer = Con::getReturnBuffer(ObjectTextSize);
   if (!object)
      buffer[0] = 0;
   else if (object->getName())
      strFormat(buffer, ObjectTextSize, "%s", object->getName());
   else
      strFormat(buffer, ObjectTextSize, "%d", S32(object->getId()));
   return buffer;
}

ConsoleType(TypeSimObjectPtr, SimObject*, "SimObjectPtr");

ConsoleGetType(TypeSimObjectPtr) { return getObjectFieldText(*static_cast<SimObject**>(dptr)); }

ConsoleSetType(TypeSimObjectPtr)
{
   if (argc == 1)
      *static_cast<SimObject**>(dptr) = Sim::findObject(argv[0]);
   else
      Con::printf("(TypeSimObjectPtr) Cannot set multiple args to a single S32.");
}

ConsoleType(TypeSimObjectSmartPtr, SimObject*, "SimObjectPtr");

ConsoleGetType(TypeSimObjectSmartPtr) { return getObjectFieldText(*static_cast<SimObject**>(dptr)); }

ConsoleSetType(TypeSimObjectSmartPtr)
{
   if (argc != 1)
   {
      Con::printf("(TypeSimObjectSmartPtr) Cannot set multiple args to a single S32.");
      return;
   }
   SimObject** member = static_cast<SimObject**>(dptr);
   SimObject* object = Sim::findObject(argv[0]);
   if (*member)
      (*member)->unregisterReference(member);
   *member = object;
   if (object)
      object->registerReference(member);
}

ConsoleType(TypeSimObjectName, SimObject*, "SimObjectPtr");

ConsoleGetType(TypeSimObjectName)
{
   SimObject* object = *static_cast<SimObject**>(dptr);
   char* buffer = Con::getReturnBuffer(ObjectNameSize);
   strFormat(buffer, ObjectNameSize, "%s", object && object->getName() ? object->getName() : "");
   return buffer;
}

ConsoleSetType(TypeSimObjectName)
{
   if (argc == 1)
      *static_cast<SimObject**>(dptr) = Sim::findObject(argv[0]);
   else
      Con::printf("(TypeSimObjectName) Cannot set multiple args to a single S32.");
}
