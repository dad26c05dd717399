#pragma once
// What the combat classes' script methods share: reading an object
// argument of one class, and answering an object as its id.

#include "console/sim.h"
#include "console/simObject.h"

namespace CombatMethods {

/// The object the text names when it is of class T, else null.
template <class T> T* findArgument(const char* text)
{
   T* object = nullptr;
   Sim::findObject(text, object);
   return object;
}

/// The object's id, 0 for none.
inline S32 idOf(const SimObject* object) { return object ? S32(object->getId()) : 0; }

} // namespace CombatMethods
