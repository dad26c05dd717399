// Any bytes as a script of the game's classes (scriptFuzz/scriptFuzz.h): the
// bytes choose datablocks, objects of every registered class with their
// fields, method calls with awkward argument counts and values, deletions
// (also from the objects' own callbacks and from timers) and steps of time;
// the script runs as scriptrun runs a file, on the engine started as the
// game starts it, and the world then advances frame by frame (32 ms each,
// the real clock pinned to the frames) for a second and then until no timed
// event is left or six seconds have passed.
//
// Every input starts from the same world: after each, the simulation is
// shut down as the game shuts down (every object, datablock and queued
// event goes, objects taken out of every group too), every script function
// the input defined is forgotten with the links its objects' names made,
// its variables are deleted, and the simulation and the scene start again.
//
// Environment:
//   GAME_FUZZ_SCRIPT_PRINT=1   print each script and its console output
//                              (to reproduce a saved input: the target with
//                              the file as its argument);
//   GAME_FUZZ_SCRIPT_REACH=N   the reach bits (scriptFuzz.h), "all" for all;
//   GAME_FUZZ_SCRIPT_LIST=1    print the registry and stop;
//   GAME_FUZZ_SCRIPT_HISTORY=D keep the last 64 inputs in folder D (D/00 ..
//                              D/63, D/last naming the newest), for a fault
//                              that needs what an earlier input left behind.
//
// An input that begins with the line "// fuzz_game_script" is not read as
// choices but run as the script it is: the seeds made from findings are
// such scripts, cut down to what the fault needs.
#include "scriptFuzz/scriptFuzz.h"

#include "app/demoGame.h"
#include "app/engineStartup.h"
#include "app/gameGlue.h"
#include "console/console.h"
#include "console/consoleNamespace.h"
#include "console/sim.h"
#include "console/simObject.h"
#include "console/simSet.h"
#include "core/resourceManager.h"
#include "editor/showTSCtrl.h"
#include "game/gameTSCtrl.h"
#include "game/shapeBase.h"
#include "platform/gameInterface.h"
#include "platform/platformNet.h"
#include "platform/platformSystem.h"
#include "platform/platformTime.h"
#include "shapes/shapeDesc.h"
#include "ts/tsShape.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_map>
#include <utility>

#ifndef GAME_FUZZ_CONTENT
#error "GAME_FUZZ_CONTENT names the folder of the shape descriptions"
#endif

namespace {

/// Game time an input may run after its script.
constexpr U32 TimeCap = 6000;
constexpr U32 MinTime = 1000;
constexpr U32 FrameStep = 32;

bool sPrint = false;
U32 sReach = 0;
scriptFuzz::Registry sRegistry;

void quiet(U32, const char*) {}

void printLine(U32, const char* text) { std::printf("%s\n", text); }

class FuzzGame : public DemoGame
{
public:
   S64 realClock = 0;

