// The player's value types, the bounded reader, file objects, the hooks and
// the clocks.
#include "flash/flash_local.h"

#include "console/console.h"
#include "platform/platformTime.h"

#include <zlib.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace gameswf {

// ---------------------------------------------------------------- types

bool matrix::is_identity() const
{
   return *this == matrix();
}

// Compares bits, not values: a term of -0 differs from 0, so is_identity() is false for a matrix
// that holds one.
bool matrix::operator==(const matrix& o) const
{
   return std::memcmp(m_, o.m_, sizeof(m_)) == 0;
}

// The result applies o first and then the old matrix. With a scale of 2 here and a shift of 5 in
// o, x = 1 gives (1 + 5) * 2 = 12, stored as scale 2 and shift 10.
void matrix::concatenate(const matrix& o)
{
   // Built in a temporary because every product needs the old terms, and o may be this same
   // matrix.
   matrix t;
   t.m_[0][0] = m_[0][0] * o.m_[0][0] + m_[0][1] * o.m_[1][0];
   t.m_[1][0] = m_[1][0] * o.m_[0][0] + m_[1][1] * o.m_[1][0];
   t.m_[0][1] = m_[0][0] * o.m_[0][1] + m_[0][1] * o.m_[1][1];
   t.m_[1][1] = m_[1][0] * o.m_[0][1] + m_[1][1] * o.m_[1][1];
   t.m_[0][2] = m_[0][0] * o.m_[0][2] + m_[0][1] * o.m_[1][2] + m_[0][2];
   t.m_[1][2] = m_[1][0] * o.m_[0][2] + m_[1][1] * o.m_[1][2] + m_[1][2];
   *this = t;
}

point matrix::transform(const point& p) const
{
   return point(m_[0][0] * p.m_x + m_[0][1] * p.m_y + m_[0][2],
                m_[1][0] * p.m_x + m_[1][1] * p.m_y + m_[1][2]);
}

// Undoes transform(): 2x + 10 becomes 0.5x - 5.
matrix matrix::inverse() const
{
   matrix r;
   const F64 det = F64(m_[0][0]) * m_[1][1] - F64(m_[0][1]) * m_[1][0];
   // A matrix that flattens the plane has no inverse. The result then only undoes the shift and
   // leaves scale and rotation at identity, which avoids dividing by zero.
   if (det == 0 || !std::isfinite(det))
   {
      r.m_[0][2] = -m_[0][2];
      r.m_[1][2] = -m_[1][2];
      return r;
   }
   const F64 inv = 1.0 / det;
   r.m_[0][0] = F32(m_[1][1] * inv);
   r.m_[1][1] = F32(m_[0][0] * inv);
   r.m_[0][1] = F32(-m_[0][1] * inv);
   r.m_[1][0] = F32(-m_[1][0] * inv);
   // The shift is found by passing the old one through the inverted terms, so those must be set
   // first: -(0.5 * 10) = -5.
   r.m_[0][2] = -(r.m_[0][0] * m_[0][2] + r.m_[0][1] * m_[1][2]);
   r.m_[1][2] = -(r.m_[1][0] * m_[0][2] + r.m_[1][1] * m_[1][2]);
   return r;
}

// As with matrices, o applies first and then the old transform. The add term must be updated
// before the multiplier, as it needs the old one: 0.5x + 10 joined with x + 20 gives 0.5x + 20, so
// 100 becomes 70.
void cxform::concatenate(const cxform& o)
{
   for (S32 i = 0; i < 4; ++i)
   {
      m_[i][1] += m_[i][0] * o.m_[i][1];
      m_[i][0] *= o.m_[i][0];
   }
}

static U8 clampByte(F32 v)
{
   // Written as a negated test so that NaN also gives 0; converting NaN to U8 would be undefined.
   // Values in between lose their fraction: 127.9 gives 127.
   if (!(v > 0))
      return 0;
   return v >= 255 ? 255 : U8(v);
}

