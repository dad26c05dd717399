// GameBase's script methods: the datablock and the click contexts.
#include "game/gameBase.h"

#include "console/console.h"
#include "sim/contextMethods.h"
#include "platform/platform.h"

// Lets script read an object's datablock as an id, 0 for none, and bind another by lookup, where a
// failed lookup returns false before the old binding is touched.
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

CONTEXT_SCRIPT_METHODS(GameBase)
