/*
 * Sizes and places rects under layout groups, one axis at a time. Rebuild walks the tree for
 * widths and then again for heights, because wrapped text and flexible grids need their final
 * width to know their height. At each node a fitter sizes the node first, then its group arranges
 * the children, then the walk goes down. The sizes a group needs are asked through
 * LayoutUtility::Sizes, which calls the child's own group and so recurses to the leaves. Axis 0 is
 * horizontal and 1 vertical, and positions count from the parent's top left.
 */
#include "engine/widgets/Layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "engine/scene/FieldReader.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Graphic.h"

namespace engine {

namespace {

// The group classes share one tag, hence the base class test. Any type that is neither a group nor
// the fitter gets the LayoutElement tag, so Enabled is meant for these three kinds only.
template <class T>
constexpr UITag TagOf() {
  if constexpr (std::is_base_of_v<LayoutGroup, T>) return UITag::LayoutGroup;
  else if constexpr (std::is_same_v<T, ContentSizeFitter>) return UITag::Fitter;
  else return UITag::LayoutElement;
}

// One cast per component: the layout pass runs over every node every frame.
template <class T>
const T* Enabled(const SceneObject& obj) {
  for (auto& c : obj.Components()) {
    auto* ui = AsUIBehaviour(c.get());
    // The tag comparison is what justifies the static_cast. The first enabled match wins; later
    // ones on the same object are ignored.
    if (ui && ui->Tag() == TagOf<T>() && !ui->IsDestroyed() && ui->Enabled()) return static_cast<const T*>(ui);
  }
  return nullptr;
}

// The lower bound is tested first and wins when lo exceeds hi, a case std::clamp does not allow.
// It arises when a flexible child's minimum is larger than the whole group.
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

bool LayoutUtility::TakesPart(const RectTransform& child) {
  const SceneObject& o = child.GetSceneObject();
  // Asks the child's own flag only, so an inactive ancestor does not make children vanish from the
  // sums.
  if (!o.ActiveSelf()) return false;
  const LayoutElement* le = Enabled<LayoutElement>(o);
  return !(le && le->ignoreLayout);
}

LayoutSizes LayoutUtility::Sizes(const RectTransform& rt, int axis) {
  const SceneObject& o = rt.GetSceneObject();
  LayoutSizes s;
  // A group's answer replaces that of the graphics on the same object; a background image beside a
  // group adds nothing.
  if (const LayoutGroup* g = Enabled<LayoutGroup>(o)) {
    s = g->CalcAlongAxis(rt, axis);
  } else {
    // Starting from 0 makes a graphic's -1, which means no wish, drop out of the maximum.
    float pref = 0;
    for (auto& c : o.Components()) {
      auto* ui = AsUIBehaviour(c.get());
      if (!ui || ui->Tag() != UITag::Graphic || ui->IsDestroyed() || !ui->Enabled()) continue;
      auto* gr = static_cast<const Graphic*>(ui);
      pref = std::max(pref, axis == 0 ? gr->PreferredWidth() : gr->PreferredHeight());
    }
    s.preferred = pref;
  }
  // Overrides value by value, and a negative one leaves the computed size alone. Text wanting 120
  // with preferredWidth 200 and minWidth -1 gets preferred 200 and keeps its minimum.
  if (const LayoutElement* le = Enabled<LayoutElement>(o)) {
    const float mn = axis == 0 ? le->minWidth : le->minHeight;
    const float pr = axis == 0 ? le->preferredWidth : le->preferredHeight;
    const float fl = axis == 0 ? le->flexibleWidth : le->flexibleHeight;
    if (mn >= 0) s.min = mn;
    if (pr >= 0) s.preferred = pr;
    if (fl >= 0) s.flexible = fl;
  }
  // Groups rely on preferred being no smaller than min when they interpolate between the two.
  s.preferred = std::max(s.min, s.preferred);
  return s;
}

// Takes pos as the distance from the parent's left or top edge to the child's near edge. Setters
// run only for values that differ, so a settled layout writes nothing.
void LayoutUtility::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  // Both anchors must meet in the top left corner first; only then is sizeDelta the size itself
  // and the anchored position an offset from that corner.
  if (child.anchorMin() != Vector2{0, 1}) child.SetAnchorMin({0, 1});
  if (child.anchorMax() != Vector2{0, 1}) child.SetAnchorMax({0, 1});
  Vector2 sd = child.sizeDelta();
  if (sd[axis] != size) {
    sd[axis] = size;
    child.SetSizeDelta(sd);
  }
  Vector2 p = child.anchoredPosition();
  // The anchored position refers to the pivot, and y grows upwards. For pos 10, size 40 and a
  // pivot of 0.5, x becomes 30 and y becomes -30.
  const float want = axis == 0 ? pos + size * child.pivot().x : -pos - size * (1 - child.pivot().y);
  if (p[axis] != want) {
    p[axis] = want;
    child.SetAnchoredPosition(p);
  }
}

// Places the child but keeps its own size, for groups that do not control it.
void LayoutUtility::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
  if (child.anchorMin() != Vector2{0, 1}) child.SetAnchorMin({0, 1});
  if (child.anchorMax() != Vector2{0, 1}) child.SetAnchorMax({0, 1});
  const float size = child.sizeDelta()[axis];
  Vector2 p = child.anchoredPosition();
  const float want = axis == 0 ? pos + size * child.pivot().x : -pos - size * (1 - child.pivot().y);
  if (p[axis] != want) {
    p[axis] = want;
    child.SetAnchoredPosition(p);
  }
}