rgba cxform::transform(const rgba& in) const
{
   return rgba(clampByte(in.m_r * m_[0][0] + m_[0][1]), clampByte(in.m_g * m_[1][0] + m_[1][1]),
               clampByte(in.m_b * m_[2][0] + m_[2][1]), clampByte(in.m_a * m_[3][0] + m_[3][1]));
}

// Limits multipliers to 0..1 and add terms to -255..255.
void cxform::clamp()
{
   for (S32 i = 0; i < 4; ++i)
   {
      m_[i][0] = m_[i][0] < 0 ? 0 : (m_[i][0] > 1 ? 1 : m_[i][0]);
      m_[i][1] = m_[i][1] < -255 ? -255 : (m_[i][1] > 255 ? 255 : m_[i][1]);
   }
}

bool cxform::is_identity() const
{
   return std::memcmp(m_, cxform().m_, sizeof(m_)) == 0;
}

// ---------------------------------------------------------------- reader

F32 swf_stream::read_float()
{
   const U32 bits = read_u32();
   F32 v;
   std::memcpy(&v, &bits, 4);
   return v;
}

// Reads all of the floats or none. On failure the position moves to the end, so nothing remains
// for later reads, and m_error is set.
bool swf_stream::read_floats(F32* out, U32 count)
{
   // Floats start on a byte boundary, so bits left over from an earlier bit field are dropped.
   m_unused_bits = 0;
   if (count > remaining() / 4)
   {
      m_error = true;
      m_pos = m_end;
      return false;
   }
   const U8* p = m_data + m_pos;
   for (U32 i = 0; i < count; ++i, p += 4)
   {
      // Assembled low byte first, whatever the host's order: 00 00 80 3F is 1.0. The casts to U32
      // come before the shifts because p[3] << 24 could overflow a signed int.
      const U32 bits = U32(p[0]) | U32(p[1]) << 8 | U32(p[2]) << 16 | U32(p[3]) << 24;
      std::memcpy(&out[i], &bits, 4);
   }
   m_pos += count * 4;
   return true;
}

// The high word comes first although each word is little-endian, so 1.0 is stored as 00 00 F0 3F
// 00 00 00 00.
F64 swf_stream::read_double()
{
   const U64 hi = read_u32();
   const U64 lo = read_u32();
   const U64 bits = (hi << 32) | lo;
   F64 v;
   std::memcpy(&v, &bits, 8);
   return v;
}

std::string swf_stream::read_string()
{
   m_unused_bits = 0;
   const U8* start = m_data + m_pos;
   // The search stops at m_end, which open_tag narrows to the current tag, so a string without its
   // zero can't run into the next tag.
   const void* zero = m_pos < m_end ? std::memchr(start, 0, m_end - m_pos) : nullptr;
   if (!zero)
   {
      m_error = true;
      m_pos = m_end;
      return std::string();
   }
   const U32 length = U32(static_cast<const U8*>(zero) - start);
   // Steps over the terminating zero too: "ab" has length 2 and uses 3 bytes.
   m_pos += length + 1;
   return std::string(reinterpret_cast<const char*>(start), length);
}

bool swf_stream::read_bytes(void* out, U32 count)
{
   m_unused_bits = 0;
   // A short read copies nothing and leaves `out` as it was.
   if (count > remaining())
   {
      m_error = true;
      m_pos = m_end;
      return false;
   }
   std::memcpy(out, m_data + m_pos, count);
   m_pos += count;
   return true;
}

void swf_stream::skip(U32 count)
{
   m_unused_bits = 0;
   if (count > remaining())
   {
      m_error = true;
      m_pos = m_end;
      return;
   }
   m_pos += count;
}

// A 5-bit width applies to all four signed fields, which are stored as x min, x max, y min, y max.
// Aligning at both ends makes the record take whole bytes.
void swf_stream::read_rect(rect& r)
{
   align();
   const S32 bits = S32(read_uint(5));
   r.m_x_min = F32(read_sint(bits));
   r.m_x_max = F32(read_sint(bits));
   r.m_y_min = F32(read_sint(bits));
   r.m_y_max = F32(read_sint(bits));
   align();
}

