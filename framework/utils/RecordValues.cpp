/*
 * Hands out arena chunks under one lock and frees them all when the arena dies.
 */
#include "framework/utils/RecordValues.h"

#include "framework/utils/RecordMemory.h"

RecordArena::~RecordArena() {
  RecordMemory::Free(first_.memory, first_.bytes);
  for (const Chunk& c : more_) RecordMemory::Free(c.memory, c.bytes);
}

char* RecordArena::NewChunk(std::size_t bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!first_.memory) {
    first_ = {RecordMemory::Allocate(bytes), bytes};
    return static_cast<char*>(first_.memory);
  }
  // Grown before the block is taken, so push_back cannot throw and leave it unowned.
  more_.reserve(more_.size() + 1);
  void* memory = RecordMemory::Allocate(bytes);
  more_.push_back({memory, bytes});
  return static_cast<char*>(memory);
}
