#pragma once
// Collects the console lines printed while it lives.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

class ConsoleCapture
{
public:
   ConsoleCapture() { ::testing::internal::CaptureStdout(); }
   ~ConsoleCapture()
   {
      if (!mDone)
         ::testing::internal::GetCapturedStdout();
   }

   /// The lines printed so far; ends the capture.
   std::vector<std::string> lines()
   {
      if (!mDone)
      {
         std::istringstream text(::testing::internal::GetCapturedStdout());
         for (std::string line; std::getline(text, line);)
            mLines.push_back(line);
         mDone = true;
      }
      return mLines;
   }

private:
   std::vector<std::string> mLines;
   bool mDone = false;
};
