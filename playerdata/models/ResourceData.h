#pragma once
// A harvestable resource on the map (a tree, a rock): what it can drop and
// what clearing it costs on the current map. No timer.
#include <memory>
#include <optional>
#include <vector>

#include "tables/CSVManager.h"
#include "playerdata/models/ModelItem.h"

class CSVResource_info;
class CSVData_info;

class ResourceData {
 public:
  IModelItem* baseItem = nullptr;
  int instanceId = 0;
  int id = 0;
  IntDict output_collect;
  IntDict cost;
  std::shared_ptr<const CSVResource_info> CSVResourceInfo;
  std::shared_ptr<const CSVData_info> CSVData_info;

  void DoInit(int _id, int _instanceId, IModelItem* bis);
  void DoUpdate(bool) {}
  void DoDestory() {}
  bool CheckCost() const;
  bool CheckResExist(int _id) const;
  std::optional<std::vector<int>> GetResExist() const;
  bool CheckUnLock() const;
};
