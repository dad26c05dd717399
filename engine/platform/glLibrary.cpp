// The OpenGL, GLX and GLU entry points of the program, each forwarding to
// Debian's libGL (libglvnd's, which holds GLX as well) or libGLU, opened by
// the first call into it.  A script run that draws nothing loads neither,
// nor what they bring along (the GL dispatch and GLX vendor libraries): that
// is a good share of the start-up of a run without a window.  SDL opens
// libGL itself for its window's context, and GLEW, once loaded, finds its
// entry points through glXGetProcAddress: both get the same library.
//
// The lists hold every OpenGL and GLU function the program, its tools, tests
// and benchmarks call; a call of one missing from them fails at link time,
// since nothing else defines these names.  The newer entry points are
// GLEW's (platformSDL/glewLibrary.h).  Thread-safe: the loading screen's
// thread draws while the main thread may make its first call.
#include "platform/loadedLibrary.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glx.h>

// X(result, name, (parameters), (arguments))
#define GAME_GL_ENTRY_POINTS(X)                                                                    \
   X(void, glAlphaFunc, (GLenum func, GLclampf ref), (func, ref))                                  \
   X(void, glBegin, (GLenum mode), (mode))                                                         \
   X(void, glBindTexture, (GLenum target, GLuint texture), (target, texture))                      \
   X(void, glBlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor))                      \
   X(void, glClear, (GLbitfield mask), (mask))                                                     \
   X(void, glClearColor, (GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha),            \
     (red, green, blue, alpha))                                                                    \
   X(void, glClearStencil, (GLint s), (s))                                                         \
   X(void, glColor4f, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha),                   \
     (red, green, blue, alpha))                                                                    \
   X(void, glColor4ub, (GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha),                  \
     (red, green, blue, alpha))                                                                    \
   X(void, glColor4ubv, (const GLubyte* v), (v))                                                   \
   X(void, glColorMask, (GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha),         \
     (red, green, blue, alpha))                                                                    \
   X(void, glColorPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid* ptr),           \
     (size, type, stride, ptr))                                                                    \
   X(void, glCullFace, (GLenum mode), (mode))                                                      \
   X(void, glDeleteTextures, (GLsizei n, const GLuint* textures), (n, textures))                   \
   X(void, glDepthFunc, (GLenum func), (func))                                                     \
   X(void, glDepthMask, (GLboolean flag), (flag))                                                  \
   X(void, glDisable, (GLenum cap), (cap))                                                         \
   X(void, glDisableClientState, (GLenum cap), (cap))                                              \
   X(void, glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count))          \
   X(void, glDrawElements, (GLenum mode, GLsizei count, GLenum type, const GLvoid* indices),       \
     (mode, count, type, indices))                                                                 \
   X(void, glEnable, (GLenum cap), (cap))                                                          \
   X(void, glEnableClientState, (GLenum cap), (cap))                                               \
   X(void, glEnd, (void), ())                                                                      \
   X(void, glFinish, (void), ())                                                                   \
   X(void, glFlush, (void), ())                                                                    \
   X(void, glFrontFace, (GLenum mode), (mode))                                                     \
   X(void, glGenTextures, (GLsizei n, GLuint* textures), (n, textures))                            \
   X(GLenum, glGetError, (void), ())                                                               \
   X(void, glGetFloatv, (GLenum pname, GLfloat* params), (pname, params))                          \
   X(void, glGetIntegerv, (GLenum pname, GLint* params), (pname, params))                          \
   X(void, glGetLightfv, (GLenum light, GLenum pname, GLfloat* params), (light, pname, params))    \
   X(const GLubyte*, glGetString, (GLenum name), (name))                                           \
   X(void, glGetTexImage, (GLenum target, GLint level, GLenum format, GLenum type,                 \
     GLvoid* pixels),                                                                              \
     (target, level, format, type, pixels))                                                        \
   X(void, glGetTexLevelParameteriv, (GLenum target, GLint level, GLenum pname, GLint* params),    \
     (target, level, pname, params))                                                               \
   X(GLboolean, glIsEnabled, (GLenum cap), (cap))                                                  \
   X(void, glLightModelfv, (GLenum pname, const GLfloat* params), (pname, params))                 \
   X(void, glLightf, (GLenum light, GLenum pname, GLfloat param), (light, pname, param))           \
   X(void, glLightfv, (GLenum light, GLenum pname, const GLfloat* params), (light, pname, params)) \
   X(void, glLineWidth, (GLfloat width), (width))                                                  \
   X(void, glLoadIdentity, (void), ())                                                             \
   X(void, glMaterialfv, (GLenum face, GLenum pname, const GLfloat* params),                       \
     (face, pname, params))                                                                        \
   X(void, glMatrixMode, (GLenum mode), (mode))                                                    \
   X(void, glNormalPointer, (GLenum type, GLsizei stride, const GLvoid* ptr), (type, stride, ptr)) \
   X(void, glOrtho, (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top,                 \
     GLdouble near_val, GLdouble far_val),                                                         \
     (left, right, bottom, top, near_val, far_val))                                                \
   X(void, glPixelStorei, (GLenum pname, GLint param), (pname, param))                             \
   X(void, glPointSize, (GLfloat size), (size))                                                    \
   X(void, glPolygonMode, (GLenum face, GLenum mode), (face, mode))                                \
   X(void, glPolygonOffset, (GLfloat factor, GLfloat units), (factor, units))                      \
   X(void, glPopMatrix, (void), ())                                                                \
   X(void, glPushMatrix, (void), ())                                                               \
   X(void, glReadBuffer, (GLenum mode), (mode))                                                    \
   X(void, glReadPixels, (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,          \
     GLenum type, GLvoid* pixels),                                                                 \
     (x, y, width, height, format, type, pixels))                                                  \
   X(void, glScissor, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))    \
   X(void, glStencilFunc, (GLenum func, GLint ref, GLuint mask), (func, ref, mask))                \
   X(void, glStencilMask, (GLuint mask), (mask))                                                   \
   X(void, glStencilOp, (GLenum fail, GLenum zfail, GLenum zpass), (fail, zfail, zpass))           \
   X(void, glTexCoord2f, (GLfloat s, GLfloat t), (s, t))                                           \
   X(void, glTexCoordPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid* ptr),        \
     (size, type, stride, ptr))                                                                    \
   X(void, glTexEnvfv, (GLenum target, GLenum pname, const GLfloat* params),                       \
     (target, pname, params))                                                                      \
   X(void, glTexEnvi, (GLenum target, GLenum pname, GLint param), (target, pname, param))          \
   X(void, glTexGeni, (GLenum coord, GLenum pname, GLint param), (coord, pname, param))            \
   X(void, glTexImage2D, (GLenum target, GLint level, GLint internalFormat, GLsizei width,         \
     GLsizei height, GLint border, GLenum format, GLenum type, const GLvoid* pixels),              \
     (target, level, internalFormat, width, height, border, format, type, pixels))                 \
   X(void, glTexParameterf, (GLenum target, GLenum pname, GLfloat param), (target, pname, param))  \
   X(void, glTexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param))    \
   X(void, glTexSubImage2D, (GLenum target, GLint level, GLint xoffset, GLint yoffset,             \
     GLsizei width, GLsizei height, GLenum format, GLenum type, const GLvoid* pixels),             \
     (target, level, xoffset, yoffset, width, height, format, type, pixels))                       \
   X(void, glVertex2f, (GLfloat x, GLfloat y), (x, y))                                             \
   X(void, glVertex3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))                               \
   X(void, glVertexPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid* ptr),          \
     (size, type, stride, ptr))                                                                    \
   X(void, glViewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))   \
   X(GLXContext, glXGetCurrentContext, (void), ())                                                 \
   X(Display*, glXGetCurrentDisplay, (void), ())                                                   \
   X(GLXDrawable, glXGetCurrentDrawable, (void), ())                                               \
   X(__GLXextFuncPtr, glXGetProcAddress, (const GLubyte* procname), (procname))                    \
   X(Bool, glXMakeCurrent, (Display* dpy, GLXDrawable drawable, GLXContext ctx),                   \
     (dpy, drawable, ctx))                                                                         \
   X(const char*, glXQueryExtensionsString, (Display* dpy, int screen), (dpy, screen))             \
   X(void, glXSwapBuffers, (Display* dpy, GLXDrawable drawable), (dpy, drawable))

