// The script methods of SimObject, in the order the namespace lists them,
// and the lookup functions nameToID, isObject and findObject.

#include "console/simObject.h"

#include "console/console.h"
#include "console/simSet.h"
#include "console/sim_local.h"
#include "core/stringTable.h"
#include "platform/platform.h"

// Exposes a SimObject to script: the bodies turn string arguments into C++ values, call the object
// and turn the answer back into something script can hold. The methods find their own arguments
// from argv[2] on, the lookup functions at the end from argv[1] on. Absent names and objects come
// back as an empty string, 0 or -1, not as a null pointer.
ConsoleMethod(SimObject, save, bool, 3, 6, "")
{
   // Each flag is read only if argc shows it was passed; with a file name alone argc is 3 and all
   // three are false.
   bool onlySelected = argc > 3 && strToBool(argv[3]);
   bool childrenOnly = argc > 4 && strToBool(argv[4]);
   bool asDatablock = argc > 5 && strToBool(argv[5]);
   return object->save(argv[2], onlySelected, childrenOnly, asDatablock);
}

ConsoleMethod(SimObject, setName, void, 3, 3, "")
{
   object->assignName(argv[2]);
}

ConsoleMethod(SimObject, getName, const char*, 2, 2, "")
{
   return object->getName() ? object->getName() : "";
}

ConsoleMethod(SimObject, getClassName, const char*, 2, 2, "")
{
   return object->getClassName();
}

ConsoleMethod(SimObject, getFieldValue, const char*, 3, 3, "")
{
   return object->getDataField(StringTable->insert(argv[2]), nullptr);
}

ConsoleMethod(SimObject, setFieldValue, bool, 4, 4, "")
{
   object->setDataField(StringTable->insert(argv[2]), nullptr, argv[3]);
   return true;
}

ConsoleMethod(SimObject, assignFieldsFrom, bool, 3, 3, "")
{
   if (SimObject* source = Sim::findObject(argv[2]))
      object->assignFieldsFrom(source);
   return true;
}

ConsoleMethod(SimObject, setInternalName, void, 3, 3, "")
{
   object->setInternalName(argv[2]);
}

ConsoleMethod(SimObject, getInternalName, const char*, 2, 2, "")
{
   return object->getInternalName() ? object->getInternalName() : "";
}

ConsoleMethod(SimObject, dumpClassHierarchy, void, 2, 2, "")
{
   object->dumpClassHierarchy();
}

ConsoleMethod(SimObject, dumpContainerHierarchy, void, 2, 2, "")
{
   // The walk starts at the object itself and goes outward until an object has no group.
   for (SimObject* walk = object; walk; walk = walk->getGroup())
      Con::warnf("%s ->", walk->getName() ? walk->getName() : "");
}

ConsoleMethod(SimObject, isMemberOfClass, bool, 3, 3, "")
{
   // The object's own class is tested first, then its ancestors, so an object counts as a member
   // of its own class.
   for (AbstractClassRep* rep = object->getClassRep(); rep; rep = rep->getParentClass())
      if (strCompareNoCase(rep->getClassName(), argv[2]) == 0)
         return true;
   return false;
}

ConsoleMethod(SimObject, getId, S32, 2, 2, "")
{
   return S32(object->getId());
}

ConsoleMethod(SimObject, getGroup, S32, 2, 2, "")
{
   SimGroup* group = object->getGroup();
   return group ? S32(group->getId()) : -1;
}

ConsoleMethod(SimObject, delete, void, 2, 2, "")
{
   // The object may be freed here, so nothing may touch it afterwards. While its onAdd runs, the
   // call only marks it Deleted, and registration then takes it out again.
   object->deleteObject();
}

ConsoleMethod(SimObject, schedule, S32, 4, 0, "")
{
   return Sim::scheduleMethod(object, argc, argv);
}

ConsoleMethod(SimObject, getDynamicFieldCount, S32, 2, 2, "")
{
   SimFieldDictionary* fields = object->getFieldDictionary();
   return fields ? S32(fields->getFieldCount()) : 0;
}

ConsoleMethod(SimObject, getDynamicField, const char*, 3, 3, "")
{
   // Entries come in the iterator's order, not sorted as in dump. Index 2 advances twice and lands
   // on the third entry; running out early ends in the warning below.
   SimFieldDictionaryIterator it(object->getFieldDictionary());
   for (S32 steps = strToInt(argv[2]); steps > 0 && *it; --steps)
      ++it;
   if (!*it)
   {
      Con::warnf("Invalid dynamic field index passed to SimObject::getDynamicField!");
      return "";
   }
   // Name, tab, value and terminator share these 256 bytes; a longer text is cut.
   constexpr U32 BufferSize = 256;
   char* buffer = Con::getReturnBuffer(BufferSize);
   strFormat(buffer, BufferSize, "%s\t%s", it->slotName, it->getValue());
   return buffer;
}

ConsoleMethod(SimObject, dump, void, 2, 2, "")
{
   object->dump();
}

ConsoleMethod(SimObject, getType, S32, 2, 2, "")
{
   return S32(object->getType());
}

ConsoleMethod(SimObject, isMethod, bool, 3, 3, "")
{
   return object->isMethod(argv[2]);
}

ConsoleMethod(SimObject, setHidden, void, 3, 3, "")
{
   object->setHidden(strToBool(argv[2]));
}

ConsoleMethod(SimObject, isHidden, bool, 2, 2, "")
{
   return object->isHidden();
}

ConsoleMethod(SimObject, isChildOfGroup, bool, 3, 3, "")
{
   // An id only: a name is not resolved here.
   SimGroup* group = dynamic_cast<SimGroup*>(Sim::findObjectById(SimObjectId(strToInt(argv[2]))));
   // An unknown id and an object that is not a group both leave a null pointer here, and the
   // answer is false.
   return group && object->isChildOfGroup(group);
}

// --- lookup functions ------------------------------------------------------------------------

ConsoleFunction(nameToID, S32, 2, 2, "")
{
   SimObject* object = Sim::findObject(argv[1]);
   return object ? S32(object->getId()) : -1;
}

ConsoleFunction(isObject, bool, 2, 2, "")
{
   // Findobject answers 0 for a miss, so its result can be passed here directly.
   if (!strCompare(argv[1], "0") || !strCompare(argv[1], ""))
      return false;
   return Sim::findObject(argv[1]) != nullptr;
}

ConsoleFunction(findObject, S32, 2, 2, "")
{
   SimObject* object = Sim::findObject(argv[1]);
   // A miss gives 0 here but -1 in nameToID, so callers must test each differently.
   return object ? S32(object->getId()) : 0;
}
