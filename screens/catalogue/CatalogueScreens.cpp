/*
 * Runs the card-list screens from binding to teardown. A view binds its widgets and wires its
 * clicks, then starts its control, whose Init fills the model, builds the tabs where the screen
 * has them, and starts the shared card list. The highlighted tab lives in the model as
 * CurScrollViewBtn, and TabBar changes it through a reference. The shop and storage controls also
 * listen for rotation and tutorial events until DestoryInstance removes the listeners. A null ui
 * or data pointer means the control is not running, which is why handlers test them first.
 */
#include "screens/catalogue/CatalogueScreens.h"

#include "engine/device/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Selectable.h"
#include "framework/core/EventDefine.h"
#include "playerdata/store/UserData.h"
#include "screens/catalogue/CatalogueCommon.h"
#include "screens/catalogue/CatalogueModels.h"
#include "screens/catalogue/InfiniteScrollView.h"
#include "screens/menu/UIMenuControl.h"
#include "city/scene/CitySceneManager.h"
#include "mapitems/item/BaseItemScript.h"
#include "playerdata/models/BuildData.h"
#include "tables/CSVGlobal.h"
#include "tables/CSVStuffs_shop.h"
#include "tables/CSVStuffs_storage.h"
#include "tables/CSVTask_info.h"
#include "ui/manager/UIBase.h"
#include "ui/manager/UIManager.h"

using catalogue::Contains;
using ZVK::EventManager;

namespace {


engine::Ref<engine::SceneObject> ObjectOf(engine::Transform* t) {
  return engine::Ref<engine::SceneObject>(t ? &t->GetSceneObject() : nullptr);
}

// The mask may sit on the viewport itself or somewhere below it; the viewport wins. Without either
// the result is empty, and Layout then leaves masking alone.
engine::Ref<engine::SceneObject> MaskUnder(engine::SceneObject* scroll) {
  engine::SceneObject* viewport = scroll ? scroll->Find("Viewport") : nullptr;
  if (!viewport) return {};
  if (viewport->Locate<engine::RectMask2D>()) return engine::Ref<engine::SceneObject>(viewport);
  if (auto* m = viewport->LocateInTree<engine::RectMask2D>(true))
    return engine::Ref<engine::SceneObject>(&m->GetSceneObject());
  return {};
}

// What the tutorial block asks of a list screen; nothing when no block runs.
struct Block {
  bool active = false;
  // Looked up only while a block is active, and tested for null separately by ApplyBlockBans.
  std::shared_ptr<const CSVTask_info> row;
};
Block CurrentBlock() {
  Block b;
  UserData& store = UserData::Instance();
  b.active = store.CheckBlock();
  if (b.active) b.row = store.GetCurBlockTaskInfo();
  return b;
}

// The shop's and the storage box's tutorial bans (event 4002); the storage
// box also has a search ban. An empty ban list is a list like any other: only
// a block without a task row changes nothing. False: the block's tutorial
// runs outside the screens, and the screen leaves.
bool ApplyBlockBans(TabBar& tabs, bool& banExit, bool* banSearch) {
  const Block b = CurrentBlock();
  // No block running: earlier bans are lifted, so a finished tutorial leaves nothing locked.
  if (!b.active) {
    banExit = false;
    if (banSearch) *banSearch = false;
    tabs.SetBans([](int) { return false; });
    return true;
  }
  if (!b.row) return true;
  // Tested before any ban is written, so a false result leaves the bans as they were.
  if (b.row->task_tutorialID != catalogue::kTutorialInScreens) return false;
  const auto& bans = b.row->task_tutorialBanTypes;
  const auto& targets = b.row->task_targets;
  // A task without targets has no tab to leave open, so the exit and every tab are locked.
  if (targets.empty()) {
    banExit = true;
    tabs.SetBans([](int) { return true; });
    return true;
  }
  // Ban type 8 locks the tabs that are not targets: with targets {3, 5}, tab 3 stays usable and
  // tab 4 is banned. SetBans calls the predicate before it returns, so capturing targets by
  // reference is enough.
  if (Contains(bans, 8)) tabs.SetBans([&targets](int id) { return !Contains(targets, id); });
  // Type 3 locks the exit and type 6 the search; both are written either way, so a new task also
  // releases what the last one locked.
  banExit = Contains(bans, 3);
  if (banSearch) *banSearch = Contains(bans, 6);
  return true;
}

}  // namespace

