// Click contexts: the context datablock, its field type and the context list.
#include "sim/contextInterface.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/dataBlockPtrType.h"
#include "console/sim.h"
#include "core/bitStream.h"
#include "platform/platform.h"

#include <initializer_list>

// Implements the datablock for one click context and the fixed array of slots through which an
// object offers such contexts. Slot changes either resolve an id through findContext or take a
// datablock pointer directly, then store it in a DataBlockRef that the query methods read.
// Construction enters a list into one process-wide vector and destruction removes it, with
// mRegistered telling whether it is there. Packing and unpacking the datablock must handle the
// same four strings in the same order.
IMPLEMENT_CO_DATABLOCK(ContextDatablock);
IMPLEMENT_DATABLOCK_PTR_TYPE(TypeContextDatablockPtr, ContextDatablock);

// --- ContextDatablock ---------------------------------------------------------------

ContextDatablock::ContextDatablock()
    : icon(StringTable->insert("")), command(icon), direction(icon), condition(icon)
{
}

void ContextDatablock::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("Icon", TypeFilename, Offset(icon, ContextDatablock));
   addField("Command", TypeString, Offset(command, ContextDatablock));
   addField("Direction", TypeString, Offset(direction, ContextDatablock));
   addField("Condition", TypeString, Offset(condition, ContextDatablock));
}

void ContextDatablock::packData(BitStream* stream)
{
   Parent::packData(stream);
   // Nothing in the stream names the strings, so a field added here needs the same place in
   // unpackData's list, or the values after it land in the wrong fields.
   for (StringTableEntry text : {icon, command, direction, condition})
      stream->writeString(text, 255);
}

void ContextDatablock::unpackData(BitStream* stream)
{
   Parent::unpackData(stream);
   for (StringTableEntry* text : {&icon, &command, &direction, &condition})
      *text = stream->readSTString();
}

// --- ContextInterface ------------------------------------------------------------------

namespace {

// The vector is made on the first call, so a list constructed during static initialization finds
// it ready whatever the order of the source files.
Vector<ContextInterface*>& instances()
{
   static Vector<ContextInterface*> list;
   return list;
}

ContextDatablock* findContext(S32 id)
{
   ContextDatablock* context = nullptr;
   Sim::findObject(SimObjectId(id), context);
   return context;
}

} // namespace

ContextInterface::ContextInterface() { registerInstance(); }

bool ContextInterface::addContext(S32 id)
{
   for (DataBlockRef<ContextDatablock>& slot : slots)
      if (!slot)
      {
         // A failed lookup stores null, so this slot is again the first empty one for the next
         // call.
         slot = findContext(id);
         return true;
      }
   Con::errorf("Too many contexts added!");
   return false;
}

bool ContextInterface::addContextDatablock(ContextDatablock* context)
{
   for (DataBlockRef<ContextDatablock>& slot : slots)
      if (!slot)
      {
         slot = context;
         return true;
      }
   Con::errorf("Too many contexts added!");
   return false;
}

bool ContextInterface::setContext(U32 slot, S32 id)
{
   // The slot is unsigned, so a -1 converted by a caller arrives as 4294967295 and this one test
   // refuses it.
   if (slot >= MaxContexts)
   {
      Con::errorf("No such context!");
      return false;
   }
   slots[slot] = findContext(id);
   return true;
}

bool ContextInterface::removeContext(S32 id)
{
   for (DataBlockRef<ContextDatablock>& slot : slots)
      if (slot && S32(slot->getId()) == id)
      {
         slot = nullptr;
         return true;
      }
   Con::warnf("Do not have object!");
   return false;
}

// Counts filled slots rather than the highest index in use: with slots 0 and 3 filled the result
// is 2, so it is no bound for a loop over slots.
U32 ContextInterface::getNumContexts() const
{
   U32 count = 0;
   for (ContextDatablock* slot : slots)
      count += slot != nullptr;
   return count;
}

S32 ContextInterface::getContext(U32 slot) const
{
   // A slot above the range also ends in -1, because null comes back after the error is printed.
   ContextDatablock* context = getContextDatablock(slot);
   return context ? S32(context->getId()) : -1;
}

ContextDatablock* ContextInterface::getContextDatablock(U32 slot) const
{
   if (slot >= MaxContexts)
   {
      Con::errorf("No such context!");
      return nullptr;
   }
   return slots[slot];
}

void ContextInterface::clear()
{
   for (DataBlockRef<ContextDatablock>& slot : slots)
      slot = nullptr;
}

void ContextInterface::registerInstance()
{
   if (mRegistered)
      return;
   instances().push_back(this);
   mRegistered = true;
}

void ContextInterface::unregisterInstance()
{
   if (!mRegistered)
      return;
   mRegistered = false;
   // The index is compared before it is decremented, so a list of 3 is visited as 2, 1, 0 and an
   // empty one not at all, without the unsigned index being used after it wraps.
   Vector<ContextInterface*>& list = instances();
   // The newest lists go first: they are the likeliest to go.
   for (U32 i = list.size(); i-- > 0;)
      if (list[i] == this)
      {
         list.erase(i);
         return;
      }
}

const Vector<ContextInterface*>& ContextInterface::getInstances() { return instances(); }

ContextDatablock* ContextInterface::findScriptArgument(const char* text)
{
   ContextDatablock* context = nullptr;
   if (!Sim::findObject(text, context))
      Con::errorf("Object: %d is not a ContextDatablock", strToInt(text));
   return context;
}
