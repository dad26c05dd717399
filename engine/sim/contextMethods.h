/*
 * Gives a scriptable class its click-context methods by expanding one macro into six console
 * methods. Each call from script converts its text arguments and, except for getMaxContexts,
 * passes them to the ContextInterface returned by the object. Datablock arguments are resolved by
 * ContextInterface::findScriptArgument before the list is touched, so a failed lookup prints its
 * error and leaves the slots unchanged.
 */
#pragma once
// The six click-context script methods of a class whose objects offer
// contexts (getContextInterface never null): addContext, setContext,
// removeContext, getNumContexts, getMaxContexts and getContext.  They change
// the list directly; the class sends it when its own field hook says so.
// Expand once, in the class's methods file:
//
//   CONTEXT_SCRIPT_METHODS(GameBase)

#include "console/console.h"
#include "platform/platform.h"
#include "sim/contextInterface.h"

// The script's own arguments start at argv[2], and the argument counts include the two entries
// before it. A slot of "-1" becomes 4294967295 as U32, which the list refuses with an error, and
// getContext then returns -1. The setContext method here cannot empty a slot, although the
// ContextInterface method can, because an unresolved datablock never reaches it; removeContext
// does that. The bool results of the list methods are dropped, so script sees a failure only as a
// console message. Lines joined by a backslash cannot carry a line comment, which would swallow
// the rest of the macro.
#define CONTEXT_SCRIPT_METHODS(className)                                                         \
   ConsoleMethod(className, addContext, void, 3, 3, "(ContextDatablock context)")                  \
   {                                                                                              \
      if (ContextDatablock* context = ContextInterface::findScriptArgument(argv[2]))              \
         object->getContextInterface()->addContextDatablock(context);                             \
   }                                                                                              \
   ConsoleMethod(className, setContext, void, 4, 4, "(int slot, ContextDatablock context)")        \
   {                                                                                              \
      if (ContextDatablock* context = ContextInterface::findScriptArgument(argv[3]))              \
         object->getContextInterface()->setContext(U32(strToInt(argv[2])), S32(context->getId())); \
   }                                                                                              \
   ConsoleMethod(className, removeContext, void, 3, 3, "(int id)")                                 \
   {                                                                                              \
      object->getContextInterface()->removeContext(strToInt(argv[2]));                            \
   }                                                                                              \
   ConsoleMethod(className, getNumContexts, S32, 2, 2, "()")                                       \
   {                                                                                              \
      return S32(object->getContextInterface()->getNumContexts());                                \
   }                                                                                              \
   ConsoleMethod(className, getMaxContexts, S32, 2, 2, "()")                                       \
   {                                                                                              \
      return S32(ContextInterface::MaxContexts);                                                  \
   }                                                                                              \
   ConsoleMethod(className, getContext, S32, 3, 3, "(int slot)")                                   \
   {                                                                                              \
      return object->getContextInterface()->getContext(U32(strToInt(argv[2])));                   \
   }
