/*
 * Replaces global operator new and delete with versions over malloc and free, so that calls to new
 * add to one process-wide counter. Benchmarks read it before and after a loop and use the
 * difference. While tracing is on, a call may also print its stack, until the budget from the
 * environment is spent.
 */
#include "bench/common/AllocationCount.h"

#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> g_allocations{0};
std::atomic<long long> g_stacksLeft{-1};  // -1: not read from the environment yet
std::atomic<long long> g_skipLeft{0};     // traced allocations still to pass over unprinted
std::atomic<bool> g_tracing{false};
thread_local bool t_inTrace = false;

void Trace() {
  if (t_inTrace || !g_tracing.load(std::memory_order_relaxed) || g_stacksLeft.load(std::memory_order_relaxed) <= 0)
    return;
  // With a skip of 2, fetch_sub returns 2, then 1, and both calls leave; the third loads 0 and
  // goes on.
  if (g_skipLeft.load(std::memory_order_relaxed) > 0 && g_skipLeft.fetch_sub(1, std::memory_order_relaxed) > 0) return;
  // Claims one stack; a thread that passed the first check but lost the race for the last one gets
  // 0 or less and leaves.
  if (g_stacksLeft.fetch_sub(1, std::memory_order_relaxed) <= 0) return;
  t_inTrace = true;
  void* frames[24];
  const int n = backtrace(frames, 24);
  std::fputs("allocation:\n", stderr);
  backtrace_symbols_fd(frames, n, 2);
  t_inTrace = false;
}

void* Counted(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  Trace();
  // malloc(0) may return null, which the throwing forms would take for a failed allocation.
  return std::malloc(n ? n : 1);
}
}  // namespace

long long bench::Allocations() { return g_allocations.load(std::memory_order_relaxed); }

void bench::TraceAllocations(bool on) {
  if (g_stacksLeft.load(std::memory_order_relaxed) < 0) {
    const char* v = std::getenv("BENCH_ALLOC_STACKS");
    // Clamped at 0, since a negative budget would count as not read yet.
    const long long budget = v ? std::max(0LL, std::atoll(v)) : 0LL;
    g_stacksLeft.store(budget, std::memory_order_relaxed);
    const char* skip = std::getenv("BENCH_ALLOC_SKIP");
    g_skipLeft.store(skip ? std::max(0LL, std::atoll(skip)) : 0LL, std::memory_order_relaxed);
    if (budget > 0) {
      // Load what backtrace needs before the first traced allocation.
      void* warm[1];
      t_inTrace = true;
      backtrace(warm, 1);
      t_inTrace = false;
    }
  }
  g_tracing.store(on, std::memory_order_relaxed);
}

void* operator new(std::size_t n) {
  if (void* p = Counted(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = Counted(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Counted(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
