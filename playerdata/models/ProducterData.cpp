/*
 * Runs the production queue of one building against the wall clock. DoInit restores the saved
 * queue, DoUpdate measures the time since pd_st and, once the making time is over, ProductFinish
 * marks the entry done and starts the next. is_p and cur_pd move together: a running building has
 * both set. Adding, finishing, cancelling or collecting an entry re-sorts pd, sends an event and
 * saves, so an index into pd holds only until the next such change.
 */
#include "playerdata/models/ProducterData.h"

#include <algorithm>
#include <cmath>

#include "engine/device/Log.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "playerdata/models/ModelTools.h"
#include "playerdata/records/DataTools.h"
#include "playerdata/store/UserData.h"
#include "tables/CSVBuild_info.h"
#include "tables/CSVData_info.h"
#include "tables/CSVItem_info.h"
#include "tables/CSVPickup_info.h"
#include "tables/CSVProduct_info.h"
#include "tables/CSVProductor_info.h"

using playerdata::models::Now;

namespace {
ZVK::EventManager& Bus() { return ZVK::EventManager::Instance(); }

// Achievement fed by a new product, by producer building.
int AchievementOf(int building) {
  static constexpr std::pair<int, int> kTable[] = {{5099, 1013}, {5103, 1010}, {5104, 1014}, {5106, 1017},
                                                   {5107, 1004}, {5110, 1020}, {5111, 1015}, {5113, 1016},
                                                   {5118, 1019}, {5142, 1018}};
  for (auto [b, a] : kTable)
    if (b == building) return a;
  // Push takes 0 as no achievement to report.
  return 0;
}
}  // namespace

ProductData::ProductData(int id_, bool done) : id(id_), isDone(done), CSVProductInfo(CSVProduct_info::GetProduct_info(id_)) {}

ProductData::ProductData(const std::string& text) {
  if (text.empty()) return;
  const auto bar = text.find('|');
  id = playerdata::models::ParseInt(text.substr(0, bar), 0);
  if (bar != std::string::npos) isDone = playerdata::models::ParseInt(text.substr(bar + 1), 0) != 0;
  CSVProductInfo = CSVProduct_info::GetProduct_info(id);
}

std::string ProductData::ToJson() const { return std::to_string(id) + (isDone ? "|1" : "|0"); }

void ProducterData::ReadSpeed() {
  produceSpeed = 1;
  // curProperty becomes a time factor of 2 minus its value: 1.2 gives 0.8, so a 30 s product takes
  // 24 s. Text that does not parse gives factor 1.
  if (CSVBuildInfo && !CSVBuildInfo->curProperty.empty())
    produceSpeed = 2.f - playerdata::models::ParseFloat(CSVBuildInfo->curProperty, 1.f);
}

int ProducterData::SlotLimit() const {
  if (!CSVBuildInfo) return 0;
  // Only property type 6 takes its limit from a pickup roll, namely the count rolled for id 102;
  // without that entry the limit is 0.
  if (CSVBuildInfo->propertyType != 6) return CSVBuildInfo->craft_slots;
  auto roll = DataTools::GetPickUpReward(CSVBuildInfo->bonus_pickup, 0, 0);
  const int* energy = roll ? roll->find(102) : nullptr;
  return energy ? *energy : 0;
}

void ProducterData::InitProductDic() {
  produteList.clear();
  if (!CSVProducter) return;
  const int lock = playerdata::models::EditorLockLevel();
  std::vector<std::pair<int, int>> kept;  // (unlock level, id)
  for (int product : CSVProducter->produte) {
    auto row = CSVData_info::GetData_info(product);
    const int unlock = row ? row->data_unlock_level : 0;
    // A product without a data row passes both tests and sorts with unlock level 0.
    if (row && unlock > lock) continue;
    if (row && row->related_to_event > 0 && !UserData::Instance().CheckEventActive(row->related_to_event)) continue;
    kept.emplace_back(unlock, product);
  }
  // stable_sort keeps the table order among products that share an unlock level.
  std::stable_sort(kept.begin(), kept.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [unlock, product] : kept) produteList.push_back(product);
}

