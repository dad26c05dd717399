// Normalisation form C of BMP text: decompose, order the combining marks,
// compose.  The tables come from tools/mkcomposetable.py; Hangul syllables
// are decomposed and composed by arithmetic.
#include "core/unicode.h"

#include <algorithm>
#include <vector>

namespace {

struct CombiningClass
{
   UTF16 codePoint;
   U8 combiningClass;
};

struct Decomposition
{
   UTF16 codePoint;
   U16 start;
   U8 length;
};

struct Composition
{
   UTF16 first;
   UTF16 second;
   UTF16 composite;
};

#include "core/unicodeComposeTable.inc"

// Hangul syllables: leading consonant, vowel and optional trailing consonant.
constexpr U32 SBase = 0xAC00, LBase = 0x1100, VBase = 0x1161, TBase = 0x11A7;
constexpr U32 LCount = 19, VCount = 21, TCount = 28;
constexpr U32 NCount = VCount * TCount, SCount = LCount * NCount;

U8 combiningClassOf(UTF16 c)
{
   // Everything below U+0300 is a starter.
   if (c < 0x300)
      return 0;
   const auto* end = std::end(kCombiningClasses);
   const auto* found =
      std::lower_bound(std::begin(kCombiningClasses), end, c,
                       [](const CombiningClass& e, UTF16 v) { return e.codePoint < v; });
   return found != end && found->codePoint == c ? found->combiningClass : 0;
}

void decompose(UTF16 c, std::vector<UTF16>& out)
{
   if (c >= SBase && c < SBase + SCount)
   {
      const U32 index = c - SBase;
      out.push_back(UTF16(LBase + index / NCount));
      out.push_back(UTF16(VBase + index % NCount / TCount));
      if (index % TCount)
         out.push_back(UTF16(TBase + index % TCount));
      return;
   }
   if (c >= 0xC0)
   {
      const auto* end = std::end(kDecompositions);
      const auto* found =
         std::lower_bound(std::begin(kDecompositions), end, c,
                          [](const Decomposition& e, UTF16 v) { return e.codePoint < v; });
      if (found != end && found->codePoint == c)
      {
         out.insert(out.end(), kDecompositionPool + found->start,
                    kDecompositionPool + found->start + found->length);
         return;
      }
   }
   out.push_back(c);
}

/// The primary composite of a pair, or 0.
UTF16 compose(UTF16 first, UTF16 second)
{
   if (first >= LBase && first < LBase + LCount && second >= VBase && second < VBase + VCount)
      return UTF16(SBase + ((first - LBase) * VCount + (second - VBase)) * TCount);
   if (first >= SBase && first < SBase + SCount && (first - SBase) % TCount == 0 &&
       second > TBase && second < TBase + TCount)
      return UTF16(first + (second - TBase));
   const auto* end = std::end(kCompositions);
   const auto* found = std::lower_bound(
      std::begin(kCompositions), end, std::make_pair(first, second),
      [](const Composition& e, std::pair<UTF16, UTF16> v) {
         return e.first < v.first || (e.first == v.first && e.second < v.second);
      });
   return found != end && found->first == first && found->second == second ? found->composite : 0;
}

} // namespace

U32 normalizeUTF16toNFC(const UTF16* src, U32 count, UTF16* dst, U32 capacity)
{
   std::vector<UTF16> text;
   text.reserve(count);
   for (U32 i = 0; i < count; ++i)
      decompose(src[i], text);

   // Canonical order: each run of combining marks sorted by class, stably.
   for (size_t i = 1; i < text.size(); ++i)
   {
      const U8 cc = combiningClassOf(text[i]);
      if (!cc)
         continue;
      size_t j = i;
      while (j > 0 && combiningClassOf(text[j - 1]) > cc)
      {
         std::swap(text[j - 1], text[j]);
         --j;
      }
   }

   // Composition: a mark joins the last starter unless a mark of the same
   // or a higher class stands between them (or it directly follows it).
   std::vector<UTF16> out;
   out.reserve(text.size());
   size_t starter = 0;
   S32 lastClass = -1;  // no starter yet
   for (UTF16 c : text)
   {
      const S32 cc = combiningClassOf(c);
      if (lastClass >= 0 && !out.empty() && (lastClass == 0 || lastClass < cc))
      {
         // lastClass 0 means the starter is the last character.
         if (UTF16 composite = compose(out[starter], c))
         {
            out[starter] = composite;
            continue;
         }
      }
      if (cc == 0)
      {
         starter = out.size();
         lastClass = 0;
      }
      else if (lastClass >= 0)
         lastClass = cc;
      out.push_back(c);
   }

   const U32 written = U32(std::min<size_t>(out.size(), capacity));
   std::copy_n(out.begin(), written, dst);
   return written;
}
