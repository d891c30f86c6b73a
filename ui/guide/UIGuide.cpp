/*
 * Points the player at the next step of a task, with an arrow, a click area over a control, and
 * tips placed on map items. The methods change the plain arrow and click state, and SyncView
 * copies that state to the drawn view, so a guide set while no view is attached appears once
 * AttachView runs. A prepared guide leaves its follow-up in TutorialTipCallBack; tapping the click
 * area, or finding the wanted screen already open, runs it through TaskGuideCallBack.
 * ShowTutorialTip is the entry per task: it sets the block, tops up resources where the task asks
 * for it and requests the tip.
 */
#include "ui/guide/UIGuide.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/device/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Selectable.h"
#include "engine/widgets/WidgetSystem.h"
#include "framework/core/EventDefine.h"
#include "framework/core/RoutineRunner.h"
#include "platform/audio/WAudioManager.h"
#include "playerdata/store/UserData.h"
#include "tasks/chains/TaskWorld.h"
#include "tables/CSVBuild_info.h"
#include "tables/CSVData_info.h"
#include "tables/CSVProduct_info.h"
#include "tables/CSVStuffs_shop.h"
#include "tables/CSVStuffs_storage.h"
#include "tables/CSVTask_info.h"
#include "ui/guide/TutorialTipFollow.h"
#include "ui/manager/ScreenBox.h"
#include "ui/manager/UIManager.h"

namespace {
constexpr int kArrowSound = 100029;
constexpr int kShopUI = 100013;
constexpr int kStoreBoxUI = 100014;
constexpr int kMapListUI = 100018;
constexpr float kArrowSetBack = 110.0f;  // canvas units from the target to the art's centre

bool Shares(const std::vector<int>& a, const std::vector<int>& b) {
  return std::any_of(a.begin(), a.end(), [&b](int v) { return std::find(b.begin(), b.end(), v) != b.end(); });
}
}  // namespace

// Returns two things in one vector: x and y are the arrow's place, z its angle in degrees. The
// place is the target t moved k units towards the centre p on both axes, and the angle points back
// out at the target. With t (5, 3), p (0, 0) and portrait, the result is (4, 2, 135), an arrow
// pointing up and right.
engine::Vector3 UIGuide::GetTargetDirectionAnage(engine::Vector3 t, engine::Vector3 p, bool landscape) {
  const float k = landscape ? 2.0f : 1.0f;
  const float dx = t.x - p.x, dy = t.y - p.y;
  if (dy >= 0) return dx >= 0 ? engine::Vector3{t.x - k, t.y - k, 135} : engine::Vector3{t.x + k, t.y - k, -135};
  return dx >= 0 ? engine::Vector3{t.x - k, t.y + k, 45} : engine::Vector3{t.x + k, t.y + k, -45};
}

void UIGuide::ShowArrowTips(GuideControl tar, bool isLoopShow) {
  WAudioManager::Instance().PostEvent(true, kArrowSound, false);
  Instance().ShowArrowTip(tar, isLoopShow, false);
}

void UIGuide::ShowArrowAt(engine::Vector3 world, bool isLoopShow) {
  // A hide still pending from an earlier arrow would otherwise switch off this new one too early.
  if (ArrowTipRoutine) ZVK::RoutineRunner::Stop(ArrowTipRoutine);
  ArrowTipRoutine = {};
  arrow.scale = 1;
  // Without an answer from the screens, the drawn view's panel is the centre.
  engine::Vector3 centre;
  if (panelCentre)
    centre = panelCentre();
  else if (engine::SceneObject* v = view_.Get(); v && v->GetTransform().Parent())
    centre = v->GetTransform().Parent()->position();
  const engine::Vector3 at = GetTargetDirectionAnage(world, centre, UserData::isHorizontal);
  arrow.position = {at.x, at.y, 0};
  arrow.angle = at.z;
  if (!isLoopShow) {
    // Only the arrow goes when the time is up; the click area and the waiting callback stay as
    // they are.
    ArrowTipRoutine = ZVK::RoutineRunner::Delay(kArrowCloseSeconds, [this] {
      arrow.scale = 0;
      ArrowTipRoutine = {};
      SyncView();
    });
  }
  SyncView();
}

