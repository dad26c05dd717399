// GuiGraphCtrl: samples, auto plots, the script methods and the plot
// drawing.
#include "editor/guiGraphCtrl.h"

#include "console/console.h"
#include "console/sim.h"
#include "core/stringTable.h"
#include "platform/platform.h"
#include "render/draw2D.h"
#include "render/renderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Stores samples per plot and draws them as points, lines, bars or a filled shape. Samples arrive
// through addDatum, either from script or from onRender, which polls the auto plot variables just
// before drawing, so a control that is not drawn takes no automatic samples. The members that take
// a plot number use it as an index without checking; the script methods therefore pass their text
// through readPlotID first. Each plot's maximum sets its vertical scale and only rises.
IMPLEMENT_CONOBJECT(GuiGraphCtrl);

namespace {

// Device blend and texture-combine modes.
constexpr S32 BlendOff = 0;
constexpr S32 BlendAlpha = 1;
constexpr S32 CombineOff = 2;

// The constructor copies entry i to plot i, so a larger MaxPlots needs more entries here.
const ColorF plotColors[GuiGraphCtrl::MaxPlots] = {
   {1, 1, 1, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {0, 1, 1, 1}, {0, 0, 0, 1},
};

} // namespace

GuiGraphCtrl::GuiGraphCtrl()
{
   for (S32 i = 0; i < MaxPlots; ++i)
   {
      mPlots[i].color = plotColors[i];
      // Filling every list up front lets getDatum and drawPlot index up to MaxSamples without
      // asking how many samples have arrived.
      mPlots[i].data.setSize(MaxSamples);
      std::fill(mPlots[i].data.begin(), mPlots[i].data.end(), 0.0f);
   }
}

bool GuiGraphCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   setActive(true);
   return true;
}

void GuiGraphCtrl::addDatum(S32 plot, F32 value)
{
   Vector<F32>& data = mPlots[plot].data;
   // The newest sample goes in front and pushes the others back by one; dropping the last restores
   // the fixed length.
   data.insert(0u, value);
   if (data.size() > U32(MaxSamples))
      data.pop_back();
   // The maximum starts at 1, so smaller values do not stretch the plot, and the scale in drawPlot
   // never divides by zero.
   if (value > mPlots[plot].maxValue)
      mPlots[plot].maxValue = value;
}

F32 GuiGraphCtrl::getDatum(S32 plot, S32 sample)
{
   if (sample < 0 || sample >= MaxSamples)
   {
      Con::errorf("Invalid sample.");
      return -1.0f;
   }
   return mPlots[plot].data[sample];
}

void GuiGraphCtrl::addAutoPlot(S32 plot, const char* variable, S32 delay)
{
   // The name is kept after this call, so the string table's copy is stored instead of the
   // caller's text.
   mPlots[plot].autoPlotVariable = StringTable->insert(variable);
   mPlots[plot].autoPlotDelay = U32(delay);
   // Starting from 0 keeps anything counted earlier out of the first sample.
   Con::setIntVariable(variable, 0);
}

void GuiGraphCtrl::matchScale(const S32* plots, S32 count)
{
   // Reads the first entry unconditionally, so count must be at least 1. Maxima of 1, 8 and 3 all
   // become 8; later samples can make them differ again.
   F32 largest = mPlots[plots[0]].maxValue;
   for (S32 i = 1; i < count; ++i)
      largest = std::max(largest, mPlots[plots[i]].maxValue);
   for (S32 i = 0; i < count; ++i)
      mPlots[plots[i]].maxValue = largest;
}

S32 GuiGraphCtrl::readPlotID(const char* text)
{
   // Text that does not start with a number reads as 0 and so selects plot 0.
   const S32 id = std::atoi(text);
   if (id < 0 || id >= MaxPlots)
   {
      Con::errorf("Invalid plotID.");
      return -1;
   }
   return id;
}

// --- drawing ------------------------------------------------------------------------------------

void GuiGraphCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   if (mProfile && mProfile->mBorder)
      drawRect(RectF(offset, mBounds.extent), mProfile->mBorderColor);

   pushRenderState();
   setBlendMode(BlendAlpha);
   drawRectFill(updateRect, ColorI(255, 255, 255, 127));
   setBlendMode(BlendOff);
   for (PlotInfo& plot : mPlots)
   {
      if (plot.autoPlotVariable)
      {
         const U32 now = Sim::getCurrentTime();
         // The unsigned difference stays right when the clock wraps: from 4294967290 to 10 is 16.
         // With a delay of 0 a sample is taken whenever simulation time has moved.
         if (now - plot.lastAutoPlotTime > plot.autoPlotDelay)
         {
            plot.lastAutoPlotTime = now;
            addDatum(S32(&plot - mPlots), Con::getFloatVariable(plot.autoPlotVariable, 0.0f));
            Con::setIntVariable(plot.autoPlotVariable, 0);
         }
      }
      drawPlot(plot, offset);
   }
   popRenderState();
}

