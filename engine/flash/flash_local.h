#pragma once
// The player's inside: the bounded reader, the definitions a movie holds
// (shapes, bitmaps, sprites, sounds) and the limits every loader keeps.
//
// A movie's bytes are read field by field through swf_stream, which never
// reads past the end it is given (the file, or the open tag): a read past it
// yields zeros and sets the error flag, which the tag reader turns into one
// log line and a failed load.

#include "flash/flash.h"

#include <map>
#include <set>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct DeviceResourceEntry;
struct GLUtesselator;

namespace gameswf {

namespace limits {
constexpr U32 BodyBytes = 64u << 20;     ///< an uncompressed movie body
constexpr S32 BitmapSide = 4096;
constexpr U32 ShapeEdges = 200000;
constexpr U32 FlattenedPoints = 2000000; ///< all curves of one shape, flattened
constexpr U32 Stack = 256;
constexpr U32 ActionsPerRun = 100000;
constexpr U32 CallDepth = 32;
constexpr S32 SpriteNesting = 16;
constexpr U32 QueuedBlocksPerStep = 256;
constexpr S32 PrecomputeStepsPerFrame = 1000;
constexpr S32 BufferValues = 256;        ///< coordinate values from which a cached mesh gets a buffer
constexpr S32 CurveSegments = 64;
constexpr F32 CurveTolerance = 20.0f;    ///< one pixel
} // namespace limits

/// Little-endian reads bounded by an end; bit reads for the packed records.
class swf_stream
{
public:
   swf_stream(const U8* data, U32 size) : m_data(data), m_size(size), m_end(size) {}

   // The hot readers are inline: a movie is mostly bit-packed shape records.
   U8 read_u8()
   {
      m_unused_bits = 0;
      if (m_pos >= m_end)
      {
         m_error = true;
         return 0;
      }
      return m_data[m_pos++];
   }
   U16 read_u16()
   {
      m_unused_bits = 0;
      if (m_end - m_pos < 2 || m_pos > m_end)
      {
         m_error = true;
         m_pos = m_end;
         return 0;
      }
      const U16 v = U16(m_data[m_pos] | m_data[m_pos + 1] << 8);
      m_pos += 2;
      return v;
   }
   S16 read_s16() { return S16(read_u16()); }
   U32 read_u32()
   {
      m_unused_bits = 0;
      if (m_end - m_pos < 4 || m_pos > m_end)
      {
         m_error = true;
         m_pos = m_end;
         return 0;
      }
      const U8* p = m_data + m_pos;
      m_pos += 4;
      return U32(p[0]) | U32(p[1]) << 8 | U32(p[2]) << 16 | U32(p[3]) << 24;
   }
   F32 read_float();
   /// Reads count floats; false (and nothing read) when fewer bytes are left.
   bool read_floats(F32* out, U32 count);
   /// A Push double: the high 32-bit word first.
   F64 read_double();
   /// Bits, most significant first; 0 to 32 of them.
   U32 read_uint(S32 bits)
   {
      if (bits <= 0)
         return 0;
      while (m_unused_bits < bits)
      {
         if (m_pos >= m_end)
         {
            m_error = true;
            m_unused_bits = 0;
            return 0;
         }
         m_bit_buf = (m_bit_buf << 8) | m_data[m_pos++];
         m_unused_bits += 8;
      }
      m_unused_bits -= bits;
      return U32((m_bit_buf >> m_unused_bits) & ((U64(1) << bits) - 1));
   }
   S32 read_sint(S32 bits)
   {
      if (bits <= 0)
         return 0;
      U32 v = read_uint(bits);
      if (bits < 32 && (v & (1u << (bits - 1))))
         v |= ~0u << bits;
      return S32(v);
   }
   /// Fixed 16.16 from bits.
   F32 read_fixed(S32 bits) { return read_sint(bits) / 65536.0f; }
   void align() { m_unused_bits = 0; }
   /// A zero-terminated text; an unterminated one is an error.
   std::string read_string();
   bool read_bytes(void* out, U32 count);
   void skip(U32 count);

