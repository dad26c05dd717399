// Markup text drawn in the game's window on the build's Xvfb and read back
// where its layout puts each run: tag colours, the shadow, the strike line,
// link colours and underline, the selection band and the ellipsis; and the
// colour tag of a bubble's text.
//
// The font has a fixed advance: every glyph is a solid block 10 units wide
// and 12 high from the top of its 16-high line (baseline 12), so a glyph
// shows its colour over its whole block, and what is drawn below the
// baseline (underline, shadow) or through the glyphs (strike) is seen on its
// own.  One canvas unit is 0.625 pixels; the points read lie at least a
// pixel inside or outside what is drawn.  The control's text starts 1 unit
// right of the control.

#include "canvasWindowFixture.h"

#include "gui/markup/guiBubbleTextCtrl.h"
#include "gui/markup/guiMLTextCtrl.h"

#include <string>
#include <vector>

namespace {

const Rgb Black{0, 0, 0}, Text{200, 200, 200}, Link{0, 0, 200}, LinkPressed{0, 200, 0},
   Band{90, 90, 90}, TextOnBand{250, 250, 0}, Red{255, 0, 0}, Blue{0, 0, 255},
   Shadow{0, 170, 0}, Strike{255, 0, 255};

/// A point of a laid-out run: dx from the run's left (or, with fromEnd,
/// from the end of the glyphs it keeps), dy from its top.
struct Probe
{
   int run;  ///< index among all runs, line by line
   F32 dx, dy;
   Rgb expected;
   bool fromEnd = false;
};

struct MarkupWindow : CanvasWindowFixture
{
   void SetUp() override
   {
      SKIP_WITHOUT_DISPLAY();
      CanvasWindowFixture::SetUp();
      cachePage("solid.png", 16, 16, 255);
      mountFonts({{"Fixed 10.fnt", fontDescriptor("Fixed", 10, 0, 16, 12, {"solid.png"},
                                                  fixedAdvanceGlyphs(12))}});
      run("new GuiControlProfile(GuiDefaultProfile) { fontType = \"Fixed\"; fontSize = 10; };"
          "new GuiControlProfile(Black) { opaque = true; fillColor = \"0 0 0 255\"; };"
          "new GuiControlProfile(MLProfile) { fontType = \"Fixed\"; fontSize = 10;"
          "  fontColor = \"200 200 200\"; fontColorLink = \"0 0 200\";"
          "  fontColorLinkHL = \"0 200 0\"; fillColorHL = \"90 90 90\";"
          "  fontColorHL = \"250 250 0\"; canHaveFocus = true; };"
          "Canvas.cursorOff();");
   }

   /// The canvas point of a probe in the runs of a laid-out control.
   static Point2F where(const GuiMLTextCtrl& text, const Probe& probe)
   {
      int index = 0;
      for (const auto* line = text.getLines(); line; line = line->next)
         for (const auto* run = line->runs; run; run = run->next, ++index)
            if (index == probe.run)
            {
               const Point2F corner = text.localToGlobalCoord(Point2F(1, 0));
               const F32 end = probe.fromEnd ? F32(10 * run->length) : 0;
               return corner + Point2F(run->x + end + probe.dx, run->y + probe.dy);
            }
      ADD_FAILURE() << "no run " << probe.run;
      return Point2F(0, 0);
   }

   /// Draws a frame and reads each probe's pixel back.
   void expectProbes(const GuiMLTextCtrl& text, const std::vector<Probe>& probes,
                     const std::string& name)
   {
      canvas->renderFrame(false, true);
      const std::vector<U8> pixels = readWindow();
      for (const Probe& probe : probes)
      {
         const Point2F p = where(text, probe);
         EXPECT_EQ(canvasPixel(pixels, p.x, p.y), probe.expected)
            << name << ": run " << probe.run << (probe.fromEnd ? " end" : "") << " + ("
            << probe.dx << ", " << probe.dy << ")";
      }
   }
};

/// A press (and a drag) at text positions of the first run, as the mouse
/// would give them; a press alone leaves a link pressed.
void mouse(GuiMLTextCtrl& text, int from, int to)
{
   auto event = [&](int position) {
      GuiEvent e;
      e.mousePoint = text.localToGlobalCoord(Point2F(1 + 10 * position + 1, 6));
      return e;
   };
   text.onMouseDown(event(from));
   if (to != from)
   {
      text.onMouseDragged(event(to));
      text.onMouseUp(event(to));
   }
}

} // namespace

