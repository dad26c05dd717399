/*
 * Two plain four-channel value types that default to opaque black. Neither constructors nor set
 * clamp, so floating channels can lie outside 0..1.
 */
#pragma once
// Colours: floating channels nominally 0..1, and 8-bit channels.

#include "platform/types.h"

struct ColorI;

struct ColorF
{
   F32 red = 0.0f;
   F32 green = 0.0f;
   F32 blue = 0.0f;
   F32 alpha = 1.0f;

   constexpr ColorF() = default;
   constexpr ColorF(F32 r, F32 g, F32 b, F32 a = 1.0f) : red(r), green(g), blue(b), alpha(a) {}

   // Leaving out a resets alpha to 1 rather than keeping the old value.
   void set(F32 r, F32 g, F32 b, F32 a = 1.0f) { red = r; green = g; blue = b; alpha = a; }
   bool operator==(const ColorF& o) const
   {
      // The match is exact, with no tolerance, and a NaN channel makes a colour unequal even to
      // itself.
      return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
   }
   bool operator!=(const ColorF& o) const { return !(*this == o); }
};

struct ColorI
{
   U8 red = 0;
   U8 green = 0;
   U8 blue = 0;
   U8 alpha = 255;

   constexpr ColorI() = default;
   constexpr ColorI(U8 r, U8 g, U8 b, U8 a = 255) : red(r), green(g), blue(b), alpha(a) {}

   void set(U8 r, U8 g, U8 b, U8 a = 255) { red = r; green = g; blue = b; alpha = a; }
   bool operator==(const ColorI& o) const
   {
      return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
   }
   bool operator!=(const ColorI& o) const { return !(*this == o); }
};
