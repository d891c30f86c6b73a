#pragma once
// Memory for the records of a whole-table read. A big table's records take
// tens of megabytes touched once, front to back, right after the allocation;
// in 4 KB pages that is one page fault per page, so big blocks are mapped on
// their own and asked for huge pages (plain pages where the system has none).
// Any thread; a block is freed with the size it was allocated with.
#include <cstddef>

namespace RecordMemory {

// Smallest block that is mapped on its own.
inline constexpr std::size_t kHugeBlock = std::size_t{2} << 20;

// `bytes` of memory aligned for any record; throws std::bad_alloc.
void* Allocate(std::size_t bytes);
void Free(void* block, std::size_t bytes) noexcept;

}  // namespace RecordMemory
