// mkskin DESCRIPTION OUT.png
//
// Writes a GUI skin bitmap (RGBA PNG) from a text description, one command a
// line; '#' starts a comment; COLOR is four numbers 0-255 (red green blue
// alpha).  Two kinds of description:
//
// A bitmap array, cut by the GUI profiles into cells: pixel (0, 0) and every
// pixel between cells hold the separator colour, and cells must not use it.
//
//   separator COLOR                  the separator colour (first)
//   row                              starts a new row of cells
//   cell W H COLOR [frame COLOR] [arrow DIR COLOR]
//                                    a W x H cell filled with COLOR, with a
//                                    one-pixel frame and an arrow (DIR up,
//                                    down, left or right) on top when given
//
// Rows are one separator row apart, with one above the first; cells of a row
// are one separator column apart, the first at x 0.  A row is as tall as its
// tallest cell and shorter cells are padded with the separator below, so
// cells of different heights may share a row (a cell's height is read in its
// leftmost column).
//
// A free image (cursors): transparent until drawn on.
//
//   image W H                        the size (first)
//   fill X Y W H COLOR               a rectangle
//   frame X Y W H COLOR              a one-pixel outline
//   poly COLOR X Y X Y X Y ...       a filled polygon (pixel centres inside)
//
// Exit status: 0 when written, 1 on a bad description or an unwritable file,
// 2 on bad usage.
#include "core/frameAllocator.h"
#include "core/stringTable.h"
#include "dgl/gBitmap.h"
#include "toolFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Cell
{
   int width = 0, height = 0;
   ColorI fill;
   bool framed = false;
   ColorI frame;
   std::string arrow;
   ColorI arrowColor;
};

struct Shape
{
   std::string kind;  ///< "fill", "frame" or "poly"
   ColorI color;
   std::vector<int> numbers;
};

struct Description
{
   bool isArray = false;
   bool isImage = false;
   ColorI separator;
   std::vector<std::vector<Cell>> rows;
   int width = 0, height = 0;
   std::vector<Shape> shapes;
};

bool readColor(std::istringstream& in, ColorI& color)
{
   int c[4];
   for (int& v : c)
      if (!(in >> v) || v < 0 || v > 255)
         return false;
   color = ColorI(U8(c[0]), U8(c[1]), U8(c[2]), U8(c[3]));
   return true;
}

bool readSize(std::istringstream& in, int& w, int& h)
{
   return (in >> w >> h) && w > 0 && h > 0 && w <= 4096 && h <= 4096;
}

bool parseCell(std::istringstream& in, Cell& cell)
{
   if (!readSize(in, cell.width, cell.height) || !readColor(in, cell.fill))
      return false;
   std::string word;
   while (in >> word)
   {
      if (word == "frame")
      {
         cell.framed = true;
         if (!readColor(in, cell.frame))
            return false;
      }
      else if (word == "arrow")
      {
         if (!(in >> cell.arrow) || !readColor(in, cell.arrowColor))
            return false;
         if (cell.arrow != "up" && cell.arrow != "down" && cell.arrow != "left" &&
             cell.arrow != "right")
            return false;
      }
      else
         return false;
   }
   return true;
}

bool parseLine(const std::string& line, Description& d)
{
   std::istringstream in(line);
   std::string command;
   if (!(in >> command))
      return true;
   if (command == "separator" && !d.isArray && !d.isImage)
   {
      d.isArray = true;
      return readColor(in, d.separator);
   }
   if (command == "row" && d.isArray)
   {
      d.rows.emplace_back();
      return true;
   }
   if (command == "cell" && d.isArray && !d.rows.empty())
   {
      Cell cell;
      if (!parseCell(in, cell))
         return false;
      d.rows.back().push_back(cell);
      return true;
   }
   if (command == "image" && !d.isArray && !d.isImage)
   {
      d.isImage = true;
      return readSize(in, d.width, d.height);
   }
   if ((command == "fill" || command == "frame") && d.isImage)
   {
      Shape shape{command, {}, std::vector<int>(4)};
      for (int& v : shape.numbers)
         if (!(in >> v))
            return false;
      if (!readColor(in, shape.color))
         return false;
      d.shapes.push_back(shape);
      return true;
   }
   if (command == "poly" && d.isImage)
   {
      Shape shape{command, {}, {}};
      if (!readColor(in, shape.color))
         return false;
      int v;
      while (in >> v)
         shape.numbers.push_back(v);
      if (!in.eof() || shape.numbers.size() < 6 || shape.numbers.size() % 2)
         return false;
      d.shapes.push_back(shape);
      return true;
   }
   return false;
}

void fillRect(GBitmap& bitmap, int x, int y, int w, int h, const ColorI& color)
{
   for (int j = std::max(0, y); j < std::min(int(bitmap.getHeight()), y + h); ++j)
      for (int i = std::max(0, x); i < std::min(int(bitmap.getWidth()), x + w); ++i)
         bitmap.setPixelColor(U32(i), U32(j), color);
}

void frameRect(GBitmap& bitmap, int x, int y, int w, int h, const ColorI& color)
{
   fillRect(bitmap, x, y, w, 1, color);
   fillRect(bitmap, x, y + h - 1, w, 1, color);
   fillRect(bitmap, x, y, 1, h, color);
   fillRect(bitmap, x + w - 1, y, 1, h, color);
}

