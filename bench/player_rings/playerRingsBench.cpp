// The characters' marks in the 3-D view on a real OpenGL driver: 24
// fighters (client copies of the tests' man), each selected in a fight and
// with one billboard, drawing their two selection rings, their outline
// colour and their billboard (Player::renderRing and renderBillboards) a
// frame, against the same frame with nothing drawn (the view cleared): the
// difference is what the marks cost a frame.  No target: a figure only.
//
//   bench_player_rings [SECONDS]
//
// It opens the game's window, so it needs a display (DISPLAY, with
// SDL_VIDEODRIVER=x11; docs/benchmarks.md), and reads the sample's HUD textures from
// the build folder.  With Mesa's llvmpipe, LP_NUM_THREADS=0 keeps
// rasterising on the drawing thread, so its CPU time is the whole cost.
#include "bench/benchCharacters.h"
#include "bench/benchFrames.h"
#include "dgl/gBitmap.h"
#include "dgl/textureManager.h"
#include "sceneGraph/sceneState.h"
#include "scenes/renderScenes.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFighters = 24;
constexpr int kColumns = 6;

} // namespace

int main(int argc, char** argv)
{
   const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
   if (!std::getenv("DISPLAY"))
   {
      std::printf("bench_player_rings needs a display (DISPLAY and SDL_VIDEODRIVER=x11)\n");
      return 0;
   }
   if (::chdir(GAME_SAMPLE_DIR) != 0)
   {
      std::fprintf(stderr, "bench_player_rings: no sample folder at %s\n", GAME_SAMPLE_DIR);
      return 1;
   }
   openSceneWindow("bench_player_rings");
   TextureManager::create();
   registerBitmapResourceTypes(*ResourceMgr::getShared());

   PlayerData* data = makeManData("BenchRingData", [](PlayerData* d) {
      d->billboardTextureName[0] = StringTable->insert("dovik/data/billboards/white");
      d->billboardNodeOffset[0].set(0.0f, 0.0f, 2.2f);
      d->billboardScaleX[0] = d->billboardScaleZ[0] = 0.3f;
   });
   // Four rows of six, 6 to 24 units ahead, seen from 3 above.
   std::vector<Player*> servers, clients;
   for (int i = 0; i < kFighters; ++i)
   {
      const Point3F at(F32(i % kColumns - kColumns / 2) * 2.5f, 6.0f + F32(i / kColumns) * 6.0f, -3.0f);
      Player* server = placeCharacter(data, at);
      Player* client = new ClientCopy(server);
      client->setDataBlock(data);
      client->setTransform(server->getTransform());
      client->registerObject();
      client->setHitPoints(10, false);
      client->setRingMode(2);
      client->markAsSelected(true, i % 3 != 0);
      server->setShowSelectableHighlight(true);
      servers.push_back(server);
      clients.push_back(client);
   }
   if (!clients[0]->getRingTexture(Player::SelectRingOuter) || !data->billboardTextures[0])
   {
      std::fprintf(stderr, "bench_player_rings: the HUD textures are missing from %s\n", GAME_SAMPLE_DIR);
      return 1;
   }

   MatrixF view;
   SceneState state(nullptr, 1, -0.1, 0.1, -0.075, 0.075, 0.1, 200.0, RectI(0, 0, 800, 600),
                    Point3F(0.0f, 0.0f, 0.0f), Point3F(0.0f, 1.0f, 0.0f), view, 200.0f, 200.0f, ColorF(), 1.0f);
   auto marks = [&] {
      lookAlongY(200.0f);
      setDepthFunc(4);
      for (Player* client : clients)
      {
         client->renderRing(&state);
         client->renderBillboards(&state);
      }
   };
   auto empty = [&] {
      lookAlongY(200.0f);
      setDepthFunc(4);
   };

   startCountingGL();
   FrameMeasure best[2];
   const char* names[2] = {"24 rings and billboards", "empty view"};
   for (int round = 0; round < 5; ++round)
      for (int i = 0; i < 2; ++i)
      {
         const FrameMeasure m =
             i == 0 ? measureFrames(seconds / 10, marks) : measureFrames(seconds / 10, empty);
         if (m.framesPerSecond > best[i].framesPerSecond)
            best[i] = m;
      }
   stopCountingGL();
   std::printf("%s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
   for (int i = 0; i < 2; ++i)
      std::printf("%-24s %8.1f frames/s %8.3f ms CPU/frame %8.0f OpenGL calls/frame %6.0f draws/frame\n",
                  names[i], best[i].framesPerSecond, best[i].cpuMsPerFrame, best[i].callsPerFrame,
                  best[i].drawsPerFrame);
   const double marksMs = 1000.0 / best[0].framesPerSecond - 1000.0 / best[1].framesPerSecond;
   std::printf("the 24 fighters' marks: %.3f ms a frame (%.1f us a fighter), %.3f ms CPU, %.0f draws a frame\n",
               marksMs, marksMs * 1000.0 / kFighters, best[0].cpuMsPerFrame - best[1].cpuMsPerFrame,
               best[0].drawsPerFrame - best[1].drawsPerFrame);
   for (int i = 0; i < kFighters; ++i)
   {
      clients[size_t(i)]->deleteObject();
      servers[size_t(i)]->deleteObject();
   }
   closeSceneWindow();
   return 0;
}
