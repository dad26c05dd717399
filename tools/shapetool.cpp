// shapetool info FILE
// shapetool write IN OUT
// shapetool sequences IN OUT [VERSION]
// shapetool snapshot FILE OUT.png WIDTH HEIGHT [DETAIL [high]]
// shapetool dump FILE
//
// "info" reads a shape file and prints everything it holds, one section
// after another; "write" reads a shape file and writes it back in the
// current version; "sequences" writes every sequence of a shape file with
// all its nodes and keys as a sequence file (what a shape imports) of
// version 22 to 29 (default 29); "snapshot" opens the display device (800 x 600), draws
// the shape from the identity camera (looking along +y) at a detail
// (default 0), supersampled with "high", and writes it as an RGBA PNG file
// whose alpha is the shape's coverage (textures come from the shape's
// folder); "dump" prints the text dump of an instance of the shape (its
// node tree with the objects and detail sizes, skins, sequences and
// materials; lines end in CR LF).  The listing ("info"), in order:
//
//   shape FILE version V exporter E
//   bounds radius R tube T centre X Y Z box X0 Y0 Z0 X1 Y1 Z1
//   smallest size S detail D
//   nodes N, then per node:
//     I "NAME" parent P rotation X Y Z W translation X Y Z scale X Y Z visibility V
//   objects N:   I "NAME" node P meshes FIRST+COUNT
//   decals N:    I "NAME" object O meshes FIRST+COUNT
//   ifl N:       I "LIST" material M
//   subtrees N:  I nodes FIRST+COUNT objects FIRST+COUNT decals FIRST+COUNT
//                translucent-from T
//   details N:   I "NAME" subtree S objectdetail O size S error AVG MAX polys P
//   meshes N, then per mesh "I absent" or
//     I frames F per-frame V vertices N texcoords T colors C parent P merges M
//       radius R bounds X0 Y0 Z0 X1 Y1 Z1 flags 0xTYPEWORD
//     and per primitive: "  KIND start S count C material M|none"
//   keys: rotations, translations, uniform, aligned and arbitrary scales,
//         node visibilities, ground frames, object states, decal states (counts)
//   sequences N, then per sequence:
//     I "NAME" keys K duration D priority P flags [cyclic] [blend] [path]
//       [uniform|aligned|arbitrary] toolbegin T
//     bases rotation R translation T scale S visibility V object O decal D
//     ground FIRST+COUNT triggers FIRST+COUNT
//     then one line per non-empty set: "  rotation {members}" and so on
//   triggers N:  I at POS number N on|off [invert]
//   names N:     I "TEXT"
//   materials N: I "NAME" flags 0xF reflectance R bump B detail D
//                detailscale S reflection A shader I
//   shaders N:   I "TYPE", then per parameter "  NAME TYPE VALUE"
//
// Exit status: 0 on success, 1 when the file cannot be read or written
// (or a snapshot does not fit the window), 2 on bad usage.
#include "core/fileStream.h"
#include "core/frameAllocator.h"
#include "core/stringTable.h"
#include "dgl/textureManager.h"
#include "toolFiles.h"
#include "ts/tsMaterialList.h"
#include "ts/tsMesh.h"
#include "ts/tsShapeInstance.h"
#include "scenes/renderScenes.h"
#include "render/renderDevice.h"

#include <filesystem>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

void printSet(const char* name, const TSIntegerSet& set)
{
   if (set.firstMember() >= TSIntegerSet::MaxSize)
      return;
   std::printf("  %s {", name);
   const char* separator = "";
   for (S32 i = set.firstMember(); i < TSIntegerSet::MaxSize; set.nextMember(i))
   {
      std::printf("%s%d", separator, i);
      separator = " ";
   }
   std::printf("}\n");
}

void printNodes(const TSShape& shape)
{
   std::printf("nodes %d\n", shape.nodes.size());
   for (S32 i = 0; i < shape.nodes.size(); ++i)
   {
      const QuatF q = shape.defaultRotations[i].getQuatF();
      const Point3F& t = shape.defaultTranslations[i];
      const Point3F& s = shape.defaultScales[i];
      std::printf("%d \"%s\" parent %d rotation %g %g %g %g translation %g %g %g scale %g %g %g "
                  "visibility %g\n",
                  i, shape.getName(shape.nodes[i].nameIndex), shape.nodes[i].parentIndex, q.x, q.y,
                  q.z, q.w, t.x, t.y, t.z, s.x, s.y, s.z, shape.defaultNodeVisibilities[i]);
   }
}

