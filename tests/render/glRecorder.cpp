/*
 * Swaps the global OpenGL dispatch table for one whose entries log each call as text and then pass
 * it on to the live recorder's fake table. The function lists are expanded once into recording
 * functions and again into the two tables, so table order follows the lists. The constructor saves
 * the current table and the destructor puts it back. In between, the recording functions find
 * their recorder through one static pointer, so they may run only while a recorder lives.
 */
#include "glRecorder.h"

#include <cstring>

namespace {

// Holds a single recorder, and the destructor resets it to null, so recorders must not be nested.
GLRecorder* sActive = nullptr;

// The args come with their own parentheses, which turns them into the argument list of both calls.
// Logging comes first, so a fake already finds its own call in the list.
#define GAME_GL_RECORD(result, name, params, args)                                                \
   result record##name params                                                                     \
   {                                                                                              \
      GLRecorder::active().log("gl" #name, glrec::formatArgs args);                              \
      return GLRecorder::active().fake.name args;                                                 \
   }
#define GAME_GLU_RECORD(result, name, params, args)                                               \
   result recordGlu##name params                                                                  \
   {                                                                                              \
      GLRecorder::active().log("glu" #name, glrec::formatArgs args);                             \
      return GLRecorder::active().fake.name args;                                                 \
   }
GAME_GL_FUNCTIONS(GAME_GL_RECORD)
GAME_GLU_FUNCTIONS(GAME_GLU_RECORD)
#undef GAME_GL_RECORD
#undef GAME_GLU_RECORD

#define GAME_GL_RECORDER_ENTRY(result, name, params, args) record##name,
#define GAME_GLU_RECORDER_ENTRY(result, name, params, args) recordGlu##name,
const GLDispatch kRecording = {GAME_GL_FUNCTIONS(GAME_GL_RECORDER_ENTRY)
                                   GAME_GLU_FUNCTIONS(GAME_GLU_RECORDER_ENTRY)};
#undef GAME_GL_RECORDER_ENTRY
#undef GAME_GLU_RECORDER_ENTRY

// Casting 0 also works for void results, so one macro covers every signature.
#define GAME_GL_NOTHING(result, name, params, args) \
   [] params -> result { return static_cast<result>(0); },
const GLDispatch kNothing = {GAME_GL_FUNCTIONS(GAME_GL_NOTHING) GAME_GLU_FUNCTIONS(GAME_GL_NOTHING)};
#undef GAME_GL_NOTHING

// All three kinds of object share one counter: two textures get 1 and 2, and a buffer made next
// gets 3.
void giveNames(GLsizei n, GLuint* names)
{
   for (GLsizei i = 0; i < n; ++i)
      names[i] = GLRecorder::active().nextName++;
}

// Only its address matters, as a non-null quadric handle.
char sQuadric;

}  // namespace

GLRecorder::GLRecorder() : fake(kNothing), mSaved(gGL)
{
   sActive = this;
   fake.GenTextures = giveNames;
   fake.GenBuffersARB = giveNames;
   fake.GenProgramsARB = giveNames;
   fake.GetIntegerv = [](GLenum name, GLint* values) {
      *values = name == GL_STENCIL_BITS ? GLRecorder::active().stencilBits : 0;
   };
   fake.MapBufferARB = [](GLenum, GLenum) -> void* { return GLRecorder::active().mapped.data(); };
   fake.UnmapBufferARB = [](GLenum) -> GLboolean { return GL_TRUE; };
   fake.NewQuadric = []() { return reinterpret_cast<GLUquadric*>(&sQuadric); };
   gGL = kRecording;
}

GLRecorder::~GLRecorder()
{
   gGL = mSaved;
   sActive = nullptr;
}

GLRecorder& GLRecorder::active()
{
   return *sActive;
}

// The bracket check keeps a search for "glEnable" from also returning "glEnableClientState(...)".
std::vector<std::string> GLRecorder::callsOf(const char* name) const
{
   std::vector<std::string> out;
   const size_t length = strlen(name);
   for (const std::string& call : calls)
      if (call.compare(0, length, name) == 0 && call.size() > length && call[length] == '(')
         out.push_back(call);
   return out;
}
