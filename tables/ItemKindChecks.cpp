// The item-kind checks of the table registry: an item has a kind when its
// data_info row lists that category in data_type.
#include <algorithm>

#include "assets/table/CSVManager.h"
#include "engine/device/Log.h"
#include "tables/CSVData_info.h"

namespace {

bool HasKind(int id, int kind) {
  auto row = CSVData_info::GetData_info(id);
  if (!row) return false;
  return std::find(row->data_type.begin(), row->data_type.end(), kind) != row->data_type.end();
}

}  // namespace

bool CSVManager::CheckBuild(int _id) { return HasKind(_id, 7); }
bool CSVManager::CheckFarm(int _id) { return HasKind(_id, 15); }
bool CSVManager::CheckProducter(int _id) { return HasKind(_id, 19); }

bool CSVManager::CheckResource(int _id) {
  if (!CSVData_info::GetData_info(_id)) {
    engine::Debug::LogError("CheckResource: data_info 没有 id " + std::to_string(_id));
    return false;
  }
  return HasKind(_id, 6);
}

bool CSVManager::CheckAnimal(int _id) { return HasKind(_id, 12); }
bool CSVManager::CheckRole(int _id) { return HasKind(_id, 11); }
bool CSVManager::CheckFog(int _id, int) { return HasKind(_id, 17); }
bool CSVManager::CheckExplosion(int _id) { return HasKind(_id, 18); }
bool CSVManager::CheckBox(int _id, int num) { return num > 0 && HasKind(_id, 30); }
bool CSVManager::CheckCanteen(int _id) { return HasKind(_id, 20); }
bool CSVManager::CheckTrade(int _id) { return HasKind(_id, 21); }
bool CSVManager::CheckAltar(int _id) { return HasKind(_id, 22); }
