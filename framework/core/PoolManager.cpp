/*
 * Parks scene objects in one stack per object name and hands the top one back. ReturnToPool tests
 * the object, runs its Recycled hooks, moves it under the root and pushes it; GetFromPool pops,
 * detaches and then runs the RecycleInit hooks. The dictionary holds stacks with something in
 * them, and emptied ones wait in m_PoolGoStack for the next new name. Recorded templates keep
 * unlike objects of one name out of the same stack.
 */
#include "framework/core/PoolManager.h"

#include "engine/device/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace ZVK {

PoolManager::PoolManager() { m_TempRecycleList.reserve(64); }

PoolManager::~PoolManager() = default;

void PoolManager::Init() {
  if (m_PoolGo) return;
  m_PoolGo = engine::SceneObject::Create(RootName);
  if (m_PoolGo) m_PoolGo->SetActive(false);
}

void PoolManager::DoDestroy() {
  m_CacheGoDict.clear();
  m_TemplateMap.clear();
  if (engine::SceneObject* root = m_PoolGo.Get()) engine::Destroy(*root);
  m_PoolGo.Reset();
}

PoolManager::GoRef PoolManager::GetFromPool(const std::string& key) {
  auto it = m_CacheGoDict.find(key);
  if (it == m_CacheGoDict.end() || it->second->Empty()) return {};
  GoRef go = it->second->Pop();
  // The move must come before the erase, which would otherwise destroy the stack together with its
  // entry.
  if (it->second->Empty()) {
    m_PoolGoStack.push_back(std::move(it->second));
    m_CacheGoDict.erase(it);
  }
  // An empty result need not mean the stack is used up: the next call tries the object below.
  if (!go || go->IsDestroyed()) {
    RemoveFromTemplateMap(go);
    return {};
  }
  go->GetTransform().SetParent(nullptr);
  CallRecycleInterface(*go, true);
  return go;
}

bool PoolManager::ReturnToPool(GoRef go) {
  engine::SceneObject* obj = go.Get();
  if (obj == nullptr) return false;
  if (obj->IsDestroyed() || obj->IsDestroyPending()) {
    engine::Debug::LogWarning("PoolManager: an object being destroyed is not pooled: " + obj->Name());
    return false;
  }
  if (!m_PoolGo) {
    // No pool in this scene (yet): the object cannot be parked.
    engine::Destroy(*obj);
    Init();
    return false;
  }
  // A parked object returned again ends here with true, so the Contains test below catches one
  // that was moved elsewhere while its stack still held it.
  if (obj->GetTransform().Parent() == &m_PoolGo->GetTransform()) return true;

  const std::string& name = obj->Name();
  auto it = m_CacheGoDict.find(name);
  if (it != m_CacheGoDict.end()) {
    GoStack& stack = *it->second;
    if (stack.Contains(go)) {
      engine::Debug::LogError("PoolManager: 重复回收 " + name);
      return false;
    }
    if (!stack.Empty()) {
      const engine::ObjectTemplate* top = GetTemplate(stack.Peek());
      const engine::ObjectTemplate* mine = GetTemplate(go);
      // Unless both objects have a recorded template there is nothing to compare, and the object
      // is let in.
      if (top && mine && !SameTemplate(*top, *mine)) {
        engine::Debug::LogError("PoolManager: 对象缓存池出错！两个不同的模板产生了同名对象: " + name);
        return false;
      }
    }
  }

  CallRecycleInterface(*obj, false);
  // A Recycled hook may have destroyed the object or the root.
  if (!go || obj->IsDestroyPending() || !m_PoolGo) return false;
  obj->GetTransform().SetParent(&m_PoolGo->GetTransform());

  // A hook may itself have taken or returned objects and so erased or added entries, so the
  // iterator from before the hooks cannot be used.
  it = m_CacheGoDict.find(name);
  if (it == m_CacheGoDict.end()) {
    std::unique_ptr<GoStack> stack;
    if (!m_PoolGoStack.empty()) {
      stack = std::move(m_PoolGoStack.back());
      m_PoolGoStack.pop_back();
    } else {
      stack = std::make_unique<GoStack>();
    }
    it = m_CacheGoDict.emplace(name, std::move(stack)).first;
  }
  it->second->Push(go);
  return true;
}

bool PoolManager::CallRecycleInterface(engine::SceneObject& go, bool init) {
  // Take the scratch list out, so a hook that pools another object gets its own.
  auto list = std::move(m_TempRecycleList);
  list.clear();
  for (IRecycle* r : go.LocateAllInTree<IRecycle>(true))
    list.emplace_back(r, engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(r)));
  // Taken before the hooks run: it tells that components were found, even if a hook then destroys
  // some of them.
  const bool any = !list.empty();
  for (auto& [r, owner] : list) {
    if (!owner) continue;  // destroyed by an earlier hook
    if (init)
      r->RecycleInit();
    else
      r->Recycled();
  }
  list.clear();
  // A nested call may have put its own list back by now; the larger buffer stays for the next
  // call.
  if (list.capacity() >= m_TempRecycleList.capacity()) m_TempRecycleList = std::move(list);
  return any;
}

void PoolManager::AddToTemplateMap(const GoRef& go, engine::ObjectTemplate tmpl) {
  if (go.Key() == 0) return;
  m_TemplateMap[go] = std::move(tmpl);
}

void PoolManager::RemoveFromTemplateMap(const GoRef& go) { m_TemplateMap.erase(go); }

const engine::ObjectTemplate* PoolManager::GetTemplate(const GoRef& go) const {
  auto it = m_TemplateMap.find(go);
  return it == m_TemplateMap.end() ? nullptr : &it->second;
}

std::size_t PoolManager::PooledCount(const std::string& key) const {
  auto it = m_CacheGoDict.find(key);
  return it == m_CacheGoDict.end() ? 0 : it->second->Count();
}

bool PoolManager::SameTemplate(const engine::ObjectTemplate& a, const engine::ObjectTemplate& b) {
  // Two invalid templates count as the same, one valid and one invalid as different.
  if (!a.IsValid() || !b.IsValid()) return a.IsValid() == b.IsValid();
  return a.SourceName() == b.SourceName() && a.Name() == b.Name();
}

}  // namespace ZVK
