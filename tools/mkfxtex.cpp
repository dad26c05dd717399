// mkfxtex DESCRIPTION OUTDIR: writes the effect textures a description names
// as PNG files below OUTDIR (PATH.png for each line).  One texture per line,
// '#' starts a comment:
//
//   solid  PATH WIDTH HEIGHT  R G B A
//   grid   PATH WIDTH HEIGHT COLUMNS ROWS  R G B A ...   (one colour per cell,
//                                                        row by row from the top)
//   radial PATH SIZE  R G B A     (a SIZE x SIZE square: the colour, its alpha
//                                  falling linearly to 0 at the inscribed circle)
//   ring   PATH SIZE INNER  R G B A  (a SIZE x SIZE square: the colour between
//                                  INNER percent of the inscribed circle's
//                                  radius and that circle, clear elsewhere)
//
// Channels are 0..255.  Paths are relative and never climb out of OUTDIR.
#include "core/frameAllocator.h"
#include "core/stringTable.h"
#include "toolFiles.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr U32 MaxSide = 4096;

struct Texture
{
   std::string kind;
   std::string path;
   U32 width = 0;
   U32 height = 0;
   U32 columns = 1;
   U32 rows = 1;
   /// A ring's hole, in percent of its outer radius.
   U32 inner = 0;
   std::vector<ColorI> colors;
};

bool safePath(const std::string& path)
{
   if (path.empty() || path[0] == '/')
      return false;
   std::stringstream parts(path);
   std::string part;
   while (std::getline(parts, part, '/'))
      if (part.empty() || part == "." || part == "..")
         return false;
   return true;
}

bool readColors(std::istringstream& in, U32 count, std::vector<ColorI>* colors)
{
   for (U32 i = 0; i < count; ++i)
   {
      int channel[4];
      for (int& c : channel)
         if (!(in >> c) || c < 0 || c > 255)
            return false;
      colors->push_back(ColorI(U8(channel[0]), U8(channel[1]), U8(channel[2]), U8(channel[3])));
   }
   std::string rest;
   return !(in >> rest);
}

bool parseLine(const std::string& line, Texture* texture)
{
   std::istringstream in(line);
   if (!(in >> texture->kind >> texture->path) || !safePath(texture->path))
      return false;
   if (texture->kind == "radial")
   {
      if (!(in >> texture->width))
         return false;
      texture->height = texture->width;
   }
   else if (texture->kind == "ring")
   {
      if (!(in >> texture->width >> texture->inner) || texture->inner > 99)
         return false;
      texture->height = texture->width;
   }
   else if (!(in >> texture->width >> texture->height))
      return false;
   if (texture->width == 0 || texture->height == 0 || texture->width > MaxSide ||
       texture->height > MaxSide)
      return false;
   if (texture->kind == "grid")
   {
      if (!(in >> texture->columns >> texture->rows) || texture->columns == 0 ||
          texture->rows == 0 || texture->columns > texture->width || texture->rows > texture->height)
         return false;
      return readColors(in, texture->columns * texture->rows, &texture->colors);
   }
   if (texture->kind == "solid" || texture->kind == "radial" || texture->kind == "ring")
      return readColors(in, 1, &texture->colors);
   return false;
}

GBitmap* draw(const Texture& texture)
{
   auto* bitmap = new GBitmap(texture.width, texture.height, false, GBitmap::RGBA);
   U8* bits = bitmap->getWritableBits(0);
   const F32 radius = F32(texture.width) * 0.5f;
   for (U32 y = 0; y < texture.height; ++y)
      for (U32 x = 0; x < texture.width; ++x)
      {
         ColorI color = texture.colors[0];
         if (texture.kind == "grid")
            color = texture.colors[(y * texture.rows / texture.height) * texture.columns +
                                   x * texture.columns / texture.width];
         else if (texture.kind == "radial")
         {
            const F32 dx = F32(x) + 0.5f - radius;
            const F32 dy = F32(y) + 0.5f - radius;
            const F32 fade = 1.0f - std::sqrt(dx * dx + dy * dy) / radius;
            color.alpha = fade > 0.0f ? U8(std::lround(fade * F32(color.alpha))) : 0;
         }
         else if (texture.kind == "ring")
         {
            const F32 dx = F32(x) + 0.5f - radius;
            const F32 dy = F32(y) + 0.5f - radius;
            const F32 distance = std::sqrt(dx * dx + dy * dy);
            if (distance > radius || distance < radius * F32(texture.inner) * 0.01f)
               color.alpha = 0;
         }
         U8* pixel = bits + (y * texture.width + x) * 4;
         pixel[0] = color.red;
         pixel[1] = color.green;
         pixel[2] = color.blue;
         pixel[3] = color.alpha;
      }
   return bitmap;
}

int run(const char* descriptionPath, const std::string& outDir)
{
   std::ifstream file(descriptionPath);
   if (!file)
   {
      std::fprintf(stderr, "mkfxtex: cannot read %s\n", descriptionPath);
      return 1;
   }
   std::vector<Texture> textures;
   std::string line;
   for (int number = 1; std::getline(file, line); ++number)
   {
      const std::size_t hash = line.find('#');
      if (hash != std::string::npos)
         line.erase(hash);
      if (line.find_first_not_of(" \t\r") == std::string::npos)
         continue;
      Texture texture;
      if (!parseLine(line, &texture))
      {
         std::fprintf(stderr, "%s:%d: mkfxtex: bad line\n", descriptionPath, number);
         return 1;
      }
      textures.push_back(texture);
   }
   for (const Texture& texture : textures)
   {
      const std::filesystem::path out = std::filesystem::path(outDir) / (texture.path + ".png");
      std::error_code error;
      std::filesystem::create_directories(out.parent_path(), error);
      GBitmap* bitmap = draw(texture);
      const bool ok = toolWritePNG(*bitmap, out.string());
      delete bitmap;
      if (!ok)
      {
         std::fprintf(stderr, "mkfxtex: cannot write %s\n", out.string().c_str());
         return 1;
      }
   }
   return 0;
}

} // namespace

int main(int argc, char** argv)
{
   if (argc != 3)
   {
      std::fprintf(stderr, "usage: mkfxtex DESCRIPTION OUTDIR\n");
      return 2;
   }
   StringTable::create();
   FrameAllocator::init();
   const int status = run(argv[1], argv[2]);
   FrameAllocator::destroy();
   StringTable::destroy();
   return status;
}
