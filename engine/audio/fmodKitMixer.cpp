// The sound kit's low-level mixer: drivers, output settings, sounds made
// from memory and the channels that play them.  It is silent: a channel only
// keeps the clock time it started at, and its position and end follow from
// the sound's length and the loop count.
#include "audio/fmodKitTest.h"
#include "audio/fmodKit_local.h"

#include "platform/platform.h"

namespace FMOD {

using namespace detail;

namespace {

SystemObj* findSystem(U32 id) { return kit().systems.find(id); }

// The bound is the driver list as it stands at the call, which the test switch can replace.
// getDriverInfo and getDriverCaps index the vector without a check of their own, so this must pass
// first.
bool validDriver(S32 driver) { return driver >= 0 && driver < S32(drivers().size()); }

/// Milliseconds of 16-bit PCM, or UnknownLength.
U32 pcmLengthMs(U32 bytes, S32 channels, S32 frequency)
{
   // A frame is one 16-bit sample per channel, and a partial frame at the end is dropped. 176400
   // bytes of stereo at 44100 Hz are 44100 frames, so 1000 ms. The caller must have checked that
   // channels and frequency are above zero, since both are divisors.
   U64 frames = bytes / (2u * U32(channels));
   U64 ms = frames * 1000u / U32(frequency);
   // Very long data at a very low rate can exceed 32 bits of milliseconds. The cap stays one below
   // UnknownLength, so that a PCM sound is never taken for one of unknown length.
   return ms >= SoundObj::UnknownLength ? SoundObj::UnknownLength - 1 : U32(ms);
}

/// Whether the channel has played to its end by now.
bool channelEnded(const ChannelObj& channel, const SoundObj& sound, U32 now)
{
   if (sound.lengthMs == SoundObj::UnknownLength || channel.paused)
      return false;
   // This comes before the loop test, so an empty sound ends even when set to loop for ever.
   // getPosition relies on it: no playing channel with a length of zero reaches its modulo.
   if (sound.lengthMs == 0)
      return true;
   if (channel.loopCount < 0)
      return false;
   // loopCount is the number of repeats after the first pass: a 1500 ms sound with a count of 2
   // ends after 4500 ms. The product is taken in 64 bits because a long sound with many loops
   // overflows 32.
   U64 total = U64(sound.lengthMs) * (U64(channel.loopCount) + 1);
   // Unsigned subtraction stays right when the millisecond clock wraps: a start at 0xFFFFFF00 and
   // a clock of 0x100 give 512 ms.
   return U32(now - channel.startMs) >= total;
}

/// The channel of an id, or none once it has stopped or ended (then freed).
ChannelObj* liveChannel(U32 id)
{
   // Ends are noticed only when somebody looks, so this lookup also cleans up: it may free the
   // channel and shrink its system's channel list. Code that walks that list must walk a copy.
   ChannelObj* channel = kit().channels.find(id);
   if (!channel)
      return nullptr;
   SoundObj* sound = kit().sounds.find(channel->sound);
   // A channel whose sound is gone counts as ended too and is freed below.
   if (sound && !channelEnded(*channel, *sound, getClockMilliseconds()))
      return channel;
   if (SystemObj* system = findSystem(channel->system))
      std::erase(system->channels, id);
   kit().channels.remove(id);
   return nullptr;
}

// Ends a channel whatever its state and ignores a stale id. Like liveChannel it takes the id out
// of the system's list as well as the table, so the two stay in step.
void stopChannel(U32 id)
{
   ChannelObj* channel = kit().channels.find(id);
   if (!channel)
      return;
   if (SystemObj* system = findSystem(channel->system))
      std::erase(system->channels, id);
   kit().channels.remove(id);
}

} // namespace

namespace detail {

// Gives 0 when the system table is full. The new system is not yet initialised, the state in which
// the settings can be changed but createSound and playSound are refused.
U32 createSystem(U32 eventSystem)
{
   auto system = std::make_unique<SystemObj>();
   system->eventSystem = eventSystem;
   return kit().systems.add(std::move(system));
}

void releaseSystem(U32 id)
{
   SystemObj* system = findSystem(id);
   if (!system)
      return;
   // The list is copied because stopChannel erases from the original, which would invalidate the
   // loop's iterators. The system must still be in its table here, as stopChannel looks it up.
   for (U32 channel : std::vector<U32>(system->channels))
      stopChannel(channel);
   // No copy is needed here: removing a sound from the table leaves the system's own list alone.
   for (U32 sound : system->sounds)
      kit().sounds.remove(sound);
   kit().systems.remove(id);
}

void updateSystem(U32 id)
{
   SystemObj* system = findSystem(id);
   if (!system)
      return;
   // The returned pointer is not needed; the call is made for its side effect of freeing ended
   // channels. Afterwards the size of system->channels is the number still in use.
   for (U32 channel : std::vector<U32>(system->channels))
      liveChannel(channel);
}

} // namespace detail

// --- System ----------------------------------------------------------------------------

RESULT System::getVersion(U32* version)
{
   // Outputs are cleared before FMOD_KIT_CALL because the macro can return a forced result at
   // once. A failed call then still leaves a defined value; the other getters keep this order too.
   if (version)
      *version = 0;
   FMOD_KIT_CALL("System::getVersion");
   if (!findSystem(mId))
      return ErrInvalidHandle;
   if (version)
      *version = kitVersion();
   return Ok;
}

RESULT System::getNumDrivers(S32* count)
{
   if (count)
      *count = 0;
   FMOD_KIT_CALL("System::getNumDrivers");
   if (!findSystem(mId))
      return ErrInvalidHandle;
   if (count)
      *count = S32(drivers().size());
   return Ok;
}

RESULT System::getDriverInfo(S32 driver, char* name, S32 nameLength)
{
   if (name && nameLength > 0)
      name[0] = 0;
   FMOD_KIT_CALL("System::getDriverInfo", "%d", driver);
   if (!findSystem(mId))
      return ErrInvalidHandle;
   if (!validDriver(driver))
      return ErrInvalidParam;
   // The length is tested before the cast, as a negative one would turn into a huge size. Without
   // a usable buffer the call still succeeds and just confirms that the driver exists.
   if (name && nameLength > 0)
      strCopyList(name, std::size_t(nameLength), drivers()[driver].name.c_str(), nullptr);
   return Ok;
}

RESULT System::getDriverCaps(S32 driver, U32* caps, S32* minFrequency, S32* maxFrequency,
                             S32* speakerMode)
{
   for (S32* out : {minFrequency, maxFrequency, speakerMode})
      if (out)
         *out = 0;
   if (caps)
      *caps = 0;
   FMOD_KIT_CALL("System::getDriverCaps", "%d", driver);
   if (!findSystem(mId))
      return ErrInvalidHandle;
   if (!validDriver(driver))
      return ErrInvalidParam;
   const DriverEntry& entry = drivers()[driver];
   if (caps)
      *caps = entry.caps;
   if (minFrequency)
      *minFrequency = 8000;
   if (maxFrequency)
      *maxFrequency = 48000;
   if (speakerMode)
      *speakerMode = entry.speakerMode;
   return Ok;
}

RESULT System::setDriver(S32 driver)
{
   FMOD_KIT_CALL("System::setDriver", "%d", driver);
   SystemObj* system = findSystem(mId);
   if (!system)
      return ErrInvalidHandle;
   // The settings can be changed only before initialisation; the other setters of System have the
   // same test.
   if (system->initialised)
      return ErrNotReady;
   if (!validDriver(driver))
      return ErrInvalidParam;
   system->driver = driver;
   // Tells a deliberate choice of driver 0 from the default, which is also 0.
   system->driverChosen = true;
   return Ok;
}

RESULT System::setSpeakerMode(S32 speakerMode)
{
   FMOD_KIT_CALL("System::setSpeakerMode", "%d", speakerMode);
   SystemObj* system = findSystem(mId);
   if (!system)
      return ErrInvalidHandle;
   if (system->initialised)
      return ErrNotReady;
   if (speakerMode < 0 || speakerMode > 8)
      return ErrInvalidParam;
   system->speakerMode = speakerMode;
   return Ok;
}

RESULT System::setDSPBufferSize(U32 bufferLength, S32 bufferCount)
{
   FMOD_KIT_CALL("System::setDSPBufferSize", "%u, %d", bufferLength, bufferCount);
   SystemObj* system = findSystem(mId);
   if (!system)
      return ErrInvalidHandle;
   if (system->initialised)
      return ErrNotReady;
   if (bufferLength == 0 || bufferCount < 2)
      return ErrInvalidParam;
   system->dspBufferLength = bufferLength;
   system->dspBufferCount = bufferCount;
   return Ok;
}

RESULT System::getSoftwareFormat(S32* sampleRate, S32* format, S32* outputChannels,
                                 S32* inputChannels, S32* resampler, S32* bits)
{
   for (S32* out : {sampleRate, format, outputChannels, inputChannels, resampler, bits})
      if (out)
         *out = 0;
   FMOD_KIT_CALL("System::getSoftwareFormat");
   SystemObj* system = findSystem(mId);
   if (!system)
      return ErrInvalidHandle;
   if (sampleRate)
      *sampleRate = system->sampleRate;
   if (format)
      *format = system->format;
   if (outputChannels)
      *outputChannels = system->outputChannels;
   if (inputChannels)
      *inputChannels = system->inputChannels;
   if (resampler)
      *resampler = system->resampler;
   // Not stored but derived from the format: 32 for float, otherwise 16. setSoftwareFormat accepts
   // no third format, so a new one there needs a case here.
   if (bits)
      *bits = system->format == FormatPcmFloat ? 32 : 16;
   return Ok;
}

RESULT System::setSoftwareFormat(S32 sampleRate, S32 format, S32 outputChannels,
                                 S32 inputChannels, S32 resampler)
{
   FMOD_KIT_CALL("System::setSoftwareFormat", "%d, %d, %d, %d, %d", sampleRate, format,
                 outputChannels, inputChannels, resampler);
   SystemObj* system = findSystem(mId);
   if (!system)
      return ErrInvalidHandle;
   if (system->initialised)
      return ErrNotReady;
   // Everything is checked before the first field is written, so a refused call leaves the
   // previous format whole.
   if (sampleRate < 8000 || sampleRate > 192000 || outputChannels < 0 || inputChannels < 0 ||
       (format != FormatPcm16 && format != FormatPcmFloat))
      return ErrInvalidParam;
   system->sampleRate = sampleRate;
   system->format = format;
   system->outputChannels = outputChannels;
   system->inputChannels = inputChannels;
   system->resampler = resampler;
   return Ok;
}

RESULT System::setHardwareChannels(S32 min2d, S32 max2d, S32 min3d, S32 max3d)
{
   FMOD_KIT_CALL("System::setHardwareChannels", "%d, %d, %d, %d", min2d, max2d, min3d, max3d);
   SystemObj* system = findSystem(mId);
   if (!system)
      return ErrInvalidHandle;
   if (system->initialised)
      return ErrNotReady;
   // Each pair must satisfy 0 <= min <= max; equal values are allowed.
   if (min2d < 0 || max2d < min2d || min3d < 0 || max3d < min3d)
      return ErrInvalidParam;
   S32 values[4] = {min2d, max2d, min3d, max3d};
   memCopy(system->hardwareChannels, values, sizeof(values));
   return Ok;
}

RESULT System::createSound(const void* data, U32 mode, const CreateSoundExInfo* info,
                           Sound* sound)
{
   if (sound)
      *sound = Sound();
   FMOD_KIT_CALL("System::createSound", "0x%x, %u, %d, %d, %d", mode, info ? info->length : 0,
                 info ? info->numChannels : 0, info ? info->defaultFrequency : 0,
                 info ? info->format : 0);
   SystemObj* system = findSystem(mId);
   if (!system)
      return ErrInvalidHandle;
   if (!system->initialised)
      return ErrNotReady;
   // Only whole blocks of memory: the game never reads sounds from files.
   if (!data || !info || !sound || !(mode & ModeOpenMemory) || info->length == 0 ||
       info->fileOffset != 0)
      return ErrInvalidParam;

   // Only raw PCM gets a computed length. MPEG data is not parsed, so its length stays unknown and
   // a channel playing it goes on until it is stopped.
   U32 lengthMs;
   if ((mode & ModeOpenRaw) && info->format == FormatPcm16)
   {
      // Keeps zero and negative divisors away from pcmLengthMs.
      if (info->numChannels < 1 || info->numChannels > 2 || info->defaultFrequency <= 0)
         return ErrInvalidParam;
      lengthMs = pcmLengthMs(info->length, info->numChannels, info->defaultFrequency);
   }
   else if ((mode & ModeCreateCompressedSample) && !(mode & ModeOpenRaw) &&
            info->format == FormatMpeg)
      lengthMs = SoundObj::UnknownLength;
   else
      return ErrFormat;

   auto object = std::make_unique<SoundObj>();
   object->system = mId;
   object->lengthMs = lengthMs;
   // The sound keeps its own copy, so the caller's memory is not needed after the call.
   object->data = Block(info->length);
   if (!object->data.valid())
      return ErrMemory;
   memCopy(object->data.data(), data, info->length);
   // add() returns 0 when the table is full and has then already freed the object with its data.
   U32 id = kit().sounds.add(std::move(object));
   if (!id)
      return ErrMemory;
   system->sounds.push_back(id);
   *sound = Sound(id);
   return Ok;
}

RESULT System::playSound(S32 channelIndex, Sound sound, bool paused, Channel* channel)
{
   if (channel)
      *channel = Channel();
   FMOD_KIT_CALL("System::playSound", "%d, %s", channelIndex, paused ? "paused" : "playing");
   SystemObj* system = findSystem(mId);
   if (!system)
      return ErrInvalidHandle;
   if (!system->initialised)
      return ErrNotReady;
   // A sound belongs to the system that created it; a live sound of another system is refused like
   // a stale handle.
   SoundObj* soundObj = kit().sounds.find(sound.getId());
   if (!soundObj || soundObj->system != mId)
      return ErrInvalidHandle;
   if (channelIndex != ChannelFree)
      return ErrInvalidParam;
   // Ended channels stay in the list until looked at, so they are dropped before the count is
   // compared with maxChannels. Otherwise finished sounds could block new ones.
   updateSystem(mId);
   if (S32(system->channels.size()) >= system->maxChannels)
      return ErrNoFreeChannel;

   auto object = std::make_unique<ChannelObj>();
   object->system = mId;
   object->sound = sound.getId();
   object->startMs = getClockMilliseconds();
   object->paused = paused;
   U32 id = kit().channels.add(std::move(object));
   if (!id)
      return ErrNoFreeChannel;
   system->channels.push_back(id);
   // The handle is optional: without it the sound plays all the same, and updateSystem frees the
   // channel once it has ended.
   if (channel)
      *channel = Channel(id);
   return Ok;
}

// --- Sound and Channel ------------------------------------------------------------------

RESULT Sound::release()
{
   FMOD_KIT_CALL("Sound::release");
   SoundObj* sound = kit().sounds.find(mId);
   if (!sound)
      return ErrInvalidHandle;
   if (SystemObj* system = findSystem(sound->system))
   {
      // Channels playing this sound are stopped before it goes. The list is copied because
      // stopChannel erases from it.
      for (U32 channel : std::vector<U32>(system->channels))
      {
         ChannelObj* c = kit().channels.find(channel);
         if (c && c->sound == mId)
            stopChannel(channel);
      }
      std::erase(system->sounds, mId);
   }
   // Frees the object and its data and makes every copy of the handle stale, so the sound pointer
   // must not be used after this.
   kit().sounds.remove(mId);
   return Ok;
}

RESULT Channel::stop()
{
   FMOD_KIT_CALL("Channel::stop");
   // A channel that has already played to its end gives ErrInvalidHandle, just like a stale one.
   if (!liveChannel(mId))
      return ErrInvalidHandle;
   stopChannel(mId);
   return Ok;
}

RESULT Channel::setLoopCount(S32 loopCount)
{
   FMOD_KIT_CALL("Channel::setLoopCount", "%d", loopCount);
   ChannelObj* channel = liveChannel(mId);
   if (!channel)
      return ErrInvalidHandle;
   if (loopCount < -1)
      return ErrInvalidParam;
   // The count applies from the channel's start, not from now. If a 1000 ms sound looping for ever
   // (-1) is set to 0 after 2500 ms, the next lookup finds it ended.
   channel->loopCount = loopCount;
   return Ok;
}

RESULT Channel::getPosition(U32* position, U32 timeUnit)
{
   if (position)
      *position = 0;
   FMOD_KIT_CALL("Channel::getPosition", "%u", timeUnit);
   ChannelObj* channel = liveChannel(mId);
   if (!channel)
      return ErrInvalidHandle;
   if (timeUnit != TimeUnitMs || !position)
      return ErrInvalidParam;
   // A paused channel reports 0. Returning here also keeps a paused sound of length zero, which
   // liveChannel does not end, away from the modulo.
   if (channel->paused)
      return Ok;
   SoundObj* sound = kit().sounds.find(channel->sound);
   // The position is within the current pass: 4000 ms into a looping 1500 ms sound gives 1000.
   // With an unknown length it is the whole time played.
   U32 played = getClockMilliseconds() - channel->startMs;
   *position = sound->lengthMs == SoundObj::UnknownLength ? played : played % sound->lengthMs;
   return Ok;
}

// --- test switch: mixer state ---------------------------------------------------------------

namespace Test {

// Does not go through FMOD_KIT_CALL, so reading the state is neither logged nor open to forced
// results. On false, out is left untouched.
bool getSystemState(System system, SystemState& out)
{
   const SystemObj* s = findSystem(system.getId());
   if (!s)
      return false;
   out.initialised = s->initialised;
   out.driverChosen = s->driverChosen;
   out.driver = s->driver;
   out.speakerMode = s->speakerMode;
   out.dspBufferLength = s->dspBufferLength;
   out.dspBufferCount = s->dspBufferCount;
   out.sampleRate = s->sampleRate;
   out.format = s->format;
   memCopy(out.hardwareChannels, s->hardwareChannels, sizeof(out.hardwareChannels));
   out.maxChannels = s->maxChannels;
   return true;
}

U32 liveSounds() { return kit().sounds.liveCount(); }

// Includes channels that have ended but have not been looked up since; update the system first for
// an exact count.
U32 liveChannels() { return kit().channels.liveCount(); }

} // namespace Test

} // namespace FMOD
