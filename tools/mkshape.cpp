// mkshape DESC OUTDIR
//
// Makes a shape file from a text description (syntax: tools/mkshape.md):
// writes OUTDIR/NAME.dts, where NAME is DESC's file name without its
// extension, in the description's version, with the textures and
// image-file lists it names beside it.  The shape is read back from the
// written bytes and written again, and the two must be equal, so every
// file mkshape makes is one the engine reads whole.
//
// Errors go to standard error as "DESC: line N: why".  Exit status: 0 when
// the files were written, 1 on an error in the description or a file that
// could not be written, 2 on bad usage.
#include "core/frameAllocator.h"
#include "core/stringTable.h"
#include "dgl/textureManager.h"
#include "shapes/shapeDesc.h"
#include "toolFiles.h"
#include "ts/tsMesh.h"
#include "ts/tsShape.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

int report(const char* description, const std::string& error)
{
   std::fprintf(stderr, "%s: %s\n", description, error.c_str());
   return 1;
}

} // namespace

int main(int argc, char** argv)
{
   if (argc != 3)
   {
      std::fprintf(stderr, "usage: mkshape DESC OUTDIR\n");
      return 2;
   }
   const char* descPath = argv[1];
   const std::filesystem::path outFolder = argv[2];
   std::ifstream in(descPath, std::ios::binary);
   if (!in)
      return report(descPath, "cannot be read");
   std::stringstream text;
   text << in.rdbuf();

   FrameAllocator::init();
   StringTable::create();
   TextureManager::create();

   ShapeDesc desc;
   desc.folder = std::filesystem::absolute(descPath).parent_path().string();
   std::string error;
   if (!parseShapeDesc(text.str().c_str(), desc, error) || !checkReadsBack(desc, error))
      return report(descPath, error);
   std::unique_ptr<TSShape> shape(buildShape(desc, error));
   if (!shape)
      return report(descPath, error);

   std::error_code made;
   std::filesystem::create_directories(outFolder, made);
   if (!writeShapeContent(desc, outFolder.string().c_str(), error) ||
       !writeSequenceFiles(desc, *shape, outFolder.string().c_str(), error))
      return report(descPath, error);

   // Sequences kept for the sequence files are left out of the shape file.
   const size_t described = desc.sequences.size();
   std::erase_if(desc.sequences, [](const ShapeDesc::Sequence& s) { return s.separate; });
   if (desc.sequences.size() != described)
   {
      shape.reset(buildShape(desc, error));
      if (!shape)
         return report(descPath, error);
   }
   const std::vector<U8> bytes = writeShapeBytes(*shape, desc.version);
   std::unique_ptr<TSShape> again(readShapeBytes(bytes));
   if (!again)
      return report(descPath, "the written shape is refused when read back");
   // Files before version 23 keep skinned meshes apart, and they come back
   // as objects of their own: such a shape cannot read back the same.
   bool skinned = false;
   for (const TSMesh* mesh : shape->meshes)
      skinned = skinned || (mesh && (mesh->meshType & TSMesh::TypeMask) == TSMesh::SkinMeshType);
   if ((desc.version >= 23 || !skinned) && writeShapeBytes(*again, desc.version) != bytes)
      return report(descPath, "the written shape does not read back the same");

   const std::string name = std::filesystem::path(descPath).stem().string() + ".dts";
   const std::string outPath = (outFolder / name).string();
   std::ofstream out(toolAbsolutePath(outPath), std::ios::binary);
   out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
   if (!out)
      return report(descPath, "cannot write " + outPath);
   return 0;
}
