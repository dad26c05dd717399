// Shapes: reading their styles and edge records, filling them through the
// GLU tessellator, and drawing their meshes (from memory, or from vertex
// buffers for large meshes read from a cache).
//
// Tessellation: every path's edges are flattened (curves to one pixel, at
// most 64 segments each); for each fill style the pieces that have it on
// their right are taken as they run and those that have it on their left
// reversed, joined end to start into closed contours, and filled with the
// odd winding rule as plain triangle lists.
#include "flash/flash_local.h"

#include "dgl/textureManager.h"

#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <unordered_map>

namespace gameswf {

namespace {

// Pen positions are added in 64 bits and then held within plus or minus 2^30, so damaged edge data
// can't overflow and the result fits an S32.
constexpr S64 CoordinateLimit = S64(1) << 30;

S32 clampCoordinate(S64 v)
{
   return S32(v < -CoordinateLimit ? -CoordinateLimit : (v > CoordinateLimit ? CoordinateLimit : v));
}

// Appends one fill table and one line table to the shape without clearing what is there, because
// parse_records calls it again for tables that come in the middle of the records. Returns false on
// an unknown fill type or a read error, and the styles read until then stay in the shape.
bool readStyles(swf_stream& in, S32 version, movie_def_impl* movie, shape_def& shape)
{
   U32 fills = in.read_u8();
   // From version 2 on, a count byte of 0xFF means that the real count follows in 16 bits; in
   // version 1 it simply means 255.
   if (fills == 0xFF && version >= 2)
      fills = in.read_u16();
   // The error test ends the loop soon after the data runs out, so a huge count in a short tag
   // does not add thousands of empty styles.
   for (U32 i = 0; i < fills && !in.has_error(); ++i)
   {
      fill_style fs;
      const U8 type = in.read_u8();
      if (type == 0x00)
         fs.m_color = version >= 3 ? in.read_rgba() : in.read_rgb();
      else if (type == 0x10 || type == 0x12 || type == 0x13)
      {
         // A gradient is drawn as the plain colour of its first stop. The other stops must still
         // be read, to leave the stream at the next style.
         fs.m_type = fill_style::GRADIENT;
         in.read_matrix(fs.m_matrix);
         // Only the low four bits hold the number of stops: 0x43 gives 3.
         const U32 count = in.read_u8() & 0x0F;
         for (U32 g = 0; g < count; ++g)
         {
            in.read_u8(); // ratio
            const rgba c = version >= 3 ? in.read_rgba() : in.read_rgb();
            if (g == 0)
               fs.m_color = c;
         }
         if (type == 0x13)
            in.read_u16(); // focal point
      }
      else if (type >= 0x40 && type <= 0x43)
      {
         fs.m_type = fill_style::BITMAP;
         fs.m_clamp = type == 0x41 || type == 0x43;
         fs.m_bitmap_id = in.read_u16();
         in.read_matrix(fs.m_matrix);
         // The bitmap is looked up now, so it must already be in the movie. An id that is missing
         // or names another kind of character leaves m_bitmap null, and apply_fill_style then
         // refuses the fill.
         character_def* ch = movie ? movie->get_character(fs.m_bitmap_id) : nullptr;
         if (ch && ch->get_kind() == character_def::BITMAP)
            fs.m_bitmap = static_cast<bitmap_character*>(ch)->m_bitmap;
      }
      else
         return false;   // an unknown fill type: the caller names the shape
      shape.m_fills.push_back(fs);
   }
   U32 lines = in.read_u8();
   if (lines == 0xFF && version >= 2)
      lines = in.read_u16();
   for (U32 i = 0; i < lines && !in.has_error(); ++i)
   {
      line_style ls;
      ls.m_width = in.read_u16();
      ls.m_color = version >= 3 ? in.read_rgba() : in.read_rgb();
      shape.m_lines.push_back(ls);
   }
   return !in.has_error();
}

} // namespace

// Reads only the bounds and the first style tables. The edge records are copied as raw bytes and
// decoded by parse() when the shape is first needed.
bool shape_def::read(swf_stream& in, S32 tagType, movie_def_impl* movie)
{
   // Tag 2 gives version 1, tag 22 version 2 and any other tag version 3. The version decides
   // whether colours carry alpha and whether 16-bit counts and later style tables are allowed.
   m_version = tagType == 2 ? 1 : (tagType == 22 ? 2 : 3);
   m_movie = movie;
   in.read_rect(m_bound);
   if (!readStyles(in, m_version, movie, *this))
      return false;
   in.align();
   // A copy, so parse() can run after the stream is gone. The align before it makes the copy start
   // on a whole byte, where parse() begins reading.
   m_records.assign(in.here(), in.here() + in.remaining());
   in.skip(in.remaining());
   return !in.has_error();
}

// Decodes the stored records once; later calls return the first result.
bool shape_def::parse()
{
   if (m_parsed)
      return !m_damaged;
   // Set before the work, so a damaged shape is neither decoded nor logged a second time.
   m_parsed = true;
   swf_stream in(m_records.data(), U32(m_records.size()));
   if (!parse_records(in))
   {
      log_error("error: damaged shape %u (records past its end, bad styles or more than %u "
                "edges)\n",
                m_id, limits::ShapeEdges);
      // Paths and edges decoded before the damage are dropped, so a damaged shape draws nothing
      // instead of a part of itself.
      m_damaged = true;
      m_paths.clear();
      m_edges.clear();
   }
   // The raw bytes are released whatever the result, so the records can't be decoded again after
   // this.
   m_records.clear();
   m_records.shrink_to_fit();
   return !m_damaged;
}

// Walks the bit stream with a pen position and a current path. A record starting with bit 0 moves
// the pen, changes styles or ends the shape; one starting with bit 1 adds an edge. Returns false
// on damage and leaves the clean-up to parse().
bool shape_def::parse_records(swf_stream& in)
{
   const S32 version = m_version;
   movie_def_impl* movie = m_movie;
   // Style numbers count from the start of the newest table, while m_fills and m_lines hold all
   // tables one after another. The bases are where the newest table begins.
   size_t fillBase = 0, lineBase = 0;
   S32 fillBits = S32(in.read_uint(4));
   S32 lineBits = S32(in.read_uint(4));
   S64 x = 0, y = 0;
   U32 edgeCount = 0;
   // An edge takes at least 10 bits: reserve for as many as the tag can hold.
   m_edges.reserve(std::min<size_t>(size_t(in.remaining()) * 8 / 10, limits::ShapeEdges) + 1);
   shape_path current;
   // Stores the current path if it has edges and starts another at the pen. The styles in current
   // are kept, so a record that only moves the pen continues with the same fills and line.
   auto startPath = [&]() {
      if (current.m_edge_count)
         m_paths.push_back(current);
      current.m_first_edge = U32(m_edges.size());
      current.m_edge_count = 0;
      current.m_x = S32(x);
      current.m_y = S32(y);
   };
   // Turns a number from the stream into an index, with 0 meaning no style (-1). With base 3,
   // number 2 becomes index 4. A number past the end of the table marks the shape as damaged.
   auto styleIndex = [&](U32 raw, size_t base, size_t size, S32& out) {
      if (raw == 0)
      {
         out = -1;
         return true;
      }
      if (base + raw - 1 >= size)
         return false;
      out = S32(base + raw - 1);
      return true;
   };
   for (;;)
   {
      if (in.has_error())
         return false;
      if (in.read_uint(1) == 0)
      {
         const U32 flags = in.read_uint(5);
         // A style record with no flags set is the end marker.
         if (flags == 0)
            break;
         // Has to come before the fields below are read: the edges so far belong to the old
         // styles.
         startPath();
         if (flags & 0x01)
         {
            const S32 bits = S32(in.read_uint(5));
            // The move is absolute, not relative to the pen. The width is at most 31 bits, so the
            // value is already within CoordinateLimit.
            x = in.read_sint(bits);
            y = in.read_sint(bits);
            current.m_x = S32(x);
            current.m_y = S32(y);
         }
         if ((flags & 0x02) && !styleIndex(in.read_uint(fillBits), fillBase, m_fills.size(),
                                           current.m_fill0))
            return false;
         if ((flags & 0x04) && !styleIndex(in.read_uint(fillBits), fillBase, m_fills.size(),
                                           current.m_fill1))
            return false;
         if ((flags & 0x08) && !styleIndex(in.read_uint(lineBits), lineBase, m_lines.size(),
                                           current.m_line))
            return false;
         if (flags & 0x10)
         {
            // Version 1 shapes can't bring new style tables.
            if (version < 2)
               return false;
            // Taken before readStyles appends, so they point at the first new entry. The indices
            // above were read against the old tables and with the old bit widths.
            fillBase = m_fills.size();
            lineBase = m_lines.size();
            if (!readStyles(in, version, movie, *this))
               return false;
            // No style carries over into the new tables, not even one chosen in this same record;
            // the path has none until a later record selects some.
            current.m_fill0 = current.m_fill1 = current.m_line = -1;
            in.align();
            fillBits = S32(in.read_uint(4));
            lineBits = S32(in.read_uint(4));
         }
         continue;
      }
      // Counted before the edge is stored, so m_edges can't grow past the limit.
      if (++edgeCount > limits::ShapeEdges)
         return false;
      shape_edge e;
      const bool straight = in.read_uint(1) != 0;
      // The four-bit field is stored less two, so deltas are 2 to 17 bits wide: a field of 5 means
      // 7 bits.
      const S32 bits = S32(in.read_uint(4)) + 2;
      if (straight)
      {
         S64 dx = 0, dy = 0;
         // A first bit of 1 means both deltas follow. Otherwise a second bit chooses a vertical
         // (1) or a horizontal (0) edge with a single delta.
         if (in.read_uint(1))
         {
            dx = in.read_sint(bits);
            dy = in.read_sint(bits);
         }
         else if (in.read_uint(1))
            dy = in.read_sint(bits);
         else
            dx = in.read_sint(bits);
         x = clampCoordinate(x + dx);
         y = clampCoordinate(y + dy);
         e = {S32(x), S32(y), S32(x), S32(y), false};
      }
      else
      {
         // The control point is relative to the pen and the end point relative to the control
         // point: from x 100, deltas 20 and 30 give control 120 and end 150.
         const S64 cx = clampCoordinate(x + in.read_sint(bits));
         const S64 cy = clampCoordinate(y + in.read_sint(bits));
         x = clampCoordinate(cx + in.read_sint(bits));
         y = clampCoordinate(cy + in.read_sint(bits));
         e = {S32(cx), S32(cy), S32(x), S32(y), true};
      }
      m_edges.push_back(e);
      ++current.m_edge_count;
   }
   // Stores the last path, which no further style record would close.
   startPath();
   return !in.has_error();
}

// ---------------------------------------------------------------- tessellation

namespace {

typedef polyline Polyline;

/// Appends a path's points after its start; false past the point budget.
bool flattenPath(const shape_path& path, const shape_edge* edges, Polyline& out, U32& budget)
{
   out.clear();
   out.push_back(path.m_x);
   out.push_back(path.m_y);
   F64 px = path.m_x, py = path.m_y;
   for (U32 i = 0; i < path.m_edge_count; ++i)
   {
      const shape_edge& e = edges[path.m_first_edge + i];
      if (e.m_curve)
      {
         // The length over the control point is never less than the curve's own, so the segment
         // count errs on the fine side.
         const F64 length = std::hypot(e.m_cx - px, e.m_cy - py) +
                            std::hypot(e.m_ax - e.m_cx, e.m_ay - e.m_cy);
         // A length of 4.3 tolerances gives 5 segments; the count is then held between 1 and
         // CurveSegments.
         S32 segments = S32(std::ceil(length / limits::CurveTolerance));
         segments = segments < 1 ? 1 : (segments > limits::CurveSegments ? limits::CurveSegments
                                                                          : segments);
         // Compared before subtracting because the budget is unsigned and would wrap around. It is
         // a reference, shared by all paths of the shape.
         if (budget < U32(segments))
            return false;
         budget -= U32(segments);
         // Only the inner points are computed, at t = 0.25, 0.5 and 0.75 for 4 segments. The end
         // point is added below from the edge itself, so neighbouring paths meet without rounding
         // error.
         for (S32 i = 1; i < segments; ++i)
         {
            const F64 t = F64(i) / segments, u = 1 - t;
            out.push_back(u * u * px + 2 * u * t * e.m_cx + t * t * e.m_ax);
            out.push_back(u * u * py + 2 * u * t * e.m_cy + t * t * e.m_ay);
         }
      }
      else
      {
         if (budget == 0)
            return false;
         --budget;
      }
      out.push_back(e.m_ax);
      out.push_back(e.m_ay);
      px = e.m_ax;
      py = e.m_ay;
   }
   return true;
}

// Packs the rounded point into one number, x in the upper half and y in the lower. The U32 cast
// keeps the sign of a negative y out of the x half: (1, -1) gives 0x00000001FFFFFFFF.
U64 pointKey(F64 x, F64 y)
{
   return (U64(U32(S32(std::lround(x)))) << 32) | U32(S32(std::lround(y)));
}

/// What the GLU callbacks fill: triangle corners and the vertices GLU makes.
struct TessOutput
{
   std::vector<F32>* triangles;
   std::deque<std::array<F64, 3>>* vertices;
   bool failed = false;
};

// Receives either a corner passed to gluTessVertex or a vertex from tessCombine, both arrays of
// three doubles. z is dropped, so a triangle adds six floats.
void GLAPIENTRY tessVertex(void* vertex, void* data)
{
   const F64* v = static_cast<const F64*>(vertex);
   std::vector<F32>& out = *static_cast<TessOutput*>(data)->triangles;
   out.push_back(F32(v[0]));
   out.push_back(F32(v[1]));
}

void GLAPIENTRY tessEdgeFlag(GLboolean)
{
   // Present so that GLU gives plain triangles (no fans or strips).
}

// GLU calls this where edges cross or points coincide. The new vertex must stay at its address
// until the polygon ends, because GLU hands the pointer on to tessVertex.
void GLAPIENTRY tessCombine(GLdouble coords[3], void* [4], GLfloat[4], void** outData, void* data)
{
   TessOutput* out = static_cast<TessOutput*>(data);
   out->vertices->push_back({coords[0], coords[1], 0});
   *outData = out->vertices->back().data();
}

// Only notes the failure; tessellate_contours looks at the flag after the polygon has ended.
void GLAPIENTRY tessError(GLenum, void* data)
{
   static_cast<TessOutput*>(data)->failed = true;
}

} // namespace

/// Fills contours with the odd winding rule into a triangle list (x, y
/// floats).  Shared with the benchmark, which calls GLU the same way.
bool tessellate_contours(GLUtesselator* tess, const std::vector<Polyline>& contours,
                         std::vector<F32>& triangles)
{
   // The corners stay put while GLU holds them: one array sized up front,
   // and a deque for the vertices GLU makes where edges cross.
   size_t count = 0;
   for (const Polyline& c : contours)
      count += c.size() / 2;
   std::vector<std::array<F64, 3>> corners(count);
   std::deque<std::array<F64, 3>> vertices;
   TessOutput out{&triangles, &vertices};
   gluTessBeginPolygon(tess, &out);
   size_t next = 0;
   for (const Polyline& c : contours)
   {
      gluTessBeginContour(tess);
      for (size_t i = 0; i + 1 < c.size(); i += 2, ++next)
      {
         corners[next] = {c[i], c[i + 1], 0};
         // The same pointer serves as the position GLU reads and as the data it returns to
         // tessVertex.
         gluTessVertex(tess, corners[next].data(), corners[next].data());
      }
      gluTessEndContour(tess);
   }
   gluTessEndPolygon(tess);
   // Three corners of two floats make a triangle, so 12 floats are two triangles and any remainder
   // means broken output. The whole list is cleared on failure, including anything it held before
   // the call.
   if (out.failed || triangles.size() % 6 != 0)
   {
      triangles.clear();
      return false;
   }
   return true;
}

void delete_tessellator(GLUtesselator* tess)
{
   if (tess)
      gluDeleteTess(tess);
}

// The caller owns the result and may use it for many polygons, as tessellate() does for all fills
// of a shape. Returns null if GLU can't make one.
GLUtesselator* new_tessellator()
{
   GLUtesselator* tess = gluNewTess();
   if (!tess)
      return nullptr;
   gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(tessVertex));
   gluTessCallback(tess, GLU_TESS_EDGE_FLAG, reinterpret_cast<_GLUfuncptr>(tessEdgeFlag));
   gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(tessCombine));
   gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(tessError));
   // With the odd rule a contour inside another cuts a hole whichever way it runs, since its
   // winding number is then 0 or 2.
   gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
   // All points have z 0, so giving the normal spares GLU from working out the plane.
   gluTessNormal(tess, 0, 0, 1);
   return tess;
}

