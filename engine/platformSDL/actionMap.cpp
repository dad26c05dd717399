// ActionMap's bindings, their dispatch and the input-map file.
#include "platformSDL/actionMap.h"

#include "console/console.h"
#include "console/escapeSequences.h"
#include "console/gamePath.h"
#include "console/sim.h"
#include "console/simSet.h"
#include "core/fileStream.h"
#include "core/resourceFacade.h"
#include "core/stringTable.h"
#include "platform/gameInterface.h"
#include "platform/platform.h"
#include "platformSDL/platformInput.h"

#include <vector>

IMPLEMENT_CONOBJECT(ActionMap);

namespace {

// The codes an INPUT_ANYKEY binding answers to in findNode. Both ends count: 33 and 126 match, 32
// and 127 do not.
bool isAnyKeyCode(U32 code) { return code >= 33 && code <= 126; }

/// The axis and x/y POV codes: a command has no value to take from them.
bool isMoveCode(U32 code)
{
   // The range test relies on the axis codes from INPUT_XAXIS to INPUT_SLIDER being consecutive.
   // The POV codes lie outside that range and are tested one by one.
   return code == INPUT_XPOV || code == INPUT_YPOV ||
          (code >= INPUT_XAXIS && code <= INPUT_SLIDER) || code == INPUT_XPOV2 ||
          code == INPUT_YPOV2;
}

/// Copies a command text into its field: false when it does not fit.
bool setCommand(char (&field)[ActionMap::CommandSize], const char* command)
{
   // The comparison is >= because the terminating zero needs a place too: the longest text
   // accepted has CommandSize - 1 characters. A longer one is refused whole and the field keeps
   // what it held.
   if (strLength(command) >= ActionMap::CommandSize)
   {
      Con::errorf("ActionMap::processBindCmd: '%s' exceeds the command buffer length (%d)",
                  command, S32(ActionMap::CommandSize));
      return false;
   }
   strCopy(field, command);
   return true;
}

/// Inversion, scale and dead zone of a press or release: the value inside
/// the dead zone is 0.
F32 pressValue(F32 value, U32 flags, F32 scale, F32 begin, F32 end, bool rescale)
{
   // A press value is mirrored within 0 to 1, so 1 becomes 0 and 0.25 becomes 0.75. Moves are
   // inverted differently, by changing the sign in processAction.
   if (flags & ActionMap::Inverted)
      value = 1.0f - value;
   if (flags & ActionMap::HasScale)
      value *= scale;
   // The dead zone is tested last, so its bounds apply to the inverted and scaled value. With
   // scale 2 and a zone from 0 to 0.5, a raw 0.2 becomes 0.4 and then 0, while a raw 0.3 becomes
   // 0.6 and lies outside.
   if (flags & ActionMap::HasDeadZone)
   {
      if (value >= begin && value <= end)
         value = 0.0f;
      else if (rescale)
         value = value > 0.0f ? (value - begin) / (1.0f - begin) : (value + begin) / (1.0f - begin);
   }
   return value;
}

/// Whether a function name can stand unquoted in a script: letters, digits,
/// underscores and "::" between parts.
bool isPlainFunctionName(const char* name)
{
   // Null and empty names fail here, which lets save pass a node's function without checking it
   // first.
   if (!name || !name[0] || isDigitChar(U8(name[0])))
      return false;
   for (const char* c = name; *c; ++c)
   {
      // A colon is accepted only as one of a pair with something other than a colon after it:
      // "A::b" passes, while "A:b", "A::" and "A:::b" fail. The extra step of c skips the second
      // colon, which would otherwise be judged as the start of a new pair.
      if (*c == ':')
      {
         if (c[1] != ':' || c[2] == 0 || c[2] == ':')
            return false;
         ++c;
      }
      else if (!(isAlphaNumChar(U8(*c)) && U8(*c) < 128) && *c != '_')
         return false;
   }
   return true;
}

} // namespace

ActionMap::~ActionMap()
{
   // The device maps are allocated in getNode and owned by this object; their nodes go with them.
   for (DeviceMap* map : mDeviceMaps)
      delete map;
}

