// mkswf DESC OUT.swf
//
// Makes a Flash movie from a line-based description (syntax: tools/mkswf.md).
// Coordinates are pixels; the file holds twips.  Every movie the tests play
// is made this way.
//
// Errors go to standard error as "DESC: line N: why".  Exit status: 0 when
// the movie was written, 1 on an error in the description or a file that
// could not be read or written, 2 on bad usage.
#include "core/frameAllocator.h"
#include "core/memStream.h"
#include "core/stringTable.h"
#include "dgl/gBitmap.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Turns a line-based description into the bytes of a Flash movie. Lines are split into tokens, and
// the block that is open (shape, sprite, action or none) decides which parser gets them. Finished
// pieces are appended as tags to the root timeline, or to the open sprite's own timeline, which
// becomes one tag of the root when it ends. The file header comes last, because it holds the frame
// count and total length. Errors are thrown as text from any depth; the movie builder adds the
// line number and main prints the result.
struct DescError
{
   std::string text;
};

// Does not return, so callers can use it in the middle of an expression chain or a final else. The
// text needs no line number: buildMovie prefixes the current one when it catches the error.
[[noreturn]] void fail(const std::string& text)
{
   throw DescError{text};
}

// ---------------------------------------------------------------- writing

class Bytes
{
public:
   // Keeps the low eight bits. Byte writes go straight to data while bits wait in bitBuf, so a run
   // of bits has to be flushed before the next byte write or the two end up in the wrong order.
   void u8(U32 v) { data.push_back(U8(v)); }
   // Low byte first: 0x1234 is stored as 34 12. u32 builds on this, so it is little-endian as
   // well.
   void u16(U32 v)
   {
      u8(v & 0xFF);
      u8((v >> 8) & 0xFF);
   }
   void u32(U32 v)
   {
      u16(v & 0xFFFF);
      u16(v >> 16);
   }
   void str(const std::string& s)
   {
      data.insert(data.end(), s.begin(), s.end());
      data.push_back(0);
   }
   void append(const std::vector<U8>& more) { data.insert(data.end(), more.begin(), more.end()); }
   void append(const Bytes& more) { append(more.data); }

   // Bits, most significant first.
   void bits(U32 value, S32 count)
   {
      // A value of 5 in 4 bits goes out as 0, 1, 0, 1. A count of zero writes nothing, which
      // shapeBody relies on for the style indices of a shape without styles.
      for (S32 i = count - 1; i >= 0; --i)
      {
         bitBuf = (bitBuf << 1) | ((value >> i) & 1);
         if (++bitCount == 8)
         {
            data.push_back(U8(bitBuf));
            bitBuf = 0;
            bitCount = 0;
         }
      }
   }
   // Writes the low bits of the two's complement form, so -1 in 3 bits is 111. The count must be
   // at least what signedBits gives for the value, or the sign is lost.
   void sbits(S32 value, S32 count) { bits(U32(value), count); }
   void flush()
   {
      // Pads the open byte with zero bits up to its end; on a byte boundary it adds nothing, so
      // calling it twice is harmless.
      if (bitCount)
         bits(0, 8 - bitCount);
   }

   std::vector<U8> data;

private:
   U32 bitBuf = 0;
   S32 bitCount = 0;
};

// Finds the smallest n for which v lies in -2^(n-1) to 2^(n-1)-1. For example 5 needs 4 bits (-8
// to 7), -4 needs 3, and 0 still takes 1. The shifts are done in 64 bits so that n = 32 does not
// overflow.
S32 signedBits(S64 v)
{
   S32 n = 1;
   while (n < 32 && (v < -(S64(1) << (n - 1)) || v >= (S64(1) << (n - 1))))
      ++n;
   return n;
}

// The width that holds any number from 0 to v: 0 gives 0 bits, 3 gives 2 and 4 gives 3. shapeBody
// passes a style count, because an index runs from 0 (no style) up to the count itself.
S32 unsignedBits(U32 v)
{
   S32 n = 0;
   while (n < 32 && (U64(1) << n) <= v)
      ++n;
   return n;
}

// Records in this format state one width for a group of fields, so the widest value sets it for
// the whole group.
S32 maxSignedBits(std::initializer_list<S64> values)
{
   S32 n = 1;
   for (S64 v : values)
      n = std::max(n, signedBits(v));
   return n;
}

// A 5-bit width, then the four edges at that width. For a 550 by 400 pixel movie the largest value
// is 11000 twips, which needs 15 bits, so the rectangle takes 5 + 60 = 65 bits, padded to 9 bytes.
// Both x values come before the y values.
void writeRect(Bytes& b, S32 xmin, S32 xmax, S32 ymin, S32 ymax)
{
   const S32 n = maxSignedBits({xmin, xmax, ymin, ymax});
   b.bits(U32(n), 5);
   b.sbits(xmin, n);
   b.sbits(xmax, n);
   b.sbits(ymin, n);
   b.sbits(ymax, n);
   b.flush();
}

// The defaults form the identity, which writeMatrix stores in one byte by leaving the optional
// parts out.
struct Matrix
{
   F64 a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;   ///< a, d scale; b, c rotate-skew; pixels for t
};

void writeMatrix(Bytes& out, const Matrix& m)
{
   // A scale or rotation pair equal to the identity is left out, and a single 0 bit stands in its
   // place.
   const bool scale = m.a != 1 || m.d != 1;
   const bool rotate = m.b != 0 || m.c != 0;
   out.bits(scale, 1);
   if (scale)
   {
      // Scales are 16.16 fixed point: 1.5 becomes 98304, which needs 18 bits with its sign.
      const S32 a = S32(std::lround(m.a * 65536)), d = S32(std::lround(m.d * 65536));
      const S32 n = maxSignedBits({a, d});
      out.bits(U32(n), 5);
      out.sbits(a, n);
      out.sbits(d, n);
   }
   out.bits(rotate, 1);
   if (rotate)
   {
      // The file's order: the skew of y (RotateSkew0), then of x.
      const S32 r0 = S32(std::lround(m.c * 65536)), r1 = S32(std::lround(m.b * 65536));
      const S32 n = maxSignedBits({r0, r1});
      out.bits(U32(n), 5);
      out.sbits(r0, n);
      out.sbits(r1, n);
   }
   const S32 tx = S32(std::lround(m.tx * 20)), ty = S32(std::lround(m.ty * 20));
   // Translation has no presence bit of its own; a width of 0 says that both values are zero.
   // Otherwise pixels become twips, so 5 pixels are stored as 100.
   const S32 n = (tx == 0 && ty == 0) ? 0 : maxSignedBits({tx, ty});
   out.bits(U32(n), 5);
   out.sbits(tx, n);
   out.sbits(ty, n);
   out.flush();
}

