#pragma once
// Counts the assertions reported while it lives and keeps their messages
// (and prints nothing).

#include "platform/platformAssert.h"

#include <string>
#include <vector>

class AssertCounter
{
public:
   AssertCounter() { installAssertSink(new Sink(this)); }
   ~AssertCounter() { destroyAssertSink(); }
   AssertCounter(const AssertCounter&) = delete;
   AssertCounter& operator=(const AssertCounter&) = delete;

   int warnings = 0;
   int others = 0;
   /// Every message, in order.
   std::vector<std::string> messages;

private:
   struct Sink : PlatformAssert
   {
      explicit Sink(AssertCounter* owner) : owner(owner) {}
      bool process(Type type, const char*, U32, const char* message) override
      {
         (type == Warning ? owner->warnings : owner->others)++;
         owner->messages.push_back(message);
         return false;
      }
      AssertCounter* owner;
   };
};
