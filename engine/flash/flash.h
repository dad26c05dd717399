#pragma once
// The Flash (SWF) player: movie definitions read from files, instances that
// play them, and the process-wide hooks through which everything leaves the
// player.
//
// What is played: "FWS" and "CWS" (zlib) files of versions 1 to 10 with the
// tags End, ShowFrame, SetBackgroundColor, FrameLabel, DefineShape 1-3,
// DefineBitsLossless 1-2, DefineBitsJPEG2 and 3, PlaceObject 1-2,
// RemoveObject 1-2, DefineSprite, DoAction, DefineSound and StartSound; any
// other tag is skipped with one log line.  Actions: the frame and variable
// actions, arithmetic and comparisons, jumps, GetTime, GetURL (only
// "FSCommand:" URLs do anything: they raise the fscommand hook), functions on
// the root and the Mouse and Key methods.
//
// Hooks: drawing leaves only through the render handler, files enter only
// through the file opener, sounds leave only through the sound handler and
// messages only through the log callback; without a log callback, messages
// go to the console (errors as errors).  A movie or cache that is damaged in
// any way gives one log line and a failed creation (or, for one bad element
// inside a good movie, that element skipped).
//
// Frames are numbered from 0 in this interface; the movie's own
// `_currentframe` counts from 1, as ActionScript does.

#include "flash/flashTypes.h"
#include "flash/renderHandler.h"
#include "gameswf/soundHandler.h"

namespace gameswf {

/// A file object: the seven callbacks of the program's streams.  Reads and
/// writes return the bytes moved; seeks return 0 on success.
class tu_file
{
public:
   typedef S32 (*read_func)(void* dst, S32 bytes, void* appdata);
   typedef S32 (*write_func)(const void* src, S32 bytes, void* appdata);
   typedef S32 (*seek_func)(S32 position, void* appdata);
   typedef S32 (*seek_to_end_func)(void* appdata);
   typedef S32 (*tell_func)(void* appdata);
   typedef bool (*get_eof_func)(void* appdata);
   typedef S32 (*close_func)(void* appdata);

   tu_file(void* appdata, read_func rf, write_func wf, seek_func sf, seek_to_end_func ef,
           tell_func tf, get_eof_func gef, close_func cf);
   /// A file of the local file system, opened with fopen's mode.
   tu_file(const char* path, const char* mode);
   /// Closes the file (the close callback) unless closed already.
   ~tu_file();
   tu_file(const tu_file&) = delete;
   tu_file& operator=(const tu_file&) = delete;

   /// False when the file did not open.
   bool is_open() const { return m_read || m_write; }
   S32 read_bytes(void* dst, S32 bytes);
   S32 write_bytes(const void* src, S32 bytes);
   S32 set_position(S32 position);
   S32 go_to_end();
   S32 get_position();
   bool get_eof();
   S32 close();

private:
   void* m_data = nullptr;
   read_func m_read = nullptr;
   write_func m_write = nullptr;
   seek_func m_seek = nullptr;
   seek_to_end_func m_seek_to_end = nullptr;
   tell_func m_tell = nullptr;
   get_eof_func m_eof = nullptr;
   close_func m_close = nullptr;
};

/// A read-only file object over bytes the caller keeps alive.
tu_file* create_memory_file(const U8* data, U32 size);

class movie_interface;
class movie_definition;

typedef void (*log_callback)(bool error, const char* message);
typedef void (*fscommand_callback)(movie_interface* movie, const char* command, const char* arg);
/// A new file object for the path, or null when it does not open.
typedef tu_file* (*file_opener_callback)(const char* path);
typedef void (*mouse_callback)();

void register_log_callback(log_callback callback);
void register_fscommand_callback(fscommand_callback callback);
/// Null restores the default opener, which reads local files.
void register_file_opener_callback(file_opener_callback callback);
void register_mouse_hide_callback(mouse_callback callback);
void register_mouse_show_callback(mouse_callback callback);
void set_render_handler(render_handler* handler);
render_handler* get_render_handler();
void set_sound_handler(sound_handler* handler);
sound_handler* get_sound_handler();

/// The log callback (or the console); a printf format.
void log_msg(const char* format, ...);
void log_error(const char* format, ...);

/// Reads the header of a movie file.  version 0 (and the rest 0) for a
/// missing, short or non-SWF file.  Any out pointer may be null.
void get_movie_info(const char* filename, S32* version, S32* width, S32* height, F32* frameRate,
                    S32* frameCount, S32* tagCount);

/// The definition read from the file, or null.  With a cache name the cache
/// must load too: a cache that does not match the movie fails the creation
/// (the caller then loads the movie alone).  The result comes with one
/// reference for the caller.
movie_definition* create_movie(const char* filename, const char* cacheName = nullptr);
/// The same from bytes in memory (the fuzz targets and the benchmark).
movie_definition* create_movie_from_memory(const U8* data, U32 size);

struct cache_options
{
   /// Tessellate the shapes no frame has shown yet, so that the cache holds all.
   bool m_include_unused_shapes = false;
};

class movie_definition : public ref_counted
{
public:
   virtual S32 get_version() const = 0;
   virtual F32 get_width_pixels() const = 0;
   virtual F32 get_height_pixels() const = 0;
   virtual F32 get_frame_rate() const = 0;
   virtual S32 get_frame_count() const = 0;
   /// A new instance with one reference for the caller, or null.
   virtual movie_interface* create_instance() = 0;
   /// Writes "gsc", 8 and the tessellated shapes.
   virtual void output_cached_data(tu_file* out, const cache_options& options) = 0;
   /// Reads a cache written by output_cached_data; false (one log line) when
   /// it does not match this movie, and then nothing of it is kept.
   virtual bool input_cached_data(tu_file* in) = 0;
   virtual S32 get_bitmap_info_count() const = 0;
   virtual bitmap_info* get_bitmap_info(S32 index) const = 0;
   /// Releases what the definition holds of the handlers (sounds, bitmaps).
   virtual void clear() = 0;
};

class movie_interface : public ref_counted
{
public:
   enum play_state
   {
      PLAY = 0,
      STOP = 1,
   };

