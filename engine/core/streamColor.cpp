/*
 * Sends colours through a stream as four channels in the order red, green, blue, alpha, with float
 * colours narrowed to one byte per channel and scaled back on reading.
 */
#include "core/stream.h"

#include "math/mColor.h"

namespace {

U8 channelToByte(F32 channel)
{
   // Truncated toward zero, then clamped; clamping first keeps huge values
   // and NaN from overflowing the conversion.
   F32 value = channel * 255.0f;
   // Written as a negated test so that NaN, for which the comparison is false, gives 0 too.
   if (!(value > 0.0f))
      return 0;
   if (value >= 255.0f)
      return 255;
   // 0.5 gives 127.5 and so 127, which readColorF turns into about 0.498.
   return U8(value);
}

} // namespace

bool Stream::writeColorI(const ColorI& color)
{
   bool r = write(color.red);
   bool g = write(color.green);
   bool b = write(color.blue);
   bool a = write(color.alpha);
   return r || g || b || a;
}

bool Stream::readColorI(ColorI* color)
{
   bool r = read(&color->red);
   bool g = read(&color->green);
   bool b = read(&color->blue);
   bool a = read(&color->alpha);
   return r || g || b || a;
}

bool Stream::writeColorF(const ColorF& color)
{
   bool r = write(channelToByte(color.red));
   bool g = write(channelToByte(color.green));
   bool b = write(channelToByte(color.blue));
   bool a = write(channelToByte(color.alpha));
   return r || g || b || a;
}

bool Stream::readColorF(ColorF* color)
{
   const F32 scale = 0.003921569f;
   U8 bytes[4] = {};
   bool ok = false;
   // The read stands before ||, so it runs for each of the four bytes even once ok is true.
   for (U8& byte : bytes)
      ok = read(&byte) || ok;
   color->red = bytes[0] * scale;
   color->green = bytes[1] * scale;
   color->blue = bytes[2] * scale;
   color->alpha = bytes[3] * scale;
   return ok;
}
