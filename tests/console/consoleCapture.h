/*
 * Registers a console listener for the lifetime of an object and stores each printed line with its
 * level. The listener is a static function without an object, so lines go to one static list,
 * which a new capture empties first.
 */
#pragma once
// Collects what the console prints while a test runs.

#include "console/console.h"

#include <string>
#include <vector>

struct ConsoleCapture
{
   struct Line
   {
      U32 level;
      std::string text;
   };

   ConsoleCapture()
   {
      lines().clear();
      Con::addOutputListener(&listen);
   }
   ~ConsoleCapture() { Con::removeOutputListener(&listen); }
   // A copy's destructor would remove the listener the first capture still needs.
   ConsoleCapture(const ConsoleCapture&) = delete;
   ConsoleCapture& operator=(const ConsoleCapture&) = delete;

   static std::vector<Line>& lines()
   {
      static std::vector<Line> captured;
      return captured;
   }
   std::vector<std::string> texts() const
   {
      std::vector<std::string> out;
      for (const Line& l : lines())
         out.push_back(l.text);
      return out;
   }
   void clear() { lines().clear(); }

private:
   static void listen(U32 level, const char* text) { lines().push_back({level, text}); }
};