// ---------------------------------------------------------------- tab bar

void TabBar::Build(const std::vector<Tab>& rows, engine::Ref<ScrollViewTypeBtn>& current) {
  ScrollViewTypeBtns.clear();
  if (!SVTypeBtnContainer) return;
  int made = 0;
  for (const Tab& tab : rows) {
    engine::ObjectTemplate t = UIManager::hooks.loadTemplate(catalogue::kTabAsset);
    engine::Ref<engine::SceneObject> obj = t.IsValid() ? engine::Instantiate(t, &SVTypeBtnContainer->GetTransform())
                                                       : engine::Ref<engine::SceneObject>();
    auto* btn = obj ? obj->Locate<ScrollViewTypeBtn>() : nullptr;
    // A template without the button component is destroyed again, otherwise it would stay in the
    // container as a child that no tab id leads to.
    if (!btn) {
      if (obj) engine::Destroy(obj.Get());
      continue;
    }
    // Counts buttons, not ids. Rows with ids 4, 4, 7 give made = 3 but two map entries, and id 4
    // leads to the first of its two buttons.
    ++made;
    if (!ScrollViewTypeBtns.count(tab.id)) ScrollViewTypeBtns[tab.id] = engine::Ref<ScrollViewTypeBtn>(btn);
    btn->InitButton(tab.id, tab.name, tab.path);
    // Only an empty `current` is filled, so the first button made gets the highlight and later
    // ones don't take it over.
    if (!current) {
      current = engine::Ref<ScrollViewTypeBtn>(btn);
      btn->DefaultBtnInit();
    }
  }
  if (made > 0)
    if (auto* grid = SVTypeBtnContainer->Locate<engine::GridLayoutGroup>()) {
      // As many columns as buttons puts the tabs in a single row. Nothing is set when no button
      // was made, as a grid can't have zero columns.
      grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
      grid->constraintCount = made;
    }
}

void TabBar::Recycle() {
  // Killed first, so the delayed call can't run after the bar has been emptied.
  if (pendingRotate) pendingRotate->Kill();
  pendingRotate = nullptr;
  if (SVTypeBtnContainer) {
    engine::Transform& t = SVTypeBtnContainer->GetTransform();
    // Runs from the last child to the first, so the indexes still to come stay valid even if a
    // child leaves the container at once.
    for (int i = t.ChildCount() - 1; i >= 0; --i) engine::Destroy(&t.GetChild(i)->GetSceneObject());
  }
  ScrollViewTypeBtns.clear();
}

// Portrait gets the mask and a scrollable bar; landscape gets neither. For the shop, a turn to
// landscape sets the width to 1461, disables the mask at once and the scrolling 0.1 s later; a
// turn back sets 845 and enables both immediately.
void TabBar::Layout(bool landscape, float landscapeWidth, float portraitWidth, bool rotated,
                    std::optional<float> viewportX) {
  engine::SceneObject* viewport = TypeBtnScrollView ? TypeBtnScrollView->Find("Viewport") : nullptr;
  if (!viewport) return;
  auto* scroll = TypeBtnScrollView->Locate<engine::ScrollRect>();
  auto* maskComp = mask ? mask->Locate<engine::RectMask2D>() : nullptr;
  if (rotated && SVTypeBtnContainer)
    if (auto* grid = SVTypeBtnContainer->Locate<engine::GridLayoutGroup>()) {
      // Switching the grid off and on makes it arrange its children again after the turn.
      grid->SetEnabled(false);
      grid->SetEnabled(true);
    }
  if (engine::RectTransform* r = viewport->GetRectTransform()) {
    // Only the width depends on the orientation; the height is kept.
    r->SetSizeDelta({landscape ? landscapeWidth : portraitWidth, r->sizeDelta().y});
    // The storage box passes -373 here; the shop passes nothing and keeps the position it has.
    if (viewportX) {
      const engine::Vector3 p = r->localPosition();
      r->SetLocalPosition({*viewportX, p.y, p.z});
    }
  }
  if (maskComp) maskComp->SetEnabled(!landscape);
  // Cancelled before the branches below, so a quick turn back to portrait isn't undone by a call
  // still waiting to disable the scrolling.
  if (pendingRotate) pendingRotate->Kill();
  pendingRotate = nullptr;
  if (!landscape) {
    if (scroll) scroll->SetEnabled(true);
    return;
  }
  if (!rotated) {
    if (scroll) scroll->SetEnabled(false);
    return;
  }
  // A later rotation replaces the pending one.
  engine::Ref<engine::ScrollRect> s(scroll);
  // The scroll view can be destroyed during the delay, so it is held as a Ref and tested when the
  // call runs.
  pendingRotate = engine::Tweens::DelayedCall(0.1f, [this, s] {
    pendingRotate = nullptr;
    if (s) s->SetEnabled(false);
  });
}

