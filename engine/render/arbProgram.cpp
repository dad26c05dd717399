// ARB program creation and its native-limit report.
#include "render/arbProgram.h"

#include "console/console.h"
#include "platform/platform.h"
#include "render/glDispatch.h"

namespace {

// One printed row: a label and the two tokens queryProgram reads, the bound program's own use and
// the driver's ceiling for the same resource.
struct CountRow
{
   const char* name;
   GLenum count;
   GLenum maximum;
};

const CountRow kVertexRows[] = {
   {"instructions", GL_PROGRAM_NATIVE_INSTRUCTIONS_ARB, GL_MAX_PROGRAM_NATIVE_INSTRUCTIONS_ARB},
   {"temporaries", GL_PROGRAM_NATIVE_TEMPORARIES_ARB, GL_MAX_PROGRAM_NATIVE_TEMPORARIES_ARB},
   {"parameters", GL_PROGRAM_NATIVE_PARAMETERS_ARB, GL_MAX_PROGRAM_NATIVE_PARAMETERS_ARB},
   {"attribs", GL_PROGRAM_NATIVE_ATTRIBS_ARB, GL_MAX_PROGRAM_NATIVE_ATTRIBS_ARB},
   {"address registers", GL_PROGRAM_NATIVE_ADDRESS_REGISTERS_ARB,
    GL_MAX_PROGRAM_NATIVE_ADDRESS_REGISTERS_ARB},
};

// Address registers exist in vertex programs alone, while the ALU, texture and indirection counts
// belong to the fragment target, so each target needs its own table.
const CountRow kFragmentRows[] = {
   {"instructions", GL_PROGRAM_NATIVE_INSTRUCTIONS_ARB, GL_MAX_PROGRAM_NATIVE_INSTRUCTIONS_ARB},
   {"temporaries", GL_PROGRAM_NATIVE_TEMPORARIES_ARB, GL_MAX_PROGRAM_NATIVE_TEMPORARIES_ARB},
   {"parameters", GL_PROGRAM_NATIVE_PARAMETERS_ARB, GL_MAX_PROGRAM_NATIVE_PARAMETERS_ARB},
   {"attribs", GL_PROGRAM_NATIVE_ATTRIBS_ARB, GL_MAX_PROGRAM_NATIVE_ATTRIBS_ARB},
   {"alu instructions", GL_PROGRAM_NATIVE_ALU_INSTRUCTIONS_ARB,
    GL_MAX_PROGRAM_NATIVE_ALU_INSTRUCTIONS_ARB},
   {"tex instructions", GL_PROGRAM_NATIVE_TEX_INSTRUCTIONS_ARB,
    GL_MAX_PROGRAM_NATIVE_TEX_INSTRUCTIONS_ARB},
   {"tex indirections", GL_PROGRAM_NATIVE_TEX_INDIRECTIONS_ARB,
    GL_MAX_PROGRAM_NATIVE_TEX_INDIRECTIONS_ARB},
};

// Answers for whatever program is bound to target, so the caller binds first. The value starts at
// 0 because a query that raises a GL error writes nothing.
GLint queryProgram(GLenum target, GLenum name)
{
   GLint value = 0;
   gGL.GetProgramivARB(target, name, &value);
   return value;
}

/// Prints the counts against the limits; a row over its limit is an error.
void reportCounts(GLenum target, bool vertex)
{
   Con::printf("  > %s program counts:", vertex ? "Vertex" : "Fragment");
   const CountRow* rows = vertex ? kVertexRows : kFragmentRows;
   const size_t rowCount = vertex ? sizeof(kVertexRows) / sizeof(kVertexRows[0])
                                  : sizeof(kFragmentRows) / sizeof(kFragmentRows[0]);
   for (size_t i = 0; i < rowCount; ++i)
   {
      const GLint count = queryProgram(target, rows[i].count);
      const GLint maximum = queryProgram(target, rows[i].maximum);
      // Reaching the limit is allowed: 96/96 prints as an ordinary row, 97/96 as an error. The
      // rows only inform; createARBProgram decides by a separate query.
      if (maximum < count)
         Con::errorf("     %s: %i/%i", rows[i].name, count, maximum);
      else
         Con::printf("     %s: %i/%i", rows[i].name, count, maximum);
   }
}

} // namespace

bool createARBProgram(U32* program, U32 target, const char* text)
{
   const bool vertex = target == GL_VERTEX_PROGRAM_ARB;
   const char* kind = vertex ? "vertex" : "fragment";
   GLuint name = 0;
   gGL.Enable(target);
   gGL.GenProgramsARB(1, &name);
   *program = name;
   gGL.BindProgramARB(target, name);
   gGL.ProgramStringARB(target, GL_PROGRAM_FORMAT_ASCII_ARB, GLsizei(strLength(text)), text);

   GLint errorPosition = -1;
   gGL.GetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &errorPosition);
   // Loading a text sets the position to -1 when it parsed, else to the offset of the error, so 0
   // is an error at the very start and not a success.
   if (errorPosition != -1)
   {
      const GLubyte* message = gGL.GetString(GL_PROGRAM_ERROR_STRING_ARB);
      Con::errorf("  ! Failed to create %s program, error message:", kind);
      Con::errorf("  ! (%i) %s", errorPosition,
                  message ? reinterpret_cast<const char*>(message) : "");
   }
   else
   {
      reportCounts(target, vertex);
      // A valid program can still be refused here: beyond the native limits a driver may accept it
      // and run it in software.
      if (queryProgram(target, GL_PROGRAM_UNDER_NATIVE_LIMITS_ARB))
      {
         // Only the target is switched off; the new program stays bound to it.
         gGL.Disable(target);
         return true;
      }
      Con::errorf("  ! Failed to create %s program, program exceeds native limits.", kind);
   }

   // Both failures end here. Deleting the bound program also puts the target's binding back to 0.
   deleteARBProgram(name);
   *program = 0;
   gGL.Disable(target);
   return false;
}

void deleteARBProgram(U32 program)
{
   const GLuint name = program;
   gGL.DeleteProgramsARB(1, &name);
}
