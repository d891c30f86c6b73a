#pragma once
// The kinds of building record, with the one order in which an item's kind
// is decided: the first-login defaults and the login loader both use it.
#include <array>
#include <memory>
#include <utility>

#include "tables/CSVData_info.h"
#include "tables/ItemDataType.h"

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