// Rows have the same four fields as the list above. The parentheses around the parameters and
// around the arguments keep their commas from splitting a row into more macro arguments; a
// function without parameters has (void) and (). Result and parameter types must agree with
// GL/glu.h, because a row becomes the definition of the function declared there. The argument
// order is not checked where types are alike: base, top and height of gluCylinder are all
// GLdouble, so swapping two of them would compile and draw another shape. Each row but the last
// ends in a backslash, or the list would stop there.
#define GAME_GLU_ENTRY_POINTS(X)                                                                   \
   X(void, gluCylinder, (GLUquadric* quad, GLdouble base, GLdouble top, GLdouble height,           \
     GLint slices, GLint stacks),                                                                  \
     (quad, base, top, height, slices, stacks))                                                    \
   X(void, gluDeleteTess, (GLUtesselator* tess), (tess))                                           \
   X(GLUquadric*, gluNewQuadric, (void), ())                                                       \
   X(GLUtesselator*, gluNewTess, (void), ())                                                       \
   X(GLint, gluProject, (GLdouble objX, GLdouble objY, GLdouble objZ, const GLdouble* model,       \
     const GLdouble* proj, const GLint* view, GLdouble* winX, GLdouble* winY, GLdouble* winZ),     \
     (objX, objY, objZ, model, proj, view, winX, winY, winZ))                                      \
   X(void, gluQuadricDrawStyle, (GLUquadric* quad, GLenum draw), (quad, draw))                     \
   X(void, gluQuadricNormals, (GLUquadric* quad, GLenum normal), (quad, normal))                   \
   X(void, gluSphere, (GLUquadric* quad, GLdouble radius, GLint slices, GLint stacks),             \
     (quad, radius, slices, stacks))                                                               \
   X(void, gluTessBeginContour, (GLUtesselator* tess), (tess))                                     \
   X(void, gluTessBeginPolygon, (GLUtesselator* tess, GLvoid* data), (tess, data))                 \
   X(void, gluTessCallback, (GLUtesselator* tess, GLenum which, _GLUfuncptr CallBackFunc),         \
     (tess, which, CallBackFunc))                                                                  \
   X(void, gluTessEndContour, (GLUtesselator* tess), (tess))                                       \
   X(void, gluTessEndPolygon, (GLUtesselator* tess), (tess))                                       \
   X(void, gluTessNormal, (GLUtesselator* tess, GLdouble valueX, GLdouble valueY,                  \
     GLdouble valueZ),                                                                             \
     (tess, valueX, valueY, valueZ))                                                               \
   X(void, gluTessProperty, (GLUtesselator* tess, GLenum which, GLdouble data),                    \
     (tess, which, data))                                                                          \
   X(void, gluTessVertex, (GLUtesselator* tess, GLdouble* location, GLvoid* data),                 \
     (tess, location, data))                                                                       \
   X(GLint, gluUnProject, (GLdouble winX, GLdouble winY, GLdouble winZ, const GLdouble* model,     \
     const GLdouble* proj, const GLint* view, GLdouble* objX, GLdouble* objY, GLdouble* objZ),     \
     (winX, winY, winZ, model, proj, view, objX, objY, objZ))

