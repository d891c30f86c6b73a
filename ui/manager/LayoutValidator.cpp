/*
 * Checks a layout in two passes, first as raw JSON and then as a live instance, and compares the
 * result with the screen's widget table. The JSON pass keeps what was written, because loading
 * drops entries whose node or kind can't be resolved. The live pass shows which entries were
 * really bound. Failures that leave nothing to inspect return early; other problems are gathered
 * so that one run reports them together.
 */
#include "ui/manager/LayoutValidator.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>

#include "engine/device/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "ui/manager/UIBase.h"

namespace {
// Looks only at the root node's own components and returns the first match. The pointer refers
// into the parsed document, which must outlive it.
const nlohmann::json* FindBinds(const nlohmann::json& root) {
  if (!root.is_object() || !root.contains("components") || !root["components"].is_array()) return nullptr;
  for (const auto& c : root["components"])
    if (c.is_object() && c.value("type", "") == "UIWidgetBinds") return &c;
  return nullptr;
}
}  // namespace

std::vector<std::string> ValidateLayout(std::string_view text, const UIScreenWidgets& table, std::string_view source) {
  std::vector<std::string> problems;
  const std::string where = std::string(source) + ": ";
  // With exceptions turned off, a syntax error yields a discarded value, tested next, rather than
  // a throw.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    problems.push_back(where + "not valid JSON");
    return problems;
  }
  const nlohmann::json* binds = FindBinds(doc);
  if (!binds) {
    problems.push_back(where + "the root node has no UIWidgetBinds component");
    return problems;
  }
  // A layout without an integer uiType passes; only a differing id is a problem.
  if (binds->contains("uiType") && (*binds)["uiType"].is_number_integer() && (*binds)["uiType"].get<int>() != table.uiId)
    problems.push_back(where + "uiType " + std::to_string((*binds)["uiType"].get<int>()) + " is not the screen's id " +
                       std::to_string(table.uiId));

  // The entries as written: names, kinds, duplicates.
  std::map<std::string, WidgetBindType> written;
  if (binds->contains("widgets") && (*binds)["widgets"].is_array()) {
    for (const auto& w : (*binds)["widgets"]) {
      const std::string name = w.is_object() ? w.value("name", "") : "";
      if (name.empty()) {
        problems.push_back(where + "a widget entry has no name");
        continue;
      }
      // A textual kind wins over the numeric bindType, the same preference
      // UIWidgetBinds::ReadFields has.
      std::optional<WidgetBindType> kind;
      if (w.contains("kind") && w["kind"].is_string())
        kind = WidgetBindTypeFromName(w["kind"].get<std::string>());
      else if (w.contains("bindType") && w["bindType"].is_number_integer())
        kind = static_cast<WidgetBindType>(w["bindType"].get<int>());
      // Such an entry stays out of written, so if the screen needs the widget it is also reported
      // below as missing.
      if (!kind || *kind == WidgetBindType::None) {
        problems.push_back(where + "widget \"" + name + "\" has no known kind");
        continue;
      }
      // emplace leaves the first entry in place, matching UIWidgetBinds::Find, which also uses the
      // first of two equal names.
      if (!written.emplace(name, *kind).second) problems.push_back(where + "widget \"" + name + "\" appears twice");
    }
  }

  // Bound for real: paths resolve and nodes carry the kind's component.
  engine::LogCapture quiet;
  // The log capture has to exist before this load, since unresolved node paths are known only from
  // the messages logged while loading and instantiating.
  engine::ObjectTemplate tmpl = engine::ObjectTemplate::FromJsonText(text, std::string(source));
  // Only the object is made; Init is not called here, so the screen's start hooks don't run.
  engine::Ref<engine::SceneObject> go = tmpl ? engine::Instantiate(tmpl) : engine::Ref<engine::SceneObject>{};
  UIWidgetBinds* panel = go ? go->Locate<UIWidgetBinds>() : nullptr;
  if (!panel) {
    problems.push_back(where + "the layout does not instantiate with its panel component");
    if (go) engine::DestroyImmediate(*go);
    return problems;
  }
  // Every other node a component names by path (a scroll view's content, a
  // toggle's group...) must be there too: the loader leaves a missing one
  // null, and the widget then silently does nothing.
  for (const engine::LogRecord& r : quiet.Records())
    if (r.message.find("names no node") != std::string::npos || r.message.find("should be a node path") != std::string::npos)
      problems.push_back(where + r.message);
  std::set<std::string> bound;
  for (const auto& w : panel->widgets) {
    if (!w.node) continue;
    // Kinds that bind the object itself have no component to look for; for the others a null
    // bindObject means the node lacks it.
    if (!BindsObject(w.bindType) && !w.bindObject) {
      problems.push_back(where + "widget \"" + w.name + "\" is a " + std::string(WidgetBindTypeName(w.bindType)) +
                         " but its node has no such component");
      continue;
    }
    if ((w.bindType == WidgetBindType::RectTransform) && !w.node->GetRectTransform()) {
      problems.push_back(where + "widget \"" + w.name + "\" is a RectTransform on a node without a rect");
      continue;
    }
    bound.insert(w.name);
  }
  // ReadFields adds no widget when the node is not found, so a name that is in written but not in
  // bound points nowhere. Names already quoted in an earlier problem are skipped: a Button entry
  // on a node without a Button gets the "no such component" line and not this one as well.
  for (const auto& entry : written) {
    const std::string quoted = "\"" + entry.first + "\"";
    if (!bound.count(entry.first) &&
        std::none_of(problems.begin(), problems.end(), [&](const std::string& p) { return p.find(quoted) != std::string::npos; }))
      problems.push_back(where + "widget " + quoted + " names no node of the layout");
  }

  for (const UIWidgetNeed& need : table.widgets) {
    auto it = written.find(need.name);
    if (it == written.end()) {
      if (!need.optional)
        problems.push_back(where + table.screen + " needs widget \"" + need.name + "\" (" +
                           std::string(WidgetBindTypeName(need.kind)) + ")");
      continue;
    }
    const WidgetBindType k = it->second;
    // Transform and RectTransform may stand in for each other in either direction.
    const bool transformish = (need.kind == WidgetBindType::Transform || need.kind == WidgetBindType::RectTransform) &&
                              (k == WidgetBindType::Transform || k == WidgetBindType::RectTransform);
    // This one goes one way: a screen reading a SceneObject accepts a Sprite binding, but a screen
    // reading a Sprite does not accept a SceneObject binding.
    const bool objectish = need.kind == WidgetBindType::SceneObject && k == WidgetBindType::Sprite;
    if (k != need.kind && !transformish && !objectish)
      problems.push_back(where + table.screen + " reads \"" + need.name + "\" as " +
                         std::string(WidgetBindTypeName(need.kind)) + ", the layout binds it as " +
                         std::string(WidgetBindTypeName(k)));
  }
  // The trial instance must not stay behind in the running scene; the early return above destroys
  // its own.
  engine::DestroyImmediate(*go);
  return problems;
}