   void read_rect(rect& r);
   void read_matrix(matrix& m);
   void read_cxform(cxform& cx, bool withAlpha);
   rgba read_rgb();
   rgba read_rgba();

   U32 get_position() const { return m_pos; }
   U32 get_end() const { return m_end; }
   U32 remaining() const { return m_pos < m_end ? m_end - m_pos : 0; }
   const U8* here() const { return m_data + m_pos; }
   bool has_error() const { return m_error; }
   void set_error() { m_error = true; }

   /// Opens the next tag: its code and the end of its body (checked
   /// against the data).  False at the end of the data or on an error.
   bool open_tag(S32& code, U32& length);
   /// Moves past the open tag and restores the outer end.
   void close_tag();

private:
   const U8* m_data;
   U32 m_size;
   U32 m_end;                    ///< reads stop here
   U32 m_pos = 0;
   U32 m_outer_end[4] = {};      ///< ends of the enclosing tags
   S32 m_depth = 0;
   U32 m_tag_end = 0;
   U64 m_bit_buf = 0;
   S32 m_unused_bits = 0;
   bool m_error = false;
};

class movie_def_impl;
class shape_def;

struct character_def : ref_counted
{
   enum kind
   {
      SHAPE,
      BITMAP,
      SPRITE,
      SOUND,
   };
   U16 m_id = 0;
   virtual kind get_kind() const = 0;
};

struct fill_style
{
   enum type
   {
      SOLID,
      BITMAP,
      GRADIENT,
   };
   type m_type = SOLID;
   rgba m_color;                  ///< solid, or a gradient's first colour
   matrix m_matrix;               ///< bitmap pixels (in twips) to movie units
   U16 m_bitmap_id = 0;
   bool m_clamp = false;
   smart_ptr<bitmap_info> m_bitmap;
};

struct line_style
{
   U16 m_width = 0;
   rgba m_color;
};

struct shape_edge
{
   S32 m_cx, m_cy, m_ax, m_ay;
   bool m_curve;
};

/// Edges sharing one pair of fill styles and a line style; styles are
/// indexes into the shape's arrays, -1 for none.  The edges are a range of
/// the shape's one edge array.
struct shape_path
{
   S32 m_fill0 = -1, m_fill1 = -1, m_line = -1;
   S32 m_x = 0, m_y = 0;
   U32 m_first_edge = 0, m_edge_count = 0;
};

/// One fill style's triangles.  Meshes read from a cache are
/// buffer-eligible: their arrays of 256 values or more are drawn from a
/// render-device vertex buffer, made on first draw and released and made
/// again with the device's textures.
class mesh
{
public:
   mesh(shape_def* shape, S32 fillStyle) : m_shape(shape), m_fill_style(fillStyle) {}
   ~mesh();
   mesh(const mesh&) = delete;
   mesh& operator=(const mesh&) = delete;

   void display(render_handler* handler);