// Without a rect for the control the arrow is aimed at a default position, and a size that should
// adapt keeps its previous value. The second SyncView is needed because ShowArrowAt has already
// drawn before click.size changes.
void UIGuide::ShowArrowTip(GuideControl tar, bool isLoopShow, bool isNeedAdaptTarScale) {
  const std::optional<ControlRect> rect = control(tar);
  ShowArrowAt(rect ? rect->position : engine::Vector3{}, isLoopShow);
  if (!isNeedAdaptTarScale)
    click.size = {150, 200};
  else if (rect)
    click.size = rect->size;
  SyncView();
}

// Finds where an item is offered, as uiType 0 with a shop row id or uiType 1 with a storage row
// id. Shops are tried first, so an item that matches both goes to the shop. Storage rows have no
// ranking here: the first match in table order is taken.
std::optional<UIGuide::Category> UIGuide::FindCategory(int itemId) {
  auto item = CSVData_info::GetData_info(itemId);
  if (!item) return std::nullopt;
  std::vector<std::shared_ptr<const CSVStuffs_shop>> shops;
  if (auto all = CSVStuffs_shop::GetAllDic(true))
    for (const auto& [key, row] : *all)
      if (row) shops.push_back(row);
  // Insertion sort, highest priority first; an equal one moves in front, so
  // the later of two equal rows wins.
  for (std::size_t i = 1; i < shops.size(); ++i)
    for (std::size_t j = i; j > 0 && shops[j]->priority >= shops[j - 1]->priority; --j) std::swap(shops[j], shops[j - 1]);
  for (const auto& row : shops)
    if (Shares(row->type, item->data_type)) return Category{0, row->id};
  if (auto all = CSVStuffs_storage::GetAllDic(true))
    for (const auto& [key, row] : *all)
      if (row && Shares(row->type, item->data_type)) return Category{1, row->id};
  return std::nullopt;
}

// Storage has a single button, so stuffID counts only for shop categories. An unlisted one gives
// None, which MoveToShopOrStoreBoxItem treats as no guide.
GuideControl UIGuide::ControlFor(const Category& c) {
  if (c.uiType == 1) return GuideControl::StoreBoxBtn;
  switch (c.stuffID) {
    case 2001: case 2002: case 2003: case 2009: return GuideControl::BuildBtn;
    case 2004: case 2006: return GuideControl::EnergyBtn;
    case 2007: return GuideControl::DiamondBtn;
    default: return GuideControl::None;
  }
}

// The click area is switched on even when the control has no rect; it then stays at its previous
// position.
void UIGuide::SetClickOver(GuideControl c, bool adaptSize) {
  const std::optional<ControlRect> rect = control(c);
  click.scale = 1;
  if (rect) {
    click.position = rect->position;
    if (adaptSize) click.size = rect->size;
  }
}

bool UIGuide::MoveToShopOrStoreBoxItem(const CSVTask_info& taskInfo) {
  if (taskInfo.task_targets.empty()) {
    engine::Debug::LogWarning("guide: task " + std::to_string(taskInfo.task_id) + " has no target");
    return false;
  }
  const int itemId = taskInfo.task_targets[0];
  std::optional<Category> found = FindCategory(itemId);
  if (!found) return false;
  Category c = *found;
  // A category without a main-screen control prepares no guide, rather than
  // covering whatever control an earlier guide left behind.
  const GuideControl target = ControlFor(c);
  if (target == GuideControl::None) {
    engine::Debug::LogWarning("guide: shop category " + std::to_string(c.stuffID) + " has no control");
    return false;
  }
  // From here uiType 2 marks a shop category behind the build button: 2002 becomes 2, while 2004
  // stays 0. This has to follow ControlFor, and the open check below treats 0 and 2 alike as the
  // shop.
  if (c.uiType == 0 && target == GuideControl::BuildBtn) c.uiType = 2;
  callBackTar = target;
  arrow.scale = 1;
  SetClickOver(target, false);
  const bool autoFill = taskInfo.task_autoFill == 1, ban = taskInfo.task_BanOperate == 1;
  // Captures copies, not taskInfo, because the callback may run long after the caller's row
  // reference has ended.
  TutorialTipCallBack = [c, itemId, autoFill, ban] { openShopAt(c.uiType, c.stuffID, itemId, autoFill, ban); };
  SyncView();
  // With the screen already open there is no button left to press, so the follow-up runs at once
  // and the guide is hidden again.
  if (isOpen(c.uiType == 1 ? kStoreBoxUI : kShopUI)) TaskGuideCallBack();
  return true;
}

