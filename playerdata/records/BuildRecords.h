#pragma once
// The saved records of the buildings that keep state. Each is stored as one
// JSON object (one member per field, in field order) in the player data
// store's record map and on the server. The models that fill them live with
// the map items; here are only the records, their defaults and their text.
//
// Reading is strict about types (a member of the wrong JSON type fails the
// whole record) and lenient about absence (a missing member keeps its
// default), so a record written by an older build still loads.
#include <optional>
#include <string>
#include <vector>

#include "framework/core/InsertionMap.h"

// Upgrade materials: material id -> "0" / "1", both as decimal text.
using UpgradeMaterials = InsertionMap<std::string, std::string>;

namespace playerdata {
// The lowest build_info level of an item id; 0 when it has no rows.
int GetBuildDataMinLevel(int id);
// The level of the first row (table order) of trade_detail_info / altar_detail_info; 0 when empty.
int FirstTradeLevel();
int FirstAltarLevel();
}  // namespace playerdata

struct BuildJson {
  int lv = 0;
  int uplv = 0;
  double uplv_st = 0;
  double p_st = 0;
  int finshed_p_count = 0;
  int finshed_p_time = 0;
  int p_state = 0;
  UpgradeMaterials up_d;

  BuildJson() = default;
  // A new building: its lowest level, upgrade clock at now.
  explicit BuildJson(int id);

  static constexpr const char* kKind = "BuildJson";
  // Null when the record cannot be written.
  std::optional<std::string> ToJson() const;
  // Null (and why in `error`) when the text is no such record.
  static std::optional<BuildJson> FromJson(const std::string& text, std::string* error = nullptr);
};

struct ProductorJson {
  int is_p = 0;
  double pd_st = 0;
  std::vector<std::string> pd;  // the queue, entry texts in queue order
  int lv = 0;
  int uplv = 0;
  double uplv_st = 0;
  UpgradeMaterials up_d;

  ProductorJson() = default;
  explicit ProductorJson(int id);

  static constexpr const char* kKind = "ProductorJson";
  std::optional<std::string> ToJson() const;
  static std::optional<ProductorJson> FromJson(const std::string& text, std::string* error = nullptr);
};

struct CanteenJson {
  int lv = 0;
  int uplv = 0;
  double uplv_st = 0;
  UpgradeMaterials up_d;

  CanteenJson() = default;
  explicit CanteenJson(int id);

  static constexpr const char* kKind = "CanteenJson";
  std::optional<std::string> ToJson() const;
  static std::optional<CanteenJson> FromJson(const std::string& text, std::string* error = nullptr);
};

struct FarmlandJson {
  int ins_id = 0;
  int grow = 0;
  int g_id = 0;
  double g_st = 0;

  FarmlandJson() = default;
  // A new, empty field of that instance id.
  explicit FarmlandJson(int ins_id);

  static constexpr const char* kKind = "FarmlandJson";
  std::optional<std::string> ToJson() const;
  static std::optional<FarmlandJson> FromJson(const std::string& text, std::string* error = nullptr);
};

struct TradeJson {
  int id = 0;
  int state = 0;
  double o_st = 0;
  double t_st = 0;
  std::vector<std::string> pd;  // the deck; written as null when empty
  std::vector<int> curOrder;
  std::vector<std::string> randomReward;
  int tradeLv = 0;

  TradeJson() = default;
  // A ship not yet arrived (state -1), at the first board level.
  explicit TradeJson(int id);

  static constexpr const char* kKind = "TradeJson";
  std::optional<std::string> ToJson() const;
  static std::optional<TradeJson> FromJson(const std::string& text, std::string* error = nullptr);
};

struct AltarJson {
  int id = 0;
  int altarLv = 0;
  int state = 0;
  double o_st = 0;
  double t_st = 0;
  std::vector<std::string> pd;
  std::vector<int> curOrder;
  std::vector<std::string> randomReward;
  int lv = 0;
  int uplv = 0;
  double uplv_st = 0;
  UpgradeMaterials up_d;  // written as null when empty

  AltarJson() = default;
  explicit AltarJson(int id);

  // Altar load failures carry no kind in the log.
  static constexpr const char* kKind = "";
  std::optional<std::string> ToJson() const;
  static std::optional<AltarJson> FromJson(const std::string& text, std::string* error = nullptr);
};
