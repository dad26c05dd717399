// GuiColorPickerCtrl: the surfaces, the selector, the pick and the script
// interface, and the global ColorIScale.
#include "gui/controls/guiColorPicker.h"

#include "console/console.h"
#include "console/consoleTypes.h"
#include "gui/core/guiCanvas.h"
#include "platform/platform.h"
#include "platformSDL/platformVideo.h"
#include "render/draw2D.h"
#include "render/renderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Paints a colour surface chosen by the display mode and takes the picked colour from the frame
// buffer, so a pick is whatever was really drawn under the selector. Mouse events and scripts only
// move the selector and set mPositionChanged; the next render paints the surface, samples the
// pixel and then draws the children. Until that render mPickColor still holds the old colour.
// Picking and releasing the mouse can run script that deletes the control, so both are wrapped in
// a survival check before members are used again.
IMPLEMENT_CONOBJECT(GuiColorPickerCtrl);

namespace {

const EnumTable::Enums sPickModes[] = {
   {GuiColorPickerCtrl::Pallet, "Pallet"},
   {GuiColorPickerCtrl::HorizColor, "HorizColor"},
   {GuiColorPickerCtrl::VertColor, "VertColor"},
   {GuiColorPickerCtrl::HorizBrightnessColor, "HorizBrightnessColor"},
   {GuiColorPickerCtrl::VertBrightnessColor, "VertBrightnessColor"},
   {GuiColorPickerCtrl::BlendColor, "BlendColor"},
   {GuiColorPickerCtrl::HorizAlpha, "HorizAlpha"},
   {GuiColorPickerCtrl::VertAlpha, "VertAlpha"},
   {GuiColorPickerCtrl::Dropper, "Dropper"},
   {GuiColorPickerCtrl::VertSaturation, "VertSaturation"},
   {GuiColorPickerCtrl::VertValue, "VertValue"},
   {GuiColorPickerCtrl::HorizSaturation, "HorizSaturation"},
   {GuiColorPickerCtrl::HorizValue, "HorizValue"},
   {GuiColorPickerCtrl::VertTwoColor, "VertTwoColor"},
   {GuiColorPickerCtrl::HorizTwoColor, "HorizTwoColor"},
   {GuiColorPickerCtrl::VertBlendHSV, "VertBlendHSV"},
   {GuiColorPickerCtrl::HorizBlendHSV, "HorizBlendHSV"},
};
// The count is written by hand and must match the list above.
const EnumTable sPickModeTable(17, sPickModes);

const ColorF Black(0, 0, 0, 1);
// Black with no alpha, so a blend from this to Black changes only the opacity and adds no tint of
// its own.
const ColorF Clear(0, 0, 0, 0);
const ColorF White(1, 1, 1, 1);
const ColorI SelectorColor(255, 255, 255, 191);

const ColorI kBlack(0, 0, 0, 255), kRed(255, 0, 0, 255), kYellow(255, 255, 0, 255),
   kGreen(0, 255, 0, 255), kCyan(0, 255, 255, 255), kBlue(0, 0, 255, 255),
   kMagenta(255, 0, 255, 255), kWhite(255, 255, 255, 255);

const ColorI ForwardSpectrum[11] = {kBlack, kRed,     kRed, kYellow, kGreen, kCyan,
                                    kBlue,  kMagenta, kRed, kWhite,  kWhite};
const ColorI ReversedSpectrum[11] = {kWhite, kWhite, kRed,   kMagenta, kBlue, kCyan,
                                     kGreen, kYellow, kRed, kRed,     kBlack};
/// The hue lists start at each spectrum's third entry.
const ColorI* const ForwardHues = ForwardSpectrum + 2;
// Nine entries remain from here, so a larger count would read past the array. Seven stops run from
// red round to red; an eighth repeats red and gives a last band of solid colour.
const ColorI* const ReversedHues = ReversedSpectrum + 2;

// Converting a non-finite float to an integer is undefined, so those become 0, infinity included.
// Fractions are cut off: 127.5 gives 127.
U8 clampToByte(F32 value) { return std::isfinite(value) ? U8(std::clamp(value, 0.0f, 255.0f)) : 0; }

/// The low byte of a product truncated to an integer, for any magnitude
/// (the way an integer conversion keeps it); 0 for no number.
U8 lowByte(F64 product)
{
   if (!std::isfinite(product))
      return 0;
   // fmod keeps the sign, which is why negatives are lifted by 256: 300 gives 44, 510 gives 254
   // and -1 gives 255.
   F64 wrapped = std::fmod(std::trunc(product), 256.0);
   if (wrapped < 0)
      wrapped += 256.0;
   return U8(wrapped);
}

/// A coordinate as a whole pixel; no number is 0 and huge ones are held
/// where integer arithmetic on them stays defined.
S32 toPixel(F32 value)
{
   if (!std::isfinite(value))
      return 0;
   return S32(std::clamp(value, -1.0e8f, 1.0e8f));
}

ColorI toBytes(const ColorF& c)
{
   // Components out of range saturate here (1.5 becomes 255), while fillStopBands lets them wrap.
   return ColorI(clampToByte(c.red * 255.0f), clampToByte(c.green * 255.0f),
                 clampToByte(c.blue * 255.0f), clampToByte(c.alpha * 255.0f));
}

ColorF toUnit(const ColorI& c)
{
   return ColorF(F32(c.red) / 255.0f, F32(c.green) / 255.0f, F32(c.blue) / 255.0f,
                 F32(c.alpha) / 255.0f);
}

/// Four numbers of a text; missing ones read as 0.
ColorF readColorF(const char* text)
{
   ColorF c(0, 0, 0, 0);
   std::sscanf(text, "%f %f %f %f", &c.red, &c.green, &c.blue, &c.alpha);
   return c;
}

} // namespace

