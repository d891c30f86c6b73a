/*
 * Keeps a vector of rows with their rects and a shown index range, and moves that range as the
 * content scrolls or rows change. A scroll event passes through OutLimit, which waits for enough
 * movement, to RefeshView, which shifts the ends of the range and has HideItem and ShowItem handle
 * the difference. Those two do all the taking and giving back of cells. Add, Insert and Remove
 * bring rects and content height up to date first and the range after, since the visibility tests
 * read the rects. These tests also use a cached window radius, hence the ReadViewport calls before
 * them.
 */
#pragma once
// A vertical list over a scroll view that makes cells only for the rows that
// meet the visible window; a row leaving the window gives its cell back to the
// allocator, which may pool it. Rows have their own heights. Positions are in
// content units downward from the content's top edge: a row's rect keeps y as
// minus its top offset, ready to be a cell's anchored position (cells are
// anchored and pivoted at the content's top edge).
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/UIBehaviour.h"
#include "ui/core/UISequence.h"

// The cell base, on every cell template.
class ScrollViewDataItem : public engine::UIBehaviour {
 public:
  engine::Ref<engine::SceneObject> root;  // the cell's root rect

  virtual float Height() const;
  virtual float LineSpace() const { return lineSpace_; }
  virtual void SetLineSpace(float v) { lineSpace_ = v; }
  float ContentHeight() const { return Height() + LineSpace(); }
  engine::Vector2 AnchoredPos() const;
  void SetAnchoredPos(engine::Vector2 p);
  void Show();
  void Hide();
  void ReadFields(const engine::FieldReader& fields) override;

 private:
  // A cell without a root set is measured and moved by its own object.
  engine::SceneObject* RootObject() const { return root ? root.Get() : &GetSceneObject(); }
  float lineSpace_ = 0;
};

// One row: its data, its place and, while shown, its cell. radius and center derive from rect, so
// change a rect through SetRect; writing the field alone would leave visibility tests on old
// numbers.
template <class D, class V>
class ScrollDataItem {
 public:
  ScrollDataItem(D data, engine::Rect r, int index) : Index(index), Data(std::move(data)) { SetRect(r); }
  float Height() const { return rect.height; }
  engine::Vector2 Pos() const { return {rect.x, rect.y}; }
  float Radius() const { return radius; }
  float Center() const { return center; }
  void SetRect(engine::Rect r) {
    rect = r;
    radius = r.height * 0.5f;
    // y is minus the top offset, so subtracting it adds the offset: y -100 and height 40 give
    // radius 20 and center 120.
    center = radius - r.y;
  }
  // A positive dy moves the row up.
  void SetDeltaPosY(float dy) {
    engine::Rect r = rect;
    r.y += dy;
    SetRect(r);
  }

  engine::Rect rect;
  float radius = 0;
  float center = 0;
  int Index = 0;
  V* View = nullptr;
  engine::Ref<V> viewRef;  // View reads as gone when its cell was destroyed
  D Data;
};

// Supplies the cells for rows. The defaults give no cell, which leaves a row blank but still in
// the list, and a height of 0.
template <class D, class V>
class ScrollViewItemAllocator {
 public:
  explicit ScrollViewItemAllocator(engine::ScrollRect* scrollView)
      : content(scrollView && scrollView->content ? scrollView->content.Get() : nullptr) {}
  virtual ~ScrollViewItemAllocator() = default;
  virtual V* Create(const D& data) { return nullptr; }
  virtual void Release(V* cell) {}
  virtual void SetViewData(ScrollDataItem<D, V>& row) {}
  virtual float CalcHeight(const D& data) { return 0; }

 protected:
  engine::Ref<engine::SceneObject> content;
};

template <class D, class V>
class ScrollViewDataSource {
 public:
  using Row = ScrollDataItem<D, V>;
  using Allocator = ScrollViewItemAllocator<D, V>;
  static constexpr int DEFAULT_SCROLL_SPEED = 100;

