// The script writer: fuzz input bytes, read one choice at a time, become
// one script over the registry.
//
// A choice reads one byte (two for more than 256 ways) and takes it modulo
// the number of ways; past the end every choice is 0, and the writer stops
// adding actions.  So a short input is a short script, and changing one
// byte changes one choice.
//
// The script keeps its objects in twelve slots, $fzO0 .. $fzO11 (named
// FzO0 .. FzO11 unless made unnamed), and its datablocks in twelve more,
// FzD0 .. FzD11 with their ids in $fzD0 .. $fzD11.  A slot keeps the id of
// what it held after that was deleted, so later actions name deleted
// objects and objects of other classes as they come.  The writer tracks
// which class each slot was given, to pick that class's methods and
// fields; what the script does at run time may differ, and that is the
// point.
//
// Layout of the script: the callbacks, timers and later steps as functions
// first; then the world every input starts from (a local connection that
// ghosts, a floor); then the first step's actions; then each later step
// scheduled at its time.
#include "scriptFuzz.h"

#include "console/consoleObject.h"
#include "console/consoleTypes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

namespace scriptFuzz {

const char* const ShapeFiles[] = {"shapes/box.dts", "shapes/man.dts", "shapes/floor.dts"};
const U32 ShapeFileCount = U32(std::size(ShapeFiles));

namespace {

constexpr U32 ObjectSlots = 12;
constexpr U32 BlockSlots = 12;
constexpr U32 MaxActions = 64;
constexpr U32 MaxFunctions = 12;
constexpr U32 MaxBodyActions = 4;

/// Callbacks most classes raise, chosen more often than the rest.
const char* const CommonCallbacks[] = {
   "onAdd",         "onRemove",        "onNewDataBlock", "onEnterTrigger", "onLeaveTrigger",
   "onTickTrigger", "onTrigger",       "onEndSequence",  "onDamage",       "onReachDestination",
   "onWake",        "onSleep",         "onStateChange",  "onConnect",      "onMount",
};

const char* const FiniteNumbers[] = {"0",   "1",    "-1",   "2",  "0.5",   "-0.5", "3",
                                     "10",  "100",  "0.01", "-10", "1000", "16",   "0.25"};
const char* const WildNumbers[] = {"nan", "inf", "-inf", "1e30", "-1e30", "1e20", "3.5e38", "1e-40"};
const char* const HugeCounts[] = {"2147483647", "-2147483648", "4294967295", "2000",
                                  "100000",     "1e9",         "65536"};
const char* const FiniteVectors[] = {"0 0 0", "1 2 3",  "0 0 1", "-1 -1 -1", "5 5 0",   "0 0 10",
                                     "2 0 0", "0 -3 0", "1",     "1 1",      "0 0 0 0", ""};
const char* const WildVectors[] = {"nan nan nan", "1e20 0 0",          "inf 0 0", "0 0 nan",
                                   "-1e30 0 0",   "1e30 1e30 1e30"};
const char* const FiniteTransforms[] = {"0 0 0 1 0 0 0", "1 2 0 0 0 1 1.57", "0 0 5 1 0 0 3.14",
                                        "0 0 1 0 0 1 0", "3 3 0"};
const char* const WildTransforms[] = {"nan 0 0 0 0 1 0", "0 0 0 nan nan nan nan", "0 0 0 0 0 0 0",
                                      "1e30 0 0 0 0 1 1e30"};
const char* const FiniteColors[] = {"1 0 0 1", "0 0 0 0", "1 1 1", "255 255 255 255", "-1 2 0.5 1"};
const char* const Texts[] = {"",      "x",      "fire", "idle", "root",   "run",  "attack",
                             "death", "walk",   "0",    "  ",   "a b c",  "%",    "FzO1",
                             "FzD1",  "mount0", "eye",  "lid",  "$fzLong", "$fzHuge"};
const char* const Positions[] = {"0 0 0", "2 0 0", "0 2 1", "0 0 5", "-3 1 0", "1 1 0.5", "10 0 0"};
/// Milliseconds between steps, and of timers.
const char* const Delays[] = {"0", "1", "16", "32", "50", "100", "250", "500", "1000", "2500"};

class Choices
{
public:
   Choices(const uint8_t* data, size_t size) : mData(data), mSize(size) {}

