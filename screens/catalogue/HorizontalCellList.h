#pragma once
// A recycling row of cells at a fixed pitch over a horizontal scroll view:
// a cell has an object only while it lies within two cell widths of the
// viewport; objects leaving that window are deactivated into a pool and
// handed to entering cells. Each object handed out is named by its 0-based
// position and filled with the 1-based one. A steady frame allocates nothing.
//
// Main thread only; Update runs once per frame from the owner.
#include <functional>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "screens/ScreenDecls.h"

class HorizontalCellList {
 public:
  using Fill = std::function<void(engine::SceneObject& cell, int index)>;
  using Make = std::function<engine::Ref<engine::SceneObject>(engine::Transform* parent)>;

  float pitch = 380;      // cell width plus spacing
  float cellWidth = 360;  // the window margin is two of these on each side

  void Bind(engine::ScrollRect* scroll, engine::SceneObject* content, Make make);
  // Shows n cells; the content goes back to its start when n changed.
  void Show(int n, Fill fill);
  // Passes every live cell to the fill callback again.
  void RefillLive();
  // Follows the content's position: cells entering and leaving the window.
  void Update();
  void ReleaseAll();

  int Count() const { return count_; }
  int First() const { return first_; }
  int Last() const { return last_; }
  int LiveCount() const { return static_cast<int>(live_.size()); }
  int PoolCount() const { return static_cast<int>(pool_.size()); }
  int Made() const { return made_; }
  // The live object of a 0-based position, or null.
  engine::SceneObject* LiveAt(int index) const;
  template <class F>
  void ForEachLive(F&& f) const {
    for (const Live& l : live_)
      if (l.obj) f(*l.obj, l.index);
  }

 private:
  struct Live {
    int index;
    engine::Ref<engine::SceneObject> obj;
  };
  float ContentX() const;
  float ViewportWidth() const;
  void Window(int& first, int& last) const;
  void Place(engine::SceneObject& obj, int index);
  engine::SceneObject* Take(int index);

  engine::Ref<engine::ScrollRect> scroll_;
  engine::Ref<engine::SceneObject> content_;
  Make make_;
  Fill fill_;
  std::vector<Live> live_;
  std::vector<engine::Ref<engine::SceneObject>> pool_;
  int count_ = 0;
  int first_ = 0, last_ = -1;
  int made_ = 0;
  bool shown_ = false;
};
