/*
 * Runs the canteen screen: food entries on the left are put on table slots on the right one
 * portion at a time, then eaten together for energy. A tap on an entry asks the control to place a
 * portion; the control checks the meal with the action layer, fills an empty slot and adds to the
 * running energy total. Cancelling a slot takes the reverse path, and an event hands the portion
 * back to its entry. The counts shown are local copies of the stock until the meal action is
 * executed on confirm. SubItems holds entries and slots together, while table holds just the
 * filled slots by key.
 */
#include "screens/buildings/UICanteen.h"

#include <cstdlib>

#include "engine/device/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Selectable.h"
#include "framework/core/EventDefine.h"
#include "platform/sdk/SDKManager.h"
#include "playerdata/actions/CanteenActions.h"
#include "playerdata/models/CanteenData.h"
#include "playerdata/store/UserData.h"
#include "screens/buildings/ScreenParts.h"
#include "tables/CSVBuild_info.h"
#include "tables/CSVCanteen_info.h"
#include "tables/CSVData_info.h"
#include "tables/CSVGlobal.h"
#include "ui/manager/UIBase.h"
#include "ui/manager/UIManager.h"

using buildings::Node;
using buildings::Part;
using ZVK::EventArgs;
using ZVK::EventManager;

namespace {

// Adding and removing the update listener must use this same key with the same owner: the removal
// passes an empty callback, so the pair is what identifies the listener.
constexpr std::uintptr_t kUpdateKey = 40;
const engine::Color kGreen{0.486f, 0.761f, 0.259f, 1};
const engine::Color kEntryPaper{1.f, 0.953f, 0.863f, 1};

UICanteenControl& Control() { return UICanteenControl::Instance(); }

// Clears the button's listeners before adding the new one, so an object that is wired again
// answers a tap once. A path without a button is skipped.
void Wire(engine::SceneObject& root, const char* path, std::function<void()> fn) {
  if (auto* b = Part<engine::Button>(root, path)) {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(std::move(fn));
  }
}

// Each row names a widget, then gives position and size for landscape and again for portrait: BG
// is 1558 wide by 1039 high in the first pair and 987 by 1271 in the second. The names must match
// those in Widgets().
const std::vector<BuildingScreenBase::Placement>& Layout() {
  static const std::vector<BuildingScreenBase::Placement> table{
      {"BG", {-1.79f, -11.5f}, {1558.18f, 1038.6f}, {0.5f, -19.8f}, {987, 1271.4f}},
      {"BG2", {-212.3f, -383.86f}, {602.4f, 187.65f}, {0.3f, 474.4f}, {901, 228.9f}},
      {"SVLeftBG", {411, 16}, {693.88f, 957}, {124, -109}, {693.88f, 957}},
      {"SVRightBG", {-622, 130.82f}, {226.7f, 683.42f}, {-329, 17.73f}, {226.7f, 664.65f}},
      {"UpGradeBtn", {-29.89f, -403.95f}, {196.62f, 96.84f}, {-151.2f, 427.3f}, {196.62f, 96.84f}},
      // The name and level start clear of the eat panel's right edge.
      {"BuildingName", {-222.6f, -369}, {415.7f, 126}, {-199.5f, 501}, {415.7f, 126}},
      {"BuildingLevel", {-299.4f, -409.6f}, {263.9f, 115.6f}, {-275.7f, 437.1f}, {263.9f, 115.6f}},
      {"BuildingIcon", {-222, 55}, {483.6f, 483.6f}, {180, 576}, {447, 447}},
      {"EatPanel", {-623.4999f, -338.5254f}, {315.1394f, 321.6014f}, {-318.5f, -460.5f}, {315.1394f, 321.6014f}},
      {"ToKitchenBtn", {-628.4999f, -260.5f}, {119.4504f, 122.4182f}, {}, {}, false},
  };
  return table;
}

}  // namespace

// ================================================================ food entry

bool FoodItem::Locked() const { return info && UserData::Level() < info->data_unlock_level; }