void ProducterData::DoInit(int _id, const ProductorJson& js, IModelItem* bis) {
  baseItem = bis;
  id = _id;
  lv = js.lv;
  uplv = js.uplv;
  uplv_st = js.uplv_st;
  CSVBuildInfo = CSVBuild_info::GetBuild_info(id, lv);
  ReadFootprint();
  CSVProducter = CSVProductor_info::GetProductor_info(id);
  InitProductDic();
  InitUpgradeMaterials(js.up_d);
  pd_st = old_pd_st = js.pd_st;
  is_p = js.is_p == 1;
  ReadSpeed();
  const int limit = SlotLimit();
  pd.clear();
  cur_pd = nullptr;
  for (const auto& text : js.pd) {
    // Saved entries beyond the slot limit are dropped here, from the back of the queue.
    if (static_cast<int>(pd.size()) >= limit) break;
    pd.push_back(std::make_shared<ProductData>(text));
  }
  // Sort keeps the entry being made in front, so the saved flag is enough to find it again. pd_st
  // stays as saved, so the time away counts towards it.
  if (is_p && !pd.empty()) cur_pd = pd.front();
  else is_p = false;
  RefreshNext();
  if (baseItem) {
    baseItem->RefreshSpriteState(lv);
    baseItem->ShowProductSprite();
  }
  Save();
}

void ProducterData::RefreshNext() {
  if (is_p || pd.empty()) return;
  for (auto& entry : pd) {
    if (entry->isDone) continue;
    cur_pd = entry;
    is_p = true;
    // old_pd_st normally holds whole elapsed seconds. A clock reading does not match such a small
    // count, so the next DoUpdate reports at once.
    pd_st = old_pd_st = Now();
    Save();
    return;
  }
}

float ProducterData::MakingTime() const {
  if (!cur_pd || !cur_pd->CSVProductInfo) return 0;
  // Kept to the millisecond: 2 - 1.2 in single precision is 0.79999995, and
  // 30 s at that speed would read (and be priced) as 23 whole seconds, not 24.
  const double t = static_cast<double>(cur_pd->CSVProductInfo->cost_time) * produceSpeed;
  return static_cast<float>(std::round(t * 1000.0) / 1000.0);
}

void ProducterData::Report() {
  const double elapsed = Now() - pd_st;
  const float t = MakingTime();
  const float progress = t > 0 ? static_cast<float>(elapsed / t) : 1.f;
  // The countdown starts from whole seconds: 24.5 s with 4 s elapsed shows 20 left.
  const std::string text = playerdata::models::TimeText(std::trunc(t) - elapsed);
  Bus().Notify(EventDefine::CurProductorUpdate, 3, baseItem ? baseItem->InstanceId() : 0, progress, text,
               GetProductDiamCost(), this);
}

void ProducterData::DoUpdate(bool isForceUpDate) {
  BuildData::DoUpdate(isForceUpDate);
  if (!is_p || pd.empty() || !cur_pd) return;
  const double elapsed = Now() - pd_st;
  // Lets one call through per whole second of elapsed time: after a report at 7.2 s, a call at 7.9
  // s returns here. A forced update skips the gate.
  if (!isForceUpDate && std::floor(elapsed) == old_pd_st) return;
  Report();
  old_pd_st = std::floor(elapsed);
  // At most one product finishes per call, and the next one starts at the current time, so overdue
  // seconds are not carried over.
  if (elapsed >= MakingTime()) ProductFinish();
}

