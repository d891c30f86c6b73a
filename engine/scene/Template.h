#pragma once
// Object templates: a tree of nodes in JSON, instantiated into the scene.
//   {"name": "Panel", "active": true, "layer": 5, "tag": "Untagged",
//    "transform": {"position": [x,y,z], "rotation": [ex,ey,ez] | [x,y,z,w], "scale": [x,y,z]}
//    | "rect": {"anchorMin": [x,y], "anchorMax": [x,y], "pivot": [x,y],
//               "anchoredPosition": [x,y], "sizeDelta": [w,h], "z": 0,
//               "rotation": ..., "scale": ...},
//    "components": [{"type": "Registered Name", "enabled": true, ...fields}],
//    "children": [node, ...]}
// "layer" may also be a layer name. Everything but "name" is optional.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Ref.h"

namespace engine {

class SceneObject;
class Transform;

namespace detail {
struct TemplateData;
}

// Cheap to copy (shared, immutable).
class ObjectTemplate {
 public:
  ObjectTemplate() = default;

  // An invalid template (logged) on broken JSON or a node without a name.
  static ObjectTemplate FromJsonText(std::string_view text, std::string sourceName = "template");
  static ObjectTemplate FromFile(const std::filesystem::path& path);

  bool IsValid() const { return static_cast<bool>(data_); }
  explicit operator bool() const { return IsValid(); }
  // The root node's name.
  const std::string& Name() const;
  const std::string& SourceName() const;

 private:
  friend Ref<SceneObject> Instantiate(const ObjectTemplate&, Transform*);
  friend struct detail::TemplateData;
  std::shared_ptr<const detail::TemplateData> data_;
};

// Builds the whole tree under parent (a root of the active scene when null),
// keeping the template's local values. Every component reads its fields once
// all nodes exist; then Awake/OnEnable run for the active ones. The instance
// keeps the template's name. Null (logged) for an invalid template.
Ref<SceneObject> Instantiate(const ObjectTemplate& tmpl, Transform* parent = nullptr);

}  // namespace engine