/// Even-odd fill of the pixels whose centres lie inside the polygon.
void fillPolygon(GBitmap& bitmap, const std::vector<int>& xy, const ColorI& color)
{
   const std::size_t n = xy.size() / 2;
   for (int y = 0; y < int(bitmap.getHeight()); ++y)
   {
      const double cy = y + 0.5;
      std::vector<double> crossings;
      for (std::size_t i = 0; i < n; ++i)
      {
         const double x0 = xy[2 * i], y0 = xy[2 * i + 1];
         const double x1 = xy[2 * ((i + 1) % n)], y1 = xy[2 * ((i + 1) % n) + 1];
         if ((y0 <= cy) != (y1 <= cy))
            crossings.push_back(x0 + (cy - y0) * (x1 - x0) / (y1 - y0));
      }
      std::sort(crossings.begin(), crossings.end());
      for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
         for (int x = 0; x < int(bitmap.getWidth()); ++x)
            if (x + 0.5 >= crossings[i] && x + 0.5 < crossings[i + 1])
               bitmap.setPixelColor(U32(x), U32(y), color);
   }
}

/// A triangle pointing dir inside the middle half of the cell.
void drawArrow(GBitmap& bitmap, int x, int y, const Cell& cell)
{
   const int l = x + cell.width / 4, r = x + cell.width - cell.width / 4;
   const int t = y + cell.height / 4, b = y + cell.height - cell.height / 4;
   const int mx = x + cell.width / 2, my = y + cell.height / 2;
   std::vector<int> points;
   if (cell.arrow == "up")
      points = {l, b, mx, t, r, b};
   else if (cell.arrow == "down")
      points = {l, t, r, t, mx, b};
   else if (cell.arrow == "left")
      points = {r, t, r, b, l, my};
   else
      points = {l, t, r, my, l, b};
   fillPolygon(bitmap, points, cell.arrowColor);
}

GBitmap* drawArray(const Description& d)
{
   int width = 0, height = 1;
   for (const auto& row : d.rows)
   {
      int rowWidth = -1, rowHeight = 0;
      for (const Cell& cell : row)
      {
         rowWidth += cell.width + 1;
         rowHeight = std::max(rowHeight, cell.height);
      }
      width = std::max(width, rowWidth);
      height += rowHeight + 1;
   }
   GBitmap* bitmap = new GBitmap(U32(std::max(width, 1)), U32(height), false, GBitmap::RGBA);
   fillRect(*bitmap, 0, 0, width, height, d.separator);
   int y = 1;
   for (const auto& row : d.rows)
   {
      int x = 0, rowHeight = 0;
      for (const Cell& cell : row)
      {
         fillRect(*bitmap, x, y, cell.width, cell.height, cell.fill);
         if (cell.framed)
            frameRect(*bitmap, x, y, cell.width, cell.height, cell.frame);
         if (!cell.arrow.empty())
            drawArrow(*bitmap, x, y, cell);
         x += cell.width + 1;
         rowHeight = std::max(rowHeight, cell.height);
      }
      y += rowHeight + 1;
   }
   return bitmap;
}

GBitmap* drawImage(const Description& d)
{
   GBitmap* bitmap = new GBitmap(U32(d.width), U32(d.height), false, GBitmap::RGBA);
   std::memset(bitmap->getWritableBits(), 0, bitmap->getByteSize());
   for (const Shape& s : d.shapes)
   {
      const std::vector<int>& v = s.numbers;
      if (s.kind == "fill")
         fillRect(*bitmap, v[0], v[1], v[2], v[3], s.color);
      else if (s.kind == "frame")
         frameRect(*bitmap, v[0], v[1], v[2], v[3], s.color);
      else
         fillPolygon(*bitmap, v, s.color);
   }
   return bitmap;
}

/// Cells that hold the separator colour would be cut apart.
bool cellsAvoidSeparator(const Description& d)
{
   for (const auto& row : d.rows)
      for (const Cell& cell : row)
         if (cell.fill == d.separator || (cell.framed && cell.frame == d.separator) ||
             (!cell.arrow.empty() && cell.arrowColor == d.separator))
            return false;
   return true;
}

int run(const char* descriptionPath, const char* outPath)
{
   std::ifstream file(descriptionPath);
   if (!file)
   {
      std::fprintf(stderr, "mkskin: cannot read %s\n", descriptionPath);
      return 1;
   }
   Description d;
   std::string line;
   for (int number = 1; std::getline(file, line); ++number)
   {
      const std::size_t hash = line.find('#');
      if (hash != std::string::npos)
         line.erase(hash);
      if (!parseLine(line, d))
      {
         std::fprintf(stderr, "%s:%d: mkskin: bad line\n", descriptionPath, number);
         return 1;
      }
   }
   if (!d.isArray && !d.isImage)
   {
      std::fprintf(stderr, "%s: mkskin: neither a bitmap array nor an image\n", descriptionPath);
      return 1;
   }
   if (d.isArray && !cellsAvoidSeparator(d))
   {
      std::fprintf(stderr, "%s: mkskin: a cell uses the separator colour\n", descriptionPath);
      return 1;
   }
   GBitmap* bitmap = d.isArray ? drawArray(d) : drawImage(d);
   const bool ok = toolWritePNG(*bitmap, outPath);
   delete bitmap;
   if (!ok)
      std::fprintf(stderr, "mkskin: cannot write %s\n", outPath);
   return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
   if (argc != 3)
   {
      std::fprintf(stderr, "usage: mkskin DESCRIPTION OUT.png\n");
      return 2;
   }
   StringTable::create();
   FrameAllocator::init();
   const int status = run(argv[1], argv[2]);
   FrameAllocator::destroy();
   StringTable::destroy();
   return status;
}
