/*
 * Builds the lists behind the shop tabs, the storage tabs and the map list from the config tables
 * and the player's data. InitModel clears the model, filters table rows into one list per tab and
 * then sorts each list by the player's level. It has to run before Refresh or Show, which look the
 * tab up in the dictionary it fills and leave the selection alone for an unknown id. The lists are
 * snapshots: a change in level or owned counts shows only after a rebuild.
 */
#include "screens/catalogue/CatalogueModels.h"

#include <algorithm>

#include "playerdata/store/UserData.h"
#include "tasks/chains/ProcessInfo.h"
#include "tables/CSVData_info.h"
#include "tables/CSVExmap_info.h"
#include "tables/CSVStuffs_shop.h"
#include "tables/CSVStuffs_storage.h"

namespace catalogue {

bool Contains(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

bool SharesValue(const std::vector<int>& a, const std::vector<int>& b) {
  if (a.empty() || b.empty()) return false;
  for (int x : a)
    if (Contains(b, x)) return true;
  return false;
}

// Puts unlocked rows first, by priority from high to low and then by unlock level; locked rows
// follow by unlock level alone, their priority ignored. At level 5, rows (level 1, priority 0),
// (level 8, priority 9) and (level 3, priority 4) come out as levels 3, 1, 8. Null rows are
// dropped here, which the comparators rely on.
void OrderTabList(std::vector<DataRow>& list, int level) {
  std::vector<DataRow> unlocked, locked;
  for (const DataRow& r : list) {
    if (!r) continue;
    (r->data_unlock_level > level ? locked : unlocked).push_back(r);
  }
  auto byLevel = [](const DataRow& a, const DataRow& b) { return a->data_unlock_level < b->data_unlock_level; };
  std::stable_sort(unlocked.begin(), unlocked.end(), byLevel);
  // An insertion pass: each row moves forward past neighbours of lower
  // priority, so equal priorities keep the unlock-level order.
  for (std::size_t i = 1; i < unlocked.size(); ++i)
    for (std::size_t j = i; j > 0 && unlocked[j - 1]->priority < unlocked[j]->priority; --j)
      std::swap(unlocked[j - 1], unlocked[j]);
  std::stable_sort(locked.begin(), locked.end(), byLevel);
  list = std::move(unlocked);
  list.insert(list.end(), locked.begin(), locked.end());
}

// Selects the first tab of the table without touching the lists; an empty table or a null first
// row keeps the current selection.
template <class Tab>
void TabListModel<Tab>::Refresh() {
  auto tabs = Tab::GetAllDic(true);
  if (!tabs || tabs->empty() || !tabs->begin()->second) return;
  CurTypes = tabs->begin()->second->type;
  CurId = tabs->begin()->second->id;
}

template <class Tab>
int TabListModel<Tab>::GetCurPropCount() const {
  // Uses find, not operator[], so asking for a count never adds an empty tab.
  auto it = PropDict.find(CurId);
  return it == PropDict.end() ? 0 : static_cast<int>(it->second.size());
}

template <class Tab>
void TabListModel<Tab>::Clear() {
  CurId = -1;
  CurTypes.clear();
  CurScrollViewBtn = {};
  PropDict.clear();
  PropStuffsItemDict.clear();
  CurBlockItemIds.clear();
}

// The template bodies live in this source file, so each table type used with the model needs its
// instantiation here.
template class TabListModel<CSVStuffs_shop>;
template class TabListModel<CSVStuffs_storage>;

}  // namespace catalogue

using catalogue::Contains;
using catalogue::SharesValue;

// ---------------------------------------------------------------- shop

bool UIShopModel::CheckVisiable(int, int isShowPropCount, const CSVData_info& info) const {
  // Type 6 rows skip the event, block list and owned count checks below.
  if (Contains(info.data_type, 6)) return true;
  const UserData& store = UserData::Instance();
  if (info.related_to_event > 0 && !store.CheckEventActive(info.related_to_event)) return false;
  if (Contains(CurBlockItemIds, info.id)) return false;
  const int owned = store.GetValue(info.id);
  const int max = info.shop_itemMaxNum;
  switch (isShowPropCount) {
    // Hidden once the maximum is reached: with max 3, owning 2 shows and owning 3 hides. With max
    // 0 the row shows only while none is owned.
    case 0: return !((max > 0 && owned >= max) || (max < 1 && owned > max));
    case 1: return owned >= 1;
    case 2:
      // With a positive maximum the row stays while there is room for one more; without one it
      // shows only while none is owned.
      if (max > 0 && max - owned < 1) return false;
      return owned <= 0 || max > 0;
    // Needs at least one copy that is not placed in the scene: owning 2 with 2 placed hides the
    // row.
    case 3: return owned >= 1 && owned - store.GetItemDataNumInScene(info.id) >= 1;
    default: return true;
  }
}

// One shared type admits a row, but one excluded type outweighs it: a tab with types {1, 2}
// excluding {4} rejects a row of types {2, 4}. CheckVisiable reads CurBlockItemIds, so that list
// must be set before this is called.
bool UIShopModel::Candidate(const CSVStuffs_shop& tab, const CSVData_info& row) const {
  if (!SharesValue(row.data_type, tab.type)) return false;
  if (!tab.exclude_type.empty() && SharesValue(row.data_type, tab.exclude_type)) return false;
  return CheckVisiable(tab.id, tab.isShowPropCount, row);
}

// Keeps one row per nonzero item_id in a tab, the one with the lowest unlock level. If rows for
// the same item arrive with levels 7, 4 and 9, the 4 takes the place of the 7 and the 9 is
// dropped; on a tie the earlier row stays. Rows with item_id 0 are always appended.
void UIShopModel::AddPropDict(int id, const DataRow& info) {
  if (!info) return;
  auto it = PropDict.find(id);
  if (it == PropDict.end()) {
    PropDict[id] = {info};
    return;
  }
  std::vector<DataRow>& list = it->second;
  if (info->item_id != 0) {
    bool same = false;
    int replace = -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (!list[i] || list[i]->item_id != info->item_id) continue;
      same = true;
      if (list[i]->data_unlock_level > info->data_unlock_level) replace = static_cast<int>(i);
    }
    if (same) {
      if (replace >= 0) list[replace] = info;
      return;
    }
  }
  list.push_back(info);
}

