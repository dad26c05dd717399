// The loading screen's painter: its textures, its viewport and one frame.
//
// A frame sets every piece of OpenGL state it relies on, since the render
// device's idea of that state is not to be trusted on the loading thread;
// afterwards the device is told that everything it knew is unknown.
#include "render/loadingScreen.h"

#include "dgl/textureManager.h"
#include "platformSDL/loadingAdjunct.h"
#include "platformSDL/platformVideo.h"
#include "render/glDispatch.h"
#include "render/graphicsShader.h"
#include "render/renderDevice.h"
#include "render/shader.h"

#include <cmath>
#include <initializer_list>

namespace {

struct LoadingScreen
{
   TextureRef background, cog, text;
   GLuint backgroundName = 0, cogName = 0, textName = 0;
   bool screenshot = false;
   MatrixF screenshotTexture;  ///< maps the window's part of the screenshot onto 0..1
   S32 viewport[4] = {};       ///< the GUI viewport, window pixels, y downward
   S32 windowWidth = 0, windowHeight = 0;
   MatrixF projection;
};

LoadingScreen sScreen;

/// One unit square centred on the origin: x, y, z, u, v.
const GLfloat Quad[4][5] = {
   {-0.5f, -0.5f, 0.0f, 0.0f, 0.0f},
   {0.5f, -0.5f, 0.0f, 1.0f, 0.0f},
   {0.5f, 0.5f, 0.0f, 1.0f, 1.0f},
   {-0.5f, 0.5f, 0.0f, 0.0f, 1.0f},
};

/// The texture's OpenGL name, after binding it once so its sampler applies.
GLuint prepareTexture(const TextureRef& texture)
{
   if (!texture.getHandle())
      return 0;
   bindTexture(texture.getHandle());
   return getTextureGLName(texture.getHandle());
}

void prepare(const char* background, bool showText)
{
   const Point2I window = Video::getWindowSize();
   sScreen.windowWidth = window.x;
   sScreen.windowHeight = window.y;
   sScreen.screenshot = background == nullptr;
   if (background)
      sScreen.background.load(background);
   else
   {
      // The window as it is now, behind the cog.
      TextureObject* shot = TextureManager::registerTexture("loadingAdjunctScreenShot", nullptr,
                                                            FrameBufferTexture, 0);
      sScreen.background.assign(shot);
      if (shot && shot->handle)
      {
         captureFrameBuffer(shot->handle);
         TextureManager::refreshTexture(shot, nullptr);
      }
      sScreen.screenshotTexture.identity();
      if (shot && shot->texWidth > 0 && shot->texHeight > 0)
      {
         sScreen.screenshotTexture(0, 0) = F32(window.x) / F32(shot->texWidth);
         sScreen.screenshotTexture(1, 1) = F32(window.y) / F32(shot->texHeight);
      }
   }
   sScreen.cog.load("dovik/data/ui/fe/loading_cog");
   if (showText)
      sScreen.text.load("dovik/data/ui/fe/loading_text");
   else
      sScreen.text.release();
   sScreen.backgroundName = prepareTexture(sScreen.background);
   sScreen.cogName = prepareTexture(sScreen.cog);
   sScreen.textName = prepareTexture(sScreen.text);

   const RectF gui = Video::getGuiViewport();
   sScreen.viewport[0] = S32(std::floor(gui.point.x));
   sScreen.viewport[1] = S32(std::floor(gui.point.y));
   sScreen.viewport[2] = S32(std::floor(gui.extent.x));
   sScreen.viewport[3] = S32(std::floor(gui.extent.y));
   makeOrthoMatrix(&sScreen.projection, 0.0f, Video::GuiCanvasRect.extent.x,
                   Video::GuiCanvasRect.extent.y, 0.0f, -1.0f, 1.0f);
}

/// OpenGL's viewport counts rows from the window's bottom.
void setViewport(S32 x, S32 y, S32 w, S32 h)
{
   gGL.Viewport(x, sScreen.windowHeight - (y + h), w, h);
}

void setGuiViewport()
{
   setViewport(sScreen.viewport[0], sScreen.viewport[1], sScreen.viewport[2],
               sScreen.viewport[3]);
}

/// The quad at a centre with a size, turned by angle radians about the
/// screen's normal; nothing without a texture.
void drawQuad(GLuint texture, F32 x, F32 y, F32 width, F32 height, F32 angle)
{
   if (!texture)
      return;
   const F32 c = std::cos(angle), s = std::sin(angle);
   MatrixF m;
   m(0, 0) = c * width;
   m(0, 1) = -s * height;
   m(1, 0) = s * width;
   m(1, 1) = c * height;
   m(0, 3) = x;
   m(1, 3) = y;
   gGL.MatrixMode(GL_MODELVIEW);
   gGL.LoadTransposeMatrixf(m.m);
   gGL.BindTexture(GL_TEXTURE_2D, texture);
   gGL.DrawArrays(GL_QUADS, 0, 4);
}

void drawFrame(F32 cogAngle, F32 alpha)
{
   setGuiViewport();
   for (GLenum capability : {GL_LIGHTING, GL_SCISSOR_TEST, GL_CULL_FACE, GL_DEPTH_TEST,
                             GL_ALPHA_TEST})
      gGL.Disable(capability);
   gGL.DepthMask(GL_FALSE);
   gGL.Enable(GL_BLEND);
   gGL.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
   gGL.PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
   gGL.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
   gGL.Clear(GL_COLOR_BUFFER_BIT);
   gGL.Color4f(1.0f, 1.0f, 1.0f, 1.0f);
   gGL.ActiveTextureARB(GL_TEXTURE0_ARB);
   gGL.Enable(GL_TEXTURE_2D);
   gGL.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
   gGL.MatrixMode(GL_PROJECTION);
   gGL.LoadTransposeMatrixf(sScreen.projection.m);
   gGL.BindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
   gGL.BindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
   gGL.EnableClientState(GL_VERTEX_ARRAY);
   gGL.EnableClientState(GL_TEXTURE_COORD_ARRAY);
   gGL.DisableClientState(GL_COLOR_ARRAY);
   gGL.DisableClientState(GL_NORMAL_ARRAY);
   gGL.VertexPointer(3, GL_FLOAT, sizeof(Quad[0]), &Quad[0][0]);
   gGL.TexCoordPointer(2, GL_FLOAT, sizeof(Quad[0]), &Quad[0][3]);

   const MatrixF identity;
   if (sScreen.screenshot)
   {
      gGL.MatrixMode(GL_TEXTURE);
      gGL.LoadTransposeMatrixf(sScreen.screenshotTexture.m);
      setViewport(0, 0, sScreen.windowWidth, sScreen.windowHeight);
   }
   drawQuad(sScreen.backgroundName, 640.0f, 400.0f, 1280.0f, 800.0f, 0.0f);
   if (sScreen.screenshot)
   {
      setGuiViewport();
      gGL.MatrixMode(GL_TEXTURE);
      gGL.LoadTransposeMatrixf(identity.m);
   }

   gGL.Color4f(1.0f, 1.0f, 1.0f, alpha);
   drawQuad(sScreen.cogName, 638.0f, 669.0f, 128.0f, 128.0f, cogAngle);
   drawQuad(sScreen.textName, 640.0f, 718.0f, 200.0f, 60.0f, 0.0f);
}

/// The thread has ended and the main thread has the context back (a hide,
/// or the last end), and it may draw before the last end.  The thread's
/// drawing is all OpenGL holds now: the device forgets what it knew, and
/// OpenGL gets the known state back, since the first to draw may be a mesh's
/// shader, whose activation builds on it (the thread left the depth test and
/// depth writes off).
void handBack()
{
   resetRenderDevice(PrepareAll);
   GraphicsShader::invalidateTextureCache();
   bindShader(nullptr, 0);
   GraphicsShader::setKnownState();
}

void release()
{
   sScreen.background.release();
   sScreen.cog.release();
   sScreen.text.release();
   sScreen.backgroundName = sScreen.cogName = sScreen.textName = 0;
   // Another thread used OpenGL: nothing the device or its shader knew holds.
   resetRenderDevice(PrepareAll);
   GraphicsShader::invalidateTextureCache();
   bindShader(nullptr, 0);
}

} // namespace

void installLoadingScreen()
{
   LoadingScreenPainter painter;
   painter.prepare = prepare;
   painter.drawFrame = drawFrame;
   painter.handBack = handBack;
   painter.release = release;
   setLoadingScreenPainter(painter);
}
