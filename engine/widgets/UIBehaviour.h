#pragma once
// Base of every widget component. The tag lets the per-frame canvas walk sort
// a node's components without a cast per type.
#include <cstdint>

#include "engine/scene/Component.h"

namespace engine {

class RectTransform;

enum class UITag : std::uint8_t { Other, Canvas, CanvasGroup, Raycaster, Graphic, RectMask, Mask, LayoutGroup, Fitter, LayoutElement };

class UIBehaviour : public Component {
 public:
  UITag Tag() const { return tag_; }
  // The object's RectTransform, null on a plain node.
  RectTransform* rectTransform() const;

 protected:
  explicit UIBehaviour(UITag tag = UITag::Other) : tag_(tag) {}

 private:
  UITag tag_;
};

// The component as a widget, or null. Cached by concrete type: the per-frame
// walks ask this of every component, and a dynamic cast each time is most of
// their cost. Main thread only.
UIBehaviour* AsUIBehaviour(Component* c);
inline const UIBehaviour* AsUIBehaviour(const Component* c) { return AsUIBehaviour(const_cast<Component*>(c)); }

}  // namespace engine
