// Shapes intern their names, report through the console, take scratch
// memory from the frame allocator and load their textures as image
// resources, so this test program starts all of these once.
#include "console/consoleEnvironment.h"
#include "core/frameAllocator.h"
#include "core/resourceManager.h"
#include "dgl/gBitmap.h"
#include "dgl/textureManager.h"

namespace {

class ShapeEnvironment : public ConsoleEnvironment
{
public:
   void SetUp() override
   {
      FrameAllocator::init();
      TextureManager::create();
      ConsoleEnvironment::SetUp();
      registerBitmapResourceTypes(*ResourceMgr::getShared());
   }
   void TearDown() override
   {
      ResourceMgr::destroyShared();
      ConsoleEnvironment::TearDown();
      TextureManager::destroy();
      FrameAllocator::destroy();
   }
};

} // namespace

[[maybe_unused]] static ::testing::Environment* const sEnvironment =
    ::testing::AddGlobalTestEnvironment(new ShapeEnvironment);
