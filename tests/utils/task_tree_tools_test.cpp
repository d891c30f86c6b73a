#include "framework/utils/TaskTreeTools.h"

#include <gtest/gtest.h>

#include "engine/device/Log.h"

namespace {

using Utils::BTAgent;
using Utils::BTBlackboard;
using Utils::BTGraph;
using Utils::BTGraphOwner;
using Utils::BTNode;
using Utils::BTTask;
using Utils::TaskTreeTools;

// An outer graph "Farmer" with node 3 and two nested graphs: "Walk" (node 7)
// and "Eat" (nodes 7's twin 9 and 11).
struct Tree {
  BTNode outerNode{3}, walkNode{7}, eatNode{9}, sharedNode{11}, strayNode{40};
  BTGraph walk{"Walk", {&walkNode, &sharedNode}, {}};
  BTGraph eat{"Eat", {&eatNode, &sharedNode}, {}};
  BTGraph outer{"Farmer", {&outerNode}, {&walk, &eat}};
  BTGraphOwner owner{&outer};
  BTAgent agent{"role_01", &owner};
  BTBlackboard board{&agent};
  BTTask Task(const BTNode* parent) { return BTTask{"MoveTo", &board, parent}; }
};

TEST(TaskTreeTools, GraphNameFollowsTheParentNode) {
  Tree t;
  struct Case {
    const char* what;
    const BTNode* parent;
    const char* graph;
  } cases[] = {
      {"a node of the outer graph", &t.outerNode, "Farmer#3"},
      {"a node of a nested graph", &t.eatNode, "Eat#9"},
      {"in two nested graphs: the first in order", &t.sharedNode, "Walk#11"},
      {"a node of no graph", &t.strayNode, "Farmer"},
      {"no parent node", nullptr, "Farmer"},
  };
  for (const auto& c : cases) {
    const BTTask task = t.Task(c.parent);
    EXPECT_EQ(TaskTreeTools::TaskOwnerBTGraphName(&task), c.graph) << c.what;
    EXPECT_EQ(TaskTreeTools::TaskOwnerObjectName(&task), "role_01") << c.what;
  }
}

TEST(TaskTreeTools, MissingOwnerPiecesGiveEmptyNames) {
  Tree t;
  BTGraphOwner noGraph{};
  BTAgent noOwner{"bare", nullptr};
  BTAgent emptyOwner{"waiting", &noGraph};
  BTBlackboard unbound{};
  BTBlackboard toBare{&noOwner};
  BTBlackboard toWaiting{&emptyOwner};
  struct Case {
    const char* what;
    BTTask task;
    const char* object;
  } cases[] = {
      {"no blackboard", BTTask{"T", nullptr, &t.outerNode}, ""},
      {"unbound blackboard", BTTask{"T", &unbound, &t.outerNode}, ""},
      {"no graph-owner component", BTTask{"T", &toBare, &t.outerNode}, "bare"},
      {"a graph owner without a graph", BTTask{"T", &toWaiting, &t.outerNode}, "waiting"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TaskTreeTools::TaskOwnerBTGraphName(&c.task), "") << c.what;
    EXPECT_EQ(TaskTreeTools::TaskOwnerObjectName(&c.task), c.object) << c.what;
  }
  EXPECT_EQ(TaskTreeTools::TaskOwnerBTGraphName(nullptr), "");
  EXPECT_EQ(TaskTreeTools::TaskOwnerObjectName(nullptr), "");
}

TEST(TaskTreeTools, LogLinesNameTaskGraphAndObjectAtTheirLevel) {
  Tree t;
  const BTTask task = t.Task(&t.walkNode);
  const std::string taskLine =
      " * at Task[<color=#ff0000>MoveTo</color>] Graph[<color=#ff0000>Walk#7</color>] "
      "Object[<color=#ff0000>role_01</color>] : ";
  engine::LogCapture log;
  TaskTreeTools::TaskLogError(&task, "stuck");
  TaskTreeTools::LogError(&task, "again");
  TaskTreeTools::Log(&task, "info");
  TaskTreeTools::LogWarning(&task, "warn");
  TaskTreeTools::LogUseTaskError(&task);
  TaskTreeTools::NodeLogError(&task, "node failed");
  TaskTreeTools::NodeLog(&task, "node ran");
  const auto records = log.Records();
  ASSERT_EQ(records.size(), 7u);
  struct Expect {
    engine::LogLevel level;
    std::string line;
  } expected[] = {
      {engine::LogLevel::Error, taskLine + "stuck"},
      {engine::LogLevel::Error, taskLine + "again"},
      {engine::LogLevel::Info, taskLine + "info"},
      {engine::LogLevel::Warning, taskLine + "warn"},
      {engine::LogLevel::Error, taskLine + "Task no use anymore!"},
      {engine::LogLevel::Error,
       " * at Graph[<color=#ff0000>Walk#7</color>] Object[<color=#ff0000>role_01</color>] : node failed"},
      {engine::LogLevel::Info,
       " * at Graph[<color=#0000ff>Walk#7</color>] Object[<color=#0000ff>role_01</color>] : node ran"},
  };
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].level, expected[i].level) << i;
    EXPECT_EQ(records[i].message, expected[i].line) << i;
  }
}

TEST(TaskTreeTools, ANullTaskStillLogsOneLine) {
  engine::LogCapture log;
  TaskTreeTools::TaskLogError(nullptr, "m");
  ASSERT_EQ(log.Records().size(), 1u);
  EXPECT_EQ(log.Records()[0].message,
            " * at Task[<color=#ff0000></color>] Graph[<color=#ff0000></color>] Object[<color=#ff0000></color>] : m");
}

TEST(TaskTreeTools, TextHelpers) {
  EXPECT_EQ(TaskTreeTools::SetRemoveColor("gone"), "<color=#00ff00>## gone</color>");
  EXPECT_EQ(TaskTreeTools::ToNumString(2048), "2.000K");
  EXPECT_EQ(TaskTreeTools::ToNumString(512), "512.000");
}

}  // namespace
