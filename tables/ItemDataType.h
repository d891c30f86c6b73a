#pragma once
// The item data types: values of the `data_type` list of an item's
// data_info row (an item may carry several), and the one test of them.
#include <algorithm>
#include <memory>

#include "tables/CSVData_info.h"

enum class ItemDataType : int {
  MapResource = 6,
  Building = 7,
  NotInStorage = 8,  // never counted in storage
  Character = 11,
  Animal = 12,
  FarmField = 15,
  RecordByItemId = 16,  // the building record is kept under the item id
  Fog = 17,
  Explosive = 18,
  Producer = 19,
  Canteen = 20,
  ShipTrade = 21,
  Altar = 22,
  SavedInAnyArea = 23,
  LayoutRemovalRecorded = 25,  // a starting-layout item whose removal is recorded
  StorableWare = 30,
};

inline bool HasDataType(const std::shared_ptr<const CSVData_info>& row, ItemDataType type) {
  return row && std::find(row->data_type.begin(), row->data_type.end(), static_cast<int>(type)) != row->data_type.end();
}
inline bool HasDataType(int itemId, ItemDataType type) { return HasDataType(CSVData_info::GetData_info(itemId), type); }
