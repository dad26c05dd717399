// The Player's script methods, in the one order the class registers them
// (registration follows source order): the object's own, then animation,
// networking and the party identity.
#include "game/player.h"

#include "console/console.h"

ConsoleMethod(Player, setAsPC, void, 2, 2, "") { object->setAsPC(); }

ConsoleMethod(Player, isPC, bool, 2, 2, "") { return object->isPC(); }

ConsoleMethod(Player, getClientObject, const char*, 2, 2, "")
{
   Player* client = object->isGhost() ? object : object->getClientObject();
   if (!client)
      return "";
   char* text = Con::getReturnBuffer(16);
   strFormat(text, 16, "%d", S32(client->getId()));
   return text;
}

ConsoleMethod(Player, getActionCount, S32, 2, 2, "")
{
   PlayerData* data = object->getDataBlock();
   return data ? S32(data->actionCount) : 0;
}

ConsoleMethod(Player, getActionName, const char*, 3, 3, "")
{
   PlayerData* data = object->getDataBlock();
   const S32 index = strToInt(argv[2]);
   if (!data || index < 0 || U32(index) >= data->actionCount)
      return "";
   return data->actionList[index].name;
}

ConsoleMethod(Player, markContextIconsEnabled, void, 3, 3, "")
{
   object->markContextIconsEnabled(strToBool(argv[2]));
}

ConsoleMethod(Player, setOskel, void, 3, 3, "") { object->setOskel(strToBool(argv[2])); }

ConsoleMethod(Player, setPrane, void, 3, 3, "") { object->setPrane(strToBool(argv[2])); }

ConsoleMethod(Player, isOskel, bool, 2, 2, "") { return object->isOskel(); }

ConsoleMethod(Player, isPrane, bool, 2, 2, "") { return object->isPrane(); }
