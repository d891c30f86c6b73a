/*
 * Runs the widget over a selected map item: a grid coloured by whether the item can be placed, and
 * a row of buttons. Show is the way in: it finds the item's widget or spawns one under UIRoot and
 * runs Init on it, then sets colour and buttons on every showing call. After that LateUpdate
 * places the row, zoom events rescale it and block broadcasts pass tutorial bans to the buttons.
 * Widgets are pooled, so OnDisable takes back the listeners that OnEnable and Init added.
 */
#include "mapitems/selection/BaseItemSelectionUIScript.h"

#include "framework/core/EventDefine.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "map/camera/CameraManager.h"
#include "engine/device/Log.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/Transform.h"
#include "mapitems/item/BaseItemScript.h"
#include "mapitems/render/BaseItemRendererScript.h"
#include "mapitems/render/MapItemPool.h"
#include "mapitems/selection/BaseItemSpriteButton.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVEditor.h"
#include "tables/CSVTask_info.h"

namespace {
// The data type an item needs for its Remove button to show.
constexpr int kStorableType = 16;
// Values looked for in the ban list of the current block task.
constexpr int kBanCancel = 1, kBanConfirm = 2, kBanAction = 9;

// Widgets shown now, for the state dump.
std::vector<BaseItemSelectionUIScript*>& Shown() {
  // Holds plain pointers and owns nothing, so a widget must leave the list before it dies.
  static std::vector<BaseItemSelectionUIScript*> shown;
  return shown;
}

float SpriteScale() {
  CameraManager* cm = CameraManager::instance;
  return cm ? cm->GetSpriteScaleFactorBySize() : 1.0f;
}

// The lowest and highest screen rows (pixels from the bottom) of the shown renderers in `parts`.
template <class Parts, class Get>
bool ScreenRows(const engine::Camera& cam, const Parts& parts, Get renderer, float& low, float& high) {
  // The reversed start lets the first corner set both ends; if no renderer is shown, low stays
  // above high and the result is false.
  low = std::numeric_limits<float>::infinity();
  high = -low;
  for (const auto& p : parts) {
    const engine::Renderer* r = renderer(p);
    if (!r || !r->GetSceneObject().ActiveInHierarchy()) continue;
    const engine::Bounds b = r->bounds();
    // The bits of k pick the box corner: k = 5 takes the high x, low y and high z. All eight are
    // projected because, seen at an angle, any of them may be the highest or lowest.
    for (int k = 0; k < 8; ++k) {
      const engine::Vector3 lo = b.min(), hi = b.max();
      const float y = cam.WorldToScreenPoint({k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z}).y;
      low = std::min(low, y);
      high = std::max(high, y);
    }
  }
  return low <= high;
}
// Pixels between the buttons' row and the edge they keep clear of.
constexpr float kClearMargin = 8;
}  // namespace

void BaseItemSelectionUIScript::ReadFields(const engine::FieldReader& fields) {
  if (engine::SceneObject* c = fields.GetNode("Container")) Container = engine::Ref<engine::SceneObject>(c);
  if (auto* g = fields.Locate<engine::SpriteRenderer>("Grid")) Grid = g;
  if (fields.Has("GridGreen")) GridGreen = engine::Resources::Load<engine::Sprite>(fields.GetString("GridGreen"));
  if (fields.Has("GridRed")) GridRed = engine::Resources::Load<engine::Sprite>(fields.GetString("GridRed"));
}

void BaseItemSelectionUIScript::OnEnable() {
  Listen(EventDefine::CameraZoom, &BaseItemSelectionUIScript::CameraZoom, true);
  Shown().push_back(this);
}

void BaseItemSelectionUIScript::OnDisable() {
  Listen(EventDefine::CameraZoom, &BaseItemSelectionUIScript::CameraZoom, false);
  // The block listener is added by Init, not OnEnable, but it has to go here too.
  BlockDoDestory();
  auto& shown = Shown();
  shown.erase(std::remove(shown.begin(), shown.end(), this), shown.end());
}

void BaseItemSelectionUIScript::OnDestroy() {
  // Erasing a pointer that OnDisable already removed changes nothing.
  auto& shown = Shown();
  shown.erase(std::remove(shown.begin(), shown.end(), this), shown.end());
}

