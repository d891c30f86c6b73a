#pragma once
// Triggers and booleans beside an animator: each transition plays its state
// when its parameter is set to its value (a trigger counts as true and is used
// up by the transition it fires). The animator itself knows only states.
#include <string>
#include <vector>

#include "engine/scene/Component.h"

class AnimatorParameters : public engine::Component {
 public:
  struct Transition {
    std::string parameter;
    bool value = true;
    std::string state;
  };
  std::vector<Transition> transitions;

  void SetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  // A trigger that no transition has used yet.
  bool IsTriggerSet(const std::string& name) const;

  void ReadFields(const engine::FieldReader& fields) override;

 private:
  bool Fire(const std::string& name, bool value);
  std::vector<std::pair<std::string, bool>> bools_;
  std::vector<std::string> triggers_;
};
