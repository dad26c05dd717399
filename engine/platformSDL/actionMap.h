#pragma once
// ActionMap: a set of input bindings, made by script.
//
// A binding ties a device (keyboard, mouse n, joystick n, gamepad n), a
// modifier set and a key, button or axis code to either a script function,
// which receives the input's value, or a pair of script command texts run on
// press and release.  Bindings are written as bind texts: modifier words
// joined by "-" (shift, ctrl, alt or cmd, opt), a blank, and the key's name
// (a letter or digit, or a name from the key-name table such as "return",
// "button0", "xaxis"), for example "shift-ctrl x".
//
// Maps are stacked in the set "ActiveActionMapSet".  The game offers every
// input record to the first map (the global one, "GlobalActionMap") first;
// what it does not take goes, while another map is active and the topmost
// is not frozen, to the canvas and then down the stack from the top, each
// map passing it on only when its allowPass is set (dispatchInput).  A press
// that a map takes is remembered until its release, which then reaches the
// same binding whatever the modifiers are by then; a release is never
// consumed, so the canvas and lower maps see it too.
//
// A map writes itself out as script (save): the input-map file, which
// recreates the map when executed.

#include "console/simObject.h"
#include "platform/tVector.h"
#include "platform/types.h"

struct InputEvent;

class ActionMap : public SimObject
{
   typedef SimObject Parent;

public:
   enum NodeFlags : U32
   {
      HasScale = 0x02,
      HasDeadZone = 0x04,
      Inverted = 0x08,
      BindCommand = 0x10,
   };
   /// Room of a command text, terminator included.
   static constexpr U32 CommandSize = 64;

   /// One binding of a device map.
   struct Node
   {
      U32 modifiers = 0;  ///< both bits of every pair set
      U32 code = 0;       ///< key, button or axis code, or the any-key code
      U32 flags = 0;
      F32 deadZoneBegin = 0.0f;
      F32 deadZoneEnd = 0.0f;
      F32 scale = 1.0f;
      StringTableEntry function = nullptr;  ///< none for a command binding
      char makeCommand[CommandSize] = {};
      char breakCommand[CommandSize] = {};
   };

   /// The bindings of one device, in order of creation.
   struct DeviceMap
   {
      U32 deviceType = 0;
      U32 deviceInst = 0;
      Vector<Node> nodes;
   };

   /// A press waiting for its release, with what the binding was then.
   struct BreakEntry
   {
      U32 deviceType = 0;
      U32 deviceInst = 0;
      U32 code = 0;
      StringTableEntry function = nullptr;
      char breakCommand[CommandSize] = {};
      U32 flags = 0;
      F32 deadZoneBegin = 0.0f;
      F32 deadZoneEnd = 0.0f;
      F32 scale = 1.0f;
   };

   ActionMap() = default;
   ~ActionMap() override;

   SimGroup* getDefaultGroup() const override;
   DECLARE_CONOBJECT(ActionMap);

   // --- bind texts (actionMapText.cpp) ----------------------------------------------------

   /// "mouse%d", "keyboard", "joystick%d" or "gamepad%d" into a buffer of 16;
   /// any other type prints an error and gives false.
   static bool getDeviceName(U32 deviceType, U32 deviceInst, char* buffer);
   /// A text beginning with "keyboard", "mouse", "joystick" or "gamepad" (any
   /// case) and the instance number after it (0 when none or negative).
   static bool getDeviceTypeAndInstance(const char* text, U32& deviceType, U32& deviceInst);
   /// Modifiers (pairs set), object type and code of a bind text; false when
   /// it names no key.
   static bool parseBindString(const char* text, U32& modifiers, U32& objectType, U32& code);
   /// The code's key text into a buffer of 16; none prints an error.
   static bool getKeyString(U32 code, char* buffer);
   /// The modifier prefix ("shift ", "ctrl-opt ", ...) of a modifier set; ""
   /// for none, and for combinations of "cmd" with "opt".
   static const char* getModifierPrefix(U32 modifiers);
   /// The bind text of an input record in a script result buffer; "" when
   /// its code has no key text.
   static const char* getEventString(const InputEvent& event);
   /// Sets both bits of every pair that has one set (low byte only).
   static U32 normalizeModifiers(U32 modifiers);

   // --- bindings (actionMap.cpp) ----------------------------------------------------------

   /// The node of exactly these modifiers and code, made with the defaults
   /// (and its device map with it) when missing.
   Node* getNode(U32 deviceType, U32 deviceInst, U32 modifiers, U32 code);
   /// The node an input answers to: equal modifiers and code, or an any-key
   /// node for codes 33-126, the first in order.
   const Node* findNode(U32 deviceType, U32 deviceInst, U32 modifiers, U32 code) const;
   /// argv: device, bind text, [flags, [dead zone], [scale]], function.
   bool processBind(S32 argc, const char** argv);
   bool processBindCmd(const char* device, const char* text, const char* makeCommand,
                       const char* breakCommand);
   void removeBinding(const char* device, const char* text);
   /// Offers one input record to this map; true when the map consumed it.
   bool processAction(const InputEvent& event);

   /// The first active map's answer.
   static bool handleEventGlobal(const InputEvent& event);
   /// The active maps from the top down to the second, while each lets the
   /// record pass.
   static bool handleEvent(const InputEvent& event);
   /// The game's whole input order: the global map, then (while another map
   /// is active and the topmost is not frozen) the canvas, when one is given,
   /// then the stack.
   static void dispatchInput(const InputEvent& event, bool (*canvas)(const InputEvent&));

   /// The map as script: to the file (the user folder; absolute paths and
   /// ".." are refused), or without one to the console.
   bool save(const char* fileName, bool append);

   bool isFrozen() const { return mFrozen; }
   void setFrozen(bool frozen);
   bool getAllowPass() const { return mAllowPass; }
   void setAllowPass(bool allowPass) { mAllowPass = allowPass; }
   /// Forgets every press waiting for its release.
   void clearBreaks() { mBreakTable.clear(); }
   const Vector<DeviceMap*>& getDeviceMaps() const { return mDeviceMaps; }

private:
   DeviceMap* findDeviceMap(U32 deviceType, U32 deviceInst) const;
   /// The device and the bind text read; false (silently) when either fails.
   bool readBinding(const char* device, const char* text, U32& deviceType, U32& deviceInst,
                    U32& modifiers, U32& code) const;
   void enterBreak(const InputEvent& event, const Node& node);

   Vector<DeviceMap*> mDeviceMaps;
   Vector<BreakEntry> mBreakTable;
   bool mFrozen = false;
   bool mAllowPass = false;
};