void BaseItemSelectionUIScript::Listen(int id, void (BaseItemSelectionUIScript::*fn)(const ZVK::EventArgs&), bool on) {
  // One flag per event makes repeated calls do nothing, so a listener is not added twice. Every id
  // but CameraZoom shares the block flag, so a third event would need a flag of its own.
  bool& flag = id == EventDefine::CameraZoom ? listeningZoom_ : listeningBlock_;
  if (flag == on) return;
  auto& events = ZVK::EventManager::Instance();
  if (on)
    events.AddEventListener(id, ZVK::EventManager::EventDelegate(this, fn));
  else
    events.RemoveEventListener(id, ZVK::EventManager::EventDelegate(this, fn));
  flag = on;
}

void BaseItemSelectionUIScript::Init(BaseItemScript& item) {
  baseitem = &item;
  // Fields the template filled in are kept; only missing ones are looked up by child name.
  if (!Container)
    if (engine::Transform* c = GetTransform().Find("Container")) Container = engine::Ref<engine::SceneObject>(&c->GetSceneObject());
  if (!Grid)
    if (engine::Transform* g = GetTransform().Find("Grid")) Grid = g->GetSceneObject().Locate<engine::SpriteRenderer>();
  if (engine::SceneObject* c = Container.Get()) {
    auto editor = CSVEditor::GetEditor(0);
    engine::Transform& t = c->GetTransform();
    // Faces the camera as the item's pictures do.
    t.SetRotation(engine::Quaternion::Euler(editor ? editor->global_view_angle_x : 30.0f,
                                            editor ? editor->global_view_angle_y : 45.0f, 0));
    t.SetLocalPosition({0, item.renderer ? item.renderer->GetHeight() : 1.0f, 0});
    const float f = SpriteScale();
    t.SetLocalScale({f, f, f});
  }
  if (Grid) {
    const Vec3i size = item.GetSizeInt();
    Grid->drawMode = engine::SpriteDrawMode::Tiled;
    // The grid's height takes the footprint's z: 3 by 2 cells give {3, 2}, and an empty footprint
    // still gets one tile.
    Grid->size = {static_cast<float>(std::max(1, size.x)), static_cast<float>(std::max(1, size.z))};
  }
  ShowGrid(true);
  SetSpritesOrder();
  // The button list must be filled before BlockDoInit, which sends the current bans to the buttons
  // in it.
  SpriteBtns(item.GetInstanceId());
  BlockDoInit();
}

void BaseItemSelectionUIScript::LateUpdate() {
  engine::SceneObject* c = Container.Get();
  CameraManager* cm = CameraManager::instance;
  engine::Camera* cam = cm ? cm->Cam() : nullptr;
  if (!baseitem || !c || !cam) return;
  // Over the item first, as every widget over an item stands; only a row
  // the top bar would cover goes under the grid instead.
  const float h = baseitem->renderer ? baseitem->renderer->GetHeight() : 1.0f;
  engine::Transform& t = c->GetTransform();
  // Each frame measures from the place over the item. Measured from last frame's lowered place,
  // the row would look clear and jump back up, flickering between the two.
  t.SetLocalPosition({0, h, 0});
  below_ = false;
  if (!clearTop) return;
  float low = 0, high = 0, gridLow = 0, gridHigh = 0;
  const auto button = [](const BaseItemSpriteButton* b) { return b->GetSceneObject().Locate<engine::SpriteRenderer>(); };
  if (!ScreenRows(*cam, _baseItemSpriteBtnsList, button, low, high)) return;
  // Screen y grows upwards, so high is the row's top edge: with clearTop at 1000, a row reaching
  // 992 stays and one reaching 993 moves.
  if (high <= clearTop() - kClearMargin) return;
  const std::vector<engine::SpriteRenderer*> grid{Grid};
  if (!ScreenRows(*cam, grid, [](const engine::SpriteRenderer* g) { return g; }, gridLow, gridHigh)) return;
  const engine::Transform* root = t.Parent();
  if (!root) return;
  // Pixels one unit up the item's axis spans on screen.
  const float perUnit = cam->WorldToScreenPoint(root->TransformPoint({0, 1, 0})).y -
                        cam->WorldToScreenPoint(root->TransformPoint({0, 0, 0})).y;
  // The division below needs the item's up axis to point up on screen.
  if (perUnit <= 0) return;
  // Puts the row's top 8 pixels under the grid's lowest point. With high 1010 and gridLow 400 the
  // drop is 618 pixels; at 103 pixels a unit that is 6 units, so a height of 2 becomes -4.
  const float drop = high - (gridLow - kClearMargin);
  t.SetLocalPosition({0, h - drop / perUnit, 0});
  below_ = true;
}