GuiColorPickerCtrl::GuiColorPickerCtrl()
{
   mBounds.extent.set(140, 30);
   mActive = true;
}

void GuiColorPickerCtrl::initPersistFields()
{
   inheritFields(&Parent::initPersistFields);
   addGroup("ColorPicker");
   addField("BaseColor", TypeColorF, Offset(mBaseColor, GuiColorPickerCtrl));
   addField("PickColor", TypeColorF, Offset(mPickColor, GuiColorPickerCtrl));
   addField("SelectorGap", TypeS32, Offset(mSelectorGap, GuiColorPickerCtrl));
   addField("DisplayMode", TypeEnum, Offset(mDisplayMode, GuiColorPickerCtrl), 1, &sPickModeTable);
   addField("ColorScale", TypeF32, Offset(mColorScale, GuiColorPickerCtrl));
   addField("ColorValue", TypeF32, Offset(mColorValue, GuiColorPickerCtrl));
   addField("ColorAlpha", TypeF32, Offset(mColorAlpha, GuiColorPickerCtrl));
   addField("ColorSaturation", TypeF32, Offset(mColorSaturation, GuiColorPickerCtrl));
   addField("ActionOnMove", TypeBool, Offset(mActionOnMove, GuiColorPickerCtrl));
   addField("Invert", TypeBool, Offset(mInvert, GuiColorPickerCtrl));
   endGroup("ColorPicker");
}

// --- colour arithmetic ------------------------------------------------------------------------

F32 GuiColorPickerCtrl::hueOf(const ColorF& c)
{
   // The hue is a fraction of the colour circle: red 0, green 1/3, blue 2/3. The largest channel
   // picks the third, and the difference of the other two gives the place within it. Magenta (1,
   // 0, 1) has red as its high: (0 - 1) / 1 / 6 = -0.167, lifted by 1 to 0.833.
   const F32 high = std::max({c.red, c.green, c.blue});
   const F32 low = std::min({c.red, c.green, c.blue});
   const F32 delta = high - low;
   // A grey has no hue; returning 0 also avoids dividing by zero.
   if (delta <= 0.0f)
      return 0.0f;
   F32 hue;
   if (high == c.red)
      hue = (c.green - c.blue) / delta;
   else if (high == c.green)
      hue = (c.blue - c.red) / delta + 2.0f;
   else
      hue = (c.red - c.green) / delta + 4.0f;
   hue /= 6.0f;
   return hue < 0.0f ? hue + 1.0f : hue;
}