// Passes true or false to every live button, so each call replaces the previous bans completely
// instead of adding to them.
void TabBar::SetBans(const std::function<bool(int)>& banned) {
  for (auto& [id, ref] : ScrollViewTypeBtns)
    if (ScrollViewTypeBtn* b = ref.Get()) b->BanIntertable(banned(id));
}

ScrollViewTypeBtn* TabBar::Find(int id) const {
  auto it = ScrollViewTypeBtns.find(id);
  return it == ScrollViewTypeBtns.end() ? nullptr : it->second.Get();
}

// An unknown id returns before anything changes, so the old highlight stays. The old button is
// reset before the new one is set up; when both are the same button, the other order would leave
// it shrunk.
ScrollViewTypeBtn* TabBar::Select(int id, engine::Ref<ScrollViewTypeBtn>& current) {
  ScrollViewTypeBtn* b = Find(id);
  if (!b) return nullptr;
  if (ScrollViewTypeBtn* old = current.Get()) old->ResetBtnScale();
  b->DefaultBtnInit();
  current = engine::Ref<ScrollViewTypeBtn>(b);
  return b;
}

void TabBar::Bind(UIWidgetBinds* view) {
  SVTypeBtnContainer = ObjectOf(view->Widget<engine::Transform>("SVTypeBtnContainer"));
  auto* sv = view->Widget<engine::ScrollRect>("TypeBtnScrollView");
  TypeBtnScrollView = engine::Ref<engine::SceneObject>(sv ? &sv->GetSceneObject() : nullptr);
  // Depends on TypeBtnScrollView, which must be bound first.
  mask = MaskUnder(TypeBtnScrollView.Get());
}

// ---------------------------------------------------------------- shop view

const UIScreenWidgets& UIShop::Widgets() {
  using K = WidgetBindType;
  // Built once, on the first call. The names must match the ones Bind asks for, and the types the
  // widgets it expects.
  static const UIScreenWidgets table{kUIType,
                                     "UIShop",
                                     "UIShop",
                                     {{"ExitBtn", K::Button},
                                      {"SVTypeBtnContainer", K::RectTransform},
                                      {"TypeBtnScrollView", K::ScrollRect}}};
  return table;
}

void UIShop::Bind(UIWidgetBinds* view) {
  ExitBtn = engine::Ref<engine::Button>(view->Widget<engine::Button>("ExitBtn"));
  tabs.Bind(view);
}

void UIShop::OnEventListen() {
  // The handler goes through the control's singleton and captures nothing, so it holds no pointer
  // to this view.
  if (mono && ExitBtn) mono->ListenWidgetEvent(ExitBtn->onClick, [] { UIShopControl::Instance().ExitUI(); });
}

// ---------------------------------------------------------------- shop control

