#pragma once
// What the shaders share of loading the render device's matrices into
// fixed-function OpenGL.  Nothing outside render/ includes this.

#include "render/renderDevice_local.h"

/// A window coordinate for OpenGL: truncated, NaN as 0, within int range.
GLint toPixels(F32 value);
/// Loads a row-major matrix into one of OpenGL's matrices (transposed).
void loadGLMatrix(GLenum mode, const MatrixF& matrix);
/// The current viewport as OpenGL's (y counted upward from the window's bottom).
void applyGLViewport();
/// The projection stack's top into OpenGL's projection matrix, and the viewport.
void loadGLProjection();
/// View x world into OpenGL's modelview matrix.
void loadGLModelview();

/// The render device's matrix serials a shader last loaded into OpenGL or
/// into its programs.
struct MatrixSerials
{
   U32 projection = 0;
   U32 view = 0;
   U32 world = 0;
};
