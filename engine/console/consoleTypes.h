#pragma once
// Console data types: each turns script text into the value of a typed member
// (a class field or a bound native variable) and back.
//
// Type ids are fixed program-wide by the table below, whichever subsystem
// defines a type and whenever its static instance is built: a type claims its
// slot by id, and ConsoleBaseType::initialize reports slots claimed twice or
// types that claim a slot under another name.  Slots of types whose
// subsystem is not linked stay empty; using one prints an error and reads as
// the empty text.
//
// Defining a type (one static instance per type):
//
//   ConsoleType(TypeS32, S32, "int")            // id, member value type, class name
//   ConsoleGetType(TypeS32) { ... dptr, tbl, flag; return a text ... }
//   ConsoleSetType(TypeS32) { ... dptr, argc, argv, tbl, flag ... }

#include "platform/types.h"

/// A count and (value, label) pairs for enumerated fields; labels match
/// without regard to case.
struct EnumTable
{
   struct Enums
   {
      S32 index;
      const char* label;
   };

   S32 size;
   const Enums* table;

   EnumTable(S32 count, const Enums* entries) : size(count), table(entries) {}
};

/// Console type ids, in the program's fixed order (Type<Name> is the type
/// implemented by ConsoleTypeType<Name>).
enum ConsoleTypeId : S32
{
   TypeString,
   TypeCaseString,
   TypeFilename,
   TypeS8,
   TypeS32,
   TypeS32Vector,
   TypeF32,
   TypeF32Vector,
   TypeBool,
   TypeBoolVector,
   TypeEnum,
   TypeFlag,
   TypeColorF,
   TypeColorI,
   TypeColorHSV,
   TypeSimObjectPtr,
   TypeSimObjectSmartPtr,
   TypeSimObjectName,
   TypeContextDatablockPtr,
   TypeDebrisDataPtr,
   TypeFireballAtmosphereDataPtr,
   TypePrecipitationDataPtr,
   TypeGameBaseDataPtr,
   TypeWayPointTeam,
   TypeNewParticleEmitterDataBlockPtr,
   TypePlanarParticleEmitterDataBlockPtr,
   TypeStatePropStatePtr,
   TypeStatePropEventPtr,
   TypeStatePropPtr,
   TypeTriggerPolyhedron,
   TypeGuiProfile,
   TypePoint2I,
   TypePoint2F,
   TypePoint3F,
   TypePoint4F,
   TypeRectI,
   TypeRectF,
   TypeMatrixPosition,
   TypeMatrixRotation,
   TypeBox3F,
   TypePlaneF,
   TypeDecalDataPtr,
   ConsoleTypeCount,
};

class ConsoleBaseType
{
public:
   /// Claims the slot of typeId; typeName must be the slot's name ("TypeS32").
   ConsoleBaseType(S32 size, S32 typeId, const char* typeName);
   virtual ~ConsoleBaseType();
   ConsoleBaseType(const ConsoleBaseType&) = delete;
   ConsoleBaseType& operator=(const ConsoleBaseType&) = delete;

   virtual void setData(void* dptr, S32 argc, const char** argv, const EnumTable* tbl,
                        U32 flag) = 0;
   /// The value's text, in a buffer from Con::getReturnBuffer unless the type says otherwise.
   virtual const char* getData(void* dptr, const EnumTable* tbl, U32 flag) = 0;
   /// The short name documentation dumps print for fields of this type.
   virtual const char* getTypeClassName() = 0;
   virtual bool isDatablock() { return false; }
   /// Prepares a text before it is stored through a field.
   virtual const char* prepData(const char* data, char* buffer, U32 bufferLen) { return data; }

   S32 getTypeID() const { return mTypeID; }
   S32 getTypeSize() const { return mTypeSize; }
   const char* getTypeName() const { return mTypeName; }
   ConsoleBaseType* getListNext() const { return mListNext; }

   /// Checks the claimed slots (run once by console start-up).
   static void initialize();
   /// The type of an id; nullptr for an empty slot or an id out of range.
   static ConsoleBaseType* getType(S32 typeId)
   {
      return typeId >= 0 && typeId < ConsoleTypeCount ? sTypeTable[typeId] : nullptr;
   }
   static ConsoleBaseType* getListHead();
   /// The name of a type id's slot ("TypeS32"); nullptr out of range.
   static const char* getSlotName(S32 typeId);

   /// The inspector row class for fields of this type (an editor class
   /// writes its name here when the console starts); none for the plain row.
   const char* editorClassName = nullptr;

private:
   ConsoleBaseType* mListNext;
   S32 mTypeID;
   S32 mTypeSize;
   const char* mTypeName;

   static ConsoleBaseType* sTypeTable[ConsoleTypeCount];
};

// The class of console type `type` and its one instance; anything after the
// class name is further member declarations.
#define DECLARE_CONSOLE_TYPE_CLASS(type, valueType, className, ...)                               \
   class ConsoleType##type : public ConsoleBaseType                                             \
   {                                                                                             \
   public:                                                                                       \
      ConsoleType##type() : ConsoleBaseType(sizeof(valueType), type, #type) {}                  \
      void setData(void* dptr, S32 argc, const char** argv, const EnumTable* tbl,               \
                   U32 flag) override;                                                          \
      const char* getData(void* dptr, const EnumTable* tbl, U32 flag) override;                 \
      const char* getTypeClassName() override { return className; }                             \
      __VA_ARGS__                                                                               \
   };                                                                                            \
   static ConsoleType##type sgConsoleType##type

#define ConsoleType(type, valueType, className)                                                  \
   DECLARE_CONSOLE_TYPE_CLASS(type, valueType, className)

/// A type whose text needs preparing before it is stored (see prepData).
#define ConsolePrepType(type, valueType, className)                                              \
   DECLARE_CONSOLE_TYPE_CLASS(type, valueType, className,                                       \
                              const char* prepData(const char* data, char* buffer,              \
                                                   U32 bufferLen) override;)

#define ConsoleSetType(type)                                                                     \
   void ConsoleType##type::setData([[maybe_unused]] void* dptr, [[maybe_unused]] S32 argc,      \
                                   [[maybe_unused]] const char** argv,                          \
                                   [[maybe_unused]] const EnumTable* tbl,                       \
                                   [[maybe_unused]] U32 flag)

#define ConsoleGetType(type)                                                                     \
   const char* ConsoleType##type::getData([[maybe_unused]] void* dptr,                          \
                                          [[maybe_unused]] const EnumTable* tbl,                \
                                          [[maybe_unused]] U32 flag)

#define ConsoleProcessData(type)                                                                 \
   const char* ConsoleType##type::prepData(const char* data, char* buffer, U32 bufferLen)
