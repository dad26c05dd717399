/*
 * Gathers console output in one static list through a listener registered for an object's
 * lifetime. Since the constructor empties that list, captures must not overlap: a second one would
 * discard what the first had gathered.
 */
#pragma once
// Collects the console messages printed while it lives.

#include "console/console.h"

#include <string>
#include <vector>

class ConsoleCapture
{
public:
   ConsoleCapture()
   {
      captured().clear();
      Con::addOutputListener(&listen);
   }
   ~ConsoleCapture() { Con::removeOutputListener(&listen); }
   ConsoleCapture(const ConsoleCapture&) = delete;
   ConsoleCapture& operator=(const ConsoleCapture&) = delete;

   /// The messages printed so far.
   std::vector<std::string> lines() const { return captured(); }

private:
   static std::vector<std::string>& captured()
   {
      static std::vector<std::string> messages;
      return messages;
   }
   static void listen(U32, const char* text) { captured().push_back(text); }
};