void UIGuide::MoveToMapItem(int mapID) {
  callBackTar = GuideControl::MapBtn;
  ShowArrowTip(GuideControl::MapBtn, false, true);
  arrow.scale = 1;
  SetClickOver(GuideControl::MapBtn, true);
  TutorialTipCallBack = [mapID] { openMapAt(mapID); };
  SyncView();
  if (isOpen(kMapListUI)) TaskGuideCallBack();
}

// Leaves the guide alone unless the current block process id is -1, so a guide belonging to a
// blocking step survives this reset. ResetArrowTip has no such condition.
void UIGuide::ResetMoveToShopOrStoreBoxItem() {
  if (UserData::Instance().GetCurBlockProcessId() != -1) return;
  if (arrow.scale != 0) {
    arrow.scale = 0;
    click.scale = 0;
    click.position = {};
  }
  TutorialTipCallBack = nullptr;
  SyncView();
}

void UIGuide::TaskGuideCallBack() {
  arrow.scale = 0;
  click.scale = 0;
  SyncView();
  // The callback is taken out before it runs, so a second tap finds nothing, and a callback that
  // prepares a new guide doesn't have it wiped afterwards.
  if (auto then = std::exchange(TutorialTipCallBack, nullptr)) then();
}

void UIGuide::ResetArrowTip(const ZVK::EventArgs&) {
  if (ArrowTipRoutine) ZVK::RoutineRunner::Stop(ArrowTipRoutine);
  ArrowTipRoutine = {};
  arrow.scale = 0;
  click.scale = 0;
  TutorialTipCallBack = nullptr;
  SyncView();
}

// Repeated calls with the same value do nothing, so the listener is registered once at most.
void UIGuide::Listen(bool on) {
  if (on == listening_) return;
  auto& bus = ZVK::EventManager::Instance();
  if (on)
    bus.AddEventListener(EventDefine::HideUIArrowTip, {this, &UIGuide::ResetArrowTip});
  else
    bus.RemoveEventListener(EventDefine::HideUIArrowTip, {this, &UIGuide::ResetArrowTip});
  listening_ = on;
}

void UIGuide::ShowTutorialTips(int process_id, const CSVTask_info& taskInfo) {
  Instance().ShowTutorialTip(process_id, taskInfo);
}

void UIGuide::ShowTutorialTip(int process_id, const CSVTask_info& t) {
  auto& bus = ZVK::EventManager::Instance();
  // Lifts any earlier block before the first return, so a task without a tutorial can't leave the
  // previous task's block in place.
  bus.Notify(EventDefine::Block, false);
  if (t.task_tutorialID == 0) return;
  if (t.task_BanOperate == 1) bus.Notify(EventDefine::Block, true, process_id, t.task_id);
  arrow.scale = 0;
  SyncView();
  const bool autoFill = t.task_autoFill == 1;
  UserData& store = UserData::Instance();
  auto first = [](const std::vector<int>& v) { return v.empty() ? std::optional<int>() : std::optional<int>(v[0]); };
  switch (t.action_type) {
    case 2:
      if (autoFill) FillUpgradeCost(t);
      break;
    case 4:
      if (auto product = first(t.task_finishedCndition)) {
        if (autoFill) {
          if (auto row = CSVProduct_info::GetProduct_info(*product)) {
            // Raises each ingredient to the needed amount and never lowers it: with 3 needed, 1
            // becomes 3 and 5 stays 5. A cost without a matching q entry needs 1.
            for (std::size_t i = 0; i < row->cost.size(); ++i) {
              const int need = i < row->q.size() ? row->q[i] : 1;
              if (store.GetValue(row->cost[i]) < need) store.SetValue(row->cost[i], need, true);
            }
          }
        }
        // Runs with or without auto-fill; only the topping up depends on that flag.
        lookUpProducer(*product);
      }
      break;
    case 5:
      if (auto target = first(t.task_targets)) lookUpProducer(*target);
      break;
    case 6:
      if (auto food = first(t.task_finishedCndition); food && autoFill && store.GetValue(*food) < 1)
        store.SetValue(*food, 1, true);
      break;
    default:
      break;
  }
  // Ids up to 299999 ask for no tip. A target position below 1 is passed on as 0, leaving the item
  // id to name the target.
  if (t.task_tutorialID > 299999) {
    const int itemId = t.task_targets.empty() ? 0 : t.task_targets[0];
    if (t.task_targetPos < 1 && itemId == 0) return;  // nothing to point at
    showTutorialObject(t.task_tutorialID, t.task_targetPos >= 1 ? t.task_targetPos : 0, itemId);
  }
}

