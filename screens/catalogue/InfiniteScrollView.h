#pragma once
// The card list of the storage box (kind 0), the catalogue (1) and the map
// list (2): fills recycled cards from its screen's model, switches tabs,
// scrolls to a card for the guide and follows rotations. `Instance` is the
// most recently created list, through which screens and the guide reach it.
// The tab buttons above a list are ScrollViewTypeBtn.
//
// Main thread only.
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "framework/core/EventManager.h"
#include "screens/ScreenDecls.h"
#include "screens/catalogue/HorizontalCellList.h"

class ScrollViewItem;

class InfiniteScrollView : public engine::Component {
 public:
  static constexpr float kPitch = 380;
  static inline engine::Ref<InfiniteScrollView> Instance;

  int ScrollViewType = 1;
  engine::Ref<engine::SceneObject> Cotainer;
  engine::Ref<engine::CanvasGroup> cg;
  HorizontalCellList HorizontalScroll_1;
  std::vector<engine::Ref<ScrollViewItem>> Items;
  engine::RoutineHandle moveRoutine;
  engine::TweenRef moveTween;
  int cellAsset = 300060;

  void InitInfiniteScrollView();
  void InitScrollView();
  void StartScrollView() { InitScrollView(); }
  void ChangeScrollView(int id);
  // The shop opening on a tab other than the table's first: its list as the
  // opening built it, same-picture rows merged.
  void OpenOnTab(int id);
  void CheckItem();
  void MoveToItem(int uiType, int scrollviewType, int itemID, bool isFreeUseItem, bool isNeedBanCardOnClick);
  void MoveToMapItem(int itemID);
  void BanAllCardOnClick(bool isBan);
  void ReactScreenRotate(const ZVK::EventArgs& args);
  void NormalCallBack(engine::SceneObject& cell, int index);
  void Refill() { HorizontalScroll_1.RefillLive(); }
  // Scroll-to offset of a position, and whether the row moves for it.
  static float OffsetOf(int index) { return -index * kPitch; }
  static bool RowMoves(int index, bool landscape) { return index >= (landscape ? 7 : 4); }
  ScrollViewItem* CardNamed(int index) const;
  std::string DumpShown() const;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void LateUpdate() override;
  void ReadFields(const engine::FieldReader& fields) override;

 private:
  void Bind();
  void StartMove(int index, bool ban);
  engine::Routine MoveTo(int index, bool ban);
  bool bound_ = false;
  bool enabledOnce_ = false;
  bool listening_ = false;
};

class ScrollViewTypeBtn : public engine::Component {
 public:
  int id = -1;
  engine::Ref<engine::Button> btn;
  engine::Ref<engine::SceneObject> typeName;
  int scrollViewType = 1;
  std::string iconPath;
  engine::SequenceRef se;
  bool ban_function = false;

  void InitButton(int id, const std::string& btnName, const std::string& iconPath);
  void DefaultBtnInit();
  void ResetBtnScale();
  void BanInit() { ban_function = false; }
  void BanIntertable(bool result) { ban_function = result; }
  void OnClickInShop();
  void OnClickInStoreBox();
  bool BtnEffectControl(ScrollViewTypeBtn* oldBtn, int id);
  bool Selected() const { return selected_; }

  void OnDisable() override;

 private:
  void SetIcon(bool on);
  bool selected_ = false;
};
