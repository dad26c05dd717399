/*
 * Registers a small family of console classes and checks what the registry makes of them: network
 * ids, name order, field lists, namespaces, creation by name and value checks. Each
 * initPersistFields adds its records in order to one shared temporary list, from which the
 * registry builds the list that the class's dynClassRep shows. The tests read those lists and, in
 * one case, declare them afresh to compare. The validators are shared state: each keeps the index
 * of its field in the list declared last, so the order in which classes are set up decides the
 * value, and a test that declares lists again must end with the same one.
 */
#include "console/consoleNamespace.h"
#include "console/consoleObject.h"
#include "console/typeValidators.h"
#include "core/stringTable.h"
#include "consoleCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

// Test classes; network ones use group 3, which the program leaves unused,
// so their ids do not depend on the rest of the program's classes.

class RegTestParent : public ConsoleObject
{
   typedef ConsoleObject Parent;

public:
   S32 count = 0;
   F32 rate = 0;
   S32 hidden = 0;
   // Makes six records, and their places matter to the tests: group start 0, count 1, rate 2,
   // group end 3, Hidden 4, oldThing 5.
   static void initPersistFields()
   {
      Parent::initPersistFields();
      // The group's record is named "values_over_time_begingroup", with blanks turned into
      // underscores, while its pGroupname keeps the text as given here. The end record is named
      // the same way.
      addGroup("values over time", "How values change");
      addField("count", TypeS32, Offset(count, RegTestParent), "How many");
      addField("rate", TypeF32, Offset(rate, RegTestParent));
      endGroup("values over time");
      addField("Hidden", TypeS32, Offset(hidden, RegTestParent));
      // Takes a place in the list like any other record, though no member stands behind the name.
      addDeprecatedField("oldThing");
   }
   DECLARE_CONOBJECT(RegTestParent);
};
IMPLEMENT_CONOBJECT(RegTestParent);

// The records keep pointers to these validators, so they have static life. Adding a field writes
// its place in the list into the validator's fieldIndex.
IRangeValidator sCountValidator(0, 10);
// Divides by 100 first and then clamps: 550 becomes 5, and 1500 becomes 15 and then 10.
IRangeValidatorScaled sScaledValidator(100, 0, 10);
FRangeValidator sRateValidator(0.0f, 1.0f);
IRangeValidatorScaled sZeroFactorValidator(0, 0, 10);

class RegTestChild : public RegTestParent
{
   typedef RegTestParent Parent;

public:
   S32 level = 0;
   S32 scaled = 0;
   F32 unit = 0;
   S32 odd = 0;
   static void initPersistFields()
   {
      // A direct call, unlike inheritFields: the parent's records are declared once more for this
      // list.
      Parent::initPersistFields();
      // Matches "Hidden" without regard to case and takes it from this list only; RegTestParent
      // still shows it. Five inherited records remain, so the next field gets index 5.
      removeField("HIDDEN");
      addValidatedField("level", TypeS32, Offset(level, RegTestChild), &sCountValidator);
      addValidatedField("scaled", TypeS32, Offset(scaled, RegTestChild), &sScaledValidator);
      addValidatedField("unit", TypeF32, Offset(unit, RegTestChild), &sRateValidator);
      // Must belong to this class for the validator's message to find the name "odd" through its
      // index.
      addValidatedField("odd", TypeS32, Offset(odd, RegTestChild), &sZeroFactorValidator);
   }
   DECLARE_CONOBJECT(RegTestChild);
};
IMPLEMENT_CONOBJECT(RegTestChild);

// Records inherited through inheritFields: made once for each
// initPersistFields and shown by every list below it.  RegTestMiddle has
// no representation of its own, so only its function names its records;
// RegTestLeafB declares nothing and so has that function itself; RegTestLeafC
// puts one record before the inherited ones, so the validator points one
// place further down in its list; RegTestLeafBTrimmed removes records around
// and among the inherited ones.
IRangeValidator sGaugeValidator(0, 5);