// Draws the label, number and button look from shownCount alone, so a change to shownCount has to
// be followed by a call here.
void FoodItem::Caption() {
  engine::SceneObject& root = GetSceneObject();
  const bool none = shownCount < 1;
  buildings::SetText(Part<engine::Text>(root, "EatBtn/EatBtnTip"), none ? "食物不足" : "上桌");
  buildings::SetText(Part<engine::Text>(root, "FoodCount"), std::to_string(shownCount));
  // With nothing left the button reads as off (it still answers with the tip).
  buildings::SetDisabledLook(Part<engine::Image>(root, "EatBtn"), Part<engine::Text>(root, "EatBtn/EatBtnTip"), none,
                             kGreen);
}

// May run again on the same entry when it is reused: the listeners are hooked up once, while the
// food and its widgets are set on each call.
void FoodItem::Init(int foodId, int energy) {
  engine::SceneObject& root = GetSceneObject();
  if (!listening_) {
    listening_ = true;
    engine::Ref<FoodItem> self(this);
    Wire(root, "EatBtn", [self] {
      if (self) self->OnEat();
    });
    Wire(root, "QuickSkipBtn", [self] {
      if (self && self->info) Control().QuickGuide(self->info->id);
    });
    // This callback holds a bare pointer to the entry, unlike the button callbacks, which test a
    // Ref first. OnDestroy therefore has to remove it.
    EventManager::Instance().AddEventListener(
        EventDefine::CanteenCancelEatFood, EventManager::EventDelegate::Keyed(this, 1, [this](const EventArgs& a) { OnFoodBack(a); }));
  }
  // An id without a row leaves info null; OnEat and OnFoodBack both check for that before they use
  // it.
  info = CSVData_info::GetData_info(foodId);
  if (!info) return;
  foodEnergy = energy;
  buildings::SetSprite(Part<engine::Image>(root, "Icon"), info->path);
  buildings::SetText(Part<engine::Text>(root, "FoodName"), info->data_name);
  buildings::SetText(Part<engine::Text>(root, "FoodEnergy"), "+" + std::to_string(energy));
  // The stock is read once here. Placing and cancelling portions changes only this copy, and the
  // next Init reads the stock afresh.
  shownCount = UserData::Instance().GetValue(foodId);
  // The unlock level itself is enough: with an unlock level of 12, a player at level 11 sees the
  // lock and one at level 12 does not. Both states are written out in full below, because a reused
  // entry may have shown the other one.
  const bool locked = Locked();
  BuildingScreenBase::Show(Node(root, "Lock"), locked);
  for (const char* part : {"EatBtn", "FoodEnergy", "FoodEnergyIcon", "FoodCountBG", "FoodCount"})
    BuildingScreenBase::Show(Node(root, part), !locked);
  buildings::SetGray(Part<engine::Image>(root, "BG"), locked, kEntryPaper);
  buildings::SetGray(Part<engine::Image>(root, "Icon"), locked);
  if (engine::SceneObject* skip = Node(root, "QuickSkipBtn")) skip->SetActive(!locked);
  if (locked) {
    buildings::SetText(Part<engine::Text>(root, "Lock/LockTip"),
                       "玩家等级" + std::to_string(info->data_unlock_level) + "级解锁");
    // A locked entry stops here with a blank count, since Caption would write the number back.
    buildings::SetText(Part<engine::Text>(root, "FoodCount"), "");
    return;
  }
  Caption();
}

void FoodItem::OnEat() {
  if (!info) {
    engine::Debug::LogError("fooditem info == null");
    return;
  }
  BuildingScreenBase::Click();
  if (Locked()) {
    BuildingScreenBase::Tip(UICanteenControl::kLockedTip);
    return;
  }
  if (shownCount <= 0) {
    BuildingScreenBase::Tip(UICanteenControl::kNoFoodTip);
    return;
  }
  // The count drops only after the control has really placed the portion, so a full table or a
  // refused meal costs the entry nothing.
  if (!Control().EatFood(*this)) return;
  // A portion on the table is a portion out of the count, whatever it pays.
  --shownCount;
  Caption();
}

