#pragma once
// The toon shader's ARB programs: one vertex program ("toon.vp") and one
// fragment program per number of lights, 0 to 5 ("toon_0.fp" to
// "toon_5.fp").  Their text lives in engine/render/programs and is built
// into the program (kToonProgramTexts).
//
// The program form creates its programs from the texts toonProgramTexts()
// names, which start as the built-in ones; tests put broken texts there to
// see the form fail.

enum ToonProgram
{
   ToonVertexProgram = 0,
   ToonFragmentProgram0 = 1,  ///< + the light count, up to 5
   ToonProgramCount = 7,
};
constexpr int ToonMaxProgramLights = 5;

/// The built-in texts, in ToonProgram order.
extern const char* const kToonProgramTexts[ToonProgramCount];

/// The texts the program form uses.
const char** toonProgramTexts();
