#pragma once
// What the network benchmarks share: a wall-clock timer and an operator new
// that counts heap allocations.  Include it in one source of a benchmark
// only (it replaces the program's operator new and delete).

// The counting operator new below hands out malloc'ed blocks that the
// matching operator delete frees: the compiler cannot see that they pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <new>

/// Heap allocations made through operator new so far.
inline std::atomic<std::uint64_t> gNews{0};

/// Seconds since a moment taken from the steady clock.
inline double secondsSince(std::chrono::steady_clock::time_point from)
{
   return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

void* operator new(std::size_t size)
{
   gNews.fetch_add(1, std::memory_order_relaxed);
   if (void* p = std::malloc(size ? size : 1))
      return p;
   throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