   U32 pick(U32 ways)
   {
      if (ways <= 1)
         return 0;
      U32 value = 0;
      for (U32 bytes = ways > 256 ? 2 : 1; bytes; --bytes)
         value = value << 8 | (mAt < mSize ? mData[mAt++] : 0);
      return value % ways;
   }
   bool chance(U32 oneIn) { return pick(oneIn) == 0; }
   bool done() const { return mAt >= mSize; }

   template <class T, size_t N>
   T from(const T (&list)[N])
   {
      return list[pick(U32(N))];
   }
   const char* from(std::initializer_list<const char*> list)
   {
      return list.begin()[pick(U32(list.size()))];
   }

private:
   const uint8_t* mData;
   size_t mSize;
   size_t mAt = 0;
};

std::string quote(const char* text)
{
   if (!std::strncmp(text, "$fz", 3) || !std::strncmp(text, "%a", 2))
      return text; // a variable of the script
   std::string out = "\"";
   for (const char* p = text; *p; ++p)
   {
      if (*p == '"' || *p == '\\')
         out += '\\';
      out += *p;
   }
   return out + '"';
}

/// Methods that delete their object or objects it holds.
bool deletes(const MethodInfo& method)
{
   for (const char* name : {"delete", "clearAndDelete", "deleteSelection"})
      if (!std::strcmp(method.name, name))
         return true;
   return false;
}

std::string slotName(const char* prefix, U32 slot) { return prefix + std::to_string(slot); }

class Writer
{
public:
   Writer(const Registry& registry, const uint8_t* data, size_t size, U32 reach)
       : mReg(registry), mIn(data, size), mReach(reach)
   {
   }

   std::string write();

private:
   /// Where actions go while they are written.
   struct Body
   {
      std::string text;
      std::string indent;
      /// Callback parameters (%a0 .. %a3) may be named.
      bool inCallback = false;
      /// A timer's body: the engine is not in the middle of anything.
      bool timer = false;
      /// The callback's first parameter is a datablock of this class (or -1).
      S32 thisClass = -1;
   };

   bool on(U32 bit) const { return (mReach & bit) != 0; }
   /// The reach bit a delete of an object of that class needs here.
   static U32 deleteBit(const Body& body, const ClassInfo& of)
   {
      if (of.kind == ClassInfo::DataBlock)
         return ReachDeleteDataBlocks;
      return body.inCallback && !body.timer ? ReachCallbackChanges : ReachDeleteObjects;
   }
   const ClassInfo& info(S32 index) const { return mReg.classes()[U32(index)]; }

   // values
   std::string number(bool whole);
   std::string value(ValueKind kind, const FieldInfo* field, Body& body);
   std::string blockRef(AbstractClassRep* blockClass);
   std::string objectRef(Body& body);
   std::string anyArgument(Body& body);

   // actions
   void action(Body& body);
   void declareBlock(Body& body, S32 wanted);
   void createObject(Body& body);
   void callMethod(Body& body);
   void callForeignMethod(Body& body);
   void setField(Body& body);
   void deleteSomething(Body& body);
   void defineCallback();
   void defineTimer(Body& body);
   void scheduleMethod(Body& body);
   void nextStep();

   void fields(const ClassInfo& cls, Body& body, std::string& out, U32 count);
   void arguments(const MethodInfo& method, Body& body, std::string& out);
   S32 pickObjectClass();
   S32 pickBlockClass();
   S32 blockFor(AbstractClassRep* blockClass);
   U32 pickSlot(const S32* slots, U32 count);
   std::string target(Body& body, S32& cls, bool* anyValue = nullptr);
   bool allowed(const ClassInfo& cls) const;
   void line(Body& body, const std::string& text) { body.text += body.indent + text + "\n"; }

