// The floor of bench_first_frame: what any program must do to show the
// game's first frame through the same windows, with nothing of the game's:
// start SDL's video; for each mode the game set, in order, open the window
// with the game's visual (double buffered, an 8-bit stencil, the
// multisampling the game got) and clear the front and the back buffer with
// one swap each, as the game's display device does; then clear once more and
// swap: the first frame.
//
//   bench_first_frame_floor WIDTH HEIGHT FLAGS SAMPLES [WIDTH HEIGHT FLAGS SAMPLES...]
#include <GL/gl.h>
#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>

namespace {

void clearAndSwap()
{
   glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
   glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
   SDL_GL_SwapBuffers();
}

}  // namespace

int main(int argc, char** argv)
{
   if (argc < 5 || (argc - 1) % 4 != 0)
   {
      std::fprintf(stderr, "usage: bench_first_frame_floor WIDTH HEIGHT FLAGS SAMPLES [...]\n");
      return 2;
   }
   if (SDL_Init(SDL_INIT_VIDEO) != 0)
   {
      std::fprintf(stderr, "bench_first_frame_floor: %s\n", SDL_GetError());
      return 1;
   }
   for (int i = 1; i + 3 < argc; i += 4)
   {
      const int width = std::atoi(argv[i]);
      const int height = std::atoi(argv[i + 1]);
      const Uint32 flags = Uint32(std::strtoul(argv[i + 2], nullptr, 10));
      const int samples = std::atoi(argv[i + 3]);
      SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
      SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples ? 1 : 0);
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
      if (!SDL_SetVideoMode(width, height, 32, flags))
      {
         std::fprintf(stderr, "bench_first_frame_floor: %s\n", SDL_GetError());
         SDL_Quit();
         return 1;
      }
      glViewport(0, 0, width, height);
      clearAndSwap();
      clearAndSwap();
   }
   clearAndSwap();
   SDL_Quit();
   return 0;
}
