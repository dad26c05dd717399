// ActionMap's script methods.
#include "platformSDL/actionMap.h"

#include "console/console.h"
#include "console/sim.h"
#include "console/simSet.h"
#include "platform/platform.h"

namespace {

/// The node a script names by device and bind text; none prints the error
/// the three flag queries share.
const ActionMap::Node* findNamedNode(const ActionMap* map, const char* device, const char* text)
{
   // These are filled in only when both parsers succeed, so the && chain must keep findNode last.
   // The object type is parsed but takes no part in the lookup.
   U32 deviceType, deviceInst, modifiers, objectType, code;
   const ActionMap::Node* node = nullptr;
   if (ActionMap::getDeviceTypeAndInstance(device, deviceType, deviceInst) &&
       ActionMap::parseBindString(text, modifiers, objectType, code))
      node = map->findNode(deviceType, deviceInst, modifiers, code);
   if (!node)
      Con::errorf("The input event specified by %s %s is not in this action map!", device, text);
   return node;
}

} // namespace

// The counts include the method name and the object, which are dropped before the call, so
// processBind gets between 3 and 8 arguments, starting with the device.
ConsoleMethod(ActionMap, bind, void, 5, 10, "")
{
   object->processBind(argc - 2, argv + 2);
}

ConsoleMethod(ActionMap, bindCmd, void, 6, 6, "")
{
   object->processBindCmd(argv[2], argv[3], argv[4], argv[5]);
}

ConsoleMethod(ActionMap, unbind, void, 4, 4, "") { object->removeBinding(argv[2], argv[3]); }

ConsoleMethod(ActionMap, allowPass, void, 3, 3, "") { object->setAllowPass(strToBool(argv[2])); }

ConsoleMethod(ActionMap, push, void, 2, 2, "")
{
   if (SimSet* active = Sim::getActiveActionMapSet())
      active->pushObject(object);
   object->setFrozen(false);
}

// Presses still waiting for their release are forgotten, so one held while the map is popped
// cannot be matched by a release after a later push.
ConsoleMethod(ActionMap, pop, void, 2, 2, "")
{
   if (SimSet* active = Sim::getActiveActionMapSet())
      active->removeObject(object);
   object->clearBreaks();
}

ConsoleMethod(ActionMap, clearAndPop, void, 2, 2, "")
{
   if (SimSet* active = Sim::getActiveActionMapSet())
      active->removeObject(object);
   object->clearBreaks();
}

ConsoleMethod(ActionMap, freeze, void, 2, 2, "") { object->setFrozen(true); }

ConsoleMethod(ActionMap, unfreeze, void, 2, 2, "") { object->setFrozen(false); }

// Only membership of the set counts: a frozen map that is still on the stack is reported as
// active.
ConsoleMethod(ActionMap, isActive, bool, 2, 2, "")
{
   SimSet* active = Sim::getActiveActionMapSet();
   if (!active)
      return false;
   for (SimObject* member : *active)
      if (member == object)
         return true;
   return false;
}

ConsoleMethod(ActionMap, save, void, 2, 4, "")
{
   object->save(argc > 2 ? argv[2] : nullptr, argc > 3 && strToBool(argv[3]));
}

ConsoleMethod(ActionMap, getBinding, const char*, 3, 3, "")
{
   // The result is a flat list of tab-separated fields, device and bind text in turn, for example
   // "keyboard", "shift x", "mouse0", "button0". A script reads it two fields at a time.
   constexpr U32 ResultSize = 1024;
   char* result = Con::getReturnBuffer(ResultSize);
   result[0] = 0;
   U32 length = 0;
   for (const ActionMap::DeviceMap* map : object->getDeviceMaps())
   {
      char device[16];
      for (const ActionMap::Node& node : map->nodes)
      {
         // Command bindings carry no function name, so this test also keeps them out of the list.
         if (!node.function || strCompareNoCase(node.function, argv[2]) != 0)
            continue;
         char key[16];
         // A binding whose device or code has no text is left out as a whole, which keeps the
         // fields paired; the failing call prints the error.
         if (!ActionMap::getDeviceName(map->deviceType, map->deviceInst, device) ||
             !ActionMap::getKeyString(node.code, key))
            continue;
         char pair[256];
         strFormat(pair, sizeof(pair), "%s\t%s%s", device,
                   ActionMap::getModifierPrefix(node.modifiers), key);
         // Here length is below ResultSize, since the loop returns otherwise, so the unsigned
         // subtraction cannot wrap.
         if (length)
            length += U32(strFormat(result + length, ResultSize - length, "\t"));
         // The tab may have used the last place: 1023 + 1 gives 1024, which leaves no room for the
         // pair.
         if (length < ResultSize)
            length += U32(strFormat(result + length, ResultSize - length, "%s", pair));
         if (length >= ResultSize)
            return result;  // cut at 1023 characters
      }
   }
   return result;
}

ConsoleMethod(ActionMap, getCommand, const char*, 4, 4, "")
{
   U32 deviceType, deviceInst, modifiers, objectType, code;
   if (!ActionMap::getDeviceTypeAndInstance(argv[2], deviceType, deviceInst) ||
       !ActionMap::parseBindString(argv[3], modifiers, objectType, code))
      return "";
   // findNode can also answer with an any-key node, so the command returned may belong to a
   // binding made under another name.
   const ActionMap::Node* node = object->findNode(deviceType, deviceInst, modifiers, code);
   if (!node)
      return "";
   if (!(node->flags & ActionMap::BindCommand))
      return node->function ? node->function : "";
   // The 2 covers the tab and the terminator: commands of 7 and 0 characters need 9 bytes.
   U32 size = U32(strLength(node->makeCommand) + strLength(node->breakCommand) + 2);
   char* result = Con::getReturnBuffer(size);
   strFormat(result, size, "%s\t%s", node->makeCommand, node->breakCommand);
   return result;
}

ConsoleMethod(ActionMap, isInverted, bool, 4, 4, "")
{
   const ActionMap::Node* node = findNamedNode(object, argv[2], argv[3]);
   return node && (node->flags & ActionMap::Inverted);
}

ConsoleMethod(ActionMap, getScale, F32, 4, 4, "")
{
   const ActionMap::Node* node = findNamedNode(object, argv[2], argv[3]);
   // A missing binding and one without a scale both give 1, the neutral factor; only the missing
   // one prints an error.
   return node && (node->flags & ActionMap::HasScale) ? node->scale : 1.0f;
}

ConsoleMethod(ActionMap, getDeadZone, const char*, 4, 4, "")
{
   const ActionMap::Node* node = findNamedNode(object, argv[2], argv[3]);
   if (!node)
      return "";
   // A binding without a dead zone gives "0 0", so a script can tell it from a missing binding,
   // which gives "".
   if (!(node->flags & ActionMap::HasDeadZone))
      return "0 0";
   char* result = Con::getReturnBuffer(64);
   strFormat(result, 64, "%g %g", node->deadZoneBegin, node->deadZoneEnd);
   return result;
}
