#pragma once
// The canteen: a building where the characters eat to restore energy. A
// meal calls every character that may eat; when the last eater is done the
// foods on the table are consumed and the energy is paid. A meal is not
// saved: one cut short by closing the game pays and consumes nothing.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "playerdata/models/BuildData.h"

class CSVCanteen_info;

// A character as the canteen sees it (the character model implements it).
class ICanteenEater {
 public:
  virtual ~ICanteenEater() = default;
  virtual int RoleId() const = 0;
  virtual void EndTask(bool isDisable) = 0;
  // Accepts or refuses the meal; onFinish runs once when the meal ends.
  virtual bool StartEat(IModelItem* canteen, std::function<void()> onFinish) = 0;
  // The character's model still plays the meal.
  virtual bool IsEating() const = 0;
};

class CanteenData : public BuildData {
 public:
  std::shared_ptr<const CSVCanteen_info> CSVCanteenInfo;
  bool isEating = false;
  IntDict reward_list;
  int eat_finish_reward_num = 0;
  std::optional<IntDict> eat_finish_reward_table;
  std::vector<ICanteenEater*> curEatingRoles;

  // The characters of the current map, and the city's collect queue.
  static inline engine::Hook<std::vector<ICanteenEater*>()> getAllRoles{
      engine::Need::required, "CanteenData::getAllRoles"};
  static inline engine::Hook<void()> clearCollectQueue{engine::Need::required, "CanteenData::clearCollectQueue"};

  void DoInit(int _id, const CanteenJson& js, IModelItem* bis);
  void StartEatFood(const IntDict& table, int energy);
  void RefreshEating();
  void EndEating();
  std::optional<IntDict> Reward(bool considerVolume, int item_lucky, int num_lucky) const;
  void ClickUpGrade();
  void UpGrade() override;
  bool CheckProductExist(int _id) const;

  CanteenJson ToCanteenJson() const;
  void Save() override;
};
