// The GUI's frame on a real OpenGL driver: a canvas of 500 controls, each a
// filled rectangle with a one-pixel border and a line of text, in a
// 1280 x 1024 window (the GUI viewport is 1280 x 800 of it), or in a
// 1280 x 800 one on a screen too small for that, drawn
//
//   - by the canvas (renderFrame: fitting, pre-render pass, the tree with a
//     clip rectangle per control, the cursor);
//   - by a plain immediate-mode OpenGL loop that draws the same rectangles,
//     outlines and glyph quads with glBegin/glEnd and sets its state once a
//     frame: the floor the canvas is measured against;
//
// and for each, frames per second, the drawing thread's CPU time per frame
// and OpenGL calls per frame (the canvas's counted through the render
// device's dispatch table, the loop's where it makes them).  The two take
// turns for five rounds and each keeps its best.
//
//   bench_gui_frame [SECONDS]
//
// It opens the game's window, so it needs a display (DISPLAY, with
// SDL_VIDEODRIVER=x11; docs/benchmarks.md) with room for a 1280 x 800 window at least;
// it reads the sample's fonts from the build folder.  With Mesa's llvmpipe, LP_NUM_THREADS=0 keeps rasterising on the
// drawing thread, so its CPU time is the whole cost.
#include "console/console.h"
#include "console/sim.h"
#include "core/resourceManager.h"
#include "dgl/gBitmap.h"
#include "dgl/gFont.h"
#include "dgl/textureManager.h"
#include "gui/core/guiCanvas.h"
#include "platformSDL/platformVideo.h"
#include "render/glDispatch.h"
#include "render/renderDevice.h"
#include "scenes/renderScenes.h"
#include "bench/benchFrames.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kColumns = 25;
constexpr int kRows = 20;
constexpr F32 kCellWidth = 1280.0f / kColumns;  // 51.2 canvas units
constexpr F32 kCellHeight = 40.0f;
/// The window's size: the first of kWindowSizes the screen allows.
constexpr S32 kWindowSizes[][2] = {{1280, 1024}, {1280, 800}};
S32 gWindowWidth = 0, gWindowHeight = 0;

/// A control that draws its profile's fill and border and a line of text.
class BenchLabelCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   std::string text;
   void onRender(Point2F offset, const RectF& updateRect) override
   {
      Parent::onRender(offset, updateRect);
      renderJustifiedText(offset, mBounds.extent, text.c_str());
   }
   DECLARE_CONOBJECT(BenchLabelCtrl);
};
IMPLEMENT_CONOBJECT(BenchLabelCtrl);

// --- the screen ---------------------------------------------------------------------------

struct Label
{
   RectF rect;  ///< canvas units
   std::string text;
};
std::vector<Label> gLabels;

void buildScreen()
{
   Con::evaluate("new GuiControlProfile(GuiDefaultProfile) { fontType = \"DejaVu Sans\";"
                 " fontSize = 14; fontColor = \"255 255 255 255\"; };"
                 "new GuiControlProfile(BenchLabelProfile) { opaque = true;"
                 " fillColor = \"40 60 120 255\"; border = 1;"
                 " borderColor = \"200 200 220 255\"; justify = center; };"
                 "Canvas.setContent(new GuiControl(BenchScreen));");
   GuiControl* screen = nullptr;
   Sim::findObject("BenchScreen", screen);
   GuiControlProfile* profile = nullptr;
   Sim::findObject("BenchLabelProfile", profile);
   for (int i = 0; i < kColumns * kRows; ++i)
   {
      BenchLabelCtrl* label = new BenchLabelCtrl;
      label->text = "Item " + std::to_string(i);
      label->setControlProfile(profile);
      label->registerObject();
      const RectF rect(F32(i % kColumns) * kCellWidth, F32(i / kColumns) * kCellHeight,
                       kCellWidth - 2.0f, kCellHeight - 2.0f);
      label->setBounds(rect);
      screen->addObject(label);
      gLabels.push_back({rect, label->text});
   }
   getCanvas()->setCursorON(false);
}