// Scale and rotation are optional, each behind a flag bit and with its own field width; an absent
// pair keeps its identity terms. The shift has no flag and is read in every case.
void swf_stream::read_matrix(matrix& m)
{
   align();
   m.set_identity();
   if (read_uint(1))
   {
      const S32 bits = S32(read_uint(5));
      m.m_[0][0] = read_fixed(bits);
      m.m_[1][1] = read_fixed(bits);
   }
   if (read_uint(1))
   {
      const S32 bits = S32(read_uint(5));
      m.m_[1][0] = read_fixed(bits);
      m.m_[0][1] = read_fixed(bits);
   }
   const S32 bits = S32(read_uint(5));
   m.m_[0][2] = F32(read_sint(bits));
   m.m_[1][2] = F32(read_sint(bits));
   align();
}

// The flag for the add terms comes first, yet the multipliers are stored before them, so the two
// loops can't be swapped. Without alpha, the fourth channel keeps its default.
void swf_stream::read_cxform(cxform& cx, bool withAlpha)
{
   align();
   cx = cxform();
   const bool hasAdd = read_uint(1);
   const bool hasMult = read_uint(1);
   const S32 bits = S32(read_uint(4));
   const S32 channels = withAlpha ? 4 : 3;
   if (hasMult)
      for (S32 i = 0; i < channels; ++i)
         cx.m_[i][0] = read_sint(bits) / 256.0f;
   if (hasAdd)
      for (S32 i = 0; i < channels; ++i)
         cx.m_[i][1] = F32(read_sint(bits));
   align();
}

rgba swf_stream::read_rgb()
{
   // Red and green are read in statements of their own because C++ doesn't fix the order in which
   // arguments are evaluated.
   const U8 r = read_u8();
   const U8 g = read_u8();
   return rgba(r, g, read_u8(), 255);
}

rgba swf_stream::read_rgba()
{
   rgba c = read_rgb();
   c.m_a = read_u8();
   return c;
}

// Enters a tag by pulling m_end in to the end of its body, so reads can't leave it; close_tag()
// restores the outer end. Tags nest up to four deep. Too few bytes for a header returns false
// without setting m_error, which lets a caller tell a plain end from damage.
bool swf_stream::open_tag(S32& code, U32& length)
{
   align();
   if (m_error || remaining() < 2 || m_depth >= 4)
      return false;
   const U16 header = read_u16();
   // The upper ten bits are the code and the lower six the length: 0x0243 is code 9, length 3. A
   // length of 63 means that the real one follows as a u32.
   code = header >> 6;
   length = header & 0x3F;
   if (length == 0x3F)
      length = read_u32();
   if (m_error || length > remaining())
   {
      m_error = true;
      return false;
   }
   m_outer_end[m_depth++] = m_end;
   m_end = m_pos + length;
   m_tag_end = m_end;
   return true;
}

// Moves to the end of the tag however much of its body was read, so a caller may skip or half read
// a tag. m_error is left as it is.
void swf_stream::close_tag()
{
   if (m_depth == 0)
      return;
   m_pos = m_end;
   m_end = m_outer_end[--m_depth];
   m_unused_bits = 0;
}

// ---------------------------------------------------------------- hooks

namespace {

// State shared by every movie in the process. The setters only replace pointers, so whoever
// registers a handler keeps ownership and must unset it before destroying it.
struct PlayerHooks
{
   log_callback log = nullptr;
   fscommand_callback fscommand = nullptr;
   file_opener_callback opener = nullptr;
   mouse_callback mouseHide = nullptr;
   mouse_callback mouseShow = nullptr;
   render_handler* renderer = nullptr;
   sound_handler* sound = nullptr;
   movie_interface* root = nullptr;
};

PlayerHooks sHooks;

void logV(bool error, const char* format, va_list args)
{
   char text[1024];
   // Longer messages are cut to 1023 characters plus the final zero.
   std::vsnprintf(text, sizeof(text), format, args);
   if (sHooks.log)
   {
      sHooks.log(error, text);
      return;
   }
   // The console adds its own line end.
   size_t length = std::strlen(text);
   while (length && text[length - 1] == '\n')
      text[--length] = 0;
   // Passed through "%s" so that a percent sign in the finished text isn't taken as a format
   // again.
   if (error)
      Con::errorf("%s", text);
   else
      Con::printf("%s", text);
}

} // namespace

