/*
 * Shows one production building at a time: its craft slots on the right, its products on the left,
 * and a tip panel for speeding up the running product. CurProductorUpdate drives it: mode 0
 * selects the producer and builds the slots, mode 2 redraws both columns, mode 3 carries progress.
 * Player commands become objects from the actions namespace that change the producer; the Quote
 * they return says whether it worked and which tip to show. Slot i always stands for queue
 * position i, so curProductList and the producer's pd are read with the same index. Until a mode 0
 * event has supplied a producer, the commands do nothing.
 */
#include "screens/buildings/UIManufactory.h"

#include <sstream>

#include "engine/device/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Selectable.h"
#include "framework/core/EventDefine.h"
#include "mapitems/kinds/MapItemModelLink.h"
#include "mapitems/item/BaseItemScript.h"
#include "playerdata/actions/ProductionActions.h"
#include "playerdata/models/ProducterData.h"
#include "playerdata/records/DataTools.h"
#include "playerdata/store/UserData.h"
#include "screens/buildings/ManufactoryItems.h"
#include "screens/buildings/ScreenParts.h"
#include "tables/CSVBuild_info.h"
#include "tables/CSVData_info.h"
#include "tables/CSVProduct_info.h"
#include "tables/CSVProductor_info.h"
#include "ui/feedback/UIRewardTool.h"
#include "ui/manager/UIBase.h"
#include "ui/manager/UIManager.h"

using ZVK::EventArgs;
using ZVK::EventManager;

namespace {

// Where the layout puts each panel part, landscape and portrait.
const std::vector<BuildingScreenBase::Placement>& Layout() {
  // Columns are the part's name, then position and size in landscape, then position and size in
  // portrait. BG shows the difference: about 1541 by 1011 in landscape and 956 by 1250 in
  // portrait. The names are those of the widget table below.
  static const std::vector<BuildingScreenBase::Placement> table{
      {"SVLeftBG", {411, 16}, {693.88f, 957}, {124, -109}, {693.88f, 957}},
      {"SVRightBG", {-629, 0.46f}, {226.7f, 944.39f}, {-326, -122.8f}, {226.7f, 939.7f}},
      {"UpGradeBtn", {-29.89f, -403.95f}, {196.62f, 96.84f}, {-50, 427.3f}, {196.62f, 96.84f}},
      {"BuildingIcon", {-205, 85}, {591.8f, 591.8f}, {196, 606.5f}, {491.1f, 491.1f}},
      {"BuildingName", {-255, -369}, {415.7f, 126}, {-199.5f, 501}, {415.7f, 126}},
      {"BuildingLevel", {-331.8f, -409.6f}, {263.9f, 115.6f}, {-275.7f, 437.1f}, {263.9f, 115.6f}},
      {"BG", {-7.06f, -10.87f}, {1541.12f, 1010.8f}, {0, -18.8f}, {956.4f, 1250.3f}},
      {"BG2", {-210, -383.86f}, {602.4f, 187.65f}, {0.3f, 474.4f}, {901, 228.9f}},
  };
  return table;
}

}  // namespace

// ================================================================ view

const UIScreenWidgets& UIManufactory::Widgets() {
  using K = WidgetBindType;
  // Built once on first use. Bind asks for these names with the matching widget type, so a change
  // here needs the same change there.
  static const UIScreenWidgets table{
      kUIType,
      "UIManufactory",
      "UIManufactory",
      {{"BG", K::RectTransform},           {"BG2", K::RectTransform},          {"ExitBtn", K::Button},
       {"ScrollViewLeft", K::RectTransform}, {"ScrollViewRight", K::RectTransform}, {"SVLeftBG", K::RectTransform},
       {"SVRightBG", K::RectTransform},    {"SVLeft", K::ScrollRect},          {"SVRight", K::ScrollRect},
       {"Tip", K::RectTransform},          {"TipIcon", K::Image},              {"TipCancelBtn", K::Button},
       {"TipConfirmBtn", K::Button},       {"TipTitle", K::Text},              {"TipTimer", K::Text},
       {"TipDes", K::Text},                {"TipTimerSlider", K::Slider},      {"AccelateTipRoot", K::RectTransform},
       {"AccelateTipSV", K::ScrollRect},   {"BlackMask", K::RectTransform},    {"BuildingName", K::Text},
       {"BuildingLevel", K::Text},         {"BuildingIcon", K::Image},         {"UpGradeBtn", K::Button},
       {"UpGradeTip", K::Text},            {"UpdateBtnEffect", K::SceneObject}}};
  return table;
}

