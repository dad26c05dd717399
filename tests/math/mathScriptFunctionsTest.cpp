// The script math functions, called by name through the console as scripts
// call them.
#include "console/console.h"
#include "math/mRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

std::string call(std::vector<const char*> argv)
{
   return Con::executeGlobal(S32(argv.size()), argv.data());
}

struct Case
{
   std::vector<const char*> argv;
   const char* expected;
};

TEST(MathScriptFunctions, Results)
{
   const Case cases[] = {
       {{"mSolveQuadratic", "1", "-3", "2"}, "2 1 2"},
       {{"mSolveQuadratic", "1", "0", "1"}, "0 0 0"},
       {{"mSolveCubic", "1", "-6", "11", "-6"}, "3 1 2 3"},
       {{"mSolveQuartic", "1", "-10", "35", "-50", "24"}, "4 1 2 3 4"},
       // The quartic's limited precision misses these roots; its scratch
       // values never leak into the unused fields.
       {{"mSolveQuartic", "1", "0", "-5", "0", "4"}, "0 0 0 0 0"},
       {{"mFloor", "-1.5"}, "-2"},
       {{"mCeil", "-1.5"}, "-1"},
       {{"mFloor", "2.7"}, "2"},
       {{"mFloatLength", "3.14159", "2"}, "3.14"},
       {{"mFloatLength", "2.5", "0"}, "2"},
       {{"mFloatLength", "1.5", "12"}, "1.500000000"},
       {{"mFloatLength", "1.5", "-1"}, "1.500000000"},
       {{"mAbs", "-3.5"}, "3.5"},
       {{"mAbs", "-0"}, "0"},
       {{"mSqrt", "16"}, "4"},
       {{"mPow", "2", "10"}, "1024"},
       {{"mLog", "1"}, "0"},
       {{"mSin", "0"}, "0"},
       {{"mCos", "0"}, "1"},
       {{"mAtan", "1", "1"}, "0.785398"},
       {{"mAtan", "0", "-1"}, "3.14159"},
       {{"mRadToDeg", "3.14159265"}, "180"},
       {{"mDegToRad", "90"}, "1.5708"},
       {{"VectorAdd", "1 2 3", "4 5 6"}, "5 7 9"},
       {{"VectorSub", "1 2 3", "4 5 6"}, "-3 -3 -3"},
       {{"VectorScale", "1 2 3", "2"}, "2 4 6"},
       {{"VectorNormalize", "0 0 0"}, "0 0 0"},
       {{"VectorNormalize", "3 0 4"}, "0.6 0 0.8"},
       {{"VectorDot", "1 2 3", "4 5 6"}, "32"},
       {{"VectorCross", "1 0 0", "0 1 0"}, "0 0 1"},
       {{"VectorDist", "1 1 1", "4 5 1"}, "5"},
       {{"VectorLen", "3 4"}, "5"},  // missing components read as 0
       {{"VectorAdd", "", "1"}, "1 0 0"},
       {{"VectorOrthoBasis", "0 0 1 0"}, "1 0 0 0 1 0 0 0 1"},
       {{"VectorOrthoBasis", ""}, "1 0 0 0 1 0 0 0 1"},
       {{"MatrixCreate", "1 2 3", "0 0 1 180"}, "1 2 3 0 0 1 3.14159"},
       {{"MatrixCreate", "1", "0 0 1"}, "1 0 0 0 0 1 0"},
       {{"MatrixCreateFromEuler", "0 0 0"}, "0 0 0 1 0 0 0"},
       {{"MatrixMulPoint", "1 2 3 0 0 1 0", "1 1 1"}, "2 3 4"},
       {{"MatrixMulVector", "1 2 3 0 0 1 0", "1 1 1"}, "1 1 1"},
       {{"MatrixMulPoint", "1 2 3", "1 1 1"}, "2 3 4"},  // no rotation: identity
       {{"MatrixMultiply", "1 0 0 0 0 1 0", "0 2 0 0 0 1 0"}, "1 2 0 1 0 0 0"},
       {{"getBoxCenter", "0 0 0 2 4 6"}, "1 2 3"},
       {{"getBoxCenter", "2 2 2"}, "1 1 1"},
   };
   for (const Case& c : cases)
      EXPECT_EQ(call(c.argv), c.expected) << c.argv[0] << "(" << (c.argv.size() > 1 ? c.argv[1] : "")
                                          << ", ...)";
}