// Reacts to a cancelled portion. The event carries just the food id and reaches every listening
// entry, so each one compares it with its own food. A count that had fallen to 0 goes to 1, and
// Caption turns the button's off look back.
void FoodItem::OnFoodBack(const EventArgs& args) {
  if (args.size() != 1 || !info || !GetSceneObject().ActiveSelf()) return;
  const int* id = ZVK::EventArg<int>(args, 0);
  if (!id || *id != info->id) return;
  BuildingScreenBase::Click();
  ++shownCount;
  Caption();
}

// Takes the entry off the event before it goes away; the delegate is matched by owner and key, so
// its body can be empty.
void FoodItem::OnDestroy() {
  if (!listening_) return;
  listening_ = false;
  EventManager::Instance().RemoveEventListener(EventDefine::CanteenCancelEatFood,
                                               EventManager::EventDelegate::Keyed(this, 1, [](const EventArgs&) {}));
}

// ================================================================ table slot

bool TableFoodItem::Empty() const {
  // Whether a slot is taken is read from its cancel button, which Place switches on and Clear
  // switches off. Anything else that toggles that button would change which slot EatFood picks.
  engine::SceneObject* cancel = Node(GetSceneObject(), "CancelBtn");
  return !cancel || !cancel->ActiveSelf();
}

// Fills the slot and keeps the key, food and energy, which OnCancel later sends back so that the
// control can undo exactly this portion.
void TableFoodItem::Place(int key, int food, int foodEnergy, const std::string& sprite) {
  engine::SceneObject& root = GetSceneObject();
  if (!wired_) {
    wired_ = true;
    engine::Ref<TableFoodItem> self(this);
    Wire(root, "CancelBtn", [self] {
      if (self) self->OnCancel();
    });
  }
  sortID = key;
  foodID = food;
  energy = foodEnergy;
  if (auto* icon = Part<engine::Image>(root, "Icon")) {
    icon->sprite = sprite;
    icon->GetSceneObject().SetActive(true);
  }
  if (engine::SceneObject* cancel = Node(root, "CancelBtn")) cancel->SetActive(true);
  if (engine::SceneObject* empty = Node(root, "Empty")) empty->SetActive(false);
}

// Also run on slots just taken for a new table, as a reused one may still show its last food.
// sortID keeps its old value, but OnCancel stops at foodID 0 before using it.
void TableFoodItem::Clear() {
  engine::SceneObject& root = GetSceneObject();
  if (engine::SceneObject* icon = Node(root, "Icon")) icon->SetActive(false);
  if (engine::SceneObject* cancel = Node(root, "CancelBtn")) cancel->SetActive(false);
  if (engine::SceneObject* empty = Node(root, "Empty")) empty->SetActive(true);
  foodID = energy = 0;
}

void TableFoodItem::OnCancel() {
  // A food that pays no energy still goes back: only a slot without a food refuses.
  if (foodID == 0) {
    engine::Debug::LogError("table food item foodID error");
    return;
  }
  BuildingScreenBase::Click();
  // The slot does not clear itself: the control drops the key, corrects the total and then calls
  // Clear.
  Control().CancelEatFood(sortID, foodID, energy);
}

// ================================================================ view