  // offset is the space above the first row: contentHeight_ starts with it, and Add places a row
  // at the current content height.
  ScrollViewDataSource(engine::ScrollRect* scrollView, std::shared_ptr<Allocator> allocator, float offset = 0)
      : scrollView_(scrollView), allocator_(std::move(allocator)), contentHeight_(offset), offset_(offset) {
    ReadViewport();
    if (scrollView)
      listenId_ = scrollView->onValueChanged.AddListener([this](engine::Vector2) { OnValueChanged(); });
  }
  ~ScrollViewDataSource() { Uninit(); }
  ScrollViewDataSource(const ScrollViewDataSource&) = delete;
  ScrollViewDataSource& operator=(const ScrollViewDataSource&) = delete;

  // The ticker and the listener both capture this, so they must be gone before the object is.
  // Zeroing listenId_ lets the destructor call this again without a second removal.
  void Uninit() {
    StopScroll(true);
    if (listenId_ && scrollView_) scrollView_->onValueChanged.RemoveListener(listenId_);
    listenId_ = 0;
  }

  // Queries.
  int Count() const { return static_cast<int>(datas_.size()); }
  float Height() const { return contentHeight_; }
  int Begin() const { return showBeginIndex_; }
  int End() const { return showEndIndex_; }
  bool IsShowBegin() const { return showBeginIndex_ == 0; }
  // Also true for an empty list, where the end index is -1.
  bool IsShowEnd() const { return Count() == showEndIndex_ + 1; }
  Row* Item(int index) { return index >= 0 && index < Count() ? datas_[index].get() : nullptr; }
  engine::Vector2 ViewPos() const {
    engine::RectTransform* c = Content();
    return c ? c->anchoredPosition() : engine::Vector2{};
  }
  // Top of the window with the expansion included: content at 100 and an expansion of 40 give 80.
  float ViewPosY() const { return ViewPos().y - viewExpandHalf_; }
  float ViewHeight() const { return ViewportHeight() + viewExpandFull_; }
  // The expansion cancels out here: viewRadius_ includes half of it and ViewPosY takes that half
  // away, so this is the middle of the bare viewport.
  float ViewCenter() const { return viewRadius_ + ViewPosY(); }
  engine::Vector2 Limit() const { return limit_; }
  float ViewRadius() const { return viewRadius_; }

  std::shared_ptr<Allocator> GetAllocator() const { return allocator_; }
  void SetAllocator(std::shared_ptr<Allocator> a) { allocator_ = std::move(a); }
  // v is the total extra height, half above and half below the viewport, so that rows get cells
  // before they scroll in. The shown range follows at the next refresh, not here.
  void SetViewExpand(float v) {
    viewExpandFull_ = v;
    viewExpandHalf_ = v / 2;
    viewRadius_ = viewportHeight_ / 2 + viewExpandHalf_;
  }

  // Rows.
  void Add(D data) {
    // Measured before data is moved from in the call below.
    const float h = allocator_ ? allocator_->CalcHeight(data) : 0;
    Add(std::move(data), h);
  }
  void Add(D data, float height) {
    ReadViewport();
    // The old content height is the new row's top offset, so the row is built before the height
    // grows: with 120 units of content, a row of 30 gets y -120 and the height becomes 150.
    datas_.push_back(std::make_unique<Row>(std::move(data), engine::Rect{0, -contentHeight_, 0, height}, Count()));
    CalcLimit(height);
    contentHeight_ += height;
    ResizeContent(contentHeight_);
    // The first row is shown without a visibility test, because RefeshView returns at once while
    // there is no shown range.
    if (Count() == 1) {
      showBeginIndex_ = showEndIndex_ = 0;
      ShowItem(*datas_[0]);
    } else {
      RefeshView();
    }
  }

