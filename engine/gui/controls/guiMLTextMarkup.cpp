// Reading the tags of the rich-text control and stripping them from player
// texts.
#include "gui/controls/guiMLTextMarkup.h"

#include "console/console.h"
#include "core/unicode.h"
#include "platform/platform.h"

#include <cstring>

namespace {

/// How a keyword's arguments look after it.
enum class ArgForm : U8
{
   None,    // the keyword ends in ">"
   One,     // one argument and ">"
   Two,     // argument ":" argument ">"
   Bitmap,  // ":" or exactly "k:", then one argument and ">"
};

struct Keyword
{
   const char* text;
   MLTagKind kind;
   ArgForm form;
};

// In the order they are tried (and in MLTagKind's order).
constexpr Keyword Keywords[] = {
   {"br>", MLTagKind::LineBreak, ArgForm::None},
   {"font:", MLTagKind::Font, ArgForm::Two},
   {"si>", MLTagKind::Italic, ArgForm::None},
   {"sb>", MLTagKind::Bold, ArgForm::None},
   {"tag:", MLTagKind::LineMarker, ArgForm::One},
   {"strike:", MLTagKind::Strike, ArgForm::One},
   {"strikecolor:", MLTagKind::StrikeColor, ArgForm::One},
   {"color:", MLTagKind::Color, ArgForm::One},
   {"shadowcolor:", MLTagKind::ShadowColor, ArgForm::One},
   {"linkcolor:", MLTagKind::LinkColor, ArgForm::One},
   {"linkcolorhl:", MLTagKind::LinkColorHL, ArgForm::One},
   {"shadow:", MLTagKind::Shadow, ArgForm::Two},
   {"bitmap", MLTagKind::Bitmap, ArgForm::Bitmap},
   {"spush>", MLTagKind::PushStyle, ArgForm::None},
   {"spop>", MLTagKind::PopStyle, ArgForm::None},
   {"sbreak>", MLTagKind::FloatBreak, ArgForm::None},
   {"just:left>", MLTagKind::JustifyLeft, ArgForm::None},
   {"just:right>", MLTagKind::JustifyRight, ArgForm::None},
   {"just:center>", MLTagKind::JustifyCenter, ArgForm::None},
   {"a:", MLTagKind::Link, ArgForm::One},
   {"/a>", MLTagKind::LinkEnd, ArgForm::None},
   {"lmargin%:", MLTagKind::LeftMarginPercent, ArgForm::One},
   {"lmargin:", MLTagKind::LeftMargin, ArgForm::One},
   {"rmargin%:", MLTagKind::RightMarginPercent, ArgForm::One},
   {"rmargin:", MLTagKind::RightMargin, ArgForm::One},
   {"clip:", MLTagKind::Clip, ArgForm::One},
   {"/clip>", MLTagKind::ClipEnd, ArgForm::None},
   {"div:", MLTagKind::Band, ArgForm::One},
   {"tab:", MLTagKind::TabStops, ArgForm::One},
};

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

/// The length of the keyword that text[at..size) begins with, or 0.
U32 matchKeyword(const char* text, U32 at, U32 size, const char* keyword)
{
   U32 n = 0;
   for (; keyword[n]; ++n)
      if (at + n >= size || lowerAscii(text[at + n]) != keyword[n])
         return 0;
   return n;
}

/// Reads one argument at text[at]; the terminator it ends with (':' or '>')
/// goes to end, or false when it is empty or meets a newline or the end.
bool readArg(const char* text, U32 at, U32 size, MLTagArg& arg, char& end)
{
   U32 p = at;
   while (p < size && text[p] != ':' && text[p] != '>')
   {
      if (text[p] == '\n' || text[p] == '\0')
         return false;
      ++p;
   }
   if (p >= size || p == at)
      return false;
   arg.start = at;
   arg.length = p - at;
   end = text[p];
   return true;
}

bool isColorKind(MLTagKind kind)
{
   return kind == MLTagKind::Color || kind == MLTagKind::ShadowColor ||
          kind == MLTagKind::LinkColor || kind == MLTagKind::LinkColorHL;
}

/// The value of one hexadecimal digit as the colour tags read it: letters
/// run on to "z" = 35 and anything else is -1 (no digit is refused).
S32 colorDigit(char c)
{
   if (c >= '0' && c <= '9')
      return c - '0';
   if (c >= 'a' && c <= 'z')
      return c - 'a' + 10;
   if (c >= 'A' && c <= 'Z')
      return c - 'A' + 10;
   return -1;
}

/// The bytes of the character that text[0..size) begins: a lead byte and
/// the continuation bytes that follow it, 1 for anything malformed.
U32 characterBytes(const char* text, U32 size)
{
   const U8 b = U8(text[0]);
   const U32 want = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
   U32 n = 1;
   while (n < want && n < size && (U8(text[n]) & 0xC0) == 0x80)
      ++n;
   return n;
}

} // namespace

