#pragma once
// The class registry: every class that scripts can create or examine derives
// from ConsoleObject and owns one static class representation
// (ConcreteClassRep<T>).  The representation creates instances by class
// name or by network class id, holds the class's persistent fields, and ties
// the class to its script namespace.
//
// Declaring a class:
//
//   class Foo : public SimObject
//   {
//      typedef SimObject Parent;
//   public:
//      S32 count;
//      static void initPersistFields()
//      {
//         inheritFields(&Parent::initPersistFields);   // inherited fields first
//         addGroup("Counting");
//         addField("count", TypeS32, Offset(count, Foo));
//         endGroup("Counting");
//      }
//      DECLARE_CONOBJECT(Foo);
//   };
//   IMPLEMENT_CONOBJECT(Foo);            // in one .cpp
//
// Representations register themselves while static storage is initialised;
// AbstractClassRep::initialize (console start-up) sorts them by class name
// into one list, reports duplicates, builds every field list and numbers the
// network classes, so nothing depends on static-initialisation or link order.
//
// Every class's list starts with its parent's, so while initialize runs the
// records one initPersistFields declares are made once, and each list that
// inherits them (inheritFields) shows those very records rather than a copy:
// a list is a few runs of consecutive records, its inherited runs followed by
// its own.  Calling Parent::initPersistFields() directly gives the same list,
// made again.  Classes with the same function show the same list.

#include "console/console.h"
#include "console/consoleTypes.h"
#include "platform/tVector.h"
#include "platform/types.h"

#include <cstddef>
#include <cstdint>

class BitStream;
class ConsoleObject;
class Namespace;
class TypeValidator;

class AbstractClassRep
{
public:
   /// Protected set: false keeps the type from storing the new value.
   typedef bool (*SetDataNotify)(void* object, const char* data);
   /// Protected get: turns the text the type produced into the text read.
   typedef const char* (*GetDataNotify)(void* object, const char* data);

   enum ACRFieldTypes
   {
      DeprecatedFieldType = -1,
      EndGroupFieldType = -2,
      StartGroupFieldType = -3,
   };

   enum NetClassGroup
   {
      NetClassGroupGame = 0,
      NetClassGroupsCount = 4,
   };

   enum NetClassType
   {
      NetClassTypeNone = -1,
      NetClassTypeObject = 0,
      NetClassTypeDataBlock = 1,
      NetClassTypeEvent = 2,
      NetClassTypesCount = 3,
   };

   enum NetClassMask
   {
      NetClassGroupGameMask = 1 << NetClassGroupGame,
   };

   struct Field
   {
      StringTableEntry pFieldname;
      /// Group records only: the group's name, blanks included.
      StringTableEntry pGroupname;
      StringTableEntry pFieldDocs;
      /// Console type id, or one of ACRFieldTypes.
      S32 type;
      U32 offset;
      S32 elementCount;
      U32 flag;
      const EnumTable* table;
      TypeValidator* validator;
      SetDataNotify setDataFn;
      GetDataNotify getDataFn;
   };
   static_assert(sizeof(Field) == 72, "a field record without padding");
   /// Records as they are declared.
   typedef Vector<Field> FieldVector;
   /// A class's records, in order.  Inherited records are those of the
   /// parent's list, not copies, so a list is a short sequence of runs of
   /// consecutive records (one run where nothing is shared).  Never changed
   /// after initialize; a record's address stays for the program's life.
   class FieldList
   {
   public:
      struct Run
      {
         const Field* records;
         U32 count;
      };

      /// Walks the records in list order, run by run.
      class Iterator
      {
      public:
         const Field& operator*() const { return *mAt; }
         const Field* operator->() const { return mAt; }
         Iterator& operator++()
         {
            if (++mAt == mRunEnd)
               enterRun(mRun + 1);
            return *this;
         }
         bool operator==(const Iterator& other) const
         {
            return mRun == other.mRun && mAt == other.mAt;
         }

      private:
         friend class FieldList;
         Iterator(const Run* run, const Run* lastRun) : mLastRun(lastRun) { enterRun(run); }
         void enterRun(const Run* run)
         {
            mRun = run;
            // Runs are never empty; past the last one the position is null.
            mAt = run != mLastRun ? run->records : nullptr;
            mRunEnd = run != mLastRun ? run->records + run->count : nullptr;
         }
         const Run* mRun;
         const Run* mLastRun;
         const Field* mAt;
         const Field* mRunEnd;
      };

      FieldList() = default;
      /// runCount non-empty runs that hold count records in all.
      FieldList(const Run* runs, U32 runCount, U32 count)
          : mRuns(runs), mRunCount(runCount), mCount(count)
      {
      }

      U32 size() const { return mCount; }
      bool empty() const { return mCount == 0; }
      Iterator begin() const { return Iterator(mRuns, mRuns + mRunCount); }
      Iterator end() const { return Iterator(mRuns + mRunCount, mRuns + mRunCount); }
      /// The record at that place in the list (a walk over the runs).
      const Field& operator[](U32 index) const
      {
         const Run* run = mRuns;
         while (index >= run->count)
            index -= run++->count;
         return run->records[index];
      }
      /// The runs, which tell lists apart: two classes show the same list
      /// exactly when these are the same (or both are empty).
      const Run* runs() const { return mRuns; }
      U32 runCount() const { return mRunCount; }