ColorF GuiColorPickerCtrl::hsvToRgb(F32 hue, F32 saturation, F32 value)
{
   if (saturation <= 0.0f)
      return ColorF(value, value, value, 1);
   // A full turn is red again. Without the wrap, hue 1 would give sector 6 and land in the default
   // case.
   if (hue >= 1.0f)
      hue = 0.0f;
   const F32 h6 = hue * 6.0f;
   // The circle is cut into six sectors; in each, one channel holds value, one holds p and the
   // third ramps through q or t. Hue 0.5 with full saturation and value gives sector 3 and f 0, so
   // p is 0, q is 1 and the result is cyan.
   const S32 sector = S32(std::floor(h6));
   const F32 f = h6 - F32(sector);
   const F32 p = value * (1.0f - saturation);
   const F32 q = value * (1.0f - saturation * f);
   const F32 t = value * (1.0f - saturation * (1.0f - f));
   switch (sector)
   {
   case 0: return ColorF(value, t, p, 1);
   case 1: return ColorF(q, value, p, 1);
   case 2: return ColorF(p, value, t, 1);
   case 3: return ColorF(p, q, value, 1);
   case 4: return ColorF(t, p, value, 1);
   default: return ColorF(value, p, q, 1);
   }
}

// --- fills ----------------------------------------------------------------------------------------

void GuiColorPickerCtrl::fillCornerBlend(const RectF& rect, const ColorF& topLeft,
                                         const ColorF& topRight, const ColorF& bottomRight,
                                         const ColorF& bottomLeft)
{
   // mColorScale acts on the three colour channels and mColorAlpha on alpha alone.
   auto scaled = [this](const ColorF& c) {
      return toBytes(ColorF(c.red * mColorScale, c.green * mColorScale, c.blue * mColorScale,
                            c.alpha * mColorAlpha));
   };
   // Both corners are truncated and the size is their difference, so neighbouring fills share an
   // edge. With x 10.6 and width 5.6 the fill runs from 10 to 16; truncating the width by itself
   // would stop at 15.
   const Point2F a(std::trunc(rect.point.x), std::trunc(rect.point.y));
   const Point2F b(std::trunc(rect.point.x + rect.extent.x), std::trunc(rect.point.y + rect.extent.y));
   drawRectFillCorners(RectF(a, b - a), scaled(topLeft), scaled(topRight), scaled(bottomRight),
                       scaled(bottomLeft));
}

void GuiColorPickerCtrl::fillBands(const RectF& rect, bool alongX, U32 count, const ColorI* stops)
{
   // One stop makes no band, and the division by count - 1 needs at least two.
   if (count < 2)
      return;
   // Seven stops over 210 pixels make six bands of 35.
   const F32 length = (alongX ? rect.extent.x : rect.extent.y) / F32(count - 1);
   for (U32 i = 0; i + 1 < count; ++i)
   {
      const ColorI& near = stops[i];
      const ColorI& far = stops[i + 1];
      // Corners are passed clockwise from the top left, so near, far, far, near blends to the
      // right and near, near, far, far blends downward.
      if (alongX)
         drawRectFillCorners(RectF(rect.point.x + length * F32(i), rect.point.y, length, rect.extent.y),
                             near, far, far, near);
      else
         drawRectFillCorners(RectF(rect.point.x, rect.point.y + length * F32(i), rect.extent.x, length),
                             near, near, far, far);
   }
}

void GuiColorPickerCtrl::fillStopBands(const RectF& rect, bool alongX, U32 count, const ColorI* stops)
{
   // A product above 255 keeps its low byte, as the surfaces always have.
   auto scale = [](U8 value, F32 factor) { return lowByte(F64(value) * F64(factor)); };
   ColorI scaled[11];
   // Holds the count to the size of the local buffer, which is also the length of a whole
   // spectrum.
   count = std::min(count, 11u);
   for (U32 i = 0; i < count; ++i)
      scaled[i] = ColorI(scale(stops[i].red, mColorScale), scale(stops[i].green, mColorScale),
                         scale(stops[i].blue, mColorScale), scale(stops[i].alpha, mColorAlpha));
   fillBands(rect, alongX, count, scaled);
}

