// The game's way from process start to its first drawn frame, against the
// floor: a program that only opens the same windows in the same order and
// shows one cleared frame (bench_first_frame_floor).  Each run starts a new
// process; the two take turns, and each figure is the median of its runs.
//
//   bench_first_frame [RUNS]
//
// The times come from a probe preloaded into both (firstFrameProbe.cpp),
// which notes when each window was opened and when each swap returned.  The
// display device clears the front and the back buffer after every mode it
// sets, with one swap each (the floor does the same), so the first swap after
// those two is the first drawn frame.  The game plays -demo in the build's
// sample folder with a new, empty HOME for each run (a first start), and is
// stopped at its first frame; the floor is given the modes (size, flags,
// multisampling) the game's run set before it.
//
// Target: the first drawn frame within 1.3x the floor: the game's own start
// (the console, the sample's scripts, the first screen's fonts, bitmaps and
// world, and drawing it) adds at most 30% to what its windows cost.  A fixed
// time is no target here: with a software renderer (Mesa's llvmpipe) a 4x
// multisampled window alone takes over 100 ms, most of it in
// SDL_SetVideoMode and the first swap, and the game opens two (the display
// device's own 800 x 600 one, then the mode the sample asks for).
//
// It opens windows, so it needs a display (DISPLAY; docs/benchmarks.md).
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kTarget = 1.3;
constexpr int kClearingSwaps = 2;  // the game's swaps after each mode it sets
constexpr long long kRunTimeoutNs = 20LL * 1000000000LL;

long long nowNs()
{
   timespec t;
   clock_gettime(CLOCK_MONOTONIC, &t);
   return t.tv_sec * 1000000000LL + t.tv_nsec;
}

struct Mode
{
   int width, height;
   unsigned flags;
   int samples;
};

struct Run
{
   double windowMs = -1;     // the first window opened
   double frameMs = -1;      // the first drawn frame shown
   std::vector<Mode> modes;  // set before the first drawn frame, in order
   std::string failure;
};

/// Reads the probe's lines until the first drawn frame; `clearing` is the
/// number of swaps after each mode set that only clear.
void readProbe(int fd, long long start, int clearing, Run& run)
{
   std::string pending;
   int clearsLeft = 0;
   int samplesAsked = 0;
   const long long deadline = start + kRunTimeoutNs;
   for (;;)
   {
      const long long now = nowNs();
      if (now >= deadline)
      {
         run.failure = "no drawn frame within 20 s";
         return;
      }
      pollfd waiting = {fd, POLLIN, 0};
      const int ready = poll(&waiting, 1, int((deadline - now) / 1000000) + 1);
      if (ready < 0 && errno == EINTR)
         continue;
      char buffer[512];
      const ssize_t got = ready > 0 ? read(fd, buffer, sizeof(buffer)) : 0;
      if (ready > 0 && got < 0 && errno == EINTR)
         continue;
      if (got <= 0)
      {
         if (ready == 0)
            continue;
         run.failure = "the program ended before its first drawn frame";
         return;
      }
      pending.append(buffer, size_t(got));
      size_t end;
      while ((end = pending.find('\n')) != std::string::npos)
      {
         const std::string line = pending.substr(0, end);
         pending.erase(0, end + 1);
         long long at = 0;
         int width = 0, height = 0, samples = 0;
         unsigned flags = 0;
         if (std::sscanf(line.c_str(), "samples %d", &samples) == 1)
            samplesAsked = samples;
         else if (std::sscanf(line.c_str(), "mode %d %d %u %lld", &width, &height, &flags, &at) == 4)
         {
            if (run.windowMs < 0)
               run.windowMs = double(at - start) / 1e6;
            run.modes.push_back({width, height, flags, samplesAsked});
            clearsLeft = clearing;
         }
         else if (std::sscanf(line.c_str(), "swap %lld", &at) == 1)
         {
            if (clearsLeft > 0)
            {
               --clearsLeft;
               continue;
            }
            run.frameMs = double(at - start) / 1e6;
            return;
         }
      }
   }
}

