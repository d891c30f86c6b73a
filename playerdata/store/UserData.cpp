// Player values, the value setter and its end-of-frame follow-up; costs,
// rewards, storage and level-up.
#include "playerdata/store/UserData.h"

#include <cmath>
#include <cstdio>

#include "engine/device/Log.h"
#include "framework/core/EventDefine.h"
#include "framework/utils/NumberText.h"
#include "playerdata/records/DataTools.h"
#include "playerdata/store/SaveTool.h"
#include "playerdata/store/StoreInternal.h"
#include "tables/CSVBuild_info.h"
#include "tables/CSVEditor.h"
#include "tables/CSVGlobal.h"
#include "tables/CSVItem_info.h"
#include "tables/CSVLevel_info.h"
#include "tables/CSVRole_info.h"

using namespace playerdata::internal;

// These hold the results of the last RefreshCurVolume and RefreshUserVolume. A change to BaseData
// does not show in CurVolume until the end-of-frame follow-up or a direct refresh.
int UserData::CurVolume = 0;
int UserData::VolumeMax = 0;

namespace {
ZVK::EventManager& Bus() { return ZVK::EventManager::Instance(); }
}  // namespace

UserData::UserData() = default;
UserData::~UserData() = default;

namespace playerdata {

std::string DoubleText(double value) {
  // Only NaN differs from itself, which picks out the first case. In the format below, whole
  // numbers under 1e15 come out as plain digits, while 1e15 itself gives "1e+15".
  if (!std::isfinite(value)) return value != value ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", value);
  return buf;
}

std::string FloatText(float value) {
  if (!std::isfinite(value)) return value != value ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
  return buf;
}

}  // namespace playerdata

// ---------------------------------------------------------------- values

int UserData::GetValue(int id) const {
  const int* v = BaseData.find(id);
  return v ? *v : 0;
}

void UserData::SetValue(int id, int value, bool send_save_msg) {
  // An id without a data_info row is stored like any owned count; only map
  // resources are kept out of the values.
  if (HasDataType(id, ItemDataType::MapResource)) return;

  // The pointer leads into the map, so the change is worked out before Set overwrites the value: 5
  // to 8 gives 3, and an absent id counts from 0. The 64-bit difference cannot overflow.
  const int* old = BaseData.find(id);
  const long long change = old ? static_cast<long long>(value) - *old : value;
  BaseData.Set(id, value);

  if (id > 1000) {
    Bus().Notify(EventDefine::CheckTask, 15);
    Bus().Notify(EventDefine::CheckTask, 3, id, ClampAdd(0, change));
  }
  if (send_save_msg) SendBaseData(id, value);
  // Several changes in one frame share one follow-up. Outside play EndOfFrame returns an empty
  // handle, so nothing is pending and the next call tries again.
  if (!Pending(saveIntervalCor)) saveIntervalCor = EndOfFrame([this] { ValueFollowUp(); });
}

// Brings the derived state in line with BaseData after the frame's changes: role lists, storage in
// use, then a possible level-up. The handle is cleared last, so the SetValue calls made by
// RefreshExp still find it set.
void UserData::ValueFollowUp() {
  RefreshRoleData();
  RefreshCurVolume();
  Bus().Notify(EventDefine::MenuRefreshInfo, 2);
  RefreshExp();
  SaveTool::Instance().Save();
  saveIntervalCor = {};
}

void UserData::ReduceValue(int _id, int count) {
  // Negating in 64 bits is valid even for INT_MIN. With 3 held and 5 taken the sum is -2, which
  // becomes 0; a negative count adds.
  int next = ClampAdd(GetValue(_id), -static_cast<long long>(count));
  if (next < 1) next = 0;
  SetValue(_id, next, true);
  if (_id == kPower) {
    Bus().Notify(EventDefine::MenuDoIconShakeEffect, eRewardType::Energy);
    Bus().Notify(EventDefine::MenuDoSliderEffect, eRewardType::Energy, ClampAdd(0, -static_cast<long long>(count)));
  }
  Bus().Notify(EventDefine::MenuRefreshInfo, _id == kDiam ? 1 : 2);
}

void UserData::PlusValue(int _id) {
  auto row = CSVData_info::GetData_info(_id);
  const int cap = row ? row->shop_itemMaxNum : 0;
  const int next = ClampAdd(GetValue(_id), 1);
  // A cap of 0, or no row, means no limit. With a cap of 10 the tenth item is stored and the
  // eleventh is dropped without a message.
  if (cap >= 1 && next > cap) return;
  SetValue(_id, next, true);
}

