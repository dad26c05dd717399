// SimObject: construction, static and dynamic field access by name, the
// hidden and locked states, copying fields, class and group checks, and the
// method calls native code makes on objects (Con::execute).

#include "console/simObject.h"

#include "console/callbackName.h"
#include "console/console.h"
#include "console/consoleDictionary.h"
#include "console/consoleNamespace.h"
#include "console/consoleTypes.h"
#include "console/evalState.h"
#include "console/simSet.h"
#include "console/sim_local.h"
#include "console/textStack.h"
#include "console/typeValidators.h"
#include "core/frameAllocator.h"
#include "core/stringTable.h"
#include "platform/platform.h"

#include <string>

IMPLEMENT_CONOBJECT(SimObject);

SimObject::SimObject()
    : nextNameObject(SimNameDictionary::notEntered()),
      nextManagerNameObject(SimNameDictionary::notEntered())
{
}

SimObject::~SimObject()
{
   // Objects are meant to go through deleteObject or their group; one freed
   // directly while still registered or watched must leave nothing behind
   // that points at it.
   if (mDeclared && gEvalState.declarationTop)
      forgetDeclarations();
   if (mNotifyList)
   {
      clearAllNotifications();
      processDeleteNotifies();
   }
   if (!(mFlags & Removed) && isProperlyAdded())
   {
      Sim::gObjectRemovals++;
      Sim::SimState& sim = Sim::state();
      if (sim.nameDictionary)
         sim.nameDictionary->remove(this);
      if (sim.idDictionary && sim.idDictionary->find(mId) == this)
         sim.idDictionary->remove(this);
      Sim::cancelPendingEvents(this);
   }
   SimFieldDictionary::destroy(mFieldDictionary);
}

void SimObject::forgetDeclarations()
{
   for (U32 i = 1; i <= gEvalState.declarationTop; ++i)
      if (gEvalState.declarations[i].object == this)
         gEvalState.declarations[i].object = nullptr;
}

void SimObject::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("SimBase");
   addField("canSaveDynamicFields", TypeBool, Offset(mCanSaveFieldDictionary, SimObject));
   addField("internalName", TypeString, Offset(mInternalName, SimObject));
   endGroup("SimBase");
}

// --- default operations ------------------------------------------------------------------

void SimObject::dumpClassHierarchy()
{
   for (AbstractClassRep* rep = getClassRep(); rep; rep = rep->getParentClass())
      Con::warnf("%s ->", rep->getClassName());
}

bool SimObject::processArguments(S32 argc, const char**) { return argc == 0; }

bool SimObject::onAdd()
{
   markAdded();
   if (AbstractClassRep* rep = getClassRep())
      if (Namespace* ns = rep->getNameSpace())
         mNameSpace = ns;
   return true;
}

SimObject* SimObject::findObject(const char*) { return nullptr; }

bool SimObject::writeField(StringTableEntry, const char* value) { return value && *value; }

void SimObject::setSelected(bool selected)
{
   if (selected)
      mFlags |= Selected;
   else
      mFlags &= ~Selected;
}

// --- fields by name --------------------------------------------------------------------------

