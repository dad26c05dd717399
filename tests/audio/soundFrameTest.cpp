// The frame loop's client pass updates sound: events finish as the virtual
// clock advances with the frames' time events.
#include "soundFixture.h"

#include "app/demoGame.h"
#include "console/sim.h"

#include <gtest/gtest.h>

using namespace soundtest;

namespace {

TEST_F(SoundTest, TimeEventsUpdateSound)
{
   FMOD::setClock(nullptr);  // the game's virtual clock
   start();
   Sim::init();
   Con::evaluate("function soundFrameDone() { echo(\"finished\"); }");
   SoundSystem::setInGame(true);
   Con::evaluate("FMODPlayEventWithCallback(\"dovik_ep2/test/beep\", \"soundFrameDone\");");

   DemoGame game;
   ConsoleCapture capture;
   auto frame = [&game](U32 elapsed) {
      TimeEvent event = {{TimeEventType, sizeof(TimeEvent)}, elapsed};
      game.postEvent(&event.header);
      game.processEvents();
   };
   frame(300);
   EXPECT_TRUE(capture.texts().empty());
   frame(300);
   EXPECT_EQ(capture.texts(), std::vector<std::string>{"finished"});
   Sim::shutdown();
}

} // namespace
