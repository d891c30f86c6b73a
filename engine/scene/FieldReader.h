#pragma once
// Read-only view of one component's fields in a template or scene file.
// Values of the wrong type give the default and a warning. A field that names
// another node holds its path: "" is the template root, "A/B" the child B of
// its child A (in a scene, "A" is a root object of the scene).
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class SceneObject;
class Component;

namespace detail {
class NodeResolver;  // finds nodes of the file being instantiated by path
}

class FieldReader {
 public:
  FieldReader(const nlohmann::json& fields, const detail::NodeResolver* resolver, std::string context);

  bool Has(std::string_view key) const;
  bool IsNull(std::string_view key) const;

  int GetInt(std::string_view key, int fallback = 0) const;
  std::int64_t GetInt64(std::string_view key, std::int64_t fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  double GetDouble(std::string_view key, double fallback = 0.0) const;
  bool GetBool(std::string_view key, bool fallback = false) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  // [x, y], [x, y, z], [x, y, z, w]; missing trailing entries are 0.
  Vector2 GetVector2(std::string_view key, Vector2 fallback = {}) const;
  Vector3 GetVector3(std::string_view key, Vector3 fallback = {}) const;
  Vector4 GetVector4(std::string_view key, Vector4 fallback = {}) const;
  // [r, g, b] / [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
  Color GetColor(std::string_view key, Color fallback = Color::white()) const;
  // Euler degrees [x, y, z] or a quaternion [x, y, z, w].
  Quaternion GetRotation(std::string_view key, Quaternion fallback = Quaternion::identity()) const;
  std::vector<int> GetIntList(std::string_view key) const;
  std::vector<float> GetFloatList(std::string_view key) const;
  std::vector<std::string> GetStringList(std::string_view key) const;

  // Node references by path; null (logged) when the path names no node.
  SceneObject* GetNode(std::string_view key) const;
  std::vector<SceneObject*> GetNodeList(std::string_view key) const;
  // The first T on the referenced node.
  template <class T>
  T* Locate(std::string_view key) const;

  // Nested objects.
  FieldReader Child(std::string_view key) const;
  std::vector<FieldReader> Children(std::string_view key) const;

  // The raw JSON of these fields, for readers of their own formats.
  const nlohmann::json& Json() const { return *json_; }
  const std::string& Context() const { return context_; }

 private:
  const nlohmann::json* Find(std::string_view key) const;
  void Warn(std::string_view key, std::string_view expected) const;
  SceneObject* Resolve(const nlohmann::json& value, std::string_view key) const;

  const nlohmann::json* json_;
  const detail::NodeResolver* resolver_;
  std::string context_;
};

}  // namespace engine

#include "engine/scene/SceneObject.h"

template <class T>
T* engine::FieldReader::Locate(std::string_view key) const {
  SceneObject* node = GetNode(key);
  return node ? node->Locate<T>() : nullptr;
}
