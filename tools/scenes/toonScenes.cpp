// Scenes "toon-arb" and "toon-ff": one flat quad filling the window, drawn
// from a vertex buffer (position, colour, normal, texture coordinate) with a
// toon shader.  The base texture has pure red, green, blue and white
// quarters (red top-left, green top-right, blue bottom-left, white
// bottom-right), the tints are
//
//   redColor (0.5, 0.1, 0.1)   greenColor (0.1, 0.4, 0.1)   blueColor (0.1, 0.1, 0.3)
//
// with no outline, no lights and a white ambient, so each quarter shows its
// tint and the white one their sum, (0.7, 0.6, 0.5).  "toon-arb" draws with
// the ARB programs (shading-mode hint 1), "toon-ff" with the fixed-function
// form tinting in three passes ("crapShader", hint 0).  The toon textures
// (mktoontex) must be in the game's folders for the programs' ramp.

#include "dgl/gBitmap.h"
#include "dgl/textureManager.h"
#include "render/lightManager.h"
#include "render/renderDevice.h"
#include "render/toonShader.h"
#include "renderScenes.h"

namespace {

constexpr const char* BaseTextureName = "renderdemo/quarters";

/// The base texture: 64 x 64, one pure colour a quarter.
void registerQuarters()
{
   GBitmap* bitmap = new GBitmap(64, 64, false, GBitmap::RGB);
   U8* bits = bitmap->getWritableBits();
   static const U8 kQuarters[2][2][3] = {{{255, 0, 0}, {0, 255, 0}},
                                         {{0, 0, 255}, {255, 255, 255}}};
   for (U32 y = 0; y < 64; ++y)
      for (U32 x = 0; x < 64; ++x)
      {
         const U8* color = kQuarters[y / 32][x / 32];
         U8* p = bits + (y * 64 + x) * 3;
         p[0] = color[0];
         p[1] = color[1];
         p[2] = color[2];
      }
   TextureManager::registerTexture(BaseTextureName, bitmap, MeshTexture, 0);
}

struct QuadVertex
{
   F32 x, y, z;
   U8 r, g, b, a;
   F32 nx, ny, nz;
   F32 s, t;
};
static_assert(sizeof(QuadVertex) == 36, "the stride of VertexPCNT");

void setColor(ToonShader& shader, const char* name, F32 r, F32 g, F32 b)
{
   ShaderParameter p;
   p.type = ShaderParameter::Float3;
   p.floats[0] = r;
   p.floats[1] = g;
   p.floats[2] = b;
   shader.setParameter(hashNameNoCase(name), p);
}

void setFlag(ToonShader& shader, const char* name, bool on)
{
   ShaderParameter p;
   p.type = ShaderParameter::Bool;
   p.boolValue = on;
   shader.setParameter(hashNameNoCase(name), p);
}

void drawToonQuad(bool programs)
{
   setViewportRect(RectF(0, 0, 800, 600));
   loadOrthoProjection(0, 800, 600, 0, -1, 1);
   loadIdentityMatrix(MatrixView);
   loadIdentityMatrix(MatrixWorld);
   clearBuffers(ClearColorBuffer | ClearDepthBuffer | ClearStencilBuffer, 0, 0, 0, 1);
   // The graphics shader first, as in a frame: it sets the winding of front faces.
   prepareDraw(PrepareAll);

   // No lights, a white ambient.
   Lighting::Light ambient;
   ambient.type = Lighting::Light::Ambient;
   ambient.position = Point3F(400, 300, 0);
   ambient.radius = 1.0f;
   Lighting::Manager lights;
   lights.addLight(&ambient);
   lights.selectLights(Point3F(400, 300, 0), 500.0f, 0xFFFFFFFF);
   setToonLightManager(&lights);

   registerQuarters();
   setShadingModeHint(programs ? ShadingARBPrograms : ShadingFixedFunction);
   {
      ToonShader toon;
      if (!programs)
         setFlag(toon, "crapShader", true);
      ShaderParameter base;
      base.type = ShaderParameter::TexturePath;
      base.text = BaseTextureName;
      toon.setParameter(hashNameNoCase("baseTexture"), base);
      setColor(toon, "redColor", 0.5f, 0.1f, 0.1f);
      setColor(toon, "greenColor", 0.1f, 0.4f, 0.1f);
      setColor(toon, "blueColor", 0.1f, 0.1f, 0.3f);
      setFlag(toon, "lineOn", false);

      // Clockwise on the screen: the front face.
      const QuadVertex quad[4] = {
         {0, 0, 0, 255, 255, 255, 255, 0, 0, -1, 0, 0},
         {800, 0, 0, 255, 255, 255, 255, 0, 0, -1, 1, 0},
         {800, 600, 0, 255, 255, 255, 255, 0, 0, -1, 1, 1},
         {0, 600, 0, 255, 255, 255, 255, 0, 0, -1, 0, 1},
      };
      const U32 buffer = createVertexBuffer(VertexPCNT, 4, false);
      lockResource(buffer);
      writeBufferData(quad, 4, buffer);
      unlockResource(buffer);
      bindVertexBuffer(buffer);
      suspendStateTracking(PrepareState | PrepareMatrices);
      for (S32 pass = 0; pass < toon.getPassCount(); ++pass)
      {
         bindShader(&toon, pass);
         drawVertexBuffer(PrimQuads, 0, 4);
      }
      unbindShader();
      resumeStateTracking(PrepareState | PrepareMatrices);
      unbindVertexBuffer();
      finishGL();
      releaseResource(buffer);
   }
   setToonLightManager(nullptr);
   setShadingModeHint(ShadingFixedFunction);
}

} // namespace

bool drawToonProgramScene()
{
   drawToonQuad(true);
   return true;
}

bool drawToonFixedFunctionScene()
{
   drawToonQuad(false);
   return true;
}
