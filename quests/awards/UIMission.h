#pragma once
// The daily missions screen (UI 100034): one row per mission with its wanted
// resources (coloured counts, a find button each), its rewards and the claim
// button.
//
// Main thread only.
#include <memory>
#include <string>

#include "engine/core/Hook.h"
#include "engine/scene/Ref.h"
#include "framework/Singleton.h"
#include "ui/manager/UIWidgetTable.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine
struct MissionData;
class UIWidgetBinds;

class UIMission : public Singleton<UIMission> {
 public:
  static constexpr int kMissionRowAsset = 300050;
  static constexpr int kSlots = 3;

  engine::Ref<engine::Button> ExitBtn;
  engine::Ref<engine::SceneObject> SVTypeBtnContainer, TypeBtnScrollView;

  static const UIScreenWidgets& Widgets();
  [[nodiscard]] static engine::HookToken RegisterScreen();
  void DoStart(UIWidgetBinds* view);
  void OnEventListen();
  void InitDone() { RefreshMission(); }
  void DoClose() { mono = {}; }
  void RefreshMission();
  void ExitUI();
  // "<color=#FF3B3B>3</color>/5" below the wanted count, green from it on.
  static std::string CountText(int delivered, int wanted);
  static std::string ClaimCaption(int state);

 private:
  void InitRow(engine::SceneObject& row, const std::shared_ptr<MissionData>& m);
  void RefreshButton(engine::SceneObject& row, const std::shared_ptr<MissionData>& m);
  engine::Ref<UIWidgetBinds> mono;
};
