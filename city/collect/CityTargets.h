#pragma once
// Finding the map item that gives a product (for tutorials, task buttons and
// dialogs). The character nearest a point is the scene's. The scratch lists
// are reused between searches; a search must not start inside another.
// Sorts are stable: equal distances keep the registry order.
#include <any>
#include <vector>

#include "map/ground/GroundTypes.h"
#include "engine/math/Vector3.h"

class BaseItemScript;
class CitySceneManager;

class CityTargets {
 public:
  explicit CityTargets(CitySceneManager& manager) : manager_(manager) {}

  BaseItemScript* GetTargetItemNearStartPoint(int product_id);
  BaseItemScript* GetTargetProductor(int id);
  BaseItemScript* GetTargetProductorNearRole(int product_id);
  // Event 3002 [by product, id, way, return flag]: brings the camera to the
  // item that gives a product (way 0 near the characters, 1 near the start
  // cell) or to an item by instance id, and selects a resource or box.
  void ClickMoveToTargetItem(const std::vector<std::any>& args);
  void ClickMoveToTargetItem(int product_id, int find_product_way, bool isNeedReturnTarget);
  void ClickMoveToTargetItem(int instance_id, bool isNeedReturnTarget);

  std::vector<BaseItemScript*> tempNearStartPointList, tempNearStartPointConsiderCostList,
      tempNearStartPointConsiderCostUnLockList, idPriorityItemList, tempNearRolePointDisActiveFinishList;
  std::vector<BaseItemScript*>* targetList = nullptr;
  std::vector<engine::Vector3> tempRolesPos;

 private:
  void Fill(int product_id, bool idAlwaysFirst);
  bool Reachable(BaseItemScript& item) const;
  void SortNear(Vec3i point);
  CitySceneManager& manager_;
};