TEST_F(MarkupWindow, RunsShowTheirColoursAndEffectsWhereTheyAreLaidOut)
{
   struct Case
   {
      const char* name;
      std::string markup;
      int pressFrom, pressTo;  ///< -1: no press
      std::vector<Probe> probes;
   };
   const std::vector<Case> cases = {
      {"colour tags",
       "ab<color:ff0000>cd<color:0000ff>ef",
       -1, -1,
       {{0, 5, 6, Text}, {1, 5, 6, Red}, {1, 15, 6, Red}, {2, 5, 6, Blue}, {2, 15, 6, Blue},
        {2, 3, 6, Black, true}, {1, 5, 14, Black}}},
      // The shadow goes 6 right and 3 down, under the text.
      {"shadow",
       "<color:ff0000><shadow:6:3><shadowcolor:00aa00>x",
       -1, -1,
       {{0, 5, 6, Red}, {0, 13, 6, Shadow}, {0, 8, 13.5f, Shadow}, {0, 2, 13.5f, Black},
        {0, 19, 6, Black}}},
      // A 3-pixel line through the middle of the font size, 5 units past
      // both ends of the text.
      {"strike colour",
       "ab <strikecolor:ff00ff><strike:3>cd",
       -1, -1,
       {{1, 5, 5, Strike}, {1, 15, 5, Strike}, {1, 5, 10, Text}, {1, 2, 5, Strike, true},
        {1, 2, 9, Black, true}, {1, -3, 5, Strike}, {0, 5, 5, Text}}},
      // The underline lies 2 below the baseline, as wide as the link's text.
      {"link and underline",
       "<a:go>ab</a> c",
       -1, -1,
       {{0, 5, 6, Link}, {0, 5, 14, Link}, {0, 15, 14, Link}, {0, 4, 14, Black, true},
        {1, 15, 6, Text}, {1, 15, 14, Black}}},
      {"pressed link",
       "<a:go>ab</a>",
       0, 0,
       {{0, 5, 6, LinkPressed}, {0, 15, 14, LinkPressed}}},
      {"game link",
       "<a:gamelink42>ab</a>",
       -1, -1,
       {{0, 5, 6, Link}, {0, 5, 14, Black}}},
      // Dragging from 1 to 3 selects "bc": the band lies under those
      // glyphs, down to the bottom of the line, in the highlight colours.
      {"selection band",
       "abcde",
       1, 3,
       {{0, 5, 6, Text}, {0, 5, 14, Black}, {0, 15, 6, TextOnBand}, {0, 15, 14, Band},
        {0, 25, 14, Band}, {0, 35, 6, Text}, {0, 35, 14, Black}}},
      // Cut at the clip with "..." (three 10-wide dots) right after the text
      // kept; nothing of the cut text after them.
      {"ellipsis",
       "<clip:50>abcdefghij",
       -1, -1,
       {{0, 5, 6, Text}, {0, 5, 6, Text, true}, {0, 25, 6, Text, true},
        {0, 35, 6, Black, true}, {0, 45, 6, Black, true}}},
   };
   for (const Case& c : cases)
   {
      run("Canvas.setContent(new GuiControl(Screen) { Profile = Black;"
          " new GuiMLTextCtrl(Markup) { Profile = MLProfile; Position = \"160 160\";"
          " Extent = \"400 16\"; }; });");
      auto* text = dynamic_cast<GuiMLTextCtrl*>(Sim::findObject("Markup"));
      ASSERT_NE(text, nullptr);
      text->setText(c.markup.c_str(), U32(c.markup.size()));
      text->reflow();
      if (c.pressFrom >= 0)
         mouse(*text, c.pressFrom, c.pressTo);
      expectProbes(*text, c.probes, c.name);
      run("Screen.delete();");
   }
}

TEST_F(MarkupWindow, ABubblesTextShowsItsColourTag)
{
   run("new GuiControlProfile(GuiModelessDialogProfile) { modal = false; };"
       "new GuiControlProfile(GuiBubblePopupProfile) { opaque = true; fillColor = \"0 0 0 255\"; };"
       "new GuiControlProfile(GuiBubbleTextProfile) { fontType = \"Fixed\"; fontSize = 10;"
       "  fontColor = \"200 200 200\"; };"
       "Canvas.setContent(new GuiControl(Screen) { Profile = Black;"
       "  new GuiBubbleTextCtrl(Bubble) { Profile = MLProfile; Position = \"320 320\";"
       "    Extent = \"100 20\"; text = \"ab<color:0000ff>cd\"; }; });");
   auto* bubble = dynamic_cast<GuiBubbleTextCtrl*>(Sim::findObject("Bubble"));
   ASSERT_NE(bubble, nullptr);
   GuiEvent press;
   press.mousePoint = Point2F(336, 336);
   bubble->onMouseDown(press);
   ASSERT_TRUE(bubble->isBubbleShown());
   GuiMLTextCtrl* text = bubble->getBubbleText();
   ASSERT_NE(text, nullptr);
   text->reflow();
   expectProbes(*text, {{0, 5, 6, Text}, {1, 5, 6, Blue}, {1, 15, 6, Blue}, {1, 5, 6, Black, true}},
                "bubble");
}