void UIManufactory::Bind(UIWidgetBinds* view) {
  auto obj = [view](const char* name) { return buildings::ObjectOf(view->Widget<engine::Transform>(name)); };
  BG = obj("BG");
  BG2 = obj("BG2");
  ScrollViewLeft = obj("ScrollViewLeft");
  ScrollViewRight = obj("ScrollViewRight");
  SVLeftBG = obj("SVLeftBG");
  SVRightBG = obj("SVRightBG");
  Tip = obj("Tip");
  AccelateTipRoot = obj("AccelateTipRoot");
  BlackMask = obj("BlackMask");
  UpdateBtnEffect = engine::Ref<engine::SceneObject>(view->Widget<engine::SceneObject>("UpdateBtnEffect"));
  ExitBtn = engine::Ref<engine::Button>(view->Widget<engine::Button>("ExitBtn"));
  TipCancelBtn = engine::Ref<engine::Button>(view->Widget<engine::Button>("TipCancelBtn"));
  TipConfirmBtn = engine::Ref<engine::Button>(view->Widget<engine::Button>("TipConfirmBtn"));
  UpGradeBtn = engine::Ref<engine::Button>(view->Widget<engine::Button>("UpGradeBtn"));
  SVLeft = engine::Ref<engine::ScrollRect>(view->Widget<engine::ScrollRect>("SVLeft"));
  SVRight = engine::Ref<engine::ScrollRect>(view->Widget<engine::ScrollRect>("SVRight"));
  AccelateTipSV = engine::Ref<engine::ScrollRect>(view->Widget<engine::ScrollRect>("AccelateTipSV"));
  TipIcon = engine::Ref<engine::Image>(view->Widget<engine::Image>("TipIcon"));
  BuildingIcon = engine::Ref<engine::Image>(view->Widget<engine::Image>("BuildingIcon"));
  TipTitle = engine::Ref<engine::Text>(view->Widget<engine::Text>("TipTitle"));
  TipTimer = engine::Ref<engine::Text>(view->Widget<engine::Text>("TipTimer"));
  TipDes = engine::Ref<engine::Text>(view->Widget<engine::Text>("TipDes"));
  BuildingName = engine::Ref<engine::Text>(view->Widget<engine::Text>("BuildingName"));
  BuildingLevel = engine::Ref<engine::Text>(view->Widget<engine::Text>("BuildingLevel"));
  UpGradeTip = engine::Ref<engine::Text>(view->Widget<engine::Text>("UpGradeTip"));
  TipTimerSlider = engine::Ref<engine::Slider>(view->Widget<engine::Slider>("TipTimerSlider"));
  // The confirm button's label is not in the widget table, so it is looked up as a child of the
  // button. If either is missing, TipConfirmText stays empty.
  if (TipConfirmBtn)
    if (engine::SceneObject* t = TipConfirmBtn->GetSceneObject().Find("Text"))
      TipConfirmText = engine::Ref<engine::Text>(t->Locate<engine::Text>());
  // The tip panel and the upgrade glow start hidden; QuickMakeProduct and Header bring them out.
  BuildingScreenBase::Show(Tip.Get(), false);
  if (UpdateBtnEffect) UpdateBtnEffect->SetActive(false);
  CantBuildMat = "UI/GrayMat";
}

void UIManufactory::OnEventListen() {
  if (!mono) return;
  // The control is a singleton, so the button lambdas can hold it by reference instead of tying
  // themselves to this view.
  UIManufactoryControl& c = UIManufactoryControl::Instance();
  if (ExitBtn) mono->ListenWidgetEvent(ExitBtn->onClick, [&c] { c.ExitUI(); });
  if (TipCancelBtn) mono->ListenWidgetEvent(TipCancelBtn->onClick, [&c] { c.CloseQuickMakeProductTip(); });
  if (UpGradeBtn) mono->ListenWidgetEvent(UpGradeBtn->onClick, [&c] { c.ClickUpgrade(); });
}

void UIManufactory::ReactScreenRotate(bool isHorizontal) {
  BuildingScreenBase::ApplyLayout(mono.Get(), Layout(), isHorizontal);
}

// ================================================================ control

