// Object and datablock declarations of the interpreter (CreateObject,
// AddObject, EndObject).
//
// Declarations nest (children, and a "new" inside a field value), so the
// object under construction lives on a stack (the evaluation state's
// declarations): each CreateObject opens a level and its EndObject or
// failure closes it, and the field assignments that follow a nested
// declaration reach the enclosing object again.  A level's object becomes
// null when the object is unregistered or freed (it is marked as declared,
// and its unregistration and destructor clear the open levels that hold
// it), so script that deletes an object while it is being declared cannot
// make the interpreter touch freed memory.
#include "console/console.h"
#include "console/consoleObject.h"
#include "console/console_local.h"
#include "console/interpreter_local.h"
#include "console/knownCast.h"
#include "console/sim.h"
#include "console/simDatablock.h"
#include "console/simObject.h"
#include "console/simSet.h"
#include "console/sim_local.h"
#include "console/textStack.h"
#include "core/stringTable.h"
#include "platform/platform.h"

using namespace Interp;

namespace {

/// The innermost open declaration.
inline ObjectDeclaration& innermost()
{
   return gEvalState.declarations[gEvalState.declarationTop];
}

/// Closes the innermost declaration.
inline void closeInnermost()
{
   innermost().object = nullptr;
   --gEvalState.declarationTop;
}

/// Closes the innermost declaration and continues at its failure position.
U32 failDeclaration()
{
   const U32 position = innermost().failPosition;
   closeInnermost();
   return position;
}

/// Destroys an object that never registered, then fails the declaration.
U32 discardObject(SimObject* object)
{
   innermost().object = nullptr;
   delete object;
   return failDeclaration();
}

/// The group $instantGroup names, if it names one.  A variable holding
/// an id as a plain number (what `$instantGroup = %group;` leaves) is read
/// as that number, without its text being made and parsed; any other value
/// is found by its text.
SimGroup* instantGroup()
{
   static KnownCast<SimGroup> asGroup;
   const StringTableEntry variable = Con::instantGroupVariable();
   if (!variable)
      return asGroup(Sim::findObject(Con::getVariable("instantGroup")));
   S32 id;
   if (const Dictionary::Entry* entry = gEvalState.globalVars.lookup(variable);
       entry && entry->holdsWholeText(id) && id >= 0)
      return asGroup(Sim::lookUpObjectById(SimObjectId(id)));
   return asGroup(Sim::findObject(gEvalState.globalVars.getVariable(variable)));
}

/// A new object of the class of that interned name, or null where no class
/// has the name.  A script makes objects of a few classes over and over,
/// so the class found last is kept by the name's address, for the string
/// table it was interned in (the same address then holds the same text),
/// without the class searched for by its text.  Classes never leave the
/// registry.
ConsoleObject* createOfInternedClass(StringTableEntry className)
{
   static StringTableEntry lastName = nullptr;
   static U32 lastGeneration = 0;
   static AbstractClassRep* lastRep = nullptr;
   if (className != lastName || lastGeneration != StringTable::generation())
   {
      AbstractClassRep* rep = AbstractClassRep::findClassRep(className);
      if (!rep)
         return nullptr;
      lastName = className;
      lastGeneration = StringTable::generation();
      lastRep = rep;
   }
   return lastRep->create();
}

} // namespace

SimObject* Interp::currentNewObject(const Activation& act)
{
   return gEvalState.declarationTop > act.declarationBase ? innermost().object : nullptr;
}

void Interp::closeDeclarations(U32 base)
{
   while (gEvalState.declarationTop > base)
      closeInnermost();
}

U32 Interp::createObject(Activation& act, U32 ip)
{
   U32 argc;
   const char** argv;
   gEvalState.textStack.takeArguments(nullptr, argc, argv);
   return createObjectFrom(act, ip, argc, argv);
}