// --- the floor: the same pictures through glBegin/glEnd -------------------------------

struct GlyphQuad
{
   F32 x0, y0, x1, y1, s0, t0, s1, t1;
   U32 texture;  ///< OpenGL texture name of its page
};
std::vector<GlyphQuad> gGlyphs;

/// The glyph quads the canvas draws for the labels, laid out once.
void layOutGlyphs(GFont* font)
{
   for (const Label& label : gLabels)
   {
      const F32 width = F32(font->getTextWidth(label.text.c_str()));
      F32 penX = label.rect.point.x + (label.rect.extent.x - width) * 0.5f;
      const F32 top = label.rect.point.y + (label.rect.extent.y - font->getHeight()) * 0.5f;
      for (char c : label.text)
      {
         const GlyphInfo& g = font->getCharInfo(UTF16(U8(c)));
         if (g.sheetIndex >= 0 && g.width > 0)
         {
            const TextureObject* page = font->getTextureSheet(U32(g.sheetIndex)).getObject();
            const F32 tw = F32(page->texWidth), th = F32(page->texHeight);
            const F32 x = penX + g.xOrigin, y = top + font->getBaseline() - g.yOrigin;
            gGlyphs.push_back({x, y, x + g.width, y + g.height, g.texX / tw, g.texY / th,
                               (g.texX + g.width) / tw, (g.texY + g.height) / th,
                               getTextureGLName(page->handle)});
         }
         penX += g.xIncrement;
      }
   }
}

void drawFloor()
{
   U64 calls = 0;
   glDisable(GL_SCISSOR_TEST);
   glViewport(0, 0, gWindowWidth, gWindowHeight);
   glClearColor(0, 0, 0, 1);
   glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
   // The virtual space in the viewport, as the canvas maps it.
   const RectF v = Video::getGuiViewport();
   glViewport(GLint(v.point.x), GLint(gWindowHeight - v.point.y - v.extent.y), GLsizei(v.extent.x),
              GLsizei(v.extent.y));
   glMatrixMode(GL_PROJECTION);
   glLoadIdentity();
   glOrtho(0, 1280, 800, 0, 0, 1);
   glMatrixMode(GL_MODELVIEW);
   glLoadIdentity();
   glDisable(GL_CULL_FACE);
   glDisable(GL_DEPTH_TEST);
   glEnable(GL_BLEND);
   glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
   glDisable(GL_TEXTURE_2D);
   calls += 17;

   glBegin(GL_QUADS);
   for (const Label& l : gLabels)
   {
      const F32 x0 = l.rect.point.x, y0 = l.rect.point.y;
      const F32 x1 = x0 + l.rect.extent.x, y1 = y0 + l.rect.extent.y;
      glColor4ub(40, 60, 120, 255);
      glVertex2f(x0, y0);
      glVertex2f(x0, y1);
      glVertex2f(x1, y1);
      glVertex2f(x1, y0);
   }
   glEnd();
   glColor4ub(200, 200, 220, 255);
   for (const Label& l : gLabels)
   {
      const F32 x0 = l.rect.point.x, y0 = l.rect.point.y;
      const F32 x1 = x0 + l.rect.extent.x - 1, y1 = y0 + l.rect.extent.y - 1;
      glBegin(GL_LINE_LOOP);
      glVertex2f(x0, y0);
      glVertex2f(x0, y1);
      glVertex2f(x1, y1);
      glVertex2f(x1, y0);
      glEnd();
   }
   calls += 2 + gLabels.size() * 5 + 1 + gLabels.size() * 6;

   glEnable(GL_TEXTURE_2D);
   glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   glColor4ub(255, 255, 255, 255);
   U32 bound = 0;
   bool open = false;
   for (const GlyphQuad& q : gGlyphs)
   {
      if (q.texture != bound)
      {
         if (open)
            glEnd();
         glBindTexture(GL_TEXTURE_2D, q.texture);
         glBegin(GL_QUADS);
         open = true;
         bound = q.texture;
         calls += 2;
      }
      glTexCoord2f(q.s0, q.t0);
      glVertex2f(q.x0, q.y0);
      glTexCoord2f(q.s0, q.t1);
      glVertex2f(q.x0, q.y1);
      glTexCoord2f(q.s1, q.t1);
      glVertex2f(q.x1, q.y1);
      glTexCoord2f(q.s1, q.t0);
      glVertex2f(q.x1, q.y0);
      calls += 8;
   }
   if (open)
      glEnd();
   glDisable(GL_TEXTURE_2D);
   calls += 6;
   glFlush();
   gGLCalls += calls + 1;
   // The render device's idea of OpenGL's state is stale now.
   invalidateRenderState();
   invalidateMatrices();
}

