// writeShapeContent: the textures and image-file lists a description names.
#include "core/memStream.h"
#include "shapeDesc.h"
#include "toolFiles.h"
#include "ts/tsShape.h"

#include <fstream>
#include <memory>

namespace {

// Colours each pixel by picking one of the texture's four colours with an index computed from the
// pixel's place. width and height must be at least 1, since they divide below; the parser refuses
// smaller sizes.
void paintTexture(const ShapeDesc::Texture& texture, GBitmap& bitmap)
{
   const U32 width = U32(texture.width), height = U32(texture.height);
   U8* bits = bitmap.getWritableBits();
   for (U32 y = 0; y < height; ++y)
      for (U32 x = 0; x < width; ++x)
      {
         // Flat keeps index 0. Checker adds the cell column and row and takes the lowest bit: at
         // width 64 with 2 cells, x = 40 is column 1, so in row 0 the index is 1. Multiplying
         // before dividing lets cells differ by a pixel when the width is no multiple of the
         // count. Quadrants yields 0 and 1 in the first half of the rows, 2 and 3 in the second.
         U32 color = 0;
         if (texture.kind == ShapeDesc::Texture::Checker)
            color = (x * U32(texture.cells) / width + y * U32(texture.cells) / height) & 1;
         else if (texture.kind == ShapeDesc::Texture::Quadrants)
            color = (y * 2 / height) * 2 + x * 2 / width;
         for (U32 c = 0; c < 3; ++c)
            bits[(y * width + x) * 3 + c] = texture.colors[color][c];
      }
}

} // namespace

bool writeShapeContent(const ShapeDesc& desc, const char* folder, std::string& error)
{
   for (const ShapeDesc::Texture& texture : desc.textures)
   {
      const std::string path = std::string(folder) + "/" + texture.file;
      GBitmap bitmap(U32(texture.width), U32(texture.height), false, GBitmap::RGB);
      paintTexture(texture, bitmap);
      if (!toolWriteImage(bitmap, path))
      {
         error = "cannot write " + path;
         return false;
      }
   }
   for (const ShapeDesc::Material& material : desc.materials)
   {
      if (!material.ifl)
         continue;
      const std::string path = std::string(folder) + "/" + material.iflFile;
      // Binary mode keeps the newline a single byte on Windows too, so the list has the same bytes
      // on each platform.
      std::ofstream out(toolAbsolutePath(path), std::ios::binary);
      for (const std::string& line : material.iflLines)
         out << line << "\n";
      if (!out)
      {
         error = "cannot write " + path;
         return false;
      }
   }
   return true;
}

std::vector<U8> writeShapeBytes(const TSShape& shape, S32 version)
{
   // A memory stream does not grow: write into a larger one until it fits.
   for (size_t capacity = 1 << 16;; capacity *= 2)
   {
      std::vector<U8> bytes(capacity);
      MemStream stream(U32(capacity), bytes.data(), false, true);
      if (shape.writeVersion(stream, version))
      {
         // Cuts the buffer from its capacity down to the bytes written, so the vector's size is
         // the file's size.
         bytes.resize(stream.getPosition());
         return bytes;
      }
   }
}

TSShape* readShapeBytes(const std::vector<U8>& bytes)
{
   // The vector passed in is const, so the stream gets a writable copy, which lives until the read
   // is over. The caller owns the shape returned.
   std::vector<U8> copy = bytes;
   MemStream stream(U32(copy.size()), copy.data(), true, false);
   TSShape* shape = new TSShape;
   if (shape->read(stream))
      return shape;
   delete shape;
   return nullptr;
}