   void runFrame()
   {
      pinRealMilliseconds(realClock += FrameStep);
      drainLoopback();
      TimeEvent event = {{TimeEventType, sizeof(TimeEvent)}, FrameStep};
      postEvent(&event.header);
      processEvents();
   }
};

FuzzGame* sGame = nullptr;

/// The shapes the datablocks name, built from the descriptions beside this
/// file into the resource manager (no file is written).
void addShapes()
{
   for (U32 i = 0; i < scriptFuzz::ShapeFileCount; ++i)
   {
      const std::string path = scriptFuzz::ShapeFiles[i];
      const std::string base = path.substr(path.find('/') + 1, path.rfind('.') - path.find('/') - 1);
      std::ifstream file(std::string(GAME_FUZZ_CONTENT) + "/" + base + ".shape");
      std::stringstream text;
      text << file.rdbuf();
      std::string error;
      TSShape* shape = buildShapeFromText(text.str().c_str(), error);
      if (!shape)
      {
         std::fprintf(stderr, "fuzz_game_script: %s: %s\n", path.c_str(), error.c_str());
         std::abort();
      }
      shape->setPath(path.c_str());
      ResourceMgr::getShared()->add(shape);
   }
}

/// Every namespace's parent as the engine linked it at start-up.
std::unordered_map<Namespace*, std::pair<Namespace*, S32>> sEngineLinks;

void noteEngineLinks()
{
   for (Namespace* ns = Namespace::getFirst(); ns; ns = ns->mNext)
      sEngineLinks[ns] = {ns->mParent, ns->mRefCountToParent};
}

/// Forgets what the input did to the namespaces: every script function (none
/// is the engine's) and every link an object's name made, which outlives
/// the object when two objects of one name but different classes unlinked
/// it out of turn.  The entries stay in the namespaces' allocator; their
/// code goes.
void forgetScriptNamespaces()
{
   for (Namespace* ns = Namespace::getFirst(); ns; ns = ns->mNext)
   {
      auto engine = sEngineLinks.find(ns);
      ns->mParent = engine == sEngineLinks.end() ? nullptr : engine->second.first;
      ns->mRefCountToParent = engine == sEngineLinks.end() ? 0 : engine->second.second;
      Namespace::Entry** link = &ns->mEntryList;
      while (*link)
      {
         if ((*link)->mType == Namespace::Entry::ScriptFunctionType)
         {
            (*link)->clear();
            *link = (*link)->mNext;
         }
         else
            link = &(*link)->mNext;
      }
   }
   Namespace::invalidateLookupTables();
}

void startWorld()
{
   Sim::init();
   createGameWorld();
}

void start()
{
   sPrint = std::getenv("GAME_FUZZ_SCRIPT_PRINT") != nullptr;
   // Printed lines must be out before a crash ends the process.
   if (sPrint)
      std::setvbuf(stdout, nullptr, _IOLBF, 0);
   sReach = scriptFuzz::defaultReach();
   setDialogsInteractive(false);
   Con::addOutputListener(sPrint ? printLine : quiet);
   if (!startEngine())
      std::abort();
   startWorld();
   ShowTSCtrl::initViewer();
   GameTSCtrl::setCameraQueryFiller(fillCameraQuery);
   GameTSCtrl::setWorldDrawer(drawWorld);
   ShapeBase::setTranslucencyQuery(areTranslucentsOn);
   ShapeBase::setShadowStencilBitQuery(getWorldStencilBit);
   // A fatal assertion ends the run (a finding) instead of asking.
   Con::setBoolVariable("$FP::DisableAsserts", true);
   addShapes();
   sRegistry.build();
   noteEngineLinks();
   if (std::getenv("GAME_FUZZ_SCRIPT_LIST"))
   {
      sRegistry.print();
      std::fflush(stdout);
      std::_Exit(0);
   }
   sGame = new FuzzGame;
}

void runInput(const std::string& script)
{
   Con::evaluate(script.c_str(), false, "fuzz_game_script.cs");
   // At least a second, for what ghosting, triggers and bodies do by
   // themselves.
   SimTime next;
   for (U32 ran = 0; ran < TimeCap && (ran < MinTime || Sim::getNextEventTime(next));
        ran += FrameStep)
      sGame->runFrame();
}

/// A saved script (a seed made from a finding) runs as it is.
bool isScriptText(const uint8_t* data, size_t size)
{
   static const char mark[] = "// fuzz_game_script\n";
   return size >= sizeof(mark) - 1 && !std::memcmp(data, mark, sizeof(mark) - 1);
}

/// Objects a script took out of every group (SimSet::remove on their group)
/// are still registered, ticking and listed; the shutdown frees only the
/// tree under the root group, so they are put back there first, or they
/// would outlive the world they point into.
void adoptOrphans()
{
   SimGroup* root = Sim::getRootGroup();
   for (SimObjectId id = DataBlockObjectIdFirst; id < Sim::getNextObjectId(); ++id)
      if (SimObject* object = Sim::findObject(id); object && !object->getGroup())
         root->addObject(object);
}

void resetWorld()
{
   adoptOrphans();
   shutdownGameWorld();
   forgetScriptNamespaces();
   Con::deleteVariables("$fz*");
   startWorld();
}

} // namespace

/// GAME_FUZZ_SCRIPT_HISTORY: the input is kept before it runs.
void keepInHistory(const uint8_t* data, size_t size)
{
   static const char* folder = std::getenv("GAME_FUZZ_SCRIPT_HISTORY");
   static U32 count = 0;
   if (!folder)
      return;
   char path[1024];
   std::snprintf(path, sizeof(path), "%s/%02u", folder, count % 64);
   if (FILE* file = std::fopen(path, "wb"))
   {
      std::fwrite(data, 1, size, file);
      std::fclose(file);
   }
   std::snprintf(path, sizeof(path), "%s/last", folder);
   if (FILE* file = std::fopen(path, "w"))
   {
      std::fprintf(file, "%02u\n", count % 64);
      std::fclose(file);
   }
   ++count;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
   static bool started = (start(), true);
   (void)started;
   keepInHistory(data, size);
   const std::string script = isScriptText(data, size)
                                  ? std::string(reinterpret_cast<const char*>(data), size)
                                  : scriptFuzz::writeScript(sRegistry, data, size, sReach);
   if (sPrint)
      std::printf("--- script\n%s--- output\n", script.c_str());
   runInput(script);
   resetWorld();
   if (sPrint)
      std::fflush(stdout);
   return 0;
}
