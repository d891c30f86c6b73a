/*
 * Turns the content's scroll position into a range of indexes and keeps live objects for the
 * indexes in that range. Show stores the count and callback, returns the live objects to the pool
 * and calls Update, which compares the new range with the stored one, retires the leavers and
 * takes objects for the gaps. Bind has to come before Show, since without a content object Take
 * cannot make a cell.
 */
#include "screens/catalogue/HorizontalCellList.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/Transform.h"
#include "engine/widgets/ScrollRect.h"

void HorizontalCellList::Bind(engine::ScrollRect* scroll, engine::SceneObject* content, Make make) {
  scroll_ = engine::Ref<engine::ScrollRect>(scroll);
  content_ = engine::Ref<engine::SceneObject>(content);
  make_ = std::move(make);
  live_.reserve(32);
  pool_.reserve(32);
}

// The content's left edge from the viewport's left edge (content anchored and pivoted at the left).
float HorizontalCellList::ContentX() const {
  if (!content_) return 0.0f;
  if (engine::RectTransform* r = content_->GetRectTransform()) return r->anchoredPosition().x;
  return content_->GetTransform().localPosition().x;
}

float HorizontalCellList::ViewportWidth() const {
  engine::RectTransform* v = scroll_ ? scroll_->viewRect() : nullptr;
  return v ? v->rect().width : 0.0f;
}

// With pitch 380, cell width 360 and a viewport 1900 wide, content at x -1900 gives left 1180 and
// right 4520, so first is 4 and last is 11 if the count reaches that far. An empty list gives a
// last below 0, so the loop in Update takes nothing.
void HorizontalCellList::Window(int& first, int& last) const {
  const float left = -ContentX() - 2 * cellWidth;
  const float right = -ContentX() + ViewportWidth() + 2 * cellWidth;
  first = std::max(0, static_cast<int>(std::ceil(left / pitch)));
  last = std::min(count_ - 1, static_cast<int>(std::floor(right / pitch)));
}

void HorizontalCellList::Place(engine::SceneObject& obj, int index) {
  if (engine::RectTransform* r = obj.GetRectTransform()) {
    r->SetAnchoredPosition({index * pitch, r->anchoredPosition().y});
  } else {
    engine::Vector3 p = obj.GetTransform().localPosition();
    obj.GetTransform().SetLocalPosition({index * pitch, p.y, p.z});
  }
}

engine::SceneObject* HorizontalCellList::Take(int index) {
  engine::Ref<engine::SceneObject> obj;
  while (!pool_.empty() && !obj) {
    obj = pool_.back();
    pool_.pop_back();
  }
  if (!obj && make_ && content_) {
    obj = make_(&content_->GetTransform());
    if (obj) ++made_;
  }
  if (!obj) return nullptr;
  obj->SetName(std::to_string(index));
  Place(*obj, index);
  obj->SetActive(true);
  // Listed before it is filled, so LiveAt already finds the object if the callback asks for it.
  live_.push_back({index, obj});
  if (fill_) fill_(*obj, index + 1);
  return obj.Get();
}

void HorizontalCellList::Show(int n, Fill fill) {
  fill_ = std::move(fill);
  const bool changed = n != count_ || !shown_;
  count_ = std::max(0, n);
  shown_ = true;
  if (content_) {
    if (engine::RectTransform* c = content_->GetRectTransform()) {
      // Three cells need 1140, but in a viewport 1900 wide the content still becomes 1900 wide.
      const float length = std::max(count_ * pitch, ViewportWidth());
      c->SetSizeDelta({length, c->sizeDelta().y});
      if (changed) c->SetAnchoredPosition({0, c->anchoredPosition().y});
    }
  }
  if (changed && scroll_) scroll_->StopMovement();
  // Every live cell is handed out again, so each shows its row afresh.
  ReleaseAll();
  // ReleaseAll has set the range back to 0..-1, so Update sees a change whenever there is a cell
  // to show.
  Update();
}

void HorizontalCellList::ReleaseAll() {
  for (Live& l : live_) {
    if (!l.obj) continue;
    l.obj->SetActive(false);
    pool_.push_back(l.obj);
  }
  live_.clear();
  first_ = 0;
  last_ = -1;
}

void HorizontalCellList::RefillLive() {
  if (!fill_) return;
  // The callback must not call Show or Update, because either could change live_ under this loop.
  for (Live& l : live_)
    if (l.obj) fill_(*l.obj, l.index + 1);
}

void HorizontalCellList::Update() {
  if (!shown_) return;
  int first = 0, last = -1;
  Window(first, last);
  if (first == first_ && last == last_) return;
  // Leaving cells go to the pool first, so entering ones reuse them.
  for (std::size_t i = 0; i < live_.size();) {
    Live& l = live_[i];
    if (!l.obj || l.index < first || l.index > last) {
      if (l.obj) {
        l.obj->SetActive(false);
        pool_.push_back(l.obj);
      }
      // The last entry fills the gap and i stays put, so the moved entry is tested next. As a
      // result live_ is not in index order.
      live_[i] = live_.back();
      live_.pop_back();
    } else {
      ++i;
    }
  }
  for (int i = first; i <= last; ++i) {
    if (!LiveAt(i)) Take(i);
  }
  first_ = first;
  last_ = last;
}

engine::SceneObject* HorizontalCellList::LiveAt(int index) const {
  for (const Live& l : live_)
    if (l.index == index && l.obj) return l.obj.Get();
  return nullptr;
}
