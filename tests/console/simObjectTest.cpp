// SimObject fields by name, dynamic-field order, the hidden state, copying
// fields, class and group checks and the calls native code makes on objects.

#include "console/callbackName.h"
#include "console/consoleNamespace.h"
#include "console/simFieldDictionary.h"
#include "simTestClasses.h"
#include "simTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

StringTableEntry name(const char* text) { return StringTable->insert(text); }

TEST_F(SimTest, NewObjectDefaults)
{
   SimObject object;
   EXPECT_EQ(object.getFlags(), 192u);
   EXPECT_EQ(object.getId(), 0u);
   EXPECT_TRUE(object.getCanSaveDynamicFields());
   EXPECT_EQ(object.getNamespace(), nullptr);
   EXPECT_EQ(object.getFieldDictionary(), nullptr);

   SimObject* registered = make();
   EXPECT_EQ(method(registered, "getType"), "0");
   EXPECT_EQ(method(registered, "getClassName"), "SimObject");
   EXPECT_EQ(method(registered, "getGroup"), idText(sTestGroup));
   EXPECT_EQ(method(registered, "getFieldValue", "canSaveDynamicFields"), "1");
}

TEST_F(SimTest, DynamicFieldsByName)
{
   auto* thing = make<SimTestThing>();
   EXPECT_EQ(method(thing, "setFieldValue", "color", "red"), "1");
   EXPECT_EQ(method(thing, "getFieldValue", "COLOR"), "red");
   EXPECT_EQ(method(thing, "getDynamicFieldCount"), "1");
   method(thing, "setFieldValue", "color", "");
   EXPECT_EQ(method(thing, "getFieldValue", "color"), "");
   EXPECT_EQ(method(thing, "getDynamicFieldCount"), "0");
   // Removal is a change too.
   EXPECT_EQ(thing->dynamicChanges, 2);

   thing->setDataField(name("items"), "3", "sword");
   EXPECT_STREQ(thing->getDataField(name("items3"), nullptr), "sword");
   EXPECT_STREQ(thing->getDataField(name("items"), "3"), "sword");

   // Names longer than any fixed buffer stay distinct.
   std::string longName(300, 'n');
   thing->setDataField(name(longName.c_str()), "1", "one");
   thing->setDataField(name(longName.c_str()), "2", "two");
   EXPECT_STREQ(thing->getDataField(name(longName.c_str()), "1"), "one");
   EXPECT_STREQ(thing->getDataField(name(longName.c_str()), "2"), "two");

   // Without the dynamic-fields flag nothing is stored, hidden included.
   thing->setModDynamicFields(false);
   thing->setDataField(name("extra"), nullptr, "x");
   thing->setHidden(true);
   thing->setModDynamicFields(true);
   EXPECT_STREQ(thing->getDataField(name("extra"), nullptr), "");
   EXPECT_FALSE(thing->isHidden());
   thing->setHidden(true);
   EXPECT_EQ(method(thing, "isHidden"), "1");
   thing->setLocked(true);
   EXPECT_TRUE(thing->isLocked());
}

TEST_F(SimTest, DynamicFieldOrderFollowsTheNamesNotTheirAddresses)
{
   SimObject* object = make();
   const char* names[] = {"zeta", "alpha", "mid", "omega", "beta", "gamma", "kappa", "pi"};
   for (const char* n : names)
      object->setDataField(name(n), nullptr, n);

   // Walk order: bucket by the text's hash, then creation order.
   std::vector<std::string> expected;
   for (U32 bucket = 0; bucket < SimFieldDictionary::HashTableSize; ++bucket)
      for (const char* n : names)
         if (SimFieldDictionary::bucketOf(name(n)) == bucket)
            expected.push_back(std::string(n) + "\t" + n);

   std::vector<std::string> walked;
   for (U32 i = 0; i < expected.size(); ++i)
      walked.push_back(method(object, "getDynamicField", std::to_string(i).c_str()));
   EXPECT_EQ(walked, expected);
   EXPECT_EQ(method(object, "getDynamicField", "-4"), expected[0]);

   ConsoleCapture capture;
   EXPECT_EQ(method(object, "getDynamicField", "8"), "");
   const std::string warning = "Invalid dynamic field index passed to SimObject::getDynamicField!";
   EXPECT_EQ(capture.texts(), std::vector<std::string>{warning});
   capture.clear();
   EXPECT_EQ(method(make(), "getDynamicField", "0"), "");
   EXPECT_EQ(capture.lines().size(), 1u);
}