void ProducterData::ProductFinish() {
  if (pd.empty()) {
    cur_pd = nullptr;
    is_p = false;
    pd_st = old_pd_st = Now();
    return;
  }
  if (is_p && cur_pd) {
    ModelServices::Sound(true, 100023);
    cur_pd->isDone = true;
  }
  cur_pd = nullptr;
  is_p = false;
  pd_st = old_pd_st = Now();
  for (auto& entry : pd) {
    if (entry->isDone) continue;
    cur_pd = entry;
    is_p = true;
    pd_st = old_pd_st = Now();
    break;
  }
  Sort();
  UpdateForce();
  // UpdateForce saves only while something is being made; this call also covers a queue that has
  // just run out.
  Save();
  Bus().Notify(EventDefine::CurProductorUpdate, 2, baseItem ? baseItem->InstanceId() : 0);
}

// Each group keeps its earlier order: waiting A, done B, running C, done D becomes C, B, D, A.
void ProducterData::Sort() {
  std::vector<ProductDataPtr> sorted;
  sorted.reserve(pd.size());
  if (is_p && cur_pd) sorted.push_back(cur_pd);
  for (auto& e : pd)
    if (e != cur_pd && e->isDone) sorted.push_back(e);
  for (auto& e : pd)
    if (e != cur_pd && !e->isDone) sorted.push_back(e);
  // The entry being made that is no longer in the queue is dropped.
  if (is_p && cur_pd && std::find(pd.begin(), pd.end(), cur_pd) == pd.end()) sorted.erase(sorted.begin());
  pd = std::move(sorted);
}

void ProducterData::UpdateForce() {
  if (!is_p || !cur_pd) return;
  Report();
  old_pd_st = std::floor(Now() - pd_st);
  Save();
}

ProductDataPtr ProducterData::GetProductById(int sort_id) const {
  if (sort_id < 0 || sort_id >= static_cast<int>(pd.size())) return nullptr;
  return pd[static_cast<std::size_t>(sort_id)];
}

std::vector<std::pair<int, ProductDataPtr>> ProducterData::GetFinishProducts(bool includeCurPd) const {
  std::vector<std::pair<int, ProductDataPtr>> out;
  for (std::size_t i = 0; i < pd.size(); ++i)
    if (pd[i]->isDone || (includeCurPd && pd[i] == cur_pd && is_p)) out.emplace_back(static_cast<int>(i), pd[i]);
  return out;
}

bool ProducterData::CheckProductorEnable() const { return CSVBuildInfo && CSVBuildInfo->craft_slots > 0; }

// True means there is room for another product: a free slot, or a finished entry that can make
// way.
bool ProducterData::CheckProduceListIsFull() const {
  if (!CSVBuildInfo) return false;
  if (static_cast<int>(pd.size()) < CSVBuildInfo->craft_slots) return true;
  return std::any_of(pd.begin(), pd.end(), [](const ProductDataPtr& e) { return e->isDone; });
}

int ProducterData::GetUpGradeUnlockLevel() const { return CSVBuildInfo ? CSVBuildInfo->unlock_level : 0; }

bool ProducterData::CheckProductExist(int _id) const {
  return std::find(produteList.begin(), produteList.end(), _id) != produteList.end();
}

std::optional<std::vector<int>> ProducterData::GetProductExist() const {
  if (produteList.empty()) return std::nullopt;
  return produteList;
}

std::optional<std::string> ProducterData::GetCurMakingProductSurplusTime() const {
  if (!is_p || !cur_pd) return std::nullopt;
  return playerdata::models::TimeText(std::trunc(MakingTime()) - (Now() - pd_st));
}

int ProducterData::GetProductDiamCost() const {
  if (!is_p || !cur_pd) return 0;
  // Priced on the exact remaining time, not the truncated one the countdown shows; an overdue
  // product costs 0.
  return playerdata::models::QuickFinishPrice(MakingTime() - (Now() - pd_st));
}

void ProducterData::ClickUpGrade() {
  if (baseItem) baseItem->OpenUpgradeScreen();
}

