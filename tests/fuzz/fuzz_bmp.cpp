// Any bytes as a BMP file through GBitmap::readBMP.
#include "fuzzBitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   return fuzzBitmapReader(data, size, &GBitmap::readBMP);
}
