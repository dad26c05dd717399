// Any bytes as a .dbm file through GBitmap::readDBM.
#include "fuzzBitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   return fuzzBitmapReader(data, size, &GBitmap::readDBM);
}