/// Starts `argv` in `folder` with the probe preloaded and a new HOME, and
/// times it to its first drawn frame; the process is stopped there.
Run timeRun(const std::vector<std::string>& argv, const char* folder, int clearing)
{
   Run run;
   char home[] = "/tmp/bench-first-frame-XXXXXX";
   if (!mkdtemp(home))
   {
      run.failure = std::string("cannot make a HOME folder: ") + std::strerror(errno);
      return run;
   }
   int fds[2];
   if (pipe(fds) != 0)
   {
      run.failure = std::string("pipe: ") + std::strerror(errno);
      std::filesystem::remove_all(home);
      return run;
   }
   const long long start = nowNs();
   const pid_t child = fork();
   if (child == 0)
   {
      close(fds[0]);
      std::string preload = FIRST_FRAME_PROBE;
      if (const char* earlier = std::getenv("LD_PRELOAD"))
         preload += std::string(":") + earlier;
      setenv("LD_PRELOAD", preload.c_str(), 1);
      setenv("FIRST_FRAME_PROBE_FD", std::to_string(fds[1]).c_str(), 1);
      setenv("SDL_VIDEODRIVER", "x11", 1);
      setenv("HOME", home, 1);
      if (chdir(folder) != 0)
         _exit(126);
      if (FILE* quiet = std::fopen("/dev/null", "w"))
      {
         dup2(fileno(quiet), 1);
         dup2(fileno(quiet), 2);
      }
      std::vector<char*> args;
      for (const std::string& arg : argv)
         args.push_back(const_cast<char*>(arg.c_str()));
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
   }
   close(fds[1]);
   if (child < 0)
      run.failure = std::string("fork: ") + std::strerror(errno);
   else
   {
      readProbe(fds[0], start, clearing, run);
      kill(child, SIGKILL);
      int status = 0;
      while (waitpid(child, &status, 0) < 0 && errno == EINTR)
      {
      }
   }
   close(fds[0]);
   std::error_code ignored;
   std::filesystem::remove_all(home, ignored);
   return run;
}

double median(std::vector<double> values)
{
   std::sort(values.begin(), values.end());
   const size_t n = values.size();
   return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
   const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
   if (!std::getenv("DISPLAY"))
   {
      std::fprintf(stderr, "bench_first_frame: needs a display (DISPLAY); see docs/benchmarks.md\n");
      return 2;
   }
   std::vector<double> gameWindow, gameFrame, floorWindow, floorFrame;
   Run last;
   for (int i = 0; i < runs; ++i)
   {
      Run game = timeRun({GAME_PROGRAM, "-demo"}, GAME_SAMPLE_DIR, kClearingSwaps);
      if (!game.failure.empty())
      {
         std::fprintf(stderr, "bench_first_frame: the game: %s\n", game.failure.c_str());
         return 1;
      }
      last = game;
      std::vector<std::string> floorArgs = {FIRST_FRAME_FLOOR};
      for (const Mode& mode : game.modes)
         for (long long value : {(long long)mode.width, (long long)mode.height, (long long)mode.flags,
                                 (long long)mode.samples})
            floorArgs.push_back(std::to_string(value));
      Run floor = timeRun(floorArgs, GAME_SAMPLE_DIR, kClearingSwaps);
      if (!floor.failure.empty())
      {
         std::fprintf(stderr, "bench_first_frame: the floor: %s\n", floor.failure.c_str());
         return 1;
      }
      gameWindow.push_back(game.windowMs);
      gameFrame.push_back(game.frameMs);
      floorWindow.push_back(floor.windowMs);
      floorFrame.push_back(floor.frameMs);
   }
   const double ratio = median(gameFrame) / median(floorFrame);
   std::printf("first drawn frame, median of %d runs each (a new process each, timed from its start):\n",
               runs);
   std::printf("  game -demo   window open at %6.1f ms, first drawn frame at %6.1f ms\n",
               median(gameWindow), median(gameFrame));
   std::printf("  floor        window open at %6.1f ms, first frame at %6.1f ms\n", median(floorWindow),
               median(floorFrame));
   std::printf("  the windows:");
   for (const Mode& mode : last.modes)
      std::printf(" %d x %d (%dx multisampling%s)", mode.width, mode.height, mode.samples,
                  mode.flags & 0x80000000u ? ", full screen" : "");
   std::printf("\n");
   std::printf("first frame / floor: %.2fx (target <= %.2fx)\n", ratio, kTarget);
   return ratio <= kTarget ? 0 : 1;
}