  // An index past the end appends and a negative one becomes 0. The new row takes the place of the
  // row at index, which moves down with those after it: rows at y 0 and -50, with 30 inserted at
  // 1, end up at 0, -50 and -80.
  void Insert(int index, D data, float height) {
    if (index >= Count()) {
      Add(std::move(data), height);
      return;
    }
    index = std::max(0, index);
    ReadViewport();
    const engine::Rect at = datas_[index]->rect;
    for (int i = index; i < Count(); ++i) {
      datas_[i]->Index += 1;
      datas_[i]->SetDeltaPosY(-height);
    }
    datas_.insert(datas_.begin() + index, std::make_unique<Row>(std::move(data), engine::Rect{at.x, at.y, at.width, height}, index));
    CalcLimit(height);
    contentHeight_ += height;
    ResizeContent(contentHeight_);
    if (showEndIndex_ < index) return;
    // The whole shown range lies after the new row, so it keeps its rows under new indices: 3 to 5
    // becomes 4 to 6.
    if (index < showBeginIndex_) {
      ++showBeginIndex_;
      ++showEndIndex_;
      MoveContent(height);  // the rows on screen keep their place
      for (int i = showBeginIndex_; i <= showEndIndex_; ++i) {
        // The hide is needed because ShowItem skips a row with a live cell, which would then keep
        // its old position.
        HideItem(*datas_[i]);
        ShowItem(*datas_[i]);
      }
      return;
    }
    // The new row falls inside the shown range, so the last shown row is now one further on. From
    // there the end is fitted to the window, and rows pushed out, up to oldEnd + 1, give back
    // their cells.
    const int oldEnd = showEndIndex_;
    ++showEndIndex_;
    if (IsVisible(*datas_[showEndIndex_]))
      ExpandEnd();
    else
      ShrinkEnd();
    for (int i = showEndIndex_ + 1; i <= std::min(oldEnd + 1, Count() - 1); ++i) HideItem(*datas_[i]);
    for (int i = index; i <= showEndIndex_; ++i) {
      HideItem(*datas_[i]);
      ShowItem(*datas_[i]);
    }
  }

  // The index is clamped, so one past the end removes the last row.
  void Remove(int index) {
    if (Count() == 0) return;
    index = std::clamp(index, 0, Count() - 1);
    ReadViewport();
    const float h = datas_[index]->Height();
    contentHeight_ -= h;
    ResizeContent(contentHeight_);
    // Must come before the erase, which destroys the row and with it the pointer to the cell to
    // release.
    HideItem(*datas_[index]);
    datas_.erase(datas_.begin() + index);
    for (int i = index; i < Count(); ++i) {
      datas_[i]->SetDeltaPosY(h);
      datas_[i]->Index -= 1;
    }
    if (showEndIndex_ < index) return;
    if (index < showBeginIndex_) {
      --showBeginIndex_;
      --showEndIndex_;
      MoveContent(-h);
      for (int i = showBeginIndex_; i <= showEndIndex_; ++i) {
        HideItem(*datas_[i]);
        ShowItem(*datas_[i]);
      }
      return;
    }
    --showEndIndex_;
    if (Count() == 0) {
      showBeginIndex_ = showEndIndex_ = -1;
      return;
    }
    // The removed row was the only one shown, so there is no end left to adjust and the range is
    // searched afresh.
    if (showEndIndex_ < showBeginIndex_) {
      InitIndex();
      for (int i = showBeginIndex_; i <= showEndIndex_ && i >= 0; ++i) ShowItem(*datas_[i]);
      return;
    }
    if (IsVisible(*datas_[showEndIndex_]))
      ExpandEnd();
    else
      ShrinkEnd();
    for (int i = index; i <= showEndIndex_; ++i) {
      HideItem(*datas_[i]);
      ShowItem(*datas_[i]);
    }
  }

  void Clear() {
    StopScroll(true);
    if (Count() == 0) return;
    // Cells go back while their rows still exist. The height then returns to offset_, so the next
    // Add starts where the first one did.
    for (int i = showBeginIndex_; i <= showEndIndex_ && i >= 0; ++i) HideItem(*datas_[i]);
    datas_.clear();
    showBeginIndex_ = showEndIndex_ = -1;
    contentHeight_ = offset_;
    ResizeContent(contentHeight_);
  }

