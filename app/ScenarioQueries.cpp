#include "app/ScenarioQueries.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "city/scene/CitySceneManager.h"
#include "engine/backend/headless/Scenario.h"
#include "engine/device/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "engine/widgets/EventSystem.h"
#include "map/camera/CameraManager.h"
#include "mapitems/item/BaseItemScript.h"
#include "ui/tween/Tweener.h"

namespace {

// Item ids are below it, instance ids from it on.
constexpr long kMinInstanceId = 100000;
// Points tried across an item's box, a grid of this many a side.
constexpr int kGrid = 9;

BaseItemScript* FindItem(const CitySceneManager& city, long id) {
  for (BaseItemScript* item : city.GetAllItems()) {
    if (!item || !item->isActive) continue;
    if (id >= kMinInstanceId ? item->instanceId == id : item->id() == id) return item;
  }
  return nullptr;
}

std::string At(engine::Vector2 p) {
  char b[48];
  std::snprintf(b, sizeof b, "(%.0f, %.0f)", p.x, p.y);
  return b;
}

// The point nearest the middle of the item's pick box where a tap reaches the
// item: on screen, under no widget and no bubble, and picked as the item.
std::optional<engine::Vector2> ItemTapPoint(const std::string& text, std::string* why) {
  CitySceneManager* city = CitySceneManager::Instance;
  CameraManager* cm = CameraManager::instance;
  engine::Camera* cam = cm ? cm->Cam() : nullptr;
  if (!city || !city->initialized || !cam) {
    *why = "no town is shown";
    return std::nullopt;
  }
  const long id = std::strtol(text.c_str(), nullptr, 10);
  BaseItemScript* item = FindItem(*city, id);
  if (!item) {
    *why = "no map item " + text + " on this map";
    return std::nullopt;
  }
  if (!item->boxCollider) {
    *why = "map item " + text + " has no pick box";
    return std::nullopt;
  }
  if (cm->_isFreeze) {
    *why = "the map takes no taps now";
    return std::nullopt;
  }
  const engine::Bounds b = item->boxCollider->bounds();
  float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
  for (int c = 0; c < 8; ++c) {
    const engine::Vector3 corner{c & 1 ? b.max().x : b.min().x, c & 2 ? b.max().y : b.min().y,
                                 c & 4 ? b.max().z : b.min().z};
    const engine::Vector3 p = cam->WorldToScreenPoint(corner);
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    bottom = std::min(bottom, p.y);
    top = std::max(top, p.y);
  }
  const engine::Vector3 mid = cam->WorldToScreenPoint(b.center);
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
  const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
  engine::SceneObject* wanted = &item->GetSceneObject();
  std::string first;  // why the middle point would not do
  for (const engine::Vector2 p : points) {
    std::string no;
    engine::RaycastResult ui;
    if (p.x < 1 || p.y < 1 || p.x > w - 1 || p.y > h - 1) {
      no = "off screen";
    } else if (engine::EventSystem::Raycast(p, ui) && ui.object) {
      no = "under \"" + ui.object->Name() + "\"";
    } else if (cm->_TryGetRaycastHitSprite(p)) {
      no = "under a bubble";
    } else if (engine::SceneObject* picked = cm->_TryGetRaycastHitBaseItem(p, true); picked != wanted) {
      BaseItemScript* other = picked ? picked->Locate<BaseItemScript>() : nullptr;
      no = other ? "item " + std::to_string(other->instanceId) + " takes the tap" : "nothing is picked";
    } else {
      return p;
    }
    if (first.empty()) first = no + " at " + At(p);
  }
  *why = "no point of map item " + std::to_string(item->instanceId) + " takes a tap (its middle: " + first + ")";
  return std::nullopt;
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
}
