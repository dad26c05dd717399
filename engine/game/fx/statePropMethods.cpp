// StatePropInstance's script methods: the state machine's and the click
// contexts'.
#include "game/fx/statePropInstance.h"

#include "console/console.h"
#include "sim/contextMethods.h"
#include "game/fx/stateProp.h"
#include "game/trigger.h"
#include "platform/platform.h"
#include "ts/tsShapeInstance.h"

ConsoleMethod(StatePropInstance, SetNewStateAndForceSilentUpdate, void, 3, 3, "(stateName)")
{
   // argv[0] is the method's name and argv[1] the object, so the single script argument is
   // argv[2].
   object->setStateSilently(argv[2]);
}

ConsoleMethod(StatePropInstance, hasState, bool, 3, 3, "(stateName)")
{
   return object->hasStateNamed(argv[2]);
}

ConsoleMethod(StatePropInstance, toggleJointDisplay, void, 2, 0, "()") { object->toggleJointDisplay(); }

ConsoleMethod(StatePropInstance, dumpShapeSequences, void, 2, 0, "()")
{
   TSShapeInstance* shapeInstance = object->getShapeInstance();
   TSShape* shape = shapeInstance ? shapeInstance->getShape() : nullptr;
   if (!shape)
   {
      Con::printf("StatePropInstance has no shape instance.");
      return;
   }
   Con::printf("Sequences:");
   for (U32 i = 0; i < shape->sequences.size(); ++i)
   {
      const TSShape::Sequence& sequence = shape->sequences[i];
      // A sequence without a name index gets -1, and an index outside the shape's names prints as
      // an empty name, so its line still shows the number and key frame count.
      const S32 nameIndex = sequence.nameCount > 0 ? sequence.nameIndices[0] : -1;
      const char* name = nameIndex >= 0 && nameIndex < S32(shape->names.size()) ? shape->getName(nameIndex) : "";
      Con::printf("  %i: %s (%i)", S32(i), name, sequence.numKeyframes);
   }
}

// Hands the event on to the prop's script callback with the instance id, the trigger id and 1 or 0
// for entered; argv[3], the object, is not passed on. Nothing runs when argv[2] finds no Trigger
// or the instance has no prop.
ConsoleMethod(StatePropInstance, onTrigger, void, 5, 5, "(trigger, object, entered)")
{
   Trigger* trigger = nullptr;
   StateProp* prop = object->getProp();
   if (!Sim::findObject(argv[2], trigger) || !prop)
      return;
   Con::executefObject(prop, "onTrigger", Con::getIntArg(S32(object->getId())),
                       Con::getIntArg(S32(trigger->getId())), Con::getIntArg(strToBool(argv[4]) ? 1 : 0));
}

CONTEXT_SCRIPT_METHODS(StatePropInstance)