void UIManufactoryControl::Init(UIManufactory& view) {
  isShowQuickMakeTip = false;
  ui = &view;
  // Keeps a second Init from adding the listener again. Owner and key 10 identify the delegate,
  // which lets DestoryInstance remove it with an empty lambda.
  if (!listening_) {
    listening_ = true;
    EventManager::Instance().AddEventListener(
        EventDefine::CurProductorUpdate,
        EventManager::EventDelegate::Keyed(this, 10, [this](const EventArgs& a) { OnProducterUpdate(a); }));
  }
  // Lists from an earlier showing are dropped; the next mode 0 event fills them for this view.
  curProductList.clear();
  curProductItemList.clear();
  productTipList.clear();
  OpenBuildingScreen(true);
}

// Takes the screen apart. Tweens are killed before the entries are handed back, so no animation
// goes on against a view that is closing, and ui is cleared before the base class closes.
void UIManufactoryControl::DestoryInstance() {
  if (listening_) {
    listening_ = false;
    EventManager::Instance().RemoveEventListener(
        EventDefine::CurProductorUpdate, EventManager::EventDelegate::Keyed(this, 10, [](const EventArgs&) {}));
  }
  // Nulling the sequences as well as killing them means the "kill if set" checks find nothing left
  // over at the next opening.
  for (engine::SequenceRef* s : {&QuickMakeProductSE, &CloseQuickMakeProductTipSE}) {
    if (*s) (*s)->Kill();
    *s = nullptr;
  }
  for (auto& slot : curProductList)
    if (slot) slot->Reset();
  for (auto& entry : curProductItemList)
    if (entry) buildings::GiveBack(&entry->GetSceneObject());
  for (auto& option : productTipList) buildings::GiveBack(option.Get());
  curProductList.clear();
  curProductItemList.clear();
  productTipList.clear();
  ui = nullptr;
  CloseBuildingScreen();
}

void UIManufactoryControl::RecoveryScrollView() {
  if (!ui) return;
  if (ui->SVLeft) ui->SVLeft->SetEnabled(true);
  if (ui->SVRight) ui->SVRight->SetEnabled(true);
}

// Argument 0 picks the mode. Mode 0 reads the producer from argument 1; mode 3 reads progress,
// time text, diamond cost and producer from arguments 2 to 5. Other modes are ignored.
void UIManufactoryControl::OnProducterUpdate(const EventArgs& args) {
  const int* mode = ZVK::EventArg<int>(args, 0);
  if (!mode) return;
  if (*mode == 0) {
    ProducterData* const* p = ZVK::EventArg<ProducterData*>(args, 1);
    if (!p || !*p || !ui) return;
    curProducterData = *p;
    curProductList.clear();
    // Without a build row there are no slots, and RefreshRight then has nothing to draw.
    const int slots = curProducterData->CSVBuildInfo ? curProducterData->CSVBuildInfo->craft_slots : 0;
    engine::Transform* column = ui->ScrollViewRight ? &ui->ScrollViewRight->GetTransform() : nullptr;
    // The column is emptied before new entries are taken, so the number and order of slots match
    // the new producer.
    buildings::GiveBackAll(column);
    for (int i = 0; i < slots; ++i) {
      engine::SceneObject* obj = buildings::TakeEntry(ProductMakingItem::kAsset, column);
      // Stopping at the first failure keeps the list free of gaps, so an index still means the
      // same place in the queue.
      if (!obj) break;
      // An entry that was used before may already carry the component, so it is looked up before a
      // new one is added.
      auto* slot = obj->Locate<ProductMakingItem>();
      if (!slot) slot = obj->AddComponent<ProductMakingItem>();
      // Clears whatever a reused entry showed last; RefreshRight fills it if something is queued
      // there.
      slot->Reset();
      curProductList.emplace_back(slot);
    }
    // Has to come after the slot loop, because RefreshRight returns at once while curProductList
    // is empty.
    RefreshLeft();
    RefreshRight();
    Header();
    curProducingItemDiam = curProducterData->GetProductDiamCost();
    InitAccelateTipItem();
    return;
  }
  if (!curProducterData) return;
  if (*mode == 2) {
    curProducingItemDiam = curProducterData->GetProductDiamCost();
    RefreshLeft();
    RefreshRight();
    return;
  }
  if (*mode == 3) {
    ProducterData* const* p = ZVK::EventArg<ProducterData*>(args, 5);
    // Progress of a producer other than the one on screen is dropped, otherwise its timer would
    // appear in the wrong slots.
    if (!p || *p != curProducterData) return;
    curProducingItemDiam = ZVK::EventArgOr<int>(args, 4, 0);
    const float progress = ZVK::EventArgOr<float>(args, 2, 0.f);
    const std::string time = ZVK::EventArgOr<std::string>(args, 3, std::string());
    // Progress goes to slot 0, the same slot that RefreshRight gives the remaining time.
    if (!curProductList.empty() && curProductList[0]) curProductList[0]->Progress(progress, time);
    RefreshQuickMakeTipSlider(progress, time);
  }
}