bool ProducterData::ClickAddValue(int _id, const std::function<bool(int, int)>& exCallBack) {
  UserData& store = UserData::Instance();
  if (!store.CheckEnoughValue(_id)) {
    ModelServices::Tip(1007);
    return false;
  }
  // The slot is freed before anything is paid, so a callback that refuses costs the player
  // nothing.
  if (!CanQueue(true) || !FreeSlot(exCallBack)) return false;
  auto cost = DataTools::GetProductCost(_id);
  // A material that ran short since the check: the payment takes nothing.
  if (!store.SetCostValue(cost)) {
    ModelServices::Tip(1007);
    return false;
  }
  Push(_id);
  return true;
}

bool ProducterData::CanQueue(bool tip) const {
  if (!CSVBuildInfo || CSVBuildInfo->craft_slots < 1) return false;
  if (static_cast<int>(pd.size()) < CSVBuildInfo->craft_slots) return true;
  for (const auto& entry : pd)
    if (entry->isDone) return true;
  if (tip) ModelServices::Tip(1010);
  return false;
}

bool ProducterData::Queue(int _id, const std::function<bool(int, int)>& exCallBack) {
  if (!CanQueue(false) || !FreeSlot(exCallBack)) return false;
  Push(_id);
  return true;
}

bool ProducterData::FreeSlot(const std::function<bool(int, int)>& exCallBack) {
  if (static_cast<int>(pd.size()) < CSVBuildInfo->craft_slots) return true;
  // A full queue hands its first finished entry to the callback and returns at once with its
  // answer. The loop must not go on, because the callback can change pd.
  for (std::size_t i = 0; i < pd.size(); ++i)
    if (pd[i]->isDone) return !exCallBack || exCallBack(static_cast<int>(i), pd[i]->id);
  return false;
}

void ProducterData::Push(int _id) {
  pd.push_back(std::make_shared<ProductData>(_id, false));
  // Starts the first unfinished entry if the building is idle. This comes before Sort, which can
  // put the running entry first only once cur_pd is set.
  RefreshNext();
  Sort();
  if (const int achievement = AchievementOf(id)) Bus().Notify(EventDefine::CheckAchieve, achievement);
  Bus().Notify(EventDefine::CurProductorUpdate, 2, baseItem ? baseItem->InstanceId() : 0);
  UpdateForce();
  Save();
}

bool ProducterData::CanCancel(int sort_id) const {
  if (pd.empty() || sort_id < 0 || sort_id >= static_cast<int>(pd.size())) return false;
  const auto& entry = pd[static_cast<std::size_t>(sort_id)];
  return !entry->isDone && entry != cur_pd;
}

bool ProducterData::ClickValueCancel(int sort_id) {
  if (!CanCancel(sort_id)) return false;
  auto entry = pd[static_cast<std::size_t>(sort_id)];
  // CanCancel has ruled out the running entry, so cur_pd and its clock need no change here.
  pd.erase(pd.begin() + sort_id);
  Sort();
  Bus().Notify(EventDefine::CurProductorUpdate, 2, baseItem ? baseItem->InstanceId() : 0);
  Save();
  return true;
}

bool ProducterData::ClickFinishValue(int sort_id) {
  if (sort_id < 0 || sort_id >= static_cast<int>(pd.size())) return false;
  auto entry = pd[static_cast<std::size_t>(sort_id)];
  pd.erase(pd.begin() + sort_id);
  // RefreshNext does nothing while is_p is set, so the flags are cleared first when the running
  // entry is taken out; the next waiting one then starts from now.
  if (entry == cur_pd) {
    cur_pd = nullptr;
    is_p = false;
  }
  RefreshNext();
  Sort();
  Bus().Notify(EventDefine::CurProductorUpdate, 2, baseItem ? baseItem->InstanceId() : 0);
  UpdateForce();
  Save();
  return true;
}

