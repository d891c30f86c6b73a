#pragma once
// The models behind the three card lists: which item rows each shop or
// storage tab lists and in which order, and which maps the map list shows.
// They hold no state of their own beyond the lists: every opening rebuilds
// them from the tables and the player data store.
//
// Main thread only.
#include <map>
#include <memory>
#include <vector>

#include "engine/scene/Ref.h"
#include "framework/Singleton.h"

class CSVData_info;
class CSVExmap_info;
class CSVStuffs_shop;
class CSVStuffs_storage;
class ScrollViewTypeBtn;

using DataRow = std::shared_ptr<const CSVData_info>;

namespace catalogue {
// Both lists present, non-empty, and sharing a value.
bool SharesValue(const std::vector<int>& a, const std::vector<int>& b);
bool Contains(const std::vector<int>& list, int v);
// Level-unlocked rows first (by unlock level, then forward by higher
// priority), locked rows after them by unlock level.
void OrderTabList(std::vector<DataRow>& list, int level);
}  // namespace catalogue

namespace catalogue {
// What the shop's and the storage box's models hold alike, over their tab
// table `Tab` (stuffs_shop, stuffs_storage): the rows each tab lists, the
// tabs by id, the current tab, its types and blocked items, and its button.
template <class Tab>
class TabListModel {
 public:
  std::map<int, std::vector<DataRow>> PropDict;
  std::map<int, std::shared_ptr<const Tab>> PropStuffsItemDict;
  int CurId = -1;
  std::vector<int> CurTypes;
  std::vector<int> CurBlockItemIds;
  engine::Ref<ScrollViewTypeBtn> CurScrollViewBtn;

  // The first tab of the table is current again.
  void Refresh();
  int GetCurPropCount() const;

 protected:
  // Everything forgotten, at the start of an opening's rebuild.
  void Clear();
};
extern template class TabListModel<CSVStuffs_shop>;
extern template class TabListModel<CSVStuffs_storage>;
}  // namespace catalogue

// The shop and build catalogue (card kind 1).
class UIShopModel : public Singleton<UIShopModel>, public catalogue::TabListModel<CSVStuffs_shop> {
 public:
  void InitModel();
  using TabListModel::Refresh;
  void Refresh(int id);
  // The tab becomes current with the list the opening built (one card per
  // picture); a tab change rebuilds it instead (Refresh(id)).
  void Show(int id);
  void RefreshModel(int id);
  bool CheckVisiable(int stuffType, int isShowPropCount, const CSVData_info& info) const;
  void AddPropDict(int id, const DataRow& info);

 private:
  bool Candidate(const CSVStuffs_shop& tab, const CSVData_info& row) const;
};

// The storage box (card kind 0).
class UIStoreBoxModel : public Singleton<UIStoreBoxModel>, public catalogue::TabListModel<CSVStuffs_storage> {
 public:
  void InitModel();
  using TabListModel::Refresh;
  void Refresh(int id);
  void AddPropDict(int type, const DataRow& info);
};

// The map list (card kind 2).
class UIMapModel : public Singleton<UIMapModel> {
 public:
  std::vector<std::shared_ptr<const CSVExmap_info>> MapDict;

  void InitModel();
  int GetFirstMapCount() const { return static_cast<int>(MapDict.size()); }
  static bool Locked(const CSVExmap_info& row, int level);
};
