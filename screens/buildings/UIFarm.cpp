/*
 * Turns a tapped field into a panel of draggable cells, and a drag into CurFarmlandUIAction
 * events. CurFarmlandUpdate hands the control a field, Refresh fills the view with seed cells or
 * one sickle, and the cells report back over the event bus instead of calling the control. The
 * first event argument is an action code: 0 seed drag begins, 1 sickle drag begins, 2 drag ends, 3
 * show product info, 4 pointer moved. A dragged cell moves under MoveRoot before its begin event
 * goes out, so it outlives the rebuild that event sets off.
 */
#include "screens/buildings/UIFarm.h"

#include <sstream>

#include "engine/device/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Animator.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Selectable.h"
#include "framework/core/EventDefine.h"
#include "framework/core/RoutineRunner.h"
#include "framework/core/TimeUtil.h"
#include "playerdata/models/FarmlandData.h"
#include "playerdata/store/UserData.h"
#include "screens/buildings/ScreenParts.h"
#include "tables/CSVData_info.h"
#include "tables/CSVGlobal.h"
#include "tables/CSVPlant_info.h"
#include "ui/manager/FollowDragPos.h"
#include "ui/manager/UIBase.h"
#include "ui/manager/UIManager.h"

using buildings::Node;
using buildings::Part;
using ZVK::EventArgs;
using ZVK::EventManager;

namespace {

constexpr int kPanelUnitRow = 92;
// A listener is identified by its owner plus one of these keys. Removal passes an empty lambda
// under the same key, so the two values must differ from each other and stay the same between Init
// and DestoryInstance.
constexpr std::uintptr_t kUpdateKey = 20, kActionKey = 21;

}  // namespace

// ================================================================ cell

bool FarmItem::Locked() const { return data_info && UserData::Level() < data_info->data_unlock_level; }

// Dresses the cell as the sickle or as a seed, depending on crop. The sickle leaves data_info
// null, which makes Locked() false for it, so a level never holds it back.
void FarmItem::Init(int id, bool crop, engine::SceneObject* root) {
  moveRoot = engine::Ref<engine::SceneObject>(root);
  isCrop = crop;
  engine::SceneObject& self = GetSceneObject();
  auto* bg = self.Locate<engine::Image>();
  auto* icon = Part<engine::Image>(self, "Icon");
  auto* name = Part<engine::Text>(self, "Name");
  engine::SceneObject* count = Node(self, "ItemCount");
  if (crop) {
    if (count) count->SetActive(false);
    // -1 marks the sickle, since real products have ids of 1 and up in the info action.
    productId = -1;
    buildings::SetSprite(icon, kSickleSprite);
    buildings::SetText(name, "镰刀");
    if (bg) bg->color = {1, 1, 1, 0};
  } else {
    if (bg) bg->color = {1, 1, 1, 1};
    // Must be set before Locked() is asked below, because the unlock level comes from this row. A
    // missing row gives an empty name and sprite and counts as unlocked.
    data_info = CSVData_info::GetData_info(id);
    productId = id;
    buildings::SetSprite(icon, data_info ? data_info->path : std::string());
    buildings::SetText(name, data_info ? data_info->data_name : std::string());
    const bool locked = Locked();
    buildings::SetGray(icon, locked);
    buildings::SetGray(name, locked, engine::Color{0.353f, 0.231f, 0.118f, 1});
    if (count) {
      // A locked seed is grayed and hides its owned count.
      count->SetActive(!locked);
      buildings::SetText(Part<engine::Text>(*count, "Text"), std::to_string(UserData::Instance().GetValue(id)));
    }
  }
  if (auto* ani = self.Locate<engine::Animator>()) ani->Play("FarmItemShake");
  // Guards the click listener, so calling Init again on the same cell does not wire the button a
  // second time.
  if (!wired_) {
    wired_ = true;
    if (auto* msg = Part<engine::Button>(self, "MsgBtn")) {
      // The lambda holds a Ref and tests it at click time, so a click that arrives after the cell
      // is gone does nothing.
      engine::Ref<FarmItem> me(this);
      msg->onClick.RemoveAllListeners();
      msg->onClick.AddListener([me] {
        if (me) me->OnInfo();
      });
    }
  }
}

