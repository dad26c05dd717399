#include "console/scriptObject.h"

#include "console/console.h"
#include "console/consoleNamespace.h"
#include "console/consoleTypes.h"
#include "console/evalState.h"
#include "console/sim.h"
#include "console/sim_local.h"
#include "core/stringTable.h"
#include "platform/platform.h"

IMPLEMENT_CONOBJECT(ScriptObject);
IMPLEMENT_CONOBJECT(ScriptGroup);
IMPLEMENT_CONOBJECT(ScriptClass);

namespace {

/// The default of a ScriptClass library name: distinct from every interned
/// text, so an assigned empty name can be told from none.
const char sUnassignedLibrary[] = "";

bool isSet(StringTableEntry name) { return name && name[0]; }

/// A callback's name, interned again under each new string table: the
/// lookup knows an interned name by its address, without comparing texts.
struct CallbackName
{
   const char* text;
   StringTableEntry interned = nullptr;
   U32 generation = 0;
   /// The namespace found last to define no such method, and the lookup
   /// sequence then: objects of one kind share a namespace, and the answer
   /// holds until functions, namespaces or packages change.
   Namespace* lacking = nullptr;
   U32 lackingSequence = 0;

   const char* get()
   {
      if (!StringTable)
         return text;
      if (!interned || generation != StringTable::generation())
      {
         interned = StringTable->insert(text);
         generation = StringTable::generation();
      }
      return interned;
   }
};
CallbackName sOnAdd{"onAdd"};
CallbackName sOnRemove{"onRemove"};

[[gnu::noinline]] void raiseCallbackSlowly(SimObject* object, CallbackName& callback)
{
   Namespace* ns = object->getNamespace();
   const char* name = callback.get();
   if (ns && !ns->lookupText(name))
   {
      callback.lacking = ns;
      callback.lackingSequence = Namespace::lookupSequence();
      gEvalState.textStack.clearFunctionOffset();
      return;
   }
   Con::executefObject(object, name, Con::getIdArg(object));
}

inline void raiseCallback(SimObject* object, CallbackName& callback)
{
   // Most objects define neither callback: a method found nowhere ends here
   // as it would in Con::execute, without the call's arguments made first.
   Namespace* ns = object->getNamespace();
   if (ns && ns == callback.lacking && callback.lackingSequence == Namespace::lookupSequence())
   {
      gEvalState.textStack.clearFunctionOffset();
      return;
   }
   raiseCallbackSlowly(object, callback);
}

/// The namespace an object of the engine class links into: the class's own
/// when it links nothing else, without a search of every namespace by name.
inline Namespace* scriptNamespaces(AbstractClassRep* engineRep, const char* engineClass,
                                   StringTableEntry superClass, StringTableEntry className,
                                   StringTableEntry objectName)
{
   if (!isSet(superClass) && !isSet(className) && !isSet(objectName))
      if (Namespace* own = engineRep->getNameSpace())
         return own;
   return linkScriptNamespaces(engineClass, superClass, className, objectName);
}

} // namespace

// --- namespace chains ---------------------------------------------------------------------

Namespace* linkScriptNamespaces(const char* engineClass, StringTableEntry superClass,
                                StringTableEntry className, StringTableEntry objectName)
{
   const char* parent = engineClass;
   if (isSet(superClass) && Con::linkNamespaces(parent, superClass))
      parent = superClass;
   if (isSet(className) && Con::linkNamespaces(parent, className))
      parent = className;
   if (isSet(objectName) && Con::linkNamespaces(parent, objectName))
      parent = objectName;
   return Con::lookupNamespace(parent);
}

void unlinkScriptNamespaces(const char* engineClass, StringTableEntry superClass,
                            StringTableEntry className, StringTableEntry objectName)
{
   // Undo the links from the lowest one up: each step only when the one
   // below it came undone.
   const char* child = nullptr;
   if (isSet(objectName))
   {
      child = objectName;
      if (isSet(className) && Con::unlinkNamespaces(className, child))
         child = className;
      if (isSet(superClass) && Con::unlinkNamespaces(superClass, child))
         child = superClass;
   }
   else if (isSet(className))
   {
      child = className;
      if (isSet(superClass) && Con::unlinkNamespaces(superClass, child))
         child = superClass;
   }
   else if (isSet(superClass))
      child = superClass;
   if (child)
      Con::unlinkNamespaces(engineClass, child);
}

// --- ScriptObject -----------------------------------------------------------------------

namespace {

LastingRecordPool<ScriptObject> sObjectPool;

inline SimRecordPool<ScriptObject>& objectPool() { return sObjectPool.get(); }

// The address sanitizer finds a freed object used again only in blocks
// that went back to the heap, so its builds keep no blocks.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool PoolObjects = false;
#else
constexpr bool PoolObjects = true;
#endif

} // namespace