std::optional<IntDict> ProducterData::Reward(int sort_id, int item_lucky, int num_lucky) {
  auto entry = GetProductById(sort_id);
  if (!entry) return std::nullopt;
  const int product = entry->id;
  // Tested before the entry is removed, so with a full store the product stays in the queue for a
  // later try.
  if (UserData::Instance().CheckVolumeIsFull(product, 1)) {
    ModelServices::Tip(1504);
    return std::nullopt;
  }
  IntDict reward;
  // entry keeps the product alive after it has left pd, so its row can still be read for the
  // experience.
  if (ClickFinishValue(sort_id)) {
    reward.insert(product, 1);
    if (entry->CSVProductInfo && entry->CSVProductInfo->exp_reward != 0)
      reward.insert(UserData::kExp, entry->CSVProductInfo->exp_reward);
  }
  auto item = CSVItem_info::GetItem_info(product);
  if (item && !item->pickup_on_destroy.empty() && CSVPickup_info::GetPickup_info(item->pickup_id_on_destroy)) {
    // Rolled items join the reward, summing equal ids: one product 7 plus a roll of two 7s gives
    // three. The dictionary is only returned; crediting it is left to the caller.
    if (auto roll = DataTools::GetPickUpReward(item->pickup_id_on_destroy, item_lucky, num_lucky)) {
      for (const auto& [k, n] : *roll) {
        if (int* have = reward.find(k)) *have += n;
        else reward.insert(k, n);
      }
    }
  }
  if (reward.empty()) return std::nullopt;
  return reward;
}

bool ProducterData::ClickQuickFinish(bool considerCost) {
  if (!is_p || !cur_pd) return false;
  if (considerCost) {
    // Read once and used for both the check and the payment, because the price changes as the
    // clock runs.
    const int price = GetProductDiamCost();
    if (UserData::Diam() < price) {
      ModelServices::Tip(1002);
      return false;
    }
    ModelServices::Sound(true, 100030);
    UserData::Instance().ReduceValue(UserData::kDiam, price);
  }
  ProductFinish();
  Save();
  return true;
}

bool ProducterData::AccelateProduce(int min) {
  if (!is_p || !cur_pd) return false;
  ModelServices::Sound(true, 100030);
  // Moving the start back makes more time count as elapsed: 5 minutes shift it by 300 s, and a
  // later update finishes the product if that is enough.
  pd_st -= min * 60.0;
  return true;
}

void ProducterData::FinishedAllProducingProduct() {
  const std::size_t n = pd.size();
  // Each pass finishes the running product and starts the next, so one pass per entry is enough
  // for the whole queue.
  for (std::size_t i = 0; i < n; ++i)
    if (is_p && cur_pd) ProductFinish();
  Save();
}

void ProducterData::UpGrade() {
  BuildData::UpGrade();
  // Both rows are read after the base upgrade, so slots, product list and speed follow the lv it
  // leaves. MakingTime uses produceSpeed directly, so a product already being made changes pace
  // too.
  CSVProducter = CSVProductor_info::GetProductor_info(id);
  CSVBuildInfo = CSVBuild_info::GetBuild_info(id, lv);
  InitProductDic();
  ReadSpeed();
  Save();
}

// Looks at the front entry only, not through the whole queue.
bool ProducterData::Contains(int _id) const { return !pd.empty() && pd.front()->id == _id; }

bool ProducterData::CheckCanRemove(int index) const {
  auto entry = GetProductById(index);
  return entry && !entry->isDone && entry != cur_pd;
}

// Writes the fields DoInit reads back, so the two must change together.
ProductorJson ProducterData::ToProductorJson() const {
  ProductorJson js;
  js.is_p = is_p ? 1 : 0;
  js.pd_st = pd_st;
  for (const auto& e : pd) js.pd.push_back(e->ToJson());
  js.lv = lv;
  js.uplv = uplv;
  js.uplv_st = uplv_st;
  js.up_d = UpDText();
  return js;
}

void ProducterData::Save() {
  if (!baseItem) return;
  UserData::Instance().SaveProductorData(baseItem->Data(), ToProductorJson(), true);
}
