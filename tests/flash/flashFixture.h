#pragma once
// Movies made from this folder's descriptions, played on recording
// handlers, with the player's log lines kept for the test to read.
#include "flash/flash.h"
#include "flash/flashRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace flashtest {

/// The path of a movie made from NAME.swfd.
inline std::string moviePath(const char* name)
{
   return std::string(FLASH_MOVIES) + "/" + name + ".swf";
}

std::vector<U8> readBytes(const std::string& path);
bool writeBytes(const std::string& path, const std::vector<U8>& bytes);

/// Log lines and fscommands of the player since the fixture started.
struct Capture
{
   std::vector<std::string> log;
   std::vector<std::string> errors;
   std::vector<std::string> fscommands;
   S32 mouseHides = 0, mouseShows = 0;
};
Capture& capture();

class FlashTest : public ::testing::Test
{
protected:
   gameswf::recording_render_handler render;
   gameswf::recording_sound_handler sound;
   gameswf::movie_definition* def = nullptr;
   gameswf::movie_interface* movie = nullptr;

   void SetUp() override;
   void TearDown() override;

   /// Loads the movie and makes its instance; fails the test when either is missing.
   void load(const char* name);
   /// Advances in steps of one frame.
   void play(S32 frames);
   /// The render calls of one display.
   std::vector<std::string> displayCalls();
   /// Calls whose text begins with the prefix.
   static std::vector<std::string> matching(const std::vector<std::string>& calls,
                                            const std::string& prefix);
};

} // namespace flashtest
