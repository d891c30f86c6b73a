#pragma once
// The three card-list screens: the shop and build catalogue (UI 100013), the
// storage box (100014) and the map list (100018). Each is a view that binds
// and wires, and a control that builds its model, tab bar and card list and
// keeps its tutorial bans; the cards do the buying and placing.
//
// Main thread only.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Hook.h"
#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "framework/Singleton.h"
#include "framework/core/EventManager.h"
#include "screens/ScreenDecls.h"
#include "screens/ScreenView.h"
#include "ui/manager/UIWidgetTable.h"

class InfiniteScrollView;
class ScrollViewTypeBtn;
class UIShopModel;
class UIStoreBoxModel;
class UIMapModel;

// The tab bar above a card list (shared by the shop and the storage box).
struct TabBar {
  engine::Ref<engine::SceneObject> SVTypeBtnContainer, TypeBtnScrollView, mask;
  std::map<int, engine::Ref<ScrollViewTypeBtn>> ScrollViewTypeBtns;
  engine::TweenRef pendingRotate;

  struct Tab {
    int id;
    std::string name, path;
  };
  // Pooled tab buttons under the container; the first one made becomes `current` when it is empty.
  void Build(const std::vector<Tab>& tabs, engine::Ref<ScrollViewTypeBtn>& current);
  void Recycle();
  // The layout at opening and on rotation (viewport widths by orientation).
  void Layout(bool landscape, float landscapeWidth, float portraitWidth, bool rotated, std::optional<float> viewportX);
  void SetBans(const std::function<bool(int id)>& banned);
  ScrollViewTypeBtn* Find(int id) const;
  // The button of `id` becomes `current` (the old one shrinks back); null when the bar has none.
  ScrollViewTypeBtn* Select(int id, engine::Ref<ScrollViewTypeBtn>& current);
  // The bar's widgets on the screen's panel.
  void Bind(UIWidgetBinds* view);

  // A screen's viewport widths by orientation, and where its viewport starts.
  struct Widths {
    float landscape = 0, portrait = 0;
    std::optional<float> viewportX;
  };
};

// The shop's and the storage box's view: the tab bar above the card list,
// laid out by the view's kTabWidths at opening and on each turn of the screen.
template <class View, class Control>
class TabbedView : public ScreenView<View, Control> {
 public:
  TabBar tabs;

  // The control starts on the view, then the tabs are laid out.
  void InitDone() {
    if (!this->mono) return;
    Control::Instance().Init(static_cast<View&>(*this));
    TypeBtnScrollViewControl();
  }
  void TypeBtnScrollViewControl() { LayoutTabs(UserData::isHorizontal, false); }
  void LayoutTabs(bool landscape, bool rotated) {
    tabs.Layout(landscape, View::kTabWidths.landscape, View::kTabWidths.portrait, rotated, View::kTabWidths.viewportX);
  }
};

class UIShopControl;

class UIShop : public TabbedView<UIShop, UIShopControl> {
 public:
  static constexpr int kUIType = 100013;
  static constexpr TabBar::Widths kTabWidths{1461, 845, std::nullopt};
  engine::Ref<engine::Button> ExitBtn;

  static const UIScreenWidgets& Widgets();
  void Bind(UIWidgetBinds* view);
  void OnEventListen();
};

class UIShopControl : public Singleton<UIShopControl> {
 public:
  UIShop* ui = nullptr;
  UIShopModel* data = nullptr;
  engine::Ref<InfiniteScrollView> scrollView;
  bool ban_exit = false;

  void Init(UIShop& view);
  void DestoryInstance();
  void InitScrollViewTypeBtn();
  void ExitUI();
  void ExitUI(bool isforce);
  void EnforceChangeScrollViewTypeBtn(int btnID);
  void BlockBroadcast(const ZVK::EventArgs& args);
  void ReactScreenRotate(const ZVK::EventArgs& args);
  // The list control refills its live cards (after a purchase).
  void RefillCards();

 private:
  bool listening_ = false;
};

class UIStoreBoxControl;

class UIStoreBox : public TabbedView<UIStoreBox, UIStoreBoxControl> {
 public:
  static constexpr int kUIType = 100014;
  static constexpr TabBar::Widths kTabWidths{850, 505, -373};
  engine::Ref<engine::Button> ExitBtn, UpdateBtn;
  engine::Ref<engine::Text> Volume;
  engine::Ref<engine::SceneObject> UpdateBtnEffect;
  std::string GrayEffect;
  // The button's own colour; the grey look also tints it, as our renderer draws no materials.
  engine::Color UpdateBtnColor = engine::Color::white();

  static const UIScreenWidgets& Widgets();
  void Bind(UIWidgetBinds* view);
  void OnEventListen();
  void RefreshVolume();
  // The volume text: used / capacity, coloured when storage is near full.
  static std::string VolumeText(int used, int capacity, bool nearFull, const std::string& colour);
};

class UIStoreBoxControl : public Singleton<UIStoreBoxControl> {
 public:
  UIStoreBox* ui = nullptr;
  UIStoreBoxModel* data = nullptr;
  engine::Ref<InfiniteScrollView> scrollView;
  bool ban_exit = false;
  bool ban_search = false;
  int CurStoreBoxCanUpdate = 1012;
  // Run by the building screen when it is left through its exit, once: the
  // storage box reopens on the category it was left from.
  static inline std::function<void()> buildingExitAction;

  void Init(UIStoreBox& view);
  void DestoryInstance();
  void ExitUI();
  void UpdateStoreBox();
  void CheckStoreBoxCanUpdate(int id);
  void ChangeUpdateBtnState(int state);
  void EnforceChangeScrollViewTypeBtn(int btnID);
  void QuickGuide(int id);
  void RefreshVolume(const ZVK::EventArgs& args);
  void BlockBroadcast(const ZVK::EventArgs& args);
  void ReactScreenRotate(const ZVK::EventArgs& args);
  // 1 when the storehouse of that item id stands on the map and may be upgraded now, else 1012.
  static int UpgradeState(int storeHouseItemId);

 private:
  bool listening_ = false;
};

class UIMapControl;

class UIMap : public ScreenView<UIMap, UIMapControl> {
 public:
  static constexpr int kUIType = 100018;
  engine::Ref<engine::Button> ExitBtn;

  static const UIScreenWidgets& Widgets();
  void Bind(UIWidgetBinds* view);
  void OnEventListen();
  void InitDone();
};

class UIMapControl : public Singleton<UIMapControl> {
 public:
  UIMap* ui = nullptr;
  UIMapModel* data = nullptr;
  engine::Ref<InfiniteScrollView> scrollView;

  void Init(UIMap& view);
  void ExitUI();
  void DestoryInstance();
};

namespace catalogue {
// The screens, the card components, the guide's and the main screen's calls
// into the catalogue, the payment gate and the state dump "catalogue".
[[nodiscard]] std::vector<engine::HookToken> RegisterCatalogueScreens();
// The guide's follow-up: open the screen of uiType (0 shop, 2 build, 1 storage),
// select the category and move the card list to the item.
void OpenAt(int uiType, int stuffID, int itemId, bool autoFill, bool ban);
std::string DumpShown();
}  // namespace catalogue