const UIScreenWidgets& UICanteen::Widgets() {
  using K = WidgetBindType;
  // Bind looks widgets up by these names and Layout moves some of them, so a renamed widget has to
  // change in all the places that use it.
  static const UIScreenWidgets table{
      kUIType,
      "UICanteen",
      "UICanteen",
      {{"BG", K::RectTransform},        {"BG2", K::RectTransform},          {"SVLeftBG", K::RectTransform},
       {"SVRightBG", K::RectTransform}, {"ExitBtn", K::Button},             {"ScrollViewLeft", K::RectTransform},
       {"ScrollViewRight", K::RectTransform}, {"SVLeft", K::ScrollRect},   {"SVRight", K::ScrollRect},
       {"BuildingName", K::Text},       {"BuildingLevel", K::Text},         {"BuildingIcon", K::Image},
       {"EatPanel", K::RectTransform},  {"StartEatBtn", K::Button},         {"AdvBtn", K::Button},
       {"AdvRaiseEnergyTip", K::Text},  {"StartEatBtnEnergyTip", K::Text},  {"ToKitchenBtn", K::Button},
       {"UpGradeBtn", K::Button},       {"UpGradeBtnEffect", K::SceneObject}, {"UpGradeBtnTip", K::Text}}};
  return table;
}

void UICanteen::Bind(UIWidgetBinds* view) {
  auto obj = [view](const char* n) { return buildings::ObjectOf(view->Widget<engine::Transform>(n)); };
  auto button = [view](const char* n) { return engine::Ref<engine::Button>(view->Widget<engine::Button>(n)); };
  auto text = [view](const char* n) { return engine::Ref<engine::Text>(view->Widget<engine::Text>(n)); };
  BG = obj("BG");
  BG2 = obj("BG2");
  SVLeftBG = obj("SVLeftBG");
  SVRightBG = obj("SVRightBG");
  ScrollViewLeft = obj("ScrollViewLeft");
  ScrollViewRight = obj("ScrollViewRight");
  EatPanel = obj("EatPanel");
  UpGradeBtnEffect = engine::Ref<engine::SceneObject>(view->Widget<engine::SceneObject>("UpGradeBtnEffect"));
  ExitBtn = button("ExitBtn");
  StartEatBtn = button("StartEatBtn");
  AdvBtn = button("AdvBtn");
  ToKitchenBtn = button("ToKitchenBtn");
  UpGradeBtn = button("UpGradeBtn");
  SVLeft = engine::Ref<engine::ScrollRect>(view->Widget<engine::ScrollRect>("SVLeft"));
  SVRight = engine::Ref<engine::ScrollRect>(view->Widget<engine::ScrollRect>("SVRight"));
  BuildingName = text("BuildingName");
  BuildingLevel = text("BuildingLevel");
  AdvRaiseEnergyTip = text("AdvRaiseEnergyTip");
  StartEatBtnEnergyTip = text("StartEatBtnEnergyTip");
  UpGradeBtnTip = text("UpGradeBtnTip");
  BuildingIcon = engine::Ref<engine::Image>(view->Widget<engine::Image>("BuildingIcon"));
  // The screen starts with an empty table, so the kitchen button is shown and the eat panel
  // hidden.
  ShowEatPanel(false);
  CantBuildMat = "UI/GrayMat";
}

// The kitchen button stands where the eat button does: it shows only while
// the table is empty, when there is nothing to eat.
void UICanteen::ShowEatPanel(bool on) {
  BuildingScreenBase::Show(EatPanel.Get(), on);
  BuildingScreenBase::Show(ToKitchenBtn ? &ToKitchenBtn->GetSceneObject() : nullptr, !on);
}

void UICanteen::OnEventListen() {
  if (!mono) return;
  UICanteenControl& c = UICanteenControl::Instance();
  // Buttons that were not bound are skipped.
  auto on = [this](engine::Ref<engine::Button>& b, std::function<void()> fn) {
    if (b) mono->ListenWidgetEvent(b->onClick, std::move(fn));
  };
  on(ExitBtn, [&c] { c.ExitUI(); });
  on(ToKitchenBtn, [&c] { c.QuickTransformToKitchen(); });
  on(AdvBtn, [&c] { c.ConfirmEatFoodAndSeeAdv(); });
  on(StartEatBtn, [&c] { c.ConfirmEatFood(0); });
  on(UpGradeBtn, [&c] { c.ClickUpgrade(); });
}

void UICanteen::ReactScreenRotate(bool isHorizontal) { BuildingScreenBase::ApplyLayout(mono.Get(), Layout(), isHorizontal); }