void FarmItem::OnInfo() {
  BuildingScreenBase::Click();
  // Read before the notify, because the control answers action 3 for a seed by rebuilding the list
  // this cell belongs to.
  const engine::Vector3 at = GetTransform().position();
  if (isCrop) {
    // Id 0 stands for the sickle here: the control treats an id below 1 as "name only, no growing
    // time".
    EventManager::Instance().Notify(EventDefine::CurFarmlandUIAction, 3, 0, at);
  } else if (data_info) {
    EventManager::Instance().Notify(EventDefine::CurFarmlandUIAction, 3, productId, at);
  }
}

// Lifts the cell out of the panel and announces the drag. The order matters: the begin event makes
// the control clear the scroll container, so the cell has to be under moveRoot by then or it would
// be destroyed in mid-drag.
void FarmItem::OnBeginDrag(engine::PointerEventData&) {
  // A seed the player may not grow yet stays in the panel.
  if (!isCrop && Locked()) {
    // Returning with dragging_ still false also silences OnDrag and OnEndDrag, so no end event is
    // sent and the panel stays open.
    BuildingScreenBase::Tip(UIFarmControl::kLockedSeedTip);
    return;
  }
  dragging_ = true;
  if (moveRoot) GetTransform().SetParent(&moveRoot->GetTransform(), true);
  // From here the cell follows the finger (its template carries the follower, off).
  if (auto* follow = GetSceneObject().Locate<FollowDragPos>()) follow->SetEnabled(true);
  // Zero alpha hides the cell's background, leaving the icon and the other parts to travel with
  // the finger.
  if (auto* bg = GetSceneObject().Locate<engine::Image>()) bg->color = {1, 1, 1, 0};
  if (isCrop)
    EventManager::Instance().Notify(EventDefine::CurFarmlandUIAction, 1, -1);
  else
    EventManager::Instance().Notify(EventDefine::CurFarmlandUIAction, 0, productId);
}

void FarmItem::OnDrag(engine::PointerEventData& e) {
  if (!dragging_) return;
  // Action 4 carries the pointer position for other listeners; the control's own switch has no
  // case for it and ignores it.
  EventManager::Instance().Notify(EventDefine::CurFarmlandUIAction, 4, e.position);
}

void FarmItem::OnEndDrag(engine::PointerEventData&) {
  if (!dragging_) return;
  // Cleared before the notify, so a repeated end call sends no second action 2, which is what
  // closes the screen.
  dragging_ = false;
  EventManager::Instance().Notify(EventDefine::CurFarmlandUIAction, 2);
}

// ================================================================ view

const UIScreenWidgets& UIFarm::Widgets() {
  using K = WidgetBindType;
  // Built once on first use. Bind looks widgets up by these same names, so a renamed entry has to
  // change in both places.
  static const UIScreenWidgets table{kUIType,
                                     "UIFarm",
                                     "UIFarm",
                                     {{"ExitBtn", K::Button},
                                      {"ScrollViewContainer", K::RectTransform},
                                      {"ScrollView", K::ScrollRect},
                                      {"StaticRoot", K::SceneObject},
                                      {"MoveRoot", K::SceneObject},
                                      {"PlantPanel", K::RectTransform},
                                      {"CollectPanel", K::RectTransform},
                                      {"CollectRoot", K::RectTransform},
                                      {"ProductName", K::Text},
                                      {"ProductTime", K::Text},
                                      {"ProductInfoTip", K::RectTransform},
                                      {"CloseProductInfoTipBtn", K::Button},
                                      {"TestImg", K::SceneObject}}};
  return table;
}

void UIFarm::Bind(UIWidgetBinds* view) {
  // Entries listed as RectTransform are fetched as a Transform and turned into their scene object;
  // entries listed as SceneObject are fetched directly by the second helper.
  auto obj = [view](const char* name) { return buildings::ObjectOf(view->Widget<engine::Transform>(name)); };
  auto plain = [view](const char* name) { return engine::Ref<engine::SceneObject>(view->Widget<engine::SceneObject>(name)); };
  ExitBtn = engine::Ref<engine::Button>(view->Widget<engine::Button>("ExitBtn"));
  CloseProductInfoTipBtn = engine::Ref<engine::Button>(view->Widget<engine::Button>("CloseProductInfoTipBtn"));
  ScrollViewContainer = obj("ScrollViewContainer");
  ScrollView = engine::Ref<engine::ScrollRect>(view->Widget<engine::ScrollRect>("ScrollView"));
  StaticRoot = plain("StaticRoot");
  MoveRoot = plain("MoveRoot");
  TestImg = plain("TestImg");
  PlantPanel = obj("PlantPanel");
  CollectPanel = obj("CollectPanel");
  CollectRoot = obj("CollectRoot");
  ProductInfoTip = obj("ProductInfoTip");
  ProductName = engine::Ref<engine::Text>(view->Widget<engine::Text>("ProductName"));
  ProductTime = engine::Ref<engine::Text>(view->Widget<engine::Text>("ProductTime"));
}

