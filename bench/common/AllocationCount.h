#pragma once
// Benchmarks that promise "no allocation in a steady frame" link this: it
// replaces the global operator new of the program with one that counts.
namespace bench {

// Heap allocations made by operator new since the program started.
long long Allocations();

}  // namespace bench
