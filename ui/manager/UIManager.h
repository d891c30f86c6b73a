#pragma once
// Owner of every panel on screen: opens a panel from its template by UI id
// under the UI root's main canvas, keeps the open panels and their layers,
// closes one or all of them, and ticks the open panels every frame.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "framework/core/SingletonBehaviour.h"
#include "ui/manager/UIBase.h"
#include "ui/manager/UIRow.h"

// The UI root (asset 101): the persistent object holding the main canvas.
class UIRoot : public engine::Component {
 public:
  void Awake() override;
  void ReadFields(const engine::FieldReader& fields) override;
  engine::SceneObject* GetCanvas() const { return ui_canvas_main_front.Get(); }

  engine::Ref<engine::SceneObject> ui_canvas_main_front;
};

class UIManager : public SingletonBehaviour<UIManager> {
 public:
  enum UICloseType { Normal = 0, StateTransform = 1, ForceClose = 2 };

  // What the manager needs of the asset and table layers: the ui row of an
  // id (only when its assets row exists too), the template asset of an id,
  // and the UI root object.
  struct Services {
    std::function<std::optional<UIRow>(int)> row;
    std::function<engine::ObjectTemplate(int)> loadTemplate;
    std::function<engine::Ref<engine::SceneObject>()> createRoot;
  };
  static Services& GetServices();
  static std::optional<UIRow> FindRow(int id);
  // The live panel manager, without creating one.
  static UIManager* Find();

  // Null when a panel of that id is open already, or on failure.
  UIWidgetBinds* OpenUI(int type);
  UIWidgetBinds* InitUI(int type);
  engine::ObjectTemplate GetUITemplate(int type);
  void CloseUI(int type);
  void CloseAllUI(UICloseType type, const std::vector<int>* ex_list = nullptr);
  bool IsHasUI(int type) const;
  UIBase* GetUIByType(int type) const;
  UIBase* GetTopUI() const;
  void CloseTopUI();

  // Called by a panel as it closes.
  void Remove(UIBase* panel);

  UIRoot* Root();
  bool IsPause = false;
  void SetPause(bool pause) { IsPause = pause; }

  std::size_t OpenCount() const { return ui_list.size(); }
  std::size_t CacheCount() const { return ui_cache_list.size(); }
  static constexpr std::size_t CACHE_UI_COUNT = 5;

  void Awake() override;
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
  void CheckCacheUI();
  void CloseCacheUI() { ui_cache_list.clear(); }
  void OnSceneUnloaded();
  void HookSceneUnloaded();

  engine::Ref<engine::SceneObject> rootGo;
  engine::Ref<UIRoot> root;
  std::vector<engine::Ref<UIBase>> ui_list;
  std::vector<engine::Ref<UIBase>> stack_ui_list;
  std::vector<engine::Ref<UIBase>> ex_stack_ui_list;
  std::map<int, std::vector<engine::Ref<UIBase>>> ui_layer_list_dic;
  std::vector<CacheInfo> ui_cache_list;
  std::uint64_t sceneUnloadedHook = 0;
};
