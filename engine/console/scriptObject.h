#pragma once
// Script objects: classes that get all their behaviour from script.
//
// ScriptObject and ScriptGroup link namespaces named by the object's
// superClass, class and name fields under their engine class when they are
// added, so a method call searches name, class, superclass and then the
// engine classes.  A namespace that already has another parent refuses the
// link (with the namespace error) and is left out of the chain.  Both raise
// the script callbacks onAdd and onRemove with the object's id.
//
// ScriptClass files itself into a library group (a plain SimGroup whose
// internal name is the library name) under the root's "ScriptClassGroup",
// making the library group on first use; it links no namespaces.

#include "console/simObject.h"
#include "console/simSet.h"

#include <cstddef>

class Namespace;

/// Links the superclass, class and object-name namespaces under the engine
/// class's, each under the last one that linked; gives the namespace that
/// ends the chain.  Empty names are left out.
Namespace* linkScriptNamespaces(const char* engineClass, StringTableEntry superClass,
                                StringTableEntry className, StringTableEntry objectName);
/// Undoes those links from the lowest one up, each step only when the one
/// below it came undone.
void unlinkScriptNamespaces(const char* engineClass, StringTableEntry superClass,
                            StringTableEntry className, StringTableEntry objectName);

class ScriptObject : public SimObject
{
   typedef SimObject Parent;

public:
   ScriptObject();
   bool onAdd() override;
   void onRemove() override;
   /// Scripts make and delete script objects by the thousand (a turn's
   /// records): blocks of exactly this class's size are kept for the next
   /// one; a subclass's come from the heap.
   static void* operator new(std::size_t size);
   static void operator delete(void* block, std::size_t size);

   static void initPersistFields();
   DECLARE_CONOBJECT(ScriptObject);

private:
   StringTableEntry mClassName;
   StringTableEntry mSuperClassName;
};

class ScriptGroup : public SimGroup
{
   typedef SimGroup Parent;

public:
   ScriptGroup();
   bool onAdd() override;
   /// Raises onRemove; the namespace links stay counted after the group goes.
   void onRemove() override;

   static void initPersistFields();
   DECLARE_CONOBJECT(ScriptGroup);

private:
   StringTableEntry mClassName;
   StringTableEntry mSuperClassName;
};

class ScriptClass : public SimObject
{
   typedef SimObject Parent;

public:
   ScriptClass();
   /// Fails when the root group has no "ScriptClassGroup".
   bool onAdd() override;

   static void initPersistFields();
   DECLARE_CONOBJECT(ScriptClass);

private:
   /// Never assigned while it holds the constructor's own empty text: such an
   /// object joins "ScriptClassGroup" itself, while an assigned empty name is
   /// a library like any other.
   StringTableEntry mLibraryName;
   StringTableEntry mClassNamespace;
};
