/*
 * Lets the player data models act on their map item without knowing its class. Most calls pass
 * straight to the item, its walker or its renderer, with cells converted between the models' x/z
 * pairs and the grid's vectors. Walker, renderer, record and ground grid may each be absent, and
 * each method picks its own answer for that. Another model item is turned back into a map item
 * through ItemOf, which fails for other implementations of the interface.
 */
#include "mapitems/kinds/MapItemModelLink.h"

#include "map/ground/GroundManager.h"
#include "mapitems/item/BaseItemScript.h"
#include "mapitems/render/MapItemPool.h"
#include "mapitems/render/BaseItemRendererScript.h"

namespace {
Vec3i Cell(SpawnCell c) { return Vec3i{c.x, 0, c.z}; }
// Keeps x and z and drops the height, which Cell sets back to 0 on the way in.
IRoleItem::Path ToPath(const GroundGrid::Path& path) {
  IRoleItem::Path out;
  out.reserve(path.nodes.size());
  for (const Vec3i& n : path.nodes) out.push_back({n.x, n.z});
  return out;
}
GroundGrid* Grid() { return (GroundManager::HasInstance() ? GroundManager::Instance() : nullptr); }
}  // namespace

// Null means the other object is not linked to a map item. Callers must test for it.
BaseItemScript* MapItemModelLink::ItemOf(const IModelItem& other) {
  auto* link = dynamic_cast<const MapItemModelLink*>(&other);
  return link ? link->item_ : nullptr;
}

const ItemData& MapItemModelLink::Data() const {
  // A static empty record, so the returned reference stays valid for an item without data.
  static const ItemData none;
  return item_->itemData ? *item_->itemData : none;
}
int MapItemModelLink::Progress() const { return item_->GetProgress(); }
bool MapItemModelLink::IsSelected() const { return item_->isSelecting; }
void MapItemModelLink::SetFootprint(int x, int z) { item_->SetSize(x, z); }
void MapItemModelLink::RefreshSpriteState(int state) { item_->SetState(state); }
void MapItemModelLink::SetSpriteFacing(int value) { item_->SetDirection(static_cast<Common::Direction>(value)); }
void MapItemModelLink::SetRendererVisible(bool visible) {
  if (item_->RendererContainer) item_->RendererContainer->SetActive(visible);
}
void MapItemModelLink::ReleaseSelection() { BaseItemScript::Scene().releaseCurSelectItem(*item_); }
void MapItemModelLink::OpenUpgradeScreen() {
  if (item_->Kind().openUpgrade) item_->Kind().openUpgrade(*item_);
}
void MapItemModelLink::SetSwayEnabled(bool on) { item_->SetTradeSway(on); }
std::shared_ptr<engine::Sprite> MapItemModelLink::LevelPicture(int level) const {
  return item_->renderer ? item_->renderer->GetSpriteByLevel(level) : nullptr;
}
std::shared_ptr<engine::Sprite> MapItemModelLink::NextLevelPicture() const {
  return item_->renderer ? item_->renderer->GetNextLevelImage() : nullptr;
}
void MapItemModelLink::ShowTimerSprite(const std::string& time, int money) { item_->ShowTimerSprite(time, money); }
void MapItemModelLink::HideTimerSprite() { item_->HideTimerSprite(); }
void MapItemModelLink::ShowAutoProductSprite(const std::string& leastTime) { item_->ShowAutoProductSprite(leastTime); }
void MapItemModelLink::RefreshAutoProductSprite(const std::string& leastTime) {
  item_->RefreshAutoProductSprite(leastTime);
}
void MapItemModelLink::HideAutoProductSprite() { item_->HideAutoProductSprite(); }
void MapItemModelLink::ShowProductSprite() { item_->ShowProductSprite(); }
IntDict MapItemModelLink::SetCollectValue(const IntDict& collect) { return item_->SetCollectValue(collect); }
void MapItemModelLink::CreateOverBox(const IntDict& over_items) { item_->CreateOverBox(over_items); }
bool MapItemModelLink::CollectFinish(bool useDiam) { return item_->CollectFinish(useDiam); }
void MapItemModelLink::RemoveGlowEffect() {
  if (!item_->SurplusItemGlowEffect) return;
  // The effect goes back to the pool and the handle is cleared right after, so a second call finds
  // nothing to recycle.
  MapItemPool::Recycle(item_->SurplusItemGlowEffect);
  item_->SurplusItemGlowEffect = {};
}
void MapItemModelLink::PlayTapUpBounce() { item_->PlayTapUp(); }
bool MapItemModelLink::HasMatureEffect() const { return static_cast<bool>(item_->FarmMatureEffect); }
// May be called repeatedly: switching on keeps an effect that is already there, and switching off
// an absent one changes nothing.
void MapItemModelLink::SetMatureEffect(bool on) {
  constexpr int kMatureAsset = 400014;
  if (!on) {
    if (item_->FarmMatureEffect) MapItemPool::Recycle(item_->FarmMatureEffect);
    item_->FarmMatureEffect = {};
    return;
  }
  if (item_->FarmMatureEffect) return;
  item_->FarmMatureEffect = MapItemPool::Spawn(kMatureAsset, &item_->GetTransform());
  // The pool may return nothing; the handle then stays empty and a later call tries again.
  if (!item_->FarmMatureEffect) return;
  engine::Transform& t = item_->FarmMatureEffect->GetTransform();
  // Rotation and position are set on every spawn, so nothing depends on the placement a pooled
  // effect had before.
  t.SetLocalRotation(engine::Quaternion::identity());
  t.SetLocalPosition({1, 0.3f, 1});
}