bool readMLTagForm(const char* text, U32 size, MLTag& tag)
{
   if (size == 0 || text[0] != '<')
      return false;
   if (size > MLTagBufferSize - 1)
      size = MLTagBufferSize - 1;
   for (const Keyword& keyword : Keywords)
   {
      U32 at = 1 + matchKeyword(text, 1, size, keyword.text);
      if (at == 1)
         continue;
      tag = MLTag{};
      tag.kind = keyword.kind;
      char end = 0;
      switch (keyword.form)
      {
      case ArgForm::None:
         tag.length = at;
         return true;
      case ArgForm::Bitmap:
         if (at < size && text[at] == 'k')
         {
            tag.kind = MLTagKind::BitmapBreak;
            ++at;
         }
         if (at >= size || text[at] != ':')
            return false;
         ++at;
         [[fallthrough]];
      case ArgForm::One:
         if (!readArg(text, at, size, tag.args[0], end) || end != '>')
            return false;
         tag.argCount = 1;
         break;
      case ArgForm::Two:
         if (!readArg(text, at, size, tag.args[0], end) || end != ':')
            return false;
         at = tag.args[0].start + tag.args[0].length + 1;
         if (!readArg(text, at, size, tag.args[1], end) || end != '>')
            return false;
         tag.argCount = 2;
         break;
      }
      const MLTagArg& last = tag.args[tag.argCount - 1];
      tag.length = last.start + last.length + 1;
      if (isColorKind(tag.kind) && tag.args[0].length != 6 && tag.args[0].length != 8)
         return false;
      if (tag.kind == MLTagKind::TabStops)
      {
         // The stops end at the first empty item; the tag then ends just
         // after the comma that closes it.
         MLTagArg& list = tag.args[0];
         const U32 listEnd = list.start + list.length;
         U32 itemStart = list.start;
         for (U32 p = list.start; p < listEnd; ++p)
         {
            if (text[p] != ',')
               continue;
            if (p == itemStart)
            {
               list.length = itemStart - list.start;
               tag.length = p + 1;
               break;
            }
            itemStart = p + 1;
         }
      }
      return true;
   }
   return false;
}

bool readMLTag(const char* text, U32 size, MLTag& tag)
{
   if (!readMLTagForm(text, size, tag))
      return false;
   if (tag.kind == MLTagKind::Font)
   {
      const S32 fontSize = readMLTagInt(text, tag.args[1]);
      if (fontSize < MLFontSizeMin || fontSize > MLFontSizeMax)
         return false;
   }
   return true;
}

bool scanMLTag(const UTF16* text, U32 textLength, U32 pos, MLTag& tag,
               char (&buffer)[MLTagBufferSize])
{
   if (pos >= textLength || text[pos] != '<')
      return false;
   // No tag reaches past its first ">" or over a newline, so the text is
   // converted only that far: a run of "<" costs no more than its length.
   // unitOf maps each byte to the text unit its character came from, as a
   // character may take one or two units and one to three bytes.
   U16 unitOf[MLTagBufferSize];
   U32 bytes = 0;
   U32 unit = pos;
   while (unit < textLength && text[unit] != 0)
   {
      U32 used = 1;
      const UTF32 c = oneUTF16toUTF32(text + unit, &used);
      if (unit + used > textLength)
         used = textLength - unit;
      char encoded[4];
      const U32 n = oneUTF32toUTF8(c, encoded);
      if (bytes + n > MLTagBufferSize - 1)
         break;
      for (U32 i = 0; i < n; ++i)
      {
         buffer[bytes + i] = encoded[i];
         unitOf[bytes + i] = U16(unit - pos);
      }
      bytes += n;
      unit += used;
      if (c == '>' || c == '\n')
         break;
   }
   buffer[bytes] = '\0';
   unitOf[bytes] = U16(unit - pos);
   if (!readMLTag(buffer, bytes, tag))
      return false;
   tag.units = unitOf[tag.length];
   for (U32 i = 0; i < tag.argCount; ++i)
      tag.args[i].unitStart = pos + unitOf[tag.args[i].start];
   return true;
}