void UIGuide::FillUpgradeCost(const CSVTask_info& t) {
  if (t.task_targets.empty()) return;
  const int itemId = t.task_targets[0];
  std::optional<TaskMapItem> item = TaskWorld::GetTarItemById(itemId);
  if (!item) return;
  if (item->kind != TaskItemKind::Canteen && item->kind != TaskItemKind::Building &&
      item->kind != TaskItemKind::Productor && item->kind != TaskItemKind::Altar)
    return;
  // The cost comes from the build row of the item's present level, and a row whose nextlevel is
  // below 1 has no upgrade to pay for.
  const std::optional<int> level = TaskWorld::RecordLevel(*item, true);
  if (!level) return;
  auto row = CSVBuild_info::GetBuild_info(itemId, *level);
  if (!row || row->nextlevel < 1) return;
  const std::optional<IntDict> cost = CSVManager::GetDictionary(row->level_cost, 1);
  if (!cost) return;
  UserData& store = UserData::Instance();
  // Only ever tops up: what the player holds beyond the cost stays.
  for (const auto& [id, count] : *cost) {
    // With a cost of 50 and 20 in hand, 30 are added. A refused addition is logged and the
    // remaining costs are still filled.
    const int have = store.GetValue(id);
    if (have < count && !store.PlusValue(id, count - have))
      engine::Debug::LogWarning("guide: auto-fill of " + std::to_string(id) + " would pass its cap");
  }
}

// ---------------------------------------------------------------- drawn guide

void UIGuide::AttachView(engine::Transform* parent) {
  // One view at most: attaching again replaces the old one.
  DetachView();
  if (!parent) return;
  engine::ObjectTemplate tpl = UIManager::hooks.loadTemplate(kGuideViewAsset);
  engine::Ref<engine::SceneObject> made = engine::Instantiate(tpl, parent);
  if (!made) {
    engine::Debug::LogError("guide: template 300102 is missing; the arrow is not drawn");
    return;
  }
  view_ = made;
  // Last child: drawn over the panel's other boxes.
  made->GetTransform().SetAsLastSibling();
  if (engine::SceneObject* btn = made->Find("TaskCallBackBtn"))
    if (auto* b = btn->Locate<engine::Button>()) b->onClick.AddListener([this] { TaskGuideCallBack(); });
  // Draws the state that was set before this view existed.
  SyncView();
}

// Removes only the drawing. The arrow and click state stay, so a later AttachView shows the same
// guide.
void UIGuide::DetachView() {
  if (engine::SceneObject* v = view_.Get()) engine::Destroy(*v);
  view_.Reset();
}