void BaseItemSelectionUIScript::RefreshSpriteButton(bool isPositionPlacable) {
  if (!baseitem || _baseItemSpriteBtnsList.empty()) return;
  // Confirm goes through the button's own SetActive, while Remove has its whole scene object
  // switched, so it vanishes for items that cannot be stored.
  for (BaseItemSpriteButton* b : _baseItemSpriteBtnsList) {
    if (b->Type == BaseItemSpriteButton::Confirm)
      b->SetActive(isPositionPlacable);
    else if (b->Type == BaseItemSpriteButton::Remove)
      b->GetSceneObject().SetActive(baseitem->HasDataType(kStorableType));
  }
}

// Any colour other than pure green or red leaves both the picture and green_ unchanged.
void BaseItemSelectionUIScript::SetGridColor(engine::Color color) {
  if (color == engine::Color::green()) {
    green_ = true;
    if (Grid) Grid->sprite = GridGreen;
  } else if (color == engine::Color::red()) {
    green_ = false;
    if (Grid) Grid->sprite = GridRed;
  }
}

void BaseItemSelectionUIScript::ShowGrid(bool show) {
  if (Grid) Grid->GetSceneObject().SetActive(show);
}

void BaseItemSelectionUIScript::SetSpritesOrder() {
  Sprites = GetSceneObject().LocateAllInTree<engine::SpriteRenderer>(true);
  for (engine::SpriteRenderer* s : Sprites)
    s->SetSortingLayerName(s->GetSceneObject().Name() == "Grid" ? "Deafult" : "Sprite");
}

void BaseItemSelectionUIScript::SpriteBtns(int instanceId) {
  _baseItemSpriteBtns.clear();
  _baseItemSpriteBtnsList.clear();
  for (BaseItemSpriteButton* b : GetSceneObject().LocateAllInTree<BaseItemSpriteButton>(true)) {
    // The first button found of a type wins; later ones are neither initialised nor listed, so
    // they get no bans or refreshes.
    if (_baseItemSpriteBtns.count(b->Type)) continue;
    b->Init(instanceId);
    _baseItemSpriteBtns[b->Type] = b;
    _baseItemSpriteBtnsList.push_back(b);
  }
}

BaseItemSpriteButton* BaseItemSelectionUIScript::Button(int type) const {
  auto it = _baseItemSpriteBtns.find(type);
  return it == _baseItemSpriteBtns.end() ? nullptr : it->second;
}

void BaseItemSelectionUIScript::BlockDoInit() {
  Listen(EventDefine::BlockBroadcast, &BaseItemSelectionUIScript::BlockBroadcast, true);
  // A block may have begun before this widget was listening, so it fetches the bans at once.
  // Passing false skips the just-set case and reads them from the current task.
  BlockBroadcast({false});
}

void BaseItemSelectionUIScript::BlockDoDestory() { Listen(EventDefine::BlockBroadcast, &BaseItemSelectionUIScript::BlockBroadcast, false); }

void BaseItemSelectionUIScript::BlockBroadcast(const ZVK::EventArgs& args) {
  if (args.empty()) return;
  // The cast gives null when the first argument is not a bool, which then counts as not just set.
  const bool* justSet = std::any_cast<bool>(&args[0]);
  bool confirm = false, cancel = false, action = false;
  UserData& user = UserData::Instance();
  if (justSet && *justSet && baseitem && !baseitem->CheckBlock()) {
    // A block that does not hold this item leaves placing and putting back free.
    action = true;
  } else if (user.CheckBlock()) {
    if (auto block = user.GetCurBlockTaskInfo()) {
      // A ban list of {2, 9} sets confirm and action and leaves cancel false.
      const auto& bans = block->task_tutorialBanTypes;
      auto has = [&](int v) { return std::find(bans.begin(), bans.end(), v) != bans.end(); };
      confirm = has(kBanConfirm);
      cancel = has(kBanCancel);
      action = has(kBanAction);
    }
  }
  // Sent even when all three are false, so the buttons also hear that no ban applies any more.
  for (BaseItemSpriteButton* b : _baseItemSpriteBtnsList) b->SetBlockBroadcast(confirm, cancel, action);
}