void UIShopModel::InitModel() {
  Clear();
  auto shop = CSVStuffs_shop::GetAllDic(true);
  if (!shop || shop->empty()) return;
  const auto& first = shop->begin()->second;
  if (first) {
    CurTypes = first->type;
    CurId = first->id;
  }
  auto items = CSVData_info::GetAllDic(true);
  for (const auto& [key, tab] : *shop) {
    if (!tab || tab->type.empty()) continue;
    PropStuffsItemDict[tab->id] = tab;
    // One block list for the whole shop: the first row's.
    CurBlockItemIds = first ? first->block_item_ids : std::vector<int>{};
    if (!items) continue;
    for (const auto& [k, row] : *items)
      if (row && Candidate(*tab, *row)) AddPropDict(tab->id, row);
  }
  // Sorting waits until every tab is filled, since AddPropDict may still replace rows in place.
  const int level = UserData::Level();
  for (auto& [id, list] : PropDict) catalogue::OrderTabList(list, level);
}

// Rebuilds the tab's list before selecting it, so purchases and level changes show up.
void UIShopModel::Refresh(int id) {
  auto it = PropStuffsItemDict.find(id);
  if (it == PropStuffsItemDict.end() || !it->second) return;
  CurTypes = it->second->type;
  RefreshModel(id);
  CurId = id;
}

// Selects a tab as Refresh does but keeps its list as last built, which avoids another pass over
// the whole item table.
void UIShopModel::Show(int id) {
  auto it = PropStuffsItemDict.find(id);
  if (it == PropStuffsItemDict.end() || !it->second) return;
  CurTypes = it->second->type;
  CurId = id;
}

