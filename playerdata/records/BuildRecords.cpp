#include "playerdata/records/BuildRecords.h"

#include <climits>

#include "framework/core/TimeUtil.h"
#include "playerdata/records/RecordJson.h"
#include "tables/CSVAltar_detail_info.h"
#include "tables/CSVBuild_info.h"
#include "tables/CSVTrade_detail_info.h"

using namespace playerdata::recjson;

namespace playerdata {

int GetBuildDataMinLevel(int id) {
  auto all = CSVBuild_info::GetAllDic(true);
  if (!all) return 0;
  int best = INT_MAX;
  for (const auto& [key, row] : *all) {
    if (row && row->id == id && row->level < best) best = row->level;
  }
  return best == INT_MAX ? 0 : best;
}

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

// ---- BuildJson

BuildJson::BuildJson(int id) : lv(playerdata::GetBuildDataMinLevel(id)), uplv_st(ZVK::TimeUtil::timestemp()) {}

std::optional<std::string> BuildJson::ToJson() const {
  ojson j;
  j["lv"] = lv;
  j["uplv"] = uplv;
  j["uplv_st"] = uplv_st;
  j["p_st"] = p_st;
  j["finshed_p_count"] = finshed_p_count;
  j["finshed_p_time"] = finshed_p_time;
  j["p_state"] = p_state;
  j["up_d"] = Map(up_d, false);
  return Dump(j);
}

std::optional<BuildJson> BuildJson::FromJson(const std::string& text, std::string* error) {
  return Parse<BuildJson>(text, error, [](const nlohmann::json& j, BuildJson& r) {
    Read(j, "lv", r.lv);
    Read(j, "uplv", r.uplv);
    Read(j, "uplv_st", r.uplv_st);
    Read(j, "p_st", r.p_st);
    Read(j, "finshed_p_count", r.finshed_p_count);
    Read(j, "finshed_p_time", r.finshed_p_time);
    Read(j, "p_state", r.p_state);
    Read(j, "up_d", r.up_d);
  });
}

// ---- ProductorJson

ProductorJson::ProductorJson(int id)
    : pd_st(ZVK::TimeUtil::timestemp()), lv(playerdata::GetBuildDataMinLevel(id)), uplv_st(pd_st) {}

std::optional<std::string> ProductorJson::ToJson() const {
  ojson j;
  j["is_p"] = is_p;
  j["pd_st"] = pd_st;
  j["pd"] = List(pd, true);
  j["lv"] = lv;
  j["uplv"] = uplv;
  j["uplv_st"] = uplv_st;
  j["up_d"] = Map(up_d, true);
  return Dump(j);
}

std::optional<ProductorJson> ProductorJson::FromJson(const std::string& text, std::string* error) {
  return Parse<ProductorJson>(text, error, [](const nlohmann::json& j, ProductorJson& r) {
    Read(j, "is_p", r.is_p);
    Read(j, "pd_st", r.pd_st);
    Read(j, "pd", r.pd);
    Read(j, "lv", r.lv);
    Read(j, "uplv", r.uplv);
    Read(j, "uplv_st", r.uplv_st);
    Read(j, "up_d", r.up_d);
  });
}

// ---- CanteenJson

CanteenJson::CanteenJson(int id) : lv(playerdata::GetBuildDataMinLevel(id)), uplv_st(ZVK::TimeUtil::timestemp()) {}

std::optional<std::string> CanteenJson::ToJson() const {
  ojson j;
  j["lv"] = lv;
  j["uplv"] = uplv;
  j["uplv_st"] = uplv_st;
  j["up_d"] = Map(up_d, true);
  return Dump(j);
}

std::optional<CanteenJson> CanteenJson::FromJson(const std::string& text, std::string* error) {
  return Parse<CanteenJson>(text, error, [](const nlohmann::json& j, CanteenJson& r) {
    Read(j, "lv", r.lv);
    Read(j, "uplv", r.uplv);
    Read(j, "uplv_st", r.uplv_st);
    Read(j, "up_d", r.up_d);
  });
}

// ---- FarmlandJson

FarmlandJson::FarmlandJson(int ins_id_) : ins_id(ins_id_), g_st(ZVK::TimeUtil::timestemp()) {}

std::optional<std::string> FarmlandJson::ToJson() const {
  ojson j;
  j["ins_id"] = ins_id;
  j["grow"] = grow;
  j["g_id"] = g_id;
  j["g_st"] = g_st;
  return Dump(j);
}

std::optional<FarmlandJson> FarmlandJson::FromJson(const std::string& text, std::string* error) {
  return Parse<FarmlandJson>(text, error, [](const nlohmann::json& j, FarmlandJson& r) {
    Read(j, "ins_id", r.ins_id);
    Read(j, "grow", r.grow);
    Read(j, "g_id", r.g_id);
    Read(j, "g_st", r.g_st);
  });
}

// ---- TradeJson

TradeJson::TradeJson(int id_)
    : id(id_),
      state(-1),
      o_st(ZVK::TimeUtil::timestemp()),
      t_st(o_st),
      tradeLv(playerdata::FirstTradeLevel()) {}

std::optional<std::string> TradeJson::ToJson() const {
  ojson j;
  j["id"] = id;
  j["state"] = state;
  j["o_st"] = o_st;
  j["t_st"] = t_st;
  j["pd"] = List(pd, true);
  j["curOrder"] = curOrder;
  j["randomReward"] = List(randomReward, false);
  j["tradeLv"] = tradeLv;
  return Dump(j);
}

std::optional<TradeJson> TradeJson::FromJson(const std::string& text, std::string* error) {
  return Parse<TradeJson>(text, error, [](const nlohmann::json& j, TradeJson& r) {
    Read(j, "id", r.id);
    Read(j, "state", r.state);
    Read(j, "o_st", r.o_st);
    Read(j, "t_st", r.t_st);
    Read(j, "pd", r.pd);
    Read(j, "curOrder", r.curOrder);
    Read(j, "randomReward", r.randomReward);
    Read(j, "tradeLv", r.tradeLv);
  });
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

std::optional<std::string> AltarJson::ToJson() const {
  ojson j;
  j["id"] = id;
  j["altarLv"] = altarLv;
  j["state"] = state;
  j["o_st"] = o_st;
  j["t_st"] = t_st;
  j["pd"] = List(pd, true);
  j["curOrder"] = curOrder;
  j["randomReward"] = List(randomReward, false);
  j["lv"] = lv;
  j["uplv"] = uplv;
  j["uplv_st"] = uplv_st;
  j["up_d"] = Map(up_d, true);
  return Dump(j);
}

std::optional<AltarJson> AltarJson::FromJson(const std::string& text, std::string* error) {
  return Parse<AltarJson>(text, error, [](const nlohmann::json& j, AltarJson& r) {
    Read(j, "id", r.id);
    Read(j, "altarLv", r.altarLv);
    Read(j, "state", r.state);
    Read(j, "o_st", r.o_st);
    Read(j, "t_st", r.t_st);
    Read(j, "pd", r.pd);
    Read(j, "curOrder", r.curOrder);
    Read(j, "randomReward", r.randomReward);
    Read(j, "lv", r.lv);
    Read(j, "uplv", r.uplv);
    Read(j, "uplv_st", r.uplv_st);
    Read(j, "up_d", r.up_d);
  });
}
