// writeShapeContent: the textures and image-file lists a description names.
#include "core/memStream.h"
#include "shapeDesc.h"
#include "toolFiles.h"
#include "ts/tsShape.h"

#include <fstream>

namespace {

void paintTexture(const ShapeDesc::Texture& texture, GBitmap& bitmap)
{
   const U32 width = U32(texture.width), height = U32(texture.height);
   U8* bits = bitmap.getWritableBits();
   for (U32 y = 0; y < height; ++y)
      for (U32 x = 0; x < width; ++x)
      {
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
      if (!toolWritePNG(bitmap, path))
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
         bytes.resize(stream.getPosition());
         return bytes;
      }
   }
}

TSShape* readShapeBytes(const std::vector<U8>& bytes)
{
   std::vector<U8> copy = bytes;
   MemStream stream(U32(copy.size()), copy.data(), true, false);
   TSShape* shape = new TSShape;
   if (shape->read(stream))
      return shape;
   delete shape;
   return nullptr;
}

bool writeSequenceFiles(const ShapeDesc& desc, const TSShape& shape, const char* folder,
                        std::string& error)
{
   for (const ShapeDesc::SequenceFile& file : desc.sequenceFiles)
   {
      std::vector<S32> chosen;
      for (const std::string& name : file.sequences)
      {
         const S32 sequence = shape.findSequence(shape.findName(name.c_str()));
         if (sequence < 0)
         {
            error = "line " + std::to_string(file.line) + ": no sequence '" + name + "'";
            return false;
         }
         chosen.push_back(sequence);
      }
      std::vector<U8> bytes(1 << 22);
      MemStream stream(U32(bytes.size()), bytes.data(), false, true);
      const std::string path = std::string(folder) + "/" + file.file;
      if (!shape.writeSequenceFile(stream, file.version, chosen.empty() ? nullptr : &chosen))
      {
         error = "cannot write " + path;
         return false;
      }
      std::ofstream out(toolAbsolutePath(path), std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(stream.getPosition()));
      if (!out)
      {
         error = "cannot write " + path;
         return false;
      }
   }
   return true;
}
