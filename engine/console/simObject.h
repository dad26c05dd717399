#pragma once
// SimObject: the base of every object scripts can create, name, number, find,
// call methods on and give fields to.
//
// Life of an object: constructed unregistered (id 0, flags 192), registered
// (an id, entered in the id and name dictionaries, onAdd), unregistered
// (onRemove, out of its group, watchers told, pointers to it nulled, its
// events cancelled) and freed.  Registered objects are freed only through
// deleteObject or by the group that owns them.
//
// Fields: static fields are the ones the class declares (initPersistFields);
// any other name assigned by name becomes a dynamic field of that object.
//
// Watching: deleteNotify makes this object watch another: the watched object
// holds a delete-notice, the watcher a clear-notice, made and removed as a
// pair.  A registered reference is the address of a pointer variable that is
// set to null when the object goes (SimObjectPtr keeps one).
//
// Calls into script: script may delete any object from any callback, the one
// that made the call included, and may change any table.  Native code that
// touches an object again after a call into script runs the call through
// Sim::survives (or callScript, which uses it) and stops when the object is
// gone; a walk over a table script can change walks a copy.
//
// Main thread only, except that unregistration takes the event-queue lock to
// cancel the object's events.

#include "console/console.h"
#include "console/consoleObject.h"
#include "console/sim.h"
#include "console/simFieldDictionary.h"
#include "platform/types.h"

class SimGroup;
class SimSet;
class Stream;
struct SimNotifyRecord;

class SimObject : public ConsoleObject
{
   typedef ConsoleObject Parent;

   friend class SimIdDictionary;
   friend class SimNameDictionary;
   friend class SimGlobalNameDictionary;
   friend class SimGroupNameDictionary;
   friend class SimGroup;
   friend class SimSet;

public:
   enum Flags : U32
   {
      Deleted = 1 << 0,
      Removed = 1 << 1,
      Added = 1 << 3,
      Selected = 1 << 4,
      Expanded = 1 << 5,  ///< the object's row is open in a tree view
      ModStaticFields = 1 << 6,
      ModDynamicFields = 1 << 7,
   };

   SimObject();
   ~SimObject() override;
   SimObject(const SimObject&) = delete;
   SimObject& operator=(const SimObject&) = delete;

   // --- operations subclasses override ----------------------------------------------

   virtual void dumpClassHierarchy();
   /// The creation arguments after the object name; false refuses the object.
   virtual bool processArguments(S32 argc, const char** argv);
   /// Registration's last step: sets the added flag and takes the class
   /// namespace.  False makes the registration fail.
   virtual bool onAdd();
   /// Unregistration's first step: subclasses let go of what they hold.
   /// (Inline: every subclass's own ends in this one.)
   virtual void onRemove() { mFlags &= ~Added; }
   virtual void onGroupAdd() {}
   virtual void onGroupRemove() {}
   /// After a static field was assigned by name.
   virtual void onStaticModified(const char* slotName) {}
   /// After a dynamic field was assigned or removed by name.
   virtual void onDynamicModified(const char* slotName) {}
   /// On every member of a group that listens (listenToGroupMembers) after
   /// an object joined it (the new one included).
   virtual void onGroupMemberAdded() {}
   /// On every remaining member of a group that listens after an object left it.
   virtual void onGroupMemberRemoved() {}
   virtual void inspectPreApply() {}
   virtual void inspectPostApply() {}
   /// A watched object is being removed.
   virtual void onDeleteNotify(SimObject* object) {}
   virtual void onEditorEnable() {}
   virtual void onEditorDisable() {}
   /// Resolves the rest of a "/" path below this object.
   virtual SimObject* findObject(const char* path);
   /// The group a script-created object joins when the script names none.
   virtual SimGroup* getDefaultGroup() const { return nullptr; }
   virtual bool isHidden();
   virtual void setHidden(bool hidden);
   /// Whether a field value is written out with the object.
   virtual bool writeField(StringTableEntry fieldName, const char* value);
   /// Writes the object's block of script text (simObjectWrite.cpp); flags:
   /// 1 only selected objects, 2 a set's members without its own block,
   /// 4 "datablock" blocks instead of "new".
   virtual void write(Stream& stream, U32 tabStop, U32 flags);
   virtual void registerLights(bool) {}
   /// Whether a delete asked now is refused (a datablock that something
   /// still uses); the object reports the refusal itself.
   virtual bool refusesDeletion() { return false; }

   // --- registration (simObjectRegister.cpp) --------------------------------------------