SimGroup* ActionMap::getDefaultGroup() const { return Sim::getActionMapGroup(); }

void ActionMap::setFrozen(bool frozen)
{
   // While frozen, processAction still claims events that have a binding but runs no script for
   // them, and dispatchInput stops after the global map if the frozen map is on top.
   mFrozen = frozen;
   if (frozen)
      clearBreaks();
}

// --- bindings -----------------------------------------------------------------------------

ActionMap::DeviceMap* ActionMap::findDeviceMap(U32 deviceType, U32 deviceInst) const
{
   for (DeviceMap* map : mDeviceMaps)
      if (map->deviceType == deviceType && map->deviceInst == deviceInst)
         return map;
   return nullptr;
}

// Finds the node for this device, modifiers and code, or creates it along with its device map.
// Modifiers are compared as given, so callers pass them normalized, as findNode expects them to be
// stored. The pointer leads into the vector's storage and holds only until nodes are added or
// removed.
ActionMap::Node* ActionMap::getNode(U32 deviceType, U32 deviceInst, U32 modifiers, U32 code)
{
   DeviceMap* map = findDeviceMap(deviceType, deviceInst);
   if (!map)
   {
      map = new DeviceMap;
      map->deviceType = deviceType;
      map->deviceInst = deviceInst;
      mDeviceMaps.push_back(map);
   }
   // A rebind gets the existing node with its old contents, so there is at most one node for a
   // pair of modifiers and code. Callers must set the fields they depend on instead of assuming a
   // fresh node.
   for (Node& node : map->nodes)
      if (node.modifiers == modifiers && node.code == code)
         return &node;
   Node node;
   node.modifiers = modifiers;
   node.code = code;
   map->nodes.push_back(node);
   return &map->nodes.last();
}

const ActionMap::Node* ActionMap::findNode(U32 deviceType, U32 deviceInst, U32 modifiers,
                                           U32 code) const
{
   const DeviceMap* map = findDeviceMap(deviceType, deviceInst);
   if (!map)
      return nullptr;
   // Stored modifiers went through the same normalization when bound; without it here, an event's
   // raw modifier bits could miss a matching node.
   U32 wanted = normalizeModifiers(modifiers);
   for (const Node& node : map->nodes)
   {
      if (node.modifiers != wanted)
         continue;
      // The first match in binding order wins. An INPUT_ANYKEY node bound earlier therefore takes
      // a key before a node for that exact key bound later.
      if (node.code == code || (node.code == INPUT_ANYKEY && isAnyKeyCode(code)))
         return &node;
   }
   return nullptr;
}

// Reads a device and key text the way the bind functions do, but reports nothing on failure. When
// it returns false, some of the outputs may already have been written and must not be used.
bool ActionMap::readBinding(const char* device, const char* text, U32& deviceType,
                            U32& deviceInst, U32& modifiers, U32& code) const
{
   U32 objectType;
   if (!getDeviceTypeAndInstance(device, deviceType, deviceInst) ||
       !parseBindString(text, modifiers, objectType, code))
      return false;
   modifiers = normalizeModifiers(modifiers);
   return true;
}