void register_log_callback(log_callback callback)
{
   sHooks.log = callback;
}
void register_fscommand_callback(fscommand_callback callback)
{
   sHooks.fscommand = callback;
}
void register_file_opener_callback(file_opener_callback callback)
{
   sHooks.opener = callback;
}
void register_mouse_hide_callback(mouse_callback callback)
{
   sHooks.mouseHide = callback;
}
void register_mouse_show_callback(mouse_callback callback)
{
   sHooks.mouseShow = callback;
}
// Null is allowed and means no renderer; precompute_cached_data uses that and then puts the old
// handler back.
void set_render_handler(render_handler* handler)
{
   sHooks.renderer = handler;
}
render_handler* get_render_handler()
{
   return sHooks.renderer;
}
void set_sound_handler(sound_handler* handler)
{
   sHooks.sound = handler;
}
sound_handler* get_sound_handler()
{
   return sHooks.sound;
}
void set_current_root(movie_interface* movie)
{
   sHooks.root = movie;
}
movie_interface* get_current_root()
{
   return sHooks.root;
}

void log_msg(const char* format, ...)
{
   va_list args;
   va_start(args, format);
   logV(false, format, args);
   va_end(args);
}

void log_error(const char* format, ...)
{
   va_list args;
   va_start(args, format);
   logV(true, format, args);
   va_end(args);
}

void call_fscommand(movie_interface* movie, const char* command, const char* arg)
{
   if (sHooks.fscommand)
      sHooks.fscommand(movie, command, arg);
}

void call_mouse_hook(bool show)
{
   mouse_callback hook = show ? sHooks.mouseShow : sHooks.mouseHide;
   if (hook)
      hook();
}

// ---------------------------------------------------------------- files

tu_file::tu_file(void* appdata, read_func rf, write_func wf, seek_func sf, seek_to_end_func ef,
                 tell_func tf, get_eof_func gef, close_func cf)
   : m_data(appdata), m_read(rf), m_write(wf), m_seek(sf), m_seek_to_end(ef), m_tell(tf),
     m_eof(gef), m_close(cf)
{
}

namespace {

S32 stdioRead(void* dst, S32 bytes, void* f)
{
   // With an item size of 1 the result counts bytes, so a short read reports exactly what arrived.
   return S32(std::fread(dst, 1, size_t(bytes), static_cast<FILE*>(f)));
}
S32 stdioWrite(const void* src, S32 bytes, void* f)
{
   return S32(std::fwrite(src, 1, size_t(bytes), static_cast<FILE*>(f)));
}
S32 stdioSeek(S32 position, void* f)
{
   // Every failure becomes 4, the value that memorySeek and a tu_file without a seek function also
   // return.
   return std::fseek(static_cast<FILE*>(f), position, SEEK_SET) == 0 ? 0 : 4;
}
S32 stdioSeekEnd(void* f)
{
   return std::fseek(static_cast<FILE*>(f), 0, SEEK_END) == 0 ? 0 : 4;
}
S32 stdioTell(void* f)
{
   return S32(std::ftell(static_cast<FILE*>(f)));
}
bool stdioEof(void* f)
{
   // feof turns true only after a read has hit the end, whereas memoryEof is true as soon as the
   // position reaches the size.
   return std::feof(static_cast<FILE*>(f)) != 0;
}
S32 stdioClose(void* f)
{
   return std::fclose(static_cast<FILE*>(f));
}

} // namespace