/// Joins pieces end to start into closed contours.
void join_contours(std::vector<Polyline>& pieces, std::vector<Polyline>& contours)
{
   // Few pieces (the common case) are matched by a plain search; many by a table.
   const bool useTable = pieces.size() > 16;
   // A multimap, since several pieces can start at the same point.
   std::unordered_multimap<U64, size_t> byStart;
   if (useTable)
   {
      byStart.reserve(pieces.size());
      for (size_t i = 0; i < pieces.size(); ++i)
         byStart.emplace(pointKey(pieces[i][0], pieces[i][1]), i);
   }
   std::vector<bool> used(pieces.size(), false);
   // Finds an unused piece that starts at the key, or returns pieces.size() if there is none. The
   // table forgets what it returns; the plain search relies on used, which also keeps it from
   // reading pieces that were moved away.
   auto take = [&](U64 key) -> size_t {
      if (useTable)
      {
         auto it = byStart.find(key);
         if (it == byStart.end())
            return pieces.size();
         const size_t found = it->second;
         byStart.erase(it);
         return found;
      }
      for (size_t i = 0; i < pieces.size(); ++i)
         if (!used[i] && pointKey(pieces[i][0], pieces[i][1]) == key)
            return i;
      return pieces.size();
   };
   for (size_t i = 0; i < pieces.size(); ++i)
   {
      if (used[i])
         continue;
      const U64 startKey = pointKey(pieces[i][0], pieces[i][1]);
      // Without this the table could offer the piece as its own continuation after its points were
      // moved out.
      if (useTable)
      {
         // Drop this piece's own entry.
         auto range = byStart.equal_range(startKey);
         for (auto it = range.first; it != range.second; ++it)
            if (it->second == i)
            {
               byStart.erase(it);
               break;
            }
      }
      used[i] = true;
      Polyline contour = std::move(pieces[i]);
      for (;;)
      {
         const U64 endKey = pointKey(contour[contour.size() - 2], contour.back());
         // A piece that ends where it starts is a whole contour already and must not be joined to
         // others that touch this point.
         if (endKey == startKey && contour.size() > 2)
            break;
         const size_t next = take(endKey);
         if (next == pieces.size())
            break;
         used[next] = true;
         // Skips the first point of the added piece, which is the contour's last. (0,0)-(10,0)
         // joined with (10,0)-(10,10)-(0,0) gives four points, and three once the closing one is
         // dropped.
         contour.insert(contour.end(), pieces[next].begin() + 2, pieces[next].end());
      }
      // The closing point repeats the first.
      if (contour.size() > 2 && pointKey(contour[contour.size() - 2], contour.back()) == startKey)
         contour.resize(contour.size() - 2);
      // Fewer than three points enclose no area. A chain that found no continuation is kept too,
      // and GLU closes it with a straight edge.
      if (contour.size() >= 6)
         contours.push_back(std::move(contour));
   }
}

