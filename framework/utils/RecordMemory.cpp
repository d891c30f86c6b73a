#include "framework/utils/RecordMemory.h"

#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace RecordMemory {

namespace {

std::size_t RoundUp(std::size_t bytes) { return (bytes + kHugeBlock - 1) & ~(kHugeBlock - 1); }

}  // namespace

void* Allocate(std::size_t bytes) {
#if defined(__linux__)
  if (bytes >= kHugeBlock) {
    // Huge pages need a 2 MB aligned range: map one huge page more and give
    // back the ends.
    const std::size_t size = RoundUp(bytes);
    void* raw = mmap(nullptr, size + kHugeBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHugeBlock - 1) & ~(std::uintptr_t{kHugeBlock} - 1);
    if (aligned > start) munmap(raw, aligned - start);
    const std::size_t tail = kHugeBlock - (aligned - start);
    if (tail > 0) munmap(reinterpret_cast<void*>(aligned + size), tail);
    void* block = reinterpret_cast<void*>(aligned);
    madvise(block, size, MADV_HUGEPAGE);  // advice only: plain pages still work
    return block;
  }
#endif
  return ::operator new(bytes);
}

void Free(void* block, std::size_t bytes) noexcept {
  if (!block) return;
#if defined(__linux__)
  if (bytes >= kHugeBlock) {
    munmap(block, RoundUp(bytes));
    return;
  }
#endif
  ::operator delete(block);
}

}  // namespace RecordMemory
