#pragma once
// Engine layers, tags and sorting layers of the project, defined once here.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Fixed layer indices (0..31).
namespace Layers {
inline constexpr int Default = 0;
inline constexpr int TransparentFX = 1;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int Water = 4;
inline constexpr int UI = 5;
inline constexpr int UI_Depth_Bg = 8;
inline constexpr int UI_Depth_MainBack = 9;
inline constexpr int UI_Depth_MainFront = 10;
inline constexpr int UI_Depth_Transitions = 11;
inline constexpr int BaseItemCollider = 12;
inline constexpr int GroundCollider = 13;
inline constexpr int BaseItemSprite = 14;
inline constexpr int Animal = 15;
inline constexpr int DragBaseItemCollider = 16;
inline constexpr int Role = 17;
// Shown scene objects and their particle systems, and hidden ones: the
// show/hide helpers move whole hierarchies between these.
inline constexpr int Actor = 18;
inline constexpr int Particles = 19;
inline constexpr int Hide = 20;
inline constexpr int Count = 32;
}  // namespace Layers

class LayerMask {
 public:
  // -1 for a name the project does not define.
  static int NameToLayer(std::string_view name);
  // Empty for an undefined index.
  static std::string LayerToName(int layer);
  // Bit mask of the named layers; unknown names are skipped.
  static int GetMask(std::initializer_list<std::string_view> names);
  static bool Contains(int mask, int layer) { return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0; }
};

class Tags {
 public:
  static constexpr const char* Untagged = "Untagged";
  static bool IsDefined(std::string_view tag);
  static const std::vector<std::string>& All();
};

// Sorting layers in draw order (earlier draws first); "Deafult" is another name of "Default".
class SortingLayers {
 public:
  static const std::vector<std::string>& All();
  // -1 for an unknown name.
  static int IndexOf(std::string_view name);
};

}  // namespace engine
