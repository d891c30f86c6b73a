/*
 * Turns layer, tag and sorting layer names into indices and back by searching fixed tables in
 * order. A name's position in its table is its number, so reordering entries changes what the
 * lookups return. Unknown names give -1 or false.
 */
#include "engine/core/ProjectSettings.h"

#include <array>

namespace engine {
namespace {
// Positions must match the constants in Layers; an empty string marks an index without a name,
// such as 3 or 21 to 31.
const std::array<const char*, 32>& LayerNames() {
  static const std::array<const char*, 32> names = {
      "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "",
      "UI_Depth_Bg", "UI_Depth_MainBack", "UI_Depth_MainFront", "UI_Depth_Transitions",
      "BaseItemCollider", "GroundCollider", "BaseItemSprite", "Animal", "DragBaseItemCollider", "Role",
      "Actor", "Particles", "Hide", "", "", "", "", "", "", "", "", "", "", ""};
  return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed layers are stored as empty strings, so without this test an empty name would match
  // index 3.
  if (name.empty()) return -1;
  const auto& names = LayerNames();
  for (int i = 0; i < 32; ++i)
    if (name == names[i]) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return {};
  return LayerNames()[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (auto n : names) {
    int l = NameToLayer(n);
    // A -1 must not reach the shift. Water and UI together give 1<<4 | 1<<5 = 48.
    if (l >= 0) mask |= 1 << l;
  }
  return mask;
}

const std::vector<std::string>& Tags::All() {
  static const std::vector<std::string> tags = {"Untagged", "Respawn",    "Finish", "EditorOnly",
                                                "MainCamera", "Player", "GameController"};
  return tags;
}

bool Tags::IsDefined(std::string_view tag) {
  for (const auto& t : All())
    if (t == tag) return true;
  return false;
}

const std::vector<std::string>& SortingLayers::All() {
  static const std::vector<std::string> layers = {"Default", "Sprite", "VFX", "StopPanel", "Tips"};
  return layers;
}

int SortingLayers::IndexOf(std::string_view name) {
  // The content spells Default both ways; both name the one layer.
  if (name == "Deafult") return 0;
  const auto& all = All();
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i] == name) return static_cast<int>(i);
  return -1;
}

}  // namespace engine