// ================================================================ control

void UICanteenControl::Init(UICanteen& view) {
  // Only resets the state and starts listening. The entries and slots appear with Refresh, once an
  // update event brings the canteen data.
  ui = &view;
  table.clear();
  SubItems.clear();
  energyTotal = 0;
  buildings::SetText(ui->StartEatBtnEnergyTip.Get(), "0");
  if (!listening_) {
    listening_ = true;
    EventManager::Instance().AddEventListener(
        EventDefine::CurCanteenUpdate,
        EventManager::EventDelegate::Keyed(this, kUpdateKey, [this](const EventArgs& a) { OnCanteenUpdate(a); }));
  }
  OpenBuildingScreen(true);
}

// Slots are emptied while table still refers to them, and only then are the objects given back and
// both collections dropped. After ui is null, the methods that test it leave the widgets alone.
void UICanteenControl::DestoryInstance() {
  for (auto& [key, slot] : table)
    if (slot) slot->Clear();
  for (auto& obj : SubItems) buildings::GiveBack(obj.Get());
  SubItems.clear();
  table.clear();
  if (listening_) {
    listening_ = false;
    EventManager::Instance().RemoveEventListener(
        EventDefine::CurCanteenUpdate, EventManager::EventDelegate::Keyed(this, kUpdateKey, [](const EventArgs&) {}));
  }
  ui = nullptr;
  CloseBuildingScreen();
}

void UICanteenControl::RecoveryScrollView() {
  if (!ui) return;
  if (ui->SVLeft) ui->SVLeft->SetEnabled(true);
  if (ui->SVRight) ui->SVRight->SetEnabled(true);
}

// Gives 0 without canteen data or its row. Refresh then builds no slots, and EatFood answers that
// the table is full.
int UICanteenControl::TableSize() const {
  return curCanteenData && curCanteenData->CSVCanteenInfo ? curCanteenData->CSVCanteenInfo->table_size : 0;
}

// Expects a mode first and the canteen second. Any mode but 0, or a null canteen, leaves the
// screen as it is.
void UICanteenControl::OnCanteenUpdate(const EventArgs& args) {
  const int* mode = ZVK::EventArg<int>(args, 0);
  if (!mode || *mode != 0) return;
  CanteenData* const* c = ZVK::EventArg<CanteenData*>(args, 1);
  if (!c || !*c) return;
  curCanteenData = *c;
  Refresh();
}

// Rebuilds both lists and drops a meal that was being put together: the table and total are reset,
// and each entry reads its count from the stock again, so portions that were on the table are
// counted once more. An empty reward_list changes nothing on screen.
void UICanteenControl::Refresh() {
  if (!curCanteenData || curCanteenData->reward_list.empty() || !ui) return;
  for (auto& obj : SubItems) buildings::GiveBack(obj.Get());
  SubItems.clear();
  table.clear();
  energyTotal = 0;
  buildings::SetText(ui->StartEatBtnEnergyTip.Get(), "0");
  ui->ShowEatPanel(false);
  engine::Transform* left = ui->ScrollViewLeft ? &ui->ScrollViewLeft->GetTransform() : nullptr;
  engine::Transform* right = ui->ScrollViewRight ? &ui->ScrollViewRight->GetTransform() : nullptr;
  // Also returns children of the two lists that SubItems did not hold.
  buildings::GiveBackAll(left);
  buildings::GiveBackAll(right);
  for (const auto& [food, energy] : curCanteenData->reward_list) {
    engine::SceneObject* obj = buildings::TakeEntry(FoodItem::kAsset, left);
    if (!obj) break;
    auto* entry = obj->Locate<FoodItem>();
    // A reused object may already carry the component, so one is added only when none is found.
    if (!entry) entry = obj->AddComponent<FoodItem>();
    SubItems.emplace_back(obj);
    entry->Init(food, energy);
  }
  for (int i = 0; i < TableSize(); ++i) {
    engine::SceneObject* obj = buildings::TakeEntry(TableFoodItem::kAsset, right);
    if (!obj) break;
    auto* slot = obj->Locate<TableFoodItem>();
    if (!slot) slot = obj->AddComponent<TableFoodItem>();
    slot->Clear();
    // Slots go into the same list as the food entries, so that one loop can give everything back;
    // EatFood tells them apart by component.
    SubItems.emplace_back(obj);
  }
  Header();
}