void UIShopControl::Init(UIShop& view) {
  ui = &view;
  data = &UIShopModel::Instance();
  EventManager& bus = EventManager::Instance();
  bus.AddEventListener(EventDefine::ScreenRotate, {this, &UIShopControl::ReactScreenRotate});
  // Set before the early return below, so DestoryInstance removes the rotation listener even when
  // no card list was found.
  listening_ = true;
  // Must come before the tabs are built, because Build reads and fills the model's
  // CurScrollViewBtn.
  data->InitModel();
  InitScrollViewTypeBtn();
  scrollView = InfiniteScrollView::Instance;
  if (!scrollView) {
    engine::Debug::LogError("UIShopScrollView ==null");
    return;
  }
  scrollView->InitInfiniteScrollView();
  // The cards follow the highlighted tab: in shop mode the table's first row
  // is a build tab, and its cards would show under the shop's first tab. The
  // tab keeps the list the opening built, one card per picture.
  if (ScrollViewTypeBtn* shown = data->CurScrollViewBtn.Get(); shown && shown->id != data->CurId)
    scrollView->OpenOnTab(shown->id);
  // Reset first, because BlockBroadcast leaves the flag unchanged when a block has no task row.
  ban_exit = false;
  bus.AddEventListener(EventDefine::BlockBroadcast, {this, &UIShopControl::BlockBroadcast});
  // Applies a block that began before the screen opened. The handler ignores empty arguments, so
  // one value is passed; the value itself is not read.
  BlockBroadcast({false});
  bus.Notify(EventDefine::SetMenuTopDiamondAndEnergyUI, false, false);
}

void UIShopControl::InitScrollViewTypeBtn() {
  if (!ui || !data) return;
  std::vector<TabBar::Tab> rows;
  if (auto shop = CSVStuffs_shop::GetAllDic(true))
    for (const auto& [key, row] : *shop)
      if (row && row->showType == UIMenuControl::shopType) rows.push_back({row->id, row->name, row->path});
  ui->tabs.Build(rows, data->CurScrollViewBtn);
}

void UIShopControl::DestoryInstance() {
  // The tabs are recycled while ui is still set; clearing the pointer first would leave the
  // buttons behind.
  if (ui) ui->tabs.Recycle();
  EventManager& bus = EventManager::Instance();
  if (listening_) {
    bus.RemoveEventListener(EventDefine::ScreenRotate, {this, &UIShopControl::ReactScreenRotate});
    bus.RemoveEventListener(EventDefine::BlockBroadcast, {this, &UIShopControl::BlockBroadcast});
  }
  listening_ = false;
  ui = nullptr;
  data = nullptr;
  scrollView = {};
  ban_exit = false;
}

void UIShopControl::ExitUI() {
  catalogue::Click();
  // A locked exit still clicks, but shows a tip and keeps the screen open.
  if (ban_exit) {
    catalogue::Tip(catalogue::kLockedTip);
    return;
  }
  EventManager::Instance().Notify(EventDefine::HideUIArrowTip);
  catalogue::Close(catalogue::kShopUI);
}

// Closes without looking at ban_exit. The argument isn't read; it only selects this overload.
void UIShopControl::ExitUI(bool) {
  EventManager::Instance().Notify(EventDefine::HideUIArrowTip);
  catalogue::Click();
  catalogue::Close(catalogue::kShopUI);
}

// Moves the highlight only; the cards are switched by the list's ChangeScrollView.
void UIShopControl::EnforceChangeScrollViewTypeBtn(int btnID) {
  if (ui && ui->HasView() && data) ui->tabs.Select(btnID, data->CurScrollViewBtn);
}

void UIShopControl::RefillCards() {
  if (scrollView) scrollView->Refill();
}

void UIShopControl::BlockBroadcast(const ZVK::EventArgs& args) {
  if (args.empty() || !ui) return;
  if (!ApplyBlockBans(ui->tabs, ban_exit, nullptr)) ExitUI();
}

void UIShopControl::ReactScreenRotate(const ZVK::EventArgs& args) {
  // Accepts exactly one argument, which must be a bool; anything else is ignored.
  if (args.size() != 1 || !ui) return;
  const bool* landscape = ZVK::EventArg<bool>(args, 0);
  if (!landscape) return;
  ui->LayoutTabs(*landscape, true);
}

