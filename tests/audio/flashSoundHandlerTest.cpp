// The Flash player's sound back-end on the game's mixer: slots, the marker
// and the synchronising sound, and what it ignores.
#include "soundFixture.h"

#include "audio/fmodSoundHandler.h"

#include <gtest/gtest.h>

#include <memory>

using namespace soundtest;
using gameswf::sound_handler;

namespace {

// Drives the Flash player's sound handler through its public calls and checks the outcome against
// the test kit's counts of live sounds and channels and a clock moved by hand. The fixture starts
// sound before it makes the handler, and frees the handler before the base class tears down, so a
// sound left behind is caught there. `create` stores one second of silence, and the slot number it
// returns is the handle that play, stop and delete take.
class FlashSound : public SoundTest
{
protected:
   std::vector<U8> pcm = std::vector<U8>(22050 * 2);  ///< one second of mono at 22.05 kHz
   std::unique_ptr<sound_handler> handler;

   void SetUp() override
   {
      SoundTest::SetUp();
      start();
      handler.reset(gameswf::createFMODSoundHandler());
   }

   void TearDown() override
   {
      handler.reset();
      EXPECT_EQ(FMOD::Test::liveSounds(), 0u) << "the back-end releases its sounds";
      SoundTest::TearDown();
   }

   // The same 44100 bytes (22050 samples of two bytes) go in whatever the format, so a refusal
   // depends on the format code alone.
   S32 create(S32 format = sound_handler::FORMAT_NATIVE16)
   {
      return handler->create_sound(pcm.data(), S32(pcm.size()), 22050, format, 22050, false);
   }
};

TEST_F(FlashSound, ThirtyTwoSlotsThenNothingLeftBehind)
{
   for (S32 i = 0; i < 32; ++i)
      ASSERT_EQ(create(), i);
   // Slots 0 to 31 are taken, so the 33rd request gets -1, and the count staying at 32 shows that
   // it left no sound allocated.
   EXPECT_EQ(create(), -1);
   EXPECT_EQ(FMOD::Test::liveSounds(), 32u);

   handler->delete_sound(5);
   handler->delete_sound(9);
   EXPECT_EQ(create(), 5) << "the lowest free slot";
   EXPECT_EQ(create(sound_handler::FORMAT_MP3), 9);
   handler->StopAndFreeAllSounds();
   EXPECT_EQ(FMOD::Test::liveSounds(), 0u);
   // Freeing everything leaves the handler usable, and numbering begins again at 0.
   EXPECT_EQ(create(), 0);
}

TEST_F(FlashSound, FormatsTheMixerTakes)
{
   const U8 mp3[] = {0xFF, 0xFB, 0x90, 0x64};
   EXPECT_EQ(handler->create_sound(const_cast<U8*>(mp3), sizeof(mp3), 0,
                                   sound_handler::FORMAT_MP3, 44100, true),
             0);
   for (S32 format : {0, 1, 3, 5, 6, 8})
      EXPECT_EQ(create(format), -1) << format;
   EXPECT_EQ(handler->create_sound(pcm.data(), -4, 0, sound_handler::FORMAT_NATIVE16, 22050,
                                   false),
             -1);
   EXPECT_EQ(handler->create_sound(pcm.data(), 0, 0, sound_handler::FORMAT_NATIVE16, 22050,
                                   false),
             -1);
   EXPECT_EQ(FMOD::Test::liveSounds(), 1u);
}

TEST_F(FlashSound, MarkerMakesTheNextPlayedSoundTheSynchronisingOne)
{
   for (S32 i = 0; i < 4; ++i)
      create();
   handler->play_sound(1, 0);
   EXPECT_EQ(handler->get_synch_time(), 0u) << "no marker yet";

   handler->play_sound(gameswf::FMOD_sound_handler::MarkerHandle, 0);
   handler->play_sound(3, 2);  // three times one second
   gTestClock += 250;
   EXPECT_EQ(handler->get_synch_time(), 250u);
   // 1250 ms after the start, the position has wrapped at the sound's length of 1000 ms and reads
   // 250 again.
   gTestClock += 1000;
   EXPECT_EQ(handler->get_synch_time(), 250u) << "the second time through";
   handler->play_sound(2, 0);
   EXPECT_EQ(handler->get_synch_time(), 250u) << "only the play after a marker counts";

   // A marker followed by a handle that names no slot leaves nothing to follow.
   handler->play_sound(gameswf::FMOD_sound_handler::MarkerHandle, 0);
   // Sound 3 has run 1250 of its 3000 ms, so the 0 below means the failed play dropped it as the
   // sound to follow.
   handler->play_sound(-7, 0);
   EXPECT_EQ(handler->get_synch_time(), 0u);
}

TEST_F(FlashSound, StopAndDeleteIgnoreHandlesOutsideTheSlots)
{
   create();
   handler->play_sound(0, -1);
   // Cleared so that the checks below see only errors raised by the calls in this test.
   gSoundFlags.lastError = 0;
   for (S32 handle : {-1, -5, 32, 1000, gameswf::FMOD_sound_handler::MarkerHandle})
   {
      handler->stop_sound(handle);
      handler->delete_sound(handle);
      // Playing the marker handle would set the marker, so 40, another number past the last slot,
      // stands in for it.
      handler->play_sound(handle == gameswf::FMOD_sound_handler::MarkerHandle ? 40 : handle, 0);
   }
   EXPECT_EQ(gSoundFlags.lastError, 0) << "nothing reached the kit";
   EXPECT_EQ(FMOD::Test::liveChannels(), 1u);
   handler->delete_sound(3);  // an empty slot
   EXPECT_EQ(gSoundFlags.lastError, 0);

   handler->stop_all_sounds();
   EXPECT_EQ(FMOD::Test::liveChannels(), 0u);
   EXPECT_EQ(FMOD::Test::liveSounds(), 1u) << "stopping keeps the sounds";
}

TEST_F(FlashSound, NothingWithSoundOff)
{
   EXPECT_EQ(create(), 0);
   // The switch is obeyed call by call, even by a handler made while sound was on.
   gSoundFlags.noAudio = true;
   EXPECT_EQ(create(), -1);
   handler->play_sound(0, 0);
   handler->delete_sound(0);
   gSoundFlags.noAudio = false;
   EXPECT_EQ(FMOD::Test::liveChannels(), 0u);
   // The one sound is the first: the second create added none and the delete took none away.
   EXPECT_EQ(FMOD::Test::liveSounds(), 1u);
}

TEST_F(FlashSound, NothingBeforeSoundStarts)
{
   // Undoes the start from SetUp, so this handler is made and used with no sound system running.
   SoundSystem::shutdown();
   std::unique_ptr<sound_handler> early(gameswf::createFMODSoundHandler());
   EXPECT_EQ(early->create_sound(pcm.data(), S32(pcm.size()), 0,
                                 sound_handler::FORMAT_NATIVE16, 22050, false),
             -1);
   early->StopAndFreeAllSounds();
   EXPECT_EQ(early->get_synch_time(), 0u);
}

} // namespace
