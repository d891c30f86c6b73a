#pragma once
// The item data types the player data tests: values of the `data_type` list
// of an item's data_info row (an item may carry several), and the kinds of
// building record, with the one order in which an item's kind is decided.
#include <algorithm>
#include <array>
#include <memory>
#include <utility>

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

enum class RecordKind { None, Producer, FarmField, Canteen, ShipTrade, Altar, Building };

// The order in which an item's record kind is decided: the first data type
// it carries wins.
inline constexpr std::array<std::pair<ItemDataType, RecordKind>, 6> kRecordKinds = {{
    {ItemDataType::Producer, RecordKind::Producer},
    {ItemDataType::FarmField, RecordKind::FarmField},
    {ItemDataType::Canteen, RecordKind::Canteen},
    {ItemDataType::ShipTrade, RecordKind::ShipTrade},
    {ItemDataType::Altar, RecordKind::Altar},
    {ItemDataType::Building, RecordKind::Building},
}};

// None for an item without a row, a map resource (it keeps no record) and an
// item of none of the kinds.
inline RecordKind RecordKindOf(const std::shared_ptr<const CSVData_info>& row) {
  if (!row || HasDataType(row, ItemDataType::MapResource)) return RecordKind::None;
  for (const auto& [type, kind] : kRecordKinds)
    if (HasDataType(row, type)) return kind;
  return RecordKind::None;
}
