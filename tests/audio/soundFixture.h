#pragma once
// The sound tests' fixture: a private main folder holding a small sound
// project at the path the game loads it from, the kit's test switch back at
// its defaults, a clock the test moves by hand, and sound shut down after
// each test.

#include "audio/fmodKitTest.h"
#include "audio/fmodProject.h"
#include "audio/soundSystem.h"
#include "console/consoleCapture.h"
#include "platform/platformTestFolders.h"

#include <string>
#include <vector>

namespace soundtest {

/// The project most tests play: the game's twelve categories and its two
/// slider categories, and a few events of each kind.
inline FMOD::ProjectDesc testProject()
{
   using P = FMOD::ProjectDesc;
   P p;
   p.name = "dovik_ep2";
   // Category indices: 0 music, 1 pause_menu, 2 ingame, 3 ingame/dialog_nopause,
   // 4 .../props, 5 ingame/dialog_pause, 6 .../combatentry_pause, 7 cutscenes,
   // 8 flash_minigames, 9 agency_screen, 10 ambience, 11 music_slider,
   // 12 cutscene_slider.
   p.categories = {{"music"},           {"pause_menu"},        {"ingame"},
                   {"dialog_nopause", 2}, {"props", 3},        {"dialog_pause", 2},
                   {"combatentry_pause", 5}, {"cutscenes"},    {"flash_minigames"},
                   {"agency_screen"},   {"ambience"},          {"music_slider"},
                   {"cutscene_slider"}};
   // Group indices: 0 test, 1 ambience, 2 permanent, 3 Animation, 4 Flash,
   // 5 Global, 6 fe_flash, 7 Music_Score, 8 Unlockables, 9 cutscenes.
   p.groups = {{"test"},     {"ambience"},    {"permanent"},   {"Animation", 2},
               {"Flash", 2}, {"Global", 2},   {"fe_flash", 5}, {"Music_Score", 2},
               {"Unlockables", 2}, {"cutscenes", 2}};
   p.events = {
       {"beep", 0, 2, 1, 500, 1},
       {"loop", 0, 2, 2, P::Looping, 1},
       {"crowd", 0, 4, 3, 1000, 3},
       {"wind", 1, 10, 10, P::Looping, 1},
       {"rain", 1, 10, 11, P::Looping, 1},
       {"fe_flash_skyrain", 6, 8, 20, P::Looping, 1},
       {"theme", 7, 0, 30, P::Looping, 1},
       {"intro", 9, 7, 40, 3000, 1},
       {"step", 3, 6, 50, 200, 1},
       {"click", 4, 8, 60, 100, 1},
       {"chime", 8, 1, 70, 300, 1},
       {"ping", 5, P::NoIndex, 80, 100, 1},
   };
   return p;
}

inline std::string projectBytes(const FMOD::ProjectDesc& project)
{
   std::vector<U8> bytes;
   FMOD::encodeProject(project, bytes);
   return std::string(bytes.begin(), bytes.end());
}

/// The clock the kit reads during a test.
inline U32 gTestClock = 0;
inline U32 readTestClock() { return gTestClock; }

class SoundTest : public PlatformFolders
{
protected:
   static constexpr const char* ProjectPath = "dovik/data/sounds/ep_2/dovik_ep2.fev";

   void SetUp() override
   {
      PlatformFolders::SetUp();
      writeText(mainDir + "/" + ProjectPath, projectBytes(testProject()));
      FMOD::Test::reset();
      gTestClock = 1000;
      FMOD::setClock(readTestClock);
      gSoundFlags = SoundFlags();
      SoundSystem::setInGame(false);
      SoundSystem::setListenerQuery(nullptr);
   }

   void TearDown() override
   {
      gSoundFlags.noAudio = false;
      SoundSystem::shutdown();
      // A half-started system (old kit, failed init) is shut down the same way.
      FMOD::Test::reset();
      PlatformFolders::TearDown();
   }

   /// Starts sound as "FMODInit()" does.
   void start() { SoundSystem::init(false, false, -1, 0, false); }

   /// Moves the kit clock and runs one sound update.
   void advance(U32 ms)
   {
      gTestClock += ms;
      SoundSystem::update();
   }

   static FMOD::Test::EventState stateOf(FMOD::Event event)
   {
      FMOD::Test::EventState state;
      FMOD::Test::getEventState(event, state);
      return state;
   }

   static bool playing(FMOD::Event event) { return stateOf(event).playing; }
};

} // namespace soundtest
