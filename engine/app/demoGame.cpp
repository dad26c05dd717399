// DemoGame's main operation, game initialisation, main script, shutdown and
// the script functions of the frame loop.
//
// The engine's services start and stop through the sequence it shares with
// the script tools (engineStartup.h); the game comes up after them and goes
// before them, "onExit" first.
#include "app/demoGame.h"

#include "app/engineStartup.h"
#include "app/gameGlue.h"
#include "audio/soundSystem.h"
#include "console/console.h"
#include "console/consoleTypes.h"
#include "console/gamePath.h"
#include "console/sim.h"
#include "console/simSet.h"
#include "core/fileStream.h"
#include "core/iTickable.h"
#include "dgl/materialPropertyMap.h"
#include "dgl/textureManager.h"
#include "editor/showTSCtrl.h"
#include "game/combat/playtestLog.h"
#include "game/presentation/presentationManager.h"
#include "gui/core/guiCanvas.h"
#include "platform/platform.h"
#include "platform/platformAssert.h"
#include "platform/platformFile.h"
#include "platform/platformNet.h"
#include "platform/platformSystem.h"
#include "platform/platformTime.h"
#include "platformSDL/platformInit.h"
#include "platformSDL/actionMap.h"
#include "platformSDL/platformInput.h"
#include "render/toonShader.h"
#include "sceneGraph/decalManager.h"
#include "sceneGraph/pathManager.h"
#include "sceneGraph/sceneGraph.h"
#include "sim/moveManager.h"
#include "sim/netInterface.h"
#include "ts/detailLevelCache.h"
#include "ts/tsShape.h"

#include <cstdlib>

MainLoopState gMainLoop;

namespace {

/// Object type bits published to script as $TypeMasks:: variables.
const struct
{
   const char* name;
   S32 value;
} TypeMasks[] = {
   {"$TypeMasks::StaticObjectType", 1},
   {"$TypeMasks::EnvironmentObjectType", 2},
   {"$TypeMasks::TerrainObjectType", 4},
   {"$TypeMasks::InteriorObjectType", 8},
   {"$TypeMasks::WaterObjectType", 16},
   {"$TypeMasks::TriggerObjectType", 32},
   {"$TypeMasks::MarkerObjectType", 64},
   {"$TypeMasks::GameBaseObjectType", 1024},
   {"$TypeMasks::ShapeBaseObjectType", 2048},
   {"$TypeMasks::CameraObjectType", 4096},
   {"$TypeMasks::StaticShapeObjectType", 8192},
   {"$TypeMasks::PlayerObjectType", 0x4000},
   {"$TypeMasks::ItemObjectType", 0x8000},
   {"$TypeMasks::VehicleObjectType", 0x10000},
   {"$TypeMasks::VehicleBlockerObjectType", 0x20000},
   {"$TypeMasks::ProjectileObjectType", 0x40000},
   {"$TypeMasks::ExplosionObjectType", 0x80000},
   {"$TypeMasks::CorpseObjectType", 0x100000},
   {"$TypeMasks::DebrisObjectType", 0x400000},
   {"$TypeMasks::PhysicalZoneObjectType", 0x800000},
   {"$TypeMasks::StaticTSObjectType", 0x1000000},
   {"$TypeMasks::StaticRenderedObjectType", 0x4000000},
   {"$TypeMasks::DamagableItemObjectType", 0x8000000},
   {"$TypeMasks::InteriorMapObjectType", 256},
};

void publishCommandLine(int argc, const char** argv)
{
   Con::setIntVariable("Game::argc", argc);
   for (int i = 0; i < argc; ++i)
      Con::setVariable(formatAssertText("Game::argv%d", i), argv[i]);
}

/// The material scripts' mappings go into this one object.
void createMaterialPropertyMap()
{
   MaterialPropertyMap* map = new MaterialPropertyMap;
   map->registerObject("MaterialPropertyMap");
   Sim::getRootGroup()->addObject(map);
}

void destroyScene();

void createScene()
{
   // A start-up that ends the process at once (no usable display) leaves no
   // shutdown to take the scene's own objects out of the containers before
   // the containers themselves go at exit.
   static const bool destroyedAtExit = std::atexit(destroyScene) == 0;
   (void)destroyedAtExit;

   gClientSceneGraph = new SceneGraph(true);
   // What is rendered is lit by the client scene's lights.
   setToonLightManager(&gClientSceneGraph->getLightManager());
   gClientSceneRoot = new SceneRoot;
   gClientSceneGraph->addObjectToScene(gClientSceneRoot);
   gServerSceneGraph = new SceneGraph(false);
   gServerSceneRoot = new SceneRoot;
   gServerSceneGraph->addObjectToScene(gServerSceneRoot);

   gDecalManager = new DecalManager;
   gClientContainer.addObject(gDecalManager);
   gClientSceneGraph->addObjectToScene(gDecalManager);
}

void destroyScene()
{
   if (gDecalManager)
   {
      gClientSceneGraph->removeObjectFromScene(gDecalManager);
      gClientContainer.removeObject(gDecalManager);
   }
   if (gClientSceneRoot)
      gClientSceneGraph->removeObjectFromScene(gClientSceneRoot);
   if (gServerSceneRoot)
      gServerSceneGraph->removeObjectFromScene(gServerSceneRoot);
   delete gClientSceneRoot;
   delete gServerSceneRoot;
   setToonLightManager(nullptr);
   delete gClientSceneGraph;
   delete gServerSceneGraph;
   delete gDecalManager;
   gClientSceneRoot = gServerSceneRoot = nullptr;
   gClientSceneGraph = gServerSceneGraph = nullptr;
   gDecalManager = nullptr;
}

} // namespace