void GuiColorPickerCtrl::fillHsvStopBands(const RectF& rect, bool alongX, U32 count,
                                          const ColorI* stops)
{
   ColorI remade[11];
   count = std::min(count, 11u);
   for (U32 i = 0; i < count; ++i)
   {
      // Only the hue of a stop survives; its saturation and value come from the control. A green
      // stop with saturation 0.5 and value 1 becomes (0.5, 1, 0.5), or bytes 127, 255, 127.
      const ColorF rgb = hsvToRgb(hueOf(toUnit(stops[i])), mColorSaturation, mColorValue);
      remade[i] = ColorI(clampToByte(rgb.red * 255.0f), clampToByte(rgb.green * 255.0f),
                         clampToByte(rgb.blue * 255.0f),
                         clampToByte(F32(stops[i].alpha) * mColorAlpha));
   }
   fillBands(rect, alongX, count, remade);
}

void GuiColorPickerCtrl::drawSelectorLines(const RectF& rect, S32 lines)
{
   const S32 left = toPixel(rect.point.x), top = toPixel(rect.point.y);
   const S32 right = toPixel(rect.point.x + rect.extent.x);
   const S32 bottom = toPixel(rect.point.y + rect.extent.y);
   const S32 sx = toPixel(rect.point.x + mSelectorPos.x), sy = toPixel(rect.point.y + mSelectorPos.y);
   // Only the low 16 bits count. A gap of -1 becomes 65535, which pushes the parts beyond the
   // edges of an ordinary control, and segment then drops them.
   const S32 gap = S32(U16(mSelectorGap));
   // A part that would run backwards (the selector at an edge) is left out.
   auto segment = [](S32 x1, S32 y1, S32 x2, S32 y2) {
      if (x2 >= x1 && y2 >= y1 && (x2 > x1 || y2 > y1))
         drawLine(x1, y1, x2, y2, SelectorColor);
   };
   if (lines == HorizontalLine || lines == BothLines)
   {
      // With left 0, selector 50, gap 4 and right 140, the parts run from 0 to 46 and from 54 to
      // 140. A positive gap keeps the lines off the pixel that pickColor samples.
      segment(left, sy, sx - gap, sy);
      segment(sx + gap, sy, right, sy);
   }
   if (lines == VerticalLine || lines == BothLines)
   {
      segment(sx, top, sx, sy - gap - 1);
      segment(sx, sy + gap, sx, bottom);
   }
}

// --- the surfaces -----------------------------------------------------------------------------