// Four channels in the order red, green, blue, alpha. The factors are real numbers with 1 as
// neutral, while the added terms are whole numbers written as they are.
struct Cxform
{
   F64 mult[4] = {1, 1, 1, 1};
   S32 add[4] = {0, 0, 0, 0};
};

void writeCxform(Bytes& out, const Cxform& cx, bool withAlpha)
{
   const S32 channels = withAlpha ? 4 : 3;
   S32 mult[4];
   bool hasMult = false, hasAdd = false;
   for (S32 i = 0; i < channels; ++i)
   {
      // Factors are 8.8 fixed point, so 0.5 becomes 128. The test uses the rounded value: a factor
      // of 1.001 rounds to 256 and counts as no change.
      mult[i] = S32(std::lround(cx.mult[i] * 256));
      hasMult |= mult[i] != 256;
      hasAdd |= cx.add[i] != 0;
   }
   // One width serves both groups, but a group that will not be written must not widen it. A
   // neutral factor of 256 alone takes 10 bits.
   S32 n = 1;
   for (S32 i = 0; i < channels; ++i)
   {
      if (hasMult)
         n = std::max(n, signedBits(mult[i]));
      if (hasAdd)
         n = std::max(n, signedBits(cx.add[i]));
   }
   // The width is stored in 4 bits, so 15 is the limit and a stored value must lie between -16384
   // and 16383. For a factor that means just under 64.
   if (n > 15)
      fail("colour transform value too large");
   // The flag for added terms comes before the flag for factors, yet the factors themselves are
   // written first.
   out.bits(hasAdd, 1);
   out.bits(hasMult, 1);
   out.bits(U32(n), 4);
   if (hasMult)
      for (S32 i = 0; i < channels; ++i)
         out.sbits(mult[i], n);
   if (hasAdd)
      for (S32 i = 0; i < channels; ++i)
         out.sbits(cx.add[i], n);
   out.flush();
}

// The header packs the code above a 6-bit length: code 26 with a 10-byte body gives 26 * 64 + 10 =
// 0x068A. The length 0x3F is a marker that a 32-bit length follows, so 62 bytes is the longest
// body for the short form. forceLong picks the long form whatever the size.
void writeTag(Bytes& out, U32 code, const std::vector<U8>& body, bool forceLong = false)
{
   if (body.size() < 0x3F && !forceLong)
      out.u16((code << 6) | U32(body.size()));
   else
   {
      out.u16((code << 6) | 0x3F);
      out.u32(U32(body.size()));
   }
   out.append(body);
}

std::vector<U8> deflateBytes(const std::vector<U8>& in)
{
   // compressBound gives the worst-case size, so the buffer cannot be too small. compress2 then
   // overwrites size with the number of bytes used, and the resize below drops the rest.
   uLongf size = compressBound(uLong(in.size()));
   std::vector<U8> out(size);
   if (compress2(out.data(), &size, in.data(), uLong(in.size()), 9) != Z_OK)
      fail("compression failed");
   out.resize(size);
   return out;
}

// ---------------------------------------------------------------- parsing

std::vector<std::string> tokenize(const std::string& line)
{
   // A quoted text keeps its opening quote as a mark, so later code can tell "5" from the number
   // 5; its closing quote is dropped. A '#' starts a comment only where a token could begin, so
   // a#b stays one word.
   std::vector<std::string> tokens;
   size_t i = 0;
   while (i < line.size())
   {
      if (std::isspace(U8(line[i])))
      {
         ++i;
         continue;
      }
      if (line[i] == '#')
         break;
      std::string token;
      if (line[i] == '"')
      {
         token = "\"";
         ++i;
         while (i < line.size() && line[i] != '"')
         {
            // A backslash takes the next character as it is, which lets a text hold a quote or a
            // backslash; \n becomes a newline.
            if (line[i] == '\\' && i + 1 < line.size())
            {
               ++i;
               token += line[i] == 'n' ? '\n' : line[i];
            }
            else
               token += line[i];
            ++i;
         }
         if (i >= line.size())
            fail("unterminated text");
         ++i;
      }
      else
         while (i < line.size() && !std::isspace(U8(line[i])))
            token += line[i++];
      tokens.push_back(token);
   }
   return tokens;
}

bool isText(const std::string& t)
{
   return !t.empty() && t[0] == '"';
}

// Drops the mark that tokenize left in front. An empty text is a token of just that mark and gives
// an empty string.
std::string textOf(const std::string& t)
{
   if (!isText(t))
      fail("expected a quoted text, found '" + t + "'");
   return t.substr(1);
}

F64 number(const std::string& t)
{
   char* end = nullptr;
   const F64 v = std::strtod(t.c_str(), &end);
   // The whole token has to be used up, so 12px is refused and not read as 12.
   if (t.empty() || *end)
      fail("expected a number, found '" + t + "'");
   return v;
}

S64 integer(const std::string& t)
{
   char* end = nullptr;
   // Base 0 lets the prefix choose: 0x10 is 16, and a leading zero means octal, so 010 is 8.
   const S64 v = std::strtoll(t.c_str(), &end, 0);
   if (t.empty() || *end)
      fail("expected a whole number, found '" + t + "'");
   return v;
}

/// Reads the arguments of a command: fixed words with values after them.
class Args
{
public:
   // Keeps a reference to the tokens, so the vector must outlive the reader. Callers pass 1 as
   // first to step over the command word.
   Args(const std::vector<std::string>& tokens, size_t first) : m_tokens(tokens), m_pos(first) {}
   bool done() const { return m_pos >= m_tokens.size(); }
   // Valid only while done() is false; callers test that first.
   const std::string& peek() const { return m_tokens[m_pos]; }
   const std::string& next()
   {
      if (done())
         fail("missing argument after '" + m_tokens.back() + "'");
      return m_tokens[m_pos++];
   }
   F64 num() { return number(next()); }
   S64 integer_() { return integer(next()); }

private:
   const std::vector<std::string>& m_tokens;
   size_t m_pos;
};

