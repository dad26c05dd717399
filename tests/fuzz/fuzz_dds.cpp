// Any bytes as a DDS file through GBitmap::readDDS.
#include "fuzzBitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   return fuzzBitmapReader(data, size, &GBitmap::readDDS);
}
