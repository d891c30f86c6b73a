#pragma once
// Automatic layout: layout elements give a rect's min, preferred and flexible
// size; layout groups place their children in a row, a column or a grid;
// a content size fitter sizes its own rect to its content. Horizontal sizes
// are settled for the whole tree before vertical ones (text height depends
// on width). Children a group does not size keep their own size, negative
// sizes included.
#include "engine/math/Math.h"
#include "engine/render/Text.h"
#include "engine/widgets/UIBehaviour.h"

namespace engine {

class RectTransform;

struct LayoutSizes {
  float min = 0;
  float preferred = 0;
  float flexible = 0;
};

// Values below 0 are unset.
class LayoutElement final : public UIBehaviour {
 public:
  LayoutElement() : UIBehaviour(UITag::LayoutElement) {}
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
  void ReadFields(const FieldReader& fields) override;
};

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
};


class LayoutGroup : public UIBehaviour {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  virtual LayoutSizes CalcAlongAxis(const RectTransform& self, int axis) const = 0;
  virtual void SetChildrenAlongAxis(RectTransform& self, int axis) const = 0;
  void ReadFields(const FieldReader& fields) override;

 protected:
  LayoutGroup() : UIBehaviour(UITag::LayoutGroup) {}
  float AlignmentOnAxis(int axis) const;
  float StartOffset(const RectTransform& self, int axis, float requiredWithoutPadding) const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = true, childControlHeight = true;
  bool childForceExpandWidth = true, childForceExpandHeight = true;
  bool reverseArrangement = false;

  LayoutSizes CalcAlongAxis(const RectTransform& self, int axis) const override;
  void SetChildrenAlongAxis(RectTransform& self, int axis) const override;
  void ReadFields(const FieldReader& fields) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : isVertical_(vertical) {}

 private:
  void ChildSizes(const RectTransform& child, int axis, bool control, bool expand, LayoutSizes& out) const;
  bool isVertical_;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup final : public LayoutGroup {
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
  Vector2 cellSize{100, 100};
  Vector2 spacing;
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  LayoutSizes CalcAlongAxis(const RectTransform& self, int axis) const override;
  void SetChildrenAlongAxis(RectTransform& self, int axis) const override;
  void ReadFields(const FieldReader& fields) override;
};

class ContentSizeFitter final : public UIBehaviour {
 public:
  ContentSizeFitter() : UIBehaviour(UITag::Fitter) {}
  enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  void ReadFields(const FieldReader& fields) override;
};

class LayoutUtility {
 public:
  // The rect's layout input on an axis (0 width, 1 height).
  static LayoutSizes Sizes(const RectTransform& rt, int axis);
  static float GetPreferredSize(const RectTransform& rt, int axis) { return Sizes(rt, axis).preferred; }
  static float GetMinSize(const RectTransform& rt, int axis) { return Sizes(rt, axis).min; }
  static float GetFlexibleSize(const RectTransform& rt, int axis) { return Sizes(rt, axis).flexible; }
  // Children a group arranges: active, not ignoring layout.
  static bool TakesPart(const RectTransform& child);
  // Places a child at pos from the parent's top-left along an axis, optionally sizing it.
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos);
};

class LayoutRebuilder {
 public:
  // Lays out the tree under root: widths first, then heights.
  static void Rebuild(RectTransform& root);
};

}  // namespace engine