// Walk order against a plain model: names in creation order (a removed
// name set again counts as new), walked by bucket and then that order.
// The steps cross the size where a dictionary stops holding its entries in
// one short array, with names that share a bucket on both sides of it.
TEST(SimFieldDictionary, WalkOrderThroughAddsRemovesAndGrowth)
{
   std::vector<StringTableEntry> pool;
   for (int i = 0; pool.size() < 24; ++i)
      pool.push_back(name(("walk" + std::to_string(i)).c_str()));
   // Two names of one bucket, so that creation order within it shows.
   StringTableEntry first = nullptr, second = nullptr;
   for (std::size_t i = 0; i < pool.size() && !second; ++i)
      for (std::size_t j = i + 1; j < pool.size() && !second; ++j)
         if (SimFieldDictionary::bucketOf(pool[i]) == SimFieldDictionary::bucketOf(pool[j]))
         {
            first = pool[i];
            second = pool[j];
         }
   ASSERT_NE(second, nullptr);

   SimFieldDictionary fields;
   std::vector<StringTableEntry> created;
   auto expectedWalk = [&created] {
      std::vector<StringTableEntry> order;
      for (U32 bucket = 0; bucket < SimFieldDictionary::HashTableSize; ++bucket)
         for (StringTableEntry n : created)
            if (SimFieldDictionary::bucketOf(n) == bucket)
               order.push_back(n);
      return order;
   };
   auto walk = [](const SimFieldDictionary& dictionary) {
      std::vector<StringTableEntry> order;
      for (SimFieldDictionaryIterator it(&dictionary); *it; ++it)
         order.push_back(it->slotName);
      return order;
   };
   auto set = [&](StringTableEntry n, const char* value) {
      fields.setFieldValue(n, value);
      auto at = std::find(created.begin(), created.end(), n);
      if (!*value && at != created.end())
         created.erase(at);
      else if (*value && at == created.end())
         created.push_back(n);
   };
   auto check = [&](int step) {
      EXPECT_EQ(walk(fields), expectedWalk()) << "step " << step;
      EXPECT_EQ(fields.getFieldCount(), created.size()) << "step " << step;
      SimFieldDictionary copy;
      copy.assignFrom(&fields);
      EXPECT_EQ(walk(copy), expectedWalk()) << "copy at step " << step;
   };

   // The pair first, then the second set again: it stays behind the first.
   int step = 0;
   set(second, "b");
   set(first, "a");
   check(step++);
   set(second, "");
   set(second, "again");
   check(step++);
   // Grown one name at a time well past a few, removing and setting names
   // again on the way, the pair included.
   for (std::size_t i = 0; i < pool.size(); ++i)
   {
      if (pool[i] != first && pool[i] != second)
         set(pool[i], "v");
      if (i % 5 == 2)
         set(first, "");
      if (i % 5 == 4)
         set(first, "back");
      if (i % 7 == 3)
         set(pool[i / 2], "");
      check(step++);
   }
   // Pruned to a few in the grown form, then set again.
   for (std::size_t i = 0; i < pool.size(); i += 2)
      set(pool[i], "");
   check(step++);
   for (std::size_t i = 0; i < pool.size(); i += 4)
      set(pool[i], "new");
   check(step++);
   // Values and lookups hold through the change of form.
   for (StringTableEntry n : created)
      EXPECT_NE(fields.getFieldValue(n), nullptr);
}

