// The Flash renderer back-end on a real OpenGL driver, against raw OpenGL:
//
//   immediate  200 triangle strips of 64 points a frame through
//              render_handler_tw::draw_mesh_strip (a colour fill, the
//              current matrix pushed per strip), the player's path for
//              ordinary shapes;
//   buffers    50 strips of 1,000 points made once by alloc_buffer (the
//              cached large shapes) and drawn by draw_mesh_strip_buffer;
//   anchors    the same strips as glDrawArrays calls from one buffer object
//              holding all their points, in the same projection and state.
//
// Each path runs three rounds and keeps its best frames per second.  The
// targets: buffers within 1.5 x their anchor, immediate within 3 x.  Then
// the texture resampling of a 1000 x 700 RGBA image to 1024 x 1024
// (render_handler_tw's bilinear resampler) against ImageMagick's
// `convert -filter Triangle -resize` on the same pixels, one thread each:
// the target is within 2 x (speed only; the sampling differs on purpose).
//
//   bench_flash_draw [SECONDS_PER_ROUND]
//
// It opens the game's window, so it needs a display (DISPLAY, with
// SDL_VIDEODRIVER=x11; docs/benchmarks.md).
#include "../benchFrames.h"
#include "game/presentation/flash/flashRenderHandler.h"
#include "scenes/renderScenes.h"

#include <GL/glew.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace gameswf;

namespace {

struct StripSet
{
   int strips, points;
   std::vector<S16> coords;      ///< all strips' points, twips
   std::vector<F32> floats;      ///< the same as floats
   std::vector<buffer_handle> buffers;
   GLuint anchorBuffer = 0;
};

/// Zig-zag strips in rows across the 640 x 480 stage.
void makeStrips(StripSet& set)
{
   for (int s = 0; s < set.strips; ++s)
   {
      const float y0 = float(s % 40) * 12.0f * 20.0f;
      const float x0 = float(s / 40) * 16.0f * 20.0f;
      for (int p = 0; p < set.points; ++p)
      {
         const float x = x0 + float(p / 2) * (12800.0f / float(set.points));
         const float y = y0 + float(p % 2) * 200.0f;
         set.coords.push_back(S16(x));
         set.coords.push_back(S16(y));
      }
   }
   for (S16 c : set.coords)
      set.floats.push_back(F32(c));
   glGenBuffers(1, &set.anchorBuffer);
   glBindBuffer(GL_ARRAY_BUFFER, set.anchorBuffer);
   glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(set.floats.size() * sizeof(F32)), set.floats.data(),
                GL_STATIC_DRAW);
   glBindBuffer(GL_ARRAY_BUFFER, 0);
}

render_handler_tw gHandler;

void beginMovie()
{
   gHandler.begin_display(rgba(0, 0, 0, 255), 0, 0, 640, 480, 0, 12800, 0, 9600);
   gHandler.set_matrix(matrix());
   gHandler.fill_style_color(0, rgba(200, 120, 40, 255));
}

void drawImmediate(const StripSet& set)
{
   beginMovie();
   for (int s = 0; s < set.strips; ++s)
      gHandler.draw_mesh_strip(set.coords.data() + size_t(s) * size_t(set.points) * 2, set.points);
   gHandler.end_display();
}

void drawBuffers(const StripSet& set)
{
   beginMovie();
   for (buffer_handle buffer : set.buffers)
      gHandler.draw_mesh_strip_buffer(buffer, set.points);
   gHandler.end_display();
}

/// The anchor: the device's state for the colour fill, then plain glDrawArrays.
void drawAnchor(const StripSet& set)
{
   beginMovie();
   prepareDraw(PrepareAll);
   glBindBuffer(GL_ARRAY_BUFFER, set.anchorBuffer);
   glEnableClientState(GL_VERTEX_ARRAY);
   glDisableClientState(GL_TEXTURE_COORD_ARRAY);
   glDisableClientState(GL_COLOR_ARRAY);
   glVertexPointer(2, GL_FLOAT, 0, nullptr);
   for (int s = 0; s < set.strips; ++s)
      glDrawArrays(GL_TRIANGLE_STRIP, s * set.points, set.points);
   glBindBuffer(GL_ARRAY_BUFFER, 0);
   // The device must send its own arrays again.
   resetRenderDevice(PrepareState | PrepareMatrices);
   gHandler.end_display();
}

