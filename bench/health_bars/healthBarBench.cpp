// The combat HUD's health bars on a real OpenGL driver: a canvas frame with
// 24 GuiHealthBars (4 columns of 6, 320 x 100 units each), every one bound
// to a fighter and drawing its border, background, fill, hit-point label
// and two status icons, against the same frame with the 24 bars unbound
// (they then draw as plain controls, which here draw nothing): the
// difference is what the bars cost a frame.  No target: a figure only.
//
//   bench_health_bars [SECONDS]
//
// It opens the game's window, so it needs a display (DISPLAY, with
// SDL_VIDEODRIVER=x11; docs/benchmarks.md); it reads the sample's fonts from the build
// folder.  With Mesa's llvmpipe, LP_NUM_THREADS=0 keeps rasterising on the
// drawing thread, so its CPU time is the whole cost.
#include "console/console.h"
#include "console/sim.h"
#include "core/resourceManager.h"
#include "dgl/gBitmap.h"
#include "dgl/gFont.h"
#include "dgl/textureManager.h"
#include "game/combat/guiHealthBar.h"
#include "game/player.h"
#include "gui/core/guiCanvas.h"
#include "platformSDL/platformVideo.h"
#include "scenes/renderScenes.h"
#include "bench/benchCharacters.h"
#include "bench/benchFrames.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kBars = 24;
constexpr int kColumns = 4;

std::vector<GuiHealthBar*> gBars;
std::vector<Player*> gFighters;

void buildScreen()
{
   Con::evaluate("new GuiControlProfile(GuiDefaultProfile) { fontType = \"DejaVu Sans\";"
                 " fontSize = 14; fontColor = \"255 255 255 255\"; };"
                 "Canvas.setContent(new GuiControl(BenchScreen));");
   GuiControl* screen = nullptr;
   Sim::findObject("BenchScreen", screen);
   GuiControlProfile* profile = nullptr;
   Sim::findObject("GuiDefaultProfile", profile);
   makeManData("BenchFighterData", [](PlayerData*) {});
   for (int i = 0; i < kBars; ++i)
   {
      // Maxima from 100 to 9,300, some damaged, each with a buff and bleeding.
      char name[32];
      std::snprintf(name, sizeof(name), "BenchFighter%d", i);
      Con::evaluatef("new Player(%s) { dataBlock = BenchFighterData; }; %s.setHPMaxBonus(%d);"
                     "%s.setHitPoints(%d); %s.addDamageBuff(%d, 100); %s.numBleedEffects = 1;",
                     name, name, i * 400, name, 50 + i * 300, name, i % 2 ? 5 : -5, name);
      Player* fighter = dynamic_cast<Player*>(Sim::findObject(name));
      if (!fighter)
      {
         std::fprintf(stderr, "bench_health_bars: no fighter\n");
         std::exit(1);
      }
      gFighters.push_back(fighter);

      GuiHealthBar* bar = new GuiHealthBar;
      bar->setControlProfile(profile);
      bar->registerObject();
      bar->setBounds(RectF(F32(i % kColumns) * 320.0f, F32(i / kColumns) * 100.0f + 40.0f, 300.0f, 60.0f));
      bar->drawCentre.set(0.2f, 0.6f);
      bar->meterLengthMin = 40.0f;
      bar->meterBorder = 2.0f;
      bar->statusIconSize.set(20.0f, 20.0f);
      bar->setDataField(StringTable->insert("posAttackIcon"), nullptr, "dovik/data/particles/glow");
      bar->setDataField(StringTable->insert("negAttackIcon"), nullptr, "dovik/data/particles/glow");
      screen->addObject(bar);
      gBars.push_back(bar);
   }
   getCanvas()->setCursorON(false);
}

void bindBars(bool bound)
{
   for (int i = 0; i < kBars; ++i)
      gBars[size_t(i)]->setControlObject(bound ? gFighters[size_t(i)] : nullptr);
}

void drawBound() { getCanvas()->renderFrame(false, false); }

} // namespace

int main(int argc, char** argv)
{
   const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
   if (::chdir(GAME_SAMPLE_DIR) != 0)
   {
      std::fprintf(stderr, "bench_health_bars: no sample folder at %s\n", GAME_SAMPLE_DIR);
      return 1;
   }
   openSceneWindow("bench_health_bars");
   TextureManager::create();
   registerBitmapResourceTypes(*ResourceMgr::getShared());
   registerFontResourceType(*ResourceMgr::getShared());
   Con::setVariable("$fontPath", "fonts");
   if (!Video::setScreenMode(1280, 800, 32, false))
   {
      std::fprintf(stderr, "bench_health_bars: needs a 1280 x 800 window\n");
      return 1;
   }
   GuiCanvas* canvas = installCanvas();
   buildScreen();
   bindBars(true);
   canvas->renderFrame(false, false);  // loads the font, fits the screen, first easing frame

   startCountingGL();
   FrameMeasure best[2];
   const char* names[2] = {"24 bars bound", "24 bars unbound (plain)"};
   for (int round = 0; round < 5; ++round)
      for (int i = 0; i < 2; ++i)
      {
         bindBars(i == 0);
         const FrameMeasure m = measureFrames(seconds / 10, drawBound);
         if (m.framesPerSecond > best[i].framesPerSecond)
            best[i] = m;
      }
   stopCountingGL();
   std::printf("%s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
   for (int i = 0; i < 2; ++i)
      std::printf("%-26s %8.1f frames/s %8.3f ms CPU/frame %8.0f OpenGL calls/frame %6.0f draws/frame\n",
                  names[i], best[i].framesPerSecond, best[i].cpuMsPerFrame, best[i].callsPerFrame,
                  best[i].drawsPerFrame);
   const double barsMs = 1000.0 / best[0].framesPerSecond - 1000.0 / best[1].framesPerSecond;
   std::printf("the 24 bars: %.3f ms a frame (%.1f us a bar), %.0f draws a frame\n", barsMs,
               barsMs * 1000.0 / kBars, best[0].drawsPerFrame - best[1].drawsPerFrame);
   closeSceneWindow();
   return 0;
}
