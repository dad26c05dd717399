#pragma once
// The console type of a field that names a datablock of one class (and its
// subclasses): TypeGameBaseDataPtr, TypeContextDatablockPtr, TypeDecalDataPtr
// and the datablock references of the game's objects all behave alike.
//
//   - setting takes exactly one text; more prints "Cannot set multiple args
//     to a single pointer." and leaves the member as it was;
//   - an empty text stores none;
//   - otherwise the object found by name, id or path is stored when it is of
//     the class, else none is stored and "Object '%s' is not a member of the
//     '%s' data block class" is printed with the text and the class name;
//   - getting gives the datablock's name, else its id, else "" for none.
//
// The member is a DataBlockRef (an element of pointer width), so the
// datablock it names counts it as a user (simDatablock.h).  One instance per
// type claims the type's slot of the fixed id list (consoleTypes.h):
//
//   IMPLEMENT_DATABLOCK_PTR_TYPE(TypeGameBaseDataPtr, GameBaseData);

#include "console/consoleTypes.h"
#include "console/sim.h"
#include "console/simDatablock.h"

class SimObject;

namespace DataBlockPtr {
/// The object a field text names, or null; reports the two errors of the
/// type.  False when the member must stay as it is.
bool resolveText(S32 argc, const char** argv, const char* className, SimObject** found);
/// Reports a named object that is not of the class.
void reportWrongClass(const char* text, const char* className);
/// The field text of a datablock (name, else id, else "").
const char* getText(SimObject* block);
} // namespace DataBlockPtr

template <class T>
class DataBlockPtrType : public ConsoleBaseType
{
public:
   DataBlockPtrType(S32 typeId, const char* typeName, const char* className)
       : ConsoleBaseType(S32(sizeof(DataBlockRef<T>)), typeId, typeName), mClassName(className)
   {
   }

   void setData(void* dptr, S32 argc, const char** argv, const EnumTable*, U32) override
   {
      SimObject* found = nullptr;
      if (!DataBlockPtr::resolveText(argc, argv, mClassName, &found))
         return;
      T* block = dynamic_cast<T*>(found);
      if (found && !block)
         DataBlockPtr::reportWrongClass(argv[0], mClassName);
      static_cast<DataBlockUse*>(dptr)->set(block);
   }
   const char* getData(void* dptr, const EnumTable*, U32) override
   {
      return DataBlockPtr::getText(static_cast<DataBlockUse*>(dptr)->getBlock());
   }
   const char* getTypeClassName() override { return mClassName; }
   bool isDatablock() override { return true; }

private:
   const char* mClassName;
};

#define IMPLEMENT_DATABLOCK_PTR_TYPE(type, className)                                          \
   static DataBlockPtrType<className> sgConsoleType##type(type, #type, #className)
