/*
 * Writes log lines that say which graph and object a task belongs to. The names are found by
 * following the task's blackboard to its bound object, and from there to the graph owner's graph.
 * A null link on that path gives an empty name, so the line is still written. The log calls differ
 * only in layout, colour and log level.
 */
#include "framework/utils/TaskTreeTools.h"

#include <algorithm>

#include "engine/device/Log.h"
#include "engine/math/Color.h"
#include "framework/utils/StrUtils.h"

namespace Utils {
namespace {

// A result that is not null also proves that task is not null, which TaskOwnerBTGraphName relies
// on.
const BTGraph* OwnerGraph(const BTTask* task) {
  if (!task || !task->blackboard || !task->blackboard->boundObject) return nullptr;
  const BTGraphOwner* owner = task->blackboard->boundObject->graphOwner;
  return owner ? owner->graph : nullptr;
}

std::string Red(std::string_view text) { return "<color=#ff0000>" + std::string(text) + "</color>"; }
std::string Blue(std::string_view text) { return "<color=#0000ff>" + std::string(text) + "</color>"; }

// The colour function is passed in, so errors in red and plain logs in blue share one layout.
std::string NodeLine(const BTTask* task, std::string_view message, std::string (*colour)(std::string_view)) {
  return " * at Graph[" + colour(TaskTreeTools::TaskOwnerBTGraphName(task)) + "] Object[" +
         colour(TaskTreeTools::TaskOwnerObjectName(task)) + "] : " + std::string(message);
}

}  // namespace

bool BTGraph::HasNode(const BTNode* node) const {
  return node && std::find(allNodes.begin(), allNodes.end(), node) != allNodes.end();
}

std::string TaskTreeTools::TaskOwnerObjectName(const BTTask* task) {
  if (!task || !task->blackboard || !task->blackboard->boundObject) return {};
  return task->blackboard->boundObject->name;
}

std::string TaskTreeTools::TaskOwnerBTGraphName(const BTTask* task) {
  const BTGraph* graph = OwnerGraph(task);
  if (!graph) return {};
  // HasNode is false for a null parent, so ID is read only from a node that was found. Node 7 of
  // graph "Patrol" gives "Patrol#7".
  if (graph->HasNode(task->parent)) return graph->name + "#" + std::to_string(task->parent->ID);
  // Only the graphs listed directly in this one are searched; a parent found in none of them gives
  // the outer graph's bare name.
  for (const BTGraph* nested : graph->instancedNestedGraphs)
    if (nested && nested->HasNode(task->parent)) return nested->name + "#" + std::to_string(task->parent->ID);
  return graph->name;
}

std::string TaskTreeTools::TaskLine(const BTTask* task, std::string_view message) {
  return " * at Task[" + Red(task ? task->typeName : std::string()) + "] Graph[" + Red(TaskOwnerBTGraphName(task)) +
         "] Object[" + Red(TaskOwnerObjectName(task)) + "] : " + std::string(message);
}

void TaskTreeTools::TaskLogError(const BTTask* task, std::string_view message) {
  engine::Debug::LogError(TaskLine(task, message));
}

void TaskTreeTools::Log(const BTTask* task, std::string_view message) { engine::Debug::Log(TaskLine(task, message)); }

void TaskTreeTools::LogWarning(const BTTask* task, std::string_view message) {
  engine::Debug::LogWarning(TaskLine(task, message));
}

void TaskTreeTools::NodeLogError(const BTTask* task, std::string_view message) {
  engine::Debug::LogError(NodeLine(task, message, Red));
}

void TaskTreeTools::NodeLog(const BTTask* task, std::string_view message) {
  engine::Debug::Log(NodeLine(task, message, Blue));
}

std::string TaskTreeTools::SetRemoveColor(std::string_view str) {
  // The "## " mark goes inside the colour tag, so it is green too.
  return StrUtils::SetColor("## " + std::string(str), engine::Color{0, 1, 0, 1});
}

std::string TaskTreeTools::ToNumString(std::int64_t num) { return StrUtils::ToNumString(num); }

}  // namespace Utils