void GuiColorPickerCtrl::drawSurface(const RectF& r)
{
   const bool inv = mInvert;
   const ColorF& base = mBaseColor;
   const ColorF& pick = mPickColor;
   // Each case paints its surface and then names the selector lines for it; a case that leaves
   // this alone gets none.
   S32 lines = NoLines;
   switch (mDisplayMode)
   {
   case HorizColor:
      if (inv)
         fillStopBands(r, true, 7, ForwardHues);
      else
         fillStopBands(r, true, 8, ReversedHues);
      lines = VerticalLine;
      break;
   case VertColor:
      fillStopBands(r, false, 7, inv ? ForwardHues : ReversedHues);
      lines = HorizontalLine;
      break;
   case HorizBrightnessColor:
   {
      // Ten of the eleven stops are used: forward ends on a single white, and reversed ends on red
      // without reaching black.
      fillStopBands(r, true, 10, inv ? ForwardSpectrum : ReversedSpectrum);
      // The overlay leaves out the first and last row, so the top row shows the spectrum undimmed.
      // The bottom two rows are drawn black afterwards.
      const RectF inner(r.point.x, r.point.y + 1, r.extent.x, r.extent.y - 2);
      if (inv)
         fillCornerBlend(inner, Black, Black, Clear, Clear);
      else
         fillCornerBlend(inner, Clear, Clear, Black, Black);
      drawRect(RectF(r.point.x, r.point.y + r.extent.y - 2, r.extent.x, 2), toBytes(Black));
      lines = BothLines;
      break;
   }
   case VertBrightnessColor:
      fillStopBands(r, false, 10, inv ? ForwardSpectrum : ReversedSpectrum);
      if (inv)
         fillCornerBlend(r, Black, Clear, Clear, Black);
      else
         fillCornerBlend(r, Clear, Black, Black, Clear);
      lines = BothLines;
      break;
   case BlendColor:
      // Not inverted, saturation grows to the right and brightness falls downward, which is the
      // layout calculateSelectorPos computes for.
      if (inv)
         fillCornerBlend(r, Black, Black, White, base);
      else
         fillCornerBlend(r, White, base, Black, Black);
      lines = BothLines;
      break;
   case HorizAlpha:
      fillCornerBlend(r, Black, White, White, Black);
      lines = VerticalLine;
      break;
   case VertAlpha:
      if (inv)
         fillCornerBlend(r, White, White, Black, Black);
      else
         fillCornerBlend(r, Black, Black, White, White);
      lines = HorizontalLine;
      break;
   case Dropper:
      // Nothing is painted, so what is already on screen below the control stays visible and can
      // be sampled.
      break;
   case VertSaturation:
   case VertValue:
   case VertTwoColor:
   {
      // Top to bottom: other to base (two-colour: pick to base); inverted, the reverse.
      const ColorF& other = mDisplayMode == VertSaturation ? White
                            : mDisplayMode == VertValue    ? Black
                                                           : pick;
      const ColorF& top = inv ? base : other;
      const ColorF& bottom = inv ? other : base;
      fillCornerBlend(r, top, top, bottom, bottom);
      lines = VerticalLine;
      break;
   }
   case HorizSaturation:
   case HorizValue:
   case HorizTwoColor:
   {
      // Left to right: base to other; inverted, the reverse.
      const ColorF& other = mDisplayMode == HorizSaturation ? White
                            : mDisplayMode == HorizValue    ? Black
                                                            : pick;
      const ColorF& leftColor = inv ? other : base;
      const ColorF& rightColor = inv ? base : other;
      fillCornerBlend(r, leftColor, rightColor, rightColor, leftColor);
      lines = HorizontalLine;
      break;
   }
   case VertBlendHSV:
      if (inv)
         fillHsvStopBands(r, true, 7, ForwardHues);
      else
         fillHsvStopBands(r, true, 8, ReversedHues);
      lines = VerticalLine;
      break;
   case HorizBlendHSV:
      fillHsvStopBands(r, false, 7, inv ? ForwardHues : ReversedHues);
      lines = HorizontalLine;
      break;
   default:
      // Pallet comes here, as do values outside the enum: a plain fill with the base colour and no
      // selector.
      drawRectFill(r, toBytes(base));
      break;
   }
   drawSelectorLines(r, lines);
}

void GuiColorPickerCtrl::onRender(Point2F offset, const RectF& updateRect)
{
   const RectF r(offset, mBounds.extent);
   if (mProfile && mProfile->mBorder)
      drawRect(r, mProfile->mBorderColor);
   drawSurface(r);
   // Must come after drawSurface, whose pixels are sampled, and before the children, which could
   // cover them.
   if (mPositionChanged)
   {
      // Cleared before the pick, because script run by the pick may move the selector again;
      // clearing it afterwards would lose that request.
      mPositionChanged = false;
      const bool pallet = mDisplayMode == Pallet || mDisplayMode > HorizBlendHSV;
      // If script deleted the control during the pick, rendering ends here without touching a
      // member.
      if (!pallet && !Sim::survives(this, [&] { pickColor(offset); }))
         return;
   }
   renderChildControls(offset, updateRect);
}