/// Whether the contours can be filled in bounded time.  GLU's work grows
/// with the number of edge crossings, which a damaged or hostile shape can
/// make quadratic in its edges: bucket the edges in a grid (walking each
/// edge's cells) and refuse when the pieces of outline sharing cells could
/// cross more often than the budget allows.  A run of consecutive edges
/// through a cell counts once, so a smooth outline of many short edges
/// shares few cells with others.
bool contours_fillable(const std::vector<Polyline>& contours)
{
   constexpr U64 MaxPairs = 100000;
   constexpr U64 MaxCellVisits = 8000000;
   size_t segments = 0;
   F64 x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
   for (const Polyline& c : contours)
   {
      segments += c.size() / 2;
      for (size_t i = 0; i + 1 < c.size(); i += 2)
      {
         x0 = std::min(x0, c[i]);
         x1 = std::max(x1, c[i]);
         y0 = std::min(y0, c[i + 1]);
         y1 = std::max(y1, c[i + 1]);
      }
   }
   // Fewer than 64 edges make at most 63 * 62 / 2 = 1953 pairs, far below MaxPairs.
   if (segments < 64)
      return true;
   // About as many cells as edges: 10000 edges give a grid of 100 by 100.
   const S32 grid = S32(std::clamp(std::sqrt(F64(segments)), 1.0, 1024.0));
   // The lower bound avoids dividing by zero when all points lie on one horizontal or vertical
   // line.
   const F64 cellW = std::max((x1 - x0) / grid, 1e-9), cellH = std::max((y1 - y0) / grid, 1e-9);
   std::vector<U32> counts(size_t(grid) * size_t(grid), 0);
   // The last edge (numbered over all contours, from 1) that passed each cell.
   std::vector<U32> lastEdge(counts.size(), 0);
   U32 edge = 0;
   U64 visits = 0, pairs = 0;
   // A point on the far border would get index grid, one too many, and is clamped into the last
   // cell.
   auto cellOf = [&](F64 v, F64 origin, F64 size) {
      return std::clamp(S32((v - origin) / size), 0, grid - 1);
   };
   for (const Polyline& c : contours)
   {
      const size_t n = c.size() / 2;
      const U32 firstEdge = edge + 1;
      for (size_t i = 0; i < n; ++i)
      {
         ++edge;
         // Wraps around, so the edge that closes the contour is counted as well.
         const size_t j = (i + 1) % n;
         const F64 ax = c[i * 2], ay = c[i * 2 + 1], bx = c[j * 2], by = c[j * 2 + 1];
         // Cells along the edge: as many samples as cells it spans.
         const S32 span = std::max(std::abs(cellOf(bx, x0, cellW) - cellOf(ax, x0, cellW)),
                                   std::abs(cellOf(by, y0, cellH) - cellOf(ay, y0, cellH)));
         S32 lastCell = -1;
         for (S32 k = 0; k <= span; ++k)
         {
            const F64 t = span ? F64(k) / span : 0;
            const S32 cell = cellOf(ay + (by - ay) * t, y0, cellH) * grid +
                             cellOf(ax + (bx - ax) * t, x0, cellW);
            if (cell == lastCell)
               continue;
            lastCell = cell;
            // Bounds the time of this check itself, since long edges can each pass through many
            // cells.
            if (++visits > MaxCellVisits)
               return false;
            const U32 previous = lastEdge[size_t(cell)];
            lastEdge[size_t(cell)] = edge;
            // The outline going on through the cell, or coming back to where it started.
            if (previous == edge || (previous == edge - 1 && edge > firstEdge) ||
                (i + 1 == n && previous == firstEdge))
               continue;
            // Adds the number of pieces already in the cell, so k pieces add k * (k - 1) / 2 pairs
            // in all: five give 0 + 1 + 2 + 3 + 4 = 10.
            pairs += counts[size_t(cell)]++;
            if (pairs > MaxPairs)
               return false;
         }
      }
   }
   return true;
}