TEST(SimFieldDictionary, ValuesOfEveryLengthAndRemoval)
{
   SimFieldDictionary fields;
   const StringTableEntry key = name("value");
   // Lengths around what an entry holds itself, a long one, then short again.
   for (std::size_t length : {1, 35, 36, 37, 1000, 3, 36, 0, 2})
   {
      const std::string value(length, char('a' + length % 26));
      fields.setFieldValue(key, value.c_str());
      if (length)
         EXPECT_STREQ(fields.getFieldValue(key), value.c_str()) << length;
      else
         EXPECT_EQ(fields.getFieldValue(key), nullptr);
      EXPECT_EQ(fields.getFieldCount(), length ? 1u : 0u);
   }

   // A field set from its own value, or from a part of it.
   for (std::size_t length : {10, 500})
   {
      const std::string value = "x" + std::string(length, 'y');
      fields.setFieldValue(key, value.c_str());
      fields.setFieldValue(key, fields.getFieldValue(key));
      EXPECT_STREQ(fields.getFieldValue(key), value.c_str());
      fields.setFieldValue(key, fields.getFieldValue(key) + 1);
      EXPECT_STREQ(fields.getFieldValue(key), value.c_str() + 1);
   }

   // A field read just before its removal is gone, and comes back as a new one.
   fields.setFieldValue(key, "here");
   EXPECT_STREQ(fields.getFieldValue(key), "here");
   fields.setFieldValue(key, "");
   EXPECT_EQ(fields.getFieldValue(key), nullptr);
   fields.setFieldValue(key, "again");
   EXPECT_EQ(fields.getFieldCount(), 1u);
   EXPECT_STREQ((*SimFieldDictionaryIterator(&fields))->getValue(), "again");

   // Many names: every one keeps its own value through removals and re-creation.
   std::vector<StringTableEntry> names;
   for (int i = 0; i < 60; ++i)
      names.push_back(name(("field" + std::to_string(i)).c_str()));
   for (int i = 0; i < 60; ++i)
      fields.setFieldValue(names[i], std::to_string(i * 7).c_str());
   for (int i = 0; i < 60; i += 3)
      fields.setFieldValue(names[i], "");
   for (int i = 0; i < 60; i += 6)
      fields.setFieldValue(names[i], "back");
   for (int i = 0; i < 60; ++i)
   {
      const char* got = fields.getFieldValue(names[i]);
      if (i % 6 == 0)
         EXPECT_STREQ(got, "back");
      else if (i % 3 == 0)
         EXPECT_EQ(got, nullptr);
      else
         EXPECT_STREQ(got, std::to_string(i * 7).c_str());
   }
}

TEST(SimFieldDictionary, WholeNumbersKeptBesideTheirText)
{
   SimFieldDictionary fields;
   const StringTableEntry key = name("number");
   S32 whole = 0;
   // Texts that are short integers carry their number; others do not.
   const struct
   {
      const char* text;
      bool isWhole;
      S32 value;
   } texts[] = {{"42", true, 42},        {"-7", true, -7},  {"+5", true, 5},
                {"007", true, 7},        {"999999999", true, 999999999},
                {"1000000000", false, 0}, {"5.", false, 0}, {" 5", false, 0},
                {"12abc", false, 0},     {"-", false, 0}};
   for (const auto& row : texts)
   {
      fields.setFieldValue(key, row.text);
      SimFieldDictionary::Entry* entry = fields.findEntry(key);
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(entry->getWhole(whole), row.isWhole) << row.text;
      if (row.isWhole)
      {
         EXPECT_EQ(whole, row.value) << row.text;
      }
      EXPECT_STREQ(fields.getFieldValue(key), row.text);
   }

   // A number stored alone has its text written by whichever reader comes
   // first: the lookup, the walk (object editor, saving, demo recording) or
   // a copy.  Its room may hold a long text from before.
   fields.setFieldValue(key, std::string(200, 'z').c_str());
   fields.setFieldWhole(key, -123456789);
   EXPECT_STREQ((*SimFieldDictionaryIterator(&fields))->getValue(), "-123456789");
   fields.setFieldWhole(key, 0);
   SimFieldDictionary copy;
   copy.assignFrom(&fields);
   EXPECT_STREQ(copy.getFieldValue(key), "0");
   EXPECT_STREQ(fields.getFieldValue(key), "0");
   fields.setFieldWhole(name("made"), 17);
   EXPECT_EQ(fields.getFieldCount(), 2u);
   ASSERT_TRUE(fields.findEntry(name("made"))->getWhole(whole));
   EXPECT_EQ(whole, 17);
   EXPECT_STREQ(fields.getFieldValue(name("made")), "17");
   fields.setFieldValue(name("made"), "");
   EXPECT_EQ(fields.findEntry(name("made")), nullptr);
}

