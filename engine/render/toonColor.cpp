// The toon colour channels, their fades, the colour matrix and the script
// functions that drive them.
#include "render/toonColor.h"

#include "console/console.h"
#include "platform/platform.h"

namespace {

ToonColorChannel sChannels[ToonChannelCount] = {
   {1.0f, 1.0f, 1.0f, 0, 0, 0, 0, 0},  // intensity
   {1.0f, 1.0f, 1.0f, 0, 0, 0, 0, 0},  // saturation
   {0.0f, 0.0f, 0.0f, 0, 0, 0, 0, 0},  // hue
};
MatrixF sColorMatrix;
U32 sColorMatrixCounter = 0;

/// A zero fade time gives an infinite or undefined rate; the phase is then
/// skipped, so the rate is never used.  A fade-in of no time reaches the
/// target at once: the fade-out's rate is reckoned from the target, so a
/// value left where it was would end the fade away from normal for good.
void startFade(ToonColorChannel& c, F32 target, F32 fadeIn, F32 hold, F32 fadeOut)
{
   c.fadeInLeft = fadeIn;
   c.target = target;
   c.fadeInRate = (target - c.current) / fadeIn;
   if (!(fadeIn > 0.0f))
      c.current = target;
   c.holdLeft = hold;
   c.fadeOutLeft = fadeOut;
   c.fadeOutRate = (c.normal - target) * (1.0f / fadeOut);
}

/// Runs down one phase's time; the part of dt the phase used.
F32 consume(F32& left, F32 dt)
{
   const F32 step = dt < left ? dt : left;
   left = dt < left ? left - dt : 0.0f;
   return step;
}

void advanceChannel(ToonColorChannel& c, F32 dt)
{
   if (c.fadeInLeft > 0.0f)
      c.current += consume(c.fadeInLeft, dt) * c.fadeInRate;
   else if (c.holdLeft > 0.0f)
      consume(c.holdLeft, dt);
   else if (c.fadeOutLeft > 0.0f)
      c.current += consume(c.fadeOutLeft, dt) * c.fadeOutRate;
}

/// Intensity scale, then saturation about the luminance weights, then the
/// hue rotation about the grey axis.
void recomputeColorMatrix()
{
   const F32 i = sChannels[ToonIntensity].current;
   const F32 s = sChannels[ToonSaturation].current;
   const F32 h = sChannels[ToonHue].current;

   MatrixF m;
   m.scaleBy(i, i, i);

   const F32 rest = 1.0f - s;
   const F32 r = 0.3086f * rest;
   const F32 g = F32(0.6094 * rest);
   const F32 b = F32(0.0820 * rest);
   MatrixF saturation;
   const F32 rows[16] = {r + s, g,     b,     0,  //
                         r,     g + s, b,     0,  //
                         r,     g,     b + s, 0,  //
                         0,     0,     0,     1};
   for (S32 k = 0; k < 16; ++k)
      saturation.m[k] = rows[k];
   m.mul(saturation);

   // The axis is (1, 1, 1) as it stands, not of unit length.
   m.rotateByAngAxis(F32(h * 0.017453292519943295), 1.0f, 1.0f, 1.0f);

   sColorMatrix = m;
   ++sColorMatrixCounter;
}

} // namespace

void advanceToonColorTimelines(F32 seconds)
{
   for (ToonColorChannel& c : sChannels)
      advanceChannel(c, seconds);
   recomputeColorMatrix();
}

void setToonIntensityFade(F32 target, F32 fadeIn, F32 hold, F32 fadeOut)
{
   startFade(sChannels[ToonIntensity], target, fadeIn, hold, fadeOut);
}

void setToonSaturationFade(F32 target, F32 fadeIn, F32 hold, F32 fadeOut)
{
   startFade(sChannels[ToonSaturation], target, fadeIn, hold, fadeOut);
}

void setToonHueFade(F32 target, F32 fadeIn, F32 hold, F32 fadeOut)
{
   startFade(sChannels[ToonHue], target, fadeIn, hold, fadeOut);
}

void setToonNormalValue(U32 channel, F32 value)
{
   ToonColorChannel& c = sChannels[channel];
   c.normal = c.target = c.current = value;
   c.fadeInLeft = c.fadeInRate = c.holdLeft = c.fadeOutLeft = c.fadeOutRate = 0.0f;
}

const ToonColorChannel& getToonColorChannel(U32 channel)
{
   return sChannels[channel];
}

const MatrixF& getToonColorMatrix()
{
   return sColorMatrix;
}

U32 getToonColorMatrixCounter()
{
   return sColorMatrixCounter;
}

ConsoleFunction(setToonShaderNormalIntensity, void, 2, 2, "")
{
   setToonNormalValue(ToonIntensity, strToFloat(argv[1]));
}

ConsoleFunction(setToonShaderNormalSaturation, void, 2, 2, "")
{
   setToonNormalValue(ToonSaturation, strToFloat(argv[1]));
}

ConsoleFunction(setToonShaderNormalHue, void, 2, 2, "")
{
   setToonNormalValue(ToonHue, strToFloat(argv[1]));
}

ConsoleFunction(setToonShaderIntensity, void, 5, 5, "")
{
   setToonIntensityFade(strToFloat(argv[1]), strToFloat(argv[2]), strToFloat(argv[3]),
                        strToFloat(argv[4]));
}

ConsoleFunction(setToonShaderSaturation, void, 5, 5, "")
{
   setToonSaturationFade(strToFloat(argv[1]), strToFloat(argv[2]), strToFloat(argv[3]),
                         strToFloat(argv[4]));
}

ConsoleFunction(setToonShaderHue, void, 5, 5, "")
{
   setToonHueFade(strToFloat(argv[1]), strToFloat(argv[2]), strToFloat(argv[3]),
                  strToFloat(argv[4]));
}