namespace {

constexpr U32 FieldScratchSize = 2048;

/// The dynamic-field name of an indexed assignment (items and 3 give
/// items3).  Built at full length: long names must stay distinct.
StringTableEntry indexedFieldName(StringTableEntry slotName, const char* index)
{
   if (!index || !*index)
      return slotName;
   char small[256];
   std::size_t length = strLength(slotName) + strLength(index);
   if (length < sizeof(small))
   {
      strFormat(small, sizeof(small), "%s%s", slotName, index);
      return StringTable->insert(small);
   }
   std::string combined = std::string(slotName) + index;
   return StringTable->insert(combined.c_str());
}

/// Answers of findClassField: the declared field of a name in a class, or
/// nullptr.  An answer counts only while its class still has the same field
/// list (lists are set once, when classes start), so it is never stale.
struct FieldAnswer
{
   const AbstractClassRep* rep;
   StringTableEntry name;
   const AbstractClassRep::FieldList::Run* list;
   U32 listSize;
   const AbstractClassRep::Field* field;
};

enum
{
   FieldAnswerSlots = 128,
};

FieldAnswer sFieldAnswers[FieldAnswerSlots];

[[gnu::noinline]] const AbstractClassRep::Field* findAndKeepField(FieldAnswer& answer,
                                                                  const AbstractClassRep* rep,
                                                                  StringTableEntry name)
{
   const AbstractClassRep::FieldList& fields = rep->getFieldList();
   answer = {rep, name, fields.runs(), fields.size(), rep->findField(name)};
   rep->learnFieldNames();
   return answer.field;
}

/// The declared field of that name, or nullptr.  Every script field access
/// asks, mostly about the same few names, so answers are kept.
inline const AbstractClassRep::Field* findClassField(const AbstractClassRep* rep,
                                                     StringTableEntry name)
{
   const std::uintptr_t key = (reinterpret_cast<std::uintptr_t>(name) >> 4) ^
                              (reinterpret_cast<std::uintptr_t>(rep) >> 6);
   FieldAnswer& answer = sFieldAnswers[key & (FieldAnswerSlots - 1)];
   const AbstractClassRep::FieldList& fields = rep->getFieldList();
   if (answer.rep == rep && answer.name == name && answer.list == fields.runs() &&
       answer.listSize == fields.size())
      return answer.field;
   return findAndKeepField(answer, rep, name);
}

/// The name an access with that index reads or writes.
inline StringTableEntry dynamicFieldName(StringTableEntry slotName, const char* index)
{
   return index && *index ? indexedFieldName(slotName, index) : slotName;
}

bool isDataField(const AbstractClassRep::Field* field)
{
   return field->type != AbstractClassRep::DeprecatedFieldType &&
          field->type != AbstractClassRep::StartGroupFieldType &&
          field->type != AbstractClassRep::EndGroupFieldType;
}

} // namespace

namespace {

// The declared-field halves of setDataField and getDataField, out of line:
// the dynamic fields that scripts assign and read most keep a light path.

[[gnu::noinline]] void setDeclaredField(SimObject* object, const AbstractClassRep::Field* field,
                                        StringTableEntry slotName, const char* index,
                                        const char* value)
{
   if (!isDataField(field))
      return;
   S32 element = index ? strToInt(index) : 0;
   U8* base = reinterpret_cast<U8*>(object) + field->offset;
   if (element >= 0 && element < field->elementCount)
   {
      FrameAllocatorMarker marker;
      char* prepared = static_cast<char*>(marker.alloc(FieldScratchSize));
      char* copy = static_cast<char*>(marker.alloc(FieldScratchSize));
      const char* offered = value;
      ConsoleBaseType* type = ConsoleBaseType::getType(field->type);
      // Without a frame arena (tools that never start one) the set
      // function sees the plain value.
      if (prepared && copy && type)
      {
         const char* text = type->prepData(value, prepared, FieldScratchSize);
         memFill(copy, 0, FieldScratchSize);
         strCopyN(copy, text ? text : "", FieldScratchSize - 1);
         offered = copy;
      }
      if (field->setDataFn(object, offered))
         Con::setData(field->type, base, element, 1, &value, field->table, field->flag);
   }
   if (field->validator)
   {
      ConsoleBaseType* type = ConsoleBaseType::getType(field->type);
      S32 at = element >= 0 && element < field->elementCount ? element : 0;
      field->validator->validateType(object, base + (type ? at * type->getTypeSize() : 0));
   }
   object->onStaticModified(slotName);
}

[[gnu::noinline]] const char* getDeclaredField(SimObject* object,
                                               const AbstractClassRep::Field* field,
                                               const char* index)
{
   if (!isDataField(field))
      return "";
   S32 element = index ? strToInt(index) : -1;
   if (element == -1)
   {
      if (field->elementCount != 1)
         return "";
      element = 0;
   }
   if (element < 0 || element >= field->elementCount)
      return "";
   void* base = reinterpret_cast<U8*>(object) + field->offset;
   const char* text = Con::getData(field->type, base, element, field->table, field->flag);
   const char* result = field->getDataFn(object, text ? text : "");
   return result ? result : "";
}

} // namespace

