#pragma once
// Internal to engine_scene: parsed node trees of templates and scene files.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/FieldReader.h"

namespace engine {
class SceneObject;
class Transform;
}

namespace engine::detail {

struct ComponentDesc {
  std::string type;
  bool enabled = true;
  const nlohmann::json* fields = nullptr;  // the component's object in TemplateData::json
};

struct NodeDesc {
  std::string name;
  bool active = true;
  int layer = 0;
  std::string tag = "Untagged";
  bool rect = false;
  Vector3 position;
  Quaternion rotation;
  Vector3 scale{1, 1, 1};
  Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, anchoredPosition, sizeDelta{100, 100};
  std::vector<ComponentDesc> components;
  std::vector<NodeDesc> children;
};

struct TemplateData {
  std::string source;
  nlohmann::json json;
  std::vector<NodeDesc> roots;

  // Parses a node tree (one node) or a scene ({"objects": [...]} or [...]).
  // Null (logged) on any structural fault.
  static std::shared_ptr<TemplateData> Parse(std::string_view text, std::string source, bool scene);
};

// Finds nodes of one instantiation by path. In template mode "" is the root
// and the first segment names a child of it; in scene mode the first segment
// names a root.
class NodeResolver {
 public:
  NodeResolver(std::vector<SceneObject*> tops, bool sceneMode) : tops_(std::move(tops)), scene_(sceneMode) {}
  SceneObject* Resolve(std::string_view path) const;

 private:
  std::vector<SceneObject*> tops_;
  bool scene_;
};

// Builds every root of data under parent (or as roots of the active scene),
// reads the fields, then runs the lifecycle. Returns the built roots.
std::vector<SceneObject*> Build(const TemplateData& data, Transform* parent, bool sceneMode);

}  // namespace engine::detail
