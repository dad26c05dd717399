#pragma once
// What the fuzz targets that read their input from a file share: the scratch
// file each input is written to, and reading a stream to its end.

#include "core/stream.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

/// The file each input is written to, removed at exit.
class ScratchFile
{
public:
   /// pattern: a mkstemp pattern, "/tmp/nameXXXXXX".
   explicit ScratchFile(const char* pattern) : path(pattern)
   {
      int fd = mkstemp(path.data());
      if (fd < 0)
         abort();
      close(fd);
   }
   ~ScratchFile() { unlink(path.c_str()); }
   ScratchFile(const ScratchFile&) = delete;
   ScratchFile& operator=(const ScratchFile&) = delete;

   /// Replaces the file's bytes with the input.
   void write(const uint8_t* data, size_t size) const
   {
      FILE* file = fopen(path.c_str(), "wb");
      if (!file)
         abort();
      fwrite(data, 1, size, file);
      fclose(file);
   }

   std::string path;
};

/// Reads the stream to its end or its first failure.
inline void readToEnd(Stream* stream)
{
   std::vector<U8> buffer(4096);
   while (stream->read(U32(buffer.size()), buffer.data()) &&
          stream->getStatus() == Stream::StreamOk)
      ;
}