void GuiColorPickerCtrl::pickColor(Point2F offset)
{
   // The selector's canvas point in window pixels; the frame's rows count
   // from the window's bottom.
   const Point2F pixel = Video::globalToScreenCoord(offset + mSelectorPos);
   const S32 x = std::max(toPixel(pixel.x), 0);
   // Flips the row: in a window 600 high, y 0 reads row 599 and y 599 reads row 0. Positions off
   // the window are held at 0.
   const S32 y = std::max(Video::getWindowSize().y - toPixel(pixel.y) - 1, 0);
   U8 rgba[4] = {0, 0, 0, 255};
   readFrameBuffer(x, y, 1, 1, rgba);
   mPickColor = ColorF(F32(rgba[0]) / 255.0f, F32(rgba[1]) / 255.0f, F32(rgba[2]) / 255.0f,
                       F32(rgba[3]) / 255.0f);
   // The script function is optional. It gets the channels as text in the range 0 to 1, so a byte
   // of 128 arrives as 0.501961.
   if (Con::isFunction("setColorInfo"))
   {
      char r[32], g[32], b[32], a[32];
      std::snprintf(r, sizeof(r), "%g", mPickColor.red);
      std::snprintf(g, sizeof(g), "%g", mPickColor.green);
      std::snprintf(b, sizeof(b), "%g", mPickColor.blue);
      std::snprintf(a, sizeof(a), "%g", mPickColor.alpha);
      Con::executef("setColorInfo", r, g, b, a);
   }
   // The action then runs from inside rendering, once for each pick, and not only on release.
   if (mActionOnMove)
      onAction();
}

// --- the selector --------------------------------------------------------------------------------

void GuiColorPickerCtrl::setSelectorPos(const Point2F& local)
{
   auto clampAxis = [](F32 value, F32 extent) {
      // Written as a negated test so that NaN, which fails each comparison, also ends at 0.
      if (!(value >= 0.0f))
         return 0.0f;
      // Keeps the sample inside the control: on a width of 140, 140 or more becomes 139.
      if (value >= extent)
         return extent - 1.0f;
      return value;
   };
   mSelectorPos.set(clampAxis(local.x, mBounds.extent.x), clampAxis(local.y, mBounds.extent.y));
   mPositionChanged = true;
   setUpdate();
}

// Asks for a new pick at the same place but not for a redraw, so it takes effect whenever the
// control is next rendered.
void GuiColorPickerCtrl::updateColor() { mPositionChanged = true; }

ColorF GuiColorPickerCtrl::calculateSelectorPos()
{
   // The inverse of a pick, done for two modes only. In the others the selector stays where it is
   // and white is returned, though a new pick is still scheduled.
   ColorF result(1, 1, 1, 1);
   const ColorF& c = mPickColor;
   if (mDisplayMode == VertColor)
   {
      const F32 hue = hueOf(c);
      // The reversed hue list runs from red through magenta and blue downward, hence 1 - hue:
      // green (1/3) on a height of 300 lies at 200.
      mSelectorPos.set(mBounds.extent.x / 2.0f, (1.0f - hue) * mBounds.extent.y);
      result = hsvToRgb(hue, 1.0f, 1.0f);
   }
   else if (mDisplayMode == BlendColor)
   {
      const F32 high = std::max({c.red, c.green, c.blue});
      const F32 low = std::min({c.red, c.green, c.blue});
      // The test also keeps black from dividing by zero. For (1, 0.5, 0.5) on 200x100, saturation
      // is 0.5 and the selector goes to (100, 0).
      const F32 saturation = high > low ? (high - low) / high : 0.0f;
      const F32 hue = hueOf(c);
      mSelectorPos.set(saturation * mBounds.extent.x, (1.0f - high) * mBounds.extent.y);
      result = hsvToRgb(hue, saturation, high);
   }
   // The next render samples the new position, so mPickColor is then replaced by the drawn pixel.
   mPositionChanged = true;
   setUpdate();
   return result;
}

// --- value and mouse -----------------------------------------------------------------------------

const char* GuiColorPickerCtrl::getScriptValue()
{
   const ColorF& c = mDisplayMode == Pallet ? mBaseColor : mPickColor;
   char* buffer = Con::getReturnBuffer(256);
   std::snprintf(buffer, 256, "%f %f %f %f", c.red, c.green, c.blue, c.alpha);
   return buffer;
}

// Sets the base colour in every mode, while getScriptValue returns it only for Pallet; elsewhere
// the value read back is the last pick.
void GuiColorPickerCtrl::setScriptValue(const char* value) { mBaseColor = readColorF(value); }