bool UserData::PlusValue(int _id, int count) {
  auto row = CSVData_info::GetData_info(_id);
  const int cap = row ? row->shop_itemMaxNum : 0;
  const int next = ClampAdd(GetValue(_id), count);
  // All or nothing: with a cap of 10 and 8 held, adding 3 is refused and nothing changes, while
  // adding 2 fits.
  if (cap > 0 && next > cap) return false;
  SetValue(_id, next, true);
  return true;
}

// ---------------------------------------------------------------- costs and rewards

bool UserData::SetCostValue(const std::optional<IntDict>& cost_dic) {
  if (!cost_dic) return false;
  // Every entry is checked before any is paid, so a shortage in the last one leaves the earlier
  // ones untouched. An empty dictionary passes and counts as paid.
  for (const auto& [id, amount] : *cost_dic) {
    if (amount < 0) {
      engine::Debug::LogError("SetCostValue: negative amount " + std::to_string(amount) + " for " +
                              std::to_string(id) + "; nothing paid");
      return false;
    }
    if (GetValue(id) < amount) return false;
  }
  long long energy = 0;
  bool paidEnergy = false;
  for (const auto& [id, amount] : *cost_dic) {
    SetValue(id, GetValue(id) - amount, true);
    if (id == kPower) {
      paidEnergy = true;
      energy += amount;
    }
  }
  if (paidEnergy) Bus().Notify(EventDefine::MenuDoSliderEffect, eRewardType::Energy, ClampAdd(0, -energy));
  Bus().Notify(EventDefine::MenuStoreBoxVolumeTip);
  Bus().Notify(EventDefine::MenuRefreshInfo, 0);
  return true;
}

bool UserData::CheckEnoughValue(int productID) {
  auto cost = DataTools::GetProductCost(productID);
  // A product without a cost is affordable here, whereas SetCostValue returns false when handed no
  // dictionary.
  if (!cost) return true;
  for (const auto& [id, amount] : *cost)
    if (GetValue(id) < amount) return false;
  return true;
}

void UserData::SetRewardValue(int reward_id, int reward_num) {
  // Rewards bypass the shop cap that PlusValue applies; the sum is only held to the 32-bit range.
  SetValue(reward_id, ClampAdd(GetValue(reward_id), reward_num), true);
  Bus().Notify(EventDefine::MenuStoreBoxVolumeTip);
  Bus().Notify(EventDefine::MenuRefreshInfo, 2);
}

bool UserData::SetRewardValue(const std::optional<IntDict>& _reward) {
  if (!_reward) return false;
  for (const auto& [id, num] : *_reward) SetRewardValue(id, num);
  Bus().Notify(EventDefine::MenuStoreBoxVolumeTip);
  Bus().Notify(EventDefine::MenuRefreshInfo, 2);
  return true;
}

// ---------------------------------------------------------------- storage and energy maximum

int UserData::RefreshCurVolume() {
  // Counted anew on each call, in 64 bits: 3 items of weight 2 and 5 of weight 1 use 11. Items
  // without a positive weight take no room.
  long long sum = 0;
  for (const auto& [id, n] : BaseData) {
    if (n <= 0) continue;
    auto row = CSVData_info::GetData_info(id);
    if (!HasDataType(row, ItemDataType::StorableWare) || HasDataType(row, ItemDataType::NotInStorage)) continue;
    auto item = CSVItem_info::GetItem_info(id);
    if (!item || item->store_weight <= 0) continue;
    sum += static_cast<long long>(n) * item->store_weight;
  }
  CurVolume = ClampAdd(0, sum);
  Bus().Notify(EventDefine::MenuStoreBoxVolumeTip);
  return CurVolume;
}

namespace {
// The buildings of one property type and what each adds, as text.
template <class F>
bool ForEachBuildingProperty(const UserData& store, int propertyType, F&& add) {
  for (const auto& [key, rec] : store.BuildJsonDic) {
    const int* itemId = store.ItemDataIdDic.find(key);
    if (!itemId) continue;
    auto row = CSVBuild_info::GetBuild_info(*itemId, rec.lv);
    if (!row || row->propertyType != propertyType || row->curProperty.empty()) continue;
    auto v = ZVK::NumberText::ParseInteger<int>(row->curProperty);
    if (!v) {
      engine::Debug::LogError("build_info (" + std::to_string(*itemId) + ", " + std::to_string(rec.lv) +
                              ") curProperty is not an integer: " + row->curProperty);
      // Stops at the first bad row; amounts already passed to the callback stay added.
      return false;
    }
    add(*v);
  }
  return true;
}
}  // namespace