// The arguments are device, key text, optional flag letters, a dead zone if D is given, a scale if
// S or R is given, and the function name. The node is touched only after they have all been
// checked, so a refused bind leaves existing bindings as they were.
bool ActionMap::processBind(S32 argc, const char** argv)
{
   U32 deviceType, deviceInst, modifiers, objectType, code;
   if (!getDeviceTypeAndInstance(argv[0], deviceType, deviceInst))
   {
      Con::printf("processBind: unknown device: %s", argv[0]);
      return false;
   }
   if (!parseBindString(argv[1], modifiers, objectType, code))
   {
      Con::printf("Could not create a description for binding: %s", argv[1]);
      return false;
   }

   U32 flags = 0;
   F32 begin = 0.0f, end = 0.0f, scale = 1.0f;
   S32 next = 2;
   if (argc > 3)
   {
      for (const char* letter = argv[2]; *letter; ++letter)
      {
         switch (*letter)
         {
         case 'D':
         case 'd':
            flags |= HasDeadZone;
            break;
         case 'I':
         case 'i':
            flags |= Inverted;
            break;
         case 'R':
         case 'r':
         case 'S':
         case 's':
            flags |= HasScale;
            break;
         // Unknown letters are ignored and do not count towards the expected number of arguments.
         default:
            break;
         }
      }
      // The function must be the last argument, after one value for each
      // flag that takes one.
      S32 expected = 4 + ((flags & HasDeadZone) ? 1 : 0) + ((flags & HasScale) ? 1 : 0);
      // For the letters "SD" the expected count is 4 + 1 + 1 = 6: the dead zone is argument 3, the
      // scale 4 and the function 5. The dead zone comes before the scale whatever the order of the
      // letters.
      if (argc != expected)
      {
         Con::printf("Improperly specified bind for key: %s", argv[2]);
         return false;
      }
      next = 3;
      if (flags & HasDeadZone)
      {
         // Both bounds come from one argument, such as "-0.1 0.1". If two numbers cannot be read,
         // the zone shrinks to the single value 0.
         if (strScan(argv[next], "%g %g", &begin, &end) != 2)
            begin = end = 0.0f;
         ++next;
      }
      if (flags & HasScale)
         scale = strToFloat(argv[next++]);
   }
   else if (argc != 3)
      return false;

   Node* node = getNode(deviceType, deviceInst, normalizeModifiers(modifiers), code);
   node->flags = flags;
   node->deadZoneBegin = begin;
   node->deadZoneEnd = end;
   node->scale = scale;
   // The node stores the interned pointer and does not own it, so nodes can be copied byte by byte
   // and argv need not outlive the call.
   node->function = StringTable->insert(argv[next]);
   return true;
}

bool ActionMap::processBindCmd(const char* device, const char* text, const char* makeCommand,
                               const char* breakCommand)
{
   U32 deviceType, deviceInst, modifiers, objectType, code;
   if (!getDeviceTypeAndInstance(device, deviceType, deviceInst))
   {
      Con::printf("processBindCmd: unknown device: %s", device);
      return false;
   }
   if (!parseBindString(text, modifiers, objectType, code))
   {
      Con::printf("Could not create a description for binding: %s", text);
      return false;
   }
   if (isMoveCode(code))
   {
      Con::warnf("ActionMap::processBindCmd - Cannot use 'bindCmd' with a move event type. "
                 "Use 'bind' instead.");
      return false;
   }

   Node* node = getNode(deviceType, deviceInst, normalizeModifiers(modifiers), code);
   node->flags = BindCommand;
   // The null function is what makes a release run breakCommand: processAction looks at the
   // function first and turns to the command only when there is none.
   node->function = nullptr;
   node->deadZoneBegin = node->deadZoneEnd = 0.0f;
   node->scale = 1.0f;
   return setCommand(node->makeCommand, makeCommand) &&
          setCommand(node->breakCommand, breakCommand);
}

void ActionMap::removeBinding(const char* device, const char* text)
{
   U32 deviceType, deviceInst, modifiers, code;
   if (!readBinding(device, text, deviceType, deviceInst, modifiers, code))
      return;
   DeviceMap* map = findDeviceMap(deviceType, deviceInst);
   if (!map)
      return;
   // Goes from the end so that an erase shifts only nodes already visited. The test i-- > 0
   // compares before it decrements, which ends the unsigned loop correctly at index 0 and for an
   // empty list.
   for (U32 i = map->nodes.size(); i-- > 0;)
      if (map->nodes[i].modifiers == modifiers && map->nodes[i].code == code)
         map->nodes.erase(i);
}

// --- dispatch -------------------------------------------------------------------------------

