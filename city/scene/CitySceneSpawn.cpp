// Items the scene places on the game's behalf: lead characters missing after a
// map load, a character or an animal given by a quest or dialog, the next shop
// item after a confirmed placement; and two developer actions on the layout.
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include "map/camera/CameraManager.h"
#include "map/ground/GroundManager.h"
#include "city/scene/CitySceneManager.h"
#include "engine/device/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Transform.h"
#include "mapitems/kinds/MapItemModelLink.h"
#include "playerdata/models/TradeData.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVAnimal_info.h"
#include "tables/CSVData_info.h"

namespace {
constexpr int kMainRole = 10001;
constexpr int kShipTrade = 5019;
constexpr int kAnimalMap = 30001;
constexpr int kRoleLayer = 3;
constexpr int kPlaced = 10;
constexpr const char* kNoMainRole = "无法获取主角色!检查初始化存档!";

// The first pair of a grid column as whole cells: "1.5_2" is 2 by 2, "3" is 3 by 1.
std::optional<std::pair<int, int>> AnimalFootprint(const std::string& grid) {
  const std::string first = grid.substr(0, grid.find_first_of("~;|"));
  if (first.empty()) return std::nullopt;
  const size_t sep = first.find('_');
  try {
    std::size_t used = 0;
    const std::string xs = first.substr(0, sep);
    const float x = std::stof(xs, &used);
    if (used != xs.size()) return std::nullopt;
    float z = 1;
    if (sep != std::string::npos) {
      const std::string zs = first.substr(sep + 1);
      z = std::stof(zs, &used);
      if (used != zs.size()) return std::nullopt;
    }
    if (!(x > 0) || !(z > 0) || x > 1000 || z > 1000) return std::nullopt;
    return std::pair<int, int>{static_cast<int>(std::ceil(x)), static_cast<int>(std::ceil(z))};
  } catch (...) {
    return std::nullopt;
  }
}

// The main character every placement searches from; logged when the save lacks it.
BaseItemScript* MainRole(const CitySceneManager& scene) {
  BaseItemScript* main = scene.GetTarItemById(kMainRole);
  if (!main) engine::Debug::LogError(kNoMainRole);
  return main;
}
}  // namespace

void CitySceneManager::PlaceRoleNear(BaseItemScript& main, int itd) {
  GroundManager* g = GroundManager::Instance();
  if (!g) return;
  auto row = CSVData_info::GetData_info(itd);
  const auto [sx, sz] = row ? FirstFootprint(row->grid) : std::pair<int, int>{1, 1};
  Vec3i cell{};
  if (!g->GetWalkablePosNearPos(main.GetPositionInt(), cell, sx, sz, false)) return;
  AddItem(itd, 1, kRoleLayer, cell.x, cell.z, kPlaced);
}

void CitySceneManager::RefreshCreateRole() {
  BaseItemScript* main = MainRole(*this);
  if (!main) return;
  // A copy: placing a character may touch the player's lists.
  const std::vector<int> leads = UserData::Instance().GetLeadsList();
  for (int id : leads) {
    if (id == kMainRole || GetTarItemById(id)) continue;
    // Every search starts from the main character's cell.
    PlaceRoleNear(*main, id);
  }
}

void CitySceneManager::CreateRole(int itd) {
  BaseItemScript* main = MainRole(*this);
  if (!main) return;
  UserData& user = UserData::Instance();
  if (user.GetValue(itd) >= 1) {
    engine::Debug::LogError("角色已拥有,请勿重复拥有角色!");
    return;
  }
  // The character leaves its home map's save (and this map, when it stands here).
  const int ind = user.DelectMapRole(itd);
  if (ind != -1)
    if (BaseItemScript* there = GetItem(ind)) RemoveItem(there, true);
  if (GetTarItemById(itd)) return;
  PlaceRoleNear(*main, itd);
}

