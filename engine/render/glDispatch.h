#pragma once
// The OpenGL seam of the render device.  Every OpenGL and GLU call the device
// and its shaders make goes through the table gGL, never to a GL function
// directly, so that:
//
//  - unit tests install a table that records each call (name and arguments)
//    and run the device with no context at all;
//  - benchmarks install a table that counts the calls of a frame.
//
// The default table (defaultGLDispatch) forwards to the real functions: the
// OpenGL 1.1 ones of the system library and, for everything newer, GLEW's
// function pointers, which are valid once the display device has initialised
// GLEW.  Later entry points are used in their ARB/EXT form, the form the
// display device's start-up test requires; only the transposed matrix load
// uses its OpenGL 1.3 form, whose matrix argument is const.
//
// GAME_GL_FUNCTIONS and GAME_GLU_FUNCTIONS list every entry as
// X(result, name, (parameters), (arguments)): the OpenGL function is "gl" or
// "glu" followed by the name, and the member of GLDispatch is the bare name
// (GLEW defines the gl names as macros, so they cannot be member names).
// Wrappers over the table are generated from the same lists.
//
// Main thread only, like every OpenGL call of the program.

#include <GL/glew.h>
#include <GL/glu.h>

#define GAME_GL_FUNCTIONS(X)                                                                      \
   X(void, Enable, (GLenum cap), (cap))                                                           \
   X(void, Disable, (GLenum cap), (cap))                                                          \
   X(void, FrontFace, (GLenum mode), (mode))                                                      \
   X(void, CullFace, (GLenum mode), (mode))                                                       \
   X(void, PolygonMode, (GLenum face, GLenum mode), (face, mode))                                 \
   X(void, PolygonOffset, (GLfloat factor, GLfloat units), (factor, units))                       \
   X(void, ColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a), (r, g, b, a))         \
   X(void, AlphaFunc, (GLenum func, GLclampf ref), (func, ref))                                   \
   X(void, DepthMask, (GLboolean flag), (flag))                                                   \
   X(void, DepthFunc, (GLenum func), (func))                                                      \
   X(void, StencilMask, (GLuint mask), (mask))                                                    \
   X(void, StencilFunc, (GLenum func, GLint ref, GLuint mask), (func, ref, mask))                 \
   X(void, StencilOp, (GLenum fail, GLenum zfail, GLenum zpass), (fail, zfail, zpass))            \
   X(void, Scissor, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))                       \
   X(void, LineWidth, (GLfloat width), (width))                                                   \
   X(void, PointSize, (GLfloat size), (size))                                                     \
   X(void, BlendFunc, (GLenum src, GLenum dst), (src, dst))                                       \
   X(void, BlendEquationEXT, (GLenum mode), (mode))                                               \
   X(void, BlendColorEXT, (GLclampf r, GLclampf g, GLclampf b, GLclampf a), (r, g, b, a))         \
   X(const GLubyte*, GetString, (GLenum name), (name))                                            \
   X(void, GenProgramsARB, (GLsizei n, GLuint* names), (n, names))                                \
   X(void, DeleteProgramsARB, (GLsizei n, const GLuint* names), (n, names))                       \
   X(void, BindProgramARB, (GLenum target, GLuint program), (target, program))                    \
   X(void, ProgramStringARB, (GLenum target, GLenum format, GLsizei length, const void* text),    \
     (target, format, length, text))                                                              \
   X(void, GetProgramivARB, (GLenum target, GLenum name, GLint* values), (target, name, values))  \
   X(void, ProgramEnvParameter4fvARB, (GLenum target, GLuint index, const GLfloat* values),       \
     (target, index, values))                                                                     \
   X(void, TexGeni, (GLenum coord, GLenum name, GLint value), (coord, name, value))               \
   X(void, Materialfv, (GLenum face, GLenum name, const GLfloat* values), (face, name, values))   \
   X(void, ActiveTextureARB, (GLenum unit), (unit))                                               \
   X(void, TexEnvi, (GLenum target, GLenum name, GLint value), (target, name, value))             \
   X(void, TexEnvfv, (GLenum target, GLenum name, const GLfloat* values), (target, name, values)) \
   X(void, BindTexture, (GLenum target, GLuint texture), (target, texture))                       \
   X(void, GenTextures, (GLsizei n, GLuint* names), (n, names))                                   \
   X(void, DeleteTextures, (GLsizei n, const GLuint* names), (n, names))                          \
   X(void, TexImage2D,                                                                            \
     (GLenum target, GLint level, GLint internalFormat, GLsizei w, GLsizei h, GLint border,       \
      GLenum format, GLenum type, const void* pixels),                                            \
     (target, level, internalFormat, w, h, border, format, type, pixels))                         \
   X(void, TexSubImage2D,                                                                         \
     (GLenum target, GLint level, GLint x, GLint y, GLsizei w, GLsizei h, GLenum format,          \
      GLenum type, const void* pixels),                                                           \
     (target, level, x, y, w, h, format, type, pixels))                                           \
   X(void, CompressedTexImage2DARB,                                                               \
     (GLenum target, GLint level, GLenum internalFormat, GLsizei w, GLsizei h, GLint border,      \
      GLsizei size, const void* data),                                                            \
     (target, level, internalFormat, w, h, border, size, data))                                   \
   X(void, TexParameteri, (GLenum target, GLenum name, GLint value), (target, name, value))       \
   X(void, TexParameterf, (GLenum target, GLenum name, GLfloat value), (target, name, value))     \
   X(void, MatrixMode, (GLenum mode), (mode))                                                     \
   X(void, LoadTransposeMatrixf, (const GLfloat* m), (m))                                      \
   X(void, Viewport, (GLint x, GLint y, GLsizei w, GLsizei h), (x, y, w, h))                      \
   X(void, GenBuffersARB, (GLsizei n, GLuint* names), (n, names))                                 \
   X(void, DeleteBuffersARB, (GLsizei n, const GLuint* names), (n, names))                        \
   X(void, BindBufferARB, (GLenum target, GLuint buffer), (target, buffer))                       \
   X(void, BufferDataARB, (GLenum target, GLsizeiptrARB size, const void* data, GLenum usage),    \
     (target, size, data, usage))                                                                 \
   X(void*, MapBufferARB, (GLenum target, GLenum access), (target, access))                       \
   X(GLboolean, UnmapBufferARB, (GLenum target), (target))                                        \
   X(void, GetIntegerv, (GLenum name, GLint* values), (name, values))                             \
   X(void, ReadBuffer, (GLenum mode), (mode))                                                     \
   X(void, ReadPixels,                                                                            \
     (GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* pixels),          \
     (x, y, w, h, format, type, pixels))                                                          \
   X(void, ClearColor, (GLclampf r, GLclampf g, GLclampf b, GLclampf a), (r, g, b, a))            \
   X(void, Clear, (GLbitfield mask), (mask))                                                      \
   X(void, ClearStencil, (GLint s), (s))                                                          \
   X(void, Flush, (), ())                                                                         \
   X(void, Finish, (), ())                                                                        \
   X(void, EnableClientState, (GLenum array), (array))                                            \
   X(void, DisableClientState, (GLenum array), (array))                                           \
   X(void, VertexPointer, (GLint size, GLenum type, GLsizei stride, const void* data),            \
     (size, type, stride, data))                                                                  \
   X(void, ColorPointer, (GLint size, GLenum type, GLsizei stride, const void* data),             \
     (size, type, stride, data))                                                                  \
   X(void, NormalPointer, (GLenum type, GLsizei stride, const void* data), (type, stride, data))  \
   X(void, TexCoordPointer, (GLint size, GLenum type, GLsizei stride, const void* data),          \
     (size, type, stride, data))                                                                  \
   X(void, DrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count))           \
   X(void, DrawElements, (GLenum mode, GLsizei count, GLenum type, const void* indices),          \
     (mode, count, type, indices))                                                                \
   X(void, Color4f, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a))                 \
   X(void, PushMatrix, (), ())                                                                    \
   X(void, PopMatrix, (), ())                                                                     \
   X(void, Lightfv, (GLenum light, GLenum name, const GLfloat* values), (light, name, values))   \
   X(void, Lightf, (GLenum light, GLenum name, GLfloat value), (light, name, value))             \
   X(void, LightModelfv, (GLenum name, const GLfloat* values), (name, values))

#define GAME_GLU_FUNCTIONS(X)                                                                     \
   X(GLUquadric*, NewQuadric, (), ())                                                             \
   X(void, QuadricDrawStyle, (GLUquadric * q, GLenum style), (q, style))                          \
   X(void, QuadricNormals, (GLUquadric * q, GLenum normals), (q, normals))                        \
   X(void, Sphere, (GLUquadric * q, GLdouble radius, GLint slices, GLint stacks),                 \
     (q, radius, slices, stacks))                                                                 \
   X(void, Cylinder,                                                                              \
     (GLUquadric * q, GLdouble base, GLdouble top, GLdouble height, GLint slices, GLint stacks),  \
     (q, base, top, height, slices, stacks))

struct GLDispatch
{
#define GAME_GL_MEMBER(result, name, params, args) result(*name) params;
   GAME_GL_FUNCTIONS(GAME_GL_MEMBER)
   GAME_GLU_FUNCTIONS(GAME_GL_MEMBER)
#undef GAME_GL_MEMBER
};

/// The table the device calls through; a copy of defaultGLDispatch() until
/// someone installs another.
extern GLDispatch gGL;

/// The table that forwards every entry to the real OpenGL and GLU.
const GLDispatch& defaultGLDispatch();