tu_file::tu_file(const char* path, const char* mode)
{
   FILE* f = std::fopen(path, mode);
   // A failed open can't be reported from here and leaves the functions unset; openFile asks
   // is_open() instead.
   if (!f)
      return;
   m_data = f;
   m_read = stdioRead;
   m_write = stdioWrite;
   m_seek = stdioSeek;
   m_seek_to_end = stdioSeekEnd;
   m_tell = stdioTell;
   m_eof = stdioEof;
   m_close = stdioClose;
}

tu_file::~tu_file()
{
   close();
}

S32 tu_file::read_bytes(void* dst, S32 bytes)
{
   // Counts of zero or less stop here, since stdioRead would turn a negative one into a huge
   // size_t.
   return m_read && bytes > 0 ? m_read(dst, bytes, m_data) : 0;
}
S32 tu_file::write_bytes(const void* src, S32 bytes)
{
   return m_write && bytes > 0 ? m_write(src, bytes, m_data) : 0;
}
S32 tu_file::set_position(S32 position)
{
   return m_seek ? m_seek(position, m_data) : 4;
}
S32 tu_file::go_to_end()
{
   return m_seek_to_end ? m_seek_to_end(m_data) : 4;
}
S32 tu_file::get_position()
{
   return m_tell ? m_tell(m_data) : 0;
}
bool tu_file::get_eof()
{
   return m_eof ? m_eof(m_data) : true;
}
// Clearing the functions makes a second close, such as the destructor's, do nothing and return 0,
// and makes later reads return 0 bytes.
S32 tu_file::close()
{
   S32 result = 0;
   if (m_close)
      result = m_close(m_data);
   m_close = nullptr;
   m_read = nullptr;
   m_write = nullptr;
   m_seek = nullptr;
   m_seek_to_end = nullptr;
   m_tell = nullptr;
   m_eof = nullptr;
   return result;
}

namespace {

// The bytes are borrowed: memoryClose deletes only this record, so the buffer must outlive the
// file.
struct MemoryFile
{
   const U8* data;
   S32 size;
   S32 position;
};

S32 memoryRead(void* dst, S32 bytes, void* f)
{
   MemoryFile* m = static_cast<MemoryFile*>(f);
   // Cuts the request to what is left: 16 bytes asked for at position 90 of 100 gives 10.
   const S32 take = bytes < m->size - m->position ? bytes : m->size - m->position;
   if (take <= 0)
      return 0;
   std::memcpy(dst, m->data + m->position, size_t(take));
   m->position += take;
   return take;
}
S32 memorySeek(S32 position, void* f)
{
   MemoryFile* m = static_cast<MemoryFile*>(f);
   // A position equal to the size is valid and means the end of the file.
   if (position < 0 || position > m->size)
      return 4;
   m->position = position;
   return 0;
}
S32 memorySeekEnd(void* f)
{
   MemoryFile* m = static_cast<MemoryFile*>(f);
   m->position = m->size;
   return 0;
}
S32 memoryTell(void* f)
{
   return static_cast<MemoryFile*>(f)->position;
}
bool memoryEof(void* f)
{
   MemoryFile* m = static_cast<MemoryFile*>(f);
   return m->position >= m->size;
}
S32 memoryClose(void* f)
{
   delete static_cast<MemoryFile*>(f);
   return 0;
}

} // namespace

tu_file* create_memory_file(const U8* data, U32 size)
{
   // Positions are S32, so a larger buffer is readable only up to 0x7FFFFFFF bytes.
   const S32 bytes = size > 0x7FFFFFFF ? 0x7FFFFFFF : S32(size);
   return new tu_file(new MemoryFile{data, bytes, 0}, memoryRead, nullptr, memorySeek,
                      memorySeekEnd, memoryTell, memoryEof, memoryClose);
}

static tu_file* openFile(const char* path)
{
   // A registered opener replaces the disk altogether: if it returns null, no fopen is tried. The
   // caller owns the file that comes back.
   if (sHooks.opener)
      return sHooks.opener(path);
   tu_file* file = new tu_file(path, "rb");
   if (!file->is_open())
   {
      delete file;
      return nullptr;
   }
   return file;
}