   /// Gives the object an id (the next one when it has none), enters it in
   /// the dictionaries and calls onAdd.  False when the id is taken, onAdd
   /// refuses or script deleted the object from a callback of its onAdd
   /// (isDeleted then tells); the object then stays allocated, unregistered,
   /// for the caller to delete.
   bool registerObject();
   bool registerObject(SimObjectId id);
   bool registerObject(const char* name);
   bool registerObject(const char* name, SimObjectId id);
   bool registerObjectWithId(SimObjectId id) { return registerObject(id); }
   bool registerObjectWithName(const char* name) { return registerObject(name); }
   void unregisterObject();
   /// Unregisters and frees the object.  Asked while the object registers
   /// or unregisters (from a script callback of onAdd or onRemove), it marks
   /// the object deleted and leaves the rest to the step under way, which
   /// still works on the object: a registration then undoes itself once onAdd
   /// returns and fails, and whoever runs the registration or unregistration
   /// frees the object, as it would anyway.  So no onAdd or onRemove ever
   /// runs on freed memory, and none runs twice.
   void deleteObject();

   /// A registered object moves in the id dictionary (refused when the id is
   /// taken); an unregistered one just takes the value.
   void setId(SimObjectId id);
   /// Renames the object in its group's and the global name dictionary; ""
   /// removes the name.
   void assignName(const char* name);

   void deleteNotify(SimObject* object);
   void clearNotify(SimObject* object);
   void registerReference(SimObject** pointer);
   void unregisterReference(SimObject** pointer);
   void processDeleteNotifies();
   void clearAllNotifications();

   // --- fields (simObject.cpp) ----------------------------------------------------------
   //
   // Field offsets count from the SimObject part of the object, so SimObject
   // must be the first base of every class that declares fields.  Protected
   // set and get functions receive the object as a SimObject* passed as void*.

   /// A declared field (with the static-fields flag) is stored through its
   /// console type, set function and validator; any other name becomes a
   /// dynamic field, its name followed by the index text (items and 3 give
   /// items3).  An empty value removes a dynamic field.
   void setDataField(StringTableEntry slotName, const char* index, const char* value);
   /// The field's text; "" when it has no value.
   const char* getDataField(StringTableEntry slotName, const char* index);
   /// The interpreter's short ways to a field without index for the values
   /// it holds as numbers.  Both answer false, changing nothing, where the
   /// name is a declared field: the caller then takes the text way above.
   /// Reading answers false as well where the field's text is no short
   /// integer (see SimFieldDictionary), or the field has no value.
   /// A name found lately to be no declared field goes straight to the
   /// dynamic fields here, without a call.
   bool getDataFieldWhole(StringTableEntry slotName, S32& whole)
   {
      if (slotName != mUndeclaredName && (mFlags & ModStaticFields))
         return getDataFieldWholeSlowly(slotName, whole);
      if (!(mFlags & ModDynamicFields) || !mFieldDictionary)
         return false;
      SimFieldDictionary::Entry* entry = mFieldDictionary->findEntry(slotName);
      return entry && entry->getWhole(whole);
   }
   /// setDataField with "%d" of a whole number below 1e9 in magnitude.
   bool setDataFieldWhole(StringTableEntry slotName, S32 whole)
   {
      if ((slotName != mUndeclaredName && (mFlags & ModStaticFields)) ||
          !(mFlags & ModDynamicFields) || !mFieldDictionary)
         return setDataFieldWholeSlowly(slotName, whole);
      mFieldDictionary->setFieldWhole(slotName, whole);
      onDynamicModified(slotName);
      return true;
   }
   /// A field updated from itself (%obj.f = %obj.f + 1;): the dynamic field
   /// entry of a name found lately to be no declared field, holding a whole
   /// number (which), else nullptr, changing nothing.  While nothing else
   /// touches the object, updateWholeField stores into it exactly as
   /// setDataFieldWhole would.
   SimFieldDictionary::Entry* findWholeField(StringTableEntry slotName, S32& whole)
   {
      if ((slotName != mUndeclaredName && (mFlags & ModStaticFields)) ||
          !(mFlags & ModDynamicFields) || !mFieldDictionary)
         return nullptr;
      SimFieldDictionary::Entry* entry = mFieldDictionary->findEntry(slotName);
      return entry && entry->getWhole(whole) ? entry : nullptr;
   }
   void updateWholeField(SimFieldDictionary::Entry* entry, StringTableEntry slotName, S32 whole)
   {
      entry->kind = SimFieldDictionary::Entry::WholeUnwritten;
      entry->whole = whole;
      onDynamicModified(slotName);
   }
   SimFieldDictionary* getFieldDictionary() const { return mFieldDictionary; }
   /// Calls a script method of this object with text arguments (as
   /// Con::executefObject) and answers whether the object still lives after
   /// it.
   template <class... Args>
   bool callScript(const char* method, const Args&... args);