// ---------------------------------------------------------------- storage view

std::string UIStoreBox::VolumeText(int used, int capacity, bool nearFull, const std::string& colour) {
  const std::string text = std::to_string(used) + " / " + std::to_string(capacity);
  return "<color=#" + (nearFull ? colour : std::string("FFFFFF")) + ">" + text + "</color>";
}

const UIScreenWidgets& UIStoreBox::Widgets() {
  using K = WidgetBindType;
  static const UIScreenWidgets table{kUIType,
                                     "UIStoreBox",
                                     "UIStoreBox",
                                     {{"ExitBtn", K::Button},
                                      {"UpdateBtn", K::Button},
                                      {"Volume", K::Text},
                                      {"UpdateBtnEffect", K::SceneObject, true},
                                      {"SVTypeBtnContainer", K::RectTransform},
                                      {"TypeBtnScrollView", K::ScrollRect}}};
  return table;
}

void UIStoreBox::Bind(UIWidgetBinds* view) {
  ExitBtn = engine::Ref<engine::Button>(view->Widget<engine::Button>("ExitBtn"));
  UpdateBtn = engine::Ref<engine::Button>(view->Widget<engine::Button>("UpdateBtn"));
  Volume = engine::Ref<engine::Text>(view->Widget<engine::Text>("Volume"));
  UpdateBtnEffect = engine::Ref<engine::SceneObject>(view->Widget<engine::SceneObject>("UpdateBtnEffect"));
  // Hidden until ChangeUpdateBtnState finds that an upgrade is possible.
  if (UpdateBtnEffect) UpdateBtnEffect->SetActive(false);
  tabs.Bind(view);
  if (UpdateBtn)
    if (auto* image = UpdateBtn->GetSceneObject().Locate<engine::Image>()) {
      // The button arrives with its grey material set. It is saved for the disabled look and then
      // removed, so the order matters: clearing first would save an empty name.
      GrayEffect = image->material;
      UpdateBtnColor = image->color;
      image->material.clear();
    }
}

void UIStoreBox::OnEventListen() {
  if (!mono) return;
  if (ExitBtn) mono->ListenWidgetEvent(ExitBtn->onClick, [] { UIStoreBoxControl::Instance().ExitUI(); });
  if (UpdateBtn) mono->ListenWidgetEvent(UpdateBtn->onClick, [] { UIStoreBoxControl::Instance().UpdateStoreBox(); });
}

void UIStoreBox::RefreshVolume() {
  if (!Volume) return;
  auto colour = CSVGlobal::GetGlobal(103);
  // Falls back to FF3B3B when the global table has no row 103.
  Volume->SetText(VolumeText(UserData::CurVolume, UserData::VolumeMax, UserData::Instance().CheckVolumeNearFull(),
                             colour ? colour->value : std::string("FF3B3B")));
}

// ---------------------------------------------------------------- storage control

void UIStoreBoxControl::Init(UIStoreBox& view) {
  ui = &view;
  view.RefreshVolume();
  data = &UIStoreBoxModel::Instance();
  data->InitModel();
  std::vector<TabBar::Tab> rows;
  if (auto storage = CSVStuffs_storage::GetAllDic(true))
    for (const auto& [key, row] : *storage)
      if (row) rows.push_back({row->id, row->name, row->path});
  ui->tabs.Build(rows, data->CurScrollViewBtn);
  // The 0 stands for the current tab, so the model must already be filled here.
  CheckStoreBoxCanUpdate(0);
  scrollView = InfiniteScrollView::Instance;
  if (!scrollView) {
    engine::Debug::LogError("UIStoreBoxScrollView ==null");
    return;
  }
  scrollView->InitInfiniteScrollView();
  EventManager& bus = EventManager::Instance();
  bus.AddEventListener(EventDefine::ScreenRotate, {this, &UIStoreBoxControl::ReactScreenRotate});
  bus.AddEventListener(EventDefine::MenuStoreBoxVolumeTip, {this, &UIStoreBoxControl::RefreshVolume});
  ban_exit = ban_search = false;
  bus.AddEventListener(EventDefine::BlockBroadcast, {this, &UIStoreBoxControl::BlockBroadcast});
  // Set only once the listeners are in place; the early return above leaves it false with nothing
  // to remove.
  listening_ = true;
  BlockBroadcast({false});
  bus.Notify(EventDefine::SetMenuTopDiamondAndEnergyUI, false, false);
}

