// The clipboard in the process: its two flavours, the fallback from the
// Unicode one to the plain one, composition, and large texts.
#include "platformSDL/platformClipboard.h"

#include "console/consoleCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs the script function under a console capture, so a test can compare both the text returned
// and the messages printed on the way.
std::string read(std::vector<std::string>* printed = nullptr)
{
   ConsoleCapture capture;
   std::string text = Con::executef("getClipboard");
   if (printed)
      *printed = capture.texts();
   return text;
}

// Reads the raw bytes of one flavour, past the script function and its conversions. A missing
// flavour and an empty one both come back as an empty vector.
std::vector<U8> stored(Clipboard::Flavor flavor)
{
   S32 size = -1;
   if (!Clipboard::getSize(flavor, &size))
      return {};
   std::vector<U8> bytes(static_cast<size_t>(size));
   EXPECT_TRUE(Clipboard::get(flavor, bytes.data(), U32(size)));
   return bytes;
}

} // namespace

TEST(Clipboard, SetPutsBothFlavours)
{
   EXPECT_STREQ(Con::executef("setClipboard", "caf\xC3\xA9"), "1");
   EXPECT_EQ(stored(Clipboard::PlainText), (std::vector<U8>{'c', 'a', 'f', 0xC3, 0xA9}));
   // The accented letter takes two bytes in UTF-8 but one UTF-16 unit, 0x00E9, stored low byte
   // first.
   EXPECT_EQ(stored(Clipboard::UnicodeText),
             (std::vector<U8>{'c', 0, 'a', 0, 'f', 0, 0xE9, 0}));
   std::vector<std::string> printed;
   EXPECT_EQ(read(&printed), "caf\xC3\xA9");
   EXPECT_TRUE(printed.empty());

   // An empty text changes nothing.
   EXPECT_STREQ(Con::executef("setClipboard", ""), "0");
   EXPECT_EQ(read(), "caf\xC3\xA9");
}

TEST(Clipboard, FallsBackToPlainTextAndReportsWhatIsMissing)
{
   Clipboard::clear();
   const char text[] = "only plain";
   // The size leaves out the terminating zero, so ten bytes are stored.
   ASSERT_TRUE(Clipboard::put(Clipboard::PlainText, text, sizeof(text) - 1));
   std::vector<std::string> printed;
   EXPECT_EQ(read(&printed), "only plain");
   EXPECT_EQ(printed, std::vector<std::string>{"some error getting unicode clip"});

   Clipboard::clear();
   EXPECT_EQ(read(&printed), "");
   EXPECT_EQ(printed, (std::vector<std::string>{"some error getting unicode clip",
                                                "no data, kicking out. size = 0"}));
   // A flavour present but empty counts as missing.
   ASSERT_TRUE(Clipboard::put(Clipboard::UnicodeText, "", 0));
   ASSERT_TRUE(Clipboard::put(Clipboard::PlainText, "", 0));
   EXPECT_EQ(read(&printed), "");
   EXPECT_EQ(printed.size(), 2u);
}

TEST(Clipboard, UnicodeTextReadsBackComposed)
{
   Clipboard::clear();
   // The letter e with U+0301 composes to U+00E9 (C3 A9) and A with U+030A to U+00C5 (C3 85).
   // U+4E2D stands alone and becomes E4 B8 AD.
   const UTF16 decomposed[] = {'e', 0x0301, ' ', 'A', 0x030A, 0x4E2D};
   ASSERT_TRUE(Clipboard::put(Clipboard::UnicodeText, decomposed, sizeof(decomposed)));
   EXPECT_EQ(read(), "\xC3\xA9 \xC3\x85\xE4\xB8\xAD");
   // An odd byte is no unit.
   Clipboard::clear();
   // Three bytes make one whole unit and half of another, so the y is dropped.
   const U8 odd[] = {'x', 0, 'y'};
   ASSERT_TRUE(Clipboard::put(Clipboard::UnicodeText, odd, sizeof(odd)));
   EXPECT_EQ(read(), "x");
}

TEST(Clipboard, AMebibyteGoesRoundTrip)
{
   // 1,048,576 ASCII characters, which take twice as many bytes in UTF-16.
   std::string big(1 << 20, 'x');
   for (size_t i = 0; i < big.size(); i += 100)
      big[i] = '\n';
   ASSERT_TRUE(setClipboard(big.c_str()));
   EXPECT_EQ(std::string(getClipboard()), big);
   Clipboard::clear();
}
