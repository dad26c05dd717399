#pragma once
// The Flash player's sound back-end: movie sounds become sound-kit sounds
// made from memory, played on the game's low-level mixer.  A handle is a
// slot of 32; a new sound takes the lowest free one.
//
// Playing the marker handle 0x7FFFFFFF makes the next played handle the
// synchronising sound, whose channel position get_synch_time reports; it
// stays so until the next marker, even when its sound is deleted.  That
// choice is one per program, shared by every back-end.
//
// With sound off (noAudio) every operation but get_synch_time does nothing
// (create gives -1).  Kit failures go to fmodErrCheck; handles outside
// 0..31 are ignored.

#include "audio/fmodKit.h"
#include "gameswf/soundHandler.h"

namespace gameswf {

class FMOD_sound_handler : public sound_handler
{
public:
   static constexpr S32 SlotCount = 32;
   static constexpr S32 MarkerHandle = 0x7FFFFFFF;

   /// Plays on the low-level mixer the sound system has now (none before
   /// sound starts: then nothing can be made).
   FMOD_sound_handler();
   ~FMOD_sound_handler() override;

   S32 create_sound(void* data, S32 dataBytes, S32 sampleCount, S32 format, S32 sampleRate,
                    bool stereo) override;
   void append_sound(S32 soundHandle, void* data, S32 dataBytes) override {}
   void play_sound(S32 soundHandle, S32 loopCount) override;
   void set_volume(S32 soundHandle, S32 volume) override {}
   void stop_sound(S32 soundHandle) override;
   void delete_sound(S32 soundHandle) override;
   U32 get_synch_time() override;
   void stop_all_sounds() override;
   void StopAndFreeAllSounds() override;

private:
   FMOD::System mSystem;
   FMOD::Sound mSounds[SlotCount];
   FMOD::Channel mChannels[SlotCount];  ///< the channel each sound last played on
};

/// The back-end the presentation's Flash set-up installs in the player.
sound_handler* createFMODSoundHandler();

} // namespace gameswf
