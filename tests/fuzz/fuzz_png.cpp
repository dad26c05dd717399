// Any bytes as a PNG file through GBitmap::readPNG.
#include "fuzzBitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   return fuzzBitmapReader(data, size, &GBitmap::readPNG);
}