void UIManufactoryControl::Header() {
  if (!ui || !curProducterData) return;
  const CSVBuild_info* row = curProducterData->CSVBuildInfo.get();
  // Integer division: lv 37 shows as level 3. The picture below is chosen with the undivided lv.
  const int level = curProducterData->lv / 10;
  buildings::SetText(ui->BuildingLevel.Get(), "等级" + std::to_string(level));
  buildings::SetText(ui->BuildingName.Get(), row ? row->name : std::string());
  if (IModelItem* item = curProducterData->baseItem)
    buildings::SetSprite(ui->BuildingIcon.Get(), item->LevelPicture(curProducterData->lv));
  const bool can = curProducterData->CheckCanUpGrade();
  if (ui->UpGradeBtn)
    buildings::SetGray(ui->UpGradeBtn->GetSceneObject().Locate<engine::Image>(), !can,
                       engine::Color{0.486f, 0.761f, 0.259f, 1});
  engine::SceneObject* glow = ui->UpdateBtnEffect.Get();
  // A next level of 0 or -1, or no row at all, means the building is fully upgraded. The else
  // branch then replaces the level label written above and turns the glow off.
  if (row && row->nextlevel != 0 && row->nextlevel != -1) {
    if (glow) {
      // Off and then on, so a glow that was already active is activated afresh.
      glow->SetActive(false);
      glow->SetActive(can);
    }
    buildings::SetText(ui->UpGradeTip.Get(), "升级");
  } else {
    buildings::SetText(ui->BuildingLevel.Get(), "等级已满");
    if (glow) glow->SetActive(false);
  }
}

// Hands back the product entries and builds them again from the producer's list. Pointers and
// references to a ProductItem taken earlier no longer stand for the same product afterwards.
void UIManufactoryControl::RefreshLeft() {
  if (!curProducterData) return;
  for (auto it = curProductItemList.rbegin(); it != curProductItemList.rend(); ++it)
    if (*it) buildings::GiveBack(&(*it)->GetSceneObject());
  curProductItemList.clear();
  for (int id : curProducterData->GetProductList()) {
    if (!ui || !ui->ScrollViewLeft) break;
    engine::SceneObject* obj = buildings::TakeEntry(ProductItem::kAsset, &ui->ScrollViewLeft->GetTransform());
    if (!obj) break;
    auto* entry = obj->Locate<ProductItem>();
    if (!entry) entry = obj->AddComponent<ProductItem>();
    entry->Init(*curProducterData, CSVProduct_info::GetProduct_info(id), curProducterData->produceSpeed);
    curProductItemList.emplace_back(entry);
  }
}

// Draws the queue into the slots. With 3 slots and 2 queued products, slots 0 and 1 are filled and
// slot 2 is reset.
void UIManufactoryControl::RefreshRight() {
  if (!curProducterData || curProductList.empty()) return;
  const auto& queue = curProducterData->pd;
  const auto running = curProducterData->GetCurProduct();
  const std::optional<std::string> left = curProducterData->GetCurMakingProductSurplusTime();
  for (std::size_t i = 0; i < curProductList.size(); ++i) {
    ProductMakingItem* slot = curProductList[i].Get();
    if (!slot) continue;
    if (i < queue.size() && queue[i]) {
      const bool isRunning = running && queue[i] == running;
      // The remaining time goes to slot 0 alone. The pointer leads into the local optional above,
      // so it is valid only until this method returns.
      slot->Init(*queue[i], static_cast<int>(i), isRunning, curProducterData->produceSpeed,
                 i == 0 && left ? &*left : nullptr);
    } else {
      slot->Reset();
    }
  }
}