void UIStoreBoxControl::DestoryInstance() {
  if (ui) ui->tabs.Recycle();
  if (listening_) {
    EventManager& bus = EventManager::Instance();
    bus.RemoveEventListener(EventDefine::ScreenRotate, {this, &UIStoreBoxControl::ReactScreenRotate});
    bus.RemoveEventListener(EventDefine::MenuStoreBoxVolumeTip, {this, &UIStoreBoxControl::RefreshVolume});
    bus.RemoveEventListener(EventDefine::BlockBroadcast, {this, &UIStoreBoxControl::BlockBroadcast});
  }
  listening_ = false;
  ui = nullptr;
  data = nullptr;
  scrollView = {};
  ban_exit = ban_search = false;
}

void UIStoreBoxControl::ExitUI() {
  catalogue::Click();
  if (ban_exit) {
    catalogue::Tip(catalogue::kLockedTip);
    return;
  }
  EventManager::Instance().Notify(EventDefine::HideUIArrowTip);
  catalogue::Close(catalogue::kStoreBoxUI);
}


namespace {
BaseItemScript* StoreHouse(int itemId) {
  // Null when there is no city scene, so callers treat that like a storehouse that isn't found.
  CitySceneManager* city = CitySceneManager::Instance;
  return city ? city->GetStoreHouseItem(itemId) : nullptr;
}
}  // namespace

int UIStoreBoxControl::UpgradeState(int storeHouseItemId) {
  BaseItemScript* house = StoreHouse(storeHouseItemId);
  if (!house || !house->CurBuildData) return catalogue::kNoUpgradeTip;
  return house->CurBuildData->CheckCanUpGradeForStoreBox();
}

void UIStoreBoxControl::CheckStoreBoxCanUpdate(int id) {
  if (!data) return;
  // 0 means the tab now current; other values name a tab directly.
  if (id == 0) id = data->CurId;
  auto row = CSVStuffs_storage::GetStuffs_storage(id);
  BaseItemScript* house = row ? StoreHouse(row->referenceStoreHouseID) : nullptr;
  // Needs a storehouse with build data that isn't already upgrading and passes its own check. A
  // missing table row ends up as not upgradable too.
  const bool can = house && house->CurBuildData && !house->CurBuildData->isUpgrading() &&
                   house->CurBuildData->CheckCanUpGrade();
  ChangeUpdateBtnState(can ? 1 : catalogue::kNoUpgradeTip);
}

void UIStoreBoxControl::ChangeUpdateBtnState(int state) {
  if (!ui || !ui->HasView()) return;
  // Kept for UpdateStoreBox: 1 allows the upgrade, and any other value is used there as the id of
  // the tip to show.
  CurStoreBoxCanUpdate = state;
  auto* image = ui->UpdateBtn ? ui->UpdateBtn->GetSceneObject().Locate<engine::Image>() : nullptr;
  if (state == 1) {
    if (image) {
      image->material.clear();
      image->color = ui->UpdateBtnColor;
    }
    if (ui->UpdateBtnEffect) {
      // Turned off and on again so that the effect restarts even when it was already active.
      ui->UpdateBtnEffect->SetActive(false);
      ui->UpdateBtnEffect->SetActive(true);
    }
    return;
  }
  if (image) {
    image->material = ui->GrayEffect;
    image->color = engine::Color{0.62f, 0.62f, 0.62f, 1};
  }
}