namespace {

/// Debian's OpenGL (package libgl1) and GLU (libglu1-mesa), by their run-time names.
constexpr const char* GlLibraryName = "libGL.so.1";
// The .so.1 ending is the name under which the run-time package installs the library; the plain
// .so name usually comes with the development package, so relying on it could fail on a machine
// that only plays the game. The number also fixes the binary interface that the parameter lists
// above are written for. This name reaches the forwarders through gluSymbol alone, so changing it
// moves the whole GLU list to another library and leaves the GL and GLX entry points where they
// are.
constexpr const char* GluLibraryName = "libGLU.so.1";

// The macro makes glSymbol, the lookup that the GL and GLX forwarders below are given, out of a
// way to open a library and the library's name. The opener differs from the one for GLU because
// this list holds the GLX calls, which work on an Xlib Display, while no GLU row takes one; keep
// each opener with its library. Two lookups are needed since libGL does not hold the glu names: a
// GLU row sent through glSymbol would compile and link, but its function would not be found at run
// time. Being in the unnamed namespace, both lookups stay private to this source file.
GAME_LIBRARY_SYMBOL_FUNCTION(glSymbol, openXlibClientLibrary, GlLibraryName)

GAME_LIBRARY_SYMBOL_FUNCTION(gluSymbol, openLoadedLibrary, GluLibraryName)

} // namespace

// Adapts a list row to the forwarding macro by putting the lookup function in front of the row's
// four fields. The row for glCullFace calls this with void, glCullFace, (GLenum mode), (mode),
// which becomes GAME_FORWARD_ENTRY_POINT(glSymbol, void, glCullFace, (GLenum mode), (mode)). The
// variadic form hands the fields on unchanged, so the lists need not know which library serves
// them, and a change in the shape of a row concerns the lists and the forwarding macro but not
// this adapter.
#define GAME_GL_FORWARD(...) GAME_FORWARD_ENTRY_POINT(glSymbol, __VA_ARGS__)
// The same adapter for GLU; the lookup function is the sole difference, and it decides which
// library a row is served from. The row for gluDeleteTess becomes
// GAME_FORWARD_ENTRY_POINT(gluSymbol, void, gluDeleteTess, (GLUtesselator* tess), (tess)), and
// gluSymbol was made with GluLibraryName, so the name is looked up in libGLU.so.1. A function
// therefore has to stand in the list of the library that exports it: the prefix of its name plays
// no part in the choice.
#define GAME_GLU_FORWARD(...) GAME_FORWARD_ENTRY_POINT(gluSymbol, __VA_ARGS__)
// Here the lists turn into code, one forwarder for each row, so a new entry point needs a row and
// nothing else. The two expansions have to stay outside the unnamed namespace: the other sources
// of the program call these functions by the names the GL headers declare, and definitions with
// internal linkage could not satisfy those calls. They also have to come before the #undef lines,
// because the adapter named in the parentheses is expanded at this point and not where the list is
// defined. A whole list expands on one line, so a compiler error in any row may be reported here;
// look for the function's name in the message.
GAME_GL_ENTRY_POINTS(GAME_GL_FORWARD)
GAME_GLU_ENTRY_POINTS(GAME_GLU_FORWARD)
#undef GAME_GL_FORWARD
#undef GAME_GLU_FORWARD