bool MapItemModelLink::HasWalker() const { return item_->Walker != nullptr; }
bool MapItemModelLink::IsWalking() const { return item_->Walker && item_->Walker->isWalking; }

// Squared, so compare it with squared limits: cells (2, 5) and (5, 9) give 9 + 16 = 25, a distance
// of 5. The other item's current cell is preferred, and its record's cell serves when it is no map
// item.
float MapItemModelLink::SqrDistance(const IModelItem& other) const {
  Vec3i to{other.Data().x, 0, other.Data().z};
  if (BaseItemScript* o = ItemOf(other)) to = o->CellPos;
  float dx = static_cast<float>(to.x - item_->CellPos.x), dz = static_cast<float>(to.z - item_->CellPos.z);
  return dx * dx + dz * dz;
}
float MapItemModelLink::SqrDistance(SpawnCell cell) const {
  float dx = static_cast<float>(cell.x - item_->CellPos.x), dz = static_cast<float>(cell.z - item_->CellPos.z);
  return dx * dx + dz * dz;
}
bool MapItemModelLink::CheckPathable(const IModelItem& target) const {
  BaseItemScript* o = ItemOf(target);
  if (!item_->Walker || !o) return false;
  return item_->Walker->GetPath(*o).has_value();
}
// An empty path can mean no walker, a target that is no map item, or no route. CheckPathable is
// the way to ask for a route alone.
IRoleItem::Path MapItemModelLink::GetPath(const IModelItem& target) const {
  BaseItemScript* o = ItemOf(target);
  if (!item_->Walker || !o) return {};
  auto path = item_->Walker->GetPath(*o);
  return path ? ToPath(*path) : Path{};
}
IRoleItem::Path MapItemModelLink::GetPath(SpawnCell cell) const {
  if (!item_->Walker) return {};
  return ToPath(item_->Walker->GetPath(Cell(cell)));
}
void MapItemModelLink::Walk(const Path& path, std::function<void()> onArrive, bool run) {
  // Without a walker onArrive is dropped uncalled, so a caller must not count on it to go on.
  if (!item_->Walker) return;
  GroundGrid::Path p;
  for (SpawnCell c : path) p.nodes.push_back(Cell(c));
  if (!item_->Walker->WalkThePath(p, std::move(onArrive), run)) return;
}
bool MapItemModelLink::WalkToPosition(SpawnCell cell, bool run) {
  return item_->Walker && item_->Walker->WalkToPosition(Cell(cell), run);
}
void MapItemModelLink::CancelWalk(bool stopAnimation) {
  if (item_->Walker) item_->Walker->CancelWalk(stopAnimation);
}
bool MapItemModelLink::CheckReachMapStartPoint() const {
  GroundGrid* grid = Grid();
  // A missing grid counts as reachable here, while CheckFarCell answers false in the same case.
  return !grid || item_->CheckReachMapStartPoint(*grid, false);
}
bool MapItemModelLink::CheckFarCell(SpawnCell cell) const {
  GroundGrid* grid = Grid();
  if (!grid) return false;
  // The cell itself is tested first, with this item's own id passed along, and the path from the
  // current cell is searched only if it passes.
  if (!grid->CheckPosActive(cell.x, cell.z, item_->GetLayer(), false, item_->GetInstanceId(), item_->GetInstanceId()))
    return false;
  return grid->CheckPath(item_->CellPos, Cell(cell), true, false);
}
std::optional<SpawnCell> MapItemModelLink::RandomOuterCell(const IModelItem* around) const {
  GroundGrid* grid = Grid();
  // Without an item to go around, the search is centred on this one. One that is given but is no
  // map item yields no cell.
  BaseItemScript* centre = around ? ItemOf(*around) : item_;
  if (!grid || !centre) return std::nullopt;
  // The rescue's search, which the step-aside borrows: the walker's own footprint as range,
  // walkable and active cells, diagonal neighbours included, own cells left out, reaching the start point.
  const Vec3i size = item_->GetSizeInt();
  Vec3i cell;
  if (!centre->GetOuterCells(*grid, Vec2i{size.x, size.z}, cell, true, true, true, false, false,
                             item_->GetInstanceId(), true))
    return std::nullopt;
  return SpawnCell{cell.x, cell.z};
}
// The order matters: the walk is cancelled so it cannot move the item on, and the grid drops the
// item while it still stands on its old cell. After SetPosition the old cells could no longer be
// told from the item's position.
void MapItemModelLink::PlaceAt(SpawnCell cell) {
  if (item_->Walker) item_->Walker->CancelWalk(false);
  GroundGrid* grid = Grid();
  if (grid) grid->UpdateBaseItemNodes(*item_, GroundGrid::Action::REMOVE);
  item_->SetPosition({static_cast<float>(cell.x), 0, static_cast<float>(cell.z)});
  if (grid) grid->UpdateBaseItemNodes(*item_, GroundGrid::Action::ADD);
}
// The duration is ignored and the change is immediate: alpha 0.5 hides the picture, 0.6 shows it.
void MapItemModelLink::Fade(float alpha, float) {
  // The model quad fades on its own over the renderer's time; without a
  // renderer the picture just shows or hides.
  SetRendererVisible(alpha > 0.5f);
}
// Begins with a wait, not a step, and does nothing while walking is paused or a role is busy,
// eating or locked.
void MapItemModelLink::StartRandomWalk() { item_->WalkRandomLoop(); }
void MapItemModelLink::StopRandomWalk() { item_->StopWalkRandomLoop(); }
