// The text dump of a shape instance: its details, each subtree's node tree
// with the objects on every node and the detail sizes their meshes serve,
// the objects without a node (skins), the sequences and the materials.  A
// debugging aid; lines end in CR LF, and the stream's status is not looked at.
#include "ts/tsShapeInstance.h"

#include "core/stream.h"
#include "ts/tsMaterialList.h"
#include "ts/tsShape.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

class DumpWriter
{
public:
   explicit DumpWriter(Stream& stream) : mStream(stream) {}

   /// Writes one formatted piece; gives how many characters it took.
   S32 put(const char* format, ...)
   {
      char buffer[4096];
      va_list args;
      va_start(args, format);
      const int length = std::vsnprintf(buffer, sizeof(buffer), format, args);
      va_end(args);
      const U32 written = length < 0 ? 0 : std::min(U32(length), U32(sizeof(buffer) - 1));
      mStream.write(written, buffer);
      return S32(written);
   }

private:
   Stream& mStream;
};

/// A detail size as a whole number; sizes that no integer holds read as 0.
S32 wholeSize(F32 size)
{
   return std::isfinite(size) && std::fabs(size) < 2.0e9f ? S32(size) : 0;
}

const char* nameOf(const TSShape& shape, S32 nameIndex)
{
   return nameIndex >= 0 && size_t(nameIndex) < shape.names.size() ? shape.getName(nameIndex)
                                                                      : "";
}

/// The node tree below node, depth first, children in index order.  An
/// explicit stack keeps a deep chain of nodes off the call stack.
void dumpNodeTree(DumpWriter& out, const TSShape& shape, S32 root, S32 rootLevel,
                  const std::vector<S32>& sizes)
{
   std::vector<std::pair<S32, S32>> pending{{root, rootLevel}};
   while (!pending.empty())
   {
      const auto [node, level] = pending.back();
      pending.pop_back();
      const S32 indent =
         out.put("%*s%s", level * 3, "", nameOf(shape, shape.nodes[node].nameIndex));
      bool first = true;
      for (const TSShape::Object& object : shape.objects)
      {
         if (object.nodeIndex != node)
            continue;
         if (!first)
            out.put("%*s", indent, "");
         first = false;
         out.put(" --> Object %s with following details: ", nameOf(shape, object.nameIndex));
         // A mesh slot beyond the subtree's details has no size to show.
         for (S32 i = 0; i < object.numMeshes && size_t(i) < sizes.size(); ++i)
            if (shape.meshes[object.startMeshIndex + i])
               out.put(" %i", sizes[size_t(i)]);
         out.put("\r\n");
      }
      if (first)
         out.put("\r\n");
      for (S32 child = shape.nodes.size() - 1; child > node; --child)
         if (shape.nodes[child].parentIndex == node)
            pending.push_back({child, level + 1});
   }
}

void dumpMaterials(DumpWriter& out, const TSMaterialList& list)
{
   out.put("\r\n   Material list:\r\n");
   static const struct
   {
      U32 flag;
      const char* note;
   } notes[] = {
      {TSMaterialList::IflMaterial, "  Place holder for ifl."},
      {TSMaterialList::IflFrame, "  Ifl frame."},
      {TSMaterialList::DetailMapOnly, "  Used as a detail map."},
      {TSMaterialList::BumpMapOnly, "  Used as a bump map."},
      {TSMaterialList::ReflectanceMapOnly, "  Used as a reflectance map."},
   };
   for (U32 i = 0; i < list.size(); ++i)
   {
      const U32 flags = list.getFlags(i);
      const bool tiled = flags & (TSMaterialList::SWrap | TSMaterialList::TWrap);
      out.put("   material #%i: \"%s\"%s.", S32(i), list.getMaterialName(i),
              tiled ? "" : " not tiled");
      for (const auto& note : notes)
         if (flags & note.flag)
            out.put("%s", note.note);
      if (flags & TSMaterialList::Translucent)
         out.put("%s", (flags & TSMaterialList::Additive)      ? "  Additive-translucent."
                       : (flags & TSMaterialList::Subtractive) ? "  Subtractive-translucent."
                                                               : "  Translucent.");
      out.put("\r\n");
   }
}

} // namespace

void TSShapeInstance::dump(Stream& stream) const
{
   if (!mShape)
      return;
   const TSShape& shape = *mShape;
   DumpWriter out(stream);

   out.put("\r\nShape Hierarchy:\r\n");
   out.put("\r\n   Details:\r\n");
   for (const TSShape::Detail& detail : shape.details)
      out.put("      %s, Subtree %i, objectDetail %i, size %i\r\n", nameOf(shape, detail.nameIndex),
              detail.subTreeNum, detail.objectDetailNum, wholeSize(detail.size));

   out.put("\r\n   Subtrees:\r\n");
   for (S32 i = 0; i < shape.subTreeFirstNode.size(); ++i)
   {
      out.put("      Subtree %i\r\n", i);
      std::vector<S32> sizes;
      for (const TSShape::Detail& detail : shape.details)
         if (detail.subTreeNum == i)
            sizes.push_back(wholeSize(detail.size));
      const S32 firstNode = std::max(shape.subTreeFirstNode[i], 0);
      const S32 endNode = std::min(firstNode + shape.subTreeNumNodes[i], shape.nodes.size());
      for (S32 node = firstNode; node < endNode; ++node)
         if (shape.nodes[node].parentIndex < 0)
            dumpNodeTree(out, shape, node, 3, sizes);
   }

   bool anySkin = false;
   for (const TSShape::Object& object : shape.objects)
   {
      if (object.nodeIndex >= 0)
         continue;
      if (!anySkin)
         out.put("\r\n   Skins:\r\n");
      anySkin = true;
      out.put("      Skin %s with following details: ", nameOf(shape, object.nameIndex));
      for (S32 j = 0; j < object.numMeshes; ++j)
         if (shape.meshes[object.startMeshIndex + j])
            out.put(" %i", j < shape.details.size() ? wholeSize(shape.details[j].size) : 0);
      out.put("\r\n");
   }
   if (anySkin)
      out.put("\r\n");

   out.put("\r\n   Sequences:\r\n");
   for (size_t i = 0; i < shape.sequences.size(); ++i)
   {
      const TSShape::Sequence& sequence = shape.sequences[i];
      const S32 nameIndex = sequence.nameCount > 0 ? sequence.nameIndices[0] : -1;
      out.put("      %3d: %s\r\n", S32(i), nameIndex >= 0 ? nameOf(shape, nameIndex) : "(none)");
   }

   if (shape.materialList)
      dumpMaterials(out, *shape.materialList);
}
