#pragma once
// A component a template may carry: it remembers, once per template, which
// material each renderer had, and when its instance goes back to the pool it puts
// the template's shader and properties back onto the instance's materials, so
// tints and effects applied during one use do not carry over to the next.
//
// The snapshot of a template is taken from the template itself, never from an
// instance: an instance may already wear a tint or another shader when it
// binds, and a snapshot of that would be copied onto the template's own
// material the next time an untouched instance goes back.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/Asset.h"
#include "engine/resources/MaterialSlot.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "framework/core/PoolManager.h"

namespace ZVK {

class MaterialRestore : public engine::Component, public IRecycle {
 public:
  using MaterialMap = std::map<std::string, std::shared_ptr<engine::Material>>;

  struct TemplateData {
    int ref_count = 0;
    float last_use_time = 0;
    MaterialMap template_material;
  };

  void Awake() override { Init(); }
  void OnDestroy() override;

  void Init();
  void RecycleInit() override {}
  void Recycled() override;
  void CacheRenderer();

  // The snapshot map of a template, made from the template's renderers when it has none.
  static const MaterialMap* NewTemplateMaterial(const engine::ObjectTemplate& tmpl, const std::string& templateId);
  // Fills `map` from the renderers of a fresh, never woken copy of the template.
  static void CreateTemplateMaterial(const engine::ObjectTemplate& tmpl, MaterialMap& map);
  static void CreateTemplateMaterial(engine::SceneObject& root, MaterialMap& map);
  static std::unique_ptr<TemplateData> RequireTemplateData();
  static void CollectTemplateData(std::unique_ptr<TemplateData> data);
  static void ReleaseTemplateMaterial(const std::string& templateId);
  static void UnloadIdleTemplateData();
  static std::string GetHierarchyPath(const engine::SceneObject& root, const engine::SceneObject& target);
  // Identity of a template: its source and its root name.
  static std::string TemplateKey(const engine::ObjectTemplate& tmpl);
  static const TemplateData* FindTemplateData(const std::string& templateId);

  bool inited = false;
  std::string template_id;
  const MaterialMap* template_material_dict = nullptr;
  std::map<std::string, engine::Ref<engine::Component>> cache_renderer;
  bool cache_built = false;
};

}  // namespace ZVK
