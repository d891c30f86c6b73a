#pragma once
// The scene-object pool: instantiated objects no longer shown are parked under
// one inactive root, grouped by object name, and handed out again instead of
// instantiating their templates anew. The root lives in the current scene and
// goes with it. Main thread only.
//
// Every check runs before anything changes: a refused return leaves the
// object, its hooks and the pool exactly as they were, and a destroyed object
// is never parked.
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "framework/core/HashStack.h"

namespace ZVK {

// Implemented by components of pooled objects that reset themselves.
class IRecycle {
 public:
  virtual ~IRecycle() = default;
  // The object is taken out of the pool.
  virtual void RecycleInit() = 0;
  // The object goes into the pool.
  virtual void Recycled() = 0;
};

class PoolManager {
 public:
  using GoRef = engine::Ref<engine::SceneObject>;
  using GoStack = HashStack<GoRef, engine::RefHash, engine::RefKeyEqual>;

  static constexpr const char* RootName = "PoolManager";

  PoolManager();
  ~PoolManager();
  PoolManager(const PoolManager&) = delete;
  PoolManager& operator=(const PoolManager&) = delete;

  // Creates the inactive root when it does not exist (after a scene load).
  void Init();
  // Forgets names and templates and destroys the root with every parked object.
  void DoDestroy();

  // A parked object of that name, detached from the root with its recycle-init
  // hooks run; none when there is none (or the one on top was destroyed).
  GoRef GetFromPool(const std::string& key);

  // Parks the object under the root in the stack of its name after its
  // Recycled hooks ran. True when it is parked (or already was). Refused, with
  // an error line and nothing changed: a second return of an object its
  // stack already holds, and an object whose template differs from the one
  // of the object on top of its name's stack. Without a root the object is
  // destroyed and a new root made.
  bool ReturnToPool(GoRef go);

  // Runs RecycleInit (init) or Recycled on every IRecycle component of the
  // object and its children, inactive ones included; false when there is none.
  bool CallRecycleInterface(engine::SceneObject& go, bool init);

  void AddToTemplateMap(const GoRef& go, engine::ObjectTemplate tmpl);
  void RemoveFromTemplateMap(const GoRef& go);
  // The recorded template, or null.
  const engine::ObjectTemplate* GetTemplate(const GoRef& go) const;

  // Inspection for tools and tests.
  GoRef Root() const { return m_PoolGo; }
  std::size_t PooledCount(const std::string& key) const;

 private:
  static bool SameTemplate(const engine::ObjectTemplate& a, const engine::ObjectTemplate& b);

  GoRef m_PoolGo;
  std::unordered_map<std::string, std::unique_ptr<GoStack>> m_CacheGoDict;
  std::vector<std::unique_ptr<GoStack>> m_PoolGoStack;
  std::unordered_map<GoRef, engine::ObjectTemplate, engine::RefHash, engine::RefKeyEqual> m_TemplateMap;
  // Scratch list of the recycle calls, reused; each entry keeps its
  // component's handle so a hook that destroys another is noticed.
  std::vector<std::pair<IRecycle*, engine::Ref<engine::Component>>> m_TempRecycleList;
};

}  // namespace ZVK