   shape_def* m_shape;
   S32 m_fill_style;
   bool m_buffer_eligible = false;
   std::vector<F32> m_strip;             ///< x, y alternating
   buffer_handle m_strip_buffer = 0;
   DeviceResourceEntry* m_strip_entry = nullptr;
   std::vector<F32> m_list;
   buffer_handle m_list_buffer = 0;
   DeviceResourceEntry* m_list_entry = nullptr;

private:
   void display_array(render_handler* handler, bool strip);
   static void release_strip(void* self);
   static void release_list(void* self);
   static void recreate_strip(void* self);
   static void recreate_list(void* self);
   void release(bool strip);
   void recreate(bool strip);
};

struct line_strip
{
   S32 m_style = 0;
   std::vector<S16> m_coords;   ///< x, y alternating, movie units
};

class shape_def : public character_def
{
public:
   kind get_kind() const override { return SHAPE; }
   /// Reads a DefineShape body (tag 2, 22 or 32): the bounds and first
   /// styles now, the shape records when first needed (parse); false on a
   /// damaged start.
   bool read(swf_stream& in, S32 tagType, movie_def_impl* movie);
   /// Reads the shape records kept by read, once; false (one log line, and
   /// the shape left empty) when they are damaged.
   bool parse();
   /// Joins each fill style's edges into contours and fills them.
   void tessellate();
   void display(render_handler* handler);
   /// Sets the handler's left fill style to fill style i; false when it
   /// cannot be drawn (no such style, or a bitmap that was not made).
   bool apply_fill_style(render_handler* handler, S32 index) const;

private:
   bool parse_records(swf_stream& in);

public:
   rect m_bound;
   S32 m_version = 3;
   movie_def_impl* m_movie = nullptr;   ///< the owner, for bitmaps named by later styles
   std::vector<U8> m_records;           ///< the shape records until parsed
   bool m_parsed = false;
   bool m_damaged = false;
   std::vector<fill_style> m_fills;
   std::vector<line_style> m_lines;
   std::vector<shape_path> m_paths;
   std::vector<shape_edge> m_edges;
   bool m_tessellated = false;
   std::vector<std::unique_ptr<mesh>> m_meshes;
   std::vector<line_strip> m_line_strips;
};

struct bitmap_character : character_def
{
   kind get_kind() const override { return BITMAP; }
   smart_ptr<bitmap_info> m_bitmap;
   S32 m_width = 0, m_height = 0;
};

struct sound_def : character_def
{
   kind get_kind() const override { return SOUND; }
   ~sound_def() override { release(); }
   void release();
   S32 m_handle = -1;
   sound_handler* m_handler = nullptr;   ///< the handler that made the sound
};

/// A control tag of a frame.
struct frame_tag
{
   enum type
   {
      PLACE,
      REMOVE,
      START_SOUND,
   };
   type m_type = PLACE;
   S32 m_depth = 0;
   U16 m_id = 0;              ///< the character placed, or the sound
   bool m_move = false;       ///< PlaceObject2 without a new character: change the one there
   bool m_has_char = false;
   bool m_has_matrix = false;
   bool m_has_cxform = false;
   bool m_has_name = false;
   bool m_has_clip = false;
   bool m_stop_sound = false;
   matrix m_matrix;
   cxform m_cxform;
   std::string m_name;
   S32 m_clip_depth = 0;
   S32 m_loops = 0;
};

struct action_block
{
   std::vector<U8> m_code;
};

class sprite_def : public character_def
{
public:
   kind get_kind() const override { return SPRITE; }
   S32 m_frame_count = 0;          ///< as declared; m_frames holds at least one frame
   std::vector<std::vector<frame_tag>> m_frames;
   std::vector<std::vector<std::shared_ptr<action_block>>> m_actions;
   std::map<std::string, S32> m_labels;

   S32 get_frame_count() const { return S32(m_frames.size()); }
};

class movie_def_impl : public movie_definition
{
public:
   ~movie_def_impl() override;

   /// Reads a whole file image ("FWS" or "CWS"); false (one log line) on damage.
   bool read(const U8* data, U32 size);

   S32 get_version() const override { return m_version; }
   F32 get_width_pixels() const override { return (m_frame.m_x_max - m_frame.m_x_min) / 20.0f; }
   F32 get_height_pixels() const override { return (m_frame.m_y_max - m_frame.m_y_min) / 20.0f; }
   F32 get_frame_rate() const override { return m_frame_rate; }
   S32 get_frame_count() const override { return m_root->get_frame_count(); }
   movie_interface* create_instance() override;
   void output_cached_data(tu_file* out, const cache_options& options) override;
   bool input_cached_data(tu_file* in) override;
   S32 get_bitmap_info_count() const override { return S32(m_bitmaps.size()); }
   bitmap_info* get_bitmap_info(S32 index) const override;
   void clear() override;

   character_def* get_character(U16 id) const;
   sprite_def* get_root() const { return m_root.get_ptr(); }