bool CitySceneManager::GenerateAnimal(int itd) {
  if (UserData::Instance().CurMapId != kAnimalMap) return false;
  auto animal = CSVAnimal_info::GetAnimal_info(itd);
  if (!animal || animal->origal_pos.size() < 2) return false;
  const Vec3i start{animal->origal_pos[0], 0, animal->origal_pos[1]};
  auto row = CSVData_info::GetData_info(itd);
  if (!row) return false;
  const auto size = AnimalFootprint(row->grid);
  if (!size) {
    engine::Debug::LogError("city: animal " + std::to_string(itd) + " has no readable grid \"" + row->grid + "\"");
    return false;
  }
  GroundManager* g = GroundManager::Instance();
  Vec3i cell{};
  if (!g || !g->GetActivePosNearPos(start, cell, size->first, size->second, -1, false, false)) return false;
  return AddItem(itd, 1, 0, cell.x, cell.z, kPlaced) != nullptr;
}

void CitySceneManager::CheckandPostNextShopItem(BaseItemScript* last_item, int last_progress) {
  if (!last_item || !last_item->CSVDataInfo) return;
  const CSVData_info& row = *last_item->CSVDataInfo;
  const int max = row.shop_itemMaxNum;
  if (max < 1) return;
  UserData& user = UserData::Instance();
  const int id = last_item->id();
  const int placed = user.GetItemDataNumInScene(id);
  const int owned = user.GetValue(id);
  switch (last_progress) {
    case 0:  // new from the shop
      if (placed >= max) return;
      break;
    case 1:  // bought
      if (owned >= max) return;
      if (row.shop_free >= 1 && owned >= row.shop_free && row.shop_price.size() == 2 &&
          user.GetValue(static_cast<int>(row.shop_price[0])) < static_cast<int>(row.shop_price[1]))
        return;
      break;
    case 2:  // taken from storage
      if (!(placed < owned && owned < max)) return;
      break;
    default:
      return;
  }
  const Vec3i size = last_item->GetSizeInt();
  CameraManager* cm = CameraManager::instance;
  Vec3i cell = cm ? cm->GetCameraGroundHitScreenCenterPos(true, size.x, size.z) : GetMapStartPointInt();
  // Beside the last one when another of its size fits there.
  if (GroundManager* g = GroundManager::Instance()) {
    const std::vector<Vec3i>& around = last_item->GetOuterCellsBase(
        *g, {size.x, size.z}, false, false, true, false, false, false, -1, false, true);
    if (!around.empty()) cell = around[static_cast<std::size_t>(g->RandomRange(0, static_cast<int>(around.size())))];
  }
  BaseItemScript* next = AddItem(id, 0, 0, cell.x, cell.z, last_progress);
  if (next && cm) cm->ForceDragState(&next->GetSceneObject());
  StopRoutine(nextShopItemCor);
  nextShopItemCor = {};
}

void CitySceneManager::CallBackShip() {
  BaseItemScript* ship = GetTarItemById(kShipTrade);
  if (!ship) return;
  if (ship->CurTradeData) ship->CurTradeData->SetState(1);
  if (ship->modelLink) ship->modelLink->HideTimerSprite();
}

bool CitySceneManager::Test() {
  // tan of a multiple of 180 degrees is 0 (or rounds to almost 0): every x would become inf or huge.
  const double radians = static_cast<double>(angle) * std::numbers::pi / 180.0;
  const double tangent = std::tan(radians);
  if (!std::isfinite(tangent) || std::fabs(tangent) < 1e-6) {
    engine::Debug::LogError("city: the layout test refuses angle " + std::to_string(angle) +
                            " (a multiple of 180 has no usable tangent)");
    return false;
  }
  GetTransform().SetRotation(engine::Quaternion::Euler(0, rota_y, 0));
  std::vector<engine::Transform*> moved;
  for (const ItemRef& r : _itemList)
    if (BaseItemScript* item = r.Get()) {
      item->GetTransform().SetParent(nullptr, true);
      moved.push_back(&item->GetTransform());
    }
  for (engine::Transform* t : moved) {
    engine::Vector3 p = t->position();
    p.x = static_cast<float>(p.x + op_dis * (p.z - center_z) / tangent);
    t->SetPosition({p.x, 0, p.z});
  }
  for (engine::Transform* t : moved) {
    engine::Vector3 p = t->position();
    t->SetPosition({p.x, 0, p.z + z_plus * (p.z - center_z)});
  }
  for (engine::Transform* t : moved) {
    engine::Vector3 p = t->position();
    t->SetPosition({p.x + x_plus * (p.x - center_x), 0, p.z});
  }
  for (engine::Transform* t : moved) t->SetRotation(engine::Quaternion::identity());
  return true;
}