void ActionMap::enterBreak(const InputEvent& event, const Node& node)
{
   // Entries are matched by device and code without modifiers, so letting go of a modifier before
   // the key still finds the entry made by the press. A repeated press overwrites its entry
   // instead of adding a second one.
   BreakEntry* entry = nullptr;
   for (BreakEntry& existing : mBreakTable)
   {
      if (existing.deviceType == event.deviceType && existing.deviceInst == event.deviceInst &&
          existing.code == event.objInst)
      {
         entry = &existing;
         break;
      }
   }
   if (!entry)
   {
      mBreakTable.push_back(BreakEntry());
      entry = &mBreakTable.last();
   }
   entry->deviceType = event.deviceType;
   entry->deviceInst = event.deviceInst;
   entry->code = event.objInst;
   // The entry is a copy, not a pointer to the node, so rebinding the key while it is held does
   // not change what its release runs.
   entry->function = node.function;
   strCopy(entry->breakCommand, node.breakCommand);
   entry->flags = node.flags;
   entry->deadZoneBegin = node.deadZoneBegin;
   entry->deadZoneEnd = node.deadZoneEnd;
   entry->scale = node.scale;
}

// Runs the binding for one event and returns whether the event is used up. Presses and moves that
// have a binding are, even when nothing is bound to run; releases are not.
bool ActionMap::processAction(const InputEvent& event)
{
   // The exact modifiers first, then none; a mouse axis carries its code as
   // its object type.
   const Node* found = findNode(event.deviceType, event.deviceInst, event.modifier, event.objInst);
   // A key bound without modifiers thus still works while one is held, unless the exact
   // combination has a binding of its own, which was tried first.
   if (!found && event.modifier != 0)
      found = findNode(event.deviceType, event.deviceInst, 0, event.objInst);
   if (!found && event.deviceType == MouseDeviceType)
   {
      found = findNode(event.deviceType, event.deviceInst, event.modifier, event.objType);
      if (!found && event.modifier != 0)
         found = findNode(event.deviceType, event.deviceInst, 0, event.objType);
   }
   if (!found)
      return false;
   // This comes after the lookup, so a frozen map holds back only the events it has a binding for;
   // others are reported as not handled.
   if (mFrozen)
      return true;
   // The bound script may delete this map or bind more keys to it (moving
   // its nodes): the binding is copied, and the map is asked after.
   const Node copy = *found;
   const Node* node = &copy;

   char value[32];
   // Scripts get the masked bit itself as a number, so a repeat is some nonzero value, not
   // necessarily 1.
   const char* repeatBit = Con::getIntArg(S32(event.modifier & InputModPadRepeat));
   switch (event.action)
   {
   case InputActionMake:
   {
      F32 v = pressValue(event.fValue, node->flags, node->scale, node->deadZoneBegin,
                         node->deadZoneEnd, true);
      // The result tells whether this map still exists after the script. Everything the script
      // call needs comes from the local copy of the node, and members are touched again only when
      // alive is true.
      const bool alive = Sim::survives(this, [&] {
         if (node->flags & BindCommand)
         {
            if (node->makeCommand[0])
               Con::evaluate(node->makeCommand);
         }
         else if (node->function && node->function[0])
         {
            strFormat(value, sizeof(value), "%g", v);
            Con::executef(node->function, value, repeatBit);
         }
      });
      // The break entry is made after the press script has run, and from the copied node, so the
      // release belongs to the binding that was pressed even if the script rebound the key.
      if (alive)
         enterBreak(event, *node);
      return true;
   }
   case InputActionMove:
   {
      // Nodes made by processBindCmd have no function, so a move that reaches one is claimed
      // without running anything.
      if (!node->function || !node->function[0])
         return true;
      F32 v = event.fValue;
      // A move value can have either sign, so inversion negates it: 0.25 becomes -0.25, where a
      // press would give 0.75.
      if (node->flags & Inverted)
         v = -v;
      if (node->flags & HasScale)
         v *= node->scale;
      // Mouse moves skip the dead zone. For other devices, values inside it become 0 but the
      // script is still called, so it learns that the axis is back at rest.
      if (event.deviceType != MouseDeviceType && (node->flags & HasDeadZone) &&
          v >= node->deadZoneBegin && v <= node->deadZoneEnd)
         v = 0.0f;
      strFormat(value, sizeof(value), "%g", v);
      Con::executef(node->function, value, repeatBit);
      return true;
   }
   case InputActionBreak:
   {
      for (U32 i = 0; i < mBreakTable.size(); ++i)
      {
         const BreakEntry& found = mBreakTable[i];
         if (found.deviceType != event.deviceType || found.deviceInst != event.deviceInst ||
             found.code != event.objInst)
            continue;
         // The entry is copied and erased before its script runs. The erase moves later entries
         // into this slot, and the script may change the table or delete the map, so the reference
         // into the table cannot be used past this point.
         BreakEntry entry = found;
         mBreakTable.erase(i);
         // Uses the flags and scale stored at the press. The last argument is false, so a value
         // outside the dead zone is not stretched as it is for a press.
         F32 v = pressValue(event.fValue, entry.flags, entry.scale, entry.deadZoneBegin,
                            entry.deadZoneEnd, false);
         if (entry.function)
         {
            if (entry.function[0])
            {
               strFormat(value, sizeof(value), "%g", v);
               Con::executef(entry.function, value);
            }
         }
         else if (entry.breakCommand[0])
            Con::evaluate(entry.breakCommand);
         // Leaving the loop here is required: the script may have deleted this map, and another
         // turn would read mBreakTable again.
         break;
      }
      // A release goes on to the canvas and the maps below.
      return false;
   }
   default:
      return false;
   }
}

