/*
 * Declares a small table from property names to overrides, where an entry pairs a four-part value
 * with a texture of either kind. Numeric getters return the caller's fallback for a name without
 * an entry, and texture getters return null.
 */
#pragma once
// Per-renderer shader property overrides: drawn as if the material had these
// values, without touching the shared material. Small flat storage; copying a
// block copies its values.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

// Forward declarations are enough here, since the block only holds and passes shared_ptrs to these
// types.
class Texture2D;
class RenderTexture;

class PropertyBlock {
 public:
  void SetFloat(std::string_view name, float v);
  void SetColor(std::string_view name, Color c);
  void SetVector(std::string_view name, Vector4 v);
  void SetTexture(std::string_view name, std::shared_ptr<Texture2D> texture);
  void SetTexture(std::string_view name, std::shared_ptr<RenderTexture> texture);

  bool HasProperty(std::string_view name) const;
  float GetFloat(std::string_view name, float fallback = 0) const;
  Color GetColor(std::string_view name, Color fallback = Color::white()) const;
  Vector4 GetVector(std::string_view name, Vector4 fallback = {}) const;
  const std::shared_ptr<Texture2D>* GetImage(std::string_view name) const;
  const std::shared_ptr<RenderTexture>* GetRenderTexture(std::string_view name) const;

  // Counts entries, not useful values: setting a null texture still leaves an entry, so the block
  // is no longer empty.
  bool isEmpty() const { return entries_.empty(); }
  void Clear() { entries_.clear(); }
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::string name;
    Vector4 value;
    std::shared_ptr<Texture2D> image;
    std::shared_ptr<RenderTexture> target;
  };
  Entry& Slot(std::string_view name);
  const Entry* Find(std::string_view name) const;
  // Names are unique because Slot searches before it adds.
  std::vector<Entry> entries_;
};

}  // namespace engine
