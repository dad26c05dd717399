#pragma once
// The toon shader: the game's look.  Every material of a shape draws with a
// ToonShader, which holds the same material in two forms and draws with one
// of them:
//
//  - the fixed-function form (FixedFunctionToonShader), which needs only
//    OpenGL's texture combiners and always exists;
//  - the program form (ARBProgramToonShader), with ARB vertex and fragment
//    programs, which exists when it started on this machine and draws when
//    the shading-mode hint is 1 (render/shader.h).
//
// Parameters go to both forms, so that switching the hint needs nothing
// set again.  The toon system starts and stops with the shader system
// (initToonShaders), also around every re-creation of the OpenGL context.
//
// Main thread only.

#include "render/shader.h"

class FixedFunctionToonShader;
class ARBProgramToonShader;
namespace Lighting {
class Manager;
}

class ToonShader : public Shader
{
public:
   /// With a program form only when that form started.
   ToonShader();
   ~ToonShader() override;
   ToonShader(const ToonShader&) = delete;
   ToonShader& operator=(const ToonShader&) = delete;

   FixedFunctionToonShader* getFixedFunction() const { return mFixedFunction; }
   /// Null when the program form had not started when this shader was made.
   ARBProgramToonShader* getARBProgram() const { return mARBProgram; }

   Shader* clone() const override;
   const char* getName() const override;
   U32 getTypeId() const override;
   S32 getPassCount() const override;
   void activate() override;
   void applyState(S32 pass) override;
   void deactivate() override;
   /// Given to both forms.
   void setParameter(U32 nameHash, const ShaderParameter& parameter) override;
   /// The fixed-function form's value, else the program form's.
   bool getParameter(ShaderParameter& parameter, U32 nameHash) override;

private:
   ToonShader(FixedFunctionToonShader* fixedFunction, ARBProgramToonShader* program);
   /// The form that draws.
   Shader* selected() const;

   FixedFunctionToonShader* mFixedFunction;
   ARBProgramToonShader* mARBProgram;
};

/// Prints "Initializing toon shader:" and starts both forms; false when the
/// fixed-function form cannot start.  The program form's programs are made
/// when it first draws; a program the driver refuses then stops that form
/// (its shutdown runs), the hint goes back to fixed function and the
/// fixed-function form draws instead.
bool initToonShaders();
void shutdownToonShaders();
/// Whether the program form started (and has not failed at its first draw).
bool isARBProgramToonShaderStarted();

/// The outlines' width factor for the current screen resolution (w x h):
/// (w x w + h x h) x 4.827949e-7, the sum taken as an unsigned 32-bit number.
F32 toonLineWidthScale();
F32 toonLineWidthScale(S32 width, S32 height);

/// The polygon offset of the outlines; (0, 200) at start.
void setToonPolygonOffset(F32 factor, F32 units);

/// The light manager whose selection the toon shaders light with (the
/// client scene's); null: no lights and a black ambient.
void setToonLightManager(Lighting::Manager* manager);