// Builds m_meshes and m_line_strips from the decoded paths. Each path is flattened once, and both
// the fills and the lines use those points.
void shape_def::tessellate()
{
   // Set first, so that display() does not repeat a failed attempt on every frame.
   m_tessellated = true;
   m_meshes.clear();
   m_line_strips.clear();
   if (!parse())
      return;

   std::vector<Polyline> flat(m_paths.size());
   // One budget for the whole shape. Running out returns before anything is built, so neither
   // fills nor lines are drawn.
   U32 budget = limits::FlattenedPoints;
   for (size_t i = 0; i < m_paths.size(); ++i)
      if (!flattenPath(m_paths[i], m_edges.data(), flat[i], budget))
      {
         log_error("error: shape %u has too many points to fill\n", m_id);
         return;
      }

   GLUtesselator* tess = new_tessellator();
   if (!tess)
      return;
   for (size_t f = 0; f < m_fills.size(); ++f)
   {
      std::vector<Polyline> pieces;
      for (size_t i = 0; i < m_paths.size(); ++i)
      {
         const shape_path& p = m_paths[i];
         // With the same fill on both sides, or none, the path is no border of any fill. Fewer
         // than four values is a single point.
         if (p.m_fill0 == p.m_fill1 || flat[i].size() < 4)
            continue;
         if (p.m_fill1 == S32(f))
            pieces.push_back(flat[i]);
         else if (p.m_fill0 == S32(f))
         {
            Polyline reversed;
            reversed.reserve(flat[i].size());
            // Walks back in pairs so that x stays before y: 1,2,3,4,5,6 becomes 5,6,3,4,1,2.
            for (size_t k = flat[i].size(); k >= 2; k -= 2)
            {
               reversed.push_back(flat[i][k - 2]);
               reversed.push_back(flat[i][k - 1]);
            }
            pieces.push_back(std::move(reversed));
         }
      }
      if (pieces.empty())
         continue;
      std::vector<Polyline> contours;
      join_contours(pieces, contours);
      if (!contours_fillable(contours))
      {
         log_error("error: shape %u: fill %u crosses itself too often to fill; skipped\n", m_id,
                   U32(f));
         // Skips this fill only. Inside the loop use continue and not return, or the tessellator
         // would not be deleted.
         continue;
      }
      auto m = std::make_unique<mesh>(this, S32(f));
      size_t points = 0;
      for (const Polyline& c : contours)
         points += c.size() / 2;
      m->m_list.reserve(points * 6);
      if (tessellate_contours(tess, contours, m->m_list) && !m->m_list.empty())
         m_meshes.push_back(std::move(m));
   }
   gluDeleteTess(tess);

   for (size_t i = 0; i < m_paths.size(); ++i)
   {
      if (m_paths[i].m_line < 0 || flat[i].size() < 4)
         continue;
      line_strip strip;
      strip.m_style = m_paths[i].m_line;
      strip.m_coords.reserve(flat[i].size());
      // Line points are stored as S16, so they are rounded and held at the ends of that range:
      // 40000 becomes 32767.
      for (F64 v : flat[i])
         strip.m_coords.push_back(S16(v < -32768 ? -32768 : (v > 32767 ? 32767 : std::lround(v))));
      m_line_strips.push_back(std::move(strip));
   }
}