// ---------------------------------------------------------------- shapes

struct Edge
{
   // A straight edge repeats its end point as the control point, so shapeBody can grow the bounds
   // by both points without asking which kind it is.
   bool curve;
   S32 cx, cy, ax, ay; ///< twips, absolute
};

// One outline with one fill and one line style. Style numbers count from 1 in the order the styles
// were declared, and 0 means none. x and y are the start point in twips.
struct Path
{
   U32 fill = 0, line = 0;
   S32 x = 0, y = 0;
   std::vector<Edge> edges;
};

// Styles are encoded as soon as they are read, but paths are kept as points. The bounds and the
// width of a style index come before the edges in the file and depend on the complete shape.
struct Shape
{
   U32 id = 0;
   S32 version = 3;
   Bytes fills, lines;
   U32 fillCount = 0, lineCount = 0;
   std::vector<Path> paths;
   S32 maxLine = 0;
};

S32 twips(F64 pixels)
{
   return S32(std::lround(pixels * 20));
}

// Reads three numbers and an optional alpha, which is taken when the next token starts with a
// digit. In a gradient the first colour must therefore state its alpha, or the red of the second
// is read as that alpha. The alpha is consumed even when the shape version does not store it.
void writeColor(Bytes& b, Args& a, bool withAlpha)
{
   const U32 r = U32(a.integer_()), g = U32(a.integer_()), bl = U32(a.integer_());
   U32 alpha = 255;
   if (!a.done() && std::isdigit(U8(a.peek()[0])))
      alpha = U32(a.integer_());
   b.u8(r);
   b.u8(g);
   b.u8(bl);
   if (withAlpha)
      b.u8(alpha);
}

// A fill or line command adds a style and returns; any other command becomes one path. Styles must
// be declared before a path that uses them, since the index is checked against the count so far.
void readStyleOrDraw(Shape& s, const std::vector<std::string>& t)
{
   Args a(t, 1);
   const std::string& what = t[0];
   const bool alpha = s.version >= 3;
   if (what == "fill")
   {
      const std::string kind = a.next();
      ++s.fillCount;
      if (kind == "solid")
      {
         s.fills.u8(0x00);
         writeColor(s.fills, a, alpha);
      }
      else if (kind == "gradient")
      {
         // A gradient has exactly two stops, at positions 0 and 255, so the first colour runs into
         // the second across the full range.
         s.fills.u8(0x10);
         writeMatrix(s.fills, Matrix());
         s.fills.u8(2);
         s.fills.u8(0);
         writeColor(s.fills, a, alpha);
         s.fills.u8(255);
         writeColor(s.fills, a, alpha);
      }
      else if (kind == "bitmap")
      {
         const U32 id = U32(a.integer_());
         bool clamp = false;
         Matrix m;
         // Shape space is in twips, so a factor of 20 draws one bitmap pixel as one movie pixel;
         // "scale 2" makes it 40.
         m.a = m.d = 20;
         while (!a.done())
         {
            const std::string word = a.next();
            if (word == "clamp")
               clamp = true;
            else if (word == "repeat")
               clamp = false;
            else if (word == "scale")
               m.a = m.d = 20 * a.num();
            else if (word == "at")
            {
               m.tx = a.num();
               m.ty = a.num();
            }
            else
               fail("unknown bitmap fill word '" + word + "'");
         }
         s.fills.u8(clamp ? 0x41 : 0x40);
         s.fills.u16(id);
         // The fill matrix's translation is in twips like any other.
         writeMatrix(s.fills, m);
      }
      else
         fail("unknown fill kind '" + kind + "'");
      return;
   }
   if (what == "line")
   {
      const F64 width = a.num();
      s.lines.u16(U32(twips(width)));
      writeColor(s.lines, a, alpha);
      ++s.lineCount;
      // The widest line is remembered because strokes reach past the path's points, and shapeBody
      // widens the bounds by half of it.
      s.maxLine = std::max(s.maxLine, twips(width));
      return;
   }

   Path p;
   // Takes "fill N" and "line N" pairs and stops at the first other word. The word "line" also
   // draws inside a path command, where the styles are read first, so a path that opens with
   // "line" has it taken as a style.
   auto styles = [&]() {
      while (!a.done() && (a.peek() == "fill" || a.peek() == "line"))
      {
         const std::string word = a.next();
         const U32 index = U32(a.integer_());
         if (word == "fill")
         {
            // 0 passes the check and leaves the path without a fill.
            if (index > s.fillCount)
               fail("no fill style " + std::to_string(index));
            p.fill = index;
         }
         else
         {
            if (index > s.lineCount)
               fail("no line style " + std::to_string(index));
            p.line = index;
         }
      }
   };
   auto lineTo = [&](S32 x, S32 y) { p.edges.push_back({false, x, y, x, y}); };
   auto curveTo = [&](S32 cx, S32 cy, S32 x, S32 y) { p.edges.push_back({true, cx, cy, x, y}); };
   if (what == "rect")
   {
      // Separate declarations fix the reading order as x, y, width, height. Calls placed in one
      // argument list could be evaluated in any order. The size is rounded on its own and then
      // added, so equal sizes stay equal wherever the rectangle stands.
      const S32 x = twips(a.num()), y = twips(a.num()), w = twips(a.num()), h = twips(a.num());
      styles();
      p.x = x;
      p.y = y;
      lineTo(x + w, y);
      lineTo(x + w, y + h);
      lineTo(x, y + h);
      lineTo(x, y);
   }
   else if (what == "ellipse")
   {
      const F64 cx = a.num(), cy = a.num(), rx = a.num(), ry = a.num();
      styles();
      // Eight quadratic arcs: controls on the circle's tangents.
      const F64 k = 1 / std::cos(M_PI / 8);
      p.x = twips(cx + rx);
      p.y = twips(cy);
      for (S32 i = 1; i <= 8; ++i)
      {
         // Each arc spans 45 degrees. Its control point sits at the middle angle, pushed out by 1
         // / cos(22.5 degrees), about 1.082, where the tangents at both ends meet. With a radius
         // of 100 pixels that is about 108.2 from the centre.
         const F64 mid = (i - 0.5) * M_PI / 4, end = i * M_PI / 4;
         curveTo(twips(cx + rx * k * std::cos(mid)), twips(cy + ry * k * std::sin(mid)),
                 twips(cx + rx * std::cos(end)), twips(cy + ry * std::sin(end)));
      }
      // The last end point is set to the start itself, so rounding of the sine and cosine cannot
      // leave the outline a twip open.
      p.edges.back().ax = p.x;
      p.edges.back().ay = p.y;
   }
   else if (what == "poly")
   {
      styles();
      std::vector<S32> points;
      while (!a.done())
         points.push_back(twips(a.num()));
      // Three corners make six numbers, and an odd count would leave an x without its y.
      if (points.size() < 6 || points.size() % 2)
         fail("poly needs three or more x y pairs");
      p.x = points[0];
      p.y = points[1];
      for (size_t i = 2; i < points.size(); i += 2)
         lineTo(points[i], points[i + 1]);
      lineTo(p.x, p.y);
   }
   else if (what == "path")
   {
      styles();
      S32 x = 0, y = 0;
      bool started = false;
      while (!a.done())
      {
         const std::string word = a.next();
         if (word == "move")
         {
            // A path holds a single start point, which "close" returns to, so a second move cannot
            // be represented; a second outline needs its own path command.
            if (started)
               fail("one move per path, first");
            x = p.x = twips(a.num());
            y = p.y = twips(a.num());
            started = true;
         }
         else if (word == "line")
         {
            x = twips(a.num());
            y = twips(a.num());
            lineTo(x, y);
         }
         else if (word == "curve")
         {
            const S32 cx = twips(a.num()), cy = twips(a.num());
            x = twips(a.num());
            y = twips(a.num());
            curveTo(cx, cy, x, y);
         }
         else if (word == "close")
            lineTo(p.x, p.y);
         else
            fail("unknown path word '" + word + "'");
      }
   }
   else
      fail("unknown shape command '" + what + "'");
   s.paths.push_back(p);
}