   const Registry& mReg;
   Choices mIn;
   U32 mReach;
   S32 mObjects[ObjectSlots];
   S32 mBlocks[BlockSlots];
   U32 mActions = 0;
   U32 mFunctions = 0;
   std::string mDefinitions;
   Body mFirst;
   std::string mSchedules;
   Body mStep;
   U32 mStepIndex = 0;
   U32 mStepTime = 0;
   /// While the arguments of a method that takes datablocks are written.
   bool mBlockArguments = false;
};

/// Classes (and their subclasses) whose objects reach a class of fault by
/// merely being made, with the reach bit that lets the writer make them.
struct GatedClass
{
   const char* name;
   U32 bit;
};
const GatedClass GatedClasses[] = {
   {"CombatItem", ReachCombatItems},      {"CombatItemData", ReachCombatItems},
   {"Lightning", ReachStrikeEvents},      {"LightningData", ReachStrikeEvents},
   {"WeatherLightning", ReachStrikeEvents}, {"WeatherLightningData", ReachStrikeEvents},
};

bool Writer::allowed(const ClassInfo& cls) const
{
   for (AbstractClassRep* rep = cls.rep; rep; rep = rep->getParentClass())
      for (const GatedClass& gated : GatedClasses)
         if (!on(gated.bit) && !std::strcmp(rep->getClassName(), gated.name))
            return false;
   return true;
}

std::string Writer::number(bool whole)
{
   U32 way = mIn.pick(8);
   if (way == 0 && on(ReachNonFinite) && !whole)
      return quote(mIn.from(WildNumbers));
   if (way == 1 && on(ReachHugeCounts))
      return quote(mIn.from(HugeCounts));
   const char* text = mIn.from(FiniteNumbers);
   if (whole && std::strchr(text, '.'))
      text = "4";
   return quote(text);
}

/// Mostly a slot that was given something, now and then any.
U32 Writer::pickSlot(const S32* slots, U32 count)
{
   U32 filled = 0;
   for (U32 i = 0; i < count; ++i)
      filled += slots[i] >= 0;
   if (!filled || mIn.chance(8))
      return mIn.pick(count);
   U32 nth = mIn.pick(filled);
   for (U32 i = 0; i < count; ++i)
      if (slots[i] >= 0 && nth-- == 0)
         return i;
   return 0;
}

S32 Writer::blockFor(AbstractClassRep* blockClass)
{
   for (U32 slot = 0; slot < BlockSlots; ++slot)
      if (mBlocks[slot] >= 0 && (!blockClass || info(mBlocks[slot]).rep->isClass(blockClass)))
         return S32(slot);
   return -1;
}

std::string Writer::blockRef(AbstractClassRep* blockClass)
{
   switch (mIn.pick(8))
   {
   case 0: return quote(slotName("FzD", mIn.pick(BlockSlots)).c_str());
   case 1: return "$" + slotName("fzD", mIn.pick(BlockSlots));
   case 2: return quote(mIn.chance(2) ? "" : "0");
   default:
   {
      // A block of the wanted class when one is declared, else any.
      S32 slot = blockFor(blockClass);
      if (slot < 0)
         slot = S32(mIn.pick(BlockSlots));
      return quote(slotName("FzD", U32(slot)).c_str());
   }
   }
}

std::string Writer::objectRef(Body& body)
{
   // An object handed to a method may end up in a group that is deleted
   // with its members: a datablock (or the root group, which holds them
   // all) is handed only where deleting datablocks in use is reached.
   const bool blocks = on(ReachDeleteDataBlocks) || mBlockArguments;
   U32 way = mIn.pick(body.inCallback ? 10 : 8);
   switch (way)
   {
   case 0:
      if (!blocks)
         return quote(mIn.from({"FzClient", "LocalClientConnection", "FzFloor"}));
      return quote(mIn.from({"FzClient", "LocalClientConnection", "RootGroup", "FzFloor"}));
   case 1: return quote(mIn.from({"0", "-1", "999999", ""}));
   case 2: return quote(slotName("FzO", mIn.pick(ObjectSlots)).c_str());
   case 3:
      if (blocks)
         return blockRef(nullptr);
      [[fallthrough]];
   case 8:
   case 9:
      if (body.inCallback)
      {
         // A datablock's callbacks take the block first.
         U32 param = mIn.pick(4);
         if (!blocks && body.thisClass >= 0 && param == 0)
            param = 1;
         return "%a" + std::to_string(param);
      }
      [[fallthrough]];
   default: return "$" + slotName("fzO", pickSlot(mObjects, ObjectSlots));
   }
}

std::string Writer::value(ValueKind kind, const FieldInfo* field, Body& body)
{
   // Now and then a value of another kind: every field must refuse it.
   if (mIn.chance(16))
      kind = ValueKind(mIn.pick(U32(ValueKind::Enum) + 1));
   if (kind == ValueKind::DataBlock && !field && !on(ReachDeleteDataBlocks) && !mBlockArguments)
      kind = ValueKind::Object; // see objectRef
   switch (kind)
   {
   case ValueKind::Number: return number(false);
   case ValueKind::Whole: return number(true);
   case ValueKind::Bool: return quote(mIn.from({"0", "1", "true", "2", "-1"}));
   case ValueKind::Vector:
      if (on(ReachNonFinite) && mIn.chance(4))
         return quote(mIn.from(WildVectors));
      return quote(mIn.from(FiniteVectors));
   case ValueKind::Transform:
      if (on(ReachNonFinite) && mIn.chance(4))
         return quote(mIn.from(WildTransforms));
      return quote(mIn.from(FiniteTransforms));
   case ValueKind::Color:
      if (on(ReachNonFinite) && mIn.chance(6))
         return quote("nan nan nan nan");
      return quote(mIn.from(FiniteColors));
   case ValueKind::ShapeFile:
      if (mIn.chance(8))
         return quote(mIn.from({"", "shapes/none.dts", "shapes", "x.dts"}));
      return quote(ShapeFiles[mIn.pick(ShapeFileCount)]);
   case ValueKind::DataBlock: return blockRef(field ? field->blockClass : nullptr);
   case ValueKind::Object: return objectRef(body);
   case ValueKind::Enum:
      if (field && field->table && field->table->size > 0 && !mIn.chance(8))
         return quote(field->table->table[mIn.pick(U32(field->table->size))].label);
      return quote(mIn.from(Texts));
   case ValueKind::Text:
   default:
      switch (mIn.pick(6))
      {
      case 0: return quote(info(S32(mIn.pick(U32(mReg.classes().size())))).name);
      case 1: return quote(mReg.callbacks()[mIn.pick(U32(mReg.callbacks().size()))]);
      default: return quote(mIn.from(Texts));
      }
   }
}

std::string Writer::anyArgument(Body& body)
{
   static const ValueKind kinds[] = {
      ValueKind::Number, ValueKind::Whole,     ValueKind::Bool,   ValueKind::Vector,
      ValueKind::Text,   ValueKind::Transform, ValueKind::Object, ValueKind::DataBlock,
      ValueKind::Number, ValueKind::Text,      ValueKind::Object, ValueKind::ShapeFile,
      ValueKind::Color,
   };
   return value(mIn.from(kinds), nullptr, body);
}

void Writer::arguments(const MethodInfo& method, Body& body, std::string& out)
{
   S32 count;
   U32 way = mIn.pick(8);
   if (way == 0 && method.minArgs > 0)
      count = method.minArgs - 1;
   else if (way == 1 && method.maxArgs >= 0)
      count = method.maxArgs + 1;
   else if (method.maxArgs < 0)
      count = method.minArgs + S32(mIn.pick(4));
   else
      count = method.minArgs + S32(mIn.pick(U32(method.maxArgs - method.minArgs + 1)));
   // Methods that take a datablock ("setDataBlock") are handed one.
   mBlockArguments = containsNoCase(method.name, "datablock");
   for (S32 i = 0; i < count; ++i)
      out += (out.empty() || out.back() == '(' ? "" : ", ") + anyArgument(body);
   mBlockArguments = false;
}

S32 Writer::pickObjectClass()
{
   const std::vector<U32>& objects = mReg.objectClasses();
   // World objects first: most of the game's classes are there.
   static const ClassInfo::Kind kinds[] = {ClassInfo::World, ClassInfo::World, ClassInfo::Logic,
                                           ClassInfo::Gui};
   const ClassInfo::Kind kind = mIn.from(kinds);
   std::vector<U32> of;
   for (U32 index : objects)
      if (info(S32(index)).kind == kind && allowed(info(S32(index))))
         of.push_back(index);
   if (of.empty())
      return -1;
   return S32(of[mIn.pick(U32(of.size()))]);
}

S32 Writer::pickBlockClass()
{
   // Mostly a block some object class takes, so that objects find one.
   std::vector<U32> of;
   if (!mIn.chance(4))
      for (U32 index : mReg.objectClasses())
         if (S32 block = info(S32(index)).dataBlock; block >= 0 && allowed(info(block)))
            of.push_back(U32(block));
   if (of.empty())
      for (U32 index : mReg.dataBlockClasses())
         if (allowed(info(S32(index))))
            of.push_back(index);
   return S32(of[mIn.pick(U32(of.size()))]);
}

void Writer::fields(const ClassInfo& cls, Body& body, std::string& out, U32 count)
{
   if (cls.fields.empty())
      return;
   for (U32 i = 0; i < count; ++i)
   {
      const FieldInfo& field = cls.fields[mIn.pick(U32(cls.fields.size()))];
      std::string name = field.name;
      if (field.elementCount > 1 || mIn.chance(16))
      {
         // An element, now and then one past the end or before the start.
         S32 index = S32(mIn.pick(U32(field.elementCount > 1 ? field.elementCount : 1)));
         if (mIn.chance(16))
            index = mIn.chance(2) ? field.elementCount : -1;
         name += "[" + std::to_string(index) + "]";
      }
      out += body.indent + "   " + name + " = " + value(field.kind, &field, body) + ";\n";
   }
}

void Writer::declareBlock(Body& body, S32 wanted)
{
   const S32 cls = wanted >= 0 ? wanted : pickBlockClass();
   const ClassInfo& block = info(cls);
   U32 slot = mIn.pick(BlockSlots);
   // Declaring a name that is in use changes that block, or fails when the
   // class differs; that is what deleting and re-declaring in use reaches.
   if (mBlocks[slot] >= 0 && !on(ReachDeleteDataBlocks))
      for (slot = 0; slot < BlockSlots && mBlocks[slot] >= 0; ++slot)
         ;
   if (slot >= BlockSlots)
      return;
   std::string text = body.indent + "datablock " + block.name + "(" + slotName("FzD", slot) + ")\n" +
                      body.indent + "{\n";
   // Shapes are what most blocks need to load; they are given first.
   for (const FieldInfo& field : block.fields)
      if (field.kind == ValueKind::ShapeFile && !mIn.chance(8))
         text += body.indent + "   " + field.name + " = " +
                 quote(ShapeFiles[mIn.pick(ShapeFileCount)]) + ";\n";
   fields(block, body, text, mIn.pick(6));
   text += body.indent + "   fzKey = " + std::to_string(mActions) + ";\n";
   text += body.indent + "};\n";
   body.text += text;
   line(body, "$" + slotName("fzD", slot) + " = nameToID(" + slotName("FzD", slot) + ");");
   mBlocks[slot] = cls;
}

void Writer::createObject(Body& body)
{
   const S32 cls = pickObjectClass();
   if (cls < 0)
      return;
   const ClassInfo& object = info(cls);
   const U32 slot = mIn.pick(ObjectSlots);
   if (object.dataBlock >= 0 && blockFor(info(object.dataBlock).rep) < 0 && !mIn.chance(8))
      declareBlock(body, object.dataBlock);
   const std::string name = mIn.chance(4) ? "" : slotName("FzO", slot);
   std::string text = body.indent + "$" + slotName("fzO", slot) + " = new " + object.name + "(" +
                      name + ")\n" + body.indent + "{\n";
   if (object.dataBlock >= 0)
      text += body.indent + "   dataBlock = " + blockRef(info(object.dataBlock).rep) + ";\n";
   if (object.kind == ClassInfo::World)
      text += body.indent + "   position = " + quote(mIn.from(Positions)) + ";\n";
   std::string rest;
   fields(object, body, rest, mIn.pick(5));
   text += rest + body.indent + "};\n";
   if (rest.empty() && object.dataBlock < 0 && object.kind != ClassInfo::World)
      text = body.indent + "$" + slotName("fzO", slot) + " = new " + object.name + "(" + name + ");\n";
   body.text += text;
   mObjects[slot] = cls;
}

/// An object to act on, with the class the writer expects of it (-1: any).
/// anyValue: it is a parameter that may hold any value at run time, a
/// number naming a datablock among them.
std::string Writer::target(Body& body, S32& cls, bool* anyValue)
{
   if (anyValue)
      *anyValue = false;
   U32 way = mIn.pick(body.inCallback ? 8 : 6);
   if (way == 0)
   {
      U32 slot = pickSlot(mBlocks, BlockSlots);
      cls = mBlocks[slot];
      return (mIn.chance(2) ? "$" + slotName("fzD", slot) : slotName("FzD", slot));
   }
   if (way == 1)
   {
      cls = -1;
      for (U32 index : mReg.objectClasses())
         if (!std::strcmp(info(S32(index)).name, "GameConnection"))
            cls = S32(index);
      return mIn.chance(2) ? "LocalClientConnection" : "FzClient";
   }
   if (way >= 6)
   {
      // A callback's parameters: its datablock, its object, the rest.
      U32 param = way - 6 + (mIn.chance(3) ? 2 : 0);
      cls = param == 0 && body.thisClass >= 0 ? body.thisClass : pickObjectClass();
      // A timer's first parameter is an object reference, the rest any
      // value; an engine callback's first two name its objects.
      if (anyValue)
         *anyValue = body.timer ? param > 0 : param > 1;
      return "%a" + std::to_string(param);
   }
   U32 slot = pickSlot(mObjects, ObjectSlots);
   cls = mObjects[slot];
   return "$" + slotName("fzO", slot);
}

void Writer::callMethod(Body& body)
{
   S32 cls;
   bool anyValue;
   const std::string object = target(body, cls, &anyValue);
   if (cls < 0)
      cls = pickObjectClass();
   if (cls < 0)
      return;
   const ClassInfo& of = info(cls);
   const std::vector<MethodInfo>& methods =
       !of.ownMethods.empty() && mIn.chance(2) ? of.ownMethods : of.methods;
   if (methods.empty())
      return;
   const MethodInfo& method = methods[mIn.pick(U32(methods.size()))];
   if (deletes(method) && (!on(deleteBit(body, of)) || (anyValue && !on(ReachDeleteDataBlocks))))
      return;
   if (!std::strcmp(method.name, "setDataBlock") && body.inCallback && !body.timer &&
       !on(ReachCallbackChanges))
      return;
   std::string call = object + "." + method.name + "(";
   arguments(method, body, call);
   line(body, call + ");");
}

void Writer::callForeignMethod(Body& body)
{
   if (!on(ReachForeignMethods))
      return;
   // A class's own method reached through its namespace with an object of
   // whatever class the slot holds.
   const S32 cls = pickObjectClass();
   if (cls < 0 || info(cls).ownMethods.empty())
      return;
   const MethodInfo& method = info(cls).ownMethods[mIn.pick(U32(info(cls).ownMethods.size()))];
   std::string call = std::string(info(cls).name) + "::" + method.name + "(" + objectRef(body);
   std::string rest = "(";
   arguments(method, body, rest);
   line(body, call + (rest.size() > 1 ? ", " + rest.substr(1) : "") + ");");
}

void Writer::setField(Body& body)
{
   S32 cls;
   const std::string object = target(body, cls);
   if (cls < 0 || info(cls).fields.empty())
      return;
   std::string text;
   Body inner = body;
   inner.indent.clear();
   fields(info(cls), inner, text, 1);
   // fields() writes "   name = value;": on an object that is "%o.name = value;".
   size_t start = text.find_first_not_of(' ');
   line(body, object + "." + text.substr(start, text.size() - start - 1));
}

void Writer::deleteSomething(Body& body)
{
   const U32 bit = body.inCallback && !body.timer ? ReachCallbackChanges : ReachDeleteObjects;
   switch (mIn.pick(4))
   {
   case 0:
      if (on(ReachDeleteDataBlocks))
         line(body, (mIn.chance(2) ? "$" + slotName("fzD", pickSlot(mBlocks, BlockSlots))
                                   : slotName("FzD", pickSlot(mBlocks, BlockSlots))) +
                        ".delete();");
      break;
   case 1:
      if (on(bit) && body.inCallback)
      {
         // A datablock's callbacks take the block first.
         U32 param = mIn.pick(2);
         if (param == 0 && body.thisClass >= 0 && !on(ReachDeleteDataBlocks))
            param = 1;
         // A timer's second parameter is any value: a number may name a block.
         if (param == 1 && body.timer && !on(ReachDeleteDataBlocks))
            param = 0;
         line(body, "%a" + std::to_string(param) + ".delete();");
      }
      else if (on(ReachDeleteObjects))
         line(body, "$" + slotName("fzO", pickSlot(mObjects, ObjectSlots)) + ".schedule(" +
                        quote(mIn.from(Delays)) + ", \"delete\");");
      break;
   default:
      if (on(bit))
         line(body, "$" + slotName("fzO", pickSlot(mObjects, ObjectSlots)) + ".delete();");
      break;
   }
}

void Writer::defineCallback()
{
   if (mFunctions >= MaxFunctions)
      return;
   ++mFunctions;
   Body body;
   body.inCallback = true;
   body.indent = "   ";
   std::string space;
   switch (mIn.pick(4))
   {
   case 0:
   case 1:
   {
      U32 slot = pickSlot(mBlocks, BlockSlots);
      space = slotName("FzD", slot) + "::";
      body.thisClass = mBlocks[slot];
      break;
   }
   case 2: space = slotName("FzO", pickSlot(mObjects, ObjectSlots)) + "::"; break;
   default: break; // a global callback
   }
   const char* name = mIn.chance(2) ? mIn.from(CommonCallbacks)
                                    : mReg.callbacks()[mIn.pick(U32(mReg.callbacks().size()))];
   for (U32 count = 1 + mIn.pick(MaxBodyActions); count; --count)
      action(body);
   mDefinitions += "function " + space + name + "(%a0, %a1, %a2, %a3)\n{\n" + body.text + "}\n";
}

void Writer::defineTimer(Body& body)
{
   if (mFunctions >= MaxFunctions)
      return;
   const std::string name = "fzTimer" + std::to_string(mFunctions++);
   Body timer;
   timer.inCallback = true;
   timer.timer = true;
   timer.indent = "   ";
   for (U32 count = 1 + mIn.pick(MaxBodyActions); count; --count)
      action(timer);
   mDefinitions += "function " + name + "(%a0, %a1, %a2, %a3)\n{\n" + timer.text + "}\n";
   // Bound to an object, a timer goes with the object.
   const std::string bound = mIn.chance(2) ? "0" : "$" + slotName("fzO", mIn.pick(ObjectSlots));
   line(body, "schedule(" + quote(mIn.from(Delays)) + ", " + bound + ", " + name + ", " +
                  objectRef(body) + ", " + anyArgument(body) + ");");
}

void Writer::scheduleMethod(Body& body)
{
   S32 cls;
   bool anyValue;
   const std::string object = target(body, cls, &anyValue);
   if (cls < 0 || info(cls).methods.empty())
      return;
   const MethodInfo& method = info(cls).methods[mIn.pick(U32(info(cls).methods.size()))];
   if (deletes(method) &&
       (!on(deleteBit(body, info(cls))) || (anyValue && !on(ReachDeleteDataBlocks))))
      return;
   std::string call = object + ".schedule(" + quote(mIn.from(Delays)) + ", " + quote(method.name);
   std::string rest = "(";
   arguments(method, body, rest);
   line(body, call + (rest.size() > 1 ? ", " + rest.substr(1) : "") + ");");
}

void Writer::nextStep()
{
   if (mFunctions >= MaxFunctions)
      return;
   ++mFunctions;
   if (mStepIndex > 0)
      mDefinitions += "function fzStep" + std::to_string(mStepIndex) + "()\n{\n" + mStep.text + "}\n";
   mStepTime += U32(std::atoi(mIn.from(Delays))) + 1;
   ++mStepIndex;
   mStep = Body();
   mStep.indent = "   ";
   mSchedules += "schedule(" + std::to_string(mStepTime) + ", 0, fzStep" +
                 std::to_string(mStepIndex) + ");\n";
}

void Writer::action(Body& body)
{
   if (mActions >= MaxActions || mIn.done())
      return;
   ++mActions;
   // An object made while another is being removed (at shutdown, say) is
   // one of the changes callbacks make.
   const bool makes = !body.inCallback || body.timer || on(ReachCallbackChanges);
   switch (mIn.pick(16))
   {
   case 0:
      if (makes)
         declareBlock(body, -1);
      break;
   case 1:
   case 2:
      if (makes)
         createObject(body);
      break;
   case 3:
   case 4:
   case 5:
   case 6: callMethod(body); break;
   case 7:
   case 8: setField(body); break;
   case 9: deleteSomething(body); break;
   case 10:
      if (!body.inCallback)
         defineCallback();
      else
         callMethod(body);
      break;
   case 11:
      if (!body.inCallback)
         defineTimer(body);
      else if (makes)
         createObject(body);
      break;
   case 12: scheduleMethod(body); break;
   case 13: callForeignMethod(body); break;
   case 14:
      if (!body.inCallback)
      {
         nextStep();
         break;
      }
      [[fallthrough]];
   default: callMethod(body); break;
   }
}

std::string Writer::write()
{
   for (S32& slot : mObjects)
      slot = -1;
   for (S32& slot : mBlocks)
      slot = -1;
   mFirst.indent.clear();
   for (U32 count = 1 + mIn.pick(3); count; --count)
      declareBlock(mFirst, -1);
   while (!mIn.done() && mActions < MaxActions)
   {
      if (mStepIndex == 0)
         action(mFirst);
      else
         action(mStep);
   }
   if (mStepIndex > 0)
      mDefinitions += "function fzStep" + std::to_string(mStepIndex) + "()\n{\n" + mStep.text + "}\n";

   std::string script = "// fuzz_game_script\n";
   script += mDefinitions;
   script += "setRandomSeed(1);\n"
             "$fzLong = \"\";\n"
             "for ($fzI = 0; $fzI < 100; $fzI++) $fzLong = $fzLong @ \"abcdefghij\";\n"
             "$fzHuge = $fzLong;\n"
             "for ($fzI = 0; $fzI < 6; $fzI++) $fzHuge = $fzHuge @ $fzHuge;\n"
             "new GameConnection(FzClient);\n"
             "FzClient.connectLocal();\n"
             "LocalClientConnection.activateGhosting();\n"
             "new TSStatic(FzFloor) { shapeName = \"shapes/floor.dts\"; };\n";
   script += mFirst.text;
   script += mSchedules;
   return script;
}

} // namespace

std::string writeScript(const Registry& registry, const uint8_t* data, size_t size, U32 reach)
{
   return Writer(registry, data, size, reach).write();
}

U32 defaultReach()
{
   if (const char* text = std::getenv("GAME_FUZZ_SCRIPT_REACH"))
      return !std::strcmp(text, "all") ? U32(ReachAll) : U32(std::strtoul(text, nullptr, 0));
   // Every kind of action whose class of fault is mended: all of them.
   return ReachAll;
}

} // namespace scriptFuzz
