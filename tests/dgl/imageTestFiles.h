#pragma once
// What the bitmap tests share: a private folder per test, the outside tools
// that make and check fixtures (imagefiles.py beside this file, ImageMagick,
// pngcheck), and loading a file through one reader with the console errors it
// printed.

#include "console/consoleCapture.h"
#include "core/fileStream.h"
#include "core/frameAllocator.h"
#include "core/memStream.h"
#include "dgl/gBitmap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

typedef bool (GBitmap::*BitmapReader)(Stream&);

struct CommandRun
{
   int status;
   std::string output; ///< standard output
};

inline CommandRun runCommand(const std::string& command)
{
   FILE* pipe = popen(command.c_str(), "r");
   CommandRun run{-1, ""};
   if (!pipe)
      return run;
   char chunk[4096];
   size_t n;
   while ((n = std::fread(chunk, 1, sizeof(chunk), pipe)) > 0)
      run.output.append(chunk, n);
   int status = pclose(pipe);
   run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
   return run;
}

inline std::vector<U8> readBytes(const std::string& path)
{
   std::ifstream in(path, std::ios::binary);
   return std::vector<U8>(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::string& path, const std::vector<U8>& bytes)
{
   std::ofstream out(path, std::ios::binary);
   out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

/// The pixel bytes every fixture writer uses: (i * 7 + 3) & 0xFF.
inline std::vector<U8> patternBytes(size_t count)
{
   std::vector<U8> out(count);
   for (size_t i = 0; i < count; ++i)
      out[i] = U8((i * 7 + 3) & 0xFF);
   return out;
}

class ImageFiles : public ::testing::Test
{
protected:
   std::string dir;

   void SetUp() override
   {
      FrameAllocator::init();
      char pattern[] = "/tmp/imageTestXXXXXX";
      ASSERT_NE(::mkdtemp(pattern), nullptr);
      dir = pattern;
   }

   void TearDown() override
   {
      std::filesystem::remove_all(dir);
      FrameAllocator::destroy();
   }

   std::string path(const std::string& name) const { return dir + "/" + name; }

   /// imagefiles.py COMMAND FILE [JSON]; for readers, the fields it printed.
   std::map<std::string, std::string> python(const std::string& command, const std::string& file,
                                             const std::string& json = "")
   {
      std::string line = std::string("python3 '") + GAME_TEST_DATA + "/dgl/imagefiles.py' " +
                         command + " '" + file + "'";
      if (!json.empty())
         line += " '" + json + "'";
      CommandRun run = runCommand(line);
      EXPECT_EQ(run.status, 0) << line;
      std::map<std::string, std::string> fields;
      std::istringstream lines(run.output);
      std::string key, value;
      while (lines >> key)
      {
         std::getline(lines, value);
         fields[key] = value.empty() ? "" : value.substr(1);
      }
      return fields;
   }

   /// ImageMagick's convert with the arguments; the stock program, whatever
   /// else the PATH holds.
   void magick(const std::string& arguments)
   {
      std::string line = "cd '" + dir + "' && /usr/bin/convert " + arguments;
      ASSERT_EQ(runCommand(line).status, 0) << line;
   }

   /// ImageMagick's decoding of a file in one of its raw layouts (rgb, rgba, gray).
   std::vector<U8> magickPixels(const std::string& file, const std::string& layout)
   {
      CommandRun run = runCommand("cd '" + dir + "' && /usr/bin/convert '" + file + "' -depth 8 " +
                                  layout + ":-");
      EXPECT_EQ(run.status, 0) << file;
      return std::vector<U8>(run.output.begin(), run.output.end());
   }

   /// The file read by one reader; null when it refused.  errors receives
   /// the console lines it printed.
   std::unique_ptr<GBitmap> load(const std::string& file, BitmapReader reader,
                                 std::vector<std::string>* errors = nullptr)
   {
      FileStream stream;
      EXPECT_TRUE(stream.open(path(file).c_str(), FileStream::ModeRead)) << file;
      std::unique_ptr<GBitmap> bitmap(new GBitmap);
      ConsoleCapture console;
      bool ok = (bitmap.get()->*reader)(stream);
      if (errors)
         *errors = console.texts();
      if (!ok)
         bitmap.reset();
      return bitmap;
   }

   template <class Writer> std::vector<U8> written(Writer write)
   {
      std::vector<U8> buffer(64 << 20);
      MemStream stream(U32(buffer.size()), buffer.data(), false, true);
      EXPECT_TRUE(write(stream));
      buffer.resize(stream.getPosition());
      return buffer;
   }

   /// Level 0 of a bitmap as its bytes.
   static std::vector<U8> level0(const GBitmap& bitmap)
   {
      const U8* bits = bitmap.getBits(0);
      return std::vector<U8>(bits, bits + bitmap.getLevelSize(0));
   }
};