// Writes bounds, styles and edges in the order the file needs them. The bounds need a pass over
// the paths of their own, before the pass that encodes them.
std::vector<U8> shapeBody(const Shape& s)
{
   if (s.version == 1 && (s.fillCount > 255 || s.lineCount > 255))
      fail("a version 1 shape holds at most 255 styles of a kind");
   Bytes b;
   b.u16(s.id);
   S32 xmin = 0, xmax = 0, ymin = 0, ymax = 0;
   bool first = true;
   auto grow = [&](S32 x, S32 y) {
      // The first point sets the box. Starting from zero instead would stretch the bounds to the
      // origin for a shape that lies away from it. Control points count too, so the box can be
      // larger than the curve but never smaller.
      if (first)
      {
         xmin = xmax = x;
         ymin = ymax = y;
         first = false;
      }
      xmin = std::min(xmin, x);
      xmax = std::max(xmax, x);
      ymin = std::min(ymin, y);
      ymax = std::max(ymax, y);
   };
   for (const Path& p : s.paths)
   {
      grow(p.x, p.y);
      for (const Edge& e : p.edges)
      {
         grow(e.cx, e.cy);
         grow(e.ax, e.ay);
      }
   }
   const S32 pad = s.maxLine / 2;
   writeRect(b, xmin - pad, xmax + pad, ymin - pad, ymax + pad);
   auto count = [&](U32 n) {
      // From version 2 on, the byte 0xFF announces a 16-bit count, so a count of exactly 255 needs
      // the long form too. In version 1 it is an ordinary count.
      if (n >= 255 && s.version >= 2)
      {
         b.u8(0xFF);
         b.u16(n);
      }
      else
         b.u8(n);
   };
   count(s.fillCount);
   b.append(s.fills);
   count(s.lineCount);
   b.append(s.lines);
   // Three fills give 2 bits, enough for indices 0 to 3. With no styles the width is 0 and the
   // index fields below vanish.
   const S32 fillBits = unsignedBits(s.fillCount), lineBits = unsignedBits(s.lineCount);
   b.bits(U32(fillBits), 4);
   b.bits(U32(lineBits), 4);
   for (const Path& p : s.paths)
   {
      // Style change: line, fill 1, fill 0 and a move.
      b.bits(0, 1);
      // Four of the five flags are set, leaving out the one for new style lists. Each path thus
      // states its position and styles in full and takes nothing over from the path before.
      b.bits(0x0F, 5);
      const S32 n = maxSignedBits({p.x, p.y});
      b.bits(U32(n), 5);
      b.sbits(p.x, n);
      b.sbits(p.y, n);
      b.bits(p.fill, fillBits);
      b.bits(0, fillBits);
      b.bits(p.line, lineBits);
      // Edges are stored as differences, so the pen position is followed from the start point. The
      // move above is an absolute position within the shape.
      S32 x = p.x, y = p.y;
      for (const Edge& e : p.edges)
      {
         b.bits(1, 1);
         if (!e.curve)
         {
            const S32 dx = e.ax - x, dy = e.ay - y;
            // The width is stored less 2 in 4 bits, so it runs from 2 to 17 and very short edges
            // are raised to 2. A step of 100 twips needs 8 bits and stores 6.
            const S32 bits = std::max(2, maxSignedBits({dx, dy}));
            b.bits(1, 1);
            b.bits(U32(bits - 2), 4);
            b.bits(1, 1); // general line
            b.sbits(dx, bits);
            b.sbits(dy, bits);
         }
         else
         {
            // The control point is relative to the pen, but the end point is relative to the
            // control point.
            const S32 cdx = e.cx - x, cdy = e.cy - y, adx = e.ax - e.cx, ady = e.ay - e.cy;
            const S32 bits = std::max(2, maxSignedBits({cdx, cdy, adx, ady}));
            b.bits(0, 1);
            b.bits(U32(bits - 2), 4);
            b.sbits(cdx, bits);
            b.sbits(cdy, bits);
            b.sbits(adx, bits);
            b.sbits(ady, bits);
         }
         x = e.ax;
         y = e.ay;
      }
   }
   // Six zero bits end the shape. A style change also starts with a 0 bit but has flags set, which
   // is how the two are told apart.
   b.bits(0, 1);
   b.bits(0, 5);
   b.flush();
   return b.data;
}

// ---------------------------------------------------------------- actions