/// The declared field that an access to that name goes to, or nullptr.
inline const AbstractClassRep::Field* SimObject::findDeclaredField(StringTableEntry slotName)
{
   if (slotName == mUndeclaredName || !(mFlags & ModStaticFields))
      return nullptr;
   AbstractClassRep* rep = getClassRep();
   if (!rep)
      return nullptr;
   const AbstractClassRep::Field* field =
       rep->mayHaveField(slotName) ? findClassField(rep, slotName) : nullptr;
   if (!field)
      mUndeclaredName = slotName;
   return field;
}

void SimObject::setDataField(StringTableEntry slotName, const char* index, const char* value)
{
   if (!value)
      value = "";

   if (const AbstractClassRep::Field* field = findDeclaredField(slotName))
   {
      setDeclaredField(this, field, slotName, index, value);
      return;
   }

   if (mFlags & ModDynamicFields)
   {
      if (!mFieldDictionary)
         mFieldDictionary = new SimFieldDictionary;
      mFieldDictionary->setFieldValue(dynamicFieldName(slotName, index), value);
      onDynamicModified(slotName);
   }
}

const char* SimObject::getDataField(StringTableEntry slotName, const char* index)
{
   if (const AbstractClassRep::Field* field = findDeclaredField(slotName))
      return getDeclaredField(this, field, index);

   if ((mFlags & ModDynamicFields) && mFieldDictionary)
   {
      const char* value = mFieldDictionary->getFieldValue(dynamicFieldName(slotName, index));
      return value ? value : "";
   }
   return "";
}

bool SimObject::getDataFieldWholeSlowly(StringTableEntry slotName, S32& whole)
{
   if (findDeclaredField(slotName) || !(mFlags & ModDynamicFields) || !mFieldDictionary)
      return false;
   SimFieldDictionary::Entry* entry = mFieldDictionary->findEntry(slotName);
   return entry && entry->getWhole(whole);
}

bool SimObject::setDataFieldWholeSlowly(StringTableEntry slotName, S32 whole)
{
   if (findDeclaredField(slotName))
      return false;
   if (mFlags & ModDynamicFields)
   {
      if (!mFieldDictionary)
         mFieldDictionary = new SimFieldDictionary;
      mFieldDictionary->setFieldWhole(slotName, whole);
      onDynamicModified(slotName);
   }
   return true;
}

void SimObject::assignFieldsFrom(SimObject* source)
{
   if (!source || source == this)
      return;
   AbstractClassRep* rep = getClassRep();
   if (rep && rep == source->getClassRep())
   {
      for (const AbstractClassRep::Field& field : rep->getFieldList())
      {
         if (field.elementCount < 1 || !isDataField(&field))
            continue;
         U8* from = reinterpret_cast<U8*>(source) + field.offset;
         U8* to = reinterpret_cast<U8*>(this) + field.offset;
         for (S32 element = 0; element < field.elementCount; ++element)
         {
            const char* text = Con::getData(field.type, from, element, field.table, field.flag);
            if (text)
               Con::setData(field.type, to, element, 1, &text, field.table, field.flag);
         }
      }
   }
   if (source->mFieldDictionary)
   {
      if (!mFieldDictionary)
         mFieldDictionary = new SimFieldDictionary;
      mFieldDictionary->assignFrom(source->mFieldDictionary);
   }
}

// --- hidden and locked -----------------------------------------------------------------------

namespace {

bool dynamicFlag(const SimFieldDictionary* fields, const char* name)
{
   if (!fields)
      return false;
   const char* value = fields->getFieldValue(StringTable->insert(name));
   return value && strToBool(value);
}

} // namespace

bool SimObject::isHidden() { return dynamicFlag(mFieldDictionary, "hidden"); }

void SimObject::setHidden(bool hidden)
{
   setDataField(StringTable->insert("hidden"), nullptr, hidden ? "true" : "false");
}

bool SimObject::isLocked() { return dynamicFlag(mFieldDictionary, "locked"); }

void SimObject::setLocked(bool locked)
{
   setDataField(StringTable->insert("locked"), nullptr, locked ? "true" : "false");
}

// --- identity, classes and membership -------------------------------------------------------

const char* SimObject::idToStaticString()
{
   static char idText[12];
   strFormat(idText, sizeof(idText), "%d", S32(mId));
   return idText;
}