void UIFarm::OnEventListen() {
  if (!mono) return;
  UIFarmControl& c = UIFarmControl::Instance();
  if (CloseProductInfoTipBtn) mono->ListenWidgetEvent(CloseProductInfoTipBtn->onClick, [&c] { c.CloseQuickGuide(); });
  if (ExitBtn) mono->ListenWidgetEvent(ExitBtn->onClick, [&c] { c.ExitUI(); });
}

// Empties the seed list. It touches the scroll container alone, so the sickle under CollectRoot
// and a dragged cell under MoveRoot are left as they are.
void UIFarm::ClearScroll() {
  if (!ScrollViewContainer) return;
  engine::Transform& t = ScrollViewContainer->GetTransform();
  // Runs from the last child down, because detaching a child shifts the indexes of those after it.
  // Detaching before Destroy takes the cell out of the child count at once.
  for (int i = t.ChildCount() - 1; i >= 0; --i) {
    engine::SceneObject& child = t.GetChild(i)->GetSceneObject();
    child.GetTransform().SetParent(nullptr);
    engine::Destroy(child);
  }
}

void UIFarm::CreateScrollCell(int id, bool isCrop) {
  engine::SceneObject* parent = ScrollViewContainer.Get();
  // Id 0 is the sickle: it swaps the seed panel for the collect panel and goes under CollectRoot
  // instead of the scroll container.
  if (id == 0) {
    if (PlantPanel) PlantPanel->SetActive(false);
    if (CollectPanel) CollectPanel->SetActive(true);
    parent = CollectRoot.Get();
  }
  if (!parent || !UIManager::hooks.loadTemplate.IsSet()) return;
  engine::Ref<engine::SceneObject> cell =
      engine::Instantiate(UIManager::hooks.loadTemplate(FarmItem::kAsset), &parent->GetTransform());
  if (!cell) {
    engine::Debug::LogError("farm screen: cell template 300006 is missing");
    return;
  }
  cell->GetTransform().SetLocalPosition({0, 0, 0});
  auto* item = cell->AddComponent<FarmItem>();
  // The cell gets MoveRoot now, because it has no other link to the view when a drag begins.
  item->Init(id, isCrop, MoveRoot.Get());
}

void UIFarm::ReactScreenRotate(bool isHorizontal) {
  auto row = CSVGlobal::GetGlobal(kPanelUnitRow);
  // A missing row makes the unit 0, and so does a value that is not a number. With a value of 3
  // the unit is 120: the seed panel sits at y 120 in landscape and -120 in portrait, the collect
  // panel at 0 and -120.
  const float unit = 40.f * (row ? std::strtof(row->value.str().c_str(), nullptr) : 0.f);
  auto place = [](engine::SceneObject* obj, engine::Vector2 at) {
    if (!obj) return;
    if (engine::RectTransform* r = obj->GetTransform().AsRect()) r->SetAnchoredPosition(at);
  };
  place(PlantPanel.Get(), {0, isHorizontal ? unit : -unit});
  place(CollectPanel.Get(), {0, isHorizontal ? 0.f : -unit});
}

// ================================================================ control

void UIFarmControl::Init(UIFarm& view) {
  ui = &view;
  dragging_ = false;
  if (ui->StaticRoot) ui->StaticRoot->SetActive(true);
  if (ui->MoveRoot) ui->MoveRoot->SetActive(false);
  // The control is a singleton that can be initialised for one view after another, so the flag
  // keeps the two listeners from being added twice. DestoryInstance clears it when it removes
  // them.
  if (!listening_) {
    listening_ = true;
    EventManager& bus = EventManager::Instance();
    bus.AddEventListener(EventDefine::CurFarmlandUpdate, EventManager::EventDelegate::Keyed(
                                                             this, kUpdateKey, [this](const EventArgs& a) { OnFarmlandUpdate(a); }));
    bus.AddEventListener(EventDefine::CurFarmlandUIAction,
                         EventManager::EventDelegate::Keyed(this, kActionKey,
                                                            [this](const EventArgs& a) { OnFarmlandUIAction(a); }));
  }
  // Name and time stay hidden until an info action fills them.
  if (ui->ProductName) ui->ProductName->GetSceneObject().SetActive(false);
  if (ui->ProductTime) ui->ProductTime->GetSceneObject().SetActive(false);
  OpenBuildingScreen(false);
}

