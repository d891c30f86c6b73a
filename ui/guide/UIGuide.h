#pragma once
// Guide arrows, the guide click area over a main-screen button, the shop /
// storage / map-list move-to guides, and tutorial tips over map items. The
// state lives here so the guides run headless; the tip panel draws the arrow
// and the click area from it, and the main screen answers the hooks.
//
// Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Hook.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "framework/Singleton.h"
#include "framework/core/EventManager.h"

class CSVTask_info;
namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

// The main-screen controls a guide can cover.
enum class GuideControl { None, BuildBtn, StoreBoxBtn, MapBtn, EnergyBtn, DiamondBtn };

class UIGuide : public Singleton<UIGuide> {
 public:
  static constexpr float kArrowCloseSeconds = 5.0f;

  // The arrow and the click area as the tip panel draws them.
  struct Arrow {
    float scale = 0;
    engine::Vector3 position;  // world
    float angle = 0;           // about z, degrees
  } arrow;
  struct ClickArea {
    float scale = 0;
    engine::Vector3 position;  // world
    engine::Vector2 size{150, 200};
  } click;
  GuideControl callBackTar = GuideControl::None;
  std::function<void()> TutorialTipCallBack;
  engine::RoutineHandle ArrowTipRoutine;

  // Where the arrow goes for a target at world `t`, pointing at it from the
  // side of the panel's centre: (x, y, angle).
  static engine::Vector3 GetTargetDirectionAnage(engine::Vector3 t, engine::Vector3 panelCentre, bool landscape);

  static void ShowArrowTips(GuideControl tar, bool isLoopShow);
  void ShowArrowTip(GuideControl tar, bool isLoopShow, bool isNeedAdaptTarScale);
  // Points at any world position (a card's use button).
  void ShowArrowAt(engine::Vector3 world, bool isLoopShow);
  static void ShowTutorialTips(int process_id, const CSVTask_info& taskInfo);
  void ShowTutorialTip(int process_id, const CSVTask_info& taskInfo);
  // False when no guide was prepared (no item row, no category, no control).
  bool MoveToShopOrStoreBoxItem(const CSVTask_info& taskInfo);
  void MoveToMapItem(int mapID);
  void ResetMoveToShopOrStoreBoxItem();
  void TaskGuideCallBack();
  void ResetArrowTip(const ZVK::EventArgs& args);
  void Listen(bool on);

  // The drawn arrow and click area (template 300102), laid under the tip
  // panel's root while it is open; they follow the state above.
  static constexpr int kGuideViewAsset = 300102;
  void AttachView(engine::Transform* parent);
  void DetachView();
  engine::SceneObject* View() const { return view_.Get(); }
  void SyncView();
  // A tutorial tip template under `parent` (the effect layer's root), kept
  // over the target map item until the target is tapped; false without one.
  bool ShowTutorialObjectOn(engine::Transform* parent, int assetId, int instanceId, int itemId);
  // JSON of the drawn arrow, click area and tutorial tips with their screen rectangles.
  std::string DumpShown() const;

  // The shop category (uiType 0 or 2) or storage category (uiType 1) that
  // holds an item: first by priority, ties to the later row.
  struct Category {
    int uiType = 0;
    int stuffID = 0;
  };
  static std::optional<Category> FindCategory(int itemId);
  // The control a category's guide covers; None for unmapped categories.
  static GuideControl ControlFor(const Category& c);

  // ---- answered by the main screen, the city and the shop screens
  struct ControlRect {
    engine::Vector3 position;
    engine::Vector2 size;
  };
  static inline engine::Hook<std::optional<ControlRect>(GuideControl c)> control{
      engine::Need::required, "UIGuide::control"};
  // Unset: the centre of the panel the guide's view stands on.
  static inline engine::Hook<engine::Vector3()> panelCentre{engine::Need::optional, "UIGuide::panelCentre"};
  static inline engine::Hook<bool(int uiId)> isOpen{engine::Need::required, "UIGuide::isOpen"};
  // Open the shop (uiType 0), build (2) or storage (1) screen, select the
  // category and move the card list to the item.
  static inline engine::Hook<void(int uiType, int stuffID, int itemId, bool autoFill, bool ban)> openShopAt{
      engine::Need::required, "UIGuide::openShopAt"};
  static inline engine::Hook<void(int mapID)> openMapAt{engine::Need::required, "UIGuide::openMapAt"};
  // The tutorial tip template over the target map item (by instance id when
  // above 0, else the first of the item id); false without the item.
  static inline engine::Hook<bool(int assetId, int instanceId, int itemId)> showTutorialObject{
      engine::Need::required, "UIGuide::showTutorialObject"};

 private:
  bool listening_ = false;
  engine::Ref<engine::SceneObject> view_;
  std::vector<engine::Ref<engine::SceneObject>> tips_;
  void FillUpgradeCost(const CSVTask_info& t);
  void SetClickOver(GuideControl c, bool adaptSize);
};
