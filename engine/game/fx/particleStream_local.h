#pragma once
// How the particle datablocks write colours and flags into their datablock
// streams: a colour as four bytes (each channel x 255, clamped to 0..255;
// not a number gives 0), a flag as one byte (read back as true when not 0).
// Internal to the particle classes.

#include "core/bitStream.h"
#include "math/mColor.h"

inline U8 colorChannelByte(F32 channel)
{
   const F32 scaled = channel * 255.0f;
   if (!(scaled > 0.0f))
      return 0;
   return scaled >= 255.0f ? 255 : U8(scaled);
}

inline void writeColorBytes(BitStream* stream, const ColorF& color)
{
   stream->write(colorChannelByte(color.red));
   stream->write(colorChannelByte(color.green));
   stream->write(colorChannelByte(color.blue));
   stream->write(colorChannelByte(color.alpha));
}

inline void readColorBytes(BitStream* stream, ColorF* color)
{
   U8 bytes[4] = {};
   for (U8& byte : bytes)
      stream->read(&byte);
   color->set(bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f);
}

inline void writeFlagByte(BitStream* stream, bool flag) { stream->write(U8(flag ? 1 : 0)); }

inline bool readFlagByte(BitStream* stream)
{
   U8 byte = 0;
   stream->read(&byte);
   return byte != 0;
}
