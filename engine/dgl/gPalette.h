#pragma once
// GPalette: the 256 colours of a Palettized bitmap.
//
// Stream form (1,032 bytes, inside .dbm and .bm8 files): version (u32, 1 when
// written, not checked), kind (u32, carried as is), then 256 colours of four
// bytes (red, green, blue, alpha).
//
// RIFF palette file (1,048 bytes when written): "RIFF", 1,040, "PAL ",
// "data", 1,028, u16 0x0300, u16 256, then the colours as stored.  Reading
// also takes a file that starts with "PAL " itself (three words follow it
// before the colours); reading sets every fourth byte to 0 and kind to 0.
// Every failed read leaves the palette as it was.

#include "math/mColor.h"

class Stream;

class GPalette
{
public:
   static constexpr U32 ColorCount = 256;
   static constexpr U32 StreamSize = 8 + ColorCount * 4;

   /// kind 0, every colour (0, 0, 0, 255).
   GPalette() = default;
   virtual ~GPalette() = default;

   U32 getKind() const { return mKind; }
   void setKind(U32 kind) { mKind = kind; }
   ColorI* getColors() { return mColors; }
   const ColorI* getColors() const { return mColors; }
   const ColorI& getColor(U32 index) const { return mColors[index & 0xFF]; }

   /// The stream form; true when the whole of it was read.
   bool read(Stream& stream);
   bool write(Stream& stream) const;

   bool readRiffPalette(Stream& stream);
   bool readRiffPaletteFile(const char* path);
   bool writeRiffPalette(Stream& stream) const;
   bool writeRiffPaletteFile(const char* path) const;

private:
   U32 mKind = 0;
   ColorI mColors[ColorCount];
};