   /// Copies the class's fields (same class only) and the dynamic fields of another object.
   void assignFieldsFrom(SimObject* source);
   bool getCanSaveDynamicFields() const { return mCanSaveFieldDictionary; }
   void setCanSaveDynamicFields(bool save) { mCanSaveFieldDictionary = save; }
   /// One assignment line per written field value, at tabStop levels.
   void writeFields(Stream& stream, U32 tabStop);
   /// Writes the object into the file between the object-write marker lines,
   /// keeping the file's other lines.  False when the file cannot be written.
   bool save(const char* fileName, bool onlySelected = false, bool childrenOnly = false,
             bool asDatablock = false);
   /// Prints the dump listing to the console: the static fields, the dynamic
   /// fields and the methods of the namespace chain, each sorted by name.
   void dump();

   void setLocked(bool locked);
   bool isLocked();

   // --- identity and membership ------------------------------------------------------

   SimObjectId getId() const { return mId; }
   /// "%d" of the id (as a signed number), kept with the object: the text
   /// native code passes to script for it (IdTextSize bytes).  Written when
   /// first asked for: most objects a script makes are never named by text.
   const char* getIdText() const
   {
      if (!mIdText[0])
         writeIdText();
      return mIdText;
   }
   static constexpr U32 IdTextSize = 12;
   /// The id as text in one buffer shared by every object, overwritten by the next call.
   const char* idToStaticString();
   /// The object's id as text in the script return buffer: the result of a
   /// script method that answers an object.
   static const char* getIdString(SimObject* object);
   StringTableEntry getName() const { return mObjectName; }
   void setInternalName(const char* name);
   StringTableEntry getInternalName() const { return mInternalName; }
   SimGroup* getGroup() const { return mGroup; }
   Namespace* getNamespace() const { return mNameSpace; }
   U32 getType() const { return mTypeMask; }

   U32 getFlags() const { return mFlags; }
   bool isProperlyAdded() const { return (mFlags & Added) != 0; }
   bool isDeleted() const { return (mFlags & Deleted) != 0; }
   bool isRemoved() const { return (mFlags & (Deleted | Removed)) != 0; }
   bool isSelected() const { return (mFlags & Selected) != 0; }
   void setSelected(bool selected);
   bool isExpanded() const { return (mFlags & Expanded) != 0; }
   void setExpanded(bool expanded) { mFlags = expanded ? mFlags | Expanded : mFlags & ~Expanded; }
   void setModStaticFields(bool modifiable)
   {
      mFlags = modifiable ? mFlags | ModStaticFields : mFlags & ~ModStaticFields;
   }
   void setModDynamicFields(bool modifiable)
   {
      mFlags = modifiable ? mFlags | ModDynamicFields : mFlags & ~ModDynamicFields;
   }

   /// Whether the two group member hooks reach this object.
   bool listensToGroupMembers() const { return mListensToGroup; }
   /// An open object declaration of the interpreter holds the object: its
   /// unregistration and its destruction clear every such hold.
   void markDeclared() { mDeclared = true; }
   bool isMethod(const char* methodName);
   bool isChildOfGroup(SimGroup* group);
   bool addToSet(SimObjectId setId);
   bool addToSet(const char* setName);
   bool removeFromSet(SimObjectId setId);
   bool removeFromSet(const char* setName);

   /// Completes a partial method name against the object's namespace chain.
   StringTableEntry tabComplete(const char* prevText, S32 baseLen, bool forward);

   static void initPersistFields();
   DECLARE_CONOBJECT(SimObject);

protected:
   /// Type bits set by subclasses (scene queries read them).
   U32 mTypeMask = 0;
   Namespace* mNameSpace = nullptr;

   /// The added mark of onAdd, for a class whose onAdd sets the object's
   /// namespace itself (SimObject::onAdd's class namespace would be replaced).
   void markAdded() { mFlags |= Added; }
   /// Frees an unregistered member of a group that is being freed (see
   /// SimDataBlock for the one class that waits).
   virtual void destroyAsMember() { delete this; }
   /// Called by the constructor of a class that overrides the group member
   /// hooks: a group tells only such members, so that filling a group of
   /// plain objects costs no walk of it per object.
   void listenToGroupMembers() { mListensToGroup = true; }

private:
   bool registerObjectHere();
   void takeId(SimObjectId id);
   /// takeId of the next free id, with its text written.
   void takeNextId(SimObjectId id);
   void writeIdText() const;
   const AbstractClassRep::Field* findDeclaredField(StringTableEntry slotName);
   /// Clears the open declarations that hold the object.
   void forgetDeclarations();
   bool getDataFieldWholeSlowly(StringTableEntry slotName, S32& whole);
   bool setDataFieldWholeSlowly(StringTableEntry slotName, S32 whole);

