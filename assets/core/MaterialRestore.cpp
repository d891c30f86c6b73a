/*
 * Keeps one material snapshot per template key, shared by the instances with that key, and copies
 * its shaders and properties back when an instance is recycled. Init finds the key through the
 * pool manager and takes a reference; Recycled resolves the snapshot's paths to renderers once and
 * then restores; OnDestroy gives the reference back. Released snapshots stay in the map until
 * UnloadIdleTemplateData moves the unreferenced ones to a reuse pool. An instance holds a plain
 * pointer into its snapshot, which the reference count keeps valid.
 */
#include "assets/core/MaterialRestore.h"

#include "assets/core/AssetManager.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace ZVK {

ENGINE_REGISTER_COMPONENT(MaterialRestore)

namespace {

// Snapshots per template, and released snapshots kept for reuse. Main thread only.
std::map<std::string, std::unique_ptr<MaterialRestore::TemplateData>>& Snapshots() {
  static std::map<std::string, std::unique_ptr<MaterialRestore::TemplateData>> m;
  return m;
}
std::vector<std::unique_ptr<MaterialRestore::TemplateData>>& ReusePool() {
  static std::vector<std::unique_ptr<MaterialRestore::TemplateData>> v;
  return v;
}

}  // namespace

std::string MaterialRestore::TemplateKey(const engine::ObjectTemplate& tmpl) {
  // The line feed keeps the two parts apart: source "ab" with name "c" and source "a" with name
  // "bc" would otherwise give the same key.
  return tmpl.SourceName() + "\n" + tmpl.Name();
}

void MaterialRestore::Init() {
  if (inited) return;
  PoolManager* pool = AssetManager::Instance().poolManager();
  const engine::ObjectTemplate* tmpl = pool ? pool->GetTemplate(GetSceneObject().Self()) : nullptr;
  if (!tmpl || !tmpl->IsValid()) return;  // not made by the asset manager (yet): nothing to restore
  template_id = TemplateKey(*tmpl);
  template_material_dict = NewTemplateMaterial(GetSceneObject(), template_id);
  inited = true;
}

void MaterialRestore::OnDestroy() {
  // Only an instance that took a reference gives one back; clearing inited keeps a second call
  // from lowering the count for others.
  if (inited) ReleaseTemplateMaterial(template_id);
  inited = false;
}

const MaterialRestore::MaterialMap* MaterialRestore::NewTemplateMaterial(engine::SceneObject& source,
                                                                         const std::string& templateId) {
  auto& snapshots = Snapshots();
  auto it = snapshots.find(templateId);
  if (it == snapshots.end()) {
    auto data = RequireTemplateData();
    CreateTemplateMaterial(source, data->template_material);
    it = snapshots.emplace(templateId, std::move(data)).first;
  }
  it->second->ref_count++;
  it->second->last_use_time = engine::Time::realtimeSinceStartup();
  return &it->second->template_material;
}

void MaterialRestore::CreateTemplateMaterial(engine::SceneObject& root, MaterialMap& map) {
  map.clear();
  for (engine::MaterialSlot* r : root.LocateAllInTree<engine::MaterialSlot>(true)) {
    auto* c = dynamic_cast<engine::Component*>(r);
    auto material = r->sharedMaterial();
    if (!c || !material) continue;
    map[GetHierarchyPath(root, c->GetSceneObject())] = material;  // a later renderer at the same path wins
  }
}

std::unique_ptr<MaterialRestore::TemplateData> MaterialRestore::RequireTemplateData() {
  auto& pool = ReusePool();
  if (pool.empty()) return std::make_unique<TemplateData>();
  auto data = std::move(pool.back());
  pool.pop_back();
  return data;
}

void MaterialRestore::CollectTemplateData(std::unique_ptr<TemplateData> data) {
  if (!data) return;
  data->ref_count = 0;
  data->last_use_time = 0;
  // Emptying the map drops its share in the materials, which would otherwise stay alive in the
  // pool.
  data->template_material.clear();
  ReusePool().push_back(std::move(data));
}

void MaterialRestore::ReleaseTemplateMaterial(const std::string& templateId) {
  auto& snapshots = Snapshots();
  auto it = snapshots.find(templateId);
  // At zero the snapshot is kept, so the next instance with this key can share it without a new
  // one being built.
  if (it != snapshots.end() && it->second->ref_count > 0) it->second->ref_count--;
}

void MaterialRestore::UnloadIdleTemplateData() {
  auto& snapshots = Snapshots();
  for (auto it = snapshots.begin(); it != snapshots.end();) {
    if (it->second->ref_count <= 0) {
      // Moving the data out leaves a null pointer in the node, which is erased right after; erase
      // returns the next position, so no entry is stepped over.
      CollectTemplateData(std::move(it->second));
      it = snapshots.erase(it);
    } else {
      ++it;
    }
  }
}

const MaterialRestore::TemplateData* MaterialRestore::FindTemplateData(const std::string& templateId) {
  auto& snapshots = Snapshots();
  auto it = snapshots.find(templateId);
  return it == snapshots.end() ? nullptr : it->second.get();
}

std::string MaterialRestore::GetHierarchyPath(const engine::SceneObject& root, const engine::SceneObject& target) {
  std::string path;
  const engine::Transform* rootT = &root.GetTransform();
  // Builds the path from the target upwards, putting each name in front: Arm below Body below the
  // root gives "Arm", then "Body/Arm". The root's own name is left out, so the root itself gives
  // an empty path.
  for (const engine::Transform* t = &target.GetTransform(); t && t != rootT; t = t->Parent()) {
    const std::string& name = t->GetSceneObject().Name();
    if (name.empty()) continue;
    path = path.empty() ? name : name + "/" + path;
  }
  return path;
}

void MaterialRestore::CacheRenderer() {
  if (!template_material_dict || cache_built) return;
  // Set before the search, so paths that find no renderer are not looked for again. Without a
  // snapshot the flag stays clear.
  cache_built = true;
  for (const auto& [path, material] : *template_material_dict) {
    engine::SceneObject* node = path.empty() ? &GetSceneObject() : GetSceneObject().Find(path);
    if (!node) continue;
    for (auto& c : node->Components()) {
      if (dynamic_cast<engine::MaterialSlot*>(c.get()) && !c->IsDestroyed()) {
        cache_renderer[path] = engine::Ref<engine::Component>(c.get());
        break;
      }
    }
  }
}

void MaterialRestore::Recycled() {
  if (!inited) return;
  CacheRenderer();
  for (auto& [path, ref] : cache_renderer) {
    engine::Component* c = ref.Get();
    auto* renderer = dynamic_cast<engine::MaterialSlot*>(c);
    if (!renderer) continue;
    auto snap = template_material_dict->find(path);
    if (snap == template_material_dict->end() || !snap->second) continue;
    const auto& original = snap->second;
    auto current = renderer->sharedMaterial();
    // A renderer still on the snapshot's own material needs no restoring; it would be copied onto
    // itself.
    if (!current || current == original) continue;
    // The shader goes first, so the properties are written to a material already on the shader
    // they belong to.
    if (current->shader() != original->shader()) current->SetShader(original->shader());
    current->CopyPropertiesFromMaterial(*original);
  }
}

}  // namespace ZVK
