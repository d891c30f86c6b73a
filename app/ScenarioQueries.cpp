#include "app/ScenarioQueries.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "city/scene/CitySceneManager.h"
#include "engine/backend/headless/Scenario.h"
#include "engine/device/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "engine/widgets/EventSystem.h"
#include "map/camera/CameraManager.h"
#include "map/ground/GroundManager.h"
#include "mapitems/item/BaseItemScript.h"
#include "mapitems/selection/BaseItemSelectionUIScript.h"
#include "mapitems/selection/BaseItemSpriteButton.h"
#include "ui/tween/Tweener.h"

namespace {

// Item ids are below it, instance ids from it on.
constexpr long kMinInstanceId = 100000;
// Points tried across an item's box, a grid of this many a side.
constexpr int kGrid = 9;

// The item of that instance id, or the first of that builder id that `fits`
// (the first of them when none does).
BaseItemScript* FindItem(const CitySceneManager& city, long id,
                         const std::function<bool(BaseItemScript&)>& fits = {}) {
  BaseItemScript* first = nullptr;
  for (BaseItemScript* item : city.GetAllItems()) {
    if (!item || !item->isActive) continue;
    if (id >= kMinInstanceId ? item->instanceId != id : item->id() != id) continue;
    if (!fits || fits(*item)) return item;
    if (!first) first = item;
  }
  return first;
}

std::string At(engine::Vector2 p) {
  char b[48];
  std::snprintf(b, sizeof b, "(%.0f, %.0f)", p.x, p.y);
  return b;
}

// Points across a box on screen, nearest its middle first, from the corners
// of its bounds in the world.
std::vector<engine::Vector2> PointsAcross(const engine::Camera& cam, const engine::Bounds& b) {
  float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
  for (int c = 0; c < 8; ++c) {
    const engine::Vector3 corner{c & 1 ? b.max().x : b.min().x, c & 2 ? b.max().y : b.min().y,
                                 c & 4 ? b.max().z : b.min().z};
    const engine::Vector3 p = cam.WorldToScreenPoint(corner);
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    bottom = std::min(bottom, p.y);
    top = std::max(top, p.y);
  }
  const engine::Vector3 mid = cam.WorldToScreenPoint(b.center);
  std::vector<engine::Vector2> points;
  points.push_back({mid.x, mid.y});
  for (int i = 0; i < kGrid; ++i)
    for (int j = 0; j < kGrid; ++j)
      points.push_back({left + (right - left) * (i + 0.5f) / kGrid, bottom + (top - bottom) * (j + 0.5f) / kGrid});
  std::stable_sort(points.begin() + 1, points.end(), [&](engine::Vector2 a, engine::Vector2 c) {
    const float da = (a.x - mid.x) * (a.x - mid.x) + (a.y - mid.y) * (a.y - mid.y);
    const float dc = (c.x - mid.x) * (c.x - mid.x) + (c.y - mid.y) * (c.y - mid.y);
    return da < dc;
  });
  return points;
}

// The first of `points` on screen, under no widget (unless `overWidgets`),
// that `takes` (else the reason it does not, in *no); the reason the first
// point would not do goes to *first.
std::optional<engine::Vector2> FirstTaken(const std::vector<engine::Vector2>& points, bool overWidgets,
                                          const std::function<bool(engine::Vector2, std::string*)>& takes,
                                          std::string* first) {
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  for (const engine::Vector2 p : points) {
    std::string no;
    engine::RaycastResult ui;
    if (p.x < 1 || p.y < 1 || p.x > w - 1 || p.y > h - 1) {
      no = "off screen";
    } else if (!overWidgets && engine::EventSystem::Raycast(p, ui) && ui.object) {
      no = "under \"" + ui.object->Name() + "\"";
    } else if (takes(p, &no)) {
      return p;
    }
    if (first->empty()) *first = no + " at " + At(p);
  }
  return std::nullopt;
}

// The town's item `text`, once a town is shown and its camera takes taps
// (or, `frozen`, whether it does or not).
BaseItemScript* TappableItem(const std::string& text, bool frozen, CameraManager*& cm, engine::Camera*& cam,
                             std::string* why, const std::function<bool(BaseItemScript&)>& fits = {}) {
  CitySceneManager* city = CitySceneManager::Instance;
  cm = CameraManager::instance;
  cam = cm ? cm->Cam() : nullptr;
  if (!city || !city->initialized || !cam) {
    *why = "no town is shown";
    return nullptr;
  }
  BaseItemScript* item = FindItem(*city, std::strtol(text.c_str(), nullptr, 10), fits);
  if (!item) {
    *why = "no map item " + text + " on this map";
    return nullptr;
  }
  if (cm->_isFreeze && !frozen) {
    *why = "the map takes no taps now";
    return nullptr;
  }
  return item;
}

// TappableItem's item, when it has a pick box to find it on screen by.
BaseItemScript* BoxedItem(const std::string& text, bool frozen, CameraManager*& cm, engine::Camera*& cam,
                          std::string* why) {
  BaseItemScript* item = TappableItem(text, frozen, cm, cam, why);
  if (item && !item->boxCollider) {
    *why = "map item " + text + " has no pick box";
    return nullptr;
  }
  return item;
}

// The point nearest the middle of the item's pick box where a tap reaches the
// item: on screen, under no widget and no bubble, and picked as the item (the
// lifted item by its own pick, which looks about the finger). A finger
// passing over it mid-drag is not stopped by widgets, bubbles or a map that
// takes no taps meanwhile (a dragged seed freezes it): only the pick counts.
std::optional<engine::Vector2> ItemTapPoint(const std::string& text, bool passing, std::string* why) {
  CameraManager* cm = nullptr;
  engine::Camera* cam = nullptr;
  BaseItemScript* item = BoxedItem(text, passing, cm, cam, why);
  if (!item) return std::nullopt;
  engine::SceneObject* wanted = &item->GetSceneObject();
  const bool lifted = cm->_dragBaseItem.Get() == wanted;
  std::string first;
  const auto p = FirstTaken(PointsAcross(*cam, item->boxCollider->bounds()), passing, [&](engine::Vector2 p, std::string* no) {
    if (!lifted && !passing && cm->_TryGetRaycastHitSprite(p)) {
      *no = "under a bubble";
      return false;
    }
    engine::SceneObject* picked = lifted ? cm->_TryGetRaycastHitDragBaseItem(p) : cm->_TryGetRaycastHitBaseItem(p, true);
    if (picked == wanted) return true;
    BaseItemScript* other = picked ? picked->Locate<BaseItemScript>() : nullptr;
    *no = other ? "item " + std::to_string(other->instanceId) + " takes the tap" : "nothing is picked";
    return false;
  }, &first);
  if (!p) *why = "no point of map item " + std::to_string(item->instanceId) + " takes a tap (its middle: " + first + ")";
  return p;
}

// The button of that type the item shows: its lifted-item widget's, else a
// bubble's over it (a chick's feed, a rock's cost) that takes taps.
BaseItemSpriteButton* ShownButton(BaseItemScript& item, int type) {
  BaseItemSelectionUIScript* w = BaseItemSelectionUIScript::Of(item);
  if (BaseItemSpriteButton* b = w ? w->Button(type) : nullptr; b && b->GetSceneObject().ActiveInHierarchy()) return b;
  for (BaseItemSpriteButton* b : engine::FindAllInScenes<BaseItemSpriteButton>())
    if (b->InstanceId == item.instanceId && b->Type == type && b->isActive && b->GetSceneObject().ActiveInHierarchy())
      return b;
  return nullptr;
}

// Where a tap reaches a button of the item's lifted-item widget or bubble.
std::optional<engine::Vector2> ItemButtonPoint(const std::string& text, int type, std::string* why) {
  static const char* const kNames[] = {"confirm", "cancel", "action", "remove"};
  const std::string name = type >= 0 && type < 4 ? kNames[type] : std::to_string(type);
  CameraManager* cm = nullptr;
  engine::Camera* cam = nullptr;
  // Of several items of one kind, the one that shows the button (a bought copy lifted beside a placed one).
  auto shown = [type](BaseItemScript& i) { return ShownButton(i, type) != nullptr; };
  BaseItemScript* item = TappableItem(text, false, cm, cam, why, shown);
  if (!item) return std::nullopt;
  BaseItemSpriteButton* button = ShownButton(*item, type);
  if (!button) {
    *why = "map item " + text + " shows no " + name + " button";
    return std::nullopt;
  }
  if (!button->pickBox) {
    *why = "the " + name + " button of map item " + text + " has no pick box";
    return std::nullopt;
  }
  engine::SceneObject* wanted = &button->GetSceneObject();
  std::string first;
  const auto p = FirstTaken(PointsAcross(*cam, button->pickBox->bounds()), false, [&](engine::Vector2 p, std::string* no) {
    if (cm->_TryGetRaycastHitSprite(p) == wanted) return true;
    *no = "another sprite takes the tap";
    return false;
  }, &first);
  if (!p) *why = "no point of the " + name + " button of map item " + text + " takes a tap (its middle: " + first + ")";
  return p;
}

// The screen point over the ground (dx, dz) on from the ground under `from`.
std::optional<engine::Vector2> GroundPoint(engine::Vector2 from, float dx, float dz, std::string* why) {
  CameraManager* cm = CameraManager::instance;
  engine::Camera* cam = cm ? cm->Cam() : nullptr;
  if (!cam) {
    *why = "no town is shown";
    return std::nullopt;
  }
  const engine::Vector3 ground = cm->_TryGetRaycastHitBaseGround(from, true);
  if (CameraManager::IsNoHit(ground)) {
    *why = "no ground under the finger at " + At(from);
    return std::nullopt;
  }
  const engine::Vector3 p = cam->WorldToScreenPoint(ground + engine::Vector3(dx, 0, dz));
  return engine::Vector2{p.x, p.y};
}

// The cells from where the lifted item stands to the free place nearest
// (x, z) where it fits, ringing out from there.
std::optional<engine::Vector2> FitCells(int x, int z, std::string* why) {
  CameraManager* cm = CameraManager::instance;
  GroundManager* ground = GroundManager::HasInstance() ? GroundManager::Instance() : nullptr;
  engine::SceneObject* lifted = cm ? cm->_dragBaseItem.Get() : nullptr;
  BaseItemScript* item = lifted ? lifted->Locate<BaseItemScript>() : nullptr;
  if (!ground || !item) {
    *why = ground ? "no map item is lifted" : "no town is shown";
    return std::nullopt;
  }
  const Vec3i size = item->GetSizeInt(), at = item->GetPositionInt();
  constexpr int kReach = 8;
  for (int r = 0; r <= kReach; ++r)
    for (int dx = -r; dx <= r; ++dx)
      for (int dz = -r; dz <= r; ++dz)
        if (std::max(std::abs(dx), std::abs(dz)) == r &&
            ground->CheckRangePosActive({x + dx, 0, z + dz}, size.x, size.z, -1, item->instanceId, false))
          return engine::Vector2{static_cast<float>(x + dx - at.x), static_cast<float>(z + dz - at.z)};
  *why = "no free place for map item " + std::to_string(item->instanceId) + " near (" + std::to_string(x) + ", " +
         std::to_string(z) + ")";
  return std::nullopt;
}

// The middle of the item's pick box on screen, wherever that is.
std::optional<engine::Vector2> ItemScreenPoint(const std::string& text, std::string* why) {
  CameraManager* cm = nullptr;
  engine::Camera* cam = nullptr;
  BaseItemScript* item = BoxedItem(text, false, cm, cam, why);
  if (!item) return std::nullopt;
  const engine::Vector3 p = cam->WorldToScreenPoint(item->boxCollider->bounds().center);
  return engine::Vector2{p.x, p.y};
}

// A press there reaches the ground itself: on screen, under no widget, bubble or item.
bool OpenGround(engine::Vector2 at, std::string* why) {
  CameraManager* cm = CameraManager::instance;
  std::string no;
  const auto p = FirstTaken({at}, false, [&](engine::Vector2 p, std::string* no) {
    if (!cm || !cm->Cam()) {
      *no = "no town is shown";
      return false;
    }
    if (cm->_TryGetRaycastHitSprite(p)) {
      *no = "a bubble";
      return false;
    }
    if (engine::SceneObject* picked = cm->_TryGetRaycastHitBaseItem(p, true)) {
      BaseItemScript* other = picked->Locate<BaseItemScript>();
      *no = other ? "item " + std::to_string(other->instanceId) : "an item";
      return false;
    }
    if (CameraManager::IsNoHit(cm->_TryGetRaycastHitBaseGround(p, true))) {
      *no = "no ground";
      return false;
    }
    return true;
  }, &no);
  if (!p && why) *why = no;
  return p.has_value();
}

std::string Moving() {
  if (CameraManager* cm = CameraManager::instance; cm && cm->IsCameraMoving()) return "the camera";
  for (const TweenAni::Tweener* t : engine::FindAllInScenes<TweenAni::Tweener>())
    if (t->style == TweenAni::Tweener::Style::Once) return "a tween on \"" + t->GetSceneObject().Name() + "\"";
  return {};
}

}  // namespace

ScenarioQueries::ScenarioQueries() {
  engine::Scenario::Queries& q = engine::Scenario::queries();
  tokens_.push_back(q.itemTapPoint.Install(ItemTapPoint));
  tokens_.push_back(q.moving.Install(Moving));
  tokens_.push_back(q.itemButtonPoint.Install(ItemButtonPoint));
  tokens_.push_back(q.groundPoint.Install(GroundPoint));
  tokens_.push_back(q.fitCells.Install(FitCells));
  tokens_.push_back(q.itemScreenPoint.Install(ItemScreenPoint));
  tokens_.push_back(q.openGround.Install(OpenGround));
}