// Filters with the block list that InitModel left in CurBlockItemIds. An id without a table row
// ends up with an empty list, and CurId is left for the caller to set.
void UIShopModel::RefreshModel(int id) {
  std::vector<DataRow>& list = PropDict[id];
  list.clear();
  auto tab = CSVStuffs_shop::GetStuffs_shop(id);
  if (!tab) return;
  CurTypes = tab->type;
  if (auto items = CSVData_info::GetAllDic(true))
    for (const auto& [k, row] : *items)
      if (row && Candidate(*tab, *row)) list.push_back(row);
  catalogue::OrderTabList(list, UserData::Level());
}

// ---------------------------------------------------------------- storage box

void UIStoreBoxModel::AddPropDict(int type, const DataRow& info) {
  if (!info) return;
  std::vector<DataRow>& list = PropDict[type];
  // Adding the same row to a tab twice has no effect; unlike the shop, different rows sharing an
  // item_id all stay.
  if (std::find(list.begin(), list.end(), info) == list.end()) list.push_back(info);
}

void UIStoreBoxModel::InitModel() {
  Clear();
  auto storage = CSVStuffs_storage::GetAllDic(true);
  if (!storage || storage->empty()) return;
  if (const auto& first = storage->begin()->second) {
    CurTypes = first->type;
    CurId = first->id;
  }
  auto items = CSVData_info::GetAllDic(true);
  for (const auto& [key, tab] : *storage) {
    if (!tab || tab->type.empty()) continue;
    PropStuffsItemDict[tab->id] = tab;
    // Creates the entry even if no row passes the filters, so an empty tab still has a list.
    PropDict[tab->id];
    // Each tab is filtered by its own block list.
    CurBlockItemIds = tab->block_item_ids;
    if (!items) continue;
    for (const auto& [k, row] : *items) {
      // Filters by type and block list only; owned counts play no part in which rows are listed.
      if (!row || !SharesValue(row->data_type, tab->type)) continue;
      if (!tab->exclude_type.empty() && SharesValue(row->data_type, tab->exclude_type)) continue;
      if (Contains(CurBlockItemIds, row->id)) continue;
      AddPropDict(tab->id, row);
    }
  }
  const int level = UserData::Level();
  for (auto& [id, list] : PropDict) catalogue::OrderTabList(list, level);
}

// Only moves the selection; the tab's list stays as InitModel built it.
void UIStoreBoxModel::Refresh(int id) {
  auto it = PropStuffsItemDict.find(id);
  if (it == PropStuffsItemDict.end() || !it->second) return;
  CurId = id;
  CurTypes = it->second->type;
}

// ---------------------------------------------------------------- map list

bool UIMapModel::Locked(const CSVExmap_info& row, int level) {
  if (level < row.map_unlock_level) return true;
  return row.unlockTasks.size() >= 2 && !TaskChains::CheckTaskFinished(row.unlockTasks[0], row.unlockTasks[1]);
}

void UIMapModel::InitModel() {
  MapDict.clear();
  const int level = UserData::Level();
  std::vector<std::shared_ptr<const CSVExmap_info>> unlocked, locked;
  if (auto maps = CSVExmap_info::GetAllDic(true))
    for (const auto& [key, row] : *maps) {
      // A priority below 1 keeps a map out of the list altogether, locked or not.
      if (!row || row->priority < 1) continue;
      (Locked(*row, level) ? locked : unlocked).push_back(row);
    }
  // Both groups run from high to low priority, but locked maps always come last: unlocked 2 and 5
  // with locked 9 give 5, 2, 9. Equal priorities keep table order.
  auto byPriority = [](const auto& a, const auto& b) { return a->priority > b->priority; };
  std::stable_sort(unlocked.begin(), unlocked.end(), byPriority);
  std::stable_sort(locked.begin(), locked.end(), byPriority);
  MapDict = std::move(unlocked);
  MapDict.insert(MapDict.end(), locked.begin(), locked.end());
}
