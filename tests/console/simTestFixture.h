#pragma once
// A started simulation for each test: fresh ids (the first free one is 4115),
// an empty event queue at time 0, and everything freed afterwards.

#include "console/console.h"
#include "console/sim.h"
#include "console/simObject.h"
#include "console/simSet.h"
#include "core/frameAllocator.h"
#include "core/stringTable.h"
#include "consoleCapture.h"

#include <gtest/gtest.h>

#include <string>

class SimTest : public ::testing::Test
{
protected:
   void SetUp() override
   {
      FrameAllocator::init();
      Sim::init();
      // Owns what the tests make, so that shutdown frees it; anonymous
      // members are welcome here, unlike in the root group.
      sTestGroup = new SimGroup;
      sTestGroup->registerObject("TestGroup");
      Sim::getRootGroup()->addObject(sTestGroup);
   }
   void TearDown() override { Sim::shutdown(); }

   /// A registered object of class T in the test group (ids from 4116 on).
   template <class T = SimObject>
   static T* make(const char* name = nullptr, SimObjectId id = 0)
   {
      T* object = new T;
      if (id)
         object->setId(id);
      if (name)
         object->assignName(name);
      EXPECT_TRUE(object->registerObject());
      sTestGroup->addObject(object);
      return object;
   }

   /// Calls a global script function; the result as a string.
   template <class... Args>
   static std::string call(const char* name, const Args&... args)
   {
      return Con::executef(name, args...);
   }

   /// Calls a script method of an object; the result as a string.
   template <class... Args>
   static std::string method(SimObject* object, const char* name, const Args&... args)
   {
      return Con::executefObject(object, name, args...);
   }

   static std::string idText(SimObject* object) { return std::to_string(object->getId()); }

   static inline SimGroup* sTestGroup = nullptr;
};
