#pragma once
// GuiGraphCtrl: a debugging display of up to six scrolling plots over a
// translucent white background.  Each plot keeps its newest 200 samples,
// newest first (drawn at the left edge), and scales itself to the largest
// value it has seen, leaving the top 1/21 of the height free.  Script feeds
// a plot with addDatum, or names a variable that the control samples while
// it is drawn, at most once per autoPlotDelay of simulation time (and sets
// back to 0, so the plot shows what accumulated in each interval).

#include "gui/core/guiControl.h"
#include "math/mColor.h"
#include "platform/tVector.h"

class GuiGraphCtrl : public GuiControl
{
   typedef GuiControl Parent;

public:
   static constexpr S32 MaxPlots = 6;
   static constexpr S32 MaxSamples = 200;

   enum GraphType : S32
   {
      Point = 0,
      Polyline = 1,
      Filled = 2,
      Bar = 3,
   };

   struct PlotInfo
   {
      StringTableEntry autoPlotVariable = nullptr;
      U32 autoPlotDelay = 0;
      U32 lastAutoPlotTime = 0;
      ColorF color;
      Vector<F32> data;  ///< always MaxSamples, newest first
      F32 maxValue = 1.0f;
      GraphType graphType = Polyline;
   };

   GuiGraphCtrl();
   DECLARE_CONOBJECT(GuiGraphCtrl);

   void onRender(Point2F offset, const RectF& updateRect) override;
   bool onWake() override;

   void addDatum(S32 plot, F32 value);
   /// -1 for a sample outside 0..199 (after printing "Invalid sample.").
   F32 getDatum(S32 plot, S32 sample);
   void addAutoPlot(S32 plot, const char* variable, S32 delay);
   void removeAutoPlot(S32 plot) { mPlots[plot].autoPlotVariable = nullptr; }
   void setGraphType(S32 plot, GraphType type) { mPlots[plot].graphType = type; }
   /// Every listed plot gets the largest maximum among them.
   void matchScale(const S32* plots, S32 count);

   const PlotInfo& plot(S32 id) const { return mPlots[id]; }
   /// A plot number read from script, or -1 after printing "Invalid plotID.".
   static S32 readPlotID(const char* text);

private:
   void drawPlot(const PlotInfo& plot, Point2F offset) const;

   PlotInfo mPlots[MaxPlots];
};
