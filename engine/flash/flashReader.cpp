// Reading a movie: the header, the zlib body of "CWS" files, and the tags of
// the root timeline and its sprites.  Every count and size is checked
// against the bytes its tag holds before anything is allocated for it.
#include "flash/flash_local.h"

#include "core/memStream.h"
#include "dgl/gBitmap.h"

#include <cstring>
#include <set>

namespace gameswf {

namespace {

// Tag codes as the SWF format numbers them. They are compared with codes read from the file, so
// the values can't be changed.
enum TagCode
{
   TagEnd = 0,
   TagShowFrame = 1,
   TagDefineShape = 2,
   TagPlaceObject = 4,
   TagRemoveObject = 5,
   TagSetBackgroundColor = 9,
   TagDoAction = 12,
   TagDefineSound = 14,
   TagStartSound = 15,
   TagDefineBitsLossless = 20,
   TagDefineBitsJPEG2 = 21,
   TagDefineShape2 = 22,
   TagPlaceObject2 = 26,
   TagRemoveObject2 = 28,
   TagDefineShape3 = 32,
   TagDefineBitsJPEG3 = 35,
   TagDefineBitsLossless2 = 36,
   TagDefineSprite = 39,
   TagFrameLabel = 43,
};

// The format measures in twips, 20 to a pixel, so this allows 16384 pixels a side.
constexpr S32 MaxStageTwips = 16384 * 20;

/// The header of a file image: version, declared length and whether compressed.
struct Header
{
   S32 version = 0;
   U32 fileLength = 0;
   bool compressed = false;
};

// Checks the signature and the 8 fixed bytes. Success guarantees a size of at least 8 and a
// declared length above 8, and readBody() relies on both for its subtractions.
bool readHeader(const U8* data, U32 size, Header& h)
{
   if (size < 8 || (data[0] != 'F' && data[0] != 'C') || data[1] != 'W' || data[2] != 'S')
      return false;
   h.compressed = data[0] == 'C';
   h.version = data[3];
   // Little-endian, and counts the 8 header bytes plus the uncompressed body, also in a compressed
   // file.
   h.fileLength = U32(data[4]) | U32(data[5]) << 8 | U32(data[6]) << 16 | U32(data[7]) << 24;
   return h.version >= 1 && h.version <= 10 && h.fileLength > 8;
}

/// The uncompressed body after the 8 header bytes, at most `limit` bytes of it.
bool readBody(const U8* data, U32 size, const Header& h, U32 limit, std::vector<U8>& body)
{
   const U32 length = h.fileLength - 8 < limit ? h.fileLength - 8 : limit;
   // The declared length comes from the file, so it is tested before the buffer is sized from it.
   if (h.fileLength - 8 > limits::BodyBytes)
      return false;
   body.resize(length);
   if (!h.compressed)
   {
      // Bytes beyond the declared length are ignored; too few of them is a failure.
      if (size - 8 < length)
         return false;
      std::memcpy(body.data(), data + 8, length);
      return true;
   }
   // The last argument tells whether the whole body was asked for. It is false when the limit cut
   // the length, as the compressed data then goes on past the buffer.
   return inflate_exact(data + 8, size - 8, body.data(), length, length == h.fileLength - 8);
}

// Tests the order of the edges as well as the size, since a reversed rectangle would have a
// negative width and pass the size test.
bool stageIsSane(const rect& r)
{
   return r.m_x_min <= r.m_x_max && r.m_y_min <= r.m_y_max &&
          r.m_x_max - r.m_x_min <= MaxStageTwips && r.m_y_max - r.m_y_min <= MaxStageTwips;
}

} // namespace

// Reads just enough to describe a movie without loading it. On failure every result is zero, and
// each output pointer may be null.
void get_movie_info(const char* filename, S32* version, S32* width, S32* height, F32* frameRate,
                    S32* frameCount, S32* tagCount)
{
   S32 v = 0, w = 0, hgt = 0, frames = 0;
   F32 rate = 0;
   std::vector<U8> file;
   Header h;
   std::vector<U8> body;
   if (read_whole_file(filename, file, limits::BodyBytes + 8) &&
       readHeader(file.data(), U32(file.size()), h) &&
       readBody(file.data(), U32(file.size()), h, 64, body))
   {
      swf_stream in(body.data(), U32(body.size()));
      rect r;
      in.read_rect(r);
      rate = in.read_u16() / 256.0f;
      frames = in.read_u16();
      if (!in.has_error() && stageIsSane(r))
      {
         // The version is set only after the other fields have passed, so zero serves below as the
         // sign of failure.
         v = h.version;
         // Twips to pixels: a width of 11000 twips gives 550.
         w = S32((r.m_x_max - r.m_x_min) / 20);
         hgt = S32((r.m_y_max - r.m_y_min) / 20);
      }
   }
   if (v == 0)
   {
      w = hgt = frames = 0;
      rate = 0;
   }
   if (version)
      *version = v;
   if (width)
      *width = w;
   if (height)
      *height = hgt;
   if (frameRate)
      *frameRate = rate;
   if (frameCount)
      *frameCount = frames;
   if (tagCount)
      *tagCount = 0;
}

movie_definition* create_movie_from_memory(const U8* data, U32 size)
{
   movie_def_impl* def = new movie_def_impl;
   // Taken before reading, so that the failure path can free the definition with drop_ref(). On
   // success this reference passes to the caller.
   def->add_ref();
   if (!def->read(data, size))
   {
      def->drop_ref();
      return nullptr;
   }
   return def;
}

// Loads a movie and, if a cache is named, its cached data too. A cache that was asked for but
// can't be used fails the whole load and releases the movie.
movie_definition* create_movie(const char* filename, const char* cacheName)
{
   std::vector<U8> file;
   if (!read_whole_file(filename, file, limits::BodyBytes + 8))
   {
      log_error("error: can't open or read movie %s\n", filename ? filename : "");
      return nullptr;
   }
   movie_definition* def = create_movie_from_memory(file.data(), U32(file.size()));
   if (!def || !cacheName)
      return def;
   std::vector<U8> cache;
   if (!read_whole_file(cacheName, cache, limits::BodyBytes))
   {
      log_error("error: can't open cache %s\n", cacheName);
      def->drop_ref();
      return nullptr;
   }
   // Declared after the cache buffer, so the memory file is destroyed before the bytes it was made
   // from.
   std::unique_ptr<tu_file> in(create_memory_file(cache.data(), U32(cache.size())));
   if (!def->input_cached_data(in.get()))
   {
      def->drop_ref();
      return nullptr;
   }
   return def;
}

movie_def_impl::~movie_def_impl()
{
   clear();
}

void movie_def_impl::clear()
{
   // Stops create_instance() from making new roots out of the emptied definition.
   m_cleared = true;
   m_characters.clear();
   m_bitmaps.clear();
   if (m_root)
   {
      // One empty frame is left in both lists, so a sprite of the root timeline that is still
      // playing finds a valid frame 0.
      m_root->m_frames.assign(1, {});
      m_root->m_actions.assign(1, {});
   }
}

// Indices run in loading order over the bitmaps that have a bitmap_info. They are not character
// ids.
bitmap_info* movie_def_impl::get_bitmap_info(S32 index) const
{
   return index >= 0 && index < S32(m_bitmaps.size()) ? m_bitmaps[size_t(index)].get_ptr()
                                                       : nullptr;
}

character_def* movie_def_impl::get_character(U16 id) const
{
   auto it = m_characters.find(id);
   return it == m_characters.end() ? nullptr : it->second.get_ptr();
}

void movie_def_impl::add_character(character_def* ch)
{
   // A later definition with the same id takes the place of the earlier one.
   m_characters[ch->m_id] = ch;
}

// Fills the definition from a whole file image. After a failure it may be partly filled, and
// create_movie_from_memory() then discards it.
bool movie_def_impl::read(const U8* data, U32 size)
{
   Header h;
   if (!readHeader(data, size, h))
   {
      log_error("error: not a movie (no FWS or CWS header of version 1 to 10)\n");
      return false;
   }
   // readBody() makes the same test, but here it gets a message of its own.
   if (h.fileLength - 8 > limits::BodyBytes)
   {
      log_error("error: movie body of %u bytes is too large\n", h.fileLength - 8);
      return false;
   }
   std::vector<U8> body;
   if (!readBody(data, size, h, limits::BodyBytes, body))
   {
      log_error(h.compressed ? "error: damaged or short compressed movie body\n"
                             : "error: movie is shorter than its header says\n");
      return false;
   }
   m_version = h.version;
   swf_stream in(body.data(), U32(body.size()));
   in.read_rect(m_frame);
   // The rate is 8.8 fixed point: a stored 6144 is 24 frames a second.
   F32 rate = in.read_u16() / 256.0f;
   in.read_u16(); // the declared frame count: the timeline counts its ShowFrame tags
   if (in.has_error() || !stageIsSane(m_frame))
   {
      log_error("error: bad movie header (stage or frame rate)\n");
      return false;
   }
   // A rate of zero becomes 12, because advance() divides by it.
   m_frame_rate = rate > 0 ? (rate > 1000 ? 1000 : rate) : 12;
   m_root = new sprite_def;
   return read_tags(in, m_root.get_ptr(), false);
}

// Reads one timeline: tags gather in the current frame until ShowFrame closes it. Definitions go
// to the movie's shared table instead. Calls itself for a sprite's tags. A false result fails the
// whole movie.
bool movie_def_impl::read_tags(swf_stream& in, sprite_def* timeline, bool inSprite)
{
   std::set<S32> reportedSkips;
   std::vector<frame_tag> frame;
   std::vector<std::shared_ptr<action_block>> actions;
   bool pending = false;
   // Pushes to both lists at once, because frames and actions are looked up by the same index. The
   // vectors are cleared since a move leaves their contents unspecified.
   auto endFrame = [&]() {
      timeline->m_frames.push_back(std::move(frame));
      timeline->m_actions.push_back(std::move(actions));
      frame.clear();
      actions.clear();
      pending = false;
   };

   S32 code = 0;
   U32 length = 0;
   bool ok = true;
   while (ok && in.open_tag(code, length))
   {
      if (code == TagEnd)
      {
         in.close_tag();
         break;
      }
      // These tags are accepted on the root timeline only. As DefineSprite is among them,
      // read_tags() recurses no more than one level, whatever the file holds.
      const bool definition = code == TagDefineShape || code == TagDefineShape2 ||
                              code == TagDefineShape3 || code == TagDefineBitsLossless ||
                              code == TagDefineBitsLossless2 || code == TagDefineBitsJPEG2 ||
                              code == TagDefineBitsJPEG3 || code == TagDefineSound ||
                              code == TagDefineSprite || code == TagSetBackgroundColor;
      if (inSprite && definition)
      {
         log_error("error: tag %d inside a sprite skipped\n", code);
         in.close_tag();
         continue;
      }
      switch (code)
      {
      case TagShowFrame:
         endFrame();
         break;
      case TagSetBackgroundColor:
         m_background = in.read_rgb();
         break;
      case TagDefineShape:
      case TagDefineShape2:
      case TagDefineShape3:
      {
         smart_ptr<shape_def> shape = new shape_def;
         shape->m_id = in.read_u16();
         if (!shape->read(in, code, this))
         {
            log_error("error: damaged shape %u\n", shape->m_id);
            ok = false;
            // Leaves the switch, not the loop. The tag is still closed below, and the loop then
            // ends because ok is false.
            break;
         }
         add_character(shape.get_ptr());
         break;
      }
      case TagDefineBitsLossless:
      case TagDefineBitsLossless2:
         ok = read_bitmap_lossless(in, code);
         break;
      case TagDefineBitsJPEG2:
      case TagDefineBitsJPEG3:
         ok = read_bitmap_jpeg(in, code);
         break;
      case TagDefineSound:
         ok = read_sound(in);
         break;
      case TagDefineSprite:
      {
         smart_ptr<sprite_def> sprite = new sprite_def;
         sprite->m_id = in.read_u16();
         sprite->m_frame_count = in.read_u16();
         // The sprite is added to the table only after its tags have been read, so a damaged one
         // is never registered.
         if (in.has_error() || !read_tags(in, sprite.get_ptr(), true))
         {
            log_error("error: damaged sprite %u\n", sprite->m_id);
            ok = false;
            break;
         }
         add_character(sprite.get_ptr());
         break;
      }
      case TagPlaceObject:
      case TagPlaceObject2:
      {
         frame_tag tag;
         if (read_place(in, code, tag))
            frame.push_back(tag), pending = true;
         else
            ok = false;
         break;
      }
      case TagRemoveObject:
      case TagRemoveObject2:
      {
         frame_tag tag;
         tag.m_type = frame_tag::REMOVE;
         // Read to get to the depth behind it. Removal goes by depth alone.
         if (code == TagRemoveObject)
            tag.m_id = in.read_u16();
         tag.m_depth = in.read_u16();
         frame.push_back(tag);
         pending = true;
         break;
      }
      case TagStartSound:
      {
         frame_tag tag;
         if (read_start_sound(in, tag))
            frame.push_back(tag), pending = true;
         else
            ok = false;
         break;
      }
      case TagDoAction:
      {
         auto block = std::make_shared<action_block>();
         // The rest of the tag is copied as it stands, so the code outlives the file buffer. It is
         // not examined until it runs.
         block->m_code.assign(in.here(), in.here() + in.remaining());
         actions.push_back(std::move(block));
         pending = true;
         break;
      }
      case TagFrameLabel:
      {
         const std::string label = in.read_string();
         // The number of finished frames is the index of the one being built: after two ShowFrame
         // tags, a label names frame 2. If a label is repeated, the first one counts.
         timeline->m_labels.emplace(label, S32(timeline->m_frames.size()));
         break;
      }
      default:
         // One message per code and timeline, however often the tag occurs.
         if (reportedSkips.insert(code).second)
            log_msg("skipping unsupported tag %d\n", code);
         break;
      }
      // The stream remembers a failed read, so the cases above can read several fields and leave
      // the test to this place.
      if (ok && in.has_error())
      {
         log_error("error: tag %d is shorter than its contents\n", code);
         ok = false;
      }
      in.close_tag();
   }
   // The loop also ends when no tag can be opened. Without a stream error that is simply the end
   // of the data, so a missing End tag is accepted.
   if (in.has_error() && ok)
   {
      log_error("error: tag header runs past the end of the movie\n");
      ok = false;
   }
   if (!ok)
      return false;
   // Tags after the last ShowFrame still make a frame, and an empty timeline gets one, so frame 0
   // exists in each timeline read.
   if (pending || timeline->m_frames.empty())
      endFrame();
   return true;
}

// Reads either form of place tag into one frame_tag. The has flags tell sprite_instance::place()
// which fields were given, so that a move changes only those.
bool movie_def_impl::read_place(swf_stream& in, S32 tagType, frame_tag& tag)
{
   tag.m_type = frame_tag::PLACE;
   if (tagType == TagPlaceObject)
   {
      tag.m_id = in.read_u16();
      tag.m_depth = in.read_u16();
      tag.m_has_char = true;
      tag.m_has_matrix = true;
      in.read_matrix(tag.m_matrix);
      // The older tag has no flags: a color transform is there if any bytes are left after the
      // matrix. It carries no alpha, unlike the one in PlaceObject2.
      if (in.remaining() > 0)
      {
         tag.m_has_cxform = true;
         in.read_cxform(tag.m_cxform, false);
      }
      return !in.has_error();
   }
   // The flags say which fields follow, and they come in a fixed order. A field that is present
   // must be read even if it isn't used, or those behind it would be read from the wrong place.
   const U8 flags = in.read_u8();
   tag.m_depth = in.read_u16();
   tag.m_move = (flags & 0x01) != 0;
   tag.m_has_char = (flags & 0x02) != 0;
   if (tag.m_has_char)
      tag.m_id = in.read_u16();
   tag.m_has_matrix = (flags & 0x04) != 0;
   if (tag.m_has_matrix)
      in.read_matrix(tag.m_matrix);
   tag.m_has_cxform = (flags & 0x08) != 0;
   if (tag.m_has_cxform)
      in.read_cxform(tag.m_cxform, true);
   if (flags & 0x10)
      in.read_u16(); // morph ratio
   tag.m_has_name = (flags & 0x20) != 0;
   if (tag.m_has_name)
      tag.m_name = in.read_string();
   tag.m_has_clip = (flags & 0x40) != 0;
   if (tag.m_has_clip)
      tag.m_clip_depth = in.read_u16();
   // Clip actions (flag 0x80) belong to buttons and are not played.
   return !in.has_error();
}

bool movie_def_impl::read_start_sound(swf_stream& in, frame_tag& tag)
{
   tag.m_type = frame_tag::START_SOUND;
   tag.m_id = in.read_u16();
   const U8 flags = in.read_u8();
   tag.m_stop_sound = (flags & 0x20) != 0;
   if (flags & 0x01)
      in.read_u32(); // in point
   if (flags & 0x02)
      in.read_u32(); // out point
   if (flags & 0x04)
      tag.m_loops = in.read_u16();
   // Each envelope point takes 8 bytes, so 3 points skip 24.
   if (flags & 0x08)
      in.skip(U32(in.read_u8()) * 8); // envelope
   return !in.has_error();
}

// Registers a bitmap under its id. The info is null when no render handler made one; the character
// then still exists with its size, but gets no entry in the indexed list.
void movie_def_impl::add_bitmap(U16 id, bitmap_info* bi, S32 width, S32 height)
{
   smart_ptr<bitmap_character> ch = new bitmap_character;
   ch->m_id = id;
   ch->m_bitmap = bi;
   ch->m_width = width;
   ch->m_height = height;
   if (bi)
      m_bitmaps.push_back(bi);
   add_character(ch.get_ptr());
}

// Returns false only when the tag is too short for its fixed fields. A bitmap that is unsupported
// or damaged is logged and left out, and the result is true so that loading goes on.
bool movie_def_impl::read_bitmap_lossless(swf_stream& in, S32 tagType)
{
   const bool withAlpha = tagType == TagDefineBitsLossless2;
   const U16 id = in.read_u16();
   const U8 format = in.read_u8();
   const S32 width = in.read_u16();
   const S32 height = in.read_u16();
   if (in.has_error())
      return false;
   // Tested before the sizes below are worked out, as they multiply these two values.
   if (width < 1 || height < 1 || width > limits::BitmapSide || height > limits::BitmapSide)
   {
      log_error("error: bitmap %u of %dx%d skipped (sides 1 to %d)\n", id, width, height,
                limits::BitmapSide);
      return true;
   }
   // Format 3 holds a color table and one index byte per pixel, format 5 holds 4 bytes per pixel.
   if (format != 3 && format != 5)
   {
      log_msg("skipping bitmap %u of format %d\n", id, format);
      return true;
   }
   const U32 colorBytes = withAlpha ? 4 : 3;
   U32 colors = 0;
   U32 expected;
   U32 pitch;
   if (format == 3)
   {
      // The count is stored less one, so a byte of 255 means 256 colors.
      colors = U32(in.read_u8()) + 1;
      // Rows of indices are padded to 4 bytes: a width of 5 takes 8. A 5x4 image with 2 colors and
      // no alpha thus needs 2 * 3 + 8 * 4 = 38 bytes.
      pitch = (U32(width) + 3) & ~3u;
      expected = colors * colorBytes + pitch * U32(height);
   }
   else
   {
      pitch = U32(width) * 4;
      expected = pitch * U32(height);
   }
   std::vector<U8> pixels(expected);
   if (in.has_error() || !inflate_exact(in.here(), in.remaining(), pixels.data(), expected))
   {
      log_error("error: bitmap %u: pixel data damaged or shorter than %dx%d\n", id, width,
                height);
      return true;
   }
   render_handler* handler = get_render_handler();
   bitmap_info* bi = nullptr;
   std::unique_ptr<image::image_base> im;
   if (withAlpha)
      im = std::make_unique<image::rgba>(width, height);
   else
      im = std::make_unique<image::rgb>(width, height);
   const S32 out = withAlpha ? 4 : 3;
   for (S32 y = 0; y < height; ++y)
   {
      U8* dst = im->scanline(y);
      for (S32 x = 0; x < width; ++x, dst += out)
      {
         const U8* src;
         U8 a = 255;
         U8 rgb[3];
         if (format == 3)
         {
            const U32 index = pixels[colors * colorBytes + U32(y) * pitch + U32(x)];
            // The index comes from the file and may lie past the color table. Such a pixel turns
            // black, and transparent where there is alpha, instead of taking index bytes for a
            // color.
            if (index >= colors)
            {
               rgb[0] = rgb[1] = rgb[2] = 0;
               a = withAlpha ? 0 : 255;
            }
            else
            {
               src = &pixels[index * colorBytes];
               std::memcpy(rgb, src, 3);
               if (withAlpha)
                  a = src[3];
            }
         }
         else
         {
            // Alpha or a filler byte comes first, and the color follows from the second byte on.
            src = &pixels[U32(y) * pitch + U32(x) * 4];
            std::memcpy(rgb, src + 1, 3);
            if (withAlpha)
            {
               a = src[0];
               // Stored premultiplied: undo it.
               for (U8& c : rgb)
                  c = a ? U8(c * 255 / a > 255 ? 255 : c * 255 / a) : 0;
            }
         }
         std::memcpy(dst, rgb, 3);
         if (withAlpha)
            dst[3] = a;
      }
   }
   if (handler)
      bi = withAlpha ? handler->create_bitmap_info_rgba(static_cast<image::rgba*>(im.get()))
                     : handler->create_bitmap_info_rgb(static_cast<image::rgb*>(im.get()));
   add_bitmap(id, bi, width, height);
   return true;
}

// Follows the same rule as the lossless reader: false for a tag too short to hold its fields, true
// for a bitmap that is skipped.
bool movie_def_impl::read_bitmap_jpeg(swf_stream& in, S32 tagType)
{
   const U16 id = in.read_u16();
   U32 jpegBytes = 0;
   // This form stores the JPEG's length because alpha data follows it. In the other, the JPEG
   // fills the rest of the tag.
   if (tagType == TagDefineBitsJPEG3)
      jpegBytes = in.read_u32();
   else
      jpegBytes = in.remaining();
   if (in.has_error())
      return false;
   // Must come before the copy below, which would otherwise read past the tag.
   if (jpegBytes > in.remaining())
   {
      log_error("error: bitmap %u: JPEG data runs past its tag\n", id);
      return true;
   }
   std::vector<U8> jpeg(in.here(), in.here() + jpegBytes);
   in.skip(jpegBytes);
   // Older writers put an end-of-image marker before the start-of-image one.
   size_t start = 0;
   if (jpeg.size() >= 4 && jpeg[0] == 0xFF && jpeg[1] == 0xD9 && jpeg[2] == 0xFF && jpeg[3] == 0xD8)
      start = 4;
   GBitmap bitmap;
   MemStream stream(U32(jpeg.size() - start), jpeg.data() + start, true, false);
   if (!bitmap.readJPEG(stream))
   {
      log_error("error: bitmap %u: damaged JPEG data\n", id);
      return true;
   }
   const S32 width = S32(bitmap.getWidth());
   const S32 height = S32(bitmap.getHeight());
   // The conversion is tried only for sizes that pass, and it has to come before getBits(),
   // because the copies below count on 3 bytes per pixel.
   if (width < 1 || height < 1 || width > limits::BitmapSide || height > limits::BitmapSide ||
       (bitmap.getFormat() != GBitmap::RGB && !bitmap.convertFormat(GBitmap::RGB)))
   {
      log_error("error: bitmap %u of %dx%d skipped\n", id, width, height);
      return true;
   }
   const U8* bits = bitmap.getBits();
   std::vector<U8> alpha;
   if (tagType == TagDefineBitsJPEG3 && in.remaining() > 0)
   {
      // One alpha byte per pixel, compressed separately. A tag with nothing after the JPEG leaves
      // this empty and is treated as an opaque image.
      alpha.resize(size_t(width) * height);
      if (!inflate_exact(in.here(), in.remaining(), alpha.data(), U32(alpha.size())))
      {
         log_error("error: bitmap %u: damaged alpha data\n", id);
         return true;
      }
   }
   render_handler* handler = get_render_handler();
   bitmap_info* bi = nullptr;
   if (alpha.empty())
   {
      image::rgb im(width, height);
      std::memcpy(im.m_data.data(), bits, im.m_data.size());
      if (handler)
         bi = handler->create_bitmap_info_rgb(&im);
   }
   else
   {
      image::rgba im(width, height);
      // One index runs over all pixels, with both sides taken as rows without padding: pixel 10
      // comes from bytes 30 to 32 and goes to bytes 40 to 43.
      for (size_t i = 0; i < alpha.size(); ++i)
      {
         std::memcpy(&im.m_data[i * 4], bits + i * 3, 3);
         im.m_data[i * 4 + 3] = alpha[i];
      }
      if (handler)
         bi = handler->create_bitmap_info_rgba(&im);
   }
   add_bitmap(id, bi, width, height);
   return true;
}

void sound_def::release()
{
   // The sound goes back to the handler that created it, which need not be the current one.
   // Resetting both fields makes a second call harmless.
   if (m_handler && m_handle >= 0)
      m_handler->delete_sound(m_handle);
   m_handle = -1;
   m_handler = nullptr;
}

bool movie_def_impl::read_sound(swf_stream& in)
{
   // Indexed by the two rate bits of the flags, so the order matters.
   static const S32 kRates[4] = {5512, 11025, 22050, 44100};
   smart_ptr<sound_def> sound = new sound_def;
   sound->m_id = in.read_u16();
   const U8 flags = in.read_u8();
   const U32 samples = in.read_u32();
   if (in.has_error())
      return false;
   // Format in the top four bits, then two bits of rate, one for 16-bit and one for stereo. For
   // example, 0x3B is format 3, 22050 Hz, 16-bit, stereo.
   const S32 format = flags >> 4;
   const S32 rate = kRates[(flags >> 2) & 3];
   const bool is16 = (flags & 2) != 0;
   const bool stereo = (flags & 1) != 0;
   S32 kitFormat;
   // 8-bit samples in these formats fall through to the skip below. No character is added then,
   // and a StartSound tag for that id does nothing.
   if ((format == 0 || format == 3) && is16)
      kitFormat = sound_handler::FORMAT_NATIVE16;
   else if (format == 2)
   {
      kitFormat = sound_handler::FORMAT_MP3;
      // Comes ahead of the MP3 frames and must be consumed here, or it would be copied as sound
      // data.
      in.read_u16(); // seek samples
   }
   else
   {
      log_msg("skipping sound %u of format %d\n", sound->m_id, format);
      return true;
   }
   std::vector<U8> data(in.here(), in.here() + in.remaining());
   if (in.has_error() || data.empty())
   {
      log_error("error: sound %u has no data\n", sound->m_id);
      return true;
   }
   if (sound_handler* handler = get_sound_handler())
   {
      sound->m_handle = handler->create_sound(data.data(), S32(data.size()), S32(samples),
                                              kitFormat, rate, stereo);
      // The handler is recorded only for a valid handle, so release() and the StartSound code
      // never pass on a failed one. The character is added either way.
      if (sound->m_handle >= 0)
         sound->m_handler = handler;
   }
   add_character(sound.get_ptr());
   return true;
}

} // namespace gameswf