void UIFarmControl::DestoryInstance() {
  // Cleared first, so a close that action 2 has put off to the next frame finds no view and does
  // nothing.
  ui = nullptr;
  dragging_ = false;
  if (listening_) {
    listening_ = false;
    EventManager& bus = EventManager::Instance();
    bus.RemoveEventListener(EventDefine::CurFarmlandUpdate,
                            EventManager::EventDelegate::Keyed(this, kUpdateKey, [](const EventArgs&) {}));
    bus.RemoveEventListener(EventDefine::CurFarmlandUIAction,
                            EventManager::EventDelegate::Keyed(this, kActionKey, [](const EventArgs&) {}));
  }
  CloseBuildingScreen();
}

void UIFarmControl::RecoveryScrollView() {
  if (ui && ui->ScrollView) ui->ScrollView->SetEnabled(true);
}

// Takes the field to show. Argument 0 is the mode, 0 for seeds and 1 for the sickle, and argument
// 1 the field; another mode, a missing argument or a null field leaves the current one in place.
void UIFarmControl::OnFarmlandUpdate(const EventArgs& args) {
  const int* mode = ZVK::EventArg<int>(args, 0);
  if (!mode || (*mode != 0 && *mode != 1)) return;
  FarmlandData* const* field = ZVK::EventArg<FarmlandData*>(args, 1);
  if (!field || !*field) return;
  curFarmlandData = *field;
  Refresh(*mode == 1);
}

// Rebuilds the cells from curFarmlandData. Without a view or a field it does nothing, so it can be
// called before either has arrived.
void UIFarmControl::Refresh(bool isCrop) {
  if (!curFarmlandData || !ui) return;
  ui->ClearScroll();
  if (isCrop) {
    ui->CreateScrollCell(0, true);
    return;
  }
  for (const auto& [id, unused] : curFarmlandData->plants) ui->CreateScrollCell(id, false);
}

void UIFarmControl::OnFarmlandUIAction(const EventArgs& args) {
  const int* mode = ZVK::EventArg<int>(args, 0);
  if (!mode || !ui) return;
  switch (*mode) {
    case 0:
    case 1:
      dragging_ = true;
      if (ui->StaticRoot) ui->StaticRoot->SetActive(false);
      if (ui->MoveRoot) ui->MoveRoot->SetActive(true);
      // The dragged cell is already under MoveRoot, so the rebuild replaces what is left behind
      // and not the cell in the player's hand.
      Refresh(*mode == 1);
      break;
    case 2:
      // After every listener has had the drag's last event.
      ZVK::RoutineRunner::DelayOneFrame([this] {
        // The screen may have closed during that frame, in which case ui is null.
        if (ui) ExitUI(false);
      });
      break;
    case 3: {
      const int id = ZVK::EventArgOr<int>(args, 1, 0);
      // A missing id reads as 0 and so also takes this branch. The time label is hidden because
      // the sickle has no growing time.
      if (id < 1) {
        if (ui->ProductName) ui->ProductName->GetSceneObject().SetActive(false);
        if (ui->ProductTime) ui->ProductTime->GetSceneObject().SetActive(false);
        buildings::SetText(ui->ProductName.Get(), "镰刀");
        if (ui->ProductName) ui->ProductName->GetSceneObject().SetActive(true);
        break;
      }
      auto info = CSVData_info::GetData_info(id);
      // An id without an info row leaves the labels and the tip as they were.
      if (!info) break;
      auto plant = CSVPlant_info::GetPlant_info(id);
      buildings::SetText(ui->ProductName.Get(), info->data_name);
      buildings::SetText(ui->ProductTime.Get(), ZVK::TimeUtil::GetTimeFormat(plant ? plant->growth_time : 0));
      if (ui->ProductName) ui->ProductName->GetSceneObject().SetActive(true);
      if (ui->ProductTime) ui->ProductTime->GetSceneObject().SetActive(true);
      Refresh(false);
      const engine::Vector3 at = ZVK::EventArgOr<engine::Vector3>(args, 2, engine::Vector3{});
      ShowQuickGuideTip(at);
      break;
    }
    default:
      break;
  }
}