class Assembler
{
public:
   // Assembles one line into m_code. A word ending in a colon names the current position, a plain
   // action is a single byte, and an action with operands is a code, a 16-bit length and the
   // operands.
   void line(const std::vector<std::string>& t)
   {
      const std::string& op = t[0];
      if (op.back() == ':' && t.size() == 1)
      {
         // Stores the offset of whatever action comes next. Repeating a label moves it, and
         // because jumps are resolved in finish(), the last position applies to the whole block.
         m_labels[op.substr(0, op.size() - 1)] = U32(m_code.data.size());
         return;
      }
      static const std::map<std::string, U8> simple = {
         {"nextframe", 0x04}, {"prevframe", 0x05}, {"play", 0x06},      {"stop", 0x07},
         {"add", 0x0A},       {"subtract", 0x0B},  {"multiply", 0x0C},  {"divide", 0x0D},
         {"not", 0x12},       {"pop", 0x17},       {"getvariable", 0x1C}, {"setvariable", 0x1D},
         {"stringadd", 0x21}, {"gettime", 0x34},   {"callfunction", 0x3D}, {"return", 0x3E},
         {"add2", 0x47},      {"less2", 0x48},     {"equals2", 0x49},   {"callmethod", 0x52},
         {"end", 0x00},
      };
      Args a(t, 1);
      auto found = simple.find(op);
      if (found != simple.end())
      {
         m_code.u8(found->second);
         return;
      }
      // Operands are collected apart because their length has to be written before them.
      Bytes data;
      U8 code;
      if (op == "gotoframe")
      {
         code = 0x81;
         data.u16(U32(a.integer_()));
      }
      else if (op == "gotolabel")
      {
         code = 0x8C;
         data.str(textOf(a.next()));
      }
      else if (op == "geturl")
      {
         code = 0x83;
         data.str(textOf(a.next()));
         data.str(a.done() ? std::string() : textOf(a.next()));
      }
      else if (op == "geturl2")
      {
         code = 0x9A;
         data.u8(a.done() ? 0 : U32(a.integer_()));
      }
      else if (op == "constants")
      {
         code = 0x88;
         std::vector<std::string> texts;
         while (!a.done())
            texts.push_back(textOf(a.next()));
         data.u16(U32(texts.size()));
         for (const std::string& s : texts)
            data.str(s);
      }
      else if (op == "push")
      {
         code = 0x96;
         while (!a.done())
            pushValue(data, a.next());
      }
      else if (op == "if" || op == "jump")
      {
         // The target may be a label further down, so two zero bytes hold the place and finish()
         // fills them in. The operand length is a constant 2.
         code = op == "if" ? 0x9D : 0x99;
         m_code.u8(code);
         m_code.u16(2);
         m_fixups.push_back({U32(m_code.data.size()), a.next(), m_lineNumber});
         m_code.u16(0);
         return;
      }
      else if (op == "function")
      {
         m_code.u8(0x9B);
         Bytes body;
         body.str(a.next());
         std::vector<std::string> params;
         while (!a.done())
            params.push_back(a.next());
         body.u16(U32(params.size()));
         for (const std::string& p : params)
            body.str(p);
         // The 2 added here is for the code size field that follows the parameters. For a function
         // f without parameters the length is 2 for the name, 2 for the count and 2 for that
         // field, 6 in all. The function's code is not included.
         m_code.u16(U32(body.data.size() + 2));
         m_code.append(body);
         // Remembers where the code size belongs. This is a stack, so functions can be nested and
         // each endfunction closes the innermost one.
         m_functions.push_back(U32(m_code.data.size()));
         m_code.u16(0);
         return;
      }
      else if (op == "endfunction")
      {
         if (m_functions.empty())
            fail("endfunction without function");
         const U32 at = m_functions.back();
         m_functions.pop_back();
         // Counts from just after the two-byte size field to the current end of the code.
         const U32 size = U32(m_code.data.size()) - (at + 2);
         m_code.data[at] = U8(size);
         m_code.data[at + 1] = U8(size >> 8);
         return;
      }
      else if (op == "raw")
      {
         while (!a.done())
            m_code.u8(U32(a.integer_()));
         return;
      }
      else
         fail("unknown action '" + op + "'");
      m_code.u8(code);
      m_code.u16(U32(data.data.size()));
      m_code.append(data);
   }

   // Fills in the jumps once the labels are known, then ends the code with a zero byte. It changes
   // m_code, so it is meant to run once; buildMovie starts each action block with a fresh
   // assembler.
   std::vector<U8> finish()
   {
      if (!m_functions.empty())
         fail("function without endfunction");
      for (const Fixup& f : m_fixups)
      {
         auto it = m_labels.find(f.label);
         if (it == m_labels.end())
            fail("no label " + f.label);
         // Offsets count from the byte after the offset field. A jump at the start of the code has
         // its field at 3, so a label at 9 gives 9 - 5 = 4, and a label at 0 gives -5, stored as
         // FB FF.
         const S32 offset = S32(it->second) - S32(f.at + 2);
         m_code.data[f.at] = U8(offset & 0xFF);
         m_code.data[f.at + 1] = U8((offset >> 8) & 0xFF);
      }
      m_code.u8(0);
      return m_code.data;
   }

   S32 m_lineNumber = 0;

private:
   // Writes a type byte and then the value. Quoted texts are tested first, so "true" in quotes
   // stays a text while the bare word is a boolean.
   static void pushValue(Bytes& data, const std::string& t)
   {
      if (isText(t))
      {
         data.u8(0);
         data.str(textOf(t));
      }
      else if (t == "true" || t == "false")
      {
         data.u8(5);
         data.u8(t == "true");
      }
      else if (t == "null")
         data.u8(2);
      else if (t == "undefined")
         data.u8(3);
      else if (t.rfind("c:", 0) == 0)
      {
         const S64 index = integer(t.substr(2));
         // An index that fits one byte uses the short form; from 256 on it takes two bytes under
         // another type.
         if (index < 256)
         {
            data.u8(8);
            data.u8(U32(index));
         }
         else
         {
            data.u8(9);
            data.u16(U32(index));
         }
      }
      else if (t.rfind("f:", 0) == 0)
      {
         const F32 v = F32(number(t.substr(2)));
         U32 bits;
         std::memcpy(&bits, &v, 4);
         data.u8(1);
         data.u32(bits);
      }
      else
      {
         const F64 v = number(t);
         // Whole numbers of magnitude below 2^31 are stored as 32-bit integers; fractions and
         // larger values become doubles.
         if (v == std::floor(v) && std::fabs(v) < 2147483648.0)
         {
            data.u8(7);
            data.u32(U32(S32(v)));
         }
         else
         {
            U64 bits;
            std::memcpy(&bits, &v, 8);
            data.u8(6);
            // The high half of a double goes first, though each half is little-endian by itself:
            // 1.5 is stored as 00 00 F8 3F 00 00 00 00.
            data.u32(U32(bits >> 32));
            data.u32(U32(bits));
         }
      }
   }