void LayoutElement::ReadFields(const FieldReader& f) {
  ignoreLayout = f.GetBool("ignoreLayout", ignoreLayout);
  minWidth = f.GetFloat("minWidth", minWidth);
  minHeight = f.GetFloat("minHeight", minHeight);
  preferredWidth = f.GetFloat("preferredWidth", preferredWidth);
  preferredHeight = f.GetFloat("preferredHeight", preferredHeight);
  flexibleWidth = f.GetFloat("flexibleWidth", flexibleWidth);
  flexibleHeight = f.GetFloat("flexibleHeight", flexibleHeight);
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
  const int a = static_cast<int>(childAlignment);
  // Anchors are numbered row by row, three to a row. MiddleRight is 5: column 2 gives 1.0 across,
  // row 1 gives 0.5 down.
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// Width 300 with padding 10 on each side and content 200 leaves a surplus of 80; centred, the
// content starts at 10 + 40 = 50. A negative surplus moves the start back by the same rule, so
// centred content spills evenly on both sides.
float LayoutGroup::StartOffset(const RectTransform& self, int axis, float requiredWithoutPadding) const {
  const float required = requiredWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
  const float available = self.rect().size()[axis];
  const float surplus = available - required;
  return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::ReadFields(const FieldReader& f) {
  const std::vector<int> p = f.GetIntList("padding");  // left, right, top, bottom
  // A list of any other length is ignored and the present padding stays.
  if (p.size() == 4) padding = {p[0], p[1], p[2], p[3]};
  childAlignment = static_cast<TextAnchor>(f.GetInt("childAlignment", static_cast<int>(childAlignment)));
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, int axis, bool control, bool expand,
                                                 LayoutSizes& out) const {
  if (!control) {
    // With min equal to preferred, a child that is not controlled is never counted as shrinkable.
    out.min = out.preferred = child.sizeDelta()[axis];
    out.flexible = 0;
  } else {
    out = LayoutUtility::Sizes(child, axis);
  }
  // Forced expansion gives a share of at least 1, and a larger one set on the child is kept.
  if (expand) out.flexible = std::max(out.flexible, 1.0f);
}

LayoutSizes HorizontalOrVerticalLayoutGroup::CalcAlongAxis(const RectTransform& self, int axis) const {
  const float pad = axis == 0 ? padding.horizontal() : padding.vertical();
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  // True across the group's direction: width in a vertical group, height in a horizontal one.
  // There the largest child counts, along the direction the sum does.
  const bool alongOther = isVertical_ ^ (axis == 1);
  LayoutSizes total{pad, pad, 0};
  int count = 0;
  for (Transform* t : self.Children()) {
    const RectTransform* child = t->AsRect();
    if (!child || !LayoutUtility::TakesPart(*child)) continue;
    LayoutSizes c;
    ChildSizes(*child, axis, control, expand, c);
    if (alongOther) {
      total.min = std::max(c.min + pad, total.min);
      total.preferred = std::max(c.preferred + pad, total.preferred);
      total.flexible = std::max(c.flexible, total.flexible);
    } else {
      total.min += c.min + spacing;
      total.preferred += c.preferred + spacing;
      total.flexible += c.flexible;
    }
    ++count;
  }
  if (!alongOther && count > 0) {
    // Spacing was added once per child, one more than there are gaps. Children of 50 and 70 with
    // spacing 10 and padding 20 come to 160, less 10 is 150.
    total.min -= spacing;
    total.preferred -= spacing;
  }
  total.preferred = std::max(total.min, total.preferred);
  return total;
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(RectTransform& self, int axis) const {
  const float size = self.rect().size()[axis];
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  const float align = AlignmentOnAxis(axis);
  const bool alongOther = isVertical_ ^ (axis == 1);
  const float pad = axis == 0 ? padding.horizontal() : padding.vertical();
  const auto& kids = self.Children();
  const int n = static_cast<int>(kids.size());
  // Null for children that take no part, so the loops skip them without leaving a gap.
  auto childAt = [&](int i) -> RectTransform* {
    Transform* t = kids[reverseArrangement ? n - 1 - i : i];
    RectTransform* c = t->AsRect();
    return c && LayoutUtility::TakesPart(*c) ? c : nullptr;
  };
  if (alongOther) {
    const float inner = size - pad;
    for (int i = 0; i < n; ++i) {
      RectTransform* child = childAt(i);
      if (!child) continue;
      LayoutSizes c;
      ChildSizes(*child, axis, control, expand, c);
      // A flexible child fills the inner space, others stop at their preferred size. With 180
      // inside, preferred 100 and a small minimum, the cell is 180 or 100.
      const float required = Clamp(inner, c.min, c.flexible > 0 ? size : c.preferred);
      const float start = StartOffset(self, axis, required);
      if (control) {
        LayoutUtility::SetChildAlongAxis(*child, axis, start, required);
      } else {
        // The cell may be larger than a child that keeps its own size; the child is aligned inside
        // it. A child of 100 centred in a cell of 180 moves by 40.
        const float offsetInCell = (required - child->sizeDelta()[axis]) * align;
        LayoutUtility::SetChildAlongAxis(*child, axis, start + offsetInCell);
      }
    }
    return;
  }
  const LayoutSizes total = CalcAlongAxis(self, axis);
  float pos = axis == 0 ? padding.left : padding.top;
  float flexMultiplier = 0;
  // Space beyond the preferred sizes either shifts the whole row by the alignment, when no child
  // is flexible, or is shared out by flexible weight. A surplus of 60 over weights 1 and 2 gives
  // 20 per unit, so 20 and 40.
  const float surplus = size - total.preferred;
  if (surplus > 0) {
    if (total.flexible == 0)
      pos = StartOffset(self, axis, total.preferred - pad);
    else
      flexMultiplier = surplus / total.flexible;
  }
  float minMaxLerp = 0;
  // Between the two totals all children shrink in step: min 100, preferred 200 and size 150 give
  // 0.5, so a child of 40 to 80 gets 60. Below the minimum the factor is 0 and the children
  // overflow. Equal totals would divide by zero, and then every child's min is its preferred size
  // anyway.
  if (total.min != total.preferred) minMaxLerp = math::Clamp01((size - total.min) / (total.preferred - total.min));
  for (int i = 0; i < n; ++i) {
    RectTransform* child = childAt(i);
    if (!child) continue;
    LayoutSizes c;
    ChildSizes(*child, axis, control, expand, c);
    const float childSize = c.min + (c.preferred - c.min) * minMaxLerp + c.flexible * flexMultiplier;
    if (control) {
      LayoutUtility::SetChildAlongAxis(*child, axis, pos, childSize);
    } else {
      const float offsetInCell = (childSize - child->sizeDelta()[axis]) * align;
      LayoutUtility::SetChildAlongAxis(*child, axis, pos + offsetInCell);
    }
    // Advances by the cell, not by the size of a child that was only placed within it.
    pos += childSize + spacing;
  }
}

void HorizontalOrVerticalLayoutGroup::ReadFields(const FieldReader& f) {
  LayoutGroup::ReadFields(f);
  spacing = f.GetFloat("spacing", spacing);
  childControlWidth = f.GetBool("childControlWidth", childControlWidth);
  childControlHeight = f.GetBool("childControlHeight", childControlHeight);
  childForceExpandWidth = f.GetBool("childForceExpandWidth", childForceExpandWidth);
  childForceExpandHeight = f.GetBool("childForceExpandHeight", childForceExpandHeight);
  reverseArrangement = f.GetBool("reverseArrangement", reverseArrangement);
}

namespace {
// Uses the same test as the placing loop, so its running index stays below this count.
int CountParts(const RectTransform& self) {
  int n = 0;
  for (Transform* t : self.Children())
    if (const RectTransform* c = t->AsRect(); c && LayoutUtility::TakesPart(*c)) ++n;
  return n;
}
}  // namespace

LayoutSizes GridLayoutGroup::CalcAlongAxis(const RectTransform& self, int axis) const {
  const int count = CountParts(self);
  LayoutSizes s;
  if (axis == 0) {
    int minColumns = 1, preferredColumns = 1;
    if (constraint == Constraint::FixedColumnCount) {
      minColumns = preferredColumns = constraintCount;
    } else if (constraint == Constraint::FixedRowCount) {
      // Seven children in 3 rows need ceil(2.33) = 3 columns. The small subtraction keeps float
      // error from turning an exact quotient into one column more.
      minColumns = preferredColumns = static_cast<int>(std::ceil(count / static_cast<float>(constraintCount) - 0.001f));
    } else {
      minColumns = 1;
      // Aims at a roughly square grid: 7 children prefer 3 columns.
      preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    // Every cell brings a gap and the last gap is taken off: 3 cells of 100 with spacing 10 are
    // 330 - 10 = 320.
    s.min = padding.horizontal() + (cellSize.x + spacing.x) * minColumns - spacing.x;
    s.preferred = padding.horizontal() + (cellSize.x + spacing.x) * preferredColumns - spacing.x;
  } else {
    int minRows = 1;
    if (constraint == Constraint::FixedColumnCount) {
      minRows = static_cast<int>(std::ceil(count / static_cast<float>(constraintCount) - 0.001f));
    } else if (constraint == Constraint::FixedRowCount) {
      minRows = constraintCount;
    } else {
      // Reads the width as it stands, so the horizontal pass must have set it already.
      const float width = self.rect().width;
      const int cellCountX = std::max(
          1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
      minRows = static_cast<int>(std::ceil(count / static_cast<float>(cellCountX)));
    }
    s.min = s.preferred = padding.vertical() + (cellSize.y + spacing.y) * minRows - spacing.y;
  }
  s.flexible = 0;
  return s;
}

void GridLayoutGroup::SetChildrenAlongAxis(RectTransform& self, int axis) const {
  // The first pass only fixes cell sizes. Placing a cell needs the rows and the columns together,
  // so both coordinates are set in the vertical pass.
  if (axis == 0) {
    for (Transform* t : self.Children()) {
      RectTransform* c = t->AsRect();
      if (!c || !LayoutUtility::TakesPart(*c)) continue;
      if (c->anchorMin() != Vector2{0, 1}) c->SetAnchorMin({0, 1});
      if (c->anchorMax() != Vector2{0, 1}) c->SetAnchorMax({0, 1});
      if (c->sizeDelta() != cellSize) c->SetSizeDelta(cellSize);
    }
    return;
  }
  const int count = CountParts(self);
  const Rect r = self.rect();
  int cellCountX = 1, cellCountY = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cellCountX = constraintCount;
    // Rounds up, so a partly filled last row counts: 7 children in 3 columns take 3 rows.
    if (count > cellCountX) cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
  } else if (constraint == Constraint::FixedRowCount) {
    cellCountY = constraintCount;
    if (count > cellCountY) cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
  } else {
    // Cells without positive extent would divide by zero or give a negative count; they are
    // treated as all fitting in one line. Otherwise one more gap is added to the width to match
    // the pitch: 320 wide with cells of 100 and spacing 10 gives 330 / 110 = 3.
    cellCountX = cellSize.x + spacing.x <= 0
                     ? std::numeric_limits<int>::max()
                     : std::max(1, static_cast<int>(std::floor((r.width - padding.horizontal() + spacing.x + 0.001f) /
                                                               (cellSize.x + spacing.x))));
    cellCountY = cellSize.y + spacing.y <= 0
                     ? std::numeric_limits<int>::max()
                     : std::max(1, static_cast<int>(std::floor((r.height - padding.vertical() + spacing.y + 0.001f) /
                                                               (cellSize.y + spacing.y))));
  }
  // Must come before the clamps below, whose upper bound would be under their lower bound of 1.
  if (count == 0) return;
  // Odd corner values fill from the right, values 2 and 3 from the bottom.
  const int cornerX = static_cast<int>(startCorner) % 2;
  const int cornerY = static_cast<int>(startCorner) / 2;
  int perMain, actualX, actualY;
  if (startAxis == Axis::Horizontal) {
    perMain = cellCountX;
    // Only columns in use count for the alignment: 2 children where 5 would fit are centred as 2.
    actualX = std::clamp(cellCountX, 1, count);
    actualY = std::clamp(cellCountY, 1, static_cast<int>(std::ceil(count / static_cast<float>(perMain))));
  } else {
    perMain = cellCountY;
    actualY = std::clamp(cellCountY, 1, count);
    actualX = std::clamp(cellCountX, 1, static_cast<int>(std::ceil(count / static_cast<float>(perMain))));
  }
  // Without padding, since StartOffset adds it.
  const Vector2 required{actualX * cellSize.x + (actualX - 1) * spacing.x, actualY * cellSize.y + (actualY - 1) * spacing.y};
  const Vector2 start{StartOffset(self, 0, required.x), StartOffset(self, 1, required.y)};
  int i = 0;
  for (Transform* t : self.Children()) {
    RectTransform* c = t->AsRect();
    if (!c || !LayoutUtility::TakesPart(*c)) continue;
    int px, py;
    if (startAxis == Axis::Horizontal) {
      // Child 4 with three to a row lands in column 1 of row 1, both counted from 0.
      px = i % perMain;
      py = i / perMain;
    } else {
      px = i / perMain;
      py = i % perMain;
    }
    // Mirrors within the used cells: with 3 columns, column 0 becomes 2.
    if (cornerX == 1) px = actualX - 1 - px;
    if (cornerY == 1) py = actualY - 1 - py;
    LayoutUtility::SetChildAlongAxis(*c, 0, start.x + (cellSize.x + spacing.x) * px, cellSize.x);
    LayoutUtility::SetChildAlongAxis(*c, 1, start.y + (cellSize.y + spacing.y) * py, cellSize.y);
    ++i;
  }
}

void GridLayoutGroup::ReadFields(const FieldReader& f) {
  LayoutGroup::ReadFields(f);
  cellSize = f.GetVector2("cellSize", cellSize);
  spacing = f.GetVector2("spacing", spacing);
  startCorner = static_cast<Corner>(f.GetInt("startCorner", static_cast<int>(startCorner)));
  startAxis = static_cast<Axis>(f.GetInt("startAxis", static_cast<int>(startAxis)));
  constraint = static_cast<Constraint>(f.GetInt("constraint", static_cast<int>(constraint)));
  // Kept at 1 or more because the grid divides by it.
  constraintCount = std::max(1, f.GetInt("constraintCount", constraintCount));
}

void ContentSizeFitter::ReadFields(const FieldReader& f) {
  horizontalFit = static_cast<FitMode>(f.GetInt("horizontalFit", static_cast<int>(horizontalFit)));
  verticalFit = static_cast<FitMode>(f.GetInt("verticalFit", static_cast<int>(verticalFit)));
}

namespace {
void Apply(RectTransform& rt, int axis) {
  SceneObject& o = rt.GetSceneObject();
  // An inactive node ends the walk here, so its whole subtree keeps its old layout.
  if (!o.ActiveSelf()) return;
  // Fits before arranging, so that the group below spreads its children over the new size.
  if (const ContentSizeFitter* fit = Enabled<ContentSizeFitter>(o)) {
    const auto mode = axis == 0 ? fit->horizontalFit : fit->verticalFit;
    if (mode != ContentSizeFitter::FitMode::Unconstrained) {
      const LayoutSizes s = LayoutUtility::Sizes(rt, axis);
      const float size = mode == ContentSizeFitter::FitMode::MinSize ? s.min : s.preferred;
      if (rt.rect().size()[axis] != size)
        rt.SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
    }
  }
  // Children get their size from this node before the recursion lets them arrange their own.
  if (const LayoutGroup* g = Enabled<LayoutGroup>(o)) g->SetChildrenAlongAxis(rt, axis);
  // Goes into every child rect, also those that ignore this group, since they can hold layouts of
  // their own.
  for (Transform* t : rt.Children())
    if (RectTransform* c = t->AsRect()) Apply(*c, axis);
}
}  // namespace

void LayoutRebuilder::Rebuild(RectTransform& root) {
  // Swapping the two passes would measure wrapped text and flexible grids against the old width.
  Apply(root, 0);
  Apply(root, 1);
}

}  // namespace engine
