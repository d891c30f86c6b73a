/*
 * Defines the text form and the starting values of the building records. Each record has one field
 * list, a generic lambda that names its members, and both ToJson and FromJson pass that list to
 * the shared WriteFields and ReadFields, so the two directions cannot drift apart. The
 * constructors that take an id look up starting levels in the tables and set the clocks to now;
 * where a record has several clocks, the time is read once and copied, which relies on the first
 * clock being declared before the others.
 */
#include "playerdata/records/BuildRecords.h"

#include <climits>

#include "framework/core/TimeUtil.h"
#include "playerdata/records/RecordJson.h"
#include "tables/CSVAltar_detail_info.h"
#include "tables/CSVBuild_info.h"
#include "tables/CSVTrade_detail_info.h"

using namespace playerdata::recjson;

namespace playerdata {

// Scans the whole table, since an id has one row per level in no assumed order: levels 3, 1, 2
// give 1. INT_MAX marks that no row matched and is turned into 0.
int GetBuildDataMinLevel(int id) {
  auto all = CSVBuild_info::GetAllDic(true);
  if (!all) return 0;
  int best = INT_MAX;
  for (const auto& [key, row] : *all) {
    if (row && row->id == id && row->level < best) best = row->level;
  }
  return best == INT_MAX ? 0 : best;
}

// Takes the first usable row as it comes, not the lowest level. TradeData::DoInit also falls back
// on it when a saved level is 0.
int FirstTradeLevel() {
  auto all = CSVTrade_detail_info::GetAllDic(true);
  if (!all) return 0;
  for (const auto& [key, row] : *all)
    if (row) return row->level;
  return 0;
}

int FirstAltarLevel() {
  auto all = CSVAltar_detail_info::GetAllDic(true);
  if (!all) return 0;
  for (const auto& [key, row] : *all)
    if (row) return row->level;
  return 0;
}

}  // namespace playerdata

namespace {
// Runs of members several records share, in the same order.
const auto kUpgradeFields = [](auto& r, auto&& v) {
  v("lv", r.lv);
  v("uplv", r.uplv);
  v("uplv_st", r.uplv_st);
  // The true has an empty map written as null. Productor, canteen and altar records share this
  // run, so a change here alters all three formats.
  v("up_d", r.up_d, true);
};
const auto kOrderFields = [](auto& r, auto&& v) {
  v("state", r.state);
  v("o_st", r.o_st);
  v("t_st", r.t_st);
  v("pd", r.pd, true);
  v("curOrder", r.curOrder);
  v("randomReward", r.randomReward, false);
};
}  // namespace

// ---- BuildJson

BuildJson::BuildJson(int id) : lv(playerdata::GetBuildDataMinLevel(id)), uplv_st(ZVK::TimeUtil::timestemp()) {}

namespace {
// Spelled out instead of using kUpgradeFields because the p_ members stand between the upgrade
// clock and up_d, and because up_d is passed with false here.
const auto kBuildFields = [](auto& r, auto&& v) {
  v("lv", r.lv);
  v("uplv", r.uplv);
  v("uplv_st", r.uplv_st);
  v("p_st", r.p_st);
  v("finshed_p_count", r.finshed_p_count);
  v("finshed_p_time", r.finshed_p_time);
  v("p_state", r.p_state);
  v("up_d", r.up_d, false);
};
}  // namespace

std::optional<std::string> BuildJson::ToJson() const { return WriteFields(*this, kBuildFields); }

// The id is not known while reading, so missing members get the plain defaults: a record without
// lv loads with 0, not with the building's lowest level.
std::optional<BuildJson> BuildJson::FromJson(const std::string& text, std::string* error) {
  return ReadFields<BuildJson>(text, error, kBuildFields);
}

// ---- ProductorJson

ProductorJson::ProductorJson(int id)
    : pd_st(ZVK::TimeUtil::timestemp()), lv(playerdata::GetBuildDataMinLevel(id)), uplv_st(pd_st) {}

