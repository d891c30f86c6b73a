#pragma once
// Benchmarks that promise "no allocation in a steady frame" link this: it
// replaces the global operator new of the program with one that counts.
namespace bench {

// Heap allocations made by operator new since the program started.
long long Allocations();

// With BENCH_ALLOC_STACKS=N in the environment, the first N allocations made
// between TraceAllocations(true) and (false), over the whole run, print their
// call stack to stderr (to find what a steady frame allocates). Without it, nothing.
// BENCH_ALLOC_SKIP=M passes over the first M of them unprinted, so the stacks
// come from after the warm-up's growth.
void TraceAllocations(bool on);

}  // namespace bench