   virtual movie_definition* get_movie_definition() = 0;
   /// Steps frames at the movie's frame rate.
   virtual void advance(F32 deltaSeconds) = 0;
   virtual void display() = 0;
   virtual void set_display_viewport(S32 x, S32 y, S32 width, S32 height) = 0;
   virtual void notify_mouse_state(S32 x, S32 y, S32 buttons) = 0;
   virtual void notify_key_event(S32 key, bool down) = 0;

   virtual S32 get_current_frame() const = 0;
   virtual S32 get_frame_count() const = 0;
   virtual play_state get_play_state() const = 0;
   virtual void set_play_state(play_state state) = 0;
   /// Rebuilds the display list for the frame; skipActions leaves its actions unrun.
   virtual void goto_frame(S32 frame, bool skipActions, play_state state) = 0;
   /// False when no frame has the label.
   virtual bool goto_labeled_frame(const char* label, bool skipActions, play_state state) = 0;

   /// "x" and "_root.x" name one root variable; unset variables read "".
   virtual void set_variable(const char* path, const char* value) = 0;
   /// Valid until the next call into the instance.
   virtual const char* get_variable(const char* path) = 0;
   /// Calls the root function with arguments read from texts by the format:
   /// "%d", "%i" and "%f" take the next text as a number, "%s" as text, "%b"
   /// as a bool.  The result as text; "" for an unknown function or a format
   /// that names more arguments than were given.
   virtual const char* call_method_args(const char* method, const char* format, S32 argc,
                                        const char* const* argv) = 0;

   virtual void set_background_alpha(F32 alpha) = 0;
   virtual F32 get_background_alpha() const = 0;
   /// Empties the display list and forgets variables and functions.
   virtual void clear() = 0;
};

/// The root movie that hooks report (fscommands name it).
void set_current_root(movie_interface* movie);
movie_interface* get_current_root();

/// Plays the definition through in 0.01 s steps until "_root.done" reads
/// true or the last frame is reached, with no render or sound handler, so
/// that the shapes it shows are tessellated before output_cached_data.
void precompute_cached_data(movie_definition* def);

/// The player's clocks, milliseconds.
namespace tu_timer {
/// The real clock.
U64 get_ticks();
/// The clock of ActionScript's getTimer: the virtual clock.
U64 get_systime();
F64 ticks_to_seconds(U64 ticks);
/// The real clock in seconds.
F64 get_seconds();
/// The virtual clock in seconds.
F64 get_profile_seconds();
void sleep(S32 milliseconds);
} // namespace tu_timer

} // namespace gameswf
