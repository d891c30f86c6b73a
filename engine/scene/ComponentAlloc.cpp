// Size-class slabs for components (see Component::operator new). Address
// sanitizer builds use the global heap, so that it still sees every misuse.
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/scene/Component.h"

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_PLAIN_COMPONENT_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_PLAIN_COMPONENT_HEAP 1
#endif
#endif

namespace engine {

#ifdef ENGINE_PLAIN_COMPONENT_HEAP

void* Component::operator new(std::size_t size) { return ::operator new(size); }
void Component::operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }

#else

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kMaxSlabSize = 1024;
constexpr std::size_t kChunkBytes = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

struct SizeClass {
  FreeBlock* free = nullptr;
  char* bump = nullptr;  // unused tail of the newest chunk
  char* end = nullptr;
};

struct Slabs {
  SizeClass classes[kMaxSlabSize / kGranule];
  std::vector<void*> chunks;  // kept for the process
};

Slabs& S() {
  static Slabs* s = new Slabs();  // never destroyed: components may die during static teardown
  return *s;
}

}  // namespace

void* Component::operator new(std::size_t size) {
  if (size == 0 || size > kMaxSlabSize) return ::operator new(size);
  auto& c = S().classes[(size - 1) / kGranule];
  const std::size_t block = ((size + kGranule - 1) / kGranule) * kGranule;
  if (FreeBlock* f = c.free) {
    c.free = f->next;
    return f;
  }
  if (c.bump + block > c.end || !c.bump) {
    void* chunk = std::aligned_alloc(kGranule, kChunkBytes);
    if (!chunk) throw std::bad_alloc();
    S().chunks.push_back(chunk);
    c.bump = static_cast<char*>(chunk);
    c.end = c.bump + (kChunkBytes / block) * block;
  }
  void* p = c.bump;
  c.bump += block;
  return p;
}

void Component::operator delete(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (size == 0 || size > kMaxSlabSize) {
    ::operator delete(p);
    return;
  }
  auto& c = S().classes[(size - 1) / kGranule];
  auto* f = static_cast<FreeBlock*>(p);
  f->next = c.free;
  c.free = f;
}

#endif

}  // namespace engine