// ---------------------------------------------------------------- display

bool shape_def::apply_fill_style(render_handler* handler, S32 index) const
{
   // False means that there is nothing to draw with, and the mesh code then skips its draw call or
   // buffer.
   if (index < 0 || index >= S32(m_fills.size()))
      return false;
   const fill_style& fs = m_fills[size_t(index)];
   if (fs.m_type != fill_style::BITMAP)
   {
      handler->fill_style_color(0, fs.m_color);
      return true;
   }
   if (!fs.m_bitmap)
      return false;
   // Passes the inverse because the handler needs the way from shape points to bitmap pixels,
   // while the style stores the way from bitmap to shape.
   handler->fill_style_bitmap(0, fs.m_bitmap.get_ptr(), fs.m_matrix.inverse(),
                              fs.m_clamp ? render_handler::WRAP_CLAMP
                                         : render_handler::WRAP_REPEAT);
   return true;
}

// The first call decodes and tessellates the shape. Lines are drawn after all fills, so they lie
// on top.
void shape_def::display(render_handler* handler)
{
   if (!m_tessellated)
      tessellate();
   for (const auto& m : m_meshes)
      m->display(handler);
   for (const line_strip& strip : m_line_strips)
   {
      if (strip.m_style < 0 || strip.m_style >= S32(m_lines.size()))
         continue;
      const line_style& ls = m_lines[size_t(strip.m_style)];
      handler->line_style_color(ls.m_color);
      handler->line_style_width(ls.m_width);
      handler->draw_line_strip(strip.m_coords.data(), S32(strip.m_coords.size() / 2));
   }
}