double bestFps(double seconds, void (*draw)(const StripSet&), const StripSet& set)
{
   double best = 0;
   for (int round = 0; round < 3; ++round)
      best = std::max(best, measureFrames(seconds, [&] { draw(set); }).framesPerSecond);
   return best;
}

// --- resampling ------------------------------------------------------------------------------

double resampleMs(const std::vector<U8>& image)
{
   std::vector<U8> out(size_t(1024) * 1024 * 4);
   double best = 1e9;
   for (int i = 0; i < 10; ++i)
   {
      const auto start = std::chrono::steady_clock::now();
      resample_image(image.data(), 1000, 700, 1000 * 4, 4, 1024, 1024, out.data());
      best = std::min(best, std::chrono::duration<double, std::milli>(
                                std::chrono::steady_clock::now() - start)
                                .count());
   }
   return best;
}

/// ImageMagick's single-thread time for the same resize; 0 when it could not run.
double convertMs(const std::vector<U8>& image)
{
   const std::string raw = "/tmp/bench_flash_draw.rgba", report = "/tmp/bench_flash_draw.txt";
   std::ofstream(raw, std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                              std::streamsize(image.size()));
   const std::string command = "convert -limit thread 1 -size 1000x700 -depth 8 rgba:" + raw +
                               " -filter Triangle -bench 10 -resize 1024x1024! null: > " + report +
                               " 2>&1";
   if (std::system(command.c_str()) != 0)
      return 0;
   std::ifstream in(report);
   std::string line;
   double ips = 0;
   while (std::getline(in, line))
      if (line.find("Performance[1]:") != std::string::npos)
      {
         const size_t at = line.find("i ");
         ips = at == std::string::npos ? 0 : std::atof(line.c_str() + at + 2);
      }
   std::remove(raw.c_str());
   std::remove(report.c_str());
   return ips > 0 ? 1000.0 / ips : 0;
}

} // namespace

int main(int argc, char** argv)
{
   const double seconds = argc > 1 ? std::atof(argv[1]) : 1.0;
   openSceneWindow("bench_flash_draw");

   StripSet small{200, 64, {}, {}, {}, 0}, large{50, 1000, {}, {}, {}, 0};
   makeStrips(small);
   makeStrips(large);
   beginMovie();
   for (int s = 0; s < large.strips; ++s)
      large.buffers.push_back(
          gHandler.alloc_buffer(large.floats.data() + size_t(s) * size_t(large.points) * 2,
                                large.points));
   gHandler.end_display();

   std::printf("Flash renderer back-end, %s, rounds of %.1f s (best of 3)\n",
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)), seconds);
   const double immediate = bestFps(seconds, drawImmediate, small);
   const double immediateAnchor = bestFps(seconds, drawAnchor, small);
   const double buffers = bestFps(seconds, drawBuffers, large);
   const double buffersAnchor = bestFps(seconds, drawAnchor, large);
   std::printf("200 strips of 64 points:   immediate %8.1f fps, raw GL %8.1f fps: %.2f x "
               "(target 3 x)\n",
               immediate, immediateAnchor, immediateAnchor / immediate);
   std::printf("50 strips of 1,000 points: buffers   %8.1f fps, raw GL %8.1f fps: %.2f x "
               "(target 1.5 x)\n",
               buffers, buffersAnchor, buffersAnchor / buffers);

   std::vector<U8> image(size_t(1000) * 700 * 4);
   for (size_t i = 0; i < image.size(); ++i)
      image[i] = U8((i * 2654435761u) >> 24);
   const double ours = resampleMs(image), theirs = convertMs(image);
   if (theirs > 0)
      std::printf("resampling 1000 x 700 RGBA to 1024 x 1024: %.1f ms, convert -filter Triangle "
                  "%.1f ms: %.2f x (target 2 x)\n",
                  ours, theirs, ours / theirs);
   else
      std::printf("resampling 1000 x 700 RGBA to 1024 x 1024: %.1f ms (ImageMagick's convert "
                  "did not run)\n",
                  ours);

   for (buffer_handle buffer : large.buffers)
      gHandler.free_buffer(buffer);
   closeSceneWindow();
   return 0;
}