   private:
      const Run* mRuns = nullptr;
      U32 mRunCount = 0;
      U32 mCount = 0;
   };

   U32 mClassGroupMask;
   S32 mClassType;
   S32 mNetEventDir;
   S32 mClassId[NetClassGroupsCount];
   const char* mClassName;
   AbstractClassRep* nextClass = nullptr;
   AbstractClassRep* parentClass;
   Namespace* mNamespace = nullptr;
   FieldList mFieldList;
   /// Bits a base class derives from each class below it when the class
   /// registers: a base that defines `template <class T> static U32
   /// classTraitsOf()` has it evaluated for T (NetObject marks the classes
   /// that keep its update priority).
   U32 mClassTraits = 0;

   AbstractClassRep(const char* className, U32 groupMask, S32 classType, S32 netEventDir,
                    AbstractClassRep* parent);
   virtual ~AbstractClassRep() = default;
   AbstractClassRep(const AbstractClassRep&) = delete;
   AbstractClassRep& operator=(const AbstractClassRep&) = delete;

   /// A new default-constructed instance.
   virtual ConsoleObject* create() const = 0;
   /// Class start-up: namespace link, fields, console hook.
   virtual void init() = 0;

   const char* getClassName() const { return mClassName; }
   AbstractClassRep* getParentClass() const { return parentClass; }
   AbstractClassRep* getNextClass() const { return nextClass; }
   Namespace* getNameSpace() const { return mNamespace; }
   const FieldList& getFieldList() const { return mFieldList; }
   S32 getClassId(U32 group) const { return mClassId[group]; }
   bool isClass(const AbstractClassRep* other) const;

   /// The field of that interned name, or nullptr (a dynamic field then).
   const Field* findField(StringTableEntry name) const;
   /// False when findField surely finds no record of that name: most names
   /// scripts assign are dynamic fields, told so without a search.  True of
   /// every name until learnFieldNames ran for the class's list.
   bool mayHaveField(StringTableEntry name) const
   {
      return (mFieldNameBits & fieldNameBit(name)) != 0;
   }
   /// Makes mayHaveField's answers for the list, once: on a class's first
   /// field search rather than at start-up, which most classes never see.
   void learnFieldNames() const
   {
      if (!mFieldNamesLearned)
         learnFieldNamesOnce();
   }

   static void registerClassRep(AbstractClassRep* rep);
   static void initialize();
   static bool isInitialized();
   /// The registry, sorted by class name after initialize.
   static AbstractClassRep* getClassList();
   static AbstractClassRep* findClassRep(const char* className);
   static ConsoleObject* createByClassId(U32 group, U32 type, U32 id);
   static U32 getNetClassCount(U32 group, U32 type);
   /// Bits needed to send a class id of that group and type.
   static U32 getNetClassBitSize(U32 group, U32 type);
   /// A checksum of the group's class tables (every network class name, in
   /// id order): two ends with equal checksums number their classes alike.
   static U32 getClassCRC(U32 group);
   /// Network class ids on a bit stream, in the width of the group and type.
   /// Reading gives -1 for an id at or beyond the class count, and for a group
   /// or type outside the tables.
   static void writeClassId(BitStream* stream, U32 classId, U32 classType, U32 classGroup);
   static S32 readClassId(BitStream* stream, U32 classType, U32 classGroup);

   /// Field records the running initPersistFields appends to.
   static FieldVector& temporaryFieldList();
   /// Appends the records initFields declares.  While initialize runs they
   /// are made once for each function; after that the running list gets a
   /// copy, and the list it becomes shows the made records themselves.
   static void addFieldsOf(void (*initFields)());

protected:
   /// This class's field list, from its initPersistFields.
   void buildFieldList(void (*initFields)());

private:
   static U64 fieldNameBit(StringTableEntry name)
   {
      const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(name);
      return U64(1) << ((address ^ (address >> 6)) & 63);
   }
   void learnFieldNamesOnce() const;
   /// fieldNameBit of every record's name in mFieldList once learned, all
   /// bits before.
   mutable U64 mFieldNameBits = ~U64(0);
   mutable bool mFieldNamesLearned = false;
};

template <class T>
class ConcreteClassRep : public AbstractClassRep
{
public:
   ConcreteClassRep(const char* className, U32 groupMask, S32 classType, S32 netEventDir,
                    AbstractClassRep* parent)
       : AbstractClassRep(className, groupMask, classType, netEventDir, parent)
   {
      if constexpr (requires { T::template classTraitsOf<T>(); })
         mClassTraits = T::template classTraitsOf<T>();
      registerClassRep(this);
   }

   ConsoleObject* create() const override { return new T; }

