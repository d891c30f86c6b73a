// The item-kind checks of the table registry: an item has a kind when its
// data_info row lists that data type.
#include "tables/CSVManager.h"
#include "engine/device/Log.h"
#include "tables/CSVData_info.h"
#include "tables/ItemDataType.h"

bool CSVManager::CheckBuild(int _id) { return HasDataType(_id, ItemDataType::Building); }
bool CSVManager::CheckFarm(int _id) { return HasDataType(_id, ItemDataType::FarmField); }
bool CSVManager::CheckProducter(int _id) { return HasDataType(_id, ItemDataType::Producer); }

bool CSVManager::CheckResource(int _id) {
  // A missing row is handled before the type test: the id is logged under this check's name and
  // the answer is false, so HasDataType is asked only about ids that data_info has.
  if (!CSVData_info::GetData_info(_id)) {
    engine::Debug::LogError("CheckResource: data_info 没有 id " + std::to_string(_id));
    return false;
  }
  return HasDataType(_id, ItemDataType::MapResource);
}

bool CSVManager::CheckAnimal(int _id) { return HasDataType(_id, ItemDataType::Animal); }
bool CSVManager::CheckRole(int _id) { return HasDataType(_id, ItemDataType::Character); }
// The second argument is unnamed and has no effect on the answer, which depends on the id alone.
bool CSVManager::CheckFog(int _id, int) { return HasDataType(_id, ItemDataType::Fog); }
bool CSVManager::CheckExplosion(int _id) { return HasDataType(_id, ItemDataType::Explosive); }
// The count is tested first, so zero or a negative num gives false without a type lookup. With num
// 1 the answer is that of the StorableWare test.
bool CSVManager::CheckBox(int _id, int num) { return num > 0 && HasDataType(_id, ItemDataType::StorableWare); }
bool CSVManager::CheckCanteen(int _id) { return HasDataType(_id, ItemDataType::Canteen); }
bool CSVManager::CheckTrade(int _id) { return HasDataType(_id, ItemDataType::ShipTrade); }
bool CSVManager::CheckAltar(int _id) { return HasDataType(_id, ItemDataType::Altar); }
