// mktoontex OUTDIR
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
// Exit status: 0 when both were written, 1 when a file could not be written,
// 2 on bad usage.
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
/// +X, -X, +Y, -Y, +Z (up: sky), -Z (down: ground), RGBA.
constexpr U8 FaceColors[6][4] = {{200, 120, 120, 255}, {120, 200, 120, 255},
                                 {120, 120, 200, 255}, {200, 200, 120, 255},
                                 {235, 235, 235, 255}, {90, 80, 70, 255}};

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
bool writeEnvironment(const std::string& path)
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
   for (const U8* color : FaceColors)
      for (U32 level = 0, side = FaceSide; level < FaceLevels; ++level, side /= 2)
         for (U32 pixel = 0; pixel < side * side; ++pixel)
            file.insert(file.end(), color, color + 4);

   std::ofstream out(toolAbsolutePath(path), std::ios::binary);
   out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
   return bool(out);
}

} // namespace

int main(int argc, char** argv)
{
   if (argc != 2)
   {
      std::fprintf(stderr, "usage: mktoontex OUTDIR\n");
      return 2;
   }
   const std::string folder = std::string(argv[1]) + "/dovik/data/textures";
   std::error_code error;
   std::filesystem::create_directories(toolAbsolutePath(folder), error);

   StringTable::create();
   FrameAllocator::init();
   bool ok = true;
   struct Output
   {
      const char* name;
      bool (*write)(const std::string& path);
   };
   for (const Output& output : {Output{"toon.png", writeRamp}, Output{"env.dds", writeEnvironment}})
   {
      const std::string path = folder + "/" + output.name;
      if (!output.write(path))
      {
         std::fprintf(stderr, "mktoontex: cannot write %s\n", path.c_str());
         ok = false;
      }
   }
   FrameAllocator::destroy();
   StringTable::destroy();
   return ok ? 0 : 1;
}
