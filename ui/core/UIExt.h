#pragma once
// Layers of a whole subtree, and a string-keyed dispatcher nothing registers with yet.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

class UIExt {
 public:
  // Sets obj and every descendant to the layer; with skipSci an object tagged
  // "SCI" keeps its whole subtree unchanged.
  static void SetLayer(engine::SceneObject* obj, int layer, bool skipSci = false);
  static void SetLayer(engine::SceneObject* obj, const std::string& layerName, bool skipSci = false);
  // The same, but objects with a particle system get layerParticles.
  static void SetLayer(engine::SceneObject* obj, int layer, int layerParticles, bool skipSci);
};

class UIDispatcher {
 public:
  using OnActionHandler = std::function<void(const std::vector<std::string>*)>;
  static UIDispatcher& Instance();
  // Returns the handler's id for RemoveEventListener.
  int AddEventListener(const std::string& key, OnActionHandler handler);
  void RemoveEventListener(const std::string& key, int id);
  void Dispatch(const std::string& key, const std::vector<std::string>& args);
  void Dispatch(const std::string& key);
  void Dispose() {}

 private:
  std::map<std::string, std::vector<std::pair<int, OnActionHandler>>> dic;
  int next = 0;
};
