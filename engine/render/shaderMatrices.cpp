// Loading the render device's matrices and viewport into fixed-function
// OpenGL, for every shader.
#include "render/shader_local.h"

#include "math/mMathFn.h"

// Carries the render device's matrix and viewport state into fixed-function OpenGL; loading the
// projection also sets the viewport, while loading the modelview leaves it alone.
GLint toPixels(F32 value)
{
   if (!(value == value))
      return 0;
   // The bounds are the largest floats inside int range; casting a value beyond that range is
   // undefined.
   return GLint(mClamp(value, -2147483520.0f, 2147483520.0f));
}

void loadGLMatrix(GLenum mode, const MatrixF& matrix)
{
   gGL.MatrixMode(mode);
   gGL.LoadTransposeMatrixf(matrix.m);
}

RectI toViewportPixels(const RectF& rect)
{
   // In a window 600 high, a rect at y 100 with height 200 gives 600 - 100 - 200 = 300.
   return RectI(toPixels(rect.point.x),
                toPixels(F32(gRenderDevice.windowSize().y) - rect.point.y - rect.extent.y),
                toPixels(rect.extent.x), toPixels(rect.extent.y));
}

void applyGLViewport()
{
   const RectI pixels = toViewportPixels(gRenderDevice.viewport());
   gGL.Viewport(pixels.point.x, pixels.point.y, pixels.extent.x, pixels.extent.y);
}

void loadGLProjection()
{
   loadGLMatrix(GL_PROJECTION, gRenderDevice.top(MatrixProjection));
   applyGLViewport();
}

void loadGLModelview()
{
   loadGLMatrix(GL_MODELVIEW, *getMatrixPtr(MatrixModelview));
}