TEST_F(SimTest, OneNameDeclaredByOneClassAndDynamicOnAnother)
{
   auto* thing = make<SimTestThing>();
   SimObject* plain = make();
   for (int round = 0; round < 2; ++round)
   {
      thing->setDataField(name("level"), nullptr, "4");
      plain->setDataField(name("level"), nullptr, "high");
      EXPECT_EQ(thing->level, 4);
      EXPECT_EQ(thing->getFieldDictionary(), nullptr);
      EXPECT_STREQ(thing->getDataField(name("level"), nullptr), "4");
      EXPECT_STREQ(plain->getDataField(name("level"), nullptr), "high");
   }
}

TEST_F(SimTest, StaticFieldsWithElementsAndValidators)
{
   auto* thing = make<SimTestThing>();
   thing->values[2] = 7;
   EXPECT_EQ(method(thing, "getFieldValue", "values"), "");
   EXPECT_STREQ(thing->getDataField(name("values"), "2"), "7");
   EXPECT_STREQ(thing->getDataField(name("values"), "4"), "");

   thing->setDataField(name("values"), "1", "5");
   EXPECT_EQ(thing->values[1], 5);
   EXPECT_EQ(thing->staticChanges, 1);
   // Out of range stores nothing but still counts as a change.
   thing->setDataField(name("values"), "9", "8");
   EXPECT_EQ(thing->staticChanges, 2);
   // A declared field never becomes a dynamic one.
   EXPECT_EQ(thing->getFieldDictionary(), nullptr);

   ConsoleCapture capture;
   thing->setDataField(name("level"), nullptr, "40");
   EXPECT_EQ(thing->level, 10);
   EXPECT_EQ(capture.lines().size(), 1u);

   // Without the static-fields flag a declared name is a dynamic field.
   thing->setModStaticFields(false);
   thing->setDataField(name("level"), nullptr, "3");
   EXPECT_EQ(thing->level, 10);
   EXPECT_STREQ(thing->getDataField(name("level"), nullptr), "3");
}

TEST_F(SimTest, AssignFieldsFrom)
{
   auto* source = make<SimTestThing>("Source");
   source->values[3] = 9;
   source->setInternalName("inside");
   source->setDataField(name("score"), nullptr, "7");
   auto* sameClass = make<SimTestThing>();
   sameClass->setDataField(name("kept"), nullptr, "yes");
   SimObject* otherClass = make();

   EXPECT_EQ(method(sameClass, "assignFieldsFrom", "Source"), "1");
   EXPECT_EQ(sameClass->values[3], 9);
   EXPECT_EQ(sameClass->getInternalName(), name("inside"));
   EXPECT_STREQ(sameClass->getDataField(name("score"), nullptr), "7");
   EXPECT_STREQ(sameClass->getDataField(name("kept"), nullptr), "yes");
   // Copying bypasses the change hooks.
   EXPECT_EQ(sameClass->staticChanges, 0);

   otherClass->assignFieldsFrom(source);
   EXPECT_EQ(otherClass->getInternalName(), nullptr);
   EXPECT_STREQ(otherClass->getDataField(name("score"), nullptr), "7");

   EXPECT_EQ(method(otherClass, "assignFieldsFrom", "NobodyOfThatName"), "1");
}

