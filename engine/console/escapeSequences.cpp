#include "console/escapeSequences.h"

#include "platform/platform.h"
#include "platform/types.h"

namespace {

// Colour digit 0..9 -> text colour byte; 8, 9, 10 and 13 are skipped because
// they are backspace, tab, line feed and carriage return.
const U8 sColourBytes[10] = {1, 2, 3, 4, 5, 6, 7, 11, 12, 14};

/// The colour digit or letter that stands for a colour byte, or 0 when the
/// byte is no colour code.
char colourCodeChar(U8 b)
{
   for (U32 d = 0; d < 10; ++d)
      if (sColourBytes[d] == b)
         return char('0' + d);
   switch (b)
   {
   case 15: return 'r';
   case 16: return 'p';
   case 17: return 'o';
   default: return 0;
   }
}

} // namespace

bool collapseEscapeSequences(char* text)
{
   for (char* p = text; *p; ++p)
   {
      if (*p != '\\')
         continue;
      // Replace the sequence starting at p by `produced` bytes and close the
      // gap; p ends on the last produced byte so it is never examined again.
      char out[2];
      U32 produced = 1;
      U32 consumed;
      switch (p[1])
      {
      case 'n': out[0] = '\n'; consumed = 2; break;
      case 'r': out[0] = '\r'; consumed = 2; break;
      case 't': out[0] = '\t'; consumed = 2; break;
      case 'x':
      {
         S32 hi = hexDigitValue(p[2]);
         S32 lo = hi < 0 ? -1 : hexDigitValue(p[3]);
         if (lo < 0)
            return false;
         out[0] = char(hi * 16 + lo);
         consumed = 4;
         break;
      }
      case 'c':
      {
         char c = p[2];
         U8 b;
         if (c >= '0' && c <= '9')
            b = sColourBytes[c - '0'];
         else if (c == 'r')
            b = 15;
         else if (c == 'p')
            b = 16;
         else if (c == 'o')
            b = 17;
         else
            return false;
         out[0] = char(b);
         consumed = 3;
         if (b == 1 && p == text)
         {
            out[0] = 2;
            out[1] = 1;
            produced = 2;
         }
         break;
      }
      case 0:
         // A lone backslash at the end stands for nothing further.
         out[0] = 0;
         consumed = 1;
         produced = 0;
         break;
      default: out[0] = p[1]; consumed = 2; break;
      }
      memMove(p + produced, p + consumed, strLength(p + consumed) + 1);
      for (U32 i = 0; i < produced; ++i)
         p[i] = out[i];
      if (!produced)
         break;
      p += produced - 1;
   }
   return true;
}

void expandEscapeSequences(char* out, const char* text)
{
   for (const U8* p = reinterpret_cast<const U8*>(text); *p; ++p)
   {
      U8 b = *p;
      switch (b)
      {
      case '\t': *out++ = '\\'; *out++ = 't'; continue;
      case '\n': *out++ = '\\'; *out++ = 'n'; continue;
      case '\r': *out++ = '\\'; *out++ = 'r'; continue;
      case '"':
      case '\'':
      case '\\': *out++ = '\\'; *out++ = char(b); continue;
      default: break;
      }
      if (char c = colourCodeChar(b))
      {
         *out++ = '\\';
         *out++ = 'c';
         *out++ = c;
         continue;
      }
      if (b < 32)
      {
         static const char hex[] = "0123456789ABCDEF";
         *out++ = '\\';
         *out++ = 'x';
         *out++ = hex[b >> 4];
         *out++ = hex[b & 15];
         continue;
      }
      *out++ = char(b);
   }
   *out = 0;
}
