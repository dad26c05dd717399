// Loading the render device's matrices and viewport into fixed-function
// OpenGL, for every shader.
#include "render/shader_local.h"

#include "math/mMathFn.h"

GLint toPixels(F32 value)
{
   if (!(value == value))
      return 0;
   return GLint(mClamp(value, -2147483520.0f, 2147483520.0f));
}

void loadGLMatrix(GLenum mode, const MatrixF& matrix)
{
   gGL.MatrixMode(mode);
   gGL.LoadTransposeMatrixf(matrix.m);
}

void applyGLViewport()
{
   const RectF& vp = gRenderDevice.viewport();
   gGL.Viewport(toPixels(vp.point.x),
                toPixels(F32(gRenderDevice.windowSize().y) - vp.point.y - vp.extent.y),
                toPixels(vp.extent.x), toPixels(vp.extent.y));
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
