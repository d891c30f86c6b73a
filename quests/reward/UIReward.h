#pragma once
// The reward popup (panel 100026): a level-up page with the new level, or the
// rewards at once. It only shows the rewards it is given; it credits nothing.
// This holds what the popup shows; the panel's widgets mirror it.
#include <optional>
#include <string>

#include "tables/CSVManager.h"
#include "engine/core/Hook.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "framework/Singleton.h"
#include "ui/manager/UIWidgetTable.h"

class UIWidgetBinds;
namespace engine {
class SceneObject;
}

class UIReward : public Singleton<UIReward> {
 public:
  // Type 0: the level-up page first; other types: the rewards at once.
  void Init(int type, const std::optional<IntDict>& _rewards, const std::string& title);
  // The level-up page's continue: on to the rewards.
  void ShowReward();

  // Lets the player data store open and fill the popup at a level-up, for as
  // long as the token is kept.
  [[nodiscard]] static engine::HookToken RegisterScreen();

  struct View {
    int type = -1;
    std::string title;
    int level = 0;               // the level-up page's level
    bool firstPage = false;      // the level-up page is showing
    bool continueShown = false;  // its continue button
    bool rewardsShown = false;   // the rewards page
    IntDict rewards;
  };
  const View& GetView() const { return view; }

  // Panel 100026's binding: the open panel mirrors the view.
  [[nodiscard]] static engine::HookToken RegisterPanel();
  static const UIScreenWidgets& Widgets();
  void DoStart(UIWidgetBinds* binds);
  void DoClose();
  void ExitUI();

  // Where reward icon k of n sits under "ReawrdRoot": four a row.
  static engine::Vector3 GridPosition(int k, int n);
  static constexpr int kRewardIconAsset = 300022;
  // The icons shown for the current rewards page.
  std::size_t IconCount() const { return icons.size(); }

 private:
  void Mirror();
  void PlaceIcons();
  void ClearIcons();
  // The rewards page, its banner and the exit button at scale 0, no icons.
  void HideRewardsPage();
  View view;
  engine::Ref<UIWidgetBinds> mono;
  std::vector<engine::Ref<engine::SceneObject>> icons;
  std::vector<engine::SequenceRef> sequences;  // the icons' pops and the exit's
};