void* ScriptObject::operator new(std::size_t size)
{
   if (PoolObjects && size == sizeof(ScriptObject))
      return objectPool().alloc();
   return ::operator new(size);
}

void ScriptObject::operator delete(void* block, std::size_t size)
{
   if (PoolObjects && size == sizeof(ScriptObject))
      objectPool().free(static_cast<ScriptObject*>(block));
   else
      ::operator delete(block);
}

ScriptObject::ScriptObject()
    : mClassName(StringTable::EmptyString), mSuperClassName(StringTable::EmptyString)
{
}

void ScriptObject::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("Classes", "Script objects have the ability to inherit and have class information.");
   addField("class", TypeString, Offset(mClassName, ScriptObject), "Class of object.");
   addField("superClass", TypeString, Offset(mSuperClassName, ScriptObject),
            "Superclass of object.");
   endGroup("Classes");
}

bool ScriptObject::onAdd()
{
   // SimObject::onAdd's namespace of the class is replaced at once: only
   // its mark is made.
   markAdded();
   mNameSpace = scriptNamespaces(ScriptObject::getStaticClassRep(), "ScriptObject",
                                 mSuperClassName, mClassName, getName());
   raiseCallback(this, sOnAdd);
   return true;
}

void ScriptObject::onRemove()
{
   raiseCallback(this, sOnRemove);

   // Most script objects link nothing (no class, superclass or name).
   if (isSet(mSuperClassName) || isSet(mClassName) || isSet(getName()))
      unlinkScriptNamespaces("ScriptObject", mSuperClassName, mClassName, getName());

   Parent::onRemove();
}

// --- ScriptGroup ------------------------------------------------------------------------

ScriptGroup::ScriptGroup()
    : mClassName(StringTable::EmptyString), mSuperClassName(StringTable::EmptyString)
{
}

void ScriptGroup::initPersistFields()
{
   // Only these two: a script group has no static canSaveDynamicFields or
   // internalName field, so assignments of those names become dynamic fields.
   addGroup("Classes");
   addField("class", TypeString, Offset(mClassName, ScriptGroup));
   addField("superClass", TypeString, Offset(mSuperClassName, ScriptGroup));
   endGroup("Classes");
}

bool ScriptGroup::onAdd()
{
   if (!Parent::onAdd())
      return false;
   mNameSpace = scriptNamespaces(ScriptGroup::getStaticClassRep(), "ScriptGroup",
                                 mSuperClassName, mClassName, getName());
   raiseCallback(this, sOnAdd);
   return true;
}

void ScriptGroup::onRemove()
{
   raiseCallback(this, sOnRemove);
   Parent::onRemove();
}

// --- ScriptClass ------------------------------------------------------------------------

ScriptClass::ScriptClass()
    : mLibraryName(sUnassignedLibrary), mClassNamespace(StringTable->insert(""))
{
}

void ScriptClass::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("ClassLibrary", "Script objects have the ability to inherit and have class information.");
   addField("libraryName", TypeString, Offset(mLibraryName, ScriptClass),
            "Class Library This Belongs to.");
   addField("className", TypeString, Offset(mClassNamespace, ScriptClass),
            "Script Class Namespace this object defines.");
   endGroup("ClassLibrary");
}

bool ScriptClass::onAdd()
{
   SimGroup* root = Sim::getRootGroup();
   SimGroup* classGroup =
       root ? dynamic_cast<SimGroup*>(root->findObjectByName(StringTable->insert("ScriptClassGroup")))
            : nullptr;
   if (!classGroup)
   {
      Con::errorf("ScriptClass::onAdd - No ScriptClassGroup found!");
      return false;
   }
   if (!Parent::onAdd())
      return false;

   if (!mLibraryName || mLibraryName == sUnassignedLibrary)
   {
      classGroup->addObject(this);
      return true;
   }

   StringTableEntry library = StringTable->insert(mLibraryName);
   if (SimGroup* existing = dynamic_cast<SimGroup*>(classGroup->findObjectByInternalName(library)))
   {
      existing->addObject(this);
      return true;
   }

   SimGroup* libraryGroup = new SimGroup;
   if (!libraryGroup->registerObject())
   {
      delete libraryGroup;
      Con::errorf("ScriptClass::onAdd - Unable to create non-existent Script ClassLibrary %s!",
                  mLibraryName);
      return false;
   }
   libraryGroup->setInternalName(library);
   classGroup->addObject(libraryGroup);
   libraryGroup->addObject(this);
   return true;
}