// Pops the product tip up half a unit above the given position. A tween still running on the tip
// is killed first, otherwise a close in progress would keep scaling it down against the new one.
void UIFarmControl::ShowQuickGuideTip(engine::Vector3 position) {
  if (!ui || !ui->ProductInfoTip) return;
  engine::SceneObject* tip = ui->ProductInfoTip.Get();
  tip->GetTransform().SetPosition(position + engine::Vector3{0, 0.5f, 0});
  engine::Tweens::Kill(tip);
  Show(tip, false);
  engine::Ref<engine::SceneObject> ref(tip);
  engine::Ref<engine::SceneObject> closer = buildings::ObjectOf(ui->CloseProductInfoTipBtn.Get());
  // The close button appears once the 0.2 second growth is complete, so the tip is not dismissed
  // halfway through.
  engine::Tweens::Scale(ref, 1.f, 0.2f)->OnComplete([ref, closer] {
    if (!ref) return;
    Show(closer.Get(), true);
  });
}

void UIFarmControl::CloseQuickGuide() {
  Click();
  if (!ui || !ui->ProductInfoTip) return;
  engine::Ref<engine::SceneObject> ref(ui->ProductInfoTip.Get());
  engine::Ref<engine::SceneObject> closer = buildings::ObjectOf(ui->CloseProductInfoTipBtn.Get());
  engine::Tweens::Kill(ref.Get());
  // Reverse of the opening: the tip shrinks first and the close button goes away when that is
  // done.
  engine::Tweens::Scale(ref, 0.f, 0.1f)->OnComplete([ref, closer] {
    if (!ref) return;
    Show(closer.Get(), false);
  });
}

void UIFarmControl::ExitUI(bool) {
  Click();
  // A dragged cell hangs here and ClearScroll never reaches it, so it is removed before the screen
  // closes.
  if (ui && ui->MoveRoot) {
    engine::Transform& t = ui->MoveRoot->GetTransform();
    for (int i = t.ChildCount() - 1; i >= 0; --i) {
      engine::SceneObject& child = t.GetChild(i)->GetSceneObject();
      child.GetTransform().SetParent(nullptr);
      engine::Destroy(child);
    }
  }
  if (UIManager* m = UIManager::Find()) m->CloseUI(UIId());
}

// Builds the JSON by hand. The first flag decides on the comma and is reset before each of the
// later lists.
std::string UIFarmControl::DumpShown() const {
  std::ostringstream out;
  out << "{\"open\": " << (IsOpen() ? "true" : "false") << ", \"dragging\": " << (dragging_ ? "true" : "false")
      << ", \"field\": " << (curFarmlandData ? curFarmlandData->instanceId : 0) << ", \"cells\": [";
  bool first = true;
  if (ui && ui->ScrollViewContainer) {
    engine::Transform& t = ui->ScrollViewContainer->GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i)
      if (auto* cell = t.GetChild(i)->GetSceneObject().Locate<FarmItem>()) {
        out << (first ? "" : ", ") << cell->productId;
        first = false;
      }
  }
  // The saved fields: what each one grows (0 empty), for scenarios to wait on.
  out << "], \"fields\": {";
  first = true;
  for (const auto& [ind, js] : UserData::Instance().FarmlandJsonDic) {
    out << (first ? "" : ", ") << "\"" << ind << "\": " << (js.grow ? js.g_id : 0);
    first = false;
  }
  // Which of them are ripe now: growing takes wall-clock time.
  out << "}, \"ripe\": {";
  first = true;
  for (const auto& [ind, js] : UserData::Instance().FarmlandJsonDic) {
    auto plant = js.grow ? CSVPlant_info::GetPlant_info(js.g_id) : nullptr;
    // Ripe once the elapsed time reaches growth_time: started at 1000 with a growth time of 300, a
    // field is ripe at 1300 but not at 1299. An empty field or a missing plant row counts as not
    // ripe.
    const bool ripe = plant && ZVK::TimeUtil::timestemp() - js.g_st >= plant->growth_time;
    out << (first ? "" : ", ") << "\"" << ind << "\": " << (ripe ? "true" : "false");
    first = false;
  }
  out << "}}";
  return out.str();
}