class RegTestMiddle : public RegTestParent
{
   typedef RegTestParent Parent;

public:
   S32 gauge = 0;
   S32 depth = 0;
   // With the six parent records and the group start before it, gauge stands at index 7 in a list
   // that begins with these records.
   static void initPersistFields()
   {
      // Takes the function and not a class, as the function is what identifies a set of shared
      // records.
      inheritFields(&Parent::initPersistFields);
      addGroup("Middle");
      addValidatedField("gauge", TypeS32, Offset(gauge, RegTestMiddle), &sGaugeValidator);
      addField("depth", TypeS32, Offset(depth, RegTestMiddle), "How deep");
      endGroup("Middle");
   }
};

class RegTestLeafA : public RegTestMiddle
{
   typedef RegTestMiddle Parent;

public:
   S32 extra = 0;
   static void initPersistFields()
   {
      inheritFields(&Parent::initPersistFields);
      addField("extra", TypeS32, Offset(extra, RegTestLeafA));
   }
   DECLARE_CONOBJECT(RegTestLeafA);
};
IMPLEMENT_CONOBJECT(RegTestLeafA);

class RegTestLeafB : public RegTestMiddle
{
   typedef RegTestMiddle Parent;

public:
   DECLARE_CONOBJECT(RegTestLeafB);
};
IMPLEMENT_CONOBJECT(RegTestLeafB);

class RegTestLeafC : public RegTestMiddle
{
   typedef RegTestMiddle Parent;

public:
   S32 first = 0;
   static void initPersistFields()
   {
      // Stands before the inherited records on purpose: each of them moves down by one, so gauge
      // goes from 7 to 8.
      addField("first", TypeS32, Offset(first, RegTestLeafC));
      inheritFields(&Parent::initPersistFields);
   }
   DECLARE_CONOBJECT(RegTestLeafC);
};
IMPLEMENT_CONOBJECT(RegTestLeafC);

// Removes a record of its own that stands before the inherited ones and one
// inherited record; sorts before RegTestLeafC, which so still sets the gauge
// validator's index last.
class RegTestLeafBTrimmed : public RegTestMiddle
{
   typedef RegTestMiddle Parent;

public:
   S32 lead = 0;
   S32 tail = 0;
   static void initPersistFields()
   {
      // Added only to be removed again below. The inherited records first start at place 1 and
      // must move back to 0 once "LEAD" is gone.
      addField("lead", TypeS32, Offset(lead, RegTestLeafBTrimmed));
      inheritFields(&Parent::initPersistFields);
      removeField("LEAD");
      // Lies between gauge and the group end, so the shared records no longer stand in one
      // unbroken stretch. Only this list may lose it; the sibling classes must still show depth.
      removeField("depth");
      addField("tail", TypeS32, Offset(tail, RegTestLeafBTrimmed));
   }
   DECLARE_CONOBJECT(RegTestLeafBTrimmed);
};
IMPLEMENT_CONOBJECT(RegTestLeafBTrimmed);

// Declares nothing: the same function as RegTestLeafA, so the same records
// (and set up before RegTestLeafC, which sorts after it).
class RegTestLeafAShared : public RegTestLeafA
{
   typedef RegTestLeafA Parent;

public:
   DECLARE_CONOBJECT(RegTestLeafAShared);
};
IMPLEMENT_CONOBJECT(RegTestLeafAShared);

// The mask 1u << 3 puts the class in network group 3 alone; type and dir are passed on to its
// representation.
#define TEST_NET_CLASS(name, type, dir)                                                          \
   class name : public ConsoleObject                                                            \
   {                                                                                            \
      typedef ConsoleObject Parent;                                                             \
                                                                                                \
   public:                                                                                      \
      DECLARE_CONOBJECT(name);                                                                  \
   };                                                                                           \
   IMPLEMENT_CLASSREP(name, 1u << 3, type, dir)