bool ActionMap::handleEventGlobal(const InputEvent& event)
{
   SimSet* active = Sim::getActiveActionMapSet();
   if (!active || active->size() == 0)
      return false;
   // The global map is the one at the bottom of the active set. If that first object is not an
   // ActionMap, the cast gives null and the event counts as not handled.
   ActionMap* global = dynamic_cast<ActionMap*>(active->first());
   return global && global->processAction(event);
}

bool ActionMap::handleEvent(const InputEvent& event)
{
   SimSet* active = Sim::getActiveActionMapSet();
   // With fewer than two objects there is at most the global map, which dispatchInput has already
   // tried. The check also keeps size() - 1 below from wrapping round on an empty set.
   if (!active || active->size() < 2)
      return false;
   // Top down, never back to the global map at the bottom.  A bound script
   // may push, pop or delete maps: the walk goes over the maps as they were,
   // skipping any that went; a map that deleted itself passes as it was set
   // to before its script ran.
   std::vector<SimObjectPtr<ActionMap>> maps;
   maps.reserve(active->size() - 1);
   for (U32 i = active->size() - 1; i >= 1; --i)
      if (ActionMap* map = dynamic_cast<ActionMap*>((*active)[i]))
         maps.emplace_back(map);
   for (const SimObjectPtr<ActionMap>& map : maps)
   {
      if (!map)
         continue;
      const bool passBefore = map->mAllowPass;
      if (map->processAction(event))
         return true;
      // The pointer reads as null once the map is gone, and then the value saved before the script
      // decides. A map that does not allow passing ends the walk, so the maps below it never see
      // the event.
      if (!(map ? map->mAllowPass : passBefore))
         return false;
   }
   return false;
}

// Gives an event to the global map, then the canvas, then the other active maps from the top down,
// and stops at the first that takes it.
void ActionMap::dispatchInput(const InputEvent& event, bool (*canvas)(const InputEvent&))
{
   if (handleEventGlobal(event))
      return;
   SimSet* active = Sim::getActiveActionMapSet();
   if (!active || active->size() < 2)
      return;
   // The top map is the last in the set. When it is frozen, neither the canvas nor any map below
   // gets the event.
   ActionMap* top = dynamic_cast<ActionMap*>(active->last());
   if (top && top->mFrozen)
      return;
   // The canvas callback may be null, in which case events go straight on to the maps.
   if (canvas && canvas(event))
      return;
   handleEvent(event);
}

// --- the input-map file -----------------------------------------------------------------------

