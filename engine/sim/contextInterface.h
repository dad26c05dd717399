#pragma once
// ContextInterface: the click contexts an object in the world offers the
// player.  Every object that has such a list keeps it registered in one
// global list of context lists while the object is visible.
//
// So far only the registration exists; the contexts themselves come with
// the game objects that carry them.

#include "platform/tVector.h"

class ContextInterface
{
public:
   ContextInterface() = default;
   ~ContextInterface() { unregisterInstance(); }
   ContextInterface(const ContextInterface&) = delete;
   ContextInterface& operator=(const ContextInterface&) = delete;

   /// Enters this list into the global list; a list already there stays once.
   void registerInstance();
   /// Takes it out again, keeping the order of the others; nothing when absent.
   void unregisterInstance();

   /// The global list, in registration order.
   static const Vector<ContextInterface*>& getInstances();
};
