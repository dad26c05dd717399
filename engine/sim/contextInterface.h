#pragma once
// Click contexts: the actions a player can choose on an object in the world.
//
// A ContextDatablock describes one action (icon, script command, direction
// word and condition, all read by script); it is sent to clients with the
// other datablocks, its four strings after the base datablock data, each as
// a stream string of at most 255 characters.
//
// A ContextInterface is the list of at most four contexts an object offers,
// slots 0 to 3, empty slots allowed between filled ones.  Scripts reach the
// slots through the methods of the owning object and through its field
// array "Contexts" (TypeContextDatablockPtr, four elements over `slots`).
// Every list is entered into one global list when it is made and while its
// object is visible (SceneObject::setHidden), and leaves it when destroyed.

#include "console/simDatablock.h"
#include "core/stringTable.h"
#include "platform/tVector.h"

class SimObject;

class ContextDatablock : public SimDataBlock
{
   typedef SimDataBlock Parent;

public:
   ContextDatablock();

   void packData(BitStream* stream) override;
   void unpackData(BitStream* stream) override;

   static void initPersistFields();
   DECLARE_CONOBJECT(ContextDatablock);

   StringTableEntry icon;
   StringTableEntry command;
   /// "map" or "" : the game view blinks no border.
   StringTableEntry direction;
   StringTableEntry condition;
};

class ContextInterface
{
public:
   static constexpr U32 MaxContexts = 4;

   /// Four empty slots, entered into the global list.
   ContextInterface();
   ~ContextInterface() { unregisterInstance(); }
   ContextInterface(const ContextInterface&) = delete;
   ContextInterface& operator=(const ContextInterface&) = delete;

   void setOwner(SimObject* owner) { mOwner = owner; }
   SimObject* getOwner() const { return mOwner; }

   /// The first empty slot takes the ContextDatablock of that id (an id of
   /// anything else leaves it empty, still true); all four taken: "Too many
   /// contexts added!" and false.
   bool addContext(S32 id);
   bool addContextDatablock(ContextDatablock* context);
   /// Slot 0..3 takes the ContextDatablock of the id, or becomes empty;
   /// "No such context!" and false above 3.
   bool setContext(U32 slot, S32 id);
   /// Empties the first slot holding the id; "Do not have object!" and false
   /// when none does.
   bool removeContext(S32 id);
   U32 getNumContexts() const;
   /// The id in a slot, -1 when empty; "No such context!" above 3.
   S32 getContext(U32 slot) const;
   ContextDatablock* getContextDatablock(U32 slot) const;
   void clear();

   /// Enters this list into the global list; a list already there stays once.
   void registerInstance();
   /// Takes it out again, keeping the order of the others; nothing when absent.
   void unregisterInstance();

   /// The context datablock a script method's argument names, or null
   /// after "Object: %d is not a ContextDatablock" (the text read as a number).
   static ContextDatablock* findScriptArgument(const char* text);

   /// The global list, in registration order.
   static const Vector<ContextInterface*>& getInstances();

   /// The slots, in order; the owner's "Contexts" field points here.
   DataBlockRef<ContextDatablock> slots[MaxContexts];

private:
   SimObject* mOwner = nullptr;
   /// In the global list (so registering needs no search).
   bool mRegistered = false;
};
