// GuiFilterCtrl: the curve, its drawing, the mouse and the script methods.
#include "editor/guiFilterCtrl.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "math/mMathFn.h"
#include "render/draw2D.h"
#include "render/renderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

// Keeps a list of curve values beside the point count that script can set, and draws and edits the
// curve from that list. List and count are compared at wake and before each frame, and a
// difference resets the list to a straight rise, so code that replaces the values must update the
// count too, as set() does. A press picks the nearest point, dragging moves that same point, and
// release runs the control's command.
IMPLEMENT_CONOBJECT(GuiFilterCtrl);

namespace {

constexpr S32 CombineOff = 2;

} // namespace

GuiFilterCtrl::GuiFilterCtrl()
{
   mFilter.setSize(U32(mControlPoints));
   identity();
}

void GuiFilterCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addField("controlPoints", TypeS32, Offset(mControlPoints, GuiFilterCtrl));
   // A list of another length written here without a matching controlPoints does not last: the
   // next matchControlPoints replaces it with the identity.
   addField("filter", TypeF32Vector, Offset(mFilter, GuiFilterCtrl));
}

void GuiFilterCtrl::identity()
{
   const U32 n = mFilter.size();
   // One point has no spacing: it reads 0.
   const F32 step = n > 1 ? 1.0f / F32(n - 1) : 0.0f;
   // Seven points get 0, 1/6, 2/6 and so on up to 1.
   for (U32 i = 0; i < n; ++i)
      mFilter[i] = F32(i) * step;
}

void GuiFilterCtrl::set(const Vector<F32>& values)
{
   mFilter = values;
   mControlPoints = S32(values.size());
}

bool GuiFilterCtrl::matchControlPoints()
{
   if (mControlPoints == S32(mFilter.size()))
      return false;
   // The limit comes before the conversion to U32, where -3 would turn into a count of over four
   // billion.
   mControlPoints = std::clamp(mControlPoints, 0, MaxPoints);
   mFilter.setSize(U32(mControlPoints));
   identity();
   return true;
}

bool GuiFilterCtrl::onWake()
{
   if (!Parent::onWake())
      return false;
   matchControlPoints();
   return true;
}

void GuiFilterCtrl::onPreRender()
{
   if (matchControlPoints())
      setUpdate();
}

F32 GuiFilterCtrl::evaluate(F32 t) const
{
   const S32 n = S32(mFilter.size());
   if (n < 2)
      return 0.0f;
   t = std::clamp(t, 0.0f, 1.0f);
   if (t >= 1.0f)
      return std::clamp(mFilter[n - 1], 0.0f, 1.0f);
   const F32 x = F32(n - 1) * t;
   // With 7 points and t = 0.25, x is 1.5, halfway between points 1 and 2. The cap at n - 2 keeps
   // i + 1 inside the list.
   const S32 i = std::min(S32(std::floor(x)), n - 2);
   const F32 f = x - F32(i);
   const F32 p1 = mFilter[i], p2 = mFilter[i + 1];
   // An end segment has no outer neighbour, so one is extended in a straight line: p1 = 0.2 and p2
   // = 0.6 give p0 = -0.2.
   const F32 p0 = i > 0 ? mFilter[i - 1] : 2.0f * p1 - p2;
   const F32 p3 = i + 2 < n ? mFilter[i + 2] : 2.0f * p2 - p1;
   return std::clamp(catmullRom(f, p0, p1, p2, p3), 0.0f, 1.0f);
}

// --- drawing ------------------------------------------------------------------------------------

void GuiFilterCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   const RectF frame(offset, mBounds.extent);
   drawRectFill(frame, ColorI(255, 255, 255, 255));
   drawRect(frame, ColorI(0, 0, 0, 255));

   const F32 x0 = offset.x + 2.0f, y0 = offset.y + 2.0f;
   const F32 w = mBounds.extent.x - 4.0f, h = mBounds.extent.y - 4.0f;
   const S32 n = S32(mFilter.size());
   if (n > 0)
   {
      drawLinePoints(Point2F(x0, y0 + h), Point2F(x0 + w, y0), ColorI(229, 229, 229, 255));

      // One vertex per whole pixel of width. The count announced to beginPrimitive must equal the
      // vertices the loop emits; the 1e6 limit keeps the conversion within S32.
      const S32 steps = w > 0.0f ? S32(std::min(w, 1e6f)) : 0;
      if (steps > 0)
      {
         setTextureCombineMode(CombineOff);
         beginPrimitive(PrimLineStrip, VertexPC, U32(steps));
         for (S32 i = 0; i < steps; ++i)
         {
            const F32 v = evaluate(F32(i) / w);
            vertex3f(x0 + F32(i), y0 + std::trunc((1.0f - v) * h), 0.0f);
            color4f(0.4f, 0.4f, 0.4f, 1.0f);
         }
         endPrimitive();
      }

      const F32 spacing = n > 1 ? w / F32(n - 1) : 0.0f;
      // Each 5-pixel mark starts 2 pixels before its point and so is centred on it; the inset of
      // x0 lets the first mark begin at the control's left edge.
      for (S32 i = 0; i < n; ++i)
         drawRectFill(RectF(x0 - 2.0f + std::trunc(spacing * F32(i)),
                            y0 - 2.0f + std::trunc(h - h * mFilter[i]), 5, 5),
                      ColorI(255, 0, 0, 255));
   }
   renderChildControls(offset, updateRect);
}