void GuiGraphCtrl::drawPlot(const PlotInfo& plot, Point2F offset) const
{
   const F32 width = mBounds.extent.x, height = mBounds.extent.y;
   const S32 count = S32(plot.data.size());
   // At most one sample per pixel: a width of 100 draws the newest 100, a width of 400 all 200.
   // The 1e6 limit keeps the conversion within S32.
   const S32 drawnCount = std::min(S32(std::max(0.0f, std::min(width, 1e6f))), count);
   if (drawnCount <= 0)
      return;
   // At height 210 and maximum 1 the scale is 200, so 0.5 rises 100 pixels and the top 10 stay
   // free. In double, even the largest F32 maximum can be multiplied by 1.05 without overflowing.
   const double scale = double(height) / (double(plot.maxValue) * 1.05);
   const F32 bottom = offset.y + height;
   // A value the scale cannot place (infinite, not a number) sits on the
   // bottom edge.
   auto y = [&](S32 i) {
      const double lift = scale * double(plot.data[i]);
      return bottom - (std::isfinite(lift) ? F32(std::trunc(std::clamp(lift, -1e7, 1e7))) : 0.0f);
   };
   auto x = [&](S32 i) {
      // The first quad of a bar or filled plot asks for sample -1; it gets the left edge.
      if (i < 0)
         return offset.x;
      // Samples spread out only when the control is wider than their count: at width 400 sample 3
      // lies at 6, at width 100 it lies at 3.
      return offset.x + (F32(count) < width ? std::trunc(F32(i) * width / F32(count)) : F32(i));
   };

   const ColorF& c = plot.color;
   auto vertex = [&](F32 vx, F32 vy) {
      vertex3f(vx, vy, 0.0f);
      color4f(c.red, c.green, c.blue, c.alpha);
   };
   auto quad = [&](F32 left, F32 right, F32 top, F32 rightTop) {
      vertex(left, top);
      vertex(right, rightTop);
      vertex(right, bottom);
      vertex(left, bottom);
   };

   setTextureCombineMode(CombineOff);
   switch (plot.graphType)
   {
   case Point:
   case Polyline:
      beginPrimitive(plot.graphType == Point ? PrimPoints : PrimLineStrip, VertexPC,
                     U32(drawnCount));
      for (S32 i = 0; i < drawnCount; ++i)
         vertex(x(i), y(i));
      endPrimitive();
      break;
   case Bar:
      beginPrimitive(PrimQuads, VertexPC, U32(drawnCount) * 4);
      for (S32 i = 0; i < drawnCount; ++i)
         quad(x(i - 1), x(i), y(i), y(i));
      endPrimitive();
      break;
   case Filled:
   {
      // The closing quad reaches the sample at the width, when there is one.
      const S32 closing = S32(width);
      // At width 100 there are 99 quads from the loop plus one ending at sample 100. At width 300
      // index 300 does not exist, so nothing is added and 199 quads remain.
      const bool close = closing < count;
      const U32 quads = U32(drawnCount - 1) + (close ? 1u : 0u);
      if (quads == 0)
         break;
      beginPrimitive(PrimQuads, VertexPC, quads * 4);
      S32 i = 0;
      for (; i < drawnCount - 1; ++i)
         quad(x(i - 1), x(i), y(i), y(i + 1));
      if (close)
         quad(x(i - 1), x(closing), y(closing), y(closing));
      endPrimitive();
      break;
   }
   }
}

// --- script methods -------------------------------------------------------------------------

ConsoleMethod(GuiGraphCtrl, addDatum, void, 4, 4, "")
{
   const S32 plot = GuiGraphCtrl::readPlotID(argv[2]);
   if (plot >= 0)
      object->addDatum(plot, F32(std::atof(argv[3])));
}

ConsoleMethod(GuiGraphCtrl, getDatum, F32, 4, 4, "")
{
   const S32 plot = GuiGraphCtrl::readPlotID(argv[2]);
   return plot >= 0 ? object->getDatum(plot, std::atoi(argv[3])) : -1.0f;
}

ConsoleMethod(GuiGraphCtrl, addAutoPlot, void, 5, 5, "")
{
   const S32 plot = GuiGraphCtrl::readPlotID(argv[2]);
   if (plot >= 0)
      object->addAutoPlot(plot, argv[3], std::atoi(argv[4]));
}

ConsoleMethod(GuiGraphCtrl, removeAutoPlot, void, 3, 3, "")
{
   const S32 plot = GuiGraphCtrl::readPlotID(argv[2]);
   if (plot >= 0)
      object->removeAutoPlot(plot);
}

ConsoleMethod(GuiGraphCtrl, setGraphType, void, 4, 4, "")
{
   const S32 plot = GuiGraphCtrl::readPlotID(argv[2]);
   if (plot < 0)
      return;
   static const struct
   {
      const char* name;
      GuiGraphCtrl::GraphType type;
   } types[] = {{"Bar", GuiGraphCtrl::Bar},
                {"Filled", GuiGraphCtrl::Filled},
                {"Point", GuiGraphCtrl::Point},
                {"Polyline", GuiGraphCtrl::Polyline}};
   // Names match in any letter case; an unknown name leaves the type as it was, without a message.
   for (const auto& t : types)
      if (strCompareNoCase(argv[3], t.name) == 0)
      {
         object->setGraphType(plot, t.type);
         return;
      }
}

ConsoleMethod(GuiGraphCtrl, matchScale, void, 3, 8, "")
{
   // The limit of 8 arguments, two of them before the plot numbers, means at most 6 entries,
   // exactly the array's size. Keep it in step with MaxPlots.
   S32 plots[GuiGraphCtrl::MaxPlots];
   const S32 count = argc - 2;
   for (S32 i = 0; i < count; ++i)
   {
      plots[i] = GuiGraphCtrl::readPlotID(argv[2 + i]);
      // One bad number abandons the call before any maximum has changed.
      if (plots[i] < 0)
         return;
   }
   object->matchScale(plots, count);
}