void UserData::RefreshUserVolume(const ZVK::EventArgs&) {
  VolumeMax = 0;
  const bool ok = ForEachBuildingProperty(*this, 4, [](int v) { VolumeMax = ClampAdd(VolumeMax, v); });
  if (ok) Bus().Notify(EventDefine::MenuStoreBoxVolumeTip);
}

bool UserData::CheckVolumeIsFull(int itemID, int value) {
  if (itemID < 1000) return false;
  if (!HasDataType(itemID, ItemDataType::StorableWare)) return false;
  auto item = CSVItem_info::GetItem_info(itemID);
  if (!item || item->store_weight < 1) return false;
  // The value counts as volume as it stands; the weight above only decides whether the item takes
  // room at all. With 95 of 100 used, 5 still fits and 6 does not.
  return static_cast<double>(CurVolume) + value > static_cast<double>(VolumeMax);
}

bool UserData::CheckVolumeNearFull() {
  auto row = CSVGlobal::GetGlobal(109);
  // A missing row or unreadable text gives a factor of 0, and the result is then true for any use
  // of 0 or more. With a factor of 0.5 and a capacity of 200 it turns true at 100.
  const float f = row ? ZVK::NumberText::ParseFloat(row->value).value_or(0.0f) : 0.0f;
  return f * static_cast<float>(VolumeMax) <= static_cast<float>(CurVolume);
}

void UserData::RefreshUserPowerMax(const ZVK::EventArgs&) {
  // The maximum is summed in the stored value itself, so it must start from 0: buildings adding 20
  // and 30 take it to 20, then 50.
  SetValue(kPowerMax, 0, true);
  ForEachBuildingProperty(*this, 2, [this](int v) { SetValue(kPowerMax, ClampAdd(PowerMax(), v), true); });
  Bus().Notify(EventDefine::MenuRefreshInfo, 3);
}

// ---------------------------------------------------------------- level-up

int UserData::GetNextLevelExp() {
  auto row = CSVLevel_info::GetLevel_info(Level());
  return row ? row->exp : INT_MAX;
}

void UserData::RefreshExp() {
  const int level = Level();
  if (level < 1) return;
  auto editor = CSVEditor::GetEditor(0);
  if (editor && level >= editor->lockLv) return;
  // Read before the level rises, since the need belongs to the current level. At level 3 with a
  // need of 100, 130 points become level 4 with 30 left.
  const int need = GetNextLevelExp();
  if (Exp() < need) return;

  SetValue(kExp, Exp() - need, true);
  PlusValue(kLevel);

  std::optional<IntDict> rewards;
  // The level is read again here, so the reward is that of the level just reached; CheckNewItems
  // relies on the new level too.
  if (auto row = CSVLevel_info::GetLevel_info(Level())) rewards = CSVManager::GetDictionary(row->reward, 1);
  CheckNewItems();
  // The popup only shows the level's reward; it is credited here, once.
  if (rewards) SetRewardValue(rewards);

  openRewardPopup(0, rewards, "升级奖励");

  Bus().Notify(EventDefine::LevelUp);
  Bus().Notify(EventDefine::MenuRefreshInfo, 0);
  Bus().Notify(EventDefine::CheckProcess, 1);
  Bus().Notify(EventDefine::CheckTask, 18);
}

// Marks the items that unlock at exactly this level with a flag such as "n2001", so it has to run
// at each level reached. An existing flag keeps its text, and nothing is queued for upload here.
void UserData::CheckNewItems() {
  const int level = Level();
  if (level < 2) return;
  auto all = CSVData_info::GetAllDic(true);
  if (!all) return;
  for (const auto& [key, row] : *all) {
    if (!row || row->data_unlock_level != level) continue;
    const std::string mark = "n" + std::to_string(row->id);
    if (!DetailData.contains(mark)) DetailData.Set(mark, "");
  }
}

void UserData::RefreshRoleData() {
  leads.clear();
  toolmans.clear();
  roles.clear();
  for (const auto& [id, value] : BaseData) {
    if (!HasDataType(id, ItemDataType::Character)) continue;
    auto role = CSVRole_info::GetRole_info(id);
    // A character without a role row lands among the toolmans. The stored value is not looked at,
    // so an id held at 0 is listed as well.
    if (role && role->follow < 1)
      leads.push_back(id);
    else
      toolmans.push_back(id);
    roles.push_back(id);
  }
}
