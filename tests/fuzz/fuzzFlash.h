#pragma once
// What the player's fuzz targets share: the player started once with
// recording handlers and a silent log, and a movie played for a few frames
// with keys, the mouse, jumps and method calls, displayed after each step.
#include "core/frameAllocator.h"
#include "core/stringTable.h"
#include "flash/flash.h"
#include "flash/flashRecorder.h"

inline void fuzzFlashStart()
{
   static gameswf::recording_render_handler render;
   static gameswf::recording_sound_handler sound;
   static bool started = false;
   if (started)
   {
      render.m_calls.clear();
      sound.m_calls.clear();
      return;
   }
   started = true;
   FrameAllocator::init();
   StringTable::create();
   gameswf::register_log_callback([](bool, const char*) {});
   gameswf::set_render_handler(&render);
   gameswf::set_sound_handler(&sound);
}

inline void fuzzFlashPlay(gameswf::movie_definition* def)
{
   gameswf::movie_interface* movie = def->create_instance();
   if (!movie)
      return;
   movie->set_display_viewport(0, 0, 320, 240);
   for (S32 step = 0; step < 6; ++step)
   {
      movie->notify_key_event(32, step == 2);
      movie->notify_mouse_state(step * 10, step * 5, step & 1);
      movie->advance(0.1f);
      movie->display();
   }
   movie->goto_frame(0, false, gameswf::movie_interface::PLAY);
   movie->display();
   const char* args[] = {"2", "3"};
   movie->call_method_args("add", "%d %d", 2, args);
   movie->get_variable("_root.done");
   movie->drop_ref();
}
