#pragma once
// The toon colour matrix: one global 4 x 4 matrix that the program form of
// the toon shader applies to every pixel it draws last, built from three
// animated channels, intensity (a brightness factor), saturation (1 keeps
// the colours, 0 turns them grey) and hue (a rotation in degrees about the
// grey axis).  Scripts and animation triggers fade a channel to a target,
// hold it and fade it back to the channel's normal value, for example to
// flash or desaturate the whole scene.
//
// A fade runs three phases, each only once the one before has ended:
// fade-in (towards the target), hold, fade-out (towards normal).  An advance
// works on the first unfinished phase only; time left over when a phase
// ends is not carried into the next, and a phase of zero (or negative)
// seconds is skipped.  The matrix is recomputed, and its change counter
// bumped, on every advance; the program form uploads it when the counter
// moved.  The frame loop advances the channels once per time event.
//
// Main thread only.

#include "math/mMatrix.h"

/// One animated channel.  Rates are per second.
struct ToonColorChannel
{
   F32 normal;
   F32 target;
   F32 current;
   F32 fadeInLeft;
   F32 fadeInRate;
   F32 holdLeft;
   F32 fadeOutLeft;
   F32 fadeOutRate;
};

enum ToonColorChannelIndex : U32
{
   ToonIntensity = 0,
   ToonSaturation = 1,
   ToonHue = 2,  ///< degrees
   ToonChannelCount
};

/// Advances the three channels by seconds and recomputes the matrix.
void advanceToonColorTimelines(F32 seconds);

/// Start a fade on one channel: towards target over fadeIn seconds, held for
/// hold seconds, back to normal over fadeOut seconds.
void setToonIntensityFade(F32 target, F32 fadeIn, F32 hold, F32 fadeOut);
void setToonSaturationFade(F32 target, F32 fadeIn, F32 hold, F32 fadeOut);
void setToonHueFade(F32 target, F32 fadeIn, F32 hold, F32 fadeOut);

/// Normal, target and current become value and any fade stops.  The matrix
/// follows at the next advance.
void setToonNormalValue(U32 channel, F32 value);

/// A channel (channel < ToonChannelCount).
const ToonColorChannel& getToonColorChannel(U32 channel);
/// Row-major; the identity until the first advance.
const MatrixF& getToonColorMatrix();
/// Bumped at every recomputation of the matrix.
U32 getToonColorMatrixCounter();