   S32 m_version = 0;
   rect m_frame;
   F32 m_frame_rate = 12;
   rgba m_background{255, 255, 255, 255};
   smart_ptr<sprite_def> m_root;
   std::unordered_map<U16, smart_ptr<character_def>> m_characters;
   std::vector<smart_ptr<bitmap_info>> m_bitmaps;
   bool m_cleared = false;   ///< clear() ran: no more instances

private:
   /// Reads the tags of a timeline up to its End tag; sprite nesting is one level.
   bool read_tags(swf_stream& in, sprite_def* timeline, bool inSprite);
   bool read_bitmap_lossless(swf_stream& in, S32 tagType);
   bool read_bitmap_jpeg(swf_stream& in, S32 tagType);
   bool read_sound(swf_stream& in);
   bool read_place(swf_stream& in, S32 tagType, frame_tag& tag);
   bool read_start_sound(swf_stream& in, frame_tag& tag);
   void add_character(character_def* ch);
   void add_bitmap(U16 id, bitmap_info* bi, S32 width, S32 height);
};

/// Inflates exactly outSize bytes from a zlib stream; false when the stream
/// is damaged or holds fewer bytes.  With wholeStream the stream must also
/// end there, its checksum intact; without, what follows is not read.
bool inflate_exact(const U8* in, U32 inSize, U8* out, U32 outSize, bool wholeStream = true);

/// Reads the whole file through the file opener, at most maxBytes; false
/// when it does not open or is longer.
bool read_whole_file(const char* path, std::vector<U8>& out, U32 maxBytes);

/// Formats an ActionScript number as the player shows it.
std::string number_to_string(F64 value);

void call_fscommand(movie_interface* movie, const char* command, const char* arg);
void call_mouse_hook(bool show);

/// Tessellation steps, shared with the benchmark: a GLU tessellator set up
/// for odd-winding triangle lists; pieces joined end to start into closed
/// contours; contours filled into x, y floats (false when GLU fails).
typedef std::vector<F64> polyline;   ///< x, y alternating
GLUtesselator* new_tessellator();
void delete_tessellator(GLUtesselator* tess);
void join_contours(std::vector<polyline>& pieces, std::vector<polyline>& contours);
bool tessellate_contours(GLUtesselator* tess, const std::vector<polyline>& contours,
                         std::vector<F32>& triangles);

// ---------------------------------------------------------------- playing

class movie_root_impl;

struct as_value
{
   enum type
   {
      UNDEFINED,
      NULLTYPE,
      BOOLEAN,
      NUMBER,
      STRING,
      BUILTIN,   ///< the Mouse or Key object, named by m_string
   };
   type m_type = UNDEFINED;
   F64 m_number = 0;
   std::string m_string;

   static as_value number(F64 v)
   {
      as_value r;
      r.m_type = NUMBER;
      r.m_number = v;
      return r;
   }
   static as_value boolean(bool v)
   {
      as_value r;
      r.m_type = BOOLEAN;
      r.m_number = v ? 1 : 0;
      return r;
   }
   static as_value string(std::string v)
   {
      as_value r;
      r.m_type = STRING;
      r.m_string = std::move(v);
      return r;
   }
   std::string to_string(S32 version) const;
   F64 to_number(S32 version) const;
   bool to_bool(S32 version) const;
};

/// A function defined on the root: its body is a range of a block.
struct as_function
{
   std::vector<std::string> m_params;
   std::shared_ptr<action_block> m_block;
   U32 m_start = 0, m_end = 0;
};

struct display_object;

/// A playing timeline: the root movie or a placed sprite.
class sprite_instance : public std::enable_shared_from_this<sprite_instance>
{
public:
   sprite_instance(movie_root_impl* root, sprite_def* def, S32 nesting);
   ~sprite_instance();

   /// Applies a frame's control tags; the frame played to (not one passed
   /// on the way) also starts its sounds and queues its actions.
   void execute_frame_tags(S32 frame, bool target);
   /// One frame at the frame rate: this timeline when playing, then its sprites.
   void advance_frame();
   void goto_frame(S32 frame, bool skipActions);
   bool goto_label(const std::string& label, bool skipActions);
   void display(render_handler* handler, const matrix& m, const cxform& cx);

