/*
 * Movie sounds arrive as memory blocks and leave as numbers: create_sound turns a block into a kit
 * sound and gives back its slot, and that slot then indexes both mSounds and mChannels. play_sound
 * fills the channel entry that stop_sound, delete_sound and get_synch_time read later. The
 * synchronising choice lives outside the object, in two file-level variables that play_sound
 * writes and get_synch_time reads.
 */
#include "audio/fmodSoundHandler.h"

#include "audio/soundSystem.h"

namespace gameswf {

namespace {

/// The synchronising sound's handle (-1: none) and whether the marker asked
/// for the next played handle to become it.
S32 sSynchSound = -1;
bool sMarkerPending = false;

// Turns away the -1 of a failed create_sound as well as the marker handle, so neither can index
// the arrays.
bool validSlot(S32 handle) { return handle >= 0 && handle < FMOD_sound_handler::SlotCount; }

} // namespace

FMOD_sound_handler::FMOD_sound_handler() : mSystem(SoundSystem::getLowLevelSystem()) {}

FMOD_sound_handler::~FMOD_sound_handler()
{
   if (!mSystem)
      return;
   // Without a mixer no sound could have been made, so the loop is reached only when there may be
   // something to release.
   for (FMOD::Sound& sound : mSounds)
      if (sound)
         fmodErrCheck(sound.release());
}

S32 FMOD_sound_handler::create_sound(void* data, S32 dataBytes, S32 sampleCount, S32 format,
                                     S32 sampleRate, bool stereo)
{
   if (gSoundFlags.noAudio)
      return -1;
   // A negative size would have the mixer copy from far beyond the data.
   if (dataBytes < 0)
      return -1;
   FMOD::CreateSoundExInfo info;
   // The length comes from the byte count; sampleCount plays no part.
   info.length = U32(dataBytes);
   info.fileOffset = 0;
   info.numChannels = stereo ? 2 : 1;
   info.defaultFrequency = sampleRate;
   U32 mode;
   if (format == FORMAT_NATIVE16)
   {
      // Raw samples carry no header, so the kit knows their layout only from the channels, rate
      // and format given here.
      info.format = FMOD::FormatPcm16;
      mode = FMOD::ModeOpenMemory | FMOD::ModeOpenRaw;
   }
   else if (format == FORMAT_MP3)
   {
      info.format = FMOD::FormatMpeg;
      info.suggestedSoundType = FMOD::SoundTypeMpeg;
      mode = FMOD::ModeOpenMemory | FMOD::ModeCreateCompressedSample;
   }
   else
      return -1;

   FMOD::Sound sound;
   FMOD::RESULT result = mSystem.createSound(data, mode, &info, &sound);
   fmodErrCheck(result);
   if (result != FMOD::Ok)
      return -1;
   // The sound is made before a slot is sought, so with all 32 taken it has to be released again
   // or it would leak.
   for (S32 slot = 0; slot < SlotCount; ++slot)
      if (!mSounds[slot])
      {
         mSounds[slot] = sound;
         return slot;
      }
   fmodErrCheck(sound.release());
   return -1;
}

void FMOD_sound_handler::play_sound(S32 soundHandle, S32 loopCount)
{
   if (gSoundFlags.noAudio)
      return;
   if (soundHandle == MarkerHandle)
   {
      sMarkerPending = true;
      return;
   }
   if (sMarkerPending)
   {
      sSynchSound = soundHandle;
      sMarkerPending = false;
   }
   if (!validSlot(soundHandle) || !mSounds[soundHandle])
      return;
   FMOD::Channel& channel = mChannels[soundHandle];
   fmodErrCheck(mSystem.playSound(FMOD::ChannelFree, mSounds[soundHandle], false, &channel));
   // The loop count belongs to the channel, which exists only once playSound has filled it in.
   fmodErrCheck(channel.setLoopCount(loopCount));
}

void FMOD_sound_handler::stop_sound(S32 soundHandle)
{
   if (gSoundFlags.noAudio || !validSlot(soundHandle))
      return;
   fmodErrCheck(mChannels[soundHandle].stop());
}

void FMOD_sound_handler::delete_sound(S32 soundHandle)
{
   if (gSoundFlags.noAudio || !validSlot(soundHandle) || !mSystem || !mSounds[soundHandle])
      return;
   // The channel stops before its sound is released. Emptying both entries frees the slot for
   // create_sound and makes get_synch_time answer 0 if this was the synchronising sound.
   fmodErrCheck(mChannels[soundHandle].stop());
   mChannels[soundHandle] = FMOD::Channel();
   fmodErrCheck(mSounds[soundHandle].release());
   mSounds[soundHandle] = FMOD::Sound();
}

U32 FMOD_sound_handler::get_synch_time()
{
   // The synchronising handle may name no slot (a marker followed by any
   // handle): then there is nothing to follow.
   if (!validSlot(sSynchSound) || !mChannels[sSynchSound])
      return 0;
   U32 position = 0;
   fmodErrCheck(mChannels[sSynchSound].getPosition(&position, FMOD::TimeUnitMs));
   return position;
}

void FMOD_sound_handler::stop_all_sounds()
{
   for (S32 slot = 0; slot < SlotCount; ++slot)
      stop_sound(slot);
}

void FMOD_sound_handler::StopAndFreeAllSounds()
{
   for (S32 slot = 0; slot < SlotCount; ++slot)
      delete_sound(slot);
}

sound_handler* createFMODSoundHandler() { return new FMOD_sound_handler; }

} // namespace gameswf
