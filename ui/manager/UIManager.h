#pragma once
// Owner of every panel on screen: opens a panel from its layout by UI id
// under the UI root's main canvas, keeps the open panels and their layers,
// re-bases their canvases' sorting orders, hides and restores panels around
// hide-other panels, shows the mask behind the top-most masked panel, plays
// the open and close motions, closes one or all of them, ticks the open
// panels every frame, and holds the lock that switches all UI input off.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/Hook.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "framework/core/SingletonBehaviour.h"
#include "ui/core/UISequence.h"
#include "ui/manager/UIBase.h"
#include "ui/manager/UIRow.h"

namespace engine {
class Canvas;
class CanvasScaler;
class EventSystem;
}  // namespace engine

// The UI root (asset 101): the persistent object holding the main canvas,
// its scaler and the input event system.
class UIRoot : public engine::Component {
 public:
  void Awake() override;
  void Start() override;
  void ReadFields(const engine::FieldReader& fields) override;
  engine::SceneObject* GetCanvas() const { return ui_canvas_main_front.Get(); }
  engine::Canvas* GetCanvasComponent() const { return canvas_main_front.Get(); }
  void ReactScreenRotate() {}

  engine::Ref<engine::SceneObject> ui_canvas_main_front;
  engine::Ref<engine::SceneObject> camera_canvas_main_front;
  engine::Ref<engine::Canvas> canvas_main_front;
  engine::Ref<engine::EventSystem> EventSystem;
  engine::Ref<engine::SceneObject> go_directional_light;
  engine::Ref<engine::CanvasScaler> canvascaler;
};

class UIManager : public SingletonBehaviour<UIManager> {
 public:
  enum UICloseType { Normal = 0, StateTransform = 1, ForceClose = 2 };
  enum EventSystemType { None = 0, OpenScene = 1, OpenDialog = 2 };

  // What the manager asks of the asset and table layers, installed by app/.
  struct Hooks {
    // The ui row of an id, only when its assets row exists too.
    engine::Hook<std::optional<UIRow>(int id)> row{engine::Need::required, "UIManager::Hooks::row"};
    // The layout (template) of an asset id: panels, and 102 the mask.
    engine::Hook<engine::ObjectTemplate(int id)> loadTemplate{engine::Need::required, "UIManager::Hooks::loadTemplate"};
    // A new UI root object (asset 101).
    engine::Hook<engine::Ref<engine::SceneObject>()> createRoot{engine::Need::required, "UIManager::Hooks::createRoot"};
    // The template of a dontDestroy panel stays loaded across scene loads.
    engine::Hook<void(int id)> keepTemplateLoaded{engine::Need::required, "UIManager::Hooks::keepTemplateLoaded"};
    // A clearAsset panel was destroyed: release its UI resources.
    engine::Hook<void(int id)> releaseUIResource{engine::Need::required, "UIManager::Hooks::releaseUIResource"};
    // An isClearSpriteCache panel closed: clear the asset and sprite caches at the frame's end.
    engine::Hook<void()> clearAssetCache{engine::Need::required, "UIManager::Hooks::clearAssetCache"};
  };
  static Hooks hooks;  // defined after the class, once the slots' initialisers are parsed

  static std::optional<UIRow> FindRow(int id);
  // The live panel manager, without creating one.
  static UIManager* Find();

  // Null when a panel of that id is open already, or on failure.
  UIWidgetBinds* OpenUI(int type);
  UIWidgetBinds* InitUI(int type);
  engine::ObjectTemplate GetUITemplate(int type);
  void CloseUI(int type);
  void CloseAllUI(UICloseType type, const std::vector<int>* ex_list = nullptr);
  void CheckCloseBlur();
  bool IsHasUI(int type) const;
  UIBase* GetUIByType(int type) const;
  UIBase* GetTopUI() const;
  UIBase* GetTopUIActived() const;
  void CloseTopUI();

  // The input lock.
  void StopUIEvent(EventSystemType type);
  void PlayUIEvent(bool isForce, EventSystemType type);
  void DoInitUIEvent();
  const std::vector<EventSystemType>& LockReasons() const { return eventSystems; }

  void AdjustAllUI(bool is_add_remove_ui);
  void ChangeLayerAndParent(engine::SceneObject* ui_go);
  void CloseDirectionalLight();
  void SetLayer(engine::SceneObject* obj);

  // Called by a panel as it closes.
  void Remove(UIBase* panel);
  // One open or close motion at a time each; fun runs when it ends (at once for
  // a close without a motion).
  void UIEffectMotion(bool isOpen, engine::Ref<engine::SceneObject> root, int type, std::function<void()> fun);

  UIRoot* Root();
  bool IsPause = false;
  void SetPause(bool pause) { IsPause = pause; }
  void DoInit() { DoInitUIEvent(); }

  // The open panels, oldest first (sorted by sibling index after each mask pass).
  const std::vector<UIBase*>& OpenPanels() const;
  std::vector<UIBase*> GetLayerUIList(int layer) const;
  std::size_t OpenCount() const { return ui_list.size(); }
  std::size_t CacheCount() const { return ui_cache_list.size(); }
  std::vector<int> CachedIds() const;
  static constexpr std::size_t CACHE_UI_COUNT = 5;
  static constexpr int kAutoResetLimit = 20000;

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  struct CacheInfo {
    engine::ObjectTemplate tmpl;
    int id = 0;
    float time = 0;
  };

  void Insert(UIBase* panel);
  void HideOtherUI(UIBase* panel);
  void ResumeAllUI();
  void MaskUI();
  void ResetCanvasOrder(const std::vector<engine::Ref<UIBase>>& list, int base);
  void RemoveUIFromLayer(UIBase* panel);
  void AdjustUIByCanvasOrder(int layer);
  void CheckCacheUI();
  void CloseCacheUI() { ui_cache_list.clear(); }
  void OnSceneUnloaded();
  void HookSceneUnloaded();
  void KillMotions();

  engine::Ref<engine::SceneObject> rootGo;
  engine::Ref<UIRoot> root;
  std::vector<engine::Ref<UIBase>> ui_list;
  std::vector<engine::Ref<UIBase>> stack_ui_list;
  std::vector<engine::Ref<UIBase>> ex_stack_ui_list;
  std::map<int, std::vector<engine::Ref<UIBase>>> ui_layer_list_dic;
  std::vector<CacheInfo> ui_cache_list;
  int directional_light_ref = 0;
  std::vector<EventSystemType> eventSystems;
  UISequenceRef uieffectSequence, uieffectSequence2;
  std::uint64_t sceneUnloadedHook = 0;
  mutable std::vector<UIBase*> openScratch_;
  std::vector<engine::Canvas*> canvasScratch_;
};
inline UIManager::Hooks UIManager::hooks;
