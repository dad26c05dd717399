#pragma once
// Numbers as the C library's "%d" and "%f" write them, without its
// formatting machinery: texts sent to script for every update of many
// objects are made this way.  Both give the length of the whole text and cut
// it to size - 1 characters, as snprintf does.

#include "platform/types.h"

#include <cstddef>

/// The text "%d" gives.
int formatInteger(char* buffer, std::size_t size, S32 value);
/// The text "%f" gives for a float: six decimals, an exact tie rounded to
/// even as the C library rounds.  Written directly below 2^40; larger
/// values, infinities and NaN go through the C library.
int formatFixed(char* buffer, std::size_t size, F32 value);
