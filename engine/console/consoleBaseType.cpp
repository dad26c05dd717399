// The console type registry: fixed slots by id, the typed-data front-ends.

#include "console/consoleTypes.h"

#include "console/console.h"
#include "platform/platform.h"

// Keeps one slot per console type id and lets callers read and write typed memory as text through
// it. Each type object enters its slot when constructed and leaves it when destroyed. Constructors
// only note a bad or repeated registration; initialize later reports those and links the filled
// slots into a list. Con::getData and Con::setData look a type up by id, work out the element's
// address and hand over to the type object. The table is zeroed before any constructor runs, so
// registration does not depend on the order static objects are built in.
ConsoleBaseType* ConsoleBaseType::sTypeTable[ConsoleTypeCount];

namespace {

// Must stay in step with ConsoleTypeId.
const char* const sSlotNames[ConsoleTypeCount] = {
   "TypeString",
   "TypeCaseString",
   "TypeFilename",
   "TypeS8",
   "TypeS32",
   "TypeS32Vector",
   "TypeF32",
   "TypeF32Vector",
   "TypeBool",
   "TypeBoolVector",
   "TypeEnum",
   "TypeFlag",
   "TypeColorF",
   "TypeColorI",
   "TypeColorHSV",
   "TypeSimObjectPtr",
   "TypeSimObjectSmartPtr",
   "TypeSimObjectName",
   "TypeContextDatablockPtr",
   "TypeDebrisDataPtr",
   "TypeFireballAtmosphereDataPtr",
   "TypePrecipitationDataPtr",
   "TypeGameBaseDataPtr",
   "TypeWayPointTeam",
   "TypeNewParticleEmitterDataBlockPtr",
   "TypePlanarParticleEmitterDataBlockPtr",
   "TypeStatePropStatePtr",
   "TypeStatePropEventPtr",
   "TypeStatePropPtr",
   "TypeTriggerPolyhedron",
   "TypeGuiProfile",
   "TypePoint2I",
   "TypePoint2F",
   "TypePoint3F",
   "TypePoint4F",
   "TypeRectI",
   "TypeRectF",
   "TypeMatrixPosition",
   "TypeMatrixRotation",
   "TypeBox3F",
   "TypePlaneF",
   "TypeDecalDataPtr",
};

// Problems met while static initialisers register types; reported by
// initialize, since nothing may print that early.
struct RegistrationProblems
{
   // Indexed by type id: a third registration of one id overwrites the second's note, so an id is
   // reported once per initialize call.
   const char* duplicate[ConsoleTypeCount];
   const char* misnamed[ConsoleTypeCount + 1];
   U32 misnamedCount;
};
RegistrationProblems sProblems;

ConsoleBaseType* sListHead = nullptr;

} // namespace

ConsoleBaseType::ConsoleBaseType(S32 size, S32 typeId, const char* typeName)
    : mListNext(nullptr), mTypeID(typeId), mTypeSize(size), mTypeName(typeName)
{
   // The range test must come first, since typeId then indexes sSlotNames. The name has to match
   // as well: id 0 is accepted only as "TypeString".
   if (typeId < 0 || typeId >= ConsoleTypeCount || strCompare(sSlotNames[typeId], typeName) != 0)
   {
      // Names that no longer fit are dropped rather than written past the array.
      if (sProblems.misnamedCount < ConsoleTypeCount + 1)
         sProblems.misnamed[sProblems.misnamedCount++] = typeName;
      // -1 marks an object that holds no slot; the destructor tests for it before indexing the
      // table.
      mTypeID = -1;
      return;
   }
   // The first object to claim an id keeps it.
   if (sTypeTable[typeId])
   {
      sProblems.duplicate[typeId] = typeName;
      mTypeID = -1;
      return;
   }
   sTypeTable[typeId] = this;
}

ConsoleBaseType::~ConsoleBaseType()
{
   if (mTypeID >= 0 && sTypeTable[mTypeID] == this)
      sTypeTable[mTypeID] = nullptr;
}

void ConsoleBaseType::initialize()
{
   for (U32 i = 0; i < sProblems.misnamedCount; ++i)
      Con::errorf("ConsoleBaseType::initialize - %s is not a known console type.",
                  sProblems.misnamed[i]);
   for (S32 id = 0; id < ConsoleTypeCount; ++id)
      if (sProblems.duplicate[id])
         Con::errorf("ConsoleBaseType::initialize - console type %s is defined twice.",
                     sProblems.duplicate[id]);

   // The registration list runs from the highest id down, as if the types
   // had been constructed in id order.
   sListHead = nullptr;
   // Each type is pushed onto the front, so filled slots 0, 1 and 2 give the list 2, 1, 0; empty
   // slots are skipped.
   for (S32 id = 0; id < ConsoleTypeCount; ++id)
   {
      if (ConsoleBaseType* type = sTypeTable[id])
      {
         type->mListNext = sListHead;
         sListHead = type;
      }
   }
}

ConsoleBaseType* ConsoleBaseType::getListHead() { return sListHead; }

const char* ConsoleBaseType::getSlotName(S32 typeId)
{
   return typeId >= 0 && typeId < ConsoleTypeCount ? sSlotNames[typeId] : nullptr;
}

namespace Con {

namespace {
ConsoleBaseType* typeOrReport(S32 type)
{
   ConsoleBaseType* t = ConsoleBaseType::getType(type);
   if (!t)
   {
      // A null name means the id is out of range; otherwise the id is valid but its slot is empty.
      const char* name = ConsoleBaseType::getSlotName(type);
      if (name)
         Con::errorf("Console type %s is not available in this program.", name);
      else
         Con::errorf("There is no console type with id %d.", type);
   }
   return t;
}
} // namespace

const char* getData(S32 type, void* address, S32 index, const EnumTable* table, U32 flag)
{
   ConsoleBaseType* t = typeOrReport(type);
   if (!t)
      return "";
   // The index counts elements, not bytes: with a type size of 4, index 3 reads at address + 12.
   return t->getData(static_cast<U8*>(address) + index * t->getTypeSize(), table, flag);
}

void setData(S32 type, void* address, S32 index, S32 argc, const char** argv,
             const EnumTable* table, U32 flag)
{
   ConsoleBaseType* t = typeOrReport(type);
   // With no type object the size is unknown, so the target memory is left untouched.
   if (!t)
      return;
   t->setData(static_cast<U8*>(address) + index * t->getTypeSize(), argc, argv, table, flag);
}

} // namespace Con