void printRecords(const TSShape& shape)
{
   std::printf("objects %d\n", shape.objects.size());
   for (S32 i = 0; i < shape.objects.size(); ++i)
   {
      const TSShape::Object& o = shape.objects[i];
      std::printf("%d \"%s\" node %d meshes %d+%d\n", i, shape.getName(o.nameIndex), o.nodeIndex,
                  o.startMeshIndex, o.numMeshes);
   }
   std::printf("decals %d\n", shape.decals.size());
   for (S32 i = 0; i < shape.decals.size(); ++i)
   {
      const TSShape::Decal& d = shape.decals[i];
      std::printf("%d \"%s\" object %d meshes %d+%d\n", i, shape.getName(d.nameIndex),
                  d.objectIndex, d.startMeshIndex, d.numMeshes);
   }
   std::printf("ifl %d\n", shape.iflMaterials.size());
   for (S32 i = 0; i < shape.iflMaterials.size(); ++i)
      std::printf("%d \"%s\" material %d\n", i, shape.getName(shape.iflMaterials[i].nameIndex),
                  shape.iflMaterials[i].materialSlot);
   std::printf("subtrees %d\n", shape.subTreeFirstNode.size());
   for (S32 i = 0; i < shape.subTreeFirstNode.size(); ++i)
      std::printf("%d nodes %d+%d objects %d+%d decals %d+%d translucent-from %d\n", i,
                  shape.subTreeFirstNode[i], shape.subTreeNumNodes[i], shape.subTreeFirstObject[i],
                  shape.subTreeNumObjects[i], shape.subTreeFirstDecal[i], shape.subTreeNumDecals[i],
                  shape.subTreeFirstTranslucentObject[i]);
   std::printf("details %d\n", shape.details.size());
   for (S32 i = 0; i < shape.details.size(); ++i)
   {
      const TSShape::Detail& d = shape.details[i];
      std::printf("%d \"%s\" subtree %d objectdetail %d size %g error %g %g polys %d\n", i,
                  shape.getName(d.nameIndex), d.subTreeNum, d.objectDetailNum, d.size,
                  d.averageError, d.maxError, d.polyCount);
   }
}

void printMeshes(const TSShape& shape)
{
   static const char* const kKinds[] = {"tris", "strip", "fan", "?"};
   std::printf("meshes %d\n", shape.meshes.size());
   for (S32 i = 0; i < shape.meshes.size(); ++i)
   {
      const TSMesh* m = shape.meshes[i];
      if (!m)
      {
         std::printf("%d absent\n", i);
         continue;
      }
      std::printf("%d frames %d per-frame %d vertices %d texcoords %d colors %d parent %d merges %d "
                  "radius %g bounds %g %g %g %g %g %g flags 0x%x\n",
                  i, m->numFrames, m->vertsPerFrame, m->verts.size(), m->tverts.size(),
                  m->colors.size(), m->parentMesh, m->mergeIndices.size(), m->radius,
                  m->bounds.min.x, m->bounds.min.y, m->bounds.min.z, m->bounds.max.x,
                  m->bounds.max.y, m->bounds.max.z, m->meshType);
      for (const TSMesh::Primitive& p : m->primitives)
      {
         std::printf("  %s start %d count %d material ", kKinds[p.matIndex >> 30], p.start,
                     p.numElements);
         if (p.hasMaterial())
            std::printf("%u\n", p.getMaterial());
         else
            std::printf("none\n");
      }
   }
}

