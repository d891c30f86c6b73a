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

// The shop and build catalogue (card kind 1).
class UIShopModel : public Singleton<UIShopModel> {
 public:
  std::map<int, std::vector<DataRow>> PropDict;
  std::map<int, std::shared_ptr<const CSVStuffs_shop>> PropStuffsItemDict;
  int CurId = -1;
  std::vector<int> CurTypes;
  std::vector<int> CurBlockItemIds;
  engine::Ref<ScrollViewTypeBtn> CurScrollViewBtn;

  void InitModel();
  void Refresh();
  void Refresh(int id);
  // The tab becomes current with the list the opening built (one card per
  // picture); a tab change rebuilds it instead (Refresh(id)).
  void Show(int id);
  void RefreshModel(int id);
  bool CheckVisiable(int stuffType, int isShowPropCount, const CSVData_info& info) const;
  void AddPropDict(int id, const DataRow& info);
  int GetCurPropCount() const;

 private:
  bool Candidate(const CSVStuffs_shop& tab, const CSVData_info& row) const;
};

// The storage box (card kind 0).
class UIStoreBoxModel : public Singleton<UIStoreBoxModel> {
 public:
  std::map<int, std::vector<DataRow>> PropDict;
  std::map<int, std::shared_ptr<const CSVStuffs_storage>> PropStuffsItemDict;
  int CurId = -1;
  std::vector<int> CurTypes;
  std::vector<int> CurBlockItemIds;
  engine::Ref<ScrollViewTypeBtn> CurScrollViewBtn;

  void InitModel();
  void Refresh();
  void Refresh(int id);
  void AddPropDict(int type, const DataRow& info);
  int GetCurPropCount() const;
};

// The map list (card kind 2).
class UIMapModel : public Singleton<UIMapModel> {
 public:
  std::vector<std::shared_ptr<const CSVExmap_info>> MapDict;

  void InitModel();
  int GetFirstMapCount() const { return static_cast<int>(MapDict.size()); }
  static bool Locked(const CSVExmap_info& row, int level);
};