// Rebuilds the speed-up options from the producer's table row. Old options are handed back before
// the row is looked up, so a producer without a row ends up with none.
void UIManufactoryControl::InitAccelateTipItem() {
  if (!curProducterData || !ui || !ui->AccelateTipRoot) return;
  for (auto& option : productTipList) buildings::GiveBack(option.Get());
  productTipList.clear();
  auto row = CSVProductor_info::GetProductor_info(curProducterData->id);
  if (!row) return;
  for (int type : row->accelateTip) {
    engine::SceneObject* obj = buildings::TakeEntry(ProductTipItem::kAsset, &ui->AccelateTipRoot->GetTransform());
    if (!obj) break;
    auto* option = obj->Locate<ProductTipItem>();
    if (!option) option = obj->AddComponent<ProductTipItem>();
    option->Init(type, curProducterData->id);
    productTipList.emplace_back(obj);
  }
}

// Room for one more product means a free slot or a finished product that can make way. With 3
// slots and 3 queued the answer is true only if at least one is done. No producer or build row
// gives false.
bool UIManufactoryControl::CheckCanProduce() const {
  if (!curProducterData || !curProducterData->CSVBuildInfo) return false;
  if (static_cast<int>(curProducterData->pd.size()) < curProducterData->CSVBuildInfo->craft_slots) return true;
  for (const auto& e : curProducterData->pd)
    if (e && e->isDone) return true;
  return false;
}

bool UIManufactoryControl::ClickMakeProduct(const CSVProduct_info& row) {
  if (!curProducterData) return false;
  const bool queued = Make(row.id, false);
  CloseIfTutorialMovesOn();
  return queued;
}

bool UIManufactoryControl::Make(int product, bool buyMissing) {
  // The callback lets the action have a finished product collected. The index may lie beyond the
  // slots on screen, in which case the reward flies from the zero position; a negative index is
  // refused.
  actions::MakeProductAction make(*curProducterData, product, buyMissing, [this](int index, int id) {
    if (index < 0) return false;
    engine::Vector3 at{};
    if (static_cast<std::size_t>(index) < curProductList.size() && curProductList[index])
      at = curProductList[index]->GetTransform().position();
    return OpenFinishedProductCallBack(index, CSVProduct_info::GetProduct_info(id).get(), at);
  });
  const actions::Quote q = make.Execute();
  // A refused quote may carry tip 0, which means there is no message to show.
  if (!q) {
    if (q.tip) Tip(q.tip);
    return false;
  }
  // A successful make changes the queue and may use up materials, so both columns are redrawn. An
  // entry that led to this call may have been handed back by then.
  RefreshRight();
  RefreshLeft();
  return true;
}

// Acts only while UserData reports a block. The screen then closes if the map item behind it does
// not pass its own CheckBlock; with no such item it stays open.
void UIManufactoryControl::CloseIfTutorialMovesOn() {
  if (!UserData::Instance().CheckBlock()) return;
  auto* link = dynamic_cast<MapItemModelLink*>(ShownMapItem());
  BaseItemScript* item = link ? link->Item() : nullptr;
  if (item && !item->CheckBlock()) ExitUI(false);
}

// Buys the missing materials and queues the product. Everything that could refuse is checked
// first, in the order slot, quote, storage, because the payment is made inside Make.
bool UIManufactoryControl::BuyAndMake(ProductItem& entry) {
  if (!entry.productInfo || !curProducterData) return false;
  // Passing this check also proves that CSVBuildInfo is set, which the queue test further down
  // relies on.
  if (!CheckCanProduce()) {
    Tip(kMakeSlotTip);
    return false;
  }
  // Query asks for the verdict without carrying the action out. A refusal without its own tip is
  // shown as missing material.
  if (const actions::Quote q = actions::MakeProductAction(*curProducterData, entry.itemID, true).Query(); !q) {
    Tip(q.tip ? q.tip : kNoMaterialTip);
    return false;
  }
  // A full queue frees its finished slot first: when storage cannot take
  // that product, the make would fail after the payment.
  if (static_cast<int>(curProducterData->pd.size()) >= curProducterData->CSVBuildInfo->craft_slots) {
    for (const auto& e : curProducterData->pd)
      if (e && e->isDone) {
        // Only the first finished product is tested. A missing reward tool counts as full storage,
        // since OpenFinishedProductCallBack refuses to collect without one.
        if (UserData::Instance().CheckVolumeIsFull(e->id, 1) || !UIRewardTool::Instance()) {
          Tip(kStorageFullTip);
          return false;
        }
        break;
      }
  }
  // entry must not be read after this call: Make redraws the left column and may give the entry to
  // another product.
  const bool made = Make(entry.itemID, true);
  CloseIfTutorialMovesOn();
  return made;
}