DemoGame::DemoGame() = default;

int DemoGame::main(int argc, const char** argv)
{
   if (!startEngine())
      return 0;
   publishCommandLine(argc, argv);

   // A game that cannot start still shuts down in order; its failure is the
   // program's result.
   int result = 0;
   if (initGame())
   {
      while (isRunning())
      {
         drainLoopback();
         pumpPlatformEvents();
         // During playback the journal's recorded frame stands in for the
         // real clock.
         if (isJournalReading())
            queueJournalFrame();
         else
            postTimeEvent();
         processEvents();
      }
   }
   else
   {
      alertDialog("Error", "Failed to initialize game, shutting down.");
      result = 1;
   }

   shutdownGame();
   shutdownEngine();
   return result;
}

bool DemoGame::initGame()
{
   Con::setFloatVariable("Video::texResidentPercentage", -1.0f);
   Con::setIntVariable("Video::textureCacheMisses", -1);

   Con::addVariable("timeScale", TypeF32, &gMainLoop.timeScale);
   Con::addVariable("timeAdvance", TypeS32, &gMainLoop.timeAdvance);
   Con::addVariable("frameSkip", TypeS32, &gMainLoop.frameSkip);
   Con::addVariable("editingMission", TypeBool, &gMainLoop.editingMission);

   for (const auto& mask : TypeMasks)
      Con::setIntVariable(mask.name, mask.value);

   registerSoundPreferences();
   NetInterface::initVariables();
   initGameGlue();
   ShowTSCtrl::initViewer();
   MoveManager::init();
   Sim::init();
   createMaterialPropertyMap();

   // The global map: offered every input before anything else.
   ActionMap* globalMap = new ActionMap;
   globalMap->registerObject("GlobalActionMap");
   Sim::getActionMapGroup()->addObject(globalMap);
   Sim::getActiveActionMapSet()->pushObject(globalMap);

   createGameWorld();
   return runMainScript();
}

bool runMainScript()
{
   FileStream* stream = new FileStream;
   // The version word is not checked here: the code block's reader refuses
   // what it cannot load.
   U32 version;
   if (!stream->open("main.cs.dso", FileStream::ModeRead) || !stream->read(&version))
   {
      delete stream;
      return false;
   }
   return Con::runCompiledScript(stream, "main.cs");
}

void createGameWorld()
{
   createScene();
   gDetailLevelCache = new DetailLevelCache;
   PathManager::create();
}

void shutdownGameWorld()
{
   PathManager::destroy();
   delete gDetailLevelCache;
   gDetailLevelCache = nullptr;
   Sim::shutdown();
   // Effects let go by objects the simulation just deleted (a prop's light)
   // wait for a frame that will not come: they leave the scene now.
   ITickable::processDeleteList();
   // Every reference the manager holds has cleared itself with the objects.
   GuiPresentationManager::destroyInstance();
   destroyScene();
}

void shutdownGame()
{
   Con::executef("onExit");
   playtestEnd();
   shutdownGameWorld();
}

void DemoGame::killTextures()
{
   TextureManager::killDeviceResources();
   TextureManager::zombify();
}

void DemoGame::resurrectTextures()
{
   TextureManager::resurrect();
   TextureManager::resurrectDeviceResources();
}

void DemoGame::invalidateCanvas()
{
   if (GuiCanvas* canvas = getCanvas())
      canvas->resetUpdateRegions();
}

// --- script functions ----------------------------------------------------------

ConsoleFunction(lockMouse, void, 2, 2, "lockMouse(grab)") { lockMouseInput(strToBool(argv[1])); }

ConsoleFunction(setNetPort, bool, 2, 2, "setNetPort(port)")
{
   loopbackOpenPort(U16(strToInt(argv[1])));
   return true;
}

ConsoleFunction(saveJournal, void, 2, 2, "saveJournal(fileName)")
{
   // The journal is written by the platform below the resource layer: the
   // write rule is applied here.
   if (!isWritablePath(argv[1]))
   {
      Con::reportOutsidePath("saveJournal", argv[1]);
      return;
   }
   if (Game)
      Game->startJournalRecording(argv[1]);
}

ConsoleFunction(playJournal, void, 2, 3, "playJournal(fileName, [break])")
{
   if (Game)
      Game->startJournalPlayback(argv[1], argc > 2 && strToBool(argv[2]));
}

ConsoleFunction(setShapeTexturePath, void, 2, 2, "setShapeTexturePath(path)")
{
   TSShape::setTexturePath(argv[1]);
}

ConsoleFunction(doContextCycle, void, 0, 0, "doContextCycle()")
{
   if (Game)
   {
      Game->killTextures();
      Game->resurrectTextures();
   }
}

ConsoleFunction(getSimTime, S32, 1, 1, "getSimTime()") { return S32(Sim::getCurrentTime()); }

ConsoleFunction(getRealTime, S32, 1, 1, "getRealTime()") { return S32(getRealMilliseconds()); }

ConsoleFunction(IsControllerIdle, bool, 1, 1, "IsControllerIdle()")
{
   DemoGame* game = dynamic_cast<DemoGame*>(Game);
   if (!game)
      return false;
   return getVirtualMilliseconds() - game->getLastInputTime() > 29999;
}