namespace {

/// A description of the chosen nodes and sequences, with only the keys of
/// those nodes: what a sequence file over part of the skeleton holds.  A
/// sequence file names its nodes but not their parents, so every node
/// stands alone.  False with "line N: why" in error.
bool describeNodeSubset(const ShapeDesc& desc, const ShapeDesc::SequenceFile& file,
                        const std::vector<S32>& chosen, ShapeDesc& out, std::string& error)
{
   const std::string where = "line " + std::to_string(file.line) + ": ";
   // Maps a node's index in desc to its index in out, -1 while it is not chosen. Choosing nodes 2
   // and 1 of three gives {-1, 1, 0}. It also finds repeats: a name and an "@index" that reach the
   // same node count as the same one.
   std::vector<S32> newIndex(desc.nodes.size(), -1);
   for (const std::string& ref : file.nodes)
   {
      const S32 node = findDescNode(desc, ref);
      if (node < 0 || newIndex[size_t(node)] >= 0)
      {
         error = where + (node < 0 ? "no node '" + ref + "'" : "node '" + ref + "' twice");
         return false;
      }
      newIndex[size_t(node)] = S32(out.nodes.size());
      out.nodes.push_back(desc.nodes[size_t(node)]);
   }
   // Turns a reference into the "@index" form for out, or an empty string for a node not chosen.
   // An index stays exact where a name would find the first node of that name.
   auto rewrite = [&](const std::string& ref) {
      const S32 node = findDescNode(desc, ref);
      return node >= 0 && newIndex[size_t(node)] >= 0 ? "@" + std::to_string(newIndex[size_t(node)])
                                                      : std::string();
   };
   for (ShapeDesc::Node& node : out.nodes)
      node.parent.clear();
   for (S32 index : chosen)
   {
      ShapeDesc::Sequence sequence = desc.sequences[size_t(index)];
      // out receives nodes and sequences but no objects, decals or materials, so keys that name
      // those would refer to nothing.
      sequence.objectKeys.clear();
      sequence.decalKeys.clear();
      sequence.iflMatters.clear();
      std::vector<ShapeDesc::NodeKeys> kept;
      for (ShapeDesc::NodeKeys keys : sequence.nodeKeys)
      {
         // keys is a copy, so desc stays as it was. Keys of nodes left out are dropped without an
         // error.
         keys.node = rewrite(keys.node);
         if (!keys.node.empty())
            kept.push_back(keys);
      }
      sequence.nodeKeys = kept;
      out.sequences.push_back(sequence);
   }
   return true;
}

} // namespace

bool writeSequenceFiles(const ShapeDesc& desc, const TSShape& shape, const char* folder,
                        std::string& error)
{
   for (const ShapeDesc::SequenceFile& file : desc.sequenceFiles)
   {
      std::vector<S32> chosen;
      for (const std::string& name : file.sequences)
      {
         // The index comes from the built shape but also picks from desc.sequences in
         // describeNodeSubset, so both must hold their sequences in the same order.
         const S32 sequence = shape.findSequence(shape.findName(name.c_str()));
         if (sequence < 0)
         {
            error = "line " + std::to_string(file.line) + ": no sequence '" + name + "'";
            return false;
         }
         chosen.push_back(sequence);
      }
      // Over part of the nodes the file comes from a shape of those nodes.
      const TSShape* source = &shape;
      // Declared outside the branch because source points into it until the file is written.
      std::unique_ptr<TSShape> subset;
      if (!file.nodes.empty())
      {
         for (S32 i = 0; chosen.empty() && i < S32(desc.sequences.size()); ++i)
            chosen.push_back(i);
         ShapeDesc part;
         if (!describeNodeSubset(desc, file, chosen, part, error))
            return false;
         subset.reset(buildShape(part, error));
         if (!subset)
            return false;
         source = subset.get();
         // The subset shape numbers its sequences anew and holds just the picked ones, so the old
         // indices no longer apply; the empty list becomes a null pointer below.
         chosen.clear();
      }
      std::vector<U8> bytes(1 << 22);
      MemStream stream(U32(bytes.size()), bytes.data(), false, true);
      const std::string path = std::string(folder) + "/" + file.file;
      if (!source->writeSequenceFile(stream, file.version, chosen.empty() ? nullptr : &chosen))
      {
         error = "cannot write " + path;
         return false;
      }
      std::ofstream out(toolAbsolutePath(path), std::ios::binary);
      // Writes up to the stream's position, not the whole 4194304-byte buffer.
      out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(stream.getPosition()));
      if (!out)
      {
         error = "cannot write " + path;
         return false;
      }
   }
   return true;
}