TEST_F(SimTest, ClassAndGroupChecks)
{
   SimGroup* grandparent = make<SimGroup>("Grand");
   auto* parent = new SimGroup;
   parent->registerObject();
   grandparent->addObject(parent);
   auto* child = new SimTestThing;
   child->registerObject("Kid");
   parent->addObject(child);
   SimSet* set = make<SimSet>();
   set->addObject(child);

   EXPECT_EQ(method(child, "isChildOfGroup", idText(grandparent).c_str()), "1");
   EXPECT_EQ(method(child, "isChildOfGroup", idText(set).c_str()), "0");
   EXPECT_EQ(method(child, "isChildOfGroup", "Grand"), "0");
   EXPECT_EQ(method(child, "isMemberOfClass", "simobject"), "1");
   EXPECT_EQ(method(child, "isMemberOfClass", "SimSet"), "0");
   EXPECT_EQ(method(child, "isMethod", "getId"), "1");
   EXPECT_EQ(method(child, "isMethod", "noSuchMethod"), "0");
   EXPECT_EQ(method(child, "isMethod", ""), "0");

   ConsoleCapture capture;
   method(child, "dumpClassHierarchy");
   method(child, "dumpContainerHierarchy");
   EXPECT_EQ(capture.texts(),
             (std::vector<std::string>{"SimTestThing ->", "SimObject ->", "Kid ->", " ->",
                                       "Grand ->", "TestGroup ->", "RootGroup ->"}));
}

TEST_F(SimTest, AddToSetAndRemoveFromSet)
{
   SimSet* set = make<SimSet>("Bag");
   SimObject* object = make();
   EXPECT_TRUE(object->addToSet("Bag"));
   EXPECT_TRUE(set->isMember(object));
   EXPECT_FALSE(object->addToSet(object->getId()));
   EXPECT_TRUE(object->removeFromSet(set->getId()));
   EXPECT_FALSE(set->isMember(object));
   SimObject unregistered;
   EXPECT_FALSE(unregistered.addToSet("Bag"));
}

TEST_F(SimTest, NamesAndInternalNames)
{
   SimObject* object = make();
   method(object, "setName", "Named");
   EXPECT_EQ(method(object, "getName"), "Named");
   EXPECT_EQ(Sim::findObject("NAMED"), object);
   method(object, "setInternalName", "Inner");
   EXPECT_EQ(method(object, "getInternalName"), "Inner");
   object->setInternalName(nullptr);
   EXPECT_EQ(method(object, "getInternalName"), "Inner");
   EXPECT_EQ(method(object, "getId"), idText(object));
   EXPECT_STREQ(object->idToStaticString(), idText(object).c_str());
}

void recordCall(SimObject* object, S32 argc, const char** argv)
{
   std::string line = "call";
   for (S32 i = 0; i < argc; ++i)
      line += std::string(" ") + argv[i];
   simTestLog().push_back(line);
   // A nested call on another object must not change this call's id slot.
   if (argc > 2 && std::string(argv[2]) == "nest")
      Con::executefObject(Sim::findObject("Other"), "record", "inner");
   simTestLog().push_back(std::string("id after ") + argv[1]);
}

TEST_F(SimTest, NativeCodeCallsMethods)
{
   Con::addNativeFunction("SimTestThing", "record", &recordCall, "", 2, 0);
   auto* thing = make<SimTestThing>();
   make<SimTestThing>("Other");
   simTestLog().clear();
   Con::executefObject(thing, "record", "nest");
   const std::string id = idText(thing);
   const std::string other = idText(Sim::findObject("Other"));
   EXPECT_EQ(simTestLog(),
             (std::vector<std::string>{"call record " + id + " nest",
                                       "call record " + other + " inner", "id after " + other,
                                       "id after " + id}));

   ConsoleCapture capture;
   EXPECT_EQ(std::string(Con::executefObject(thing, "noSuchMethod")), "");
   EXPECT_TRUE(capture.lines().empty());
   SimObject unregistered;
   EXPECT_EQ(std::string(Con::executefObject(&unregistered, "record")), "");
   EXPECT_EQ(capture.texts(),
             std::vector<std::string>{"Con::execute - 0 has no namespace: record"});
}

} // namespace