mesh::~mesh()
{
   render_handler* handler = get_render_handler();
   if (handler && m_strip_buffer)
      handler->free_buffer(m_strip_buffer);
   if (handler && m_list_buffer)
      handler->free_buffer(m_list_buffer);
   m_strip_buffer = m_list_buffer = 0;
   // The callbacks were registered with this mesh as their argument, so they must be gone before
   // the object is.
   TextureManager::unregisterEventCallback(m_strip_entry);
   TextureManager::unregisterEventCallback(m_list_entry);
   m_strip.clear();
   m_list.clear();
}

void mesh::display(render_handler* handler)
{
   display_array(handler, true);
   display_array(handler, false);
}

void mesh::display_array(render_handler* handler, bool strip)
{
   const std::vector<F32>& coords = strip ? m_strip : m_list;
   // The fill is set before any buffer is made, because a handler may work out texture coordinates
   // in alloc_buffer from the current fill.
   if (coords.empty() || !m_shape->apply_fill_style(handler, m_fill_style))
      return;
   const S32 points = S32(coords.size() / 2);
   if (m_buffer_eligible && coords.size() >= size_t(limits::BufferValues))
   {
      buffer_handle& buffer = strip ? m_strip_buffer : m_list_buffer;
      DeviceResourceEntry*& entry = strip ? m_strip_entry : m_list_entry;
      // The buffer is made at the first draw. The callback entry is registered once and kept when
      // the buffer is later released and made again.
      if (!buffer)
      {
         buffer = handler->alloc_buffer(coords.data(), points);
         if (!entry)
            entry = TextureManager::registerEventCallback(strip ? recreate_strip : recreate_list,
                                                          strip ? release_strip : release_list,
                                                          this);
      }
      // If alloc_buffer gave 0, the mesh is drawn from memory below, and the next display tries
      // again.
      if (buffer)
      {
         if (strip)
            handler->draw_mesh_strip_buffer(buffer, points);
         else
            handler->draw_triangle_list_buffer(buffer, points);
         return;
      }
   }
   if (strip)
      handler->draw_mesh_strip_floats(coords.data(), points);
   else
      handler->draw_triangle_list_floats(coords.data(), points);
}

