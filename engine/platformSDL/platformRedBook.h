#pragma once
// CD audio ("RedBook"): script opens an audio-CD device, plays and stops
// tracks and sets the volume through an abstract device.  This platform
// installs no device, so every operation answers with its failure value and
// leaves an error text for redbookGetLastError.

#include "platform/tVector.h"
#include "platform/types.h"

class RedBookDevice
{
public:
   RedBookDevice() = default;
   virtual ~RedBookDevice();
   RedBookDevice(const RedBookDevice&) = delete;
   RedBookDevice& operator=(const RedBookDevice&) = delete;

   virtual bool open() = 0;
   virtual bool close() = 0;
   virtual bool play(U32 track) = 0;
   virtual bool stop() = 0;
   virtual bool getTrackCount(U32* count) = 0;
   virtual bool getVolume(F32* volume) = 0;
   virtual bool setVolume(F32 volume) = 0;

   bool mAcquired = false;
   char* mDeviceName = nullptr;  ///< owned (memAlloc); freed with the device
};

namespace RedBook {

enum CallbackType
{
   PlayFinished = 0,
};

void init();
/// Closes the current device and deletes every installed one.
void destroy();

/// The list owns the device from now on.
void installDevice(RedBookDevice* device);
RedBookDevice* getCurrentDevice();
U32 getDeviceCount();
/// The device's name; "" (and the error "Invalid device index") for an
/// index beyond the list.
const char* getDeviceName(U32 index);

/// Texts of 1024 characters or more are refused ("Invalid error string
/// passed" is recorded instead).
void setLastError(const char* error);
const char* getLastError();

void handleCallback(U32 type);

/// Makes the named device (compared without case) current and opens it.
bool open(const char* deviceName);
bool open(RedBookDevice* device);
bool close();
bool play(U32 track);
bool stop();
U32 getTrackCount();
F32 getVolume();
bool setVolume(F32 volume);

} // namespace RedBook
