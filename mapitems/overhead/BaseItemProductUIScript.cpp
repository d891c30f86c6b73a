/*
 * Lays out a row of product cells over an item and keeps it in step with two events. Init finds
 * the parts, reads the spacing from the global table and ends in Refresh, which recycles the old
 * cells and builds new ones through CreateCell. From then on CurProductorUpdate either rebuilds
 * the row or touches just the time text, depending on the event's type. The cell list doubles as
 * the position counter, so the order of CreateCell calls is the order along the row.
 */
#include "mapitems/overhead/BaseItemProductUIScript.h"

#include "framework/core/EventDefine.h"

#include <string>

#include "mapitems/item/BaseItemScript.h"
#include "mapitems/overhead/OverheadParts.h"
#include "mapitems/overhead/UIScript.h"
#include "mapitems/render/MapItemPool.h"
#include "mapitems/selection/BaseItemSpriteButton.h"
#include "playerdata/models/ProducterData.h"
#include "tables/GlobalValues.h"

namespace {
// Event arguments are typed, so a number may arrive as float, double or int; they are tried in
// that order. A missing argument or one of another type gives the fallback.
float FloatArg(const ZVK::EventArgs& args, std::size_t i, float fallback) {
  if (const float* v = ZVK::EventArg<float>(args, i)) return *v;
  if (const double* v = ZVK::EventArg<double>(args, i)) return static_cast<float>(*v);
  if (const int* v = ZVK::EventArg<int>(args, i)) return static_cast<float>(*v);
  return fallback;
}
}  // namespace

void BaseItemProductUIScript::Listen(bool on) {
  auto& events = ZVK::EventManager::Instance();
  // The flag pairs each add with one remove: a second Init adds nothing, and OnDisable without an
  // Init removes nothing.
  if (on && !listening_) {
    events.AddEventListener(EventDefine::CameraZoom, {this, &BaseItemProductUIScript::CameraZoom});
    events.AddEventListener(EventDefine::CurProductorUpdate, {this, &BaseItemProductUIScript::CurProductorUpdate});
  } else if (!on && listening_) {
    events.RemoveEventListener(EventDefine::CameraZoom, {this, &BaseItemProductUIScript::CameraZoom});
    events.RemoveEventListener(EventDefine::CurProductorUpdate, {this, &BaseItemProductUIScript::CurProductorUpdate});
  }
  listening_ = on;
}

bool BaseItemProductUIScript::Init(BaseItemScript* item) {
  // Subscribed before the null check, so Init(nullptr) returns false with the listeners on; both
  // handlers do nothing while baseitem is empty, and OnDisable removes them.
  Listen(true);
  baseitem = item;
  if (!item) return false;
  if (!Container) Container = overhead::FindPath(&GetSceneObject(), "Container");
  // Scale is taken by position, as the first child of Container whatever its name, and Root is
  // then searched for beneath it.
  if (!Scale && Container && !Container->GetTransform().Children().empty())
    Scale = &Container->GetTransform().Children().front()->GetSceneObject();
  if (!Root) Root = overhead::FindPath(Scale.Get(), "Root");
  if (!TimeText) TimeText = overhead::FindPart<engine::TextRenderer>(Container.Get(), "time");
  overhead::Place(Container.Get(), item, true, Tables::GlobalFloat(114));
  overhead::Rescale(Container.Get());
  x_offest = Tables::GlobalFloat(3);
  z_offest = Tables::GlobalFloat(4);
  Refresh();
  return true;
}