namespace {

// A callback name finds what its text would find, again after the method is
// defined, redefined in a package and unpackaged, and on objects of another
// namespace between; a method found nowhere gives the empty text silently,
// an unknown global function says so.
TEST_F(SimTest, CallbackNamesFollowDefinitions)
{
   static Con::CallbackName sPing{"simTestPing"};
   static Con::CallbackName sGlobalPing{"simTestGlobalPing"};
   auto* thing = make<SimTestThing>();
   SimObject* plain = make();
   auto ping = [](SimObject* object) { return std::string(Con::executefObject(object, sPing, "x")); };
   auto define = [](const char* text) { Con::evaluate(text, false, "callbackNames.cs"); };

   ConsoleCapture capture;
   EXPECT_FALSE(Con::mayCall(thing, sPing));
   EXPECT_EQ(ping(thing), "");
   EXPECT_TRUE(capture.lines().empty());

   define("function SimTestThing::simTestPing(%this, %a) { return \"thing\" SPC %a; }");
   EXPECT_TRUE(Con::mayCall(thing, sPing));
   EXPECT_FALSE(Con::mayCall(plain, sPing));
   EXPECT_EQ(ping(thing), "thing x");
   EXPECT_EQ(ping(plain), "");
   define("function SimObject::simTestPing(%this, %a) { return %this.getId() SPC %a; }");
   EXPECT_EQ(ping(plain), idText(plain) + " x");
   EXPECT_EQ(ping(thing), "thing x");
   EXPECT_EQ(method(thing, "SIMTESTPING", "y"), "thing y");

   define("package SimTestPingPackage { function SimTestThing::simTestPing(%this, %a) { return \"packaged\"; } };"
          "activatePackage(SimTestPingPackage);");
   EXPECT_EQ(ping(thing), "packaged");
   define("deactivatePackage(SimTestPingPackage);");
   EXPECT_EQ(ping(thing), "thing x");
   EXPECT_TRUE(capture.lines().empty());

   EXPECT_STREQ(Con::executef(sGlobalPing, "y"), "");
   define("function simTestGlobalPing(%a) { return \"global\" SPC %a; }");
   EXPECT_STREQ(Con::executef(sGlobalPing, "y"), "global y");
   SimObject unregistered;
   EXPECT_EQ(ping(&unregistered), "");
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{"simTestGlobalPing: Unknown command.",
                                                        "Con::execute - 0 has no namespace: simTestPing"}));
}

TEST_F(SimTest, ObjectReferenceTypes)
{
   SimObject* unnamed = make();
   SimObject* named = make("Referee");
   std::string unnamedId = idText(unnamed);
   const char* byId[] = {unnamedId.c_str()};
   const char* byName[] = {"referee"};

   SimObject* plain = nullptr;
   Con::setData(TypeSimObjectPtr, &plain, 0, 1, byId);
   EXPECT_EQ(plain, unnamed);
   EXPECT_STREQ(Con::getData(TypeSimObjectPtr, &plain, 0), unnamedId.c_str());
   EXPECT_STREQ(Con::getData(TypeSimObjectName, &plain, 0), "");

   SimObject* smart = nullptr;
   Con::setData(TypeSimObjectSmartPtr, &smart, 0, 1, byName);
   EXPECT_STREQ(Con::getData(TypeSimObjectSmartPtr, &smart, 0), "Referee");
   EXPECT_STREQ(Con::getData(TypeSimObjectName, &smart, 0), "Referee");
   // Pointing elsewhere drops the old registration: deleting the old object
   // leaves the member alone.
   Con::setData(TypeSimObjectSmartPtr, &smart, 0, 1, byId);
   named->deleteObject();
   EXPECT_EQ(smart, unnamed);
   unnamed->deleteObject();
   EXPECT_EQ(smart, nullptr);
   EXPECT_STREQ(Con::getData(TypeSimObjectSmartPtr, &smart, 0), "");

   ConsoleCapture capture;
   const char* two[] = {"a", "b"};
   Con::setData(TypeSimObjectSmartPtr, &smart, 0, 2, two);
   const std::string message = "(TypeSimObjectSmartPtr) Cannot set multiple args to a single S32.";
   EXPECT_EQ(capture.texts(), std::vector<std::string>{message});
}

} // namespace
