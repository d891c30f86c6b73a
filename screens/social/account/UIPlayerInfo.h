#pragma once
// The profile screen (UI 100028): level, role name and head icon; the rename
// panel (the rename rule, charged on the server's yes) and the icon picker
// over every player icon row. The server's answers come back through the
// login hub's refresh events (200010, 2999001).
//
// Main thread only.
#include <vector>

#include "engine/core/Hook.h"
#include "engine/scene/Ref.h"
#include "framework/Singleton.h"
#include "screens/ScreenDecls.h"
#include "ui/core/EventUtil.h"
#include "ui/manager/UIWidgetTable.h"

class UIPlayerInfo : public Singleton<UIPlayerInfo> {
 public:
  static constexpr int kUIType = 100028;

  engine::Ref<engine::Button> ExitBtn, ExitBtnBG, IconBtn, NameBtn, ConfirmChangeNameBtn, CancelChangeNameBtn,
      ChangeIconSaveBtn, ChangeIconExitBtn;
  engine::Ref<engine::Image> Icon;
  engine::Ref<engine::Text> PlayerLevel, PlayerName;
  engine::Ref<engine::InputField> ChangeNameField;
  engine::Ref<engine::SceneObject> ChangeNamePanel, ChangeIconPanel, ChangeIconScrollView, BlackMask;

  std::vector<engine::Ref<engine::SceneObject>> tempIconObjs;
  int ChangeIconID = -1;

  static const UIScreenWidgets& Widgets();

  void DoStart(UIWidgetBinds* view);
  void OnEventListen();
  void InitDone();
  void DoUpdate(int ms);
  void DoClose();
  bool HasView() const { return static_cast<bool>(mono); }

  void Init();
  void ExitUI();
  void ChangeIcon();
  void ChangeName();
  void CancelChangeName();
  void ConfirmChangeName();
  void ExitChangeIcon();
  void SaveChangeIcon();
  void RefreshIcon();
  void RefreshName();
  void RefreshPlayerIcon(const ZVK::EventArgs& args);

 private:
  engine::Ref<UIWidgetBinds> mono;
  std::vector<UndoAction> listeners_;
};