// --- mouse ------------------------------------------------------------------------------------------

F32 GuiFilterCtrl::valueAtHeight(F32 localY) const
{
   const F32 height = mBounds.extent.y;
   // At height 100, y = 25 gives 0.75. Positions above or below the control, reachable in a drag,
   // read 1 or 0.
   return height > 0.0f ? 1.0f - std::clamp(localY, 0.0f, height) / height : 0.0f;
}

void GuiFilterCtrl::onMouseDown(const GuiEvent& event)
{
   mouseLock();
   setFirstResponder();
   const S32 n = S32(mFilter.size());
   if (n == 0)
      return;
   const Point2F local = globalToLocalCoord(event.mousePoint);
   const F32 step = n > 1 ? (mBounds.extent.x - 4.0f) / F32(n - 1) : 0.0f;
   // Adding half a step before truncating rounds to the nearest point: with a step of 20, x = 29
   // picks point 1 and x = 31 picks point 2.
   const F32 picked = step != 0.0f ? std::trunc((step * 0.5f + local.x) / step) : 0.0f;
   mCurHitPoint = std::isfinite(picked) ? S32(std::clamp(picked, 0.0f, F32(n - 1))) : 0;
   mFilter[mCurHitPoint] = valueAtHeight(local.y);
   setUpdate();
}

void GuiFilterCtrl::onMouseDragged(const GuiEvent& event)
{
   mouseLock();
   setFirstResponder();
   // Script may have shortened the list since the press, so the remembered index is checked again.
   // Only the height is read; sideways movement never changes the point.
   if (mCurHitPoint >= 0 && mCurHitPoint < S32(mFilter.size()))
      mFilter[mCurHitPoint] = valueAtHeight(globalToLocalCoord(event.mousePoint).y);
   setUpdate();
}

void GuiFilterCtrl::onMouseUp(const GuiEvent&)
{
   mouseUnlock();
   if (mConsoleCommand && mConsoleCommand[0])
   {
      // The command finds its control through this variable, so it is set first. Nothing touches
      // the control after the evaluation, because the command may delete it.
      Con::setVariable("$ThisControl", Con::getIntArg(S32(getId())));
      Con::evaluate(mConsoleCommand, false);
   }
}

// --- script methods -------------------------------------------------------------------------

ConsoleMethod(GuiFilterCtrl, getValue, const char*, 2, 2, "")
{
   // Every value, however many: the text grows with them.
   std::string text;
   // The largest F32 prints 39 digits; with sign, point, 5 decimals, blank and terminator that is
   // 48 characters.
   char value[64];
   for (F32 v : object->get())
   {
      std::snprintf(value, sizeof(value), "%1.5f ", double(v));
      text += value;
   }
   // The local string dies on return, so the text is copied out with its terminator.
   char* result = Con::getReturnBuffer(U32(text.size() + 1));
   std::memcpy(result, text.c_str(), text.size() + 1);
   return result;
}

ConsoleMethod(GuiFilterCtrl, setValue, void, 3, 20, "")
{
   Vector<F32> values;
   if (argc == 3)
   {
      // The whole text, cut into words at blanks.
      const char* walk = argv[2];
      while (*walk)
      {
         while (*walk == ' ')
            ++walk;
         if (!*walk)
            break;
         // A word that does not start with a number reads as 0.
         values.push_back(F32(std::atof(walk)));
         while (*walk && *walk != ' ')
            ++walk;
      }
   }
   else
      for (S32 i = 2; i < argc; ++i)
         values.push_back(F32(std::atof(argv[i])));
   object->set(values);
}

ConsoleMethod(GuiFilterCtrl, identity, void, 2, 2, "") { object->identity(); }