void UICanteenControl::Header() {
  if (!ui || !curCanteenData) return;
  const bool can = curCanteenData->CheckCanUpGrade();
  if (ui->UpGradeBtn)
    buildings::SetGray(ui->UpGradeBtn->GetSceneObject().Locate<engine::Image>(), !can, kGreen);
  if (engine::SceneObject* glow = ui->UpGradeBtnEffect.Get()) {
    // Switching off first gives the glow a fresh activation even when it was already on.
    glow->SetActive(false);
    glow->SetActive(can);
  }
  buildings::SetText(ui->UpGradeBtnTip.Get(), "升级");
  const auto* row = curCanteenData->CSVCanteenInfo.get();
  // The level shown is lv in whole tens, so lv 37 reads as level 3, while the picture below is
  // chosen with the full lv.
  const int level = curCanteenData->lv / 10;
  buildings::SetText(ui->BuildingLevel.Get(), "等级" + std::to_string(level));
  buildings::SetText(ui->BuildingName.Get(), row ? row->name : std::string());
  buildings::SetText(ui->AdvRaiseEnergyTip.Get(), "+" + std::to_string(row ? row->advEnergyRaise : 0));
  if (IModelItem* item = curCanteenData->baseItem)
    buildings::SetSprite(ui->BuildingIcon.Get(), item->LevelPicture(curCanteenData->lv));
  const CSVBuild_info* build = curCanteenData->CSVBuildInfo.get();
  // At the top level this replaces the plain level text written above, so it has to come after it.
  if (build && (build->nextlevel == 0 || build->nextlevel == -1))
    buildings::SetText(ui->BuildingLevel.Get(), "等级已满" + std::to_string(level));
}

// Returns true only when a portion has landed in a slot; the entry lowers its count on that
// answer.
bool UICanteenControl::EatFood(FoodItem& food) {
  if (static_cast<int>(table.size()) >= TableSize()) {
    Tip(kTableFullTip);
    return false;
  }
  // A portion goes on the table only when the meal with it could be eaten.
  if (curCanteenData) {
    IntDict foods = TableFoods();
    // The key -1 stands for the portion that has no slot key yet. This trial meal is only queried,
    // so nothing is spent here.
    foods.insert(-1, food.info->id);
    if (const actions::Quote q = actions::EatMealAction(*curCanteenData, std::move(foods), 0).Query(); !q) {
      Tip(q.tip ? q.tip : kNoFoodTip);
      return false;
    }
  }
  for (const auto& obj : SubItems) {
    auto* slot = obj ? obj->Locate<TableFoodItem>() : nullptr;
    if (!slot || !slot->Empty()) continue;
    // Keys keep counting up across cancels and refreshes, so a key from an earlier placement does
    // not match a newer one.
    const int key = ++nextKey_;
    auto* icon = Part<engine::Image>(food.GetSceneObject(), "Icon");
    slot->Place(key, food.info->id, food.foodEnergy, icon ? icon->sprite : food.info->path);
    table[key] = engine::Ref<TableFoodItem>(slot);
    if (ui && !Shown(ui->EatPanel.Get())) ui->ShowEatPanel(true);
    // Foods worth 30 and 20 bring the total to 50; cancelling the first takes it back to 20.
    energyTotal += food.foodEnergy;
    if (ui) buildings::SetText(ui->StartEatBtnEnergyTip.Get(), std::to_string(energyTotal));
    return true;
  }
  // Reached when no built slot is free although the table size allows more, as after Refresh
  // stopped early for want of an object. The entry keeps its count.
  return false;
}

