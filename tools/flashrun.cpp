// flashrun: inspects and plays Flash movies on recording handlers.
//
//   flashrun info MOVIE
//       "version V size WxH rate R frames F" (version 0 for no movie).
//   flashrun run MOVIE [--seconds S] [--step S] [--key CODE@MS] [--mouse X,Y,B@MS]
//                      [--set NAME=VALUE] [--get NAME] [--call NAME FORMAT ARGS...]
//       plays S seconds (default 1) in steps of S (default one frame), with
//       keys pressed and the mouse moved at the given milliseconds, and prints
//       every frame change, fscommand, Mouse hook and sound-handler call; then
//       each --get as "NAME = VALUE" and the --call result as "NAME(...) = TEXT".
//   flashrun calls MOVIE --frame N
//       the render calls of one display of frame N.
//   flashrun cache MOVIE [OUT]
//       plays the movie through and writes its cache (default MOVIE.csh).
//   flashrun render MOVIE --frame N --size WxH OUT.png
//       draws frame N through the game's renderer back-end into the top-left
//       W x H pixels of the game's 800 x 600 window (which needs a display)
//       and writes them as a PNG file.
//
// The player's log goes to standard error.  Exit status: 0 on success, 1
// when the movie does not load, 2 on bad usage.
#include "core/frameAllocator.h"
#include "core/stringTable.h"
#include "flash/flash.h"
#include "flash/flashRecorder.h"
#include "core/fileStream.h"
#include "dgl/gBitmap.h"
#include "game/presentation/flash/flashRenderHandler.h"
#include "platform/platformTime.h"
#include "platformSDL/platformVideo.h"
#include "render/renderDevice.h"
#include "scenes/renderScenes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace gameswf;

