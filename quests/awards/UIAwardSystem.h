#pragma once
// The trophy and achievement screen (UI 100099): level trophies reached by
// the trophy score, claimed once each, and the achievement rows, on two
// tabs. Rows are pooled children of the lists, reused by count.
//
// Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Hook.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "framework/Singleton.h"
#include "framework/core/EventManager.h"
#include "ui/manager/UIWidgetTable.h"

namespace engine {
class Tween;
}

namespace engine {
class Button;
class ScrollRect;
class SceneObject;
class Text;
}  // namespace engine
class CSVTrophy_info;
class UIWidgetBinds;

// One trophy row as shown: computed from the row, the score and the level.
struct TrophyRowLook {
  std::string itemName;   // "未达成", "领取", "已领取"
  std::string rewardText;  // the level line
  std::string awardTrophy;
  std::string curTrophy;
  bool sliderShown = false;
  float sliderValue = 0;
  bool canOpen = false;    // reached
  bool claimable = false;  // reached, not claimed
  bool inProgress = false;

  static TrophyRowLook Of(const CSVTrophy_info& row, int score, int level, bool claimed);
};

class UIAwardSystem : public Singleton<UIAwardSystem> {
 public:
  static constexpr int kTrophyRowAsset = 300030;
  static constexpr int kAchieveRowAsset = 300051;

  engine::Ref<engine::SceneObject> Root, TrophyPanel, TrophyContent, AchievePanel, AchieveContent;
  engine::Ref<engine::Button> BackBtn, TrophyBtn, AchieveBtn;
  engine::Ref<engine::ScrollRect> ScrollView;
  engine::Ref<engine::Text> BuildingDes;
  int initIndex = -1;
  int curIndex = -1;
  int curType = -1;
  float scrollTarget = 0;
  // The list's glide to scrollTarget while it runs.
  std::shared_ptr<engine::Tween> scrollTween;

  static const UIScreenWidgets& Widgets();
  [[nodiscard]] static engine::HookToken RegisterScreen();

  void DoStart(UIWidgetBinds* view);
  void OnEventListen();
  void InitDone();
  void DoClose();
  void InitList(int type);
  void InitPosition();
  void RefreshTrophy();
  void RefreshAchieve();
  void ReactScreenRotate(const ZVK::EventArgs& args);
  // The claim button of the trophy row `id`.
  void OpenReward(int trophyId);

  // The main screen's trophy badge, refreshed when the screen closes.
  static inline engine::Hook<void()> refreshBadge{engine::Need::required, "UIAwardSystem::refreshBadge"};

 private:
  void FillTrophyRow(engine::SceneObject& row, const CSVTrophy_info& info);
  std::vector<engine::SceneObject*> MatchChildren(engine::SceneObject& content, std::size_t n, int asset);
  engine::Ref<UIWidgetBinds> mono;
  engine::RoutineHandle SreenRotateRoutine;
};