void UIManufactoryControl::CancelProductMaking(ProductMakingItem& slot) {
  Click();
  if (!curProducterData || curProductList.empty()) return;
  // Copied before Reset clears the slot. It is checked against both lists, because the queue is
  // often shorter than the row of slots.
  const int index = slot.SortId;
  if (index < 0 || index >= static_cast<int>(curProductList.size()) ||
      index >= static_cast<int>(curProducterData->pd.size()))
    return;
  slot.Reset();
  if (!actions::CancelProductAction(*curProducterData, index).Execute()) {
    Tip(kCancelRefusedTip);
    // The slot was blanked before the action ran, so a refusal has to draw the product back in.
    RefreshRight();
    return;
  }
  RefreshLeft();
}

// Collects a finished product by hand. Storage is tested for one more unit beforehand, so a full
// store gives a tip and the product stays in its slot.
void UIManufactoryControl::ClickFinishProduct(ProductMakingItem& slot) {
  if (slot.SortId == -1) return;
  Click();
  if (!slot.productInfo) return;
  if (UserData::Instance().CheckVolumeIsFull(slot.productInfo->id, 1)) {
    Tip(kStorageFullTip);
    return;
  }
  if (!curProducterData || slot.SortId < 0) return;
  OpenFinishedProductCallBack(slot.SortId, slot.productInfo.get(), slot.GetTransform().position());
  RefreshLeft();
}

// Shared end of both ways to collect, by tapping the slot and from the callback in Make. The index
// alone selects the product; the row argument is unused. Without a reward tool nothing is
// collected and the result is false.
bool UIManufactoryControl::OpenFinishedProductCallBack(int index, const CSVProduct_info*, engine::Vector3 position) {
  if (!UIRewardTool::Instance() || !curProducterData) return false;
  const actions::Quote q = actions::CollectProductAction(*curProducterData, index).Execute(buildings::FlyFrom(position));
  if (!q && q.tip) Tip(q.tip);
  return static_cast<bool>(q);
}

// Opens the speed-up tip for the product being made. It needs a producer that is at work (is_p)
// and an info row for the product, otherwise the tip stays closed.
void UIManufactoryControl::QuickMakeProduct(ProductMakingItem& slot) {
  Click();
  if (!curProducterData || !curProducterData->is_p || !slot.productInfo || !ui) return;
  auto info = CSVData_info::GetData_info(slot.productInfo->id);
  if (!info) return;
  Show(ui->BlackMask.Get(), true);
  engine::SceneObject* tip = ui->Tip.Get();
  if (!tip) return;
  tip->SetActive(true);
  // A pop-up still running from an earlier tap is stopped, then the tip is put back to hidden so
  // the new one starts from the beginning.
  if (QuickMakeProductSE) QuickMakeProductSE->Kill();
  Show(tip, false);
  buildings::SetSprite(ui->TipIcon.Get(), info->path);
  buildings::SetText(ui->TipTitle.Get(), info->data_name + "生产中");
  engine::Ref<engine::SceneObject> ref(tip);
  QuickMakeProductSE = engine::Tweens::NewSequence();
  // Overshoots to 1.1 and settles at 1, a small bounce of 0.2 seconds in all.
  QuickMakeProductSE->Append(engine::Tweens::Scale(ref, 1.1f, 0.1f));
  QuickMakeProductSE->Append(engine::Tweens::Scale(ref, 1.f, 0.1f));
  // Set before DoUpdate, so progress that arrives from that call already counts the tip as open.
  isShowQuickMakeTip = true;
  curProducterData->DoUpdate(true);
}

void UIManufactoryControl::RefreshQuickMakeTipSlider(float progress, const std::string& time) {
  if (!ui) return;
  // Sets the bar without firing the slider's change event, since this is not the player moving it.
  if (ui->TipTimerSlider) ui->TipTimerSlider->SetValueWithoutNotify(progress);
  buildings::SetText(ui->TipTimer.Get(), time);
  // Closes the tip when the product is done. The test compares the formatted text, so the time
  // format must keep giving "00:00" at zero. Closing lowers the flag, which stops the next event
  // from closing it again.
  if (isShowQuickMakeTip && Shown(ui->Tip.Get()) && time == "00:00") CloseQuickMakeProductTip();
}

