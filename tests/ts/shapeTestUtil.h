#pragma once
// What the shape tests share: shapes made from descriptions (the text form
// of tools/mkshape.md), their file bytes, and reading bytes back with what
// the console printed meanwhile.

#include "console/consoleCapture.h"
#include "core/fileStream.h"
#include "core/memStream.h"
#include "dgl/gBitmap.h"
#include "shapes/shapeDesc.h"
#include "ts/tsShape.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

/// The shape a description makes; null (and a failed test) on an error.
inline std::unique_ptr<TSShape> makeShape(const std::string& text)
{
   std::string error;
   TSShape* shape = buildShapeFromText(text.c_str(), error);
   EXPECT_NE(shape, nullptr) << error;
   return std::unique_ptr<TSShape>(shape);
}

/// The file bytes of a description's shape in its version.
inline std::vector<U8> describedBytes(const std::string& text)
{
   ShapeDesc desc;
   std::string error;
   EXPECT_TRUE(parseShapeDesc(text.c_str(), desc, error)) << error;
   std::unique_ptr<TSShape> shape(buildShape(desc, error));
   EXPECT_NE(shape, nullptr) << error;
   return shape ? writeShapeBytes(*shape, desc.version) : std::vector<U8>();
}

struct ReadResult
{
   std::unique_ptr<TSShape> shape; ///< null when the read failed
   std::vector<std::string> lines; ///< what the console printed
};

inline ReadResult readBytes(std::vector<U8> bytes)
{
   ConsoleCapture capture;
   ReadResult result;
   auto shape = std::make_unique<TSShape>();
   MemStream stream(U32(bytes.size()), bytes.data(), true, false);
   if (shape->read(stream))
      result.shape = std::move(shape);
   result.lines = capture.texts();
   return result;
}

/// The byte offset of word i of the buffer's 32-bit stream in file bytes.
inline size_t wordOffset(size_t i)
{
   return 16 + i * 4;
}

inline U32 wordAt(const std::vector<U8>& bytes, size_t offset)
{
   U32 value;
   std::memcpy(&value, &bytes[offset], 4);
   return value;
}

inline void setWord(std::vector<U8>& bytes, size_t offset, U32 value)
{
   std::memcpy(&bytes[offset], &value, 4);
}

const std::vector<std::string> kBadShapeFile = {"Error: bad shape file."};

/// A folder of small PNG textures, removed afterwards.
struct TextureFolder
{
   explicit TextureFolder(std::initializer_list<const char*> names)
   {
      char pattern[] = "/tmp/tsmaterialXXXXXX";
      path = mkdtemp(pattern);
      for (const char* name : names)
      {
         GBitmap bitmap(4, 4, false, GBitmap::RGB);
         FileStream stream;
         EXPECT_TRUE(stream.open((path + "/" + name).c_str(), FileStream::ModeWrite));
         EXPECT_TRUE(bitmap.writePNG(stream));
      }
   }
   ~TextureFolder() { std::filesystem::remove_all(path); }
   std::string path;
};

/// A temporary folder removed with its files.
struct TempFolder
{
   TempFolder()
   {
      char pattern[] = "/tmp/tsshapeXXXXXX";
      path = mkdtemp(pattern);
   }
   ~TempFolder() { std::filesystem::remove_all(path); }
   void write(const std::string& name, const std::string& text) const
   {
      std::ofstream(path + "/" + name, std::ios::binary) << text;
   }
   std::string path;
};