namespace {
const auto kProductorFields = [](auto& r, auto&& v) {
  v("is_p", r.is_p);
  v("pd_st", r.pd_st);
  v("pd", r.pd, true);
  // Runs the shared list with the same visitor, so its members land in the same JSON object right
  // after pd, not in a nested one.
  kUpgradeFields(r, v);
};
}  // namespace

std::optional<std::string> ProductorJson::ToJson() const { return WriteFields(*this, kProductorFields); }

std::optional<ProductorJson> ProductorJson::FromJson(const std::string& text, std::string* error) {
  return ReadFields<ProductorJson>(text, error, kProductorFields);
}

// ---- CanteenJson

CanteenJson::CanteenJson(int id) : lv(playerdata::GetBuildDataMinLevel(id)), uplv_st(ZVK::TimeUtil::timestemp()) {}

namespace {
// The record is exactly the upgrade run; a member added for canteens alone needs a list of its
// own.
const auto kCanteenFields = kUpgradeFields;
}  // namespace

std::optional<std::string> CanteenJson::ToJson() const { return WriteFields(*this, kCanteenFields); }

std::optional<CanteenJson> CanteenJson::FromJson(const std::string& text, std::string* error) {
  return ReadFields<CanteenJson>(text, error, kCanteenFields);
}

// ---- FarmlandJson

FarmlandJson::FarmlandJson(int ins_id_) : ins_id(ins_id_), g_st(ZVK::TimeUtil::timestemp()) {}

namespace {
const auto kFarmlandFields = [](auto& r, auto&& v) {
  v("ins_id", r.ins_id);
  v("grow", r.grow);
  v("g_id", r.g_id);
  v("g_st", r.g_st);
};
}  // namespace

std::optional<std::string> FarmlandJson::ToJson() const { return WriteFields(*this, kFarmlandFields); }

std::optional<FarmlandJson> FarmlandJson::FromJson(const std::string& text, std::string* error) {
  return ReadFields<FarmlandJson>(text, error, kFarmlandFields);
}

// ---- TradeJson

TradeJson::TradeJson(int id_)
    : id(id_),
      state(-1),
      o_st(ZVK::TimeUtil::timestemp()),
      t_st(o_st),
      tradeLv(playerdata::FirstTradeLevel()) {}

namespace {
// tradeLv follows the shared order run, which altars use too.
const auto kTradeFields = [](auto& r, auto&& v) {
  v("id", r.id);
  kOrderFields(r, v);
  v("tradeLv", r.tradeLv);
};
}  // namespace

std::optional<std::string> TradeJson::ToJson() const { return WriteFields(*this, kTradeFields); }

// A record without a state loads as 0, away, and not as -1 like a newly built one. A missing
// tradeLv loads as 0, which DoInit replaces with the first level.
std::optional<TradeJson> TradeJson::FromJson(const std::string& text, std::string* error) {
  return ReadFields<TradeJson>(text, error, kTradeFields);
}

// ---- AltarJson

AltarJson::AltarJson(int id_)
    : id(id_),
      altarLv(playerdata::FirstAltarLevel()),
      state(-1),
      o_st(ZVK::TimeUtil::timestemp()),
      t_st(o_st),
      lv(playerdata::GetBuildDataMinLevel(id_)),
      uplv_st(o_st) {}

namespace {
// Joins both shared runs in one flat object, so their member names must stay distinct from each
// other and from id and altarLv.
const auto kAltarFields = [](auto& r, auto&& v) {
  v("id", r.id);
  v("altarLv", r.altarLv);
  kOrderFields(r, v);
  kUpgradeFields(r, v);
};
}  // namespace

std::optional<std::string> AltarJson::ToJson() const { return WriteFields(*this, kAltarFields); }

std::optional<AltarJson> AltarJson::FromJson(const std::string& text, std::string* error) {
  return ReadFields<AltarJson>(text, error, kAltarFields);
}