void GuiColorPickerCtrl::onMouseDown(const GuiEvent& event)
{
   // The dropper needs no press: onMouseMove already follows the pointer, and mMouseDown stays
   // false.
   if (!mActive || mDisplayMode == Dropper)
      return;
   mouseLock();
   if (mProfile && mProfile->mCanKeyFocus)
      setFirstResponder();
   if (mDisplayMode != Pallet)
      setSelectorPos(globalToLocalCoord(event.mousePoint));
   mMouseDown = true;
}

void GuiColorPickerCtrl::onMouseDragged(const GuiEvent& event)
{
   // The dropper is let through without mMouseDown because its press was ignored.
   if (mActive && (mMouseDown || mDisplayMode == Dropper) && mDisplayMode != Pallet)
      setSelectorPos(globalToLocalCoord(event.mousePoint));
   // The alternative command reports drags when the action itself does not run on movement. It
   // comes last, since script may delete the control.
   if (!mActionOnMove && mAltConsoleCommand && mAltConsoleCommand[0])
      Con::evaluate(mAltConsoleCommand, false);
}

void GuiColorPickerCtrl::onMouseMove(const GuiEvent& event)
{
   if (mDisplayMode == Dropper && mActive)
      setSelectorPos(globalToLocalCoord(event.mousePoint));
}

void GuiColorPickerCtrl::onMouseUp(const GuiEvent&)
{
   const bool alive = Sim::survives(this, [&] {
      // Leaves only the lambda, so an inactive control still gives up the mouse lock below.
      if (!mActive)
         return;
      if (mMouseDown && mDisplayMode != Dropper)
      {
         // Cleared before the action, whose script may delete the control or start new input.
         mMouseDown = false;
         onAction();
      }
      else if (mDisplayMode == Dropper && mAltConsoleCommand && mAltConsoleCommand[0])
         Con::evaluate(mAltConsoleCommand, false);
   });
   // The lock is released only on a control that still exists.
   if (alive)
      mouseUnlock();
}

// --- script interface --------------------------------------------------------------------------

ConsoleMethod(GuiColorPickerCtrl, getSelectorPos, const char*, 2, 2, "")
{
   char* buffer = Con::getReturnBuffer(64);
   std::snprintf(buffer, 64, "%g %g", object->getSelectorPos().x, object->getSelectorPos().y);
   return buffer;
}

ConsoleMethod(GuiColorPickerCtrl, setSelectorPos, void, 3, 3, "")
{
   // Numbers absent from the text stay 0; setSelectorPos then holds the point inside the control.
   Point2F p(0, 0);
   std::sscanf(argv[2], "%f %f", &p.x, &p.y);
   object->setSelectorPos(p);
}

ConsoleMethod(GuiColorPickerCtrl, updateColor, void, 2, 2, "") { object->updateColor(); }

ConsoleMethod(GuiColorPickerCtrl, calculateSelectorPos, const char*, 2, 2, "")
{
   const ColorF c = object->calculateSelectorPos();
   char* buffer = Con::getReturnBuffer(96);
   // The alpha is fixed text and does not come from the computed colour.
   std::snprintf(buffer, 96, "%g %g %g 1.0", c.red, c.green, c.blue);
   return buffer;
}

ConsoleFunction(ColorIScale, const char*, 3, 3, "")
{
   S32 r = 0, g = 0, b = 0, a = 0;
   std::sscanf(argv[1], "%d %d %d %d", &r, &g, &b, &a);
   // Text that is no number reads as 0 and turns the colour black.
   const F64 scale = std::atof(argv[2]);
   // Each product keeps its low byte: 300 becomes 44.
   auto scaled = [scale](S32 value) { return S32(lowByte(F64(value) * scale)); };
   char* buffer = Con::getReturnBuffer(64);
   // Alpha passes through unscaled: "100 200 50 255" times 1.5 gives "150 44 75 255".
   std::snprintf(buffer, 64, "%d %d %d %d", scaled(r), scaled(g), scaled(b), a);
   return buffer;
}
