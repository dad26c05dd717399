#pragma once
// The graphics shader: the default shader, bound by every draw of the render
// device, that carries the render-state record's dirty groups and the
// matrix changes to fixed-function OpenGL.  One static instance exists for
// the whole run; it may be bound only once initShaders succeeded.
//
// Texture stage 0 keeps a cache of the combine set-up, the constant colour
// and the bound texture handle, so that repeated draws with the same
// material issue no texture-environment calls.  Combine mode 0 (constant
// colour only) draws through a 2 x 2 default texture, since the texture
// environment only takes effect while texturing is on.  The scissor test's
// switch is cached too: a new scissor rectangle costs only the box.

#include "render/shader.h"

class GraphicsShader : public Shader
{
public:
   static GraphicsShader instance;

   ~GraphicsShader() override;

   /// Creates the default texture, resets the caches and puts the new
   /// context into the known state; always true.
   static bool init();
   /// Deletes the default texture.
   static void shutdown();
   /// The default texture's OpenGL name (0 before init).
   static U32 getDefaultTexture();
   /// Something bound another texture on unit 0 behind the cache: forget the
   /// combine set-up and the bound handle, so the next draw sets both again.
   static void invalidateTextureCache();
   /// Something switched OpenGL's scissor test off directly (a clear that
   /// covers the whole window): the cache learns it, and when the current
   /// record asks for the test the next draw switches it on again.
   static void noteScissorTestOff();
   /// Puts OpenGL into the known state, the one deactivate leaves and every
   /// other shader's activation builds on: back faces culled, filled
   /// polygons, no polygon offset, unit 0 with no 2-D texture, no alpha
   /// test, blending, stencil or scissor test, the depth test on with
   /// less-or-equal and depth writes, every colour channel written.  Wherever
   /// OpenGL's state stops being the one the shaders left (a new context,
   /// another thread's drawing), this sets it again; the toon shaders rely
   /// on it for the depth test.
   static void setKnownState();

   Shader* clone() const override;
   const char* getName() const override;
   U32 getTypeId() const override;
   S32 getPassCount() const override;
   void activate() override;
   void applyState(S32 pass) override;
   void deactivate() override;
   void setParameter(U32 nameHash, const ShaderParameter& parameter) override;
   bool getParameter(ShaderParameter& parameter, U32 nameHash) override;
};
