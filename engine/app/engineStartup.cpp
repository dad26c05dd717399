/*
 * Brings the engine's services up and takes them down again, as two ordered lists that have to be
 * kept in step by hand. Only the network device can stop a start-up: it is tried before the other
 * steps, so a failure returns before any of them has run.
 */
#include "app/engineStartup.h"

#include "game/presentation/presentationManager.h"

#include "console/console.h"
#include "core/archiveMgr.h"
#include "core/frameAllocator.h"
#include "core/resourceManager.h"
#include "core/stringTable.h"
#include "dgl/gBitmap.h"
#include "dgl/gFont.h"
#include "dgl/textureManager.h"
#include "platform/platformAssert.h"
#include "platform/platformNet.h"
#include "platform/platformSystem.h"
#include "physics/vode.h"
#include "platformSDL/platformInit.h"
#include "platformSDL/platformRedBook.h"
#include "render/loadingScreen.h"
#include "render/shader.h"
#include "sim/netStringTable.h"
#include "ts/tsShape.h"
#include "ts/tsShapeInstance.h"

bool startEngine()
{
   if (!initLoopback())
   {
      alertDialog("Network Error", "Unable to initialize the network... aborting.");
      return false;
   }
   installAssertSink();

   FrameAllocator::init();
   StringTable::create();
   TextureManager::create();
   // The file types are registered before the later steps run, so a resource they load can find
   // its type.
   registerBitmapResourceTypes(*ResourceMgr::getShared());
   registerFontResourceType(*ResourceMgr::getShared());
   TSShape::registerResourceType(*ResourceMgr::getShared());

   Con::init();
   NetStringTable::create();

   initProcessor();
   initMath();
   initPlatform();
   installShaderHooks();
   installPresentationHooks();
   TSShapeInstance::initStatics();
   installLoadingScreen();
   vode::init();
   return true;
}

void shutdownEngine()
{
   vode::shutdown();
   // Only the entries go here, while textures, console and strings are still up; the manager
   // itself lasts until after the console's shutdown.
   if (ResourceMgr* resources = ResourceMgr::getShared())
      resources->clear();
   RedBook::destroy();
   TSShapeInstance::destroyStatics();
   shutdownPlatform();
   NetStringTable::destroy();
   Con::shutdown();
   ResourceMgr::destroyShared();
   ArchiveMgr::destroyShared();
   TextureManager::destroy();
   FrameAllocator::destroy();
   shutdownLoopback();
   StringTable::destroy();
   destroyAssertSink();
}