void mesh::release(bool strip)
{
   buffer_handle& buffer = strip ? m_strip_buffer : m_list_buffer;
   render_handler* handler = get_render_handler();
   if (buffer && handler)
      handler->free_buffer(buffer);
   // Cleared even without a handler, so that recreate() or the next display makes a new buffer
   // instead of using the old handle.
   buffer = 0;
}

void mesh::recreate(bool strip)
{
   buffer_handle& buffer = strip ? m_strip_buffer : m_list_buffer;
   const std::vector<F32>& coords = strip ? m_strip : m_list;
   render_handler* handler = get_render_handler();
   // Does nothing if a display call has already made the buffer again, which would otherwise be
   // leaked.
   if (buffer || coords.empty() || !handler)
      return;
   // The mesh's own fill style, not whichever one was set last: a bitmap
   // fill's texture coordinates are fixed into the buffer here.
   if (!m_shape->apply_fill_style(handler, m_fill_style))
      return;
   buffer = handler->alloc_buffer(coords.data(), S32(coords.size() / 2));
}

// The four functions from here on are plain callbacks for TextureManager; self is the mesh given
// to registerEventCallback, and the flag picks its strip or its list.
void mesh::release_strip(void* self)
{
   static_cast<mesh*>(self)->release(true);
}
void mesh::release_list(void* self)
{
   static_cast<mesh*>(self)->release(false);
}
void mesh::recreate_strip(void* self)
{
   static_cast<mesh*>(self)->recreate(true);
}
void mesh::recreate_list(void* self)
{
   static_cast<mesh*>(self)->recreate(false);
}

} // namespace gameswf
