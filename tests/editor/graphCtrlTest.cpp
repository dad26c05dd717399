// The graph control: samples, scales, plot types and auto plots, with the
// drawn vertices read back.
#include "console/consoleCapture.h"
#include "gui/guiTestFixture.h"

#include "console/sim.h"
#include "editor/guiGraphCtrl.h"

#include <GL/gl.h>
#include <string>

namespace {

class GraphCtrlTest : public GuiTest
{
protected:
   GuiGraphCtrl* make()
   {
      run("new GuiGraphCtrl(Graph) { extent = \"400 100\"; };");
      return find<GuiGraphCtrl>("Graph");
   }

   /// The vertices of one plot in one frame: the plots follow the
   /// background, one primitive each.
   std::vector<CapturedVertex> plotVertices(GuiGraphCtrl* graph, S32 plot)
   {
      DrawCapture capture(rec);
      graph->onRender(Point2F(0, 0), RectF(0, 0, 400, 100));
      EXPECT_EQ(drawn().size(), 1u + GuiGraphCtrl::MaxPlots);
      return drawn().at(1 + plot).vertices;
   }
};

} // namespace

TEST_F(GraphCtrlTest, ANewGraphDrawsSixFlatPlotsAlongTheBottom)
{
   GuiGraphCtrl* graph = make();
   for (S32 plot = 0; plot < GuiGraphCtrl::MaxPlots; ++plot)
   {
      const std::vector<CapturedVertex> v = plotVertices(graph, plot);
      ASSERT_EQ(v.size(), 200u) << plot;
      for (const CapturedVertex& vertex : v)
         EXPECT_EQ(vertex.y, 100) << plot;
      // 200 samples over 400 units: two units apart.
      EXPECT_EQ(v[1].x, 2);
   }
   EXPECT_EQ(plotVertices(graph, 1)[0].r, 255);
   EXPECT_EQ(plotVertices(graph, 1)[0].g, 0);
}

TEST_F(GraphCtrlTest, SamplesScaleToTheLargestValueSeen)
{
   GuiGraphCtrl* graph = make();
   run("Graph.addDatum(2, 10); Graph.addDatum(2, 5);");
   EXPECT_FLOAT_EQ(graph->plot(2).maxValue, 10);
   // 5 of 10 x 1.05: 0.476 of the height, truncated.
   const std::vector<CapturedVertex> v = plotVertices(graph, 2);
   EXPECT_EQ(v[0].y, 100 - 47);
   EXPECT_EQ(v[1].y, 100 - 95);
   EXPECT_EQ(run("return Graph.getDatum(2, 0) SPC Graph.getDatum(2, 1);"), "5 10");

   ConsoleCapture console;
   EXPECT_EQ(run("return Graph.getDatum(0, 200);"), "-1");
   EXPECT_EQ(run("return Graph.getDatum(6, 0);"), "-1");
   run("Graph.addDatum(\"abc\", 7); Graph.addDatum(99, 7);");
   EXPECT_EQ(console.texts(), (std::vector<std::string>{"Invalid sample.", "Invalid plotID.",
                                                        "Invalid plotID."}));
   // "abc" reads as plot 0.
   EXPECT_EQ(run("return Graph.getDatum(0, 0);"), "7");
}

TEST_F(GraphCtrlTest, MatchScaleSharesTheLargestMaximumOrNothing)
{
   GuiGraphCtrl* graph = make();
   run("Graph.addDatum(0, 3); Graph.addDatum(1, 7);");
   run("Graph.matchScale(0, 9);");
   EXPECT_FLOAT_EQ(graph->plot(0).maxValue, 3);
   run("Graph.matchScale(0, 1);");
   EXPECT_FLOAT_EQ(graph->plot(0).maxValue, 7);
   EXPECT_FLOAT_EQ(graph->plot(1).maxValue, 7);
}

TEST_F(GraphCtrlTest, TheTypeNameIgnoresCaseAndSelectsTheShape)
{
   GuiGraphCtrl* graph = make();
   run("Graph.setGraphType(1, \"Bars\");");
   EXPECT_EQ(graph->plot(1).graphType, GuiGraphCtrl::Polyline);
   run("Graph.setGraphType(1, \"bar\");");
   EXPECT_EQ(graph->plot(1).graphType, GuiGraphCtrl::Bar);
   // Four corners a sample; the first bar starts at the left edge.
   std::vector<CapturedVertex> v = plotVertices(graph, 1);
   ASSERT_GE(v.size(), 800u);
   EXPECT_EQ(v[0].x, 0);
   EXPECT_EQ(v[1].x, 0);
   EXPECT_EQ(v[4].x, 0);
   EXPECT_EQ(v[5].x, 2);

   // Filled on a control narrower than the samples: M - 1 quads and the
   // closing one at the sample under the right edge.
   run("Graph.setGraphType(1, filled); Graph.extent = \"50 100\";");
   DrawCapture capture(rec);
   graph->onRender(Point2F(0, 0), RectF(0, 0, 50, 100));
   EXPECT_EQ(drawn().at(2).vertices.size() % 4, 0u);
   EXPECT_GE(drawn().at(2).vertices.size(), 50u * 4 - 8);
}

TEST_F(GraphCtrlTest, AnAutoPlotSamplesOncePerDelayWhileDrawn)
{
   GuiGraphCtrl* graph = make();
   run("Graph.addAutoPlot(3, \"$graphCount\", 1000);");
   EXPECT_EQ(run("return $graphCount;"), "0");
   U32 samples = 0;
   for (int frame = 0; frame < 30; ++frame)
   {
      run("$graphCount = 1;");
      Sim::advanceTime(100);
      graph->onRender(Point2F(0, 0), RectF(0, 0, 400, 100));
      if (run("return $graphCount;") == "0")
         ++samples;
   }
   // Three seconds of 100 ms frames: a sample every 1.1 s at the most.
   EXPECT_GE(samples, 2u);
   EXPECT_LE(samples, 3u);
   // Not drawn, not sampled.
   run("$graphCount = 5;");
   Sim::advanceTime(5000);
   EXPECT_EQ(run("return $graphCount;"), "5");
   run("Graph.removeAutoPlot(3);");
   graph->onRender(Point2F(0, 0), RectF(0, 0, 400, 100));
   EXPECT_EQ(run("return $graphCount;"), "5");
}