void UIStoreBoxControl::UpdateStoreBox() {
  catalogue::Click();
  if (CurStoreBoxCanUpdate != 1) {
    catalogue::Tip(CurStoreBoxCanUpdate);
    return;
  }
  if (!data) return;
  // Copied by value because closing the screen can clear data, and the action below runs long
  // after that.
  const int tab = data->CurId;
  auto row = CSVStuffs_storage::GetStuffs_storage(tab);
  if (!row) return;
  BaseItemScript* house = StoreHouse(row->referenceStoreHouseID);
  if (!house) return;
  // Reopening rebuilds the model with its first tab current, so the list and the highlight are
  // both moved back to the tab that was left.
  buildingExitAction = [tab] {
    if (UIManager* m = UIManager::Find()) m->OpenUI(catalogue::kStoreBoxUI);
    if (InfiniteScrollView* list = InfiniteScrollView::Instance.Get()) list->ChangeScrollView(tab);
    UIStoreBoxControl::Instance().EnforceChangeScrollViewTypeBtn(tab);
  };
  ExitUI();
  house->OnSelectTapUp(false, false, false);
}

void UIStoreBoxControl::EnforceChangeScrollViewTypeBtn(int btnID) {
  // The upgrade button depends on the tab's storehouse, so it is checked again, but only if the
  // tab exists and was selected.
  if (ui && ui->HasView() && data && ui->tabs.Select(btnID, data->CurScrollViewBtn)) CheckStoreBoxCanUpdate(btnID);
}

void UIStoreBoxControl::QuickGuide(int id) {
  catalogue::Click();
  if (ban_search) {
    catalogue::Tip(catalogue::kLockedTip);
    return;
  }
  // The move to the item is requested before the storage box closes.
  EventManager::Instance().Notify(EventDefine::MoveToTargetItem, true, id, 0);
  ExitUI();
}

void UIStoreBoxControl::RefreshVolume(const ZVK::EventArgs&) {
  if (ui) ui->RefreshVolume();
}

void UIStoreBoxControl::BlockBroadcast(const ZVK::EventArgs& args) {
  if (args.empty() || !ui) return;
  // False means the tutorial takes place elsewhere, and the screen tries to leave through its
  // normal exit.
  if (!ApplyBlockBans(ui->tabs, ban_exit, &ban_search)) ExitUI();
}

void UIStoreBoxControl::ReactScreenRotate(const ZVK::EventArgs& args) {
  if (args.size() != 1 || !ui) return;
  const bool* landscape = ZVK::EventArg<bool>(args, 0);
  if (!landscape) return;
  ui->LayoutTabs(*landscape, true);
}

// ---------------------------------------------------------------- map list

const UIScreenWidgets& UIMap::Widgets() {
  using K = WidgetBindType;
  static const UIScreenWidgets table{kUIType, "UIMap", "UIMap", {{"ExitBtn", K::Button}}};
  return table;
}

void UIMap::Bind(UIWidgetBinds* view) { ExitBtn = engine::Ref<engine::Button>(view->Widget<engine::Button>("ExitBtn")); }

void UIMap::OnEventListen() {
  if (mono && ExitBtn) mono->ListenWidgetEvent(ExitBtn->onClick, [] { UIMapControl::Instance().ExitUI(); });
}

void UIMap::InitDone() {
  if (mono) UIMapControl::Instance().Init(*this);
}

void UIMapControl::Init(UIMap& view) {
  ui = &view;
  data = &UIMapModel::Instance();
  data->InitModel();
  // Taken only after the model is filled, since the list started below draws its cards from it.
  scrollView = InfiniteScrollView::Instance;
  if (!scrollView) {
    engine::Debug::LogError("UIMapScrollView ==null");
    return;
  }
  scrollView->InitInfiniteScrollView();
  EventManager::Instance().Notify(EventDefine::SetMenuTopDiamondAndEnergyUI, false, false);
}

// This screen keeps no tutorial bans, so the exit has no lock to test.
void UIMapControl::ExitUI() {
  EventManager::Instance().Notify(EventDefine::HideUIArrowTip);
  catalogue::Click();
  catalogue::Close(catalogue::kMapUI);
}

// Init adds no event listeners here, so dropping the references is enough.
void UIMapControl::DestoryInstance() {
  ui = nullptr;
  data = nullptr;
  scrollView = {};
}