   struct Fixup
   {
      U32 at;
      std::string label;
      S32 line;
   };
   Bytes m_code;
   std::map<std::string, U32> m_labels;
   std::vector<Fixup> m_fixups;
   // Offsets of the size fields of functions still open, innermost last. It must be empty by
   // finish().
   std::vector<U32> m_functions;
};

// ---------------------------------------------------------------- bitmaps and sounds

std::vector<U8> readFile(const std::string& path)
{
   std::ifstream in(path, std::ios::binary);
   if (!in)
      fail("cannot read " + path);
   return std::vector<U8>(std::istreambuf_iterator<char>(in), {});
}

bool decode(GBitmap& bitmap, std::vector<U8>& bytes, bool png)
{
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   return png ? bitmap.readPNG(stream) : bitmap.readJPEG(stream);
}

void bitmapTag(Bytes& out, Args& a, const std::string& folder)
{
   const U32 id = U32(a.integer_());
   const std::string kind = a.next();
   std::string path = a.next();
   // Relative paths start from the description's folder, so the result does not depend on where
   // the tool is run.
   if (!path.empty() && path[0] != '/')
      path = folder + "/" + path;
   std::vector<U8> bytes = readFile(path);
   GBitmap bitmap;
   // A JPEG is decoded as well, although its file bytes go into the movie unchanged: this rejects
   // a broken image and gives the size that the alpha plane needs.
   if (!decode(bitmap, bytes, kind == "png"))
      fail("cannot decode " + path);
   const U32 w = bitmap.getWidth(), h = bitmap.getHeight();
   Bytes body;
   body.u16(id);
   if (kind == "png")
   {
      const bool alpha = bitmap.getFormat() == GBitmap::RGBA;
      if (!alpha && bitmap.getFormat() != GBitmap::RGB && !bitmap.convertFormat(GBitmap::RGB))
         fail("unsupported PNG format in " + path);
      const U32 bpp = alpha ? 4 : 3;
      std::vector<U8> argb;
      const U8* px = bitmap.getBits();
      // Each pixel becomes four bytes with alpha first, also in an opaque image, where that byte
      // is 255. With alpha the colours are premultiplied: 200 at alpha 128 becomes 200 * 128 / 255
      // = 100.
      for (U32 i = 0; i < w * h; ++i)
      {
         const U8 al = alpha ? px[i * bpp + 3] : 255;
         argb.push_back(al);
         for (U32 c = 0; c < 3; ++c)
            argb.push_back(alpha ? U8(px[i * bpp + c] * al / 255) : px[i * bpp + c]);
      }
      body.u8(5);
      body.u16(w);
      body.u16(h);
      body.append(deflateBytes(argb));
      writeTag(out, alpha ? 36 : 20, body.data, true);
   }
   else if (kind == "jpeg")
   {
      if (!a.done() && a.peek() == "alpha")
      {
         a.next();
         const U32 alpha = U32(a.integer_());
         // The length of the JPEG data comes first, since the compressed alpha plane follows it
         // directly. The plane has one byte per pixel, here the same value throughout.
         body.u32(U32(bytes.size()));
         body.append(bytes);
         body.append(deflateBytes(std::vector<U8>(w * h, U8(alpha))));
         writeTag(out, 35, body.data, true);
      }
      else
      {
         body.append(bytes);
         writeTag(out, 21, body.data, true);
      }
   }
   else
      fail("bitmap kind is png or jpeg");
}

void soundTag(Bytes& out, Args& a)
{
   const U32 id = U32(a.integer_());
   if (a.next() != "tone")
      fail("sound ID tone HZ MS [rate R] [stereo]");
   const F64 hz = a.num(), ms = a.num();
   U32 rate = 22050;
   bool stereo = false;
   while (!a.done())
   {
      const std::string word = a.next();
      if (word == "rate")
         rate = U32(a.integer_());
      else if (word == "stereo")
         stereo = true;
      else
         fail("unknown sound word '" + word + "'");
   }
   static const U32 kRates[4] = {5512, 11025, 22050, 44100};
   // 4 is one past the last index and means that no rate matched.
   U32 rateIndex = 4;
   for (U32 i = 0; i < 4; ++i)
      if (kRates[i] == rate)
         rateIndex = i;
   if (rateIndex == 4)
      fail("rate is 5512, 11025, 22050 or 44100");
   // Samples per channel, with the fraction cut off: 500 ms at 22050 gives 11025. Stereo doubles
   // the data written but not this count.
   const U32 samples = U32(rate * ms / 1000);
   Bytes body;
   body.u16(id);
   // The rate index sits in bits 2 and 3, above the sample size bit and the stereo bit. A stereo
   // tone at 22050 gives 48 + 8 + 2 + 1 = 0x3B.
   body.u8((3 << 4) | (rateIndex << 2) | 2 | (stereo ? 1 : 0));
   body.u32(samples);
   for (U32 i = 0; i < samples; ++i)
   {
      // The peak of 12000 stays well within the 16-bit range. In stereo the same sample is written
      // for both channels in turn.
      const S32 v = S32(std::lround(std::sin(2 * M_PI * hz * i / rate) * 12000));
      for (S32 c = 0; c < (stereo ? 2 : 1); ++c)
         body.u16(U32(v) & 0xFFFF);
   }
   writeTag(out, 14, body.data, true);
}

// ---------------------------------------------------------------- timelines

struct Timeline
{
   Bytes tags;
   U32 frames = 0;
   // Set when the timeline has changed since its last frame tag, so that finishTimeline knows a
   // closing frame is needed to show the change.
   bool pending = false;
};

