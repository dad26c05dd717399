// mktoontex OUTDIR
// mktoontex --emap FILE.dds
//
// Writes the two textures the toon shading loads, below OUTDIR:
//
//   dovik/data/textures/toon.png   the lighting ramp: 32 x 4 RGB, four grey
//                                  bands from dark to white, looked up by
//                                  brightness (left dark, right lit)
//   dovik/data/textures/env.dds    the default environment map: an
//                                  uncompressed RGBA cube map, six 8 x 8 faces
//                                  of one flat colour each, with their whole
//                                  mip chains
//
// With --emap it writes only the shape viewer's environment map ("emap", in
// the game folder), a cube map of the same form in warm, bright colours that
// show plainly on a shape.
//
// Exit status: 0 when every file was written, 1 when a file could not be
// written, 2 on bad usage.
#include "core/frameAllocator.h"
#include "core/stringTable.h"
#include "dgl/gBitmap.h"
#include "toolFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

constexpr U32 RampWidth = 32;
constexpr U32 RampHeight = 4;
/// The bands' brightness, darkest first; the last is white.
constexpr U8 RampBands[] = {89, 153, 204, 255};

constexpr U32 FaceSide = 8;
constexpr U32 FaceLevels = 4;  // 8, 4, 2, 1
/// The faces of a cube map: +X, -X, +Y, -Y, +Z (up: sky), -Z (down:
/// ground), RGBA.
using CubeFaces = U8[6][4];
constexpr CubeFaces EnvironmentFaces = {{200, 120, 120, 255}, {120, 200, 120, 255},
                                        {120, 120, 200, 255}, {200, 200, 120, 255},
                                        {235, 235, 235, 255}, {90, 80, 70, 255}};
constexpr CubeFaces ViewerFaces = {{255, 150, 40, 255}, {240, 110, 30, 255},
                                   {255, 190, 60, 255}, {230, 90, 40, 255},
                                   {255, 230, 140, 255}, {180, 70, 20, 255}};

bool writeRamp(const std::string& path)
{
   GBitmap ramp(RampWidth, RampHeight, false, GBitmap::RGB);
   U8* bits = ramp.getWritableBits();
   const U32 bandWidth = RampWidth / (sizeof(RampBands) / sizeof(RampBands[0]));
   for (U32 y = 0; y < RampHeight; ++y)
      for (U32 x = 0; x < RampWidth; ++x)
         for (U32 c = 0; c < 3; ++c)
            bits[(y * RampWidth + x) * 3 + c] = RampBands[x / bandWidth];
   return toolWritePNG(ramp, path);
}

void putWord(std::vector<U8>& out, U32 value)
{
   for (U32 i = 0; i < 4; ++i)
      out.push_back(U8(value >> (8 * i)));
}

/// "DDS ", the 124-byte header, then each face's levels, largest first.
bool writeCube(const std::string& path, const CubeFaces& faces)
{
   enum : U32
   {
      FlagCaps = 0x1,
      FlagHeight = 0x2,
      FlagWidth = 0x4,
      FlagPitch = 0x8,
      FlagPixelFormat = 0x1000,
      FlagMipCount = 0x20000,
      PixelAlphaPixels = 0x1,
      PixelRGB = 0x40,
      CapsComplex = 0x8,
      CapsTexture = 0x1000,
      CapsMipMap = 0x400000,
      Caps2CubeMap = 0x200,
      Caps2AllFaces = 0xFC00,
   };
   std::vector<U8> file;
   putWord(file, 0x20534444);  // "DDS "
   putWord(file, 124);
   putWord(file, FlagCaps | FlagHeight | FlagWidth | FlagPitch | FlagPixelFormat | FlagMipCount);
   putWord(file, FaceSide);      // height
   putWord(file, FaceSide);      // width
   putWord(file, FaceSide * 4);  // pitch
   putWord(file, 0);             // depth
   putWord(file, FaceLevels);
   for (U32 i = 0; i < 11; ++i)
      putWord(file, 0);
   putWord(file, 32);  // pixel format: size, flags, code, bits, masks
   putWord(file, PixelRGB | PixelAlphaPixels);
   putWord(file, 0);
   putWord(file, 32);
   putWord(file, 0x000000FF);
   putWord(file, 0x0000FF00);
   putWord(file, 0x00FF0000);
   putWord(file, 0xFF000000);
   putWord(file, CapsComplex | CapsTexture | CapsMipMap);
   putWord(file, Caps2CubeMap | Caps2AllFaces);
   putWord(file, 0);
   putWord(file, 0);
   putWord(file, 0);
   for (const U8* color : faces)
      for (U32 level = 0, side = FaceSide; level < FaceLevels; ++level, side /= 2)
         for (U32 pixel = 0; pixel < side * side; ++pixel)
            file.insert(file.end(), color, color + 4);

   std::ofstream out(toolAbsolutePath(path), std::ios::binary);
   out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
   return bool(out);
}

bool writeEnvironment(const std::string& path) { return writeCube(path, EnvironmentFaces); }

bool writeViewerMap(const std::string& path) { return writeCube(path, ViewerFaces); }

struct Output
{
   std::string path;
   bool (*write)(const std::string& path);
};

} // namespace

int main(int argc, char** argv)
{
   std::vector<Output> outputs;
   if (argc == 3 && std::string(argv[1]) == "--emap")
      outputs.push_back({argv[2], writeViewerMap});
   else if (argc == 2 && argv[1][0] != '-')
   {
      const std::string folder = std::string(argv[1]) + "/dovik/data/textures";
      std::error_code error;
      std::filesystem::create_directories(toolAbsolutePath(folder), error);
      outputs.push_back({folder + "/toon.png", writeRamp});
      outputs.push_back({folder + "/env.dds", writeEnvironment});
   }
   else
   {
      std::fprintf(stderr, "usage: mktoontex OUTDIR\n       mktoontex --emap FILE.dds\n");
      return 2;
   }

   StringTable::create();
   FrameAllocator::init();
   bool ok = true;
   for (const Output& output : outputs)
   {
      if (!output.write(output.path))
      {
         std::fprintf(stderr, "mktoontex: cannot write %s\n", output.path.c_str());
         ok = false;
      }
   }
   FrameAllocator::destroy();
   StringTable::destroy();
   return ok ? 0 : 1;
}