void BaseItemProductUIScript::Refresh() {
  BaseItemScript* item = baseitem.Get();
  if (!item || !item->CurProducterData) return;
  ProducterData& model = *item->CurProducterData;
  if (TimeText) overhead::SetShown(&TimeText->GetSceneObject(), false);
  for (auto it = _baseItemSpriteBtns.rbegin(); it != _baseItemSpriteBtns.rend(); ++it)
    if (BaseItemSpriteButton* cell = it->Get()) MapItemPool::Recycle(cell->GetSceneObject().Self());
  // Must be empty before the first CreateCell, which takes the next cell's place from the list's
  // size.
  _baseItemSpriteBtns.clear();
  ProductDataPtr current = model.GetCurProduct();
  if (current) {
    CreateCell(current->id, 0, 0);
    if (TimeText) overhead::SetShown(&TimeText->GetSceneObject(), true);
  }
  // The slot becomes the cell's index, which OnProductSpriteTap later passes to GetProductById and
  // Reward to collect that product.
  const auto finished = model.GetFinishProducts(false);
  for (const auto& [slot, product] : finished)
    if (product) CreateCell(product->id, 1, slot);
  if (engine::SceneObject* scale = Scale.Get()) {
    const float v = Tables::GlobalFloat(94);
    engine::Vector3 p = scale->GetTransform().localPosition();
    // The row moves back by v for each finished product after the first: three give -2v, one gives
    // 0. The cast comes before the subtraction, so none gives +v instead of wrapping an unsigned
    // zero.
    p.x = -(v * (static_cast<float>(finished.size()) - 1));
    scale->GetTransform().SetLocalPosition(p);
  }
}

BaseItemSpriteButton* BaseItemProductUIScript::CreateCell(int productId, int state, int index) {
  engine::SceneObject* root = Root.Get();
  BaseItemScript* item = baseitem.Get();
  if (!root || !item) return nullptr;
  engine::Ref<engine::SceneObject> go = MapItemPool::Spawn(UIScript::kProductCellAsset, &root->GetTransform());
  if (!go) return nullptr;
  BaseItemSpriteButton* cell = go->Locate<BaseItemSpriteButton>();
  if (!cell) {
    // A spawned object without the button part goes back to the pool here, since the list that
    // Refresh recycles from never learns of it.
    MapItemPool::Recycle(go);
    return nullptr;
  }
  // The third cell has k = 2 and sits at (2 * x_offest, 0, 2 * z_offest). Rotation and scale are
  // set too, as a pooled object may keep those of its last use.
  const float k = static_cast<float>(_baseItemSpriteBtns.size());
  engine::Transform& t = go->GetTransform();
  t.SetLocalPosition({k * x_offest, 0, k * z_offest});
  t.SetLocalRotation(engine::Quaternion::identity());
  t.SetLocalScale({1, 1, 1});
  if (auto* icon = overhead::FindPart<engine::SpriteRenderer>(go.Get(), "icon")) icon->sprite = overhead::ItemIcon(productId);
  cell->Init(item->GetInstanceId());
  cell->state = state;
  cell->index = index;
  _baseItemSpriteBtns.emplace_back(cell);
  return cell;
}

void BaseItemProductUIScript::CameraZoom(const ZVK::EventArgs&) {
  if (baseitem) overhead::Rescale(Container.Get());
}

void BaseItemProductUIScript::CurProductorUpdate(const ZVK::EventArgs& args) {
  BaseItemScript* item = baseitem.Get();
  const int type = overhead::IntArg(args, 0, 0);
  // Each listening bubble gets the event, so one meant for another item is dropped by instance id.
  // A missing type reads as 0 and is ignored as well.
  if (type < 1 || !item || overhead::IntArg(args, 1, -1) != item->GetInstanceId()) return;
  engine::TextRenderer* time = TimeText.Get();
  if (type == 3) {
    if (!time) return;
    // A value of 1 or more hides the text, yet the string is still written; without a string the
    // old text stays.
    if (FloatArg(args, 2, 0) >= 1) overhead::SetShown(&time->GetSceneObject(), false);
    if (const std::string* text = ZVK::EventArg<std::string>(args, 3)) time->text = *text;
  } else if (type == 2) {
    Refresh();
  } else if (type == 1) {
    if (time) overhead::SetShown(&time->GetSceneObject(), false);
  }
}

void BaseItemProductUIScript::OnDisable() { Listen(false); }
