// Colour conversions between byte and hue-saturation-value forms.
#include "console/console.h"
#include "consoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The vector is taken by value, so data() yields a writable argument array for the call. Element 0
// is the function name and counts towards the argument total.
std::string run(std::vector<const char*> argv)
{
   return Con::executeGlobal(S32(argv.size()), argv.data());
}

TEST(ColorFunctions, Conversions)
{
   // Components come either packed in one string or as separate arguments. Bytes are scaled by
   // 255, so 128 gives 128 / 255 = 0.501961; on the way back 0.5 * 255 = 127.5 is cut to 127, not
   // rounded.
   struct Case
   {
      std::vector<const char*> argv;
      const char* expected;
   } cases[] = {
      {{"RGBI2HSV", "255 0 0"}, "0 1 1 1"},
      {{"RGBI2HSV", "0 255 0"}, "0.333333 1 1 1"},
      {{"RGBI2HSV", "0 0 255"}, "0.666667 1 1 1"},
      {{"RGBI2HSV", "128 128 128"}, "0 0 0.501961 1"},
      {{"RGBI2HSV", "255 0 0 0"}, "0 1 1 0"},
      {{"RGBI2HSV", "255", "0", "255"}, "0.833333 1 1 1"},
      {{"RGBI2HSV", "511.9", "0", "0", "-1"}, "0 1 1 1"},  // low 8 bits of 511 and -1
      {{"RGBI2HSV", "1e30", "nan", "0"}, "0 0 0 1"},
      {{"RGBI2HSV", "255"}, "0 1 1 1"},  // components left out count as 0
      {{"HSV2RGBI", "0 1 1"}, "255 0 0 255"},
      {{"HSV2RGBI", "0.5 1 1"}, "0 255 255 255"},
      {{"HSV2RGBI", "1 1 1"}, "255 0 0 255"},
      {{"HSV2RGBI", "0 1 1 0.5"}, "255 0 0 127"},
      {{"HSV2RGBI", "0", "0", "0.5"}, "127 127 127 255"},
      {{"HSV2RGBI", "0.25", "1", "1", "1"}, "127 255 0 255"},
      {{"HSV2RGBI", "-0.5 1 1"}, "255 0 255 255"},
      {{"HSV2RGBI", "1e30 1 2"}, "255 0 255 255"},
      {{"HSV2RGBI", "nan 1 1"}, "255 0 0 255"},
   };
   // The message reads argv[1], so a case needs at least one argument after the function name.
   for (const Case& c : cases)
      EXPECT_EQ(run(c.argv), c.expected) << c.argv[0] << " " << c.argv[1];
}

TEST(ColorFunctions, WrongArgumentCountsAreReported)
{
   ConsoleCapture capture;
   EXPECT_EQ(run({"RGBI2HSV", "1", "2"}), "");
   EXPECT_EQ(run({"HSV2RGBI", "1", "2"}), "");
   // One argument is read as a packed string, but two fit neither form, so each call returns an
   // empty string and prints its own message.
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{"Color must be set as { r, g, b [,a] }",
                                                         "Color must be set as { h, s, v [,a] }"}));
}

} // namespace