const char* SimObject::getIdString(SimObject* object)
{
   char* text = Con::getReturnBuffer(12);
   strFormat(text, 12, "%d", S32(object->getId()));
   return text;
}

void SimObject::setInternalName(const char* name)
{
   if (name)
      mInternalName = StringTable->insert(name);
}

bool SimObject::isMethod(const char* methodName)
{
   if (!methodName || !*methodName || !mNameSpace)
      return false;
   return mNameSpace->lookup(StringTable->insert(methodName)) != nullptr;
}

bool SimObject::isChildOfGroup(SimGroup* group)
{
   if (!group)
      return false;
   for (SimObject* walk = this; walk; walk = walk->mGroup)
      if (walk == group)
         return true;
   return false;
}

namespace {

/// Adds a registered object to the set found, or removes it; false when the
/// object is not registered or what was found is no set.
bool changeMembership(SimObject* object, SimObject* found, void (SimSet::*change)(SimObject*))
{
   SimSet* set = dynamic_cast<SimSet*>(found);
   if (!object->isProperlyAdded() || !set)
      return false;
   (set->*change)(object);
   return true;
}

} // namespace

bool SimObject::addToSet(SimObjectId setId)
{
   return changeMembership(this, Sim::findObjectById(setId), &SimSet::addObject);
}

bool SimObject::addToSet(const char* setName)
{
   return changeMembership(this, Sim::findObject(setName), &SimSet::addObject);
}

bool SimObject::removeFromSet(SimObjectId setId)
{
   return changeMembership(this, Sim::findObjectById(setId), &SimSet::removeObject);
}

bool SimObject::removeFromSet(const char* setName)
{
   return changeMembership(this, Sim::findObject(setName), &SimSet::removeObject);
}

StringTableEntry SimObject::tabComplete(const char* prevText, S32 baseLen, bool forward)
{
   return mNameSpace ? mNameSpace->tabComplete(prevText, U32(baseLen), forward) : nullptr;
}

// --- method calls from native code -------------------------------------------------------------

namespace {

/// A method call from native code once its arguments are checked: find
/// gives the method's entry in the object's namespace.
template <class Find>
const char* executeMethod(SimObject* object, S32 argc, const char** argv, Find find)
{
   if (!object->getNamespace())
   {
      Con::warnfCategory(Con::Script, "Con::execute - %d has no namespace: %s", S32(object->getId()),
                         argv[0]);
      return "";
   }

   Namespace::Entry* entry = find(object->getNamespace());
   if (!entry)
   {
      gEvalState.textStack.clearFunctionOffset();
      return "";
   }
   // The id text lives for this call only, in this frame: the method may
   // delete the object and still read its arguments.
   char idText[SimObject::IdTextSize];
   __builtin_memcpy(idText, object->getIdText(), sizeof(idText));
   argv[1] = idText;
   SimObject* savedThis = gEvalState.thisObject;
   gEvalState.thisObject = object;
   const char* result = entry->execute(argc, argv, &gEvalState);
   gEvalState.thisObject = savedThis;
   return result;
}

} // namespace

namespace Con {

const char* execute(SimObject* object, S32 argc, const char** argv)
{
   if (argc < 2 || !object || !argv || !argv[0])
      return "";
   return executeMethod(object, argc, argv, [name = argv[0]](Namespace* ns) { return ns->lookupText(name); });
}

const char* execute(SimObject* object, CallbackName& method, S32 argc, const char** argv)
{
   if (argc < 2 || !object || !argv || !argv[0])
      return "";
   return executeMethod(object, argc, argv, [&method](Namespace* ns) { return method.find(ns); });
}

bool mayCall(SimObject* object, CallbackName& method)
{
   // An object without a namespace is warned about by the call itself.
   Namespace* ns = object ? object->getNamespace() : nullptr;
   return !ns || method.find(ns);
}

void noCallMade() { gEvalState.textStack.clearFunctionOffset(); }

char* getIdArg(const SimObject* object)
{
   static const char none[SimObject::IdTextSize] = "0";
   char* buffer = gEvalState.textStack.getArgBuffer(SimObject::IdTextSize);
   __builtin_memcpy(buffer, object ? object->getIdText() : none, SimObject::IdTextSize);
   return buffer;
}

} // namespace Con
