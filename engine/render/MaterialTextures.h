#pragma once
// Texture offset and scale of a material's texture property, stored as the
// shader's "<name>_ST" vector (scale x, scale y, offset x, offset y) as the
// renderers read it.
#include <string>
#include <string_view>

#include "engine/math/Vector2.h"
#include "engine/resources/Asset.h"

namespace engine {

inline void SetTextureScale(Material& m, std::string_view name, Vector2 scale) {
  auto st = m.GetVector(std::string(name) + "_ST", {1, 1, 0, 0});
  m.SetVector(std::string(name) + "_ST", {scale.x, scale.y, st[2], st[3]});
}
inline void SetTextureOffset(Material& m, std::string_view name, Vector2 offset) {
  auto st = m.GetVector(std::string(name) + "_ST", {1, 1, 0, 0});
  m.SetVector(std::string(name) + "_ST", {st[0], st[1], offset.x, offset.y});
}
inline Vector2 GetTextureScale(const Material& m, std::string_view name) {
  auto st = m.GetVector(std::string(name) + "_ST", {1, 1, 0, 0});
  return {st[0], st[1]};
}
inline Vector2 GetTextureOffset(const Material& m, std::string_view name) {
  auto st = m.GetVector(std::string(name) + "_ST", {1, 1, 0, 0});
  return {st[2], st[3]};
}

}  // namespace engine