void UIGuide::SyncView() {
  engine::SceneObject* v = view_.Get();
  if (!v) return;
  if (engine::SceneObject* a = v->Find("TaskTipAnimation")) {
    a->SetActive(arrow.scale != 0);
    engine::Transform& t = a->GetTransform();
    t.SetLocalScale({arrow.scale, arrow.scale, arrow.scale});
    t.SetPosition({arrow.position.x, arrow.position.y, t.position().z});
    // Widgets draw upright, so the turn is in the art: one picture per
    // diagonal, set back from the target along the way it points.
    if (engine::SceneObject* art = a->Find("Arrow")) {
      // The rounded angle is part of the picture's name, so the four angles from
      // GetTargetDirectionAnage each need a picture, such as guide_arrow_-135.
      const int angle = static_cast<int>(std::lround(arrow.angle));
      if (auto* img = art->Locate<engine::Image>()) img->sprite = "UI/Common/guide_arrow_" + std::to_string(angle);
      const float rad = arrow.angle * 3.14159265f / 180.0f;
      // The art at angle 0 points down, (0, -1); turned counter-clockwise.
      const float px = std::sin(rad), py = -std::cos(rad);
      if (engine::RectTransform* r = art->GetTransform().AsRect())
        r->SetAnchoredPosition({-px * kArrowSetBack, -py * kArrowSetBack});
    }
  }
  if (engine::SceneObject* c = v->Find("TaskCallBackBtn")) {
    c->SetActive(click.scale != 0);
    engine::Transform& t = c->GetTransform();
    t.SetLocalScale({click.scale, click.scale, click.scale});
    t.SetPosition({click.position.x, click.position.y, t.position().z});
    if (engine::RectTransform* r = t.AsRect()) r->SetSizeDelta(click.size);
  }
}

bool UIGuide::ShowTutorialObjectOn(engine::Transform* parent, int assetId, int instanceId, int itemId) {
  // An instance id of 1 or more must exist on the map, with no fallback to itemId. Below 1, the
  // item id is looked up and its instance id used.
  if (instanceId < 1) {
    std::optional<TaskMapItem> item = TaskWorld::GetTarItemById(itemId);
    if (!item) return false;
    instanceId = item->instanceId;
  } else if (!TaskWorld::GetTarItemByInstanceId(instanceId)) {
    return false;
  }
  if (!parent) {
    engine::Debug::LogError("guide: no effect layer for the tutorial tip " + std::to_string(assetId));
    return false;
  }
  engine::Ref<engine::SceneObject> tip = engine::Instantiate(UIManager::hooks.loadTemplate(assetId), parent);
  if (!tip) {
    engine::Debug::LogError("guide: tutorial tip template " + std::to_string(assetId) + " is missing");
    return false;
  }
  TutorialTipFollow* follow = tip->Locate<TutorialTipFollow>();
  if (!follow) follow = tip->AddComponent<TutorialTipFollow>();
  // Binding also places the tip straight away, so it needs its parent, which Instantiate has
  // already given it.
  follow->Bind(instanceId);
  // Tips destroy themselves when their target is tapped, so dead references are dropped here
  // before the new one is added.
  std::erase_if(tips_, [](const engine::Ref<engine::SceneObject>& r) { return !r; });
  tips_.push_back(tip);
  return true;
}

// Reports the shown guide as JSON text. The screen boxes of arrow and click area appear only while
// a view is attached, and tips that are already gone are left out.
std::string UIGuide::DumpShown() const {
  nlohmann::json out{{"arrow", {{"scale", arrow.scale}, {"angle", arrow.angle}}}, {"click", {{"scale", click.scale}}}};
  if (const engine::SceneObject* v = view_.Get()) {
    if (const engine::SceneObject* a = v->Find("TaskTipAnimation/Arrow")) out["arrow"]["screen"] = ScreenBox(a);
    if (const engine::SceneObject* c = v->Find("TaskCallBackBtn")) out["click"]["screen"] = ScreenBox(c);
  }
  nlohmann::json tips = nlohmann::json::array();
  for (const auto& t : tips_) {
    const engine::SceneObject* o = t.Get();
    if (!o) continue;
    const auto* follow = o->Locate<TutorialTipFollow>();
    tips.push_back({{"instance", follow ? follow->BoundTo() : 0}, {"screen", ScreenBox(o)}});
  }
  out["tutorialTips"] = tips;
  return out.dump();
}
