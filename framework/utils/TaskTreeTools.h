#pragma once
// Log lines for the tasks of a behaviour tree that name the task, the graph
// it runs in and the scene object that owns it. The game itself runs no
// behaviour tree; a tree package hands its tasks over in the plain form below.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Utils {

// A node of a graph, known by its integer id.
struct BTNode {
  int ID = 0;
};

struct BTGraph {
  std::string name;
  std::vector<const BTNode*> allNodes;
  // Graphs instanced inside this one, in their order.
  std::vector<const BTGraph*> instancedNestedGraphs;

  bool HasNode(const BTNode* node) const;
};

// The graph-owner component of a scene object; it may hold no graph yet.
struct BTGraphOwner {
  const BTGraph* graph = nullptr;
};

// The scene object a blackboard is bound to.
struct BTAgent {
  std::string name;
  const BTGraphOwner* graphOwner = nullptr;  // null: the object carries none
};

struct BTBlackboard {
  const BTAgent* boundObject = nullptr;  // null: bound to no object
};

struct BTTask {
  std::string typeName;
  const BTBlackboard* blackboard = nullptr;
  // The element of the graph the task hangs under, when that is a node.
  const BTNode* parent = nullptr;
};

class TaskTreeTools {
 public:
  // The bound object's name; empty without a task, blackboard or object.
  static std::string TaskOwnerObjectName(const BTTask* task);
  // "graph#id" of the graph (or the first nested graph) holding the task's
  // parent node; the outer graph's bare name when none holds it; empty
  // without an object, a graph-owner component or a graph.
  static std::string TaskOwnerBTGraphName(const BTTask* task);

  // " * at Task[..] Graph[..] Object[..] : message" at error level.
  static void TaskLogError(const BTTask* task, std::string_view message);
  static void LogError(const BTTask* task, std::string_view message) { TaskLogError(task, message); }
  // The same line at information and warning level.
  static void Log(const BTTask* task, std::string_view message);
  static void LogWarning(const BTTask* task, std::string_view message);
  // " * at Graph[..] Object[..] : message", red at error level, blue at
  // information level.
  static void NodeLogError(const BTTask* task, std::string_view message);
  static void NodeLog(const BTTask* task, std::string_view message);
  static void LogUseTaskError(const BTTask* task) { TaskLogError(task, "Task no use anymore!"); }

  // "## str" in pure green.
  static std::string SetRemoveColor(std::string_view str);
  static std::string ToNumString(std::int64_t num);

 private:
  static std::string TaskLine(const BTTask* task, std::string_view message);
};

}  // namespace Utils