void drawCanvas() { getCanvas()->renderFrame(false, false); }

} // namespace

int main(int argc, char** argv)
{
   const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
   // The sample's folder is the main folder: its fonts load from there.
   if (::chdir(GAME_SAMPLE_DIR) != 0)
   {
      std::fprintf(stderr, "bench_gui_frame: no sample folder at %s\n", GAME_SAMPLE_DIR);
      return 1;
   }
   openSceneWindow("bench_gui_frame");
   TextureManager::create();
   registerBitmapResourceTypes(*ResourceMgr::getShared());
   registerFontResourceType(*ResourceMgr::getShared());
   Con::setVariable("$fontPath", "fonts");
   for (const auto& size : kWindowSizes)
      if (Video::setScreenMode(size[0], size[1], 32, false) &&
          Video::getWindowSize() == Point2I(size[0], size[1]))
      {
         gWindowWidth = size[0];
         gWindowHeight = size[1];
         break;
      }
   if (!gWindowWidth)
   {
      const Resolution desktop = Video::getDesktopResolution();
      std::fprintf(stderr,
                   "bench_gui_frame: needs a 1280 x 800 window or larger; the screen is %d x %d\n",
                   desktop.w, desktop.h);
      return 1;
   }
   GuiCanvas* canvas = installCanvas();
   buildScreen();
   canvas->renderFrame(false, false);  // loads the font and fits the screen
   GuiControlProfile* profile = nullptr;
   Sim::findObject("BenchLabelProfile", profile);
   if (!profile || !profile->mFont)
   {
      std::fprintf(stderr, "bench_gui_frame: the font did not load\n");
      return 1;
   }
   layOutGlyphs(profile->mFont);

   startCountingGL();
   struct Path
   {
      const char* name;
      void (*draw)();
   };
   const Path paths[] = {
      {"canvas (renderFrame)", drawCanvas},
      {"glBegin/glEnd loop (the floor)", drawFloor},
   };
   std::printf("%d controls (fill, border, text; %zu glyphs) in %d x %d, viewport %g x %g (%s)\n",
               kColumns * kRows, gGlyphs.size(), gWindowWidth, gWindowHeight,
               Video::getGuiViewport().extent.x, Video::getGuiViewport().extent.y,
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
   FrameMeasure best[2];
   for (int round = 0; round < 5; ++round)
      for (int i = 0; i < 2; ++i)
      {
         const FrameMeasure m = measureFrames(seconds / 10, paths[i].draw);
         if (m.framesPerSecond > best[i].framesPerSecond)
            best[i] = m;
      }
   for (int i = 0; i < 2; ++i)
      std::printf("%-32s %8.1f frames/s %8.2f ms CPU/frame %8.0f OpenGL calls/frame\n",
                  paths[i].name, best[i].framesPerSecond, best[i].cpuMsPerFrame,
                  best[i].callsPerFrame);
   std::printf("canvas / floor: %.2f x the time a frame; the canvas's draws a frame: %.0f\n",
               best[1].framesPerSecond / best[0].framesPerSecond, best[0].drawsPerFrame);

   stopCountingGL();

   closeSceneWindow();
   return 0;
}
