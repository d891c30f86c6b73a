#pragma once
// The base of everything a Ref can name (scene objects and components). Each
// one owns a slot in the handle table; destroying it bumps the slot's
// generation, so every Ref to it reads as absent from then on.
#include <cstdint>
#include <vector>

namespace engine {

namespace detail {
struct HandleTable {
  std::vector<std::uint32_t> generations;  // per slot
  std::vector<std::uint32_t> freeSlots;
};
inline HandleTable& Handles() {
  static HandleTable table;
  return table;
}
inline bool HandleAlive(std::uint32_t slot, std::uint32_t gen) {
  auto& g = Handles().generations;
  return slot < g.size() && g[slot] == gen;
}
}  // namespace detail

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Unique over the run; never reused (slot and generation).
  std::uint64_t InstanceId() const { return (static_cast<std::uint64_t>(gen_) << 32) | slot_; }
  // False once destroyed (the object may still be inside its OnDestroy).
  bool IsAlive() const { return detail::HandleAlive(slot_, gen_); }

  std::uint32_t HandleSlot() const { return slot_; }
  std::uint32_t HandleGeneration() const { return gen_; }

 protected:
  Object();
  virtual ~Object();
  // Every Ref to this reads as absent from now on. Called once by the scene.
  void ReleaseHandle();

 private:
  // Kept small: every component carries it, and the frame walks components.
  std::uint32_t slot_ = 0;
  std::uint32_t gen_ = 0;
};

}  // namespace engine
