/*
 * Keeps a list of audio-CD devices and a pointer to the one that is open, and passes play, stop,
 * volume and track-count calls to that one. With no device open, those calls go through noDevice,
 * which records an error text and yields the failure value. The script functions at the end
 * convert their arguments and call the RedBook functions. Success does not clear the recorded
 * text, so it only means something right after a failure value.
 */
#include "platformSDL/platformRedBook.h"

#include "console/console.h"
#include "platform/platform.h"

namespace {

Vector<RedBookDevice*> gDevices;
RedBookDevice* gCurrentDevice = nullptr;
char gLastError[1024] = "";

// Returning false lets callers hand the result straight on, as the conditional expressions in play
// and stop do.
bool noDevice()
{
   RedBook::setLastError("No device is currently open");
   return false;
}

/// Closes the current device, or records that there is none.
void closeCurrent()
{
   if (gCurrentDevice)
      RedBook::close();
   else
      noDevice();
}

} // namespace

RedBookDevice::~RedBookDevice() { memFree(mDeviceName); }

void RedBook::init() {}

void RedBook::destroy()
{
   // Closing calls into the device and clears gCurrentDevice, so it has to come before the devices
   // are deleted.
   closeCurrent();
   for (RedBookDevice* device : gDevices)
      delete device;
   gDevices.clear();
}

void RedBook::installDevice(RedBookDevice* device) { gDevices.push_back(device); }

RedBookDevice* RedBook::getCurrentDevice() { return gCurrentDevice; }

U32 RedBook::getDeviceCount() { return gDevices.size(); }

const char* RedBook::getDeviceName(U32 index)
{
   // The index is unsigned, so a script's -1 arrives as 4294967295 and is refused here too.
   if (index >= gDevices.size())
   {
      setLastError("Invalid device index");
      return "";
   }
   const char* name = gDevices[index]->mDeviceName;
   return name ? name : "";
}

void RedBook::setLastError(const char* error)
{
   // The longest text kept is 1023 characters, which leaves room for the terminator in the
   // 1024-byte buffer.
   if (!error || strLength(error) >= sizeof(gLastError))
      error = "Invalid error string passed";
   strCopy(gLastError, error);
}

const char* RedBook::getLastError() { return gLastError; }

void RedBook::handleCallback(U32 type)
{
   if (type == PlayFinished)
      Con::executef("RedBookCallback", "PlayFinished");
}

bool RedBook::open(const char* deviceName)
{
   if (!deviceName)
   {
      setLastError("Invalid device name");
      return false;
   }
   for (RedBookDevice* device : gDevices)
   {
      const char* name = device->mDeviceName;
      // Devices without a name are skipped, and the first match in installation order wins.
      if (name && strCompareNoCase(name, deviceName) == 0)
         return open(device);
   }
   setLastError("Failed to find device");
   return false;
}

bool RedBook::open(RedBookDevice* device)
{
   if (!device)
   {
      setLastError("Invalid device passed");
      return false;
   }
   // The old device is closed before the new one opens, even when both are the same. The new one
   // becomes current before its open is tried and stays current if that fails.
   closeCurrent();
   gCurrentDevice = device;
   return device->open();
}

bool RedBook::close()
{
   if (!gCurrentDevice)
      return noDevice();
   // The pointer is cleared whatever the device answers, so a failed close still leaves no current
   // device.
   bool closed = gCurrentDevice->close();
   gCurrentDevice = nullptr;
   return closed;
}

bool RedBook::play(U32 track) { return gCurrentDevice ? gCurrentDevice->play(track) : noDevice(); }

bool RedBook::stop() { return gCurrentDevice ? gCurrentDevice->stop() : noDevice(); }

U32 RedBook::getTrackCount()
{
   U32 count = 0;
   // A failed query resets the count, so a value the device wrote before failing is not passed on.
   if (!gCurrentDevice)
      noDevice();
   else if (!gCurrentDevice->getTrackCount(&count))
      count = 0;
   return count;
}

F32 RedBook::getVolume()
{
   F32 volume = 0.0f;
   if (!gCurrentDevice)
      noDevice();
   else if (!gCurrentDevice->getVolume(&volume))
      volume = 0.0f;
   return volume;
}

bool RedBook::setVolume(F32 volume)
{
   return gCurrentDevice ? gCurrentDevice->setVolume(volume) : noDevice();
}

// --- script functions ----------------------------------------------------------

ConsoleFunction(redbookOpen, bool, 1, 2, "redbookOpen([name])")
{
   // Without a name the first installed device is opened. With an empty list the search in open
   // fails, and its "Failed to find device" replaces the index error.
   if (argc == 1)
      return RedBook::open(RedBook::getDeviceName(0));
   return RedBook::open(argv[1]);
}

ConsoleFunction(redbookClose, bool, 1, 1, "redbookClose()") { return RedBook::close(); }

ConsoleFunction(redbookPlay, bool, 2, 2, "redbookPlay(track)")
{
   return RedBook::play(U32(strToInt(argv[1])));
}

ConsoleFunction(redbookStop, bool, 1, 1, "redbookStop()") { return RedBook::stop(); }

ConsoleFunction(redbookGetTrackCount, S32, 1, 1, "redbookGetTrackCount()")
{
   return S32(RedBook::getTrackCount());
}

ConsoleFunction(redbookGetVolume, F32, 1, 1, "redbookGetVolume()") { return RedBook::getVolume(); }

ConsoleFunction(redbookSetVolume, bool, 2, 2, "redbookSetVolume(volume)")
{
   return RedBook::setVolume(strToFloat(argv[1]));
}

ConsoleFunction(redbookGetDeviceCount, S32, 1, 1, "redbookGetDeviceCount()")
{
   return S32(RedBook::getDeviceCount());
}

ConsoleFunction(redbookGetDeviceName, const char*, 2, 2, "redbookGetDeviceName(index)")
{
   return RedBook::getDeviceName(U32(strToInt(argv[1])));
}

ConsoleFunction(redbookGetLastError, const char*, 1, 1, "redbookGetLastError()")
{
   return RedBook::getLastError();
}