/// place ID depth D [...], move depth D [...]: PlaceObject2.
void placeTag(Timeline& tl, Args& a, bool move, bool version1)
{
   U32 id = 0;
   if (!move)
      id = U32(a.integer_());
   if (a.next() != "depth")
      fail("expected depth");
   const U32 depth = U32(a.integer_());
   Matrix m;
   bool hasMatrix = false, hasCx = false, hasName = false, hasClip = false;
   Cxform cx;
   std::string name;
   U32 clip = 0;
   // The words may come in any order. Their values are held until the loop ends, because the flags
   // come first in the tag and the fields have a fixed order.
   while (!a.done())
   {
      const std::string word = a.next();
      if (word == "at")
      {
         m.tx = a.num();
         m.ty = a.num();
         hasMatrix = true;
      }
      else if (word == "scale")
      {
         m.a = a.num();
         // A second factor is taken when the next token starts with a digit: "scale 2 3" sets
         // both, while "scale 2 at 10 10" uses 2 for both. A negative second factor has to be
         // given through matrix.
         m.d = a.done() || !std::isdigit(U8(a.peek()[0])) ? m.a : a.num();
         hasMatrix = true;
      }
      else if (word == "matrix")
      {
         m.a = a.num();
         m.b = a.num();
         m.c = a.num();
         m.d = a.num();
         m.tx = a.num();
         m.ty = a.num();
         hasMatrix = true;
      }
      else if (word == "cxform")
      {
         for (F64& v : cx.mult)
            v = a.num();
         for (S32& v : cx.add)
            v = S32(a.integer_());
         hasCx = true;
      }
      else if (word == "name")
      {
         name = textOf(a.next());
         hasName = true;
      }
      else if (word == "clip")
      {
         clip = U32(a.integer_());
         hasClip = true;
      }
      else
         fail("unknown place word '" + word + "'");
   }
   Bytes body;
   if (version1)
   {
      // The older tag has no flags byte. It puts the id before the depth, always holds a matrix,
      // and a colour transform without alpha simply follows when there is one.
      if (hasName || hasClip)
         fail("place1 takes no name or clip");
      body.u16(id);
      body.u16(depth);
      writeMatrix(body, m);
      if (hasCx)
         writeCxform(body, cx, false);
      writeTag(tl.tags, 4, body.data);
      tl.pending = true;
      return;
   }
   // Placing sets 0x02 for the character id and moving sets 0x01 instead. A place with a position
   // and a name gives 0x02 + 0x04 + 0x20 = 0x26. The fields below must follow in this order.
   const U32 flags = (move ? 0x01 : 0) | (move ? 0 : 0x02) | (hasMatrix ? 0x04 : 0) |
                     (hasCx ? 0x08 : 0) | (hasName ? 0x20 : 0) | (hasClip ? 0x40 : 0);
   body.u8(flags);
   body.u16(depth);
   if (!move)
      body.u16(id);
   if (hasMatrix)
      writeMatrix(body, m);
   if (hasCx)
      writeCxform(body, cx, true);
   if (hasName)
      body.str(name);
   if (hasClip)
      body.u16(clip);
   writeTag(tl.tags, 26, body.data);
   tl.pending = true;
}

/// A command of a timeline (the root or a sprite); false when it is none.
bool timelineCommand(Timeline& tl, const std::vector<std::string>& t)
{
   // Shared by the root and the sprites. An unknown word returns false and is not an error here,
   // so that the caller can report it in its own terms. The label and tag commands leave pending
   // alone, so neither calls for a closing frame.
   Args a(t, 1);
   const std::string& op = t[0];
   if (op == "frame")
   {
      writeTag(tl.tags, 1, {});
      ++tl.frames;
      tl.pending = false;
   }
   else if (op == "label")
   {
      Bytes body;
      body.str(textOf(a.next()));
      writeTag(tl.tags, 43, body.data);
   }
   else if (op == "place" || op == "place1")
      placeTag(tl, a, false, op == "place1");
   else if (op == "move")
      placeTag(tl, a, true, false);
   else if (op == "remove" || op == "remove1")
   {
      Bytes body;
      if (op == "remove1")
         body.u16(U32(a.integer_()));
      if (a.next() != "depth")
         fail("expected depth");
      body.u16(U32(a.integer_()));
      writeTag(tl.tags, op == "remove1" ? 5 : 28, body.data);
      tl.pending = true;
   }
   else if (op == "start")
   {
      Bytes body;
      body.u16(U32(a.integer_()));
      U32 flags = 0, loops = 0;
      while (!a.done())
      {
         const std::string word = a.next();
         if (word == "stop")
            flags |= 0x20;
         else if (word == "loops")
         {
            flags |= 0x04;
            loops = U32(a.integer_());
         }
         else
            fail("unknown start word '" + word + "'");
      }
      body.u8(flags);
      // The loop count is present only when its flag is set; a reader finds the end of the record
      // from the flags.
      if (flags & 0x04)
         body.u16(loops);
      writeTag(tl.tags, 15, body.data);
      tl.pending = true;
   }
   else if (op == "tag")
   {
      const U32 code = U32(a.integer_());
      Bytes body;
      while (!a.done())
         body.u8(U32(a.integer_()));
      writeTag(tl.tags, code, body.data);
   }
   else
      return false;
   return true;
}

// Adds a frame when changes are still unshown or when there is no frame at all, so a timeline has
// at least one. The zero tag then ends the list, so nothing may be added afterwards.
void finishTimeline(Timeline& tl)
{
   if (tl.pending || tl.frames == 0)
   {
      writeTag(tl.tags, 1, {});
      ++tl.frames;
   }
   writeTag(tl.tags, 0, {});
}

