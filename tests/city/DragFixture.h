#pragma once
// The sample town loaded for lifting and placing items, with the mouse as a
// player uses it: a held press lifts, a press on the lifted item drags it, a
// click taps. The selection widget (200005) comes from its content template.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/widgets/EventSystem.h"
#include "framework/core/Tips.h"
#include "mapitems/drag/BaseItemDrag.h"
#include "mapitems/selection/BaseItemSelectionUIScript.h"
#include "mapitems/selection/BaseItemSpriteButton.h"
#include "playerdata/models/ModelItem.h"
#include "tests/mapitems/CityFixture.h"

namespace citytest {

class DragFixture : public CityFixture {
 protected:
  void SetUp() override {
    CityFixture::SetUp();
    widgetSpawn = MapItemPool::spawnHook.Install([this](int id, engine::Transform* parent) -> engine::Ref<engine::SceneObject> {
      if (id != BaseItemSelectionUIScript::kAssetId) return Spawn(id, parent);
      if (!widgetTemplate.IsValid())
        widgetTemplate = engine::ObjectTemplate::FromFile(std::string(GAME_TEMPLATES_DIR) + "/SelectionWidget.prefab");
      ++spawned[id];
      return engine::Instantiate(widgetTemplate, parent);
    });
  }
  void TearDown() override {
    UserData::Instance().curBlock.reset();
    CityFixture::TearDown();
    widgetSpawn.Reset();
  }

  void Load(const std::vector<ItemData>& records, int map = 30001) {
    LoadTown(records, map);
    tipSpy = ZVK::Tips::show.Install([this](int id, const std::string&) { tips.push_back(id); });
    // The app hands an item's own removal to the scene.
    removal = BaseItemScript::Scene().removeItem.Install([this](BaseItemScript& item, bool clear_all) {
      city->RemoveItem(&item, clear_all);
    });
  }
  // A held press on the item (the camera stays where it is).
  void Lift(BaseItemScript* item) {
    const engine::Vector2 at = ScreenOf(item->GetCenterPosition(false));
    Mouse(engine::InputEvent::Kind::MouseMove, at);
    Mouse(engine::InputEvent::Kind::MouseDown, at);
    backend.Advance(600);
    Mouse(engine::InputEvent::Kind::MouseUp, at);
    backend.RunFrames(2);
    backend.Advance(800);
  }
  // A press on the lifted item moved by (cx, cz) cells in small steps; the
  // offset counts from the first step past the threshold.
  void DragBy(BaseItemScript* item, float cx, float cz) { Release(DragHeld(item, cx, cz)); }
  // The same drag with the finger still down at the returned point.
  engine::Vector2 DragHeld(BaseItemScript* item, float cx, float cz) {
    const engine::Vector3 c = item->GetCenterPosition(false);
    const engine::Vector2 from = ScreenOf(c);
    // Whole cells are floored: half a cell more lands in the middle of the wanted one.
    const engine::Vector2 to = ScreenOf(c + engine::Vector3(cx + 0.5f, 0, cz + 0.5f));
    Mouse(engine::InputEvent::Kind::MouseMove, from);
    Mouse(engine::InputEvent::Kind::MouseDown, from);
    backend.Frame();
    // The first step starts the drag (past 10 px); the rest moves by the wanted cells.
    const engine::Vector2 dir{to.x - from.x, to.y - from.y};
    const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    const engine::Vector2 start = len > 0 ? engine::Vector2{from.x + dir.x / len * 12, from.y + dir.y / len * 12} : from;
    Mouse(engine::InputEvent::Kind::MouseMove, start);
    backend.Frame();
    for (int i = 1; i <= 10; ++i) {
      Mouse(engine::InputEvent::Kind::MouseMove, {start.x + dir.x * i / 10, start.y + dir.y * i / 10});
      backend.Frame();
    }
    return {start.x + dir.x, start.y + dir.y};
  }
  void Release(engine::Vector2 at) {
    Mouse(engine::InputEvent::Kind::MouseUp, at);
    backend.RunFrames(2);
  }
  // A tap: down, a frame, up.
  void Click(engine::Vector2 at) {
    Mouse(engine::InputEvent::Kind::MouseMove, at);
    Mouse(engine::InputEvent::Kind::MouseDown, at);
    backend.Frame();
    Mouse(engine::InputEvent::Kind::MouseUp, at);
    backend.RunFrames(2);
  }
  BaseItemSelectionUIScript* Widget(BaseItemScript* item) const { return item ? BaseItemSelectionUIScript::Of(*item) : nullptr; }
  // The screen point of a button of the item's shown widget.
  std::optional<engine::Vector2> ButtonAt(BaseItemScript* item, int type) const {
    BaseItemSelectionUIScript* w = Widget(item);
    BaseItemSpriteButton* b = w ? w->Button(type) : nullptr;
    if (!b) return std::nullopt;
    return ScreenOf(b->GetTransform().position());
  }
  static ItemDataPtr Saved(int ind, int map = 30001) {
    ItemDict* dict = UserData::Instance().SceneDataDic.find(map);
    ItemDataPtr* rec = dict ? dict->find(ind) : nullptr;
    return rec ? *rec : nullptr;
  }
  Vec3i Cell(BaseItemScript* item) const { return item->GetPositionInt(); }

  engine::HookToken tipSpy, widgetSpawn, removal;
  engine::ObjectTemplate widgetTemplate;
  std::vector<int> tips;
};

}  // namespace citytest
