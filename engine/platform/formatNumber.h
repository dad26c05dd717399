#pragma once
// Numbers as the C library's "%d" and "%f" write them, without its
// formatting machinery: texts sent to script for every update of many
// objects are made this way.  Both give the length of the whole text and cut
// it to size - 1 characters, as snprintf does.

#include "platform/types.h"

#include <cstddef>

/// Room the text of any S32 needs: "-2147483648" and the terminator.
constexpr std::size_t IntegerTextSize = 12;

/// Decimal digits of a value: a chain of tests, which for the short
/// numbers scripts mostly pass costs less than dividing.
inline U32 countDecimalDigits(U32 value)
{
   if (value < 10)
      return 1;
   if (value < 100)
      return 2;
   if (value < 1000)
      return 3;
   if (value < 10000)
      return 4;
   if (value < 100000)
      return 5;
   if (value < 1000000)
      return 6;
   if (value < 10000000)
      return 7;
   if (value < 100000000)
      return 8;
   return value < 1000000000 ? 9 : 10;
}

/// The text "%d" gives, written whole into room for IntegerTextSize bytes;
/// gives its length.  The one integer writer of the program: the
/// interpreter's number texts and the natives' results both come here, so
/// a path that makes both keeps one copy of it in the instruction cache.
U32 writeIntegerText(char* text, S32 value);
/// The text "%d" gives, cut like snprintf's.
int formatInteger(char* buffer, std::size_t size, S32 value);
/// The text "%f" gives for a float: six decimals, an exact tie rounded to
/// even as the C library rounds.  Written directly below 2^40; larger
/// values, infinities and NaN go through the C library.
int formatFixed(char* buffer, std::size_t size, F32 value);