void printSequences(const TSShape& shape)
{
   std::printf("keys rotations %zu translations %zu uniform %zu aligned %zu arbitrary %zu "
               "visibilities %zu ground %zu objectstates %d decalstates %d\n",
               shape.nodeRotations.size(), shape.nodeTranslations.size(),
               shape.nodeUniformScales.size(), shape.nodeAlignedScales.size(),
               shape.nodeArbitraryScaleFactors.size(), shape.nodeVisibilities.size(),
               shape.groundTranslations.size(), shape.objectStates.size(),
               shape.decalStates.size());
   std::printf("sequences %zu\n", shape.sequences.size());
   for (size_t i = 0; i < shape.sequences.size(); ++i)
   {
      const TSShape::Sequence& s = shape.sequences[i];
      std::printf("%zu \"%s\" keys %d duration %g priority %d flags%s%s%s%s toolbegin %g\n", i,
                  shape.getName(s.nameIndices[0]), s.numKeyframes, s.duration, s.priority,
                  (s.flags & TSShape::Cyclic) ? " cyclic" : "",
                  (s.flags & TSShape::Blend) ? " blend" : "",
                  (s.flags & TSShape::MakePath) ? " path" : "",
                  !(s.flags & TSShape::AnyScale)            ? ""
                  : (s.flags & TSShape::ArbitraryScale) ? " arbitrary"
                  : (s.flags & TSShape::AlignedScale)   ? " aligned"
                                                        : " uniform",
                  s.toolBegin);
      std::printf("  bases rotation %d translation %d scale %d visibility %d object %d decal %d "
                  "ground %d+%d triggers %d+%d\n",
                  s.baseRotation, s.baseTranslation, s.baseScale, s.baseNodeVisibility,
                  s.baseObjectState, s.baseDecalState, s.firstGroundFrame, s.numGroundFrames,
                  s.firstTrigger, s.numTriggers);
      printSet("rotation", s.rotationMatters);
      printSet("translation", s.translationMatters);
      printSet("scale", s.scaleMatters);
      printSet("node-visibility", s.nodeVisibilityMatters);
      printSet("visibility", s.visibilityMatters);
      printSet("frame", s.frameMatters);
      printSet("material-frame", s.matFrameMatters);
      printSet("decal", s.decalMatters);
      printSet("ifl", s.iflMatters);
   }
   std::printf("triggers %d\n", shape.fileTriggerCount);
   for (S32 i = 0; i < shape.fileTriggerCount; ++i)
   {
      const TSShape::Trigger& t = shape.triggers[i];
      std::printf("%d at %g number %d %s%s\n", i, t.pos, t.index, t.on ? "on" : "off",
                  t.invertOnReverse ? " invert" : "");
   }
}

void printMaterials(const TSShape& shape)
{
   std::printf("names %zu\n", shape.names.size());
   for (size_t i = 0; i < shape.names.size(); ++i)
      std::printf("%zu \"%s\"\n", i, shape.names[i]);
   const TSMaterialList* list = shape.materialList;
   std::printf("materials %u\n", list ? list->size() : 0);
   for (U32 i = 0; list && i < list->size(); ++i)
      std::printf("%u \"%s\" flags 0x%x reflectance %d bump %d detail %d detailscale %g "
                  "reflection %g shader %d\n",
                  i, list->getMaterialName(i), list->flags[i], list->reflectanceMaps[i],
                  list->bumpMaps[i], list->detailMaps[i], list->detailScales[i],
                  list->reflectionAmounts[i], list->shaderIndices[i]);
   const size_t shaders = list ? list->getShaderTexts().size() : 0;
   std::printf("shaders %zu\n", shaders);
   for (size_t i = 0; i < shaders; ++i)
   {
      const TSMaterialList::ShaderText& text = list->getShaderTexts()[i];
      std::printf("%zu \"%s\"\n", i, text.type.c_str());
      for (const TSMaterialList::ParameterText& p : text.parameters)
         std::printf("  %s %s \"%s\"\n", p.name.c_str(), p.type.c_str(), p.value.c_str());
   }
}

bool readShape(const char* path, TSShape& shape)
{
   FileStream stream;
   const std::string full = toolAbsolutePath(path);
   if (!stream.open(full.c_str(), FileStream::ModeRead) || !shape.read(stream))
   {
      std::fprintf(stderr, "shapetool: cannot read %s\n", path);
      return false;
   }
   return true;
}