std::vector<F32> numbers(const std::string& text)
{
   std::vector<F32> out;
   for (size_t pos = 0; pos < text.size();)
   {
      size_t used = 0;
      out.push_back(std::stof(text.substr(pos), &used));
      pos += used;
   }
   return out;
}

void expectNear(const std::string& text, const std::vector<F32>& expected)
{
   const std::vector<F32> got = numbers(text);
   ASSERT_EQ(got.size(), expected.size()) << text;
   for (size_t i = 0; i < got.size(); ++i)
      EXPECT_NEAR(got[i], expected[i], 1e-5f) << text;
}

// Rotations through the transform texts: quarter turns about Z compose, and
// a point is rotated before it is moved.
TEST(MathScriptFunctions, Rotations)
{
   const std::string turn = "0 0 0 0 0 1 1.5707963";
   // The library's rotation of an angle-axis turns X towards -Y.
   expectNear(call({"MatrixMulVector", turn.c_str(), "1 0 0"}), {0, -1, 0});
   expectNear(call({"MatrixMulPoint", "5 0 0 0 0 1 1.5707963", "1 0 0"}), {5, -1, 0});
   expectNear(call({"MatrixMultiply", "0 0 0 0 0 1 1.5707963", "0 0 0 0 0 1 1.5707963"}),
              {0, 0, 0, 0, 0, 1, 3.1415927f});
   // The second transform is applied first: its position is turned by the first.
   expectNear(call({"MatrixMultiply", "0 0 0 0 0 1 1.5707963", "1 0 0 0 0 1 0"}),
              {0, -1, 0, 0, 0, 1, 1.5707963f});
   expectNear(call({"MatrixCreateFromEuler", "1.5 0 0"}), {0, 0, 0, -1, 0, 0, 1.5f});
   // The X, Y and Z axes of a quarter turn about Z.
   expectNear(call({"VectorOrthoBasis", "0 0 1 1.5707963"}), {0, -1, 0, 1, 0, 0, 0, 0, 1});
}

TEST(MathScriptFunctions, RandomRanges)
{
   Con::executef("setRandomSeed", "1234");
   for (int i = 0; i < 200; ++i)
   {
      for (const auto& bounds : {std::vector<const char*>{"getRandom", "5", "1"},
                                 std::vector<const char*>{"getRandom", "1", "5"},
                                 std::vector<const char*>{"mRandom", "1", "5"}})
      {
         const F64 v = std::stod(call(bounds));
         EXPECT_GE(v, 1.0);
         EXPECT_LE(v, 5.0);
         EXPECT_EQ(v, std::floor(v));
      }
      const F64 unit = std::stod(call({"getRandom"}));
      EXPECT_GE(unit, 0.0);
      EXPECT_LT(unit, 1.0);
      const int upTo = std::stoi(call({"mRandom", "3"}));
      EXPECT_GE(upTo, 0);
      EXPECT_LE(upTo, 3);
   }
   // A range that spans all 2^32 values takes the draw whole instead of
   // dividing by a wrapped range of 0.
   Con::executef("setRandomSeed", "99");
   const std::string raw = call({"mRandom"});
   Con::executef("setRandomSeed", "99");
   EXPECT_EQ(call({"mRandom", "-1"}), raw);
   Con::executef("setRandomSeed", "99");
   EXPECT_EQ(call({"mRandom", "-2147483648", "2147483647"}),
             std::to_string(std::stoll(raw) - 2147483648LL));
   Con::executef("setRandomSeed", "99");
   EXPECT_NEAR(std::stod(call({"getRandom", "-1"})), std::stod(raw), 10.0);
}

TEST(MathScriptFunctions, SeedsRepeatAndContinue)
{
   Con::executef("setRandomSeed", "42");
   const std::string first = call({"mRandom"});
   EXPECT_EQ(first, std::to_string(42 * 16807));
   const std::string state = call({"getRandomSeed"});
   EXPECT_EQ(state, first);
   const std::string second = call({"mRandom"});
   // The state read back is the seed that continues the sequence.
   Con::executef("setRandomSeed", state.c_str());
   EXPECT_EQ(call({"mRandom"}), second);
   // Without an argument the clock seeds the generator.
   Con::executef("setRandomSeed");
   EXPECT_EQ(call({"getRandomSeed"}), std::to_string(getLastRandomSeed()));
}

TEST(MathScriptFunctions, ArgumentCountsAreChecked)
{
   EXPECT_EQ(call({"mFloor"}), "");
   EXPECT_EQ(call({"VectorAdd", "1 2 3"}), "");
   EXPECT_EQ(call({"mRandom", "1", "2", "3"}), "");
}

} // namespace
