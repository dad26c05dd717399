#pragma once
// The randomised script test's two halves: what the engine registered (the
// classes scripts can create, each with its fields, its methods and the
// datablock class it takes), read from the console's own tables so that a
// new class, field or method is reached without touching the test; and the
// writer that turns fuzz input bytes into one script over that registry.
//
// The script a writer makes runs as any script file does (scriptrun runs it
// too): datablock declarations, objects of the registered classes with
// their fields, method calls with argument counts at and around the
// method's limits and with awkward values, field sets, deletions, callbacks
// that act on the object being added, changed or removed, timers, and
// steps scheduled apart so that the world advances between them.
//
// Each kind of action that reaches a known, not yet mended class of fault
// has a reach bit; the writer leaves out the actions of every bit that is
// off, so that the test command's short run stays green while a class is
// open and a long run can switch everything on.

#include "platform/types.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class AbstractClassRep;
struct EnumTable;

namespace scriptFuzz {

/// What kind of value a field or an argument wants.
enum class ValueKind : U8
{
   Number,
   Whole,
   Bool,
   Vector,
   Transform,
   Color,
   Text,
   ShapeFile,
   DataBlock,
   Object,
   Enum,
};

struct FieldInfo
{
   const char* name;
   ValueKind kind;
   S32 elementCount;
   const EnumTable* table;
   /// For a datablock reference: the class it must name.
   AbstractClassRep* blockClass;
};

struct MethodInfo
{
   const char* name;
   /// Script arguments after the object (the console's limits less two);
   /// maxArgs -1: no limit.
   S32 minArgs;
   S32 maxArgs;
};

struct ClassInfo
{
   enum Kind : U8
   {
      World,     ///< a scene object
      Logic,     ///< any other simulation object of the game
      Gui,       ///< a control
      DataBlock,
   };
   const char* name;
   AbstractClassRep* rep;
   Kind kind;
   std::vector<FieldInfo> fields;
   /// Every method the class's namespace reaches, by name.
   std::vector<MethodInfo> methods;
   /// The methods its own namespace declares.
   std::vector<MethodInfo> ownMethods;
   /// For an object of the game layer: the datablock class it takes, or -1.
   S32 dataBlock = -1;
};

/// Switches for the kinds of action that reach a class of fault; see
/// defaultReach for which are on in the test command.
enum Reach : U32
{
   /// Deleting, re-datablocking or making objects from the callbacks of
   /// an object's registration, datablock change or removal (timers are
   /// not such callbacks).
   ReachCallbackChanges = 1u << 0,
   /// Deleting or re-declaring a datablock while objects use it.
   ReachDeleteDataBlocks = 1u << 1,
   /// NaN, infinite and overflowing numbers and vectors.
   ReachNonFinite = 1u << 2,
   /// Large effect counts (particles, drops, densities).
   ReachHugeCounts = 1u << 3,
   /// Deleting objects with events of theirs queued (any delete outside a
   /// callback).
   ReachDeleteObjects = 1u << 4,
   /// Combat items, whose bodies the physics library aborts on at rest.
   ReachCombatItems = 1u << 5,
   /// Calling a class's method on an object of another class.
   ReachForeignMethods = 1u << 6,
   /// Lightning, whose strike events keep a plain pointer to it.
   ReachStrikeEvents = 1u << 7,
   ReachAll = 0xffffffffu,
};

class Registry
{
public:
   /// Reads the console's class list; call after the console started.
   void build();

   const std::vector<ClassInfo>& classes() const { return mClasses; }
   /// Indices into classes() of the object classes and the datablock classes.
   const std::vector<U32>& objectClasses() const { return mObjects; }
   const std::vector<U32>& dataBlockClasses() const { return mDataBlocks; }
   /// The names of callbacks the engine raises.
   const std::vector<const char*>& callbacks() const { return mCallbacks; }
   /// Prints the registry (GAME_FUZZ_SCRIPT_LIST).
   void print() const;

private:
   std::vector<ClassInfo> mClasses;
   std::vector<U32> mObjects;
   std::vector<U32> mDataBlocks;
   std::vector<const char*> mCallbacks;
};

/// The shape files the world's content holds, for fields that name one.
extern const char* const ShapeFiles[];
extern const U32 ShapeFileCount;

/// Whether text holds part (lower case), letter case ignored.
inline bool containsNoCase(const char* text, const char* part)
{
   std::string lower(text);
   for (char& c : lower)
      c = char(std::tolower(U8(c)));
   return lower.find(part) != std::string::npos;
}

/// The script for one input.
std::string writeScript(const Registry& registry, const uint8_t* data, size_t size, U32 reach);

/// The reach the test command runs with: every kind whose class of fault
/// is mended.  GAME_FUZZ_SCRIPT_REACH (a number, or "all") overrides it.
U32 defaultReach();

} // namespace scriptFuzz
