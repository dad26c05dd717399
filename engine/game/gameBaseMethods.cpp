// GameBase's script methods: the datablock and the click contexts.
#include "game/gameBase.h"

#include "console/console.h"
#include "platform/platform.h"

ConsoleMethod(GameBase, getDataBlock, S32, 2, 2, "()")
{
   return object->getDataBlock() ? S32(object->getDataBlock()->getId()) : 0;
}

ConsoleMethod(GameBase, setDataBlock, bool, 3, 3, "(DataBlock db)")
{
   GameBaseData* block = nullptr;
   if (!Sim::findObject(argv[2], block))
   {
      Con::errorf("Could not find data block \"%s\"", argv[2]);
      return false;
   }
   return object->setDataBlock(block);
}

namespace {

/// The context datablock a script argument names, or null after the error
/// that names the argument read as a number.
ContextDatablock* findContextArgument(const char* text)
{
   ContextDatablock* context = nullptr;
   if (!Sim::findObject(text, context))
      Con::errorf("Object: %d is not a ContextDatablock", strToInt(text));
   return context;
}

} // namespace

ConsoleMethod(GameBase, addContext, void, 3, 3, "(ContextDatablock context)")
{
   if (ContextDatablock* context = findContextArgument(argv[2]))
      object->getContextInterface()->addContextDatablock(context);
}

ConsoleMethod(GameBase, setContext, void, 4, 4, "(int slot, ContextDatablock context)")
{
   if (ContextDatablock* context = findContextArgument(argv[3]))
      object->getContextInterface()->setContext(U32(strToInt(argv[2])), S32(context->getId()));
}

ConsoleMethod(GameBase, removeContext, void, 3, 3, "(int id)")
{
   object->getContextInterface()->removeContext(strToInt(argv[2]));
}

ConsoleMethod(GameBase, getNumContexts, S32, 2, 2, "()")
{
   return S32(object->getContextInterface()->getNumContexts());
}

ConsoleMethod(GameBase, getMaxContexts, S32, 2, 2, "()") { return S32(ContextInterface::MaxContexts); }

ConsoleMethod(GameBase, getContext, S32, 3, 3, "(int slot)")
{
   return object->getContextInterface()->getContext(U32(strToInt(argv[2])));
}
