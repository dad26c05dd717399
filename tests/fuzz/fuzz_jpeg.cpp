// Any bytes as a JPEG file through GBitmap::readJPEG.
#include "fuzzBitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   return fuzzBitmapReader(data, size, &GBitmap::readJPEG);
}
