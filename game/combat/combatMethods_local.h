#pragma once
// What the combat classes' script methods share: reading an object
// argument of one class, and answering an object as its id.

#include "console/sim.h"
#include "console/simObject.h"

namespace CombatMethods {

/// The object the text names when it is of class T, else null.
template <class T> T* findArgument(const char* text)
{
   SimObject* found = Sim::findObject(text);
   // Arguments mostly name an object of exactly the class asked for: known
   // by its class record, without the cast's search.
   if (found && found->getClassRep() == T::getStaticClassRep())
      return static_cast<T*>(found);
   return dynamic_cast<T*>(found);
}

/// The object's id, 0 for none.
inline S32 idOf(const SimObject* object) { return object ? S32(object->getId()) : 0; }

} // namespace CombatMethods
