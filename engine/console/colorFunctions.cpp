// Script conversions between a byte colour ("r g b a", 0 to 255) and a
// hue-saturation-value colour with an alpha fraction ("h s v a", 0 to 1).
//
// Both take the colour as one text of numbers or as three or four separate
// arguments.  The arithmetic is single precision on purpose: scripts compare
// the printed results.  Components a one-text argument leaves out count as 0.

#include "console/console.h"
#include "platform/platform.h"

#include <cmath>

namespace {

constexpr U32 ResultSize = 256;
constexpr F32 ByteToUnit = 0.003921569f;

/// The low 8 bits of a number truncated toward zero; 0 for a value no
/// integer can hold.
U8 lowByte(F32 value)
{
   F64 whole = std::trunc(F64(value));
   if (!(whole > -9.0e18 && whole < 9.0e18))
      return 0;
   return U8(S64(whole) & 0xFF);
}

/// A fraction times 255, truncated toward zero and clamped to a byte.
S32 unitToByte(F32 value)
{
   F32 scaled = value * 255.0f;
   if (!(scaled > 0.0f))
      return 0;  // negative, zero or not a number
   if (scaled >= 255.0f)
      return 255;
   return S32(scaled);
}

F32 hueDelta(F32 max, F32 component, F32 delta)
{
   return ((max - component) / 6.0f + delta / 2.0f) / delta;
}

} // namespace

ConsoleFunction(RGBI2HSV, const char*, 2, 5, "RGBI2HSV(rgba | r, g, b, [a])")
{
   U8 rgba[4] = {0, 0, 0, 255};
   if (argc == 2)
   {
      S32 scanned[4] = {0, 0, 0, 0};
      S32 count = strScan(argv[1], "%d %d %d %d", &scanned[0], &scanned[1], &scanned[2],
                          &scanned[3]);
      for (S32 i = 0; i < 3; ++i)
         rgba[i] = U8(scanned[i] & 0xFF);
      if (count == 4)
         rgba[3] = U8(scanned[3] & 0xFF);
   }
   else if (argc == 4 || argc == 5)
   {
      for (S32 i = 1; i < argc; ++i)
         rgba[i - 1] = lowByte(strToFloat(argv[i]));
   }
   else
   {
      Con::printf("Color must be set as { r, g, b [,a] }");
      return "";
   }

   F32 r = F32(rgba[0]) * ByteToUnit;
   F32 g = F32(rgba[1]) * ByteToUnit;
   F32 b = F32(rgba[2]) * ByteToUnit;
   F32 a = F32(rgba[3]) * ByteToUnit;
   F32 value = r > g ? r : g;
   if (b > value)
      value = b;
   F32 low = r < g ? r : g;
   if (b < low)
      low = b;
   F32 delta = value - low;

   F32 hue = 0.0f;
   F32 saturation = 0.0f;
   if (delta != 0.0f)
   {
      saturation = delta / value;
      F32 dR = hueDelta(value, r, delta);
      F32 dG = hueDelta(value, g, delta);
      F32 dB = hueDelta(value, b, delta);
      if (r == value)
         hue = dB - dG;
      else if (g == value)
         hue = 1.0f / 3.0f + dR - dB;
      else
         hue = 2.0f / 3.0f + dG - dR;
      if (hue < 0.0f)
         hue += 1.0f;
      if (hue > 1.0f)
         hue -= 1.0f;
   }

   char* ret = Con::getReturnBuffer(ResultSize);
   strFormat(ret, ResultSize, "%g %g %g %g", F64(hue), F64(saturation), F64(value), F64(a));
   return ret;
}

ConsoleFunction(HSV2RGBI, const char*, 2, 5, "HSV2RGBI(hsva | h, s, v, [a])")
{
   F32 hsva[4] = {0.0f, 0.0f, 0.0f, 255.0f};
   if (argc == 2)
   {
      F32 scanned[4] = {0.0f, 0.0f, 0.0f, 0.0f};
      S32 count = strScan(argv[1], "%g %g %g %g", &scanned[0], &scanned[1], &scanned[2],
                          &scanned[3]);
      for (S32 i = 0; i < 3; ++i)
         hsva[i] = scanned[i];
      if (count == 4)
         hsva[3] = scanned[3];
   }
   else if (argc == 4 || argc == 5)
   {
      for (S32 i = 1; i < argc; ++i)
         hsva[i - 1] = strToFloat(argv[i]);
   }
   else
   {
      Con::printf("Color must be set as { h, s, v [,a] }");
      return "";
   }

   F32 hue = hsva[0], saturation = hsva[1], value = hsva[2];
   F32 r = value, g = value, b = value;
   if (saturation != 0.0f)
   {
      F32 h = hue * 6.0f;
      if (h == 6.0f)
         h = 0.0f;
      F32 sector = std::floor(h);
      F32 f = h - sector;
      F32 p = value * (1.0f - saturation);
      F32 q = value * (1.0f - saturation * f);
      F32 t = value * (1.0f - saturation * (1.0f - f));
      // The sector is compared as a float: a hue far outside 0 to 1 has no
      // integer sector.
      if (sector == 0.0f)
         r = value, g = t, b = p;
      else if (sector == 1.0f)
         r = q, g = value, b = p;
      else if (sector == 2.0f)
         r = p, g = value, b = t;
      else if (sector == 3.0f)
         r = p, g = q, b = value;
      else if (sector == 4.0f)
         r = t, g = p, b = value;
      else
         r = value, g = p, b = q;
   }

   char* ret = Con::getReturnBuffer(ResultSize);
   strFormat(ret, ResultSize, "%d %d %d %d", unitToByte(r), unitToByte(g), unitToByte(b),
             unitToByte(hsva[3]));
   return ret;
}