U32 Interp::createObjectFrom(Activation& act, U32 ip, U32 argc, const char** argv,
                             bool internedClass)
{
   const CodeWord* code = act.code;
   const U32 failPosition = U32(code[ip + 3]);
   if (act.noCalls)
      return failPosition;

   if (gEvalState.declarationTop >= EvalState::MaxDeclarationDepth - 1)
   {
      abortScript(act, ip, "object declarations nested too deeply");
      return failPosition;
   }
   ObjectDeclaration& level = gEvalState.declarations[++gEvalState.declarationTop];
   level.failPosition = failPosition;
   level.datablock = code[ip + 2] != 0;
   level.object = nullptr;

   // The compiler always passes the class and object names; damaged code may not.
   const char* className = argc > 1 ? argv[1] : "";
   const char* objectName = argc > 2 ? argv[2] : "";

   if (level.datablock)
   {
      SimObject* existing = nullptr;
      if (SimGroup* group = Sim::getDataBlockGroup())
         existing = group->findObjectByName(StringTable->insert(objectName));
      if (existing)
      {
         if (strCompareNoCase(existing->getClassName(), className) != 0)
         {
            Con::errorf("Cannot re-declare data block %s with a different class.", objectName);
            return failDeclaration();
         }
         level.object = existing;
         existing->markDeclared();
         return ip + 4;
      }
   }

   ConsoleObject* created =
       internedClass ? createOfInternedClass(className) : ConsoleObject::create(className);
   if (!created)
   {
      Con::errorf("%s: Unable to instantiate non-conobject class %s.", act.unit->getFileLine(ip),
                  className);
      return failDeclaration();
   }

   static KnownCast<SimObject> asObject;
   SimObject* object = asObject(created);
   if (level.datablock)
   {
      SimDataBlock* block = dynamic_cast<SimDataBlock*>(created);
      if (!block)
      {
         Con::errorf("%s: Unable to instantiate non-datablock class %s.",
                     act.unit->getFileLine(ip), className);
         delete created;
         return failDeclaration();
      }
      if (!block->assignId())
         return discardObject(block);
   }
   if (!object)
   {
      Con::errorf("%s: Unable to instantiate non-SimObject class %s.", act.unit->getFileLine(ip),
                  className);
      delete created;
      return failDeclaration();
   }
   level.object = object;
   object->markDeclared();

   if (StringTableEntry parentName = identifier(code[ip + 1]); parentName && parentName[0])
   {
      if (SimObject* parent = Sim::findObject(parentName))
         object->assignFieldsFrom(parent);
      else
         Con::errorf("%s: Unable to find parent object %s for %s.", act.unit->getFileLine(ip),
                     parentName, className);
   }
   if (objectName[0])
      object->assignName(objectName);
   if (!object->processArguments(argc > 3 ? S32(argc) - 3 : 0, argv + 3))
      return discardObject(object);
   if (!level.datablock)
   {
      object->setModStaticFields(true);
      object->setModDynamicFields(true);
   }
   return ip + 4;
}

U32 Interp::addObject(Activation& act, U32 ip)
{
   const bool root = act.code[ip + 1] != 0;
   SimObject* object = currentNewObject(act);
   if (!object)
      return gEvalState.declarationTop > act.declarationBase ? failDeclaration() : ip + 2;

   if (!object->isProperlyAdded())
   {
      // A failed registration leaves the object allocated (and unregistered,
      // which also clears the level's reference).  One that script deleted
      // from a callback of its onAdd fails too, without the warning: the
      // script asked for it.
      if (!object->registerObject())
      {
         if (!object->isDeleted())
            Con::warnf("%s: Register object failed for object %s of class %s.",
                       act.unit->getFileLine(ip), object->getName() ? object->getName() : "",
                       object->getClassName());
         return discardObject(object);
      }
   }

   static KnownCast<SimDataBlock> asDataBlock;
   if (SimDataBlock* block = asDataBlock(object))
   {
      char errorBuffer[SimDataBlock::PreloadErrorSize];
      errorBuffer[0] = 0;
      if (!block->preload(true, errorBuffer))
      {
         errorBuffer[sizeof(errorBuffer) - 1] = 0;
         Con::errorf("%s: preload failed for %s: %s.", act.unit->getFileLine(ip),
                     object->getName() ? object->getName() : "", errorBuffer);
         object->deleteObject();
         return failDeclaration();
      }
      if (!innermost().object)
         return failDeclaration();
   }

   SimGroup* group = nullptr;
   SimSet* set = nullptr;
   if (!root)
   {
      const EvalState& state = gEvalState;
      S64 enclosingId = state.intTop > act.intBase ? state.intStack[state.intTop] : 0;
      SimObject* enclosing = Sim::findObjectById(SimObjectId(enclosingId));
      group = dynamic_cast<SimGroup*>(enclosing);
      if (!group)
         set = dynamic_cast<SimSet*>(enclosing);
   }
   if (!group)
   {
      group = object->getGroup();
      if (!group)
         group = object->getDefaultGroup();
      if (!group)
         group = instantGroup();
      if (!group)
         group = Sim::getRootGroup();
   }
   // Joining a group or set runs the object's and the members' hooks, which
   // may call script that deletes the object: the level's reference then
   // reads none and the declaration gives 0.
   if (group)
      group->addObject(object);
   if (!innermost().object)
      return failDeclaration();
   // A group may refuse a member (a GUI control takes only controls): the
   // root group then owns the object, which would else belong to no group
   // and never be freed.
   if (!object->getGroup())
      Sim::getRootGroup()->addObject(object);
   if (set && innermost().object)
      set->addObject(object);
   if (!innermost().object)
      return failDeclaration();

   const S64 id = S64(object->getId());
   EvalState& state = gEvalState;
   if (root && state.intTop > act.intBase)
      state.intStack[state.intTop] = id;
   else
      pushInt(act, ip, id);
   return ip + 2;
}

void Interp::endObject(Activation& act, U32)
{
   if (gEvalState.declarationTop > act.declarationBase)
      closeInnermost();
}