std::vector<U8> buildMovie(const std::string& text, const std::string& folder)
{
   std::istringstream lines(text);
   std::string line;
   S32 lineNumber = 0;
   S32 version = 8;
   F64 width = 550, height = 400, rate = 12;
   U32 bg[3] = {255, 255, 255};
   bool compress = false, haveMovie = false, haveBackground = false;
   Timeline root;
   enum class Block
   {
      None,
      Shape,
      Sprite,
      Action,
   };
   Block block = Block::None;
   Shape shape;
   Timeline sprite;
   U32 spriteId = 0;
   bool actionInSprite = false;
   Assembler assembler;
   try
   {
      while (std::getline(lines, line))
      {
         ++lineNumber;
         const std::vector<std::string> t = tokenize(line);
         if (t.empty())
            continue;
         const std::string& op = t[0];
         // The timeline that receives a finished action block: the sprite when the block was
         // opened inside one, otherwise the root.
         Timeline& tl = (block == Block::Sprite || (block == Block::Action && actionInSprite))
                           ? sprite
                           : root;
         // Tested before the other blocks because an action can sit inside a sprite. A bare "end"
         // closes the block and so never reaches the assembler as an action.
         if (block == Block::Action)
         {
            if (op == "end" && t.size() == 1)
            {
               writeTag(tl.tags, 12, assembler.finish(), false);
               tl.pending = true;
               block = actionInSprite ? Block::Sprite : Block::None;
               continue;
            }
            assembler.m_lineNumber = lineNumber;
            assembler.line(t);
            continue;
         }
         if (block == Block::Shape)
         {
            if (op == "end")
            {
               // The version picks the tag code, and the shape goes to the root timeline as a
               // definition. The same version decided earlier whether colours carry alpha.
               writeTag(root.tags, shape.version == 1 ? 2 : (shape.version == 2 ? 22 : 32),
                        shapeBody(shape), true);
               block = Block::None;
            }
            else
               readStyleOrDraw(shape, t);
            continue;
         }
         Args a(t, 1);
         if (op == "action")
         {
            // A new assembler for each block keeps labels and open functions local to it.
            assembler = Assembler();
            actionInSprite = block == Block::Sprite;
            block = Block::Action;
            continue;
         }
         if (block == Block::Sprite)
         {
            if (op == "end")
            {
               // Has to come before the frame count is read, since it may add a frame. The
               // sprite's tags carry their own end tag inside the body.
               finishTimeline(sprite);
               Bytes body;
               body.u16(spriteId);
               body.u16(sprite.frames);
               body.append(sprite.tags);
               writeTag(root.tags, 39, body.data, true);
               block = Block::None;
            }
            else if (!timelineCommand(sprite, t))
               fail("'" + op + "' is not a sprite command");
            continue;
         }
         if (op == "movie")
         {
            haveMovie = true;
            while (!a.done())
            {
               const std::string word = a.next();
               if (word == "version")
                  version = S32(a.integer_());
               else if (word == "size")
               {
                  width = a.num();
                  height = a.num();
               }
               else if (word == "rate")
                  rate = a.num();
               else if (word == "background")
               {
                  for (U32& c : bg)
                     c = U32(a.integer_());
                  haveBackground = true;
               }
               else if (word == "compress")
                  compress = true;
               else
                  fail("unknown movie word '" + word + "'");
            }
            // The background tag is added at the point where the movie line stands, so that line
            // belongs before the commands that add tags.
            if (haveBackground)
            {
               Bytes body;
               body.u8(bg[0]);
               body.u8(bg[1]);
               body.u8(bg[2]);
               writeTag(root.tags, 9, body.data);
            }
         }
         else if (op == "shape")
         {
            shape = Shape();
            shape.id = U32(a.integer_());
            if (!a.done())
            {
               const std::string v = a.next();
               // 0 stands for an unknown word. Without a version the shape keeps the default of 3.
               shape.version = v == "v1" ? 1 : (v == "v2" ? 2 : (v == "v3" ? 3 : 0));
               if (!shape.version)
                  fail("shape version is v1, v2 or v3");
            }
            block = Block::Shape;
         }
         else if (op == "sprite")
         {
            sprite = Timeline();
            spriteId = U32(a.integer_());
            block = Block::Sprite;
         }
         else if (op == "bitmap")
            bitmapTag(root.tags, a, folder);
         else if (op == "sound")
            soundTag(root.tags, a);
         else if (!timelineCommand(root, t))
            fail("unknown command '" + op + "'");
      }
      // Checked inside the try, so the message carries the number of the last line read.
      if (block != Block::None)
         fail("missing end");
      if (!haveMovie)
         fail("no movie line");
   }
   catch (DescError& e)
   {
      throw DescError{"line " + std::to_string(lineNumber) + ": " + e.text};
   }
   // May add a frame, so it runs before root.frames goes into the header.
   finishTimeline(root);

   Bytes body;
   writeRect(body, 0, twips(width), 0, twips(height));
   // The frame rate is 8.8 fixed point: 12 frames a second is 3072, stored as 00 0C.
   body.u16(U32(std::lround(rate * 256)));
   body.u16(root.frames);
   body.append(root.tags);

   Bytes file;
   file.u8(compress ? 'C' : 'F');
   file.u8('W');
   file.u8('S');
   file.u8(U32(version));
   // The length is that of the uncompressed file, the 8 bytes of this header included, even when
   // the body is compressed. Those 8 bytes stay uncompressed in both forms; the first letter tells
   // a reader which form follows.
   file.u32(U32(body.data.size() + 8));
   file.append(compress ? deflateBytes(body.data) : body.data);
   return file.data;
}

} // namespace

int main(int argc, char** argv)
{
   if (argc != 3)
   {
      std::fprintf(stderr, "usage: mkswf DESC OUT.swf\n");
      return 2;
   }
   std::ifstream in(argv[1], std::ios::binary);
   if (!in)
   {
      std::fprintf(stderr, "%s: cannot be read\n", argv[1]);
      return 1;
   }
   std::stringstream text;
   text << in.rdbuf();
   FrameAllocator::init();
   StringTable::create();
   std::vector<U8> movie;
   try
   {
      // Made absolute first, because a bare file name has an empty parent path, and bitmapTag
      // would then turn a relative path into one at the root of the file system.
      movie = buildMovie(text.str(),
                         std::filesystem::absolute(argv[1]).parent_path().string());
   }
   catch (DescError& e)
   {
      std::fprintf(stderr, "%s: %s\n", argv[1], e.text.c_str());
      return 1;
   }
   // Opened after the movie is built, so a faulty description leaves an existing output file as it
   // was.
   std::ofstream out(argv[2], std::ios::binary);
   out.write(reinterpret_cast<const char*>(movie.data()), std::streamsize(movie.size()));
   // Closing before the test brings out errors from data still in the buffer. On failure the
   // partial file is removed, so it cannot be mistaken for a finished movie.
   out.close();
   if (!out)
   {
      std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
      std::filesystem::remove(argv[2]);
      return 1;
   }
   return 0;
}
