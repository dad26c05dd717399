#include "dgl/textureManager.h"

#include "console/console.h"
#include "core/resourceManager.h"

void TextureManager::markForPurge()
{
}

void TextureManager::flush(bool)
{
}

DeviceResourceEntry* TextureManager::registerEventCallback(DeviceResourceCallback,
                                                           DeviceResourceCallback, void*)
{
   return nullptr;
}

void TextureManager::unregisterEventCallback(DeviceResourceEntry*)
{
}

// --- script functions ----------------------------------------------------------------------

ConsoleFunction(FlagResourcesForPurge, void, 1, 1, "FlagResourcesForPurge()")
{
   TextureManager::markForPurge();
}

ConsoleFunction(PurgeResources, void, 1, 1, "PurgeResources()")
{
   ResourceMgr::getShared()->purgeUnreferenced();
   TextureManager::flush(false);
}
