#pragma once
// TextureManager: the texture objects shared by everything that draws.
//
// Until textures are loaded there is nothing to mark or free; the purge
// operations exist so that resource purging can already call them.  Owners
// of other device resources register their kill and resurrect callbacks
// here; until textures are loaded nothing re-creates the OpenGL context, so
// nothing calls them.

#include "platform/types.h"

/// One registration of device-resource callbacks.
struct DeviceResourceEntry;

class TextureManager
{
public:
   typedef void (*DeviceResourceCallback)(void* userData);

   /// Registers callbacks that rebuild (resurrect) and drop (kill) device
   /// resources around a re-creation of the OpenGL context.
   static DeviceResourceEntry* registerEventCallback(DeviceResourceCallback resurrect,
                                                     DeviceResourceCallback kill, void* userData);
   /// Removes a registration; null does nothing.
   static void unregisterEventCallback(DeviceResourceEntry* entry);

   /// Marks every texture object whose name is not kept, and every unnamed one.
   static void markForPurge();
   /// Frees the texture objects nothing references; with onlyMarked, only
   /// those that also carry the purge mark.
   static void flush(bool onlyMarked);
};