S32 readMLTagInt(const char* text, const MLTagArg& arg)
{
   char number[MLTagBufferSize];
   const U32 n = arg.length < MLTagBufferSize - 1 ? arg.length : MLTagBufferSize - 1;
   std::memcpy(number, text + arg.start, n);
   number[n] = '\0';
   return strToInt(number);
}

ColorI readMLTagColor(const char* text, const MLTag& tag)
{
   const MLTagArg& arg = tag.args[0];
   const bool withAlpha = arg.length == 8 && tag.kind != MLTagKind::StrikeColor;
   auto pair = [&](U32 i) -> U8 {
      const S32 high = 2 * i < arg.length ? colorDigit(text[arg.start + 2 * i]) : 0;
      const S32 low = 2 * i + 1 < arg.length ? colorDigit(text[arg.start + 2 * i + 1]) : 0;
      return U8((16 * high + low) & 0xFF);
   };
   return ColorI(pair(0), pair(1), pair(2), withAlpha ? pair(3) : 255);
}

bool nextMLTabStop(const char* text, const MLTagArg& list, U32& cursor, S32& stop)
{
   if (cursor >= list.length)
      return false;
   U32 end = cursor;
   while (end < list.length && text[list.start + end] != ',')
      ++end;
   stop = readMLTagInt(text, MLTagArg{list.start + cursor, end - cursor, 0});
   cursor = end + 1;
   return true;
}

namespace {

/// The tags a player's text loses; the others stay as text.
bool isStrippedTag(const MLTag& tag)
{
   switch (tag.kind)
   {
   case MLTagKind::Font:
   case MLTagKind::LineMarker:
   case MLTagKind::Bitmap:
   case MLTagKind::PushStyle:
   case MLTagKind::PopStyle:
   case MLTagKind::FloatBreak:
   case MLTagKind::JustifyLeft:
   case MLTagKind::JustifyRight:
   case MLTagKind::JustifyCenter:
   case MLTagKind::Link:
   case MLTagKind::LinkEnd:
   case MLTagKind::LeftMarginPercent:
   case MLTagKind::LeftMargin:
   case MLTagKind::RightMarginPercent:
   case MLTagKind::RightMargin:
   case MLTagKind::Clip:
   case MLTagKind::ClipEnd:
   case MLTagKind::Band:
   case MLTagKind::TabStops:
      return true;
   case MLTagKind::Color:
      return tag.args[0].length == 6;
   default:
      return false;
   }
}

} // namespace

void stripMLControlChars(const char* text, char* out, U32 outSize)
{
   if (outSize == 0)
      return;
   U32 written = 0;
   U32 left = text ? U32(std::strlen(text)) : 0;
   while (left > 0 && written + 1 < outSize)
   {
      if (U8(*text) < ' ')
      {
         ++text;
         --left;
         continue;
      }
      MLTag tag;
      if (*text == '<' && readMLTagForm(text, left, tag) && isStrippedTag(tag))
      {
         text += tag.length;
         left -= tag.length;
         continue;
      }
      // A character is copied whole or not at all, so the result is never
      // cut inside a UTF-8 sequence.
      const U32 n = characterBytes(text, left);
      if (written + n + 1 > outSize)
         break;
      std::memcpy(out + written, text, n);
      written += n;
      text += n;
      left -= n;
   }
   out[written] = '\0';
}

ConsoleFunction(StripMLControlChars, const char*, 2, 2, "")
{
   char* result = Con::getReturnBuffer(MLStripSize);
   stripMLControlChars(argv[1], result, MLStripSize);
   return result;
}
