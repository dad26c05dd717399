#include "console/stringUnit.h"

#include "console/console.h"
#include "platform/platform.h"
#include "platform/tVector.h"

#include <cstdint>

namespace {

/// Moves past `count` units.  Gives the start of unit `count`, or nullptr when
/// the text runs out first (always for a negative count); `skipped` receives
/// the number of units passed.
const char* skipUnits(const char* text, S32 count, const char* separators, S32* skipped = nullptr)
{
   S32 done = 0;
   const char* at = text;
   bool enough = count >= 0;
   for (; enough && done < count; ++done)
   {
      if (!*at)
      {
         enough = false;
         break;
      }
      std::size_t length = strSpanExcluding(at, separators);
      if (!at[length])
      {
         enough = false;
         break;
      }
      at += length + 1;
   }
   if (skipped)
      *skipped = done;
   return enough ? at : nullptr;
}

bool overlaps(const char* a, std::size_t aSize, const char* b, std::size_t bSize)
{
   std::uintptr_t a0 = reinterpret_cast<std::uintptr_t>(a);
   std::uintptr_t b0 = reinterpret_cast<std::uintptr_t>(b);
   return a0 < b0 + bSize && b0 < a0 + aSize;
}

/// A text that lies inside the result buffer about to be written is copied
/// aside first: callers may hand in an earlier result, which shares that
/// buffer.
const char* keepApart(const char* text, std::size_t length, const char* buffer, std::size_t size,
                      Vector<char>& hold)
{
   if (!overlaps(text, length + 1, buffer, size))
      return text;
   hold.setSize(U32(length + 1));
   memCopy(hold.address(), text, length + 1);
   return hold.address();
}

/// A copy of `length` bytes of text in the return buffer.
const char* copyPart(const char* text, std::size_t length)
{
   if (length == 0)
      return "";
   char* ret = Con::getReturnBuffer(U32(length + 1));
   memMove(ret, text, length);
   ret[length] = 0;
   return ret;
}

} // namespace

const char* getStringUnit(const char* text, S32 index, const char* separators)
{
   const char* unit = skipUnits(text, index, separators);
   if (!unit)
      return "";
   return copyPart(unit, strSpanExcluding(unit, separators));
}

const char* getStringUnits(const char* text, S32 first, S32 last, const char* separators)
{
   if (last < first)
      return "";
   const char* start = skipUnits(text, first, separators);
   if (!start || (first != 0 && !*start))
      return "";

   // Walk over units first to last, each with the separator that ends it.
   const char* at = start;
   for (S64 i = first; i <= last; ++i)
   {
      at += strSpanExcluding(at, separators);
      if (!*at)
         break;
      ++at;
   }
   // A separator that ends the whole text stays; any other one after unit
   // `last` is cut.
   if (!*at)
      return start;
   return copyPart(start, std::size_t(at - 1 - start));
}

U32 getStringUnitCount(const char* text, const char* separators)
{
   U32 count = 0;
   const char* at = text;
   for (; *at; ++at)
      if (strFindCharConst(separators, *at))
         ++count;
   if (at != text && !strFindCharConst(separators, at[-1]))
      ++count;
   return count;
}

const char* setStringUnit(const char* text, S32 index, const char* replacement,
                          const char* separators)
{
   if (index < 0)
      return text;

   S32 skipped = 0;
   const char* unit = skipUnits(text, index, separators, &skipped);
   std::size_t textLength = strLength(text);
   std::size_t prefixLength = unit ? std::size_t(unit - text) : textLength;
   std::size_t fillers = unit ? 0 : std::size_t(index - skipped);
   if (fillers > std::size_t(StringUnit::MaxFillerUnits))
      return text;
   // The rest starts with the separator that ends unit `index`.
   std::size_t restOffset = unit ? prefixLength + strSpanExcluding(unit, separators) : textLength;
   std::size_t restLength = textLength - restOffset;
   std::size_t replacementLength = strLength(replacement);

   U64 size = U64(prefixLength) + fillers + replacementLength + restLength + 1;
   if (size > 0x7FFFFFFFu)
      return text;
   char* ret = Con::getReturnBuffer(U32(size));
   Vector<char> holdText, holdReplacement;
   text = keepApart(text, textLength, ret, std::size_t(size), holdText);
   replacement = keepApart(replacement, replacementLength, ret, std::size_t(size), holdReplacement);

   char* out = ret;
   memCopy(out, text, prefixLength);
   out += prefixLength;
   memFill(out, separators[0], fillers);
   out += fillers;
   memCopy(out, replacement, replacementLength);
   out += replacementLength;
   memCopy(out, text + restOffset, restLength);
   out[restLength] = 0;
   return ret;
}

const char* removeStringUnit(const char* text, S32 index, const char* separators)
{
   const char* unit = skipUnits(text, index, separators);
   if (!unit)
      return text;

   std::size_t textLength = strLength(text);
   std::size_t prefixLength = std::size_t(unit - text);
   const char* unitEnd = unit + strSpanExcluding(unit, separators);
   std::size_t restOffset = textLength;
   if (*unitEnd)
      restOffset = std::size_t(unitEnd + 1 - text);
   else if (prefixLength > 0)
      --prefixLength;  // the last unit goes with the separator before it
   std::size_t restLength = textLength - restOffset;

   std::size_t size = prefixLength + restLength + 1;
   char* ret = Con::getReturnBuffer(U32(size));
   Vector<char> hold;
   text = keepApart(text, textLength, ret, size, hold);
   memCopy(ret, text, prefixLength);
   memCopy(ret + prefixLength, text + restOffset, restLength);
   ret[prefixLength + restLength] = 0;
   return ret;
}
