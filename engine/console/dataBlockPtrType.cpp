// The text side of the datablock pointer types.
#include "console/dataBlockPtrType.h"

#include "console/console.h"
#include "console/simObject.h"

namespace DataBlockPtr {

// A name that finds no object is reported with the wrong-class message, yet the result is still
// true with a null object, so the caller goes on to clear the member. Only a wrong argument count
// keeps the old value.
bool resolveText(S32 argc, const char** argv, const char* className, SimObject** found)
{
   if (argc != 1)
   {
      Con::printf("Cannot set multiple args to a single pointer.");
      return false;
   }
   *found = nullptr;
   if (!argv[0][0])
      return true;
   *found = Sim::findObject(argv[0]);
   if (!*found)
      reportWrongClass(argv[0], className);
   return true;
}

void reportWrongClass(const char* text, const char* className)
{
   Con::printf("Object '%s' is not a member of the '%s' data block class", text, className);
}

const char* getText(SimObject* block) { return getObjectFieldText(block); }

} // namespace DataBlockPtr