   movie_root_impl* m_root;
   smart_ptr<sprite_def> m_def;
   S32 m_nesting;
   S32 m_current_frame = 0;
   movie_interface::play_state m_play_state = movie_interface::PLAY;
   std::map<S32, display_object> m_list;

private:
   void place(const frame_tag& tag);
};

struct display_object
{
   U16 m_id = 0;
   smart_ptr<character_def> m_def;
   matrix m_matrix;
   cxform m_cxform;
   std::string m_name;
   S32 m_clip_depth = 0;
   std::shared_ptr<sprite_instance> m_sprite;
};

class movie_root_impl : public movie_interface
{
public:
   explicit movie_root_impl(movie_def_impl* def);
   ~movie_root_impl() override;

   movie_definition* get_movie_definition() override { return m_def.get_ptr(); }
   void advance(F32 deltaSeconds) override;
   void display() override;
   void set_display_viewport(S32 x, S32 y, S32 width, S32 height) override;
   void notify_mouse_state(S32 x, S32 y, S32 buttons) override;
   void notify_key_event(S32 key, bool down) override;
   S32 get_current_frame() const override;
   S32 get_frame_count() const override;
   play_state get_play_state() const override;
   void set_play_state(play_state state) override;
   void goto_frame(S32 frame, bool skipActions, play_state state) override;
   bool goto_labeled_frame(const char* label, bool skipActions, play_state state) override;
   void set_variable(const char* path, const char* value) override;
   const char* get_variable(const char* path) override;
   const char* call_method_args(const char* method, const char* format, S32 argc,
                                const char* const* argv) override;
   void set_background_alpha(F32 alpha) override { m_background_alpha = alpha; }
   F32 get_background_alpha() const override { return m_background_alpha; }
   void clear() override;

   /// Runs the queued frame actions (those queued meanwhile too, up to a limit).
   void do_actions();
   void queue_actions(const std::shared_ptr<sprite_instance>& target,
                      const std::shared_ptr<action_block>& block);
   /// Runs code[start, end) on the target; the value of a Return, else undefined.
   as_value execute(sprite_instance* target, const std::shared_ptr<action_block>& block,
                    U32 start, U32 end, std::map<std::string, as_value>* locals, U32 depth,
                    U32& budget);
   as_value get_variable_value(const std::string& name,
                               const std::map<std::string, as_value>* locals) const;
   void set_variable_value(const std::string& name, const as_value& value,
                           std::map<std::string, as_value>* locals);
   /// Calls a root function; undefined when there is none.
   as_value call_function(const std::string& name, std::vector<as_value>& args, U32 depth,
                          U32& budget);
   S32 get_version() const { return m_def->m_version; }
   /// Logs an error the first time this instance meets it: a timeline
   /// that loops meets the same bad element again on every pass.
   void report_once(const char* format, ...);

   smart_ptr<movie_def_impl> m_def;
   std::shared_ptr<sprite_instance> m_movie;
   S32 m_sprite_count = 0;
   F32 m_time_remainder = 0;
   S32 m_viewport[4] = {0, 0, 0, 0};
   S32 m_mouse_x = 0, m_mouse_y = 0, m_mouse_buttons = 0;
   bool m_keys[256] = {};
   S32 m_last_key = 0;
   F32 m_background_alpha = 1;
   std::map<std::string, as_value> m_variables;
   std::map<std::string, as_function> m_functions;
   std::string m_text;
   bool m_budget_reported = false;   ///< the action limit was logged in this run
   std::set<std::string> m_reported;

private:
   struct pending_actions
   {
      std::shared_ptr<sprite_instance> target;
      std::shared_ptr<action_block> block;
   };
   std::vector<pending_actions> m_queue;
};

/// The virtual clock at the first instance: ActionScript's getTimer counts from it.
U64 get_actionscript_start();

} // namespace gameswf
