#pragma once
// What a renderer component offers the asset layer: the material it draws with.
// Renderers implement it beside Component, so the material restore of pooled
// objects finds them with LocateAllInTree<MaterialSlot>().
#include <memory>

#include "engine/resources/Asset.h"

namespace engine {

class MaterialSlot {
 public:
  virtual ~MaterialSlot() = default;
  // The material drawn with (shared with other renderers unless replaced by a copy).
  virtual std::shared_ptr<Material> sharedMaterial() const = 0;
  virtual void SetSharedMaterial(std::shared_ptr<Material> material) = 0;
};

}  // namespace engine