   void init() override
   {
      if (parentClass)
         Con::classLinkNamespaces(parentClass->getNameSpace(), getNameSpace());
      buildFieldList(&T::initPersistFields);
      T::consoleInit();
   }
};

/// Protected-field defaults: store always, read unchanged.
bool defaultProtectedSetFn(void* object, const char* data);
/// For read-only fields: refuses every assignment by name, silently.
bool defaultProtectedNOSetFn(void* object, const char* data);
const char* defaultProtectedGetFn(void* object, const char* data);

class ConsoleObject
{
public:
   virtual ~ConsoleObject() = default;

   virtual AbstractClassRep* getClassRep() const { return nullptr; }
   static AbstractClassRep* getStaticClassRep() { return nullptr; }

   /// Declares the class's fields (each class calls its parent's first).
   static void initPersistFields() {}
   /// Per-class console start-up hook.
   static void consoleInit() {}

   /// A new object of the class with exactly that name (letter case counts), or nullptr.
   static ConsoleObject* create(const char* className);

   const char* getClassName() const;

protected:
   // Field declaration: valid only inside initPersistFields.
   /// The inherited records, first in every initPersistFields:
   /// `inheritFields(&Parent::initPersistFields)`.
   static void inheritFields(void (*initFields)()) { AbstractClassRep::addFieldsOf(initFields); }
   static void addGroup(const char* groupName, const char* docs = nullptr);
   static AbstractClassRep::Field* endGroup(const char* groupName);
   static void addField(const char* fieldName, S32 type, std::size_t offset,
                        const char* docs = nullptr);
   static AbstractClassRep::Field* addField(const char* fieldName, S32 type, std::size_t offset,
                                            S32 elementCount, const EnumTable* table,
                                            const char* docs = nullptr);
   static void addProtectedField(const char* fieldName, S32 type, std::size_t offset,
                                 AbstractClassRep::SetDataNotify setDataFn,
                                 AbstractClassRep::GetDataNotify getDataFn,
                                 const char* docs = nullptr);
   static AbstractClassRep::Field* addProtectedField(const char* fieldName, S32 type,
                                                     std::size_t offset,
                                                     AbstractClassRep::SetDataNotify setDataFn,
                                                     AbstractClassRep::GetDataNotify getDataFn,
                                                     S32 elementCount, const EnumTable* table,
                                                     const char* docs = nullptr);
   static AbstractClassRep::Field* addValidatedField(const char* fieldName, S32 type,
                                                     std::size_t offset, TypeValidator* validator,
                                                     const char* docs = nullptr);
   static void addDeprecatedField(const char* fieldName);
   static bool removeField(const char* fieldName);
};

/// Byte offset of a member inside an instance, for field declarations.
#define Offset(member, className)                                                                \
   ([]() {                                                                                       \
      _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")   \
          constexpr std::size_t offset = offsetof(className, member);                           \
      _Pragma("GCC diagnostic pop") return offset;                                              \
   }())

#define DECLARE_CONOBJECT(className)                                                             \
   static ConcreteClassRep<className> dynClassRep;                                              \
   static AbstractClassRep* getParentStaticClassRep();                                          \
   /* only a class derived from this one asks for it */                                        \
   [[maybe_unused]] static AbstractClassRep* getStaticClassRep();                               \
   AbstractClassRep* getClassRep() const override

#define IMPLEMENT_CLASSREP(className, groupMask, classType, netEventDir)                         \
   AbstractClassRep* className::getClassRep() const { return &className::dynClassRep; }          \
   AbstractClassRep* className::getStaticClassRep() { return &dynClassRep; }                    \
   AbstractClassRep* className::getParentStaticClassRep()                                       \
   {                                                                                             \
      return Parent::getStaticClassRep();                                                        \
   }                                                                                             \
   ConcreteClassRep<className> className::dynClassRep(#className, groupMask, classType,          \
                                                      netEventDir,                              \
                                                      className::getParentStaticClassRep())

/// A class scripts create and examine, not sent over the network.
#define IMPLEMENT_CONOBJECT(className)                                                           \
   IMPLEMENT_CLASSREP(className, 0, AbstractClassRep::NetClassTypeNone, 0)
/// A network object class (ghosted), group 0.
#define IMPLEMENT_CO_NETOBJECT(className)                                                        \
   IMPLEMENT_CLASSREP(className, AbstractClassRep::NetClassGroupGameMask,                        \
                      AbstractClassRep::NetClassTypeObject, 0)
/// A datablock class, group 0.
#define IMPLEMENT_CO_DATABLOCK(className)                                                        \
   IMPLEMENT_CLASSREP(className, AbstractClassRep::NetClassGroupGameMask,                        \
                      AbstractClassRep::NetClassTypeDataBlock, 0)
/// A network event class, group 0, with its direction code (1 for events the
/// server sends to clients, 0 otherwise).
#define IMPLEMENT_CO_NETEVENT(className, netEventDir)                                            \
   IMPLEMENT_CLASSREP(className, AbstractClassRep::NetClassGroupGameMask,                        \
                      AbstractClassRep::NetClassTypeEvent, netEventDir)
