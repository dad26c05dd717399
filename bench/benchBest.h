#pragma once
// The best of several runs of a body, in wall-clock seconds: what the
// file-loading benchmarks compare (the files stay in the page cache, so the
// fastest run is the one least disturbed by the rest of the machine).
#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>

inline double bestWallSeconds(int runs, const std::function<void()>& body)
{
   double fastest = 1e30;
   for (int i = 0; i < runs; ++i)
   {
      const auto start = std::chrono::steady_clock::now();
      body();
      fastest = std::min(
         fastest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
   }
   return fastest;
}

/// CPU time of the calling thread: what a single-threaded benchmark compares
/// on a shared machine, where wall time also counts the waits for a core.
inline double threadCpuSeconds()
{
   timespec t;
   clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
   return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

/// The best of several runs of a body in the calling thread's CPU seconds.
inline double bestCpuSeconds(int runs, const std::function<void()>& body)
{
   double fastest = 1e30;
   for (int i = 0; i < runs; ++i)
   {
      const double start = threadCpuSeconds();
      body();
      fastest = std::min(fastest, threadCpuSeconds() - start);
   }
   return fastest;
}