// B is declared before A on purpose: A must still get id 0 and B id 1, which shows that ids follow
// the names and not the order of declaration.
TEST_NET_CLASS(NetTestB, AbstractClassRep::NetClassTypeObject, 0);
TEST_NET_CLASS(NetTestA, AbstractClassRep::NetClassTypeObject, 0);
TEST_NET_CLASS(NetTestEvent, AbstractClassRep::NetClassTypeEvent, 1);

namespace {

// Copies the names into strings, so that lists are compared by text and not by address. Every
// record must have a name, as a string cannot be made from null.
std::vector<std::string> fieldNames(const AbstractClassRep* rep)
{
   std::vector<std::string> names;
   for (const AbstractClassRep::Field& f : rep->getFieldList())
      names.push_back(f.pFieldname);
   return names;
}

TEST(ClassRegistry, NetworkIdsAndWidths)
{
   EXPECT_EQ(NetTestA::dynClassRep.getClassId(3), 0);
   EXPECT_EQ(NetTestB::dynClassRep.getClassId(3), 1);
   // A class gets an id only in the groups of its mask; elsewhere it is -1.
   EXPECT_EQ(NetTestA::dynClassRep.getClassId(0), -1);
   EXPECT_EQ(AbstractClassRep::getNetClassCount(3, AbstractClassRep::NetClassTypeObject), 2u);
   // The width is enough for the count itself, not just for the highest id: two classes take 2
   // bits although ids 0 and 1 would fit in one, one class takes 1 and none takes 0.
   EXPECT_EQ(AbstractClassRep::getNetClassBitSize(3, AbstractClassRep::NetClassTypeObject), 2u);
   EXPECT_EQ(AbstractClassRep::getNetClassBitSize(3, AbstractClassRep::NetClassTypeEvent), 1u);
   EXPECT_EQ(AbstractClassRep::getNetClassBitSize(3, AbstractClassRep::NetClassTypeDataBlock), 0u);
   EXPECT_EQ(NetTestEvent::dynClassRep.mNetEventDir, 1);

   // The caller owns the new object. Id 1 must lead back to NetTestB, the reverse of the lookup
   // above.
   std::unique_ptr<ConsoleObject> made(
       AbstractClassRep::createByClassId(3, AbstractClassRep::NetClassTypeObject, 1));
   ASSERT_NE(made, nullptr);
   EXPECT_STREQ(made->getClassName(), "NetTestB");
   // With two classes the ids end at 1, so 2 is the first one outside. Like the group and type
   // tried below, it must give null.
   EXPECT_EQ(AbstractClassRep::createByClassId(3, AbstractClassRep::NetClassTypeObject, 2), nullptr);
   EXPECT_EQ(AbstractClassRep::createByClassId(4, 0, 0), nullptr);
   EXPECT_EQ(AbstractClassRep::createByClassId(3, 3, 0), nullptr);

   // IMPLEMENT_CONOBJECT names no network group, so such a class has no id in the groups the
   // program does use.
   for (U32 group = 0; group < 3; ++group)
      EXPECT_EQ(RegTestParent::dynClassRep.getClassId(group), -1);
}

TEST(ClassRegistry, RegistryIsSortedByName)
{
   const AbstractClassRep* previous = nullptr;
   for (const AbstractClassRep* rep = AbstractClassRep::getClassList(); rep; rep = rep->getNextClass())
   {
      if (previous)
      {
         // Strictly less, so two classes with the same name fail as well. The order is by byte
         // value, so capitals come before small letters.
         EXPECT_LT(strcmp(previous->getClassName(), rep->getClassName()), 0);
      }
      // Every class, the first and the last too, is found by its name.
      EXPECT_EQ(AbstractClassRep::findClassRep(rep->getClassName()), rep);
      previous = rep;
   }
   EXPECT_TRUE(AbstractClassRep::isInitialized());
   // Names that sort before the first class and after the last one.
   EXPECT_EQ(AbstractClassRep::findClassRep(""), nullptr);
   // The tilde's code is above those of all letters, digits and the underscore, so this search
   // runs off the end of the list.
   EXPECT_EQ(AbstractClassRep::findClassRep("~"), nullptr);
}

TEST(ClassRegistry, FieldsAndGroups)
{
   EXPECT_EQ(fieldNames(&RegTestParent::dynClassRep),
             (std::vector<std::string>{"values_over_time_begingroup", "count", "rate",
                                       "values_over_time_endgroup", "Hidden", "oldThing"}));
   EXPECT_EQ(fieldNames(&RegTestChild::dynClassRep),
             (std::vector<std::string>{"values_over_time_begingroup", "count", "rate",
                                       "values_over_time_endgroup", "oldThing", "level", "scaled",
                                       "unit", "odd"}));

   const AbstractClassRep::FieldList& fields = RegTestParent::dynClassRep.getFieldList();
   EXPECT_EQ(fields[0].type, AbstractClassRep::StartGroupFieldType);
   EXPECT_STREQ(fields[0].pGroupname, "values over time");
   EXPECT_STREQ(fields[0].pFieldDocs, "How values change");
   // A group record stands for no value, so it has no elements; a plain field has one.
   EXPECT_EQ(fields[0].elementCount, 0);
   EXPECT_EQ(fields[3].type, AbstractClassRep::EndGroupFieldType);
   EXPECT_EQ(fields[3].pFieldDocs, nullptr);
   EXPECT_EQ(fields[5].type, AbstractClassRep::DeprecatedFieldType);
   EXPECT_EQ(fields[1].elementCount, 1);
   EXPECT_STREQ(fields[1].pFieldDocs, "How many");
   std::size_t countOffset = Offset(count, RegTestParent);
   EXPECT_EQ(fields[1].offset, countOffset);
   // A field declared without functions of its own gets defaults: the setter agrees to any value
   // and the getter hands back the text it was given.
   EXPECT_TRUE(fields[1].setDataFn(nullptr, "x"));
   EXPECT_STREQ(fields[1].getDataFn(nullptr, "x"), "x");

   // Interning ignores case, so "COUNT" gives the same entry as the declared "count", and the
   // inherited field is found.
   const AbstractClassRep::Field* inherited =
       RegTestChild::dynClassRep.findField(StringTable->insert("COUNT"));
   ASSERT_NE(inherited, nullptr);
   EXPECT_EQ(inherited->type, TypeS32);
   EXPECT_NE(RegTestChild::dynClassRep.findField(StringTable->insert("level")), nullptr);
   EXPECT_EQ(RegTestChild::dynClassRep.findField(StringTable->insert("Hidden")), nullptr);
   EXPECT_EQ(sCountValidator.fieldIndex, 5);
}

TEST(ClassRegistry, EveryRecordNameMayBeAFieldOfItsClass)
{
   // mayHaveField's "no" skips findField: it must never say so of a name
   // findField finds, group and deprecated records included (a script
   // assigning such a name sets nothing, rather than a dynamic field).
   U32 records = 0;
   for (AbstractClassRep* rep = AbstractClassRep::getClassList(); rep; rep = rep->getNextClass())
   {
      // The names must be learned before mayHaveField is asked. This loop also does it for
      // RegTestChild, on which the second half of the test relies.
      rep->learnFieldNames();
      for (const AbstractClassRep::Field& field : rep->getFieldList())
      {
         if (!field.pFieldname)
            continue;
         records++;
         EXPECT_TRUE(rep->mayHaveField(field.pFieldname))
             << rep->getClassName() << "::" << field.pFieldname;
      }
   }
   // Without this an empty registry would pass, as the loop would check nothing.
   EXPECT_GT(records, 0u);

   U32 told = 0;
   for (U32 i = 0; i < 64; ++i)
   {
      const std::string name = "surelyDynamic" + std::to_string(i);
      StringTableEntry interned = StringTable->insert(name.c_str());
      const bool may = RegTestChild::dynClassRep.mayHaveField(interned);
      told += may ? 0 : 1;
      // Only a "no" can be checked: "maybe" is allowed for a name the class does not have, and
      // findField then decides.
      if (!may)
      {
         EXPECT_EQ(RegTestChild::dynClassRep.findField(interned), nullptr) << name;
      }
   }
   // Nine names leave most of 64 bits clear: most dynamic names are told at once.
   EXPECT_GT(told, 16u);
}

TEST(ClassRegistry, InheritedRecordsAreTheDeclaredOnes)
{
   const std::vector<std::string> parentNames = fieldNames(&RegTestParent::dynClassRep);
   // The expected lists are built step by step from the parent's names, so a new field in
   // RegTestParent needs no change here.
   std::vector<std::string> middle = parentNames;
   for (const char* name : {"Middle_begingroup", "gauge", "depth", "Middle_endgroup"})
      middle.push_back(name);
   std::vector<std::string> leafA = middle;
   leafA.push_back("extra");
   std::vector<std::string> leafC = middle;
   leafC.insert(leafC.begin(), "first");
   EXPECT_EQ(fieldNames(&RegTestLeafA::dynClassRep), leafA);
   EXPECT_EQ(fieldNames(&RegTestLeafB::dynClassRep), middle);
   EXPECT_EQ(fieldNames(&RegTestLeafC::dynClassRep), leafC);
   std::vector<std::string> trimmed = middle;
   // The list ends in gauge, depth and the group end, so end() - 2 is depth.
   trimmed.erase(trimmed.end() - 2);
   trimmed.push_back("tail");
   EXPECT_EQ(fieldNames(&RegTestLeafBTrimmed::dynClassRep), trimmed);
   // Equal addresses: the two classes share one array of runs, not just equal contents.
   EXPECT_EQ(RegTestLeafAShared::dynClassRep.getFieldList().runs(),
             RegTestLeafA::dynClassRep.getFieldList().runs());
   // Lists below RegTestMiddle show its very records, not copies of them,
   // wherever they stand in the list.
   const AbstractClassRep::FieldList& shown = RegTestLeafB::dynClassRep.getFieldList();
   for (U32 i = 0; i < shown.size(); ++i)
   {
      EXPECT_EQ(&RegTestLeafA::dynClassRep.getFieldList()[i], &shown[i]) << i;
      // The same record stands one place further on in RegTestLeafC, behind "first".
      EXPECT_EQ(&RegTestLeafC::dynClassRep.getFieldList()[i + 1], &shown[i]) << i;
   }
   // The classes are set up in name order, so RegTestLeafC set the index last.
   EXPECT_EQ(sGaugeValidator.fieldIndex, S32(parentNames.size()) + 2);

   // Every list, copied or not, is exactly what declaring it afresh gives.
   const struct
   {
      const AbstractClassRep* rep;
      void (*initFields)();
   } cases[] = {
      {&RegTestParent::dynClassRep, &RegTestParent::initPersistFields},
      {&RegTestChild::dynClassRep, &RegTestChild::initPersistFields},
      {&RegTestLeafA::dynClassRep, &RegTestLeafA::initPersistFields},
      {&RegTestLeafAShared::dynClassRep, &RegTestLeafAShared::initPersistFields},
      {&RegTestLeafB::dynClassRep, &RegTestLeafB::initPersistFields},
      {&RegTestLeafBTrimmed::dynClassRep, &RegTestLeafBTrimmed::initPersistFields},
      {&RegTestLeafC::dynClassRep, &RegTestLeafC::initPersistFields},
   };
   // The one list that addField and its kin write to. It is emptied before each class, since the
   // records would otherwise pile up, and once more at the end so that nothing is left for a later
   // user.
   AbstractClassRep::FieldVector& declared = AbstractClassRep::temporaryFieldList();
   for (const auto& c : cases)
   {
      SCOPED_TRACE(c.rep->getClassName());
      declared.clear();
      c.initFields();
      const AbstractClassRep::FieldList& built = c.rep->getFieldList();
      // Stops on different lengths, as the loop below indexes both lists by the length of the
      // first.
      ASSERT_EQ(built.size(), declared.size());
      for (U32 i = 0; i < built.size(); ++i)
      {
         const AbstractClassRep::Field& a = built[i];
         const AbstractClassRep::Field& b = declared[i];
         // Names, groups and docs are compared by address, which is stricter than equal text.
         EXPECT_EQ(a.pFieldname, b.pFieldname) << i;
         EXPECT_EQ(a.pGroupname, b.pGroupname) << i;
         EXPECT_EQ(a.pFieldDocs, b.pFieldDocs) << i;
         EXPECT_EQ(a.type, b.type) << i;
         EXPECT_EQ(a.offset, b.offset) << i;
         EXPECT_EQ(a.elementCount, b.elementCount) << i;
         EXPECT_EQ(a.table, b.table) << i;
         EXPECT_EQ(a.validator, b.validator) << i;
         EXPECT_EQ(a.setDataFn, b.setDataFn) << i;
         EXPECT_EQ(a.getDataFn, b.getDataFn) << i;
      }
   }
   declared.clear();
   // Declaring afresh set the validators as the registry had left them.
   EXPECT_EQ(sGaugeValidator.fieldIndex, S32(parentNames.size()) + 2);
   EXPECT_EQ(sCountValidator.fieldIndex, 5);
}

TEST(ClassRegistry, EveryListWalksAsItIndexes)
{
   // Every class's runs: none empty, as many records as the list says, and
   // the walk meets them in the order indexing gives.
   for (const AbstractClassRep* rep = AbstractClassRep::getClassList(); rep; rep = rep->getNextClass())
   {
      SCOPED_TRACE(rep->getClassName());
      const AbstractClassRep::FieldList& fields = rep->getFieldList();
      U32 inRuns = 0;
      for (U32 i = 0; i < fields.runCount(); ++i)
      {
         // An empty run would also break the rule checked below, that a list is empty exactly when
         // it has no runs.
         EXPECT_GT(fields.runs()[i].count, 0u) << i;
         inRuns += fields.runs()[i].count;
      }
      EXPECT_EQ(inRuns, fields.size());
      EXPECT_EQ(fields.empty(), fields.runCount() == 0);
      U32 walked = 0;
      for (const AbstractClassRep::Field& field : fields)
      {
         // Checked before the index is used, so a walk that goes too far ends the test and does
         // not read past the list.
         ASSERT_LT(walked, fields.size());
         EXPECT_EQ(&field, &fields[walked]) << walked;
         walked++;
      }
      EXPECT_EQ(walked, fields.size());
   }
   // The walk is tried across runs: RegTestLeafC's own record stands apart.
   EXPECT_GT(RegTestLeafC::dynClassRep.getFieldList().runCount(), 1u);
}

TEST(ClassRegistry, CreationAndNamespaces)
{
   std::unique_ptr<ConsoleObject> child(ConsoleObject::create("RegTestChild"));
   ASSERT_NE(child, nullptr);
   EXPECT_EQ(child->getClassRep(), &RegTestChild::dynClassRep);
   // Creation by name heeds case, while the namespace lookup below finds the class by a name in
   // capitals.
   EXPECT_EQ(ConsoleObject::create("regtestchild"), nullptr);
   EXPECT_EQ(ConsoleObject::create("NoSuchClass"), nullptr);

   Namespace* ns = Con::lookupNamespace("REGTESTCHILD");
   EXPECT_EQ(ns->mClassRep, &RegTestChild::dynClassRep);
   EXPECT_EQ(ns->mParent, RegTestParent::dynClassRep.getNameSpace());
   // ConsoleObject does not count as a parent class, so the chain of representations ends here.
   EXPECT_EQ(RegTestParent::dynClassRep.getParentClass(), nullptr);
   // The relation goes upwards only: a child is of its parent's class, but not the other way
   // round.
   EXPECT_TRUE(RegTestChild::dynClassRep.isClass(&RegTestParent::dynClassRep));
   EXPECT_FALSE(RegTestParent::dynClassRep.isClass(&RegTestChild::dynClassRep));
}

// Validator messages name the object through the object model's services.
AbstractClassRep* childRep(SimObject*) { return &RegTestChild::dynClassRep; }
// These functions ignore their argument, so the test needs no real object; a null name makes the
// message say "unnamed".
const char* noName(SimObject*) { return nullptr; }
const char* someName(SimObject*) { return "Gauge"; }
U32 someId(SimObject*) { return 4100; }

TEST(ClassRegistry, Validators)
{
   Con::SimServices services;
   services.getClassRep = &childRep;
   services.getName = &noName;
   services.getId = &someId;
   Con::setSimServices(services);
   // Only an address to pass along: none of the service functions above looks at what it points
   // to.
   SimObject* object = reinterpret_cast<SimObject*>(&services);
   ConsoleCapture capture;

   S32 value = 12;
   // 12 is cut to 10 with a warning. The validator knows just its bounds and fieldIndex, so the
   // "level" in the message comes from record 5 of the class that childRep returns.
   sCountValidator.validateType(object, &value);
   EXPECT_EQ(value, 10);
   value = 5;
   sCountValidator.validateType(object, &value);
   // A value in range stays as it is and prints nothing, so it has no line in the list at the end.
   EXPECT_EQ(value, 5);
   value = -3;
   sCountValidator.validateType(object, &value);
   EXPECT_EQ(value, 0);

   value = 550;
   sScaledValidator.validateType(object, &value);
   EXPECT_EQ(value, 5);
   value = 1500;
   sScaledValidator.validateType(object, &value);
   EXPECT_EQ(value, 10);

   F32 f = -0.5f;
   sRateValidator.validateType(object, &f);
   EXPECT_EQ(f, 0.0f);
   f = 2.0f;
   sRateValidator.validateType(object, &f);
   EXPECT_EQ(f, 1.0f);
   // NaN compares false with both bounds, so a plain "below" or "above" test would let it through.
   // It must become the minimum and be reported like any other bad value.
   f = std::numeric_limits<F32>::quiet_NaN();
   sRateValidator.validateType(object, &f);
   EXPECT_EQ(f, 0.0f);

   value = 50;  // a factor of 0 divides nothing and only clamps
   sZeroFactorValidator.validateType(object, &value);
   EXPECT_EQ(value, 10);

   services.getName = &someName;
   Con::setSimServices(services);
   value = 11;
   sCountValidator.validateType(object, &value);
   // Takes away the services before the test ends, so that later tests do not meet these
   // functions.
   Con::setSimServices(Con::SimServices());

   // One line for each value that was changed by clamping, in the order of the calls: eight in
   // all. 5 and 550 are missing, since 550 is within range once divided.
   EXPECT_EQ(capture.texts(),
             (std::vector<std::string>{
                 "RegTestChild - unnamed(4100) - invalid value for level: Must be between 0 and 10",
                 "RegTestChild - unnamed(4100) - invalid value for level: Must be between 0 and 10",
                 "RegTestChild - unnamed(4100) - invalid value for scaled: Scaled value must be "
                 "between 0 and 10",
                 "RegTestChild - unnamed(4100) - invalid value for unit: Must be between 0 and 1",
                 "RegTestChild - unnamed(4100) - invalid value for unit: Must be between 0 and 1",
                 "RegTestChild - unnamed(4100) - invalid value for unit: Must be between 0 and 1",
                 "RegTestChild - unnamed(4100) - invalid value for odd: Scaled value must be between "
                 "0 and 10",
                 "RegTestChild - Gauge(4100) - invalid value for level: Must be between 0 and 10",
             }));
   EXPECT_EQ(capture.lines()[0].level, U32(Con::Warning));
}

} // namespace