   SimGroup* mGroup = nullptr;
   StringTableEntry mObjectName = nullptr;
   SimObject* nextNameObject;
   SimObject* nextManagerNameObject;
   SimObject* nextIdObject = nullptr;
   U32 mFlags = ModStaticFields | ModDynamicFields;
   SimNotifyRecord* mNotifyList = nullptr;
   SimObjectId mId = 0;
   /// Empty while unwritten (see getIdText); the bytes after the text are
   /// zero when it was copied from the next id's (takeNextId).
   mutable char mIdText[IdTextSize] = "0";
   SimFieldDictionary* mFieldDictionary = nullptr;
   /// A name the object's class declares no field of, found last: field
   /// lists never change once classes start, so it stays true.
   StringTableEntry mUndeclaredName = nullptr;
   bool mCanSaveFieldDictionary = true;
   StringTableEntry mInternalName = nullptr;
   /// Set when a datablock id could not be given: such an object never registers.
   bool mIdRefused = false;
   /// While onAdd or the unregistration runs: a delete asked meanwhile
   /// (script called from there) only marks the object, and the step under
   /// way finishes on it (see deleteObject).
   bool mRegistering = false;
   bool mUnregistering = false;
   bool mListensToGroup = false;
   /// Set once a declaration took the object, never cleared: most objects
   /// leave after their declaration closed, and find none open then.
   bool mDeclared = false;

   friend class SimDataBlock;
};

/// A pointer to an object that becomes null when the object is unregistered.
template <class T>
class SimObjectPtr
{
public:
   SimObjectPtr() = default;
   SimObjectPtr(T* object) { set(object); }
   SimObjectPtr(const SimObjectPtr& other) { set(other.getObject()); }
   ~SimObjectPtr() { set(nullptr); }

   SimObjectPtr& operator=(const SimObjectPtr& other)
   {
      if (this != &other)
         set(other.getObject());
      return *this;
   }
   SimObjectPtr& operator=(T* object)
   {
      set(object);
      return *this;
   }

   bool isNull() const { return mObject == nullptr; }
   T* getObject() const { return static_cast<T*>(mObject); }
   T* operator->() const { return getObject(); }
   T& operator*() const { return *getObject(); }
   operator T*() const { return getObject(); }

private:
   void set(SimObject* object)
   {
      if (object == mObject)
         return;
      if (mObject)
         mObject->unregisterReference(&mObject);
      mObject = object;
      if (mObject)
         mObject->registerReference(&mObject);
   }

   // Kept as the base pointer: the registered address is a SimObject* variable.
   SimObject* mObject = nullptr;
};

namespace Sim {
/// Objects taken out of the id dictionary so far (unregistered or freed
/// while registered); only grows, wrapping harmlessly.
extern U32 gObjectRemovals;
} // namespace Sim

/// Whether an object still lives after calls that may run script, asked when
/// read: it reads null once the object is unregistered, as a SimObjectPtr
/// does, without registering with the object.  A read while no object has
/// been removed since the last one costs a comparison; otherwise the object
/// is looked up by its id (ids are never reused, so no later object answers
/// for it; one given another id while registered reads as gone).  An object
/// not registered yet is held by a SimObjectPtr instead.
template <class T>
class SimObjectGuard
{
public:
   SimObjectGuard(T* object) : mObject(object)
   {
      if (object && object->isProperlyAdded() && object->getId())
      {
         mId = object->getId();
         mRemovals = Sim::gObjectRemovals;
      }
      else
         mUnregistered = object;
   }
   SimObjectGuard(const SimObjectGuard&) = delete;
   SimObjectGuard& operator=(const SimObjectGuard&) = delete;

   T* getObject() const
   {
      if (!mId)
         return mUnregistered.getObject();
      if (mRemovals != Sim::gObjectRemovals)
      {
         if (Sim::findObjectById(mId) != static_cast<SimObject*>(mObject))
            return nullptr;
         mRemovals = Sim::gObjectRemovals;
      }
      return mObject;
   }
   T* operator->() const { return getObject(); }
   operator T*() const { return getObject(); }

private:
   T* mObject;
   SimObjectId mId = 0;
   /// The removal count when the object was last seen alive.
   mutable U32 mRemovals = 0;
   SimObjectPtr<T> mUnregistered;
};

/// What a field that points at an object reads as: the object's name, else
/// its id, else "" for none (in a script return buffer).
const char* getObjectFieldText(SimObject* object);

namespace Sim
{
/// Runs `call`, which may run script, and answers whether `object` still
/// lives afterwards.  The one way the engine asks this after calling out.
template <class Call>
inline bool survives(SimObject* object, Call&& call)
{
   SimObjectGuard<SimObject> alive(object);
   call();
   return alive.getObject() != nullptr;
}
}  // namespace Sim

template <class... Args>
inline bool SimObject::callScript(const char* method, const Args&... args)
{
   return Sim::survives(this, [&] { Con::executefObject(this, method, args...); });
}