namespace {

void logToStderr(bool error, const char* message)
{
   std::fprintf(stderr, "%s", message);
}

void printFsCommand(movie_interface*, const char* command, const char* arg)
{
   std::printf("fscommand %s %s\n", command, arg);
}

void printMouseHide()
{
   std::printf("mouse hide\n");
}

void printMouseShow()
{
   std::printf("mouse show\n");
}

int usage()
{
   std::fprintf(stderr, "usage: flashrun info MOVIE\n"
                        "       flashrun run MOVIE [--seconds S] [--step S] [--key CODE@MS]\n"
                        "                [--mouse X,Y,B@MS] [--set NAME=VALUE] [--get NAME]\n"
                        "                [--call NAME FORMAT ARGS...]\n"
                        "       flashrun calls MOVIE --frame N\n"
                        "       flashrun cache MOVIE [OUT]\n"
                        "       flashrun render MOVIE --frame N --size WxH OUT.png\n");
   return 2;
}

struct TimedInput
{
   U32 ms;
   bool key;
   S32 code, x, y, buttons;
};

void flushSounds(recording_sound_handler& sound)
{
   for (const std::string& call : sound.m_calls)
      std::printf("sound %s\n", call.c_str());
   sound.m_calls.clear();
}

int run(const char* path, int argc, char** argv)
{
   F64 seconds = 1, step = 0;
   std::vector<TimedInput> inputs;
   std::vector<std::pair<std::string, std::string>> sets;
   std::vector<std::string> gets;
   std::vector<std::string> call;
   for (int i = 0; i < argc; ++i)
   {
      const std::string arg = argv[i];
      const bool hasValue = i + 1 < argc;
      if (arg == "--seconds" && hasValue)
         seconds = std::atof(argv[++i]);
      else if (arg == "--step" && hasValue)
         step = std::atof(argv[++i]);
      else if (arg == "--key" && hasValue)
      {
         TimedInput in{0, true, 0, 0, 0, 0};
         unsigned ms = 0;
         if (std::sscanf(argv[++i], "%d@%u", &in.code, &ms) != 2)
            return usage();
         in.ms = ms;
         inputs.push_back(in);
      }
      else if (arg == "--mouse" && hasValue)
      {
         TimedInput in{0, false, 0, 0, 0, 0};
         unsigned ms = 0;
         if (std::sscanf(argv[++i], "%d,%d,%d@%u", &in.x, &in.y, &in.buttons, &ms) != 4)
            return usage();
         in.ms = ms;
         inputs.push_back(in);
      }
      else if (arg == "--set" && hasValue)
      {
         const std::string pair = argv[++i];
         const size_t eq = pair.find('=');
         if (eq == std::string::npos)
            return usage();
         sets.emplace_back(pair.substr(0, eq), pair.substr(eq + 1));
      }
      else if (arg == "--get" && hasValue)
         gets.push_back(argv[++i]);
      else if (arg == "--call" && i + 2 < argc)
      {
         for (++i; i < argc && std::strncmp(argv[i], "--", 2) != 0; ++i)
            call.push_back(argv[i]);
         --i;
      }
      else
         return usage();
   }
   std::stable_sort(inputs.begin(), inputs.end(),
                    [](const TimedInput& a, const TimedInput& b) { return a.ms < b.ms; });

   recording_render_handler render;
   recording_sound_handler sound;
   set_render_handler(&render);
   set_sound_handler(&sound);
   register_fscommand_callback(printFsCommand);
   register_mouse_hide_callback(printMouseHide);
   register_mouse_show_callback(printMouseShow);

   movie_definition* def = create_movie(path);
   if (!def)
      return 1;
   flushSounds(sound);
   movie_interface* movie = def->create_instance();
   if (!movie)
   {
      def->drop_ref();
      return 1;
   }
   set_current_root(movie);
   for (const auto& [name, value] : sets)
      movie->set_variable(name.c_str(), value.c_str());
   if (step <= 0)
      step = 1.0 / def->get_frame_rate();
   std::printf("frame %d\n", movie->get_current_frame());
   flushSounds(sound);
   S32 frame = movie->get_current_frame();
   size_t nextInput = 0;
   const U32 stepMs = U32(step * 1000 + 0.5);
   U32 now = 0;
   const U32 endMs = U32(seconds * 1000 + 0.5);
   while (now < endMs)
   {
      for (; nextInput < inputs.size() && inputs[nextInput].ms <= now; ++nextInput)
      {
         const TimedInput& in = inputs[nextInput];
         if (in.key)
            movie->notify_key_event(in.code, true);
         else
            movie->notify_mouse_state(in.x, in.y, in.buttons);
      }
      now += stepMs;
      advanceVirtualTime(stepMs);
      movie->advance(F32(step));
      movie->display();
      flushSounds(sound);
      if (movie->get_current_frame() != frame)
      {
         frame = movie->get_current_frame();
         std::printf("frame %d\n", frame);
      }
   }
   for (const std::string& name : gets)
      std::printf("%s = %s\n", name.c_str(), movie->get_variable(name.c_str()));
   if (!call.empty())
   {
      std::vector<const char*> args;
      for (size_t i = 2; i < call.size(); ++i)
         args.push_back(call[i].c_str());
      const char* result = movie->call_method_args(call[0].c_str(),
                                                   call.size() > 1 ? call[1].c_str() : "",
                                                   S32(args.size()), args.data());
      std::printf("%s(...) = %s\n", call[0].c_str(), result);
   }
   movie->drop_ref();
   def->drop_ref();
   flushSounds(sound);
   set_render_handler(nullptr);
   set_sound_handler(nullptr);
   return 0;
}

int calls(const char* path, S32 frame)
{
   recording_render_handler render;
   set_render_handler(&render);
   movie_definition* def = create_movie(path);
   movie_interface* movie = def ? def->create_instance() : nullptr;
   if (!movie)
   {
      if (def)
         def->drop_ref();
      return 1;
   }
   movie->set_display_viewport(0, 0, S32(def->get_width_pixels()), S32(def->get_height_pixels()));
   movie->goto_frame(frame, false, movie_interface::STOP);
   render.m_calls.clear();
   movie->display();
   for (const std::string& line : render.m_calls)
      std::printf("%s\n", line.c_str());
   movie->drop_ref();
   def->drop_ref();
   set_render_handler(nullptr);
   return 0;
}

int cache(const char* path, const std::string& out)
{
   recording_render_handler render;
   set_render_handler(&render);
   movie_definition* def = create_movie(path);
   if (!def)
      return 1;
   precompute_cached_data(def);
   tu_file file(out.c_str(), "wb");
   if (!file.is_open())
   {
      std::fprintf(stderr, "%s: cannot be written\n", out.c_str());
      def->drop_ref();
      return 1;
   }
   cache_options options;
   options.m_include_unused_shapes = true;
   def->output_cached_data(&file, options);
   def->drop_ref();
   set_render_handler(nullptr);
   return file.close() == 0 ? 0 : 1;
}

/// Draws one frame in the game's window and writes the top-left width x
/// height pixels to `out`.
int render(const char* path, S32 frame, S32 width, S32 height, const char* out)
{
   openSceneWindow("flashrun");
   const Point2I window = Video::getWindowSize();
   render_handler_tw handler;
   set_render_handler(&handler);
   movie_definition* def = create_movie(path);
   movie_interface* movie = def ? def->create_instance() : nullptr;
   bool written = false;
   if (movie && width <= window.x && height <= window.y)
   {
      beginFrame();
      clearBuffers(ClearColorBuffer | ClearDepthBuffer | ClearStencilBuffer, 0, 0, 0, 1);
      movie->set_display_viewport(0, 0, width, height);
      movie->goto_frame(frame, false, movie_interface::STOP);
      movie->display();
      GBitmap bitmap(U32(width), U32(height), false, GBitmap::RGBA);
      // Rows are counted from the window's bottom.
      if (readFrameBuffer(0, window.y - height, width, height, bitmap.getWritableBits()) != 0)
      {
         FileStream stream;
         const std::string fullPath = std::filesystem::absolute(out).string();
         written = stream.open(fullPath.c_str(), FileStream::ModeWrite) && bitmap.writePNG(stream);
      }
      endFrame();
      if (!written)
         std::fprintf(stderr, "%s: cannot be written\n", out);
   }
   if (movie)
      movie->drop_ref();
   if (def)
      def->drop_ref();
   set_render_handler(nullptr);
   closeSceneWindow();
   return written ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
   if (argc < 3)
      return usage();
   if (!std::strcmp(argv[1], "render"))
   {
      // The window's start-up makes the engine's allocators itself.
      S32 width = 0, height = 0;
      if (argc != 8 || std::strcmp(argv[3], "--frame") != 0 || std::strcmp(argv[5], "--size") != 0 ||
          std::sscanf(argv[6], "%dx%d", &width, &height) != 2 || width < 1 || height < 1)
         return usage();
      register_log_callback(logToStderr);
      return render(argv[2], S32(std::atoi(argv[4])), width, height, argv[7]);
   }
   FrameAllocator::init();
   StringTable::create();
   register_log_callback(logToStderr);
   const std::string command = argv[1];
   const char* path = argv[2];
   if (command == "info" && argc == 3)
   {
      S32 version = 0, width = 0, height = 0, frames = 0;
      F32 rate = 0;
      get_movie_info(path, &version, &width, &height, &rate, &frames, nullptr);
      std::printf("version %d size %dx%d rate %g frames %d\n", version, width, height, rate,
                  frames);
      return version ? 0 : 1;
   }
   if (command == "run")
      return run(path, argc - 3, argv + 3);
   if (command == "calls" && argc == 5 && std::strcmp(argv[3], "--frame") == 0)
      return calls(path, S32(std::atoi(argv[4])));
   if (command == "cache" && argc <= 4)
      return cache(path, argc == 4 ? argv[3] : std::string(path) + ".csh");
   return usage();
}