// Undoes one placement. A key that is no longer on the table is ignored, so a portion cannot be
// returned twice.
void UICanteenControl::CancelEatFood(int key, int foodId, int energy) {
  auto it = table.find(key);
  if (it == table.end()) return;
  // Copied before the erase, which destroys the map's own reference; the slot is still needed
  // below.
  engine::Ref<TableFoodItem> slot = it->second;
  table.erase(it);
  energyTotal -= energy;
  if (ui) buildings::SetText(ui->StartEatBtnEnergyTip.Get(), std::to_string(energyTotal));
  // The matching entry raises its count in OnFoodBack.
  EventManager::Instance().Notify(EventDefine::CanteenCancelEatFood, foodId);
  if (slot) slot->Clear();
  if (table.empty() && ui) ui->ShowEatPanel(false);
}

// Eats everything on the table. The bonus is 0 from the eat button and the advert's extra energy
// after a video: a total of 50 with a bonus of 20 passes 70 to the action.
void UICanteenControl::ConfirmEatFood(int bonus) {
  Click();
  if (ban_function) {
    Tip(kBannedTip);
    return;
  }
  if (curCanteenData) {
    const actions::Quote q = actions::EatMealAction(*curCanteenData, TableFoods(), bonus + energyTotal).Execute();
    // A refused meal leaves the screen open and the table untouched, so the player can change it
    // and try again.
    if (!q) {
      if (q.tip) Tip(q.tip);
      return;
    }
  }
  ExitUI(false);
}

// Keyed by placement rather than by food, so the same food can appear more than once: food 7 under
// keys 3 and 4 gives two items.
IntDict UICanteenControl::TableFoods() const {
  IntDict foods;
  for (const auto& [key, slot] : table)
    if (slot) foods.insert(key, slot->foodID);
  return foods;
}

void UICanteenControl::ConfirmEatFoodAndSeeAdv() {
  Click();
  if (ban_function) {
    Tip(kBannedTip);
    return;
  }
  // Read before the video starts and captured by value, so a change of canteen data meanwhile does
  // not alter the bonus.
  const int bonus = curCanteenData && curCanteenData->CSVCanteenInfo ? curCanteenData->CSVCanteenInfo->advEnergyRaise : 0;
  // The bonus is the advert's reward: it comes only when the advert succeeds.
  SDKManager::Instance().ShowADVideo(OrvoAnalytics::BaseTaskAdv, [bonus] {
    UICanteenControl& c = UICanteenControl::Instance();
    // The screen may have been closed while the video ran; then no meal is eaten.
    if (c.ui) c.ConfirmEatFood(bonus);
  });
}

void UICanteenControl::QuickTransformToKitchen() {
  Click();
  if (ban_function) {
    Tip(kBannedTip);
    return;
  }
  auto row = CSVGlobal::GetGlobal(kKitchenRow);
  // The table value is text. A missing row, or text that does not start with a number, gives 0 and
  // counts as no kitchen.
  const int kitchen = row ? static_cast<int>(std::strtol(row->value.str().c_str(), nullptr, 10)) : 0;
  // Checked before leaving, so the canteen stays open when there is nowhere to go.
  if (kitchen <= 0 || !TaskWorld::GetTarItemById(kitchen)) return;
  // The camera goes to the kitchen, where the foods are made.
  ExitUI();
  // The camera moves only if the screen really closed.
  if (!IsOpen()) EventManager::Instance().Notify(EventDefine::MoveToTargetItem, true, kitchen, 1);
}

void UICanteenControl::ClickUpgrade() {
  // Not while food is on the table; the next level at the lock level is still "not yet".
  CanteenData* canteen = curCanteenData;
  // The callback keeps the canteen picked at the tap, even if curCanteenData is replaced before it
  // runs.
  BuildingScreenBase::ClickUpgrade(canteen, !table.empty(), true, [canteen] { canteen->ClickUpGrade(); });
}
