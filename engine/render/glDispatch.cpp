#include "render/glDispatch.h"

#include "platformSDL/glewLibrary.h"

namespace {

// Each entry is a captureless lambda that calls the real function, so that
// GLEW's pointers are read at the call (they are filled only when GLEW starts)
// and the table can be built before main.  GLEW is not linked (see
// platformSDL/glewLibrary.h): a GLEW entry reads GLEW's variable through its
// address, looked up at the entry's first call.
#undef GLEW_GET_FUN
#define GLEW_GET_FUN(x)                                                                    \
   (*[] {                                                                                  \
      static decltype(x)* const variable = static_cast<decltype(x)*>(glewVariable(#x)); \
      return variable;                                                                     \
   }())
#define GAME_GL_FORWARD(result, name, params, args) \
   [] params -> result { return gl##name args; },
#define GAME_GLU_FORWARD(result, name, params, args) \
   [] params -> result { return glu##name args; },

const GLDispatch sDefaultDispatch = {
   GAME_GL_FUNCTIONS(GAME_GL_FORWARD) GAME_GLU_FUNCTIONS(GAME_GLU_FORWARD)};

#undef GAME_GL_FORWARD
#undef GAME_GLU_FORWARD

}  // namespace

GLDispatch gGL = sDefaultDispatch;

const GLDispatch& defaultGLDispatch()
{
   return sDefaultDispatch;
}
