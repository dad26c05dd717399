// The "FMOD" script functions where time must pass: the finished callback
// with its one shared name, and event ids that go stale.
#include "soundFixture.h"

#include "console/console.h"

#include <gtest/gtest.h>

using namespace soundtest;

namespace {

class SoundFunctions : public SoundTest
{
protected:
   void SetUp() override
   {
      SoundTest::SetUp();
      Con::evaluate("function soundF() { echo(\"f ran\"); }"
                    "function soundG() { echo(\"g ran\"); }");
      Con::evaluate("FMODInit();");
      ASSERT_TRUE(SoundSystem::isStarted());
   }

   static S32 run(const std::string& script) { return strToInt(Con::evaluate(script.c_str())); }
};

TEST_F(SoundFunctions, TheLatestCallbackNameRunsForEveryFinishedEvent)
{
   ConsoleCapture capture;
   Con::evaluate("FMODPlayEventWithCallback(\"dovik_ep2/test/beep\", \"soundF\");"   // 500 ms
                 "FMODPlayEventWithCallback(\"dovik_ep2/test/crowd\", \"soundG\");");  // 1000 ms
   advance(600);
   EXPECT_TRUE(capture.texts().empty()) << "not in game yet";

   Con::evaluate("FMODSetInGame(1);"
                 "FMODPlayEventWithCallback(\"dovik_ep2/test/beep\", \"soundF\");"
                 "FMODPlayEventWithCallback(\"dovik_ep2/test/crowd\", \"soundG\");");
   advance(600);
   // The crowd of the first round and the new beep end: g was named last.
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{"g ran", "g ran"}));

   // A missing event still takes the name.
   capture.clear();
   Con::evaluate("FMODPlayEventWithCallback(\"dovik_ep2/test/beep\", \"soundG\");"
                 "FMODPlayEventWithCallback(\"dovik_ep2/none\", \"soundF\");");
   advance(600);
   EXPECT_EQ(capture.texts(), (std::vector<std::string>{
                                  "FMOD - couldn't find event dovik_ep2/none", "f ran", "f ran"}))
       << "the crowd from before and the beep";
}

TEST_F(SoundFunctions, LongCallbackNamesKeep127Characters)
{
   const std::string kept(127, 'k');
   Con::evaluate(("function " + kept + "() { echo(\"kept ran\"); }").c_str());
   ConsoleCapture capture;
   Con::evaluate(("FMODSetInGame(1); FMODPlayEventWithCallback(\"dovik_ep2/test/beep\", \"" +
                  kept + std::string(73, 'x') + "\");")
                     .c_str());
   advance(500);
   EXPECT_EQ(capture.texts(), std::vector<std::string>{"kept ran"});
}

TEST_F(SoundFunctions, EventIdsStopOnlyTheEventTheyNamed)
{
   S32 beep = run("return FMODPlayEvent(\"dovik_ep2/test/loop\");");
   EXPECT_GT(beep, 0);
   FMOD::Event loop(static_cast<U32>(beep));
   for (const char* id : {"0", "-1", "12345", "2147483647", "hello", ""})
   {
      Con::evaluate((std::string("FMODStopEventByID(\"") + id + "\");").c_str());
      EXPECT_TRUE(playing(loop)) << id;
   }
   // Freeing the group's data ends the instance: its id goes stale, and the
   // instance made for the next play does not answer to it.
   Con::evaluate("FMODFreeAllAndReload(\"dovik_ep2/test\");");
   S32 again = run("return FMODPlayEvent(\"dovik_ep2/test/loop\");");
   EXPECT_NE(again, beep);
   Con::evaluate(("FMODStopEventByID(" + std::to_string(beep) + ");").c_str());
   EXPECT_TRUE(playing(FMOD::Event(U32(again))));
   Con::evaluate(("FMODStopEventByID(" + std::to_string(again) + ");").c_str());
   EXPECT_FALSE(playing(FMOD::Event(U32(again))));
}

TEST_F(SoundFunctions, PlayEventPlacesOnlyWithThreeArguments)
{
   struct Case
   {
      const char* call;
      F32 x, y, z;
   };
   const Case cases[] = {
       {"FMODPlayEvent(\"dovik_ep2/test/beep\");", 0, 0, 0},
       {"FMODPlayEvent(\"dovik_ep2/test/beep\", \"1 2\");", 1, 2, 0},
       {"FMODPlayEvent(\"dovik_ep2/test/beep\", \"1.5 -2 3e2\");", 1.5f, -2, 300},
       {"FMODPlayEvent(\"dovik_ep2/test/beep\", \"\");", 0, 0, 0},
   };
   for (const Case& c : cases)
   {
      S32 id = run(std::string("return ") + c.call);
      ASSERT_GT(id, 0) << c.call;
      FMOD::Test::EventState state = stateOf(FMOD::Event(U32(id)));
      EXPECT_EQ(state.position.x, c.x) << c.call;
      EXPECT_EQ(state.position.y, c.y) << c.call;
      EXPECT_EQ(state.position.z, c.z) << c.call;
      Con::evaluate("FMODStopEvent(\"dovik_ep2/test/beep\");");
      // Reset the one instance's position for the next case.
      FMOD::Vector origin;
      FMOD::Event(U32(id)).set3DAttributes(&origin, nullptr, nullptr);
   }
}

} // namespace