  // Content.
  void MoveContent(float dy) {
    if (engine::RectTransform* c = Content()) c->SetAnchoredPosition(c->anchoredPosition() + engine::Vector2{0, dy});
  }
  void SetContent(float y) {
    if (engine::RectTransform* c = Content()) c->SetAnchoredPosition({c->anchoredPosition().x, y});
  }
  void ResizeContent(float h) {
    if (engine::RectTransform* c = Content()) c->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, h);
  }
  // A ticker_ of 0 means none is running. With zeroVelocity false the content keeps its present
  // speed, which lets ScrollToIndex change target without a halt.
  void StopScroll(bool zeroVelocity = true) {
    scrolling_ = false;
    if (ticker_) UISequence::RemoveTicker(ticker_);
    ticker_ = 0;
    if (zeroVelocity && scrollView_) scrollView_->StopMovement();
  }

  // Navigation. An animated scroll runs once per frame from the next one,
  // moving the content through the scroll view's velocity.
  void ScrollToIndex(int index, float minSpeed = DEFAULT_SCROLL_SPEED) {
    if (Count() == 0) return;
    StopScroll(false);
    scrolling_ = true;
    scrollTarget_ = std::clamp(index, 0, Count() - 1);
    scrollMinSpeed_ = minSpeed;
    ticker_ = UISequence::AddTicker([this] { Tick(); });
  }
  void ScrollToEnd(float minSpeed = DEFAULT_SCROLL_SPEED) {
    if (contentHeight_ <= ViewHeight()) return;
    ScrollToIndex(Count() - 1, minSpeed);
  }
  void ScrollToBegin(float minSpeed = DEFAULT_SCROLL_SPEED) { ScrollToIndex(0, minSpeed); }
  bool IsScrolling() const { return scrolling_; }
  // One frame of the animated scroll.
  void Tick() {
    if (!scrolling_ || !scrollView_) return;
    Row* row = Item(scrollTarget_);
    if (!row) {
      StopScroll(true);
      return;
    }
    ReadViewport();
    const float c = row->Center(), v = ViewCenter();
    const float s = c - v >= 0 ? 1.0f : -1.0f;
    // Ends the scroll at an edge of the content, since the first and last rows often cannot reach
    // the middle. The expansion cancels out: the tests amount to content position <= 0, and
    // position plus viewport height >= content height.
    if ((s < 0 && ViewPosY() <= -viewExpandHalf_) || (s > 0 && ViewPosY() + ViewHeight() >= contentHeight_ + viewExpandHalf_)) {
      StopScroll(true);
      return;
    }
    const float d = std::fabs(c - v);
    if (d <= 20) {
      StopScroll(true);
      return;
    }
    // The speed falls with the distance: 300 away gives 600 units per second, while 30 away gives
    // 60, raised to the default minimum of 100.
    scrollView_->SetVelocity({0, s * std::max(2 * d, scrollMinSpeed_)});
  }

  // Centres the row unless it lies too near an end. With no expansion, a window of 200 and content
  // of 1000, a row centre of 60 puts the content at 0, 950 puts it at 800, and 500 puts it at 400.
  void JumpToIndex(int index) {
    if (Count() == 0) return;
    StopScroll(false);
    ReadViewport();
    const float c = datas_[std::clamp(index, 0, Count() - 1)]->Center();
    if (std::fabs(c) < viewRadius_)
      SetContent(-viewExpandFull_);
    else if (std::fabs(c - contentHeight_) < viewRadius_)
      SetContent(contentHeight_ - ViewHeight() + viewExpandFull_);
    else
      MoveContent(c - ViewCenter());
  }
  void JumpToEnd() {
    if (contentHeight_ <= ViewHeight()) return;
    JumpToIndex(Count() - 1);
  }
  void JumpToBegin() {
    if (contentHeight_ <= ViewHeight()) return;
    JumpToIndex(0);
  }

  // end is inclusive, and both ends are cut to the list.
  void ForeachRange(int begin, int end, const std::function<void(Row&)>& action) {
    for (int i = std::max(0, begin); i <= end && i < Count(); ++i) action(*datas_[i]);
  }
  // Stops at the first row for which func returns true.
  void Foreach(const std::function<bool(int, Row&)>& func) {
    for (int i = 0; i < Count(); ++i)
      if (func(i, *datas_[i])) return;
  }

  // Two spans meet when their centres are no further apart than the sum of their radii; touching
  // edges count.
  bool IsVisible(const Row& row) const { return std::fabs(ViewCenter() - row.Center()) <= viewRadius_ + row.Radius(); }

  // The scroll view's report of a new content position.
  void OnValueChanged() {
    ReadViewport();
    if (OutLimit()) RefeshView();
  }

 private:
  engine::RectTransform* Content() const { return scrollView_ ? scrollView_->contentRect() : nullptr; }
  float ViewportHeight() const {
    engine::RectTransform* v = scrollView_ ? scrollView_->viewRect() : nullptr;
    return v ? v->rect().height : 0;
  }
  // The viewport is re-read whenever it may have changed (a rotation, a resize),
  // so the window is never the size it had when the list was made.
  void ReadViewport() {
    const float h = ViewportHeight();
    if (h != viewportHeight_) {
      viewportHeight_ = h;
      viewRadius_ = h / 2 + viewExpandHalf_;
    }
  }

  // Adds up signed movement since the last refresh, so small steps count together: with a limit of
  // 20, three steps of 8 reach 24 and trigger one, while a step back cancels a step forward.
  bool OutLimit() {
    newPos_ = ViewPos();
    deltaPos_ += newPos_ - oldPos_;
    oldPos_ = newPos_;
    if (std::fabs(deltaPos_.y) >= limit_.y) {
      deltaPos_.y = 0;
      return true;
    }
    if (std::fabs(deltaPos_.x) >= limit_.x) {
      deltaPos_.x = 0;
      return true;
    }
    return false;
  }

  // The vertical limit is half the smallest height added so far. Remove and Clear do not raise it
  // again.
  void CalcLimit(float height) {
    if (height < minHeight_) {
      minHeight_ = height;
      limit_.y = height / 2;
    }
  }

  void RefeshView() {
    const int oldBegin = showBeginIndex_, oldEnd = showEndIndex_;
    if (showBeginIndex_ < 0 || Count() == 0) return;
    showBeginIndex_ = std::min(showBeginIndex_, Count() - 1);
    showEndIndex_ = std::clamp(showEndIndex_, 0, Count() - 1);
    // A window that left the shown range altogether is found by bisection at
    // once: walking the edges row by row there costs the whole list when the
    // content jumps back past the window (the begin would walk to the last row).
    const Row& first = *datas_[showBeginIndex_];
    const Row& last = *datas_[showEndIndex_];
    const float windowTop = ViewPosY(), windowBottom = ViewPosY() + ViewHeight();
    // rect.y is negated to give offsets from the top: the first test finds the window wholly above
    // the shown rows, the second wholly below.
    if (windowBottom < -first.rect.y || windowTop > -last.rect.y + last.Height()) {
      for (int i = oldBegin; i <= oldEnd; ++i)
        if (i >= 0 && i < Count()) HideItem(*datas_[i]);
      InitIndex();
      for (int i = showBeginIndex_; i <= showEndIndex_ && i >= 0; ++i) ShowItem(*datas_[i]);
      return;
    }
    if (IsVisible(*datas_[showBeginIndex_]))
      ExpandBegin();
    else
      ShrinkBegin();
    if (IsVisible(*datas_[showEndIndex_]))
      ExpandEnd();
    else
      ShrinkEnd();
    // The old and new ranges share no row, so the hide loops further down would not fit;
    // everything is hidden and the range found again.
    if (oldEnd < showBeginIndex_ || showEndIndex_ < oldBegin) {
      for (int i = oldBegin; i <= oldEnd; ++i)
        if (i >= 0 && i < Count()) HideItem(*datas_[i]);
      InitIndex();
      for (int i = showBeginIndex_; i <= showEndIndex_ && i >= 0; ++i) ShowItem(*datas_[i]);
      return;
    }
    for (int i = oldBegin; i < showBeginIndex_; ++i) HideItem(*datas_[i]);
    for (int i = showEndIndex_ + 1; i <= oldEnd && i < Count(); ++i) HideItem(*datas_[i]);
    // Only a range that grew has rows lacking cells; ShowItem passes over those that have one.
    if (showBeginIndex_ < oldBegin || showEndIndex_ > oldEnd)
      for (int i = showBeginIndex_; i <= showEndIndex_; ++i) ShowItem(*datas_[i]);
  }

  void InitIndex() {
    if (Count() == 0) {
      showBeginIndex_ = showEndIndex_ = -1;
      return;
    }
    // One visible row is enough as a seed, since the visible rows are neighbours and both ends can
    // grow from it.
    const int i = FindViewIndex(0, Count() - 1);
    showBeginIndex_ = showEndIndex_ = i;
    ExpandBegin();
    ExpandEnd();
  }

  // Bisects on rows ordered by offset. Four rows of 50 and a window from 120 to 180: row 1 ends at
  // 100, above the window, so the search moves to 2 and 3, and row 2 is visible. When no row is
  // visible it still returns a valid index.
  int FindViewIndex(int begin, int end) const {
    while (begin < end) {
      const int mid = begin + (end - begin) / 2;
      const Row& r = *datas_[mid];
      if (IsVisible(r)) return mid;
      if (ViewPosY() > r.Height() - r.rect.y)
        begin = mid + 1;
      else
        end = mid;
    }
    return begin;
  }

  void ExpandBegin() {
    while (showBeginIndex_ > 0 && IsVisible(*datas_[showBeginIndex_ - 1])) --showBeginIndex_;
  }
  void ShrinkBegin() {
    while (showBeginIndex_ < Count() - 1 && !IsVisible(*datas_[showBeginIndex_])) ++showBeginIndex_;
  }
  void ExpandEnd() {
    while (showEndIndex_ < Count() - 1 && IsVisible(*datas_[showEndIndex_ + 1])) ++showEndIndex_;
  }
  void ShrinkEnd() {
    while (showEndIndex_ > 0 && !IsVisible(*datas_[showEndIndex_])) --showEndIndex_;
  }

  // A row whose cell was destroyed elsewhere gets a new one. View is set before SetViewData, which
  // receives only the row and finds the cell through it; the cell is shown last, once placed and
  // filled.
  void ShowItem(Row& row) {
    if (row.View && row.viewRef) return;
    row.View = nullptr;
    if (!allocator_) return;
    V* cell = allocator_->Create(row.Data);
    if (!cell) return;
    row.View = cell;
    row.viewRef = engine::Ref<V>(cell);
    cell->SetAnchoredPos(row.Pos());
    allocator_->SetViewData(row);
    cell->Show();
  }

  void HideItem(Row& row) {
    if (!row.View) return;
    // A destroyed cell is not handed back, but the row forgets it all the same.
    if (row.viewRef && allocator_) allocator_->Release(row.View);
    row.View = nullptr;
    row.viewRef.Reset();
  }

  // Rows are held by pointer, so a Row keeps its address when the vector grows or shifts.
  std::vector<std::unique_ptr<Row>> datas_;
  // Both ends are inclusive; -1 means that nothing is shown.
  int showBeginIndex_ = -1, showEndIndex_ = -1;
  engine::ScrollRect* scrollView_;
  std::shared_ptr<Allocator> allocator_;
  float contentHeight_;
  float viewRadius_ = 0;
  // No real height equals -1, so the first ReadViewport sets viewRadius_.
  float viewportHeight_ = -1;
  float viewExpandHalf_ = 0, viewExpandFull_ = 0;
  engine::Vector2 limit_{1, 1};
  engine::Vector2 newPos_, oldPos_, deltaPos_;
  float minHeight_ = std::numeric_limits<float>::max();
  float offset_;
  engine::WidgetEvent<engine::Vector2>::Id listenId_ = 0;
  bool scrolling_ = false;
  int ticker_ = 0;
  int scrollTarget_ = 0;
  float scrollMinSpeed_ = DEFAULT_SCROLL_SPEED;
};
