#pragma once
// Test folders for the file, archive and resource tests: the platform's
// per-test HOME and main folder, plus the fixture writer (tests/tools/
// fixtures.py) that builds archives and zip files from JSON descriptions.

#include "core/frameAllocator.h"
#include "core/stream.h"
#include "platform/platformTestFolders.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

class StreamFolders : public PlatformFolders
{
protected:
   void SetUp() override
   {
      PlatformFolders::SetUp();
      FrameAllocator::init();
   }

   void TearDown() override
   {
      FrameAllocator::destroy();
      PlatformFolders::TearDown();
   }

   /// Runs the fixture writer: kind "twa" or "zip", output path, description.
   static void writeFixture(const char* kind, const std::string& path, const std::string& json)
   {
      std::string desc = path + ".json";
      writeText(desc, json);
      std::string command = std::string("python3 '") + GAME_TEST_DATA + "/tools/fixtures.py' " +
                            kind + " '" + path + "' '" + desc + "'";
      ASSERT_EQ(std::system(command.c_str()), 0) << command;
   }

   /// The whole stream as text (the stream is deleted), "<none>" without a
   /// stream, "<short>" when it cannot be read to its end.
   static std::string readWhole(Stream* stream)
   {
      std::unique_ptr<Stream> owned(stream);
      if (!stream)
         return "<none>";
      std::string out(stream->getStreamSize(), 0);
      bool ok = out.empty() || stream->read(U32(out.size()), out.data());
      return ok ? out : "<short>";
   }

   /// The bytes of a "pattern" member of the given size.
   static std::string pattern(size_t size)
   {
      static const char alphabet[] = "abcdefgh \n";
      std::string out(size, 0);
      unsigned x = 12345;
      for (size_t i = 0; i < size; ++i)
      {
         x = (x * 1103515245u + 12345u) & 0x7FFFFFFFu;
         out[i] = alphabet[(x >> 16) % 10];
      }
      return out;
   }
};
