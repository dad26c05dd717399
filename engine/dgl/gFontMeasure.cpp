// GFont: measuring, line breaking and word wrapping.
//
// Measuring works on UTF-16 code units converted into frame-temporary memory:
// a unit without a glyph adds nothing, except a tab without a glyph of its
// own, which measures as three spaces.
#include "dgl/gFont.h"

#include "console/console.h"
#include "core/frameAllocator.h"
#include "core/unicode.h"

#include <cctype>
#include <cmath>
#include <cstring>

namespace {

/// Units of UTF-8 text converted into frame memory for one scope.
class ConvertedText
{
public:
   /// At most count units.
   ConvertedText(const UTF8* text, U32 count)
   {
      // UTF-8 never yields more UTF-16 units than it has bytes, so a byte length such as strlen's
      // is always a large enough count. A null result leaves the count at 0, which the measuring
      // methods turn into a width of 0.
      mUnits = static_cast<UTF16*>(mMarker.alloc((count + 1) * sizeof(UTF16)));
      mCount = mUnits ? convertUTF8toUTF16(text, mUnits, count) : 0;
   }
   const UTF16* units() const { return mUnits; }
   U32 count() const { return mCount; }

private:
   FrameAllocatorMarker mMarker;
   UTF16* mUnits = nullptr;
   U32 mCount = 0;
};

// Converting a negative float to an unsigned integer is undefined, so such values, and NaN, become
// 0; the rest lose their fraction.
U32 toUnsigned(F32 value) { return value > 0.0f ? U32(value) : 0; }

} // namespace

// count goes in as a limit and comes out as the number of units before the first zero unit: a
// limit of 10 on two letters returns 2. The precise measure needs that to find the last unit.
F32 GFont::sumAdvances(const UTF16* units, U32& count) const
{
   const F32 tab = 3.0f * getCharInfo(' ').xIncrement;
   F32 sum = 0.0f;
   U32 i = 0;
   for (; i < count && units[i]; ++i)
   {
      const S32 index = mGlyphIndex[units[i]];
      if (index >= 0)
         sum += mGlyphs[U32(index)].xIncrement;
      else if (units[i] == '\t')
         sum += tab;
   }
   count = i;
   return sum;
}

U32 GFont::getTextWidthUTF16N(const UTF16* text, U32 n) const
{
   if (!text || !text[0] || n == 0)
      return 0;
   return toUnsigned(std::ceil(sumAdvances(text, n) + 1.0f));
}

U32 GFont::getTextWidthPreciseUTF16N(const UTF16* text, U32 n) const
{
   if (!text || !text[0] || n == 0)
      return 0;
   F32 sum = sumAdvances(text, n);
   // The overhang of the last unit measured.
   if (n > 0 && isValidChar(text[n - 1]))
   {
      // An image wider than its advance sticks out past the sum: width 9 with advance 7 adds 2, so
      // a sum of 20 returns 23 with the final pixel.
      const GlyphInfo& glyph = getCharInfo(text[n - 1]);
      if (glyph.width > glyph.xIncrement)
         sum += glyph.width - glyph.xIncrement;
   }
   return toUnsigned(sum + 1.0f);
}

U32 GFont::getTextWidthN(const UTF8* text, U32 n) const
{
   if (!text || !text[0] || n == 0)
      return 0;
   ConvertedText converted(text, n);
   return getTextWidthUTF16N(converted.units(), converted.count());
}

U32 GFont::getTextWidth(const UTF8* text) const
{
   return text ? getTextWidthN(text, U32(std::strlen(text))) : 0;
}

U32 GFont::getTextWidthPreciseN(const UTF8* text, U32 n) const
{
   if (!text || !text[0] || n == 0)
      return 0;
   ConvertedText converted(text, n);
   return getTextWidthPreciseUTF16N(converted.units(), converted.count());
}

U32 GFont::getTextWidthPrecise(const UTF8* text) const
{
   return text ? getTextWidthPreciseN(text, U32(std::strlen(text))) : 0;
}

// Returns how many converted units fit in width and records the reason in mLastBreakKind. With
// five-pixel glyphs and a width of 22, "ab cd" has 2 pixels left at d: the result is 3 with
// breakAtSpace, 4 without.
U32 GFont::getBreakPos(const UTF8* text, U32 n, U32 width, bool breakAtSpace)
{
   if (n == 0)
      return 0;
   ConvertedText converted(text ? text : "", n);
   const UTF16* units = converted.units();
   if (converted.count() == 0)
   {
      mLastBreakKind = BreakFitted;
      return 0;
   }
   F32 left = F32(width);
   U32 lastBreak = 0;
   for (U32 i = 0; i < converted.count(); ++i)
   {
      const UTF16 c = units[i] == '\t' ? UTF16(' ') : units[i];
      if (!isValidChar(c))
         continue;
      const GlyphInfo& glyph = getCharInfo(c);
      if (left < glyph.width || left < glyph.xIncrement)
      {
         if (lastBreak && breakAtSpace)
         {
            mLastBreakKind = BreakAtSpace;
            return lastBreak;
         }
         mLastBreakKind = BreakInWord;
         return i;
      }
      // The rest is cut to whole pixels after each glyph, so 20 less 6.5 leaves 13.
      left = F32(S32(std::fmax(0.0f, left - glyph.xIncrement)));
      if (c == ' ')
         lastBreak = i + 1;
   }
   mLastBreakKind = BreakFitted;
   return converted.count();
}

void GFont::wrapString(const UTF8* text, U32 width, Vector<U32>& starts, Vector<U32>& lengths)
{
   Con::errorf("GFont::wrapString(): Not yet converted to be UTF-8 safe");
   starts.clear();
   lengths.clear();
   if (!text || !text[0] || F32(width) < getCharInfo('W').width)
      return;

   const U32 length = U32(std::strlen(text));
   auto isBlank = [](char c) { return std::isspace(U8(c)) != 0; };
   U32 start = 0;
   while (start < length)
   {
      F32 sum = 0.0f;
      U32 i = start;
      for (; i < length && text[i] != '\n'; ++i)
      {
         const U8 c = U8(text[i]);
         if (!isValidChar(c))
            continue;
         const F32 advance = getCharInfo(c).xIncrement;
         if (sum + advance > F32(width))
            break;
         sum += advance;
      }
      if (i == length)
      {
         starts.push_back(start);
         lengths.push_back(length - start);
         return;
      }

      U32 end = i;
      U32 next = i + 1;
      if (text[i] != '\n')
      {
         // Too wide: end at the last blank before this character, else just
         // before it; a line always takes at least one character.
         U32 blank = i;
         while (blank > start && !isBlank(text[blank - 1]))
            --blank;
         // Trace "ab cd" breaking at index 4: blank backs up to 3, the line ends at 2 and the next
         // starts at 3, dropping the space.
         if (blank > start + 1)
         {
            end = blank - 1;
            next = blank;
         }
         else
         {
            // When even the first character is too wide, taking it anyway moves start forward;
            // otherwise the loop would never end.
            end = i > start ? i : start + 1;
            next = end;
         }
      }
      starts.push_back(start);
      lengths.push_back(end - start);
      // Blanks are not carried to the front of the next line, but a newline is kept, so "a", two
      // newlines and "b" give an empty middle line.
      while (next < length && text[next] != '\n' && isBlank(text[next]))
         ++next;
      start = next;
   }
}
