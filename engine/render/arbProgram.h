#pragma once
// ARB vertex and fragment programs: the text of a program becomes an OpenGL
// program object, and its resource use is printed against the driver's
// native limits, one row per count ("instructions", "temporaries", ...), a
// row over its limit as an error.  A program that does not compile, or that
// the driver reports over its native limits, is deleted again and reported;
// the caller then treats its shader form as unavailable.
//
// Main thread only, with a current OpenGL context.

#include "platform/types.h"

/// target is GL_VERTEX_PROGRAM_ARB or GL_FRAGMENT_PROGRAM_ARB.  On success
/// *program names the new program; on failure it is 0.  The target is left
/// disabled either way.
bool createARBProgram(U32* program, U32 target, const char* text);
/// Deletes one program.
void deleteARBProgram(U32 program);