void BaseItemSelectionUIScript::CameraZoom(const ZVK::EventArgs&) {
  if (engine::SceneObject* c = Container.Get()) {
    const float f = SpriteScale();
    c->GetTransform().SetLocalScale({f, f, f});
  }
}

BaseItemSelectionUIScript* BaseItemSelectionUIScript::Of(BaseItemScript& item) {
  engine::SceneObject* root = item.UIRoot.Get();
  if (!root) return nullptr;
  // Matching on baseitem passes over widgets under the same root that belong to no item or to
  // another one.
  for (auto* w : root->LocateAllInTree<BaseItemSelectionUIScript>(false))
    if (w->baseitem == &item) return w;
  return nullptr;
}

void BaseItemSelectionUIScript::Show(BaseItemScript& item, bool show, bool placeable) {
  BaseItemSelectionUIScript* widget = Of(item);
  if (!show) {
    if (!widget) return;
    // Cleared before recycling, so Of, LateUpdate and DumpShown no longer treat the widget as this
    // item's.
    widget->baseitem = nullptr;
    MapItemPool::Recycle(engine::Ref<engine::SceneObject>(&widget->GetSceneObject()));
    return;
  }
  if (!widget) {
    engine::SceneObject* root = item.UIRoot.Get();
    if (!root) {
      engine::Debug::LogError("selection: map item " + std::to_string(item.GetInstanceId()) + " has no UIRoot");
      return;
    }
    engine::Ref<engine::SceneObject> go = MapItemPool::Spawn(kAssetId, &root->GetTransform());
    widget = go ? go->Locate<BaseItemSelectionUIScript>() : nullptr;
    if (!widget) {
      engine::Debug::LogError("selection: widget template 200005 is missing");
      // An object that spawned without the widget component still goes back to the pool.
      if (go) MapItemPool::Recycle(go);
      return;
    }
    go->GetTransform().SetLocalPosition(engine::Vector3::zero());
    go->GetTransform().SetLocalScale(engine::Vector3::one());
    widget->Init(item);
  }
  // Runs for new and existing widgets alike, so calling Show again is how a moved item updates its
  // colour and Confirm button.
  widget->SetGridColor(placeable ? engine::Color::green() : engine::Color::red());
  widget->RefreshSpriteButton(placeable);
}

std::string BaseItemSelectionUIScript::DumpShown() {
  using nlohmann::json;
  json out = json::array();
  CameraManager* cm = CameraManager::instance;
  engine::Camera* cam = cm ? cm->Cam() : nullptr;
  for (BaseItemSelectionUIScript* w : Shown()) {
    // A widget is listed from OnEnable on, which can be before Init has given it an item.
    if (!w->baseitem) continue;
    json buttons = json::array();
    for (BaseItemSpriteButton* b : w->_baseItemSpriteBtnsList) {
      // Stays null in the output when there is no camera to project with.
      json screen = nullptr;
      if (cam) {
        const engine::Vector3 s = cam->WorldToScreenPoint(b->GetTransform().position());
        screen = {s.x, s.y};
      }
      buttons.push_back({{"type", b->Type},
                         {"active", b->isActive},
                         {"shown", b->GetSceneObject().ActiveInHierarchy()},
                         {"screen", screen}});
    }
    json e{{"item", w->baseitem->GetInstanceId()}, {"green", w->green_}, {"below", w->below_}, {"buttons", buttons}};
    // The row the buttons reach up to, and the one the top bar covers down to.
    float low = 0, high = 0;
    const auto button = [](const BaseItemSpriteButton* b) { return b->GetSceneObject().Locate<engine::SpriteRenderer>(); };
    // buttonsTop is left out when no button is visible, so a reader of the dump must allow for its
    // absence.
    if (cam && ScreenRows(*cam, w->_baseItemSpriteBtnsList, button, low, high)) e["buttonsTop"] = high;
    if (clearTop) e["clearTop"] = clearTop();
    out.push_back(std::move(e));
  }
  return out.dump(1);
}
