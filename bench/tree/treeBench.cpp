// bench_tree: the tree view's object rows.
//
// Open: GuiTreeViewCtrl::open of a group of N plain objects with the group's
// row open, so the first build makes N rows.  Rebuild: 100 periodic
// rebuilds of those rows (the work done every refreshRate + 1 frames), each
// checking every member against the objects already shown.  Sizes 1250 to
// 10000 show whether the time grows linearly with the member count.
//
// Peer: FLTK 1.3's Fl_Tree adding the same 5000 items and redrawing them
// (Fl_Tree draws and lays out every open item in its draw) 100 times in a
// shown window; it needs a display (DISPLAY; under Xvfb in the test
// machine, docs/benchmarks.md) and is skipped without one.  The timing starts only
// after the window's first exposure drew the tree and a read-back of its
// pixels finds the rows' text, and every timed redraw must reach the
// tree's draw.  Target: a rebuild no slower than the peer's redraw of the
// same rows, and linear growth.
//
//   bench_tree [ROUNDS]
#include "../../tests/gui/headlessGui.h"

#include "console/simSet.h"
#include "gui/containers/guiTreeViewCtrl.h"

#include <FL/Fl.H>
#include <FL/Fl_Tree.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

/// A tree that measures its rows with the profile's font without waking.
class BenchTree : public GuiTreeViewCtrl
{
public:
   void holdFont(GuiControlProfile* profile) { holdProfileFont(profile, mFont); }
};

double msSince(std::chrono::steady_clock::time_point start)
{
   return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
       .count();
}

/// Fl_Tree counting its draws.
class CountingTree : public Fl_Tree
{
public:
   using Fl_Tree::Fl_Tree;
   int draws = 0;
   void draw() override
   {
      Fl_Tree::draw();
      draws++;
   }
};

/// Dark pixels (text) in the window's top rows, read back from the screen.
int darkPixels(Fl_Window& window, int width, int height)
{
   window.make_current();
   uchar* pixels = fl_read_image(nullptr, 0, 0, width, height);
   if (!pixels)
      return 0;
   int dark = 0;
   for (int i = 0; i < width * height; ++i)
      if (pixels[3 * i] + pixels[3 * i + 1] + pixels[3 * i + 2] < 3 * 96)
         dark++;
   delete[] pixels;
   return dark;
}

struct Timing
{
   double openMs, rebuildMs;
   size_t rows;
};

Timing measure(GuiControlProfile* profile, U32 members, int rounds)
{
   SimGroup* group = new SimGroup;
   group->registerObject();
   for (U32 i = 0; i < members; ++i)
   {
      SimObject* object = new SimObject;
      object->registerObject();
      group->addObject(object);
   }
   group->setExpanded(true);

   BenchTree* tree = new BenchTree;
   tree->registerObject();
   tree->setControlProfile(profile);
   tree->holdFont(profile);
   auto start = std::chrono::steady_clock::now();
   tree->open(group, true, false);
   const double openMs = msSince(start);
   start = std::chrono::steady_clock::now();
   for (int i = 0; i < rounds; ++i)
      tree->buildVisibleTree(false);
   const Timing timing{openMs, msSince(start) / rounds, tree->getVisibleItems().size()};
   tree->deleteObject();
   group->deleteObject();
   return timing;
}

} // namespace

int main(int argc, char** argv)
{
   const int rounds = argc > 1 ? std::atoi(argv[1]) : 100;
   GuiControlProfile* profile = startHeadlessGui([](int c) { return 5 + c % 7; }, 14);
   // The rows are built only while the profile is in use.
   profile->incRefCount();

   double rebuild5000 = 0;
   for (U32 members : {1250u, 2500u, 5000u, 10000u})
   {
      const Timing t = measure(profile, members, rounds);
      std::printf("group of %5u: open %.3f ms, rebuild %.3f ms (%zu rows, %.1f ns a row)\n",
                  members, t.openMs, t.rebuildMs, t.rows, t.rebuildMs * 1e6 / double(t.rows));
      if (members == 5000)
         rebuild5000 = t.rebuildMs;
   }

   if (!std::getenv("DISPLAY"))
   {
      std::printf("Fl_Tree: skipped (no DISPLAY)\n");
      return 0;
   }
   Fl_Window window(400, 800);
   CountingTree tree(0, 0, 400, 800);
   window.end();
   window.show();
   auto start = std::chrono::steady_clock::now();
   for (int i = 0; i < 5000; ++i)
      tree.add(("group/" + std::to_string(4100 + i) + ": SimObject").c_str());
   const double addMs = msSince(start);
   // Nothing is drawn until the window is mapped and exposed: wait for the
   // tree's first draw, then check that its rows reached the screen.
   for (int i = 0; i < 100 && !tree.draws; ++i)
      Fl::wait(0.05);
   const int dark = tree.draws ? darkPixels(window, 400, 200) : 0;
   if (dark < 200)
   {
      std::printf("Fl_Tree: not timed, its window shows no rows (%d draws, %d text pixels)\n",
                  tree.draws, dark);
      return 1;
   }
   const int drawsBefore = tree.draws;
   start = std::chrono::steady_clock::now();
   for (int i = 0; i < rounds; ++i)
   {
      tree.redraw();
      Fl::flush();
   }
   const double redrawMs = msSince(start) / rounds;
   if (tree.draws - drawsBefore != rounds)
   {
      std::printf("Fl_Tree: %d of %d redraws drew\n", tree.draws - drawsBefore, rounds);
      return 1;
   }
   std::printf("Fl_Tree: adding 5000 items %.3f ms, a redraw %.3f ms (%d text pixels read back; "
               "our rebuild / its redraw %.2f)\n",
               addMs, redrawMs, dark, rebuild5000 / redrawMs);
   return 0;
}
