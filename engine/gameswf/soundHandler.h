#pragma once
// The Flash player kit's sound interface: the player hands every sound a
// movie defines to the program's sound back-end, which gives back a handle
// (a small integer, -1 for none), and then plays, stops and deletes sounds
// by handle.  The back-end also reports how far the movie's synchronising
// sound has played, so that streamed animation can follow it.
//
// The operations keep the kit's order; attaching and detaching an auxiliary
// streamer and converting sample data do nothing unless a back-end needs
// them.

#include "platform/types.h"

namespace gameswf {

class sound_handler
{
public:
   /// The kit's numbers for the sample formats of a sound definition.
   enum format_type
   {
      FORMAT_MP3 = 2,
      FORMAT_NATIVE16 = 7,  ///< 16-bit PCM in the machine's byte order
   };

   /// Fills an output buffer of length bytes; false when the owner is done.
   typedef bool (*aux_streamer_ptr)(void* owner, U8* stream, S32 length);

   /// A handle for the sound, or -1 when it cannot be made.
   virtual S32 create_sound(void* data, S32 dataBytes, S32 sampleCount, S32 format,
                            S32 sampleRate, bool stereo) = 0;
   virtual void append_sound(S32 soundHandle, void* data, S32 dataBytes) = 0;
   virtual void play_sound(S32 soundHandle, S32 loopCount) = 0;
   virtual void set_volume(S32 soundHandle, S32 volume) = 0;
   virtual void stop_sound(S32 soundHandle) = 0;
   virtual void delete_sound(S32 soundHandle) = 0;
   /// Milliseconds the synchronising sound has played; 0 when there is none.
   virtual U32 get_synch_time() = 0;
   virtual void stop_all_sounds() = 0;
   virtual void StopAndFreeAllSounds() = 0;
   virtual void attach_aux_streamer(aux_streamer_ptr streamer, void* owner) {}
   virtual void detach_aux_streamer(void* owner) {}
   /// Converts sample data to the output's format; none needed by default.
   virtual void cvt(S16** adjustedData, S32* adjustedSize, U8* data, S32 size, S32 channels,
                    S32 sampleRate)
   {
   }
   virtual ~sound_handler() = default;
};

} // namespace gameswf
