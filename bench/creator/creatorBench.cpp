// The creator catalogue on a shape of 300 catalogued meshes: 20 item types
// of 15 items, one mesh each, every type's material with a toon shader of
// its own named after the type.  One round builds the catalogue
// (setShapeInstance), picks a random look (randomize) and packs the changes
// for the ghost (packChanges).  Reported: rounds per second.
//
// Anchor: 900 toon-shader colour writes a round, done directly on the same
// shaders with colours worked out beforehand: the three colours of the
// first mesh of every item, which building once wrote back after turning
// them to HSV and back.  A new catalogue's colours keep every component,
// which leaves the shaders' colours exactly as they are, so building now
// writes none; the anchor stays as it was.  Target: the round within 1.5x
// of the anchor.
// The sides take turns RUNS times (default 15), ROUNDS rounds each (default
// 2000), and each one's least CPU time counts.  With a third argument
// "catalogue" or "anchor" only that side runs, once, for an instruction
// counter.
//
//    build/bench/bench/bench_creator [RUNS [ROUNDS [catalogue|anchor]]]
#include "console/console.h"
#include "console/sim.h"
#include "core/bitStream.h"
#include "core/stringTable.h"
#include "game/crapHandler.h"
#include "render/shader.h"
#include "shapes/shapeDesc.h"
#include "ts/tsShape.h"
#include "ts/tsShapeInstance.h"

#include "../benchBest.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr U32 Types = 20;
constexpr U32 ItemsPerType = 15;
constexpr U32 Meshes = Types * ItemsPerType;
constexpr U32 ColorsPerMesh = 3;

std::string creatorShapeText()
{
   std::string text = "version 29\n";
   char line[128];
   for (U32 t = 0; t < Types; ++t)
   {
      std::snprintf(line, sizeof(line), "shader toon\nparam name string type%02u\n", t);
      text += line;
      text += "param redColor float3 \"1 0 0\"\nparam greenColor float3 \"0 0.5 0\"\n"
              "param blueColor float3 \"0.25 0.25 1\"\n";
   }
   for (U32 t = 0; t < Types; ++t)
   {
      std::snprintf(line, sizeof(line), "material type%02u shader %u\n", t, t);
      text += line;
   }
   for (U32 t = 0; t < Types; ++t)
      for (U32 i = 0; i < ItemsPerType; ++i)
      {
         std::snprintf(line, sizeof(line), "object type%02u_item%02u\nmesh box 0.1 0.1 0.1 material type%02u\n", t,
                       i, t);
         text += line;
      }
   text += "detail d 1\n";
   return text;
}

/// One colour write of the anchor: the shader, the parameter and its value.
struct ColorWrite
{
   Shader* shader;
   U32 name;
   ShaderParameter value;
};

} // namespace

int main(int argc, char** argv)
{
   const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
   const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 2000;
   const char* only = argc > 3 ? argv[3] : nullptr;
   StringTable::create();
   Con::init();
   Sim::init();

   std::string error;
   std::unique_ptr<TSShape> shape(buildShapeFromText(creatorShapeText().c_str(), error));
   if (!shape)
   {
      std::fprintf(stderr, "creator shape: %s\n", error.c_str());
      return 1;
   }
   TSShapeInstance instance(shape.get(), true);
   CrapHandler crap;
   crap.setShapeInstance(&instance);
   if (crap.getNumItemTypes() != S32(Types) || crap.getNumItems("type00") != S32(ItemsPerType))
   {
      std::fprintf(stderr, "the shape holds %d types\n", crap.getNumItemTypes());
      return 1;
   }

   // The anchor's writes: every item's mesh gets the three colours the
   // catalogue would give it.
   static const char* const colorNames[ColorsPerMesh] = {"redColor", "greenColor", "blueColor"};
   std::vector<ColorWrite> writes;
   for (U32 mesh = 0; mesh < Meshes; ++mesh)
   {
      Shader* shaders[4];
      if (instance.getMeshObjectShaders(shaders, 4, S32(mesh)) != 1)
      {
         std::fprintf(stderr, "mesh %u has no shader of its own\n", mesh);
         return 1;
      }
      for (U32 n = 0; n < ColorsPerMesh; ++n)
      {
         ColorWrite write{shaders[0], hashNameNoCase(colorNames[n]), {}};
         write.value.type = ShaderParameter::Float4;
         shaders[0]->getParameter(write.value, write.name);
         writes.push_back(write);
      }
   }

   U8 buffer[1024];
   U32 packedBits = 0;
   auto catalogueRounds = [&] {
      for (int r = 0; r < rounds; ++r)
      {
         crap.setShapeInstance(&instance);
         crap.randomize(0);
         BitStream stream(buffer, sizeof(buffer));
         crap.packChanges(&stream);
         packedBits = stream.getCurPos();
      }
   };
   auto anchorRounds = [&] {
      for (int r = 0; r < rounds; ++r)
         for (const ColorWrite& write : writes)
            write.shader->setParameter(write.name, write.value);
   };

   if (only)
   {
      if (std::strcmp(only, "catalogue") == 0)
         catalogueRounds();
      else
         anchorRounds();
      return 0;
   }

   double catalogue = 1e30;
   double anchor = 1e30;
   for (int i = 0; i < runs; ++i)
   {
      catalogue = std::min(catalogue, bestCpuSeconds(1, catalogueRounds));
      anchor = std::min(anchor, bestCpuSeconds(1, anchorRounds));
   }
   std::printf("creator catalogue: %u meshes in %u types, %zu colour writes and %u packed bits a round\n", Meshes,
               Types, writes.size(), packedBits);
   std::printf("  catalogue round (build, randomize, pack): %10.0f rounds/s\n", rounds / catalogue);
   std::printf("  anchor (the same colour writes directly): %10.0f rounds/s\n", rounds / anchor);
   std::printf("  ratio: %.2fx (target 1.5x)\n", catalogue / anchor);
   return 0;
}
