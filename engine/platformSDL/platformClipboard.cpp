// The clipboard's scrap, the text functions over it and their script functions.
#include "platformSDL/platformClipboard.h"

#include "console/console.h"
#include "core/unicode.h"
#include "platform/platform.h"
#include "platformSDL/x11Clipboard_local.h"

#include <vector>

namespace {

// Keeps one copy of the clipboard per flavour and converts between those bytes and the game's
// UTF-8 text. Reading starts with getSize, which first brings in what another program's selection
// holds; get then copies from the scrap without looking at the display again, so size and bytes
// agree. Writing goes through put, which stores the bytes before claiming the selection that
// getStored serves.
struct Scrap
{
   bool hasUnicode = false;
   bool hasPlain = false;
   std::vector<U8> unicode;
   std::vector<U8> plain;
};

Scrap sScrap;

/// The stored flavour, or null when the scrap holds none of it.
std::vector<U8>* flavorData(Clipboard::Flavor flavor, bool** present)
{
   // For an unknown flavour present is left unset, so callers must test the returned pointer
   // before reading it.
   switch (flavor)
   {
   case Clipboard::UnicodeText:
      *present = &sScrap.hasUnicode;
      return &sScrap.unicode;
   case Clipboard::PlainText:
      *present = &sScrap.hasPlain;
      return &sScrap.plain;
   }
   return nullptr;
}

/// What another program's selection holds of a flavour replaces ours.
void syncFromDisplay(Clipboard::Flavor flavor)
{
   bool* present;
   std::vector<U8>* data = flavorData(flavor, &present);
   if (!data)
      return;
   // When no other program owns the selection, the scrap stands as it is.
   switch (X11Clipboard::fetch(flavor, *data))
   {
   case X11Clipboard::NotOwnedByOthers: break;
   case X11Clipboard::Fetched: *present = true; break;
   // Another program owns the selection but lacks this flavour, so our older bytes must not pass
   // for its content.
   case X11Clipboard::Missing:
      *present = false;
      data->clear();
      break;
   }
}

} // namespace

namespace Clipboard {

void clear()
{
   sScrap = Scrap();
   X11Clipboard::release();
}

bool put(Flavor flavor, const void* data, U32 size)
{
   bool* present;
   std::vector<U8>* stored = flavorData(flavor, &present);
   if (!stored)
      return false;
   const U8* bytes = static_cast<const U8*>(data);
   // A size of 0 still marks the flavour as present; getClipboard tests for that case itself.
   stored->assign(bytes, bytes + size);
   *present = true;
   X11Clipboard::claim();
   return true;
}

bool getSize(Flavor flavor, S32* size)
{
   syncFromDisplay(flavor);
   bool* present;
   std::vector<U8>* stored = flavorData(flavor, &present);
   if (!stored || !*present)
      return false;
   *size = S32(stored->size());
   return true;
}

bool get(Flavor flavor, void* out, U32 size)
{
   bool* present;
   std::vector<U8>* stored = flavorData(flavor, &present);
   if (!stored || !*present)
      return false;
   // Adds no terminator and does not report a shortened copy.
   memCopy(out, stored->data(), std::min<size_t>(size, stored->size()));
   return true;
}

/// The scrap as X11Clipboard serves it to other programs.
const std::vector<U8>* getStored(Flavor flavor)
{
   bool* present;
   std::vector<U8>* stored = flavorData(flavor, &present);
   return stored && *present ? stored : nullptr;
}

} // namespace Clipboard

const char* getClipboard()
{
   S32 size = 0;
   if (!Clipboard::getSize(Clipboard::UnicodeText, &size) || size <= 0)
   {
      Con::errorf("some error getting unicode clip");
      size = 0;
      if (!Clipboard::getSize(Clipboard::PlainText, &size) || size <= 0)
      {
         Con::errorf("no data, kicking out. size = %i", size);
         return "";
      }
      char* text = Con::getReturnBuffer(U32(size) + 1);
      Clipboard::get(Clipboard::PlainText, text, U32(size));
      text[size] = 0;
      return text;
   }

   // UTF-16 of whole units, normalised to composed characters, then UTF-8.
   const U32 units = U32(size) / 2;
   // An odd last byte is dropped: 7 bytes give 3 units. The extra zero unit ends the text.
   std::vector<UTF16> utf16(units + 1, 0);
   Clipboard::get(Clipboard::UnicodeText, utf16.data(), units * 2);
   // Composing can lengthen text, at most threefold: U+FB2C becomes three units.
   std::vector<UTF16> composed(units * 3 + 1, 0);
   const U32 length = normalizeUTF16toNFC(utf16.data(), units, composed.data(), units * 3);
   composed[length] = 0;
   // Three bytes a unit at most, and room for the converter's last character.
   const U32 bytes = length * 3 + 4;
   // For 5 composed units this reserves 19 bytes.
   char* text = Con::getReturnBuffer(bytes);
   convertUTF16toUTF8(composed.data(), reinterpret_cast<UTF8*>(text), bytes);
   return text;
}

bool setClipboard(const char* text)
{
   // Refused before the clear, so an empty text leaves the clipboard's content alone.
   if (!text || !text[0])
      return false;
   Clipboard::clear();
   const U32 length = U32(strLength(text));
   // UTF-16 never needs more units than UTF-8 has bytes: a two-byte character takes one unit, a
   // four-byte one takes two.
   std::vector<UTF16> utf16(length + 1);
   const U32 units = convertUTF8toUTF16(reinterpret_cast<const UTF8*>(text), utf16.data(), length);
   const bool plain = Clipboard::put(Clipboard::PlainText, text, length);
   // Both flavours are stored before the results are combined, so a failure of the first does not
   // skip the second.
   const bool unicode = Clipboard::put(Clipboard::UnicodeText, utf16.data(), units * 2);
   return plain && unicode;
}

ConsoleFunction(getClipboard, const char*, 1, 1, "")
{
   return getClipboard();
}

ConsoleFunction(setClipboard, bool, 2, 2, "")
{
   return setClipboard(argv[1]);
}
