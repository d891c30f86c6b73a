/*
 * Turns parameter changes into Animator::Play calls by searching the transitions; a trigger that
 * matches none is kept by name, while a boolean is stored first and then matched.
 */
#include "mapitems/effects/AnimatorParameters.h"

#include <algorithm>

#include "engine/scene/FieldReader.h"
#include "engine/scene/SceneObject.h"
#include "engine/widgets/Animator.h"

// The first match ends the search and counts as fired even when the object has no Animator.
bool AnimatorParameters::Fire(const std::string& name, bool value) {
  for (const Transition& t : transitions)
    if (t.parameter == name && t.value == value) {
      if (auto* anim = Locate<engine::Animator>()) anim->Play(t.state);
      return true;
    }
  return false;
}

void AnimatorParameters::SetTrigger(const std::string& name) {
  if (Fire(name, true)) return;
  if (!IsTriggerSet(name)) triggers_.push_back(name);
}

void AnimatorParameters::SetBool(const std::string& name, bool value) {
  auto it = std::find_if(bools_.begin(), bools_.end(), [&](const auto& b) { return b.first == name; });
  if (it == bools_.end())
    bools_.emplace_back(name, value);
  else
    it->second = value;
  // Runs for an unchanged value too, so a matching state is played again.
  Fire(name, value);
}

bool AnimatorParameters::GetBool(const std::string& name) const {
  for (const auto& b : bools_)
    if (b.first == name) return b.second;
  return false;
}

bool AnimatorParameters::IsTriggerSet(const std::string& name) const {
  return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

void AnimatorParameters::ReadFields(const engine::FieldReader& fields) {
  // Without the key the present transitions stay; with it they are replaced.
  if (!fields.Has("transitions")) return;
  transitions.clear();
  for (const engine::FieldReader& t : fields.Children("transitions"))
    transitions.push_back({t.GetString("parameter"), t.GetBool("value", true), t.GetString("state")});
}