bool ActionMap::save(const char* fileName, bool append)
{
   FileStream stream;
   // Without a file name nothing is opened, and the bindings are printed to the console in the
   // same form by the loop below.
   if (fileName)
   {
      char path[1024];
      if (!Con::expandGamePath(path, sizeof(path), fileName, "ActionMap::save"))
         return false;
      if (!ResourceFacade::openFileForWrite(stream, path,
                                            append ? FileStream::ModeAppend
                                                   : FileStream::ModeWrite))
      {
         Con::errorf("Unable to open file '%s' for writing.", path);
         return false;
      }
   }
   // Writes the characters without their terminating zero, then a newline, so the file stays plain
   // script text.
   auto writeLine = [&](const char* line) {
      stream.write(U32(strLength(line)), line);
      stream.write(U8('\n'));
   };

   const char* name = getName() ? getName() : "";
   char line[1024];
   if (fileName)
   {
      if (!append)
         writeLine("// Vextor Input Map File");
      // Running the file replaces a map of the same name: the old object is deleted before the new
      // one is created, so its bindings do not mix with the saved ones.
      strFormat(line, sizeof(line), "if (isObject(%s)) %s.delete();", name, name);
      writeLine(line);
      strFormat(line, sizeof(line), "new ActionMap(%s);", name);
      writeLine(line);
   }

   for (const DeviceMap* map : mDeviceMaps)
   {
      char device[16];
      // Devices that have no name cannot be written in a form the bind functions could read back,
      // so their bindings are left out. The same goes for keys without a text below.
      if (!getDeviceName(map->deviceType, map->deviceInst, device))
         continue;
      for (const Node& node : map->nodes)
      {
         char key[16];
         if (!getKeyString(node.code, key))
            continue;
         bool command = (node.flags & BindCommand) != 0;
         // The file is run later: a function name that is no plain script
         // name would be written unquoted into it as code.
         if (fileName && !command && !isPlainFunctionName(node.function))
         {
            Con::errorf("ActionMap::save: the binding %s \"%s%s\" is not saved: \"%s\" is not a "
                        "plain function name",
                        device, getModifierPrefix(node.modifiers), key,
                        node.function ? node.function : "");
            continue;
         }

         // length counts the characters each format asks for, including those that did not fit. A
         // total of sizeof(line) or more therefore marks a cut line, which is tested once at the
         // end.
         U32 length = U32(strFormat(line, sizeof(line), "%s.%s(%s, \"%s%s\"", name,
                                    command ? "bindCmd" : "bind", device,
                                    getModifierPrefix(node.modifiers), key));
         auto add = [&](const char* format, auto... args) {
            // Once the line is full, nothing more is added; otherwise sizeof(line) - length would
            // wrap round to a huge size and the write would start past the buffer.
            if (length < sizeof(line))
               length += U32(strFormat(line + length, sizeof(line) - length, format, args...));
         };
         if (node.flags & (HasScale | HasDeadZone | Inverted))
            add(", %s%s%s", (node.flags & HasScale) ? "S" : "",
                (node.flags & HasDeadZone) ? "D" : "", (node.flags & Inverted) ? "I" : "");
         // Values follow in the order processBind reads them, dead zone before scale. A zone of
         // -0.1 to 0.1 with scale 2 adds , SD, "-0.1 0.1", 2 before the function name.
         if (node.flags & HasDeadZone)
            add(", \"%g %g\"", node.deadZoneBegin, node.deadZoneEnd);
         if (node.flags & HasScale)
            add(", %g", node.scale);
         if (command)
         {
            for (const char* text : {node.makeCommand, node.breakCommand})
            {
               // Leaves room for each character to grow to four when escaped, plus the terminating
               // zero.
               char escaped[CommandSize * 4 + 1];
               // In a file the command stands inside a quoted string, so quotes and control
               // characters in it must be escaped to read back as the same text. The console
               // listing shows it as it was bound.
               if (fileName)
                  expandEscapeSequences(escaped, text);
               else
                  strCopy(escaped, text);
               add(", \"%s\"", escaped);
            }
         }
         else
            add(", %s", node.function ? node.function : "");
         add("%s", ");");
         if (length >= sizeof(line))
         {
            // A cut line would break the file: leave the binding out.
            Con::errorf("ActionMap::save: the binding %s \"%s%s\" is too long to be saved",
                        device, getModifierPrefix(node.modifiers), key);
            continue;
         }
         if (fileName)
            writeLine(line);
         else
            Con::printf("%s", line);
      }
   }
   // Bindings that were left out do not make the result false; only a path that cannot be expanded
   // or a file that cannot be opened does.
   return true;
}