void UIManufactoryControl::CloseQuickMakeProductTip() {
  Click();
  // Both sequences are stopped, otherwise an unfinished pop-up would go on scaling the tip up
  // while this one shrinks it.
  if (CloseQuickMakeProductTipSE) CloseQuickMakeProductTipSE->Kill();
  if (QuickMakeProductSE) QuickMakeProductSE->Kill();
  // Lowered before the view check, so the flag is right even when there is no view to animate.
  isShowQuickMakeTip = false;
  if (!ui) return;
  Show(ui->BlackMask.Get(), false);
  engine::Ref<engine::SceneObject> ref(ui->Tip.Get());
  if (!ref) return;
  CloseQuickMakeProductTipSE = engine::Tweens::NewSequence();
  CloseQuickMakeProductTipSE->Append(engine::Tweens::Scale(ref, 0.f, 0.1f));
}

// Passes a speed-up option's minutes and price on to the action. The result tells the caller
// whether it went through; a refusal shows its tip if it has one.
bool UIManufactoryControl::AccelateProduce(int minutes, int price) {
  if (!curProducterData) return false;
  const actions::Quote q = actions::AccelerateProductAction(*curProducterData, minutes, price).Execute();
  if (!q && q.tip) Tip(q.tip);
  return static_cast<bool>(q);
}

// Finishes the running product at once. A refusal leaves the tip panel open, so the player can
// still choose another option.
void UIManufactoryControl::ConfimrQuickMakeProduct(bool isConsiderCost) {
  if (ban_function) {
    Tip(kBannedTip);
    return;
  }
  if (!curProducterData) return;
  // The action's flag has the opposite sense, hence the negation: isConsiderCost true is passed as
  // false.
  const actions::Quote q = actions::FinishProductNowAction(*curProducterData, !isConsiderCost).Execute();
  if (!q) {
    if (q.tip) Tip(q.tip);
    return;
  }
  CloseQuickMakeProductTip();
  RefreshRight();
}

void UIManufactoryControl::ClickUpgrade() {
  // Not while anything is queued.
  ProducterData* producer = curProducterData;
  // The lambda keeps the producer that was shown at the click, so a change of curProducterData in
  // the meantime does not redirect the upgrade to another building.
  BuildingScreenBase::ClickUpgrade(producer, producer && !producer->pd.empty(), false,
                                   [producer] { producer->ClickUpGrade(); });
}

// Finds the entry of a product, the last one if an id appears twice, or null. The pointer is not
// owned and is good until the next RefreshLeft.
ProductItem* UIManufactoryControl::GetProductItem(int id) const {
  ProductItem* found = nullptr;
  for (const auto& e : curProductItemList)
    if (e && e->itemID == id) found = e.Get();
  return found;
}

// Writes what the slots display next to what the producer's queue holds, so a difference between
// screen and model can be seen in one dump.
std::string UIManufactoryControl::DumpShown() const {
  std::ostringstream out;
  out << "{\"open\": " << (IsOpen() ? "true" : "false") << ", \"building\": " << ShownBuildingId()
      << ", \"tip\": " << (isShowQuickMakeTip ? "true" : "false") << ", \"slots\": [";
  for (std::size_t i = 0; i < curProductList.size(); ++i) {
    const ProductMakingItem* s = curProductList[i].Get();
    if (i) out << ", ";
    // The state is read from the buttons the slot shows, not from the model. The finished button
    // is tested first and wins if both are visible; a filled slot with neither is waiting.
    const char* state = !s || s->SortId < 0           ? "empty"
                        : s->Shows("FinishedBtn")      ? "done"
                        : s->Shows("AccelerateBtn")    ? "running"
                                                       : "waiting";
    out << "{\"product\": " << (s && s->productInfo ? s->productInfo->id : 0) << ", \"state\": \"" << state << "\"}";
  }
  out << "], \"queue\": [";
  if (curProducterData)
    for (std::size_t i = 0; i < curProducterData->pd.size(); ++i)
      out << (i ? ", " : "") << (curProducterData->pd[i] ? curProducterData->pd[i]->id : 0);
  out << "], \"products\": {";
  // Null entries are skipped, so the comma depends on this flag and not on the position in the
  // list.
  bool first = true;
  for (const auto& e : curProductItemList) {
    if (!e) continue;
    out << (first ? "" : ", ") << "\"" << e->itemID << "\": " << UserData::Instance().GetValue(e->itemID);
    first = false;
  }
  out << "}}";
  return out.str();
}