// False means no path, no file or more than maxBytes, and leaves `out` empty. An empty file is a
// success with no bytes, and a failing read counts as the end.
bool read_whole_file(const char* path, std::vector<U8>& out, U32 maxBytes)
{
   out.clear();
   if (!path || !*path)
      return false;
   std::unique_ptr<tu_file> file(openFile(path));
   if (!file)
      return false;
   U8 chunk[16384];
   for (;;)
   {
      const S32 got = file->read_bytes(chunk, sizeof(chunk));
      if (got <= 0)
         break;
      // Checked before the insert, so `out` never exceeds maxBytes; a file of exactly that size
      // passes.
      if (out.size() + U32(got) > maxBytes)
      {
         out.clear();
         return false;
      }
      out.insert(out.end(), chunk, chunk + got);
   }
   return true;
}

// Succeeds only if the stream fills all outSize bytes. With wholeStream it must also end exactly
// there; without it, further data is ignored.
bool inflate_exact(const U8* in, U32 inSize, U8* out, U32 outSize, bool wholeStream)
{
   z_stream z{};
   if (inflateInit(&z) != Z_OK)
      return false;
   z.next_in = const_cast<U8*>(in);
   z.avail_in = inSize;
   z.next_out = out;
   z.avail_out = outSize;
   int result = Z_OK;
   // Input that runs dry early makes inflate return Z_BUF_ERROR, which ends the loop with output
   // space left and so fails the test below.
   while (z.avail_out > 0 && result == Z_OK)
      result = inflate(&z, Z_NO_FLUSH);
   bool ok = z.avail_out == 0 && (result == Z_OK || result == Z_STREAM_END);
   // The output can be full before inflate has handled the end marker and checksum, so Z_OK
   // doesn't yet tell whether more data follows. The spare byte settles it: it must stay unused
   // while the stream reaches its end.
   if (ok && wholeStream && result != Z_STREAM_END)
   {
      // The stream must end here, checksum included: one more byte is too many.
      U8 extra;
      z.next_out = &extra;
      z.avail_out = 1;
      result = inflate(&z, Z_FINISH);
      ok = result == Z_STREAM_END && z.avail_out == 1;
   }
   inflateEnd(&z);
   return ok;
}

std::string number_to_string(F64 value)
{
   if (std::isnan(value))
      return "NaN";
   if (std::isinf(value))
      return value > 0 ? "Infinity" : "-Infinity";
   // Whole numbers below 1e15 print without point or exponent, so 3.0 gives "3". From 1e15 on,
   // %.15g takes over and gives "1e+15".
   if (value == std::floor(value) && std::fabs(value) < 1e15)
   {
      char text[32];
      // Negative zero equals 0 and is replaced, as it would otherwise print as "-0".
      std::snprintf(text, sizeof(text), "%.0f", value == 0 ? 0.0 : value);
      return text;
   }
   char text[32];
   std::snprintf(text, sizeof(text), "%.15g", value);
   return text;
}

// ---------------------------------------------------------------- clocks

namespace tu_timer {

// Ticks are real milliseconds, the unit ticks_to_seconds expects: 1500 gives 1.5. get_systime and
// get_profile_seconds use the virtual clock instead, so their values must not be mixed with these.
U64 get_ticks()
{
   return U64(getRealMilliseconds());
}
U64 get_systime()
{
   return U64(getVirtualMilliseconds());
}
F64 ticks_to_seconds(U64 ticks)
{
   return F64(ticks) * 0.001;
}
F64 get_seconds()
{
   return getRealMilliseconds() * 0.001;
}
F64 get_profile_seconds()
{
   return getVirtualMilliseconds() * 0.001;
}
void sleep(S32 milliseconds)
{
   platformDelay(milliseconds);
}

} // namespace tu_timer

} // namespace gameswf
