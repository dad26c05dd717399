/*
 * Drives the CD audio layer both through its script functions and through the RedBook calls in
 * C++. The first tests run with no device installed and read the error text that RedBook keeps
 * between calls, so that text is reset or replaced before it is checked. A later test installs a
 * fake drive and follows it through open, play, reopen and destroy, after which no device is left
 * behind. The last test covers getCharSetName and shares nothing with the others.
 */
#include "platform/platform.h"
#include "platformSDL/platformRedBook.h"

#include "console/console.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// No device is installed on this platform: every call fails and says why.
TEST(RedBook, WithoutDevicesEveryCallFailsWithItsError)
{
   struct Case
   {
      // Entries a row leaves out are null, and the argument count below is worked out from that.
      const char* call[3];
      const char* result;
      const char* error;
   } cases[] = {
      {{"redbookOpen"}, "0", "Failed to find device"},
      {{"redbookGetDeviceName", "0"}, "", "Invalid device index"},
      {{"redbookPlay", "1"}, "0", "No device is currently open"},
      {{"redbookOpen", "Audio CD"}, "0", "Failed to find device"},
      {{"redbookStop"}, "0", "No device is currently open"},
      {{"redbookGetDeviceCount"}, "0", ""},
      {{"redbookGetTrackCount"}, "0", "No device is currently open"},
      {{"redbookSetVolume", "0.5"}, "0", "No device is currently open"},
      {{"redbookGetVolume"}, "0", "No device is currently open"},
      {{"redbookClose"}, "0", "No device is currently open"},
   };
   for (const Case& c : cases)
   {
      // Clears what the previous row left. Otherwise redbookGetDeviceCount, which expects no
      // error, would see the text of the row before it.
      RedBook::setLastError("");
      const char* argv[] = {c.call[0], c.call[1], c.call[2]};
      // {"redbookOpen", "Audio CD"} has a null third entry and a second one, so argc is 2.
      S32 argc = argv[2] ? 3 : argv[1] ? 2 : 1;
      std::string result = Con::executeGlobal(argc, argv);
      EXPECT_EQ(result, c.result) << c.call[0];
      EXPECT_STREQ(RedBook::getLastError(), c.error) << c.call[0];
   }
   const char* lastError[] = {"redbookGetLastError"};
   RedBook::setLastError("Failed to find device");
   EXPECT_STREQ(Con::executeGlobal(1, lastError), "Failed to find device");
}

TEST(RedBook, OverlongErrorTextsAreRefused)
{
   // 1023 characters are kept whole. One more, or a null pointer, stores a fixed message in place
   // of the text.
   RedBook::setLastError(std::string(1023, 'e').c_str());
   EXPECT_EQ(std::string(RedBook::getLastError()).size(), 1023u);
   RedBook::setLastError(std::string(1024, 'e').c_str());
   EXPECT_STREQ(RedBook::getLastError(), "Invalid error string passed");
   RedBook::setLastError(nullptr);
   EXPECT_STREQ(RedBook::getLastError(), "Invalid error string passed");
}

// An installed device is found by name without regard to case, and closing
// it is recorded as the current device going away.
TEST(RedBook, InstalledDevicesAreOpenedByName)
{
   struct FakeDevice : RedBookDevice
   {
      // Points at a counter in the test, so the count can still be read after RedBook::destroy().
      int* closes;
      explicit FakeDevice(int* c) : closes(c) { mDeviceName = strDuplicate("Drive"); }
      bool open() override { return true; }
      bool close() override { return ++*closes, true; }
      bool play(U32 track) override { return track == 2; }
      bool stop() override { return true; }
      bool getTrackCount(U32* count) override { return *count = 9, true; }
      bool getVolume(F32*) override { return false; }
      bool setVolume(F32) override { return true; }
   };
   int closes = 0;
   RedBook::installDevice(new FakeDevice(&closes));
   EXPECT_TRUE(RedBook::open("drive"));
   EXPECT_TRUE(RedBook::play(2));
   EXPECT_EQ(RedBook::getTrackCount(), 9u);
   // The fake reports failure without writing a volume, and the caller gets 0.
   EXPECT_EQ(RedBook::getVolume(), 0.0f);
   EXPECT_TRUE(RedBook::open(RedBook::getCurrentDevice()));  // closes, then reopens
   EXPECT_EQ(closes, 1);
   // Destroying with the drive still open closes it, which makes the second close.
   RedBook::destroy();
   EXPECT_EQ(closes, 2);
   EXPECT_EQ(RedBook::getCurrentDevice(), nullptr);
   EXPECT_EQ(RedBook::getDeviceCount(), 0u);
}

TEST(CharSetNames, NamesTheNineteenSetsAndRejectsOthers)
{
   // Valid indices run from 0 to 18; 19 is the first past the end and gives an empty text.
   EXPECT_STREQ(getCharSetName(0), "ansi");
   EXPECT_STREQ(getCharSetName(17), "mac");
   EXPECT_STREQ(getCharSetName(18), "baltic");
   EXPECT_STREQ(getCharSetName(19), "");
}

} // namespace