/// The shape drawn alone into a bitmap with its coverage as alpha.
int snapshot(int argc, char** argv)
{
   const S32 width = std::atoi(argv[4]), height = std::atoi(argv[5]);
   const S32 detail = argc > 6 ? std::atoi(argv[6]) : 0;
   const bool highQuality = argc > 7 && std::string(argv[7]) == "high";
   if (width < 0 || height < 0)
      return 2;
   openSceneWindow("shapetool");
   int status = 1;
   {
      TSShape shape;
      if (readShape(argv[2], shape))
      {
         const std::string folder =
            std::filesystem::path(toolAbsolutePath(argv[2])).parent_path().string();
         TSShape::setTexturePath(folder.c_str());
         loadIdentityMatrix(MatrixView);
         loadIdentityMatrix(MatrixWorld);
         MatrixF camera;
         std::unique_ptr<GBitmap> bitmap(TSShapeInstance::renderSnapshot(
            &shape, U32(width), U32(height), false, camera, detail, 1.0f, highQuality));
         if (!bitmap)
            std::fprintf(stderr, "shapetool: no snapshot of %d x %d\n", width, height);
         else if (!toolWritePNG(*bitmap, argv[3]))
            std::fprintf(stderr, "shapetool: cannot write %s\n", argv[3]);
         else
            status = 0;
         TSShape::setTexturePath(nullptr);
      }
   }
   closeSceneWindow();
   return status;
}

/// The dump's text, straight to standard output.
class StdoutStream : public Stream
{
public:
   StdoutStream() { setStatus(StreamOk); }
   bool hasCapability(Capability capability) const override { return capability == StreamWrite; }
   U32 getPosition() const override { return mWritten; }
   bool setPosition(U32) override { return false; }
   U32 getStreamSize() override { return mWritten; }

protected:
   bool _read(U32, void*) override { return false; }
   bool _write(U32 size, const void* buffer) override
   {
      mWritten += size;
      return std::fwrite(buffer, 1, size, stdout) == size;
   }

private:
   U32 mWritten = 0;
};

} // namespace

int main(int argc, char** argv)
{
   const std::string command = argc > 1 ? argv[1] : "";
   if (command == "snapshot" && argc >= 6 && argc <= 8)
      return snapshot(argc, argv);
   const bool writes = command == "write" || command == "sequences";
   const S32 version = command == "sequences" && argc == 5 ? std::atoi(argv[4]) : 29;
   if (!(((command == "info" || command == "dump") && argc == 3) ||
         (command == "write" && argc == 4) ||
         (command == "sequences" && (argc == 4 || argc == 5) && version >= 22 && version <= 29)))
   {
      std::fprintf(stderr, "usage: shapetool info FILE | shapetool write IN OUT | shapetool "
                           "sequences IN OUT [VERSION] | shapetool snapshot FILE OUT.png WIDTH HEIGHT "
                           "[DETAIL [high]] | shapetool dump FILE\n");
      return 2;
   }
   FrameAllocator::init();
   StringTable::create();
   TextureManager::create();
   TSShape shape;
   if (!readShape(argv[2], shape))
      return 1;

   if (command == "dump")
   {
      TSShapeInstance instance(&shape, false);
      StdoutStream out;
      instance.dump(out);
      return 0;
   }

   if (writes)
   {
      FileStream out;
      const std::string full = toolAbsolutePath(argv[3]);
      if (!out.open(full.c_str(), FileStream::ModeWrite) ||
          !(command == "write" ? shape.write(out) : shape.writeSequenceFile(out, version)))
      {
         std::fprintf(stderr, "shapetool: cannot write %s\n", argv[3]);
         return 1;
      }
      return 0;
   }

   std::printf("shape %s version %d exporter %d\n", argv[2], TSShape::readVersion,
               shape.exporterVersion);
   std::printf("bounds radius %g tube %g centre %g %g %g box %g %g %g %g %g %g\n", shape.radius,
               shape.tubeRadius, shape.center.x, shape.center.y, shape.center.z,
               shape.bounds.min.x, shape.bounds.min.y, shape.bounds.min.z, shape.bounds.max.x,
               shape.bounds.max.y, shape.bounds.max.z);
   std::printf("smallest size %g detail %d\n", shape.smallestVisibleSize, shape.smallestVisibleDL);
   printNodes(shape);
   printRecords(shape);
   printMeshes(shape);
   printSequences(shape);
   printMaterials(shape);
   return 0;
}
