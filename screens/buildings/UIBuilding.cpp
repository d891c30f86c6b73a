/*
 * Runs the building upgrade screen, from a card for each material to the start of the upgrade.
 * Refresh deals the cards and sums the price of what is missing. A card's buttons lead to HandIn
 * and the large ones to HandInAll; both let an action do the hand-in, then mark cards as finished
 * and end in JudgeBuildingCanUpdate, which starts the upgrade and closes the screen once that is
 * allowed. The control is a singleton and outlives its view: ui is set in Init, cleared in
 * DestoryInstance and tested before use.
 */
#include "screens/buildings/UIBuilding.h"

#include <cstdlib>

#include "engine/device/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Selectable.h"
#include "framework/core/EventDefine.h"
#include "mapitems/item/BaseItemScript.h"
#include "mapitems/kinds/MapItemModelLink.h"
#include "platform/audio/WAudioManager.h"
#include "playerdata/actions/UpgradeActions.h"
#include "playerdata/models/BuildData.h"
#include "playerdata/records/DataTools.h"
#include "playerdata/store/UserData.h"
#include "screens/buildings/ScreenParts.h"
#include "tables/CSVBuild_info.h"
#include "tables/CSVData_info.h"
#include "ui/manager/UIBase.h"
#include "ui/manager/UIManager.h"

using buildings::Node;
using buildings::Part;
using ZVK::EventArgs;
using ZVK::EventManager;

namespace {

constexpr int kHandInSound = 100013;
// Besides being shown, this is compared with the tip in an action's Quote, where it marks a
// shortfall that diamonds cannot cover. It must stay equal to the number those actions answer
// with.
constexpr int kNoMaterialTip = 1007;
// Adding and removing the listener must use this same key, because the removal passes a different,
// empty lambda.
constexpr std::uintptr_t kUpdateKey = 30;

UIBuildingControl& Control() { return UIBuildingControl::Instance(); }

void Wire(engine::SceneObject& root, const char* path, std::function<void()> fn) {
  if (auto* b = Part<engine::Button>(root, path)) {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(std::move(fn));
  }
}

// Energy of one draw of the building's pick-up (value 102), 0 without one.
int PickupEnergy(const CSVBuild_info& row) {
  if (row.bonus_pickup < 1) return 0;
  auto reward = DataTools::GetPickUpReward(row.bonus_pickup, 0, 0);
  // A draw without energy also ends as 0, so callers treat anything below 1 as nothing to show.
  if (!reward) return 0;
  const int* e = reward->find(UserData::kPower);
  return e ? *e : 0;
}

// Gives one part more than there are separators and keeps empty ones: "a/b" gives two parts, "a/"
// gives "a" and an empty part, and an empty text gives one empty part. Both callers accept exactly
// two.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

// Reads the leading whole number and drops the rest: "2.5" gives 2, and a text that starts with no
// number gives 0.
int AsInt(const std::string& s) { return static_cast<int>(std::strtol(s.c_str(), nullptr, 10)); }

}  // namespace

// ================================================================ card

void BuildingItem::Wire() {
  if (wired_) return;
  engine::SceneObject& root = GetSceneObject();
  // Wiring waits until all the named parts are found. An incomplete entry leaves wired_ false, so
  // the next Init tries again.
  for (const char* part : {"InfoBtn", "Icon", "Name", "UseBtn", "CantUseBtn", "CantUseBtn/CantUseBtnMoney", "UseTip",
                           "UseEffect"})
    if (!Node(root, part)) return;
  wired_ = true;
  engine::Ref<BuildingItem> self(this);
  ::Wire(root, "CantUseBtn", [self] {
    if (self) self->ShowUseDiamondBuyPropTip();
  });
  ::Wire(root, "InfoBtn", [self] {
    if (self) self->QuickGuide();
  });
  ::Wire(root, "UseBtn", [self] {
    if (self) self->UseProp();
  });
}

void BuildingItem::Init(std::shared_ptr<const CSVData_info> row, const BuildData&, int curOwnedCount, int needCount,
                        int quickBuyDiamond, bool isDone, bool canUpdate) {
  Wire();
  info = std::move(row);
  engine::SceneObject& root = GetSceneObject();
  buildings::SetSprite(Part<engine::Image>(root, "Icon"), info ? info->path : std::string());
  buildings::SetText(Part<engine::Text>(root, "Name"), info ? info->data_name : std::string());
  // Must be set before FinishCallBack is reached below, which treats 0 as an error and stops
  // early.
  propID = info ? info->id : 0;
  // A reused entry may still show the effect and the tick of its last material, so both are hidden
  // before the new state is drawn.
  if (engine::SceneObject* fx = Node(root, "UseEffect")) fx->SetActive(false);
  BuildingScreenBase::Show(Node(root, "UseTip"), false);
  done_ = isDone;
  cannotBuy = false;
  if (isDone) {
    OwnedPropCount = NeedPropCount = QuickBuyDiamond = 0;
    // A finished card reads as not collected, so a search for missing materials has to ask Done()
    // first, as HandIn does.
    isCollectOver = false;
    FinishCallBack();
    return;
  }
  OwnedPropCount = curOwnedCount;
  NeedPropCount = needCount;
  QuickBuyDiamond = quickBuyDiamond;
  isCollectOver = curOwnedCount >= needCount;
  // Short and without a diamond price. The card then shows "--", since a price of 0 would look
  // like a free purchase.
  cannotBuy = !isCollectOver && (!info || info->diam <= 0);
  BuildingScreenBase::Show(Node(root, "UseBtn"), isCollectOver);
  BuildingScreenBase::Show(Node(root, "CantUseBtn"), !isCollectOver);
  const char* colour = isCollectOver ? "<color=#a8e608>" : "<color=#ff5c30>";
  buildings::SetText(Part<engine::Text>(root, "Count"),
                     colour + std::to_string(curOwnedCount) + "</color> / " + std::to_string(needCount));
  buildings::SetText(Part<engine::Text>(root, "CantUseBtn/CantUseBtnMoney"), cannotBuy ? "--" : std::to_string(quickBuyDiamond));
  // Comes last so that it overrides the choice of button above: while the building cannot be
  // upgraded the card shows its counts but offers no action.
  if (!canUpdate) {
    BuildingScreenBase::Show(Node(root, "UseBtn"), false);
    BuildingScreenBase::Show(Node(root, "CantUseBtn"), false);
  }
}

bool BuildingItem::UseProp() {
  if (done_) return false;
  // Only what storage holds in full is handed in from it.
  if (!isCollectOver) {
    BuildingScreenBase::Click();
    BuildingScreenBase::Tip(kNoMaterialTip);
    return false;
  }
  // False takes the material from storage, with no diamonds spent.
  return Control().HandIn(*this, false);
}

bool BuildingItem::UseDiamondBuyProp() {
  if (done_) return false;
  // True lets diamonds cover the shortfall. ConfirmQuickBuild calls this once the player has
  // accepted the price.
  return Control().HandIn(*this, true);
}

void BuildingItem::ShowUseDiamondBuyPropTip() {
  BuildingScreenBase::Click();
  Control().OpenBuildTip(this, QuickBuyDiamond);
}

void BuildingItem::QuickGuide() {
  Control().ShowQuickGuideTip(GetTransform().position() + engine::Vector3{0, 2, 0}, this);
}

// Changes only the look and state of the card. The hand-in has been recorded by then: either an
// action just went through, or Init was told that the material is done.
void BuildingItem::FinishCallBack() {
  engine::SceneObject& root = GetSceneObject();
  BuildingScreenBase::Show(Node(root, "UseBtn"), false);
  BuildingScreenBase::Show(Node(root, "CantUseBtn"), false);
  // Set before the id check, so even a card without an item refuses a further hand-in.
  done_ = true;
  if (propID == 0) {
    engine::Debug::LogError("BuildingItem ID error");
    return;
  }
  buildings::SetText(Part<engine::Text>(root, "Count"), "");
  if (engine::SceneObject* fx = Node(root, "UseEffect")) {
    // Off and on again, so the effect goes through a fresh activation even if it was already
    // active.
    fx->SetActive(false);
    fx->SetActive(true);
  }
  BuildingScreenBase::PopIn(Node(root, "UseTip"), 1.2f);
}

// ================================================================ view

const UIScreenWidgets& UIBuilding::Widgets() {
  using K = WidgetBindType;
  // The table is built on the first call and then shared. Its names are the ones Bind looks up, so
  // a rename has to be made in both places.
  static const UIScreenWidgets table{
      kUIType,
      "UIBuilding",
      "UIBuilding",
      {{"ExitBtn", K::Button},           {"ExitBtnBG", K::Button},           {"BuildingNameCurLv", K::Text},
       {"BuildingNameNextLv", K::Text},  {"BuildingIconCurLv", K::Image},    {"BuildingIconNextLv", K::Image},
       {"BuildingDes", K::Text},         {"Title", K::Text},                 {"BuildingItemRoot", K::RectTransform},
       {"UpdateBtn", K::Button},         {"CantUpdateBtn", K::Button},       {"Tip", K::RectTransform},
       {"TipConfirmBtn", K::Button},     {"TipCancelBtn", K::Button},        {"QuickGuideBtn", K::Button},
       {"QuickGuideText", K::Text},      {"CloseQuickGuideBtn", K::Button},  {"ChangeBuildingLBtn", K::Button},
       {"ChangeBuildingRBtn", K::Button}, {"VerticalArrow", K::RectTransform}}};
  return table;
}

void UIBuilding::Bind(UIWidgetBinds* view) {
  auto button = [view](const char* n) { return engine::Ref<engine::Button>(view->Widget<engine::Button>(n)); };
  auto text = [view](const char* n) { return engine::Ref<engine::Text>(view->Widget<engine::Text>(n)); };
  ExitBtn = button("ExitBtn");
  ExitBtnBG = button("ExitBtnBG");
  UpdateBtn = button("UpdateBtn");
  CantUpdateBtn = button("CantUpdateBtn");
  TipConfirmBtn = button("TipConfirmBtn");
  TipCancelBtn = button("TipCancelBtn");
  QuickGuideBtn = button("QuickGuideBtn");
  CloseQuickGuideBtn = button("CloseQuickGuideBtn");
  ChangeBuildingLBtn = button("ChangeBuildingLBtn");
  ChangeBuildingRBtn = button("ChangeBuildingRBtn");
  BuildingNameCurLv = text("BuildingNameCurLv");
  BuildingNameNextLv = text("BuildingNameNextLv");
  BuildingDes = text("BuildingDes");
  Title = text("Title");
  QuickGuideText = text("QuickGuideText");
  BuildingIconCurLv = engine::Ref<engine::Image>(view->Widget<engine::Image>("BuildingIconCurLv"));
  BuildingIconNextLv = engine::Ref<engine::Image>(view->Widget<engine::Image>("BuildingIconNextLv"));
  BuildingItemRoot = buildings::ObjectOf(view->Widget<engine::Transform>("BuildingItemRoot"));
  Tip = buildings::ObjectOf(view->Widget<engine::Transform>("Tip"));
  VerticalArrow = buildings::ObjectOf(view->Widget<engine::Transform>("VerticalArrow"));
  // These two captions have no entry in the widget table. They are found by path below their
  // buttons, so the buttons must be bound first.
  if (CantUpdateBtn) CantUpdateBtnMoney = engine::Ref<engine::Text>(Part<engine::Text>(CantUpdateBtn->GetSceneObject(), "Layout/Text"));
  if (TipConfirmBtn) TipConfirmText = engine::Ref<engine::Text>(Part<engine::Text>(TipConfirmBtn->GetSceneObject(), "Layout/Text"));
  GrayMat = "UI/GrayMat";
  if (UpdateBtn)
    if (auto* img = UpdateBtn->GetSceneObject().Locate<engine::Image>()) img->material.clear();
  BuildingScreenBase::Show(Tip.Get(), false);
}

void UIBuilding::OnEventListen() {
  if (!mono) return;
  // The callbacks refer to the singleton control and not to this view, so they stay valid
  // whichever view is bound.
  UIBuildingControl& c = UIBuildingControl::Instance();
  auto on = [this](engine::Ref<engine::Button>& b, std::function<void()> fn) {
    if (b) mono->ListenWidgetEvent(b->onClick, std::move(fn));
  };
  on(ExitBtn, [&c] { c.ExitUI(); });
  on(ExitBtnBG, [&c] { c.ExitUI(); });
  on(TipConfirmBtn, [&c] { c.ConfirmQuickBuild(); });
  on(TipCancelBtn, [&c] { c.CancelQuickBuild(); });
  on(CantUpdateBtn, [&c] { c.OpenAllBuildTip(); });
  on(CloseQuickGuideBtn, [&c] { c.CloseQuickGuide(); });
  on(QuickGuideBtn, [&c] { c.QuickGuide(); });
  on(UpdateBtn, [&c] { c.UpdateBuilding(); });
  on(ChangeBuildingLBtn, [] { BuildingScreenBase::Click(); });
  on(ChangeBuildingRBtn, [] { BuildingScreenBase::Click(); });
}

void UIBuilding::UIBuildingInfoRefresh(const BuildData& data, int, int totalCostDiamond, bool isCollectOver) {
  const CSVBuild_info* row = data.CSVBuildInfo.get();
  if (!row) return;
  // The plain name is written first and remains the final text at the top level, where the
  // function returns before the detailed lines are built.
  buildings::SetText(BuildingNameCurLv.Get(), row->name);
  curText = row->name;
  nextText.clear();
  buildings::SetText(CantUpdateBtnMoney.Get(), std::to_string(totalCostDiamond));
  // Both from the building's renderer, and only when the next level has a picture.
  if (row->nextlevel > 0 && data.baseItem)
    if (auto next = data.baseItem->NextLevelPicture()) {
      buildings::SetSprite(BuildingIconCurLv.Get(), data.baseItem->LevelPicture(data.lv));
      buildings::SetSprite(BuildingIconNextLv.Get(), next);
    }
  engine::SceneObject* update = UpdateBtn ? &UpdateBtn->GetSceneObject() : nullptr;
  engine::SceneObject* cant = CantUpdateBtn ? &CantUpdateBtn->GetSceneObject() : nullptr;
  auto* updateImage = update ? update->Locate<engine::Image>() : nullptr;
  // Three cases: upgradable with all materials shows the green UpdateBtn, upgradable with a
  // shortfall shows CantUpdateBtn with its price, and not upgradable shows UpdateBtn in grey. The
  // grey button can still be pressed, so UpdateBuilding makes the same check again.
  if (data.CheckCanUpGrade()) {
    BuildingScreenBase::Show(update, isCollectOver);
    BuildingScreenBase::Show(cant, !isCollectOver);
    buildings::SetGray(updateImage, false, engine::Color{0.486f, 0.761f, 0.259f, 1});
  } else {
    BuildingScreenBase::Show(cant, false);
    BuildingScreenBase::Show(update, true);
    buildings::SetGray(updateImage, true, engine::Color{0.486f, 0.761f, 0.259f, 1});
  }
  // A nextlevel below 1 stands for the top level, so there is no next name and no property to
  // compare.
  if (row->nextlevel < 1) {
    buildings::SetText(BuildingNameNextLv.Get(), "");
    return;
  }
  auto next = CSVBuild_info::GetBuild_info(data.id, row->nextlevel);
  const std::string nextName = next ? next->name : std::string();
  std::string cur, nxt;
  if (row->update_des.empty()) {
    cur = row->name;
    nxt = nextName;
  } else {
    // The text holds the prefixes of this level and the next: "A/B" puts A before the current name
    // and a yellow B before the next one. Any other number of parts is logged and replaced by the
    // numbered level text.
    buildNameLv = Split(row->update_des, '/');
    if (buildNameLv.size() == 2) {
      cur = buildNameLv[0] + row->name;
      nxt = "<color=#ffda34>" + buildNameLv[1] + "</color>" + nextName;
    } else {
      engine::Debug::LogError(std::to_string(data.id) + "uibuilding  UIBuildingInfoRefresh   array.Length != 2 ");
      cur = "等级" + BuildingScreenBase::LevelText(data.lv) + row->name;
      nxt = "<color=#ffda34>等级" + BuildingScreenBase::LevelText(row->nextlevel) + "</color>" + nextName;
    }
  }
  curText = ShowProperty(*row, cur, false);
  nextText = ShowProperty(*row, nxt, true);
  buildings::SetText(BuildingNameCurLv.Get(), curText);
  buildings::SetText(BuildingNameNextLv.Get(), nextText);
}

// Works on its own copy of des, adds at most one property line and returns the result. When the
// texts or figures a type needs are missing, des comes back unchanged. The raise is appended only
// for the next level, so the two columns differ by that suffix.
std::string UIBuilding::ShowProperty(const CSVBuild_info& info, std::string des, bool isNextLv) {
  const std::string& raise = info.curPropertyRaise;
  // These three types show whole numbers, so a raise of "2.5" appears as +2. The other types print
  // the table's text as it is.
  const bool integerRaise = info.propertyType == 4 || info.propertyType == 6 || info.propertyType == 8;
  const std::string suffix =
      "<color=#ffda34>+" + (integerRaise ? std::to_string(AsInt(raise)) : raise) + "</color>";
  auto line = [&des](const std::string& l) { des += "\n" + l; };
  switch (info.propertyType) {
    case 0:
      if (!info.propertyDes.empty()) line(info.propertyDes);
      // This type has no figures to compare. The arrow is hidden in the next-level call alone, as
      // one call is enough for the pair.
      if (isNextLv) BuildingScreenBase::Show(VerticalArrow.Get(), false);
      break;
    case 4:
      if (raise.empty()) break;
      // The figure shown is the player's UserData::VolumeMax and not the row's curProperty.
      line(info.propertyDes + std::to_string(UserData::VolumeMax) + (isNextLv ? suffix : ""));
      break;
    case 6: {
      if (info.propertyDes.empty()) break;
      // The description is cut at one '~' and a number follows each half. With a pick-up energy of
      // 3, nextlevel 2 and curProperty 4, n is 5 and the line reads first half, 5, second half,
      // 20.
      const auto parts = Split(info.propertyDes, '~');
      if (parts.size() != 2) break;
      const int e = PickupEnergy(info);
      if (e < 1) break;
      const int n = e + info.nextlevel;
      line(parts[0] + std::to_string(n) + parts[1] + std::to_string(AsInt(info.curProperty) * n) +
           (isNextLv ? suffix : ""));
      break;
    }
    case 8: {
      const int e = PickupEnergy(info);
      if (e < 1) break;
      // The same sum as in type 6 but without the multiplication: energy 3 and nextlevel 2 show 5.
      line(info.propertyDes + std::to_string(e + info.nextlevel) + (isNextLv ? suffix : ""));
      break;
    }
    default:
      // A line with a figure needs both the current value and the raise. With either one empty,
      // only the description is shown.
      if (!info.curProperty.empty() && !raise.empty())
        line(info.propertyDes + info.curProperty + (isNextLv ? suffix : ""));
      else if (!info.propertyDes.empty())
        line(info.propertyDes);
      break;
  }
  return des;
}

void UIBuilding::RefreshCantUpdatnBtnMoney(int totalCostDiamond) {
  // Nothing left to pay, so the upgrade button takes the place of the quick build. A positive sum
  // changes the text alone and leaves the buttons as they are.
  if (totalCostDiamond < 1) {
    BuildingScreenBase::Show(UpdateBtn ? &UpdateBtn->GetSceneObject() : nullptr, true);
    BuildingScreenBase::Show(CantUpdateBtn ? &CantUpdateBtn->GetSceneObject() : nullptr, false);
  }
  buildings::SetText(CantUpdateBtnMoney.Get(), std::to_string(totalCostDiamond));
}

// ================================================================ control

void UIBuildingControl::Init(UIBuilding& view) {
  ui = &view;
  // The control survives between openings, so the selections, cards and total of the last one are
  // dropped before the new view is used.
  curUseDiamBuildingItem = {};
  curTipsSelectItem = {};
  SubItems.clear();
  totalCostDiamond = 0;
  // Init can run again without a DestoryInstance in between, and the flag keeps that from
  // registering a second listener.
  if (!listening_) {
    listening_ = true;
    EventManager::Instance().AddEventListener(
        EventDefine::CurBuildUpdate,
        EventManager::EventDelegate::Keyed(this, kUpdateKey, [this](const EventArgs& a) { OnBuildUpdate(a); }));
  }
  if (takeReturnAction.IsSet())
    if (auto back = takeReturnAction()) SetExitFunction(std::move(back));
  OpenBuildingScreen(true);
}

void UIBuildingControl::DestoryInstance() {
  // Entries are given back before the list is cleared, since the list is what finds them here. A
  // card that no longer exists is skipped through its Ref.
  for (auto& card : SubItems)
    if (card) buildings::GiveBack(&card->GetSceneObject());
  SubItems.clear();
  if (listening_) {
    listening_ = false;
    EventManager::Instance().RemoveEventListener(
        EventDefine::CurBuildUpdate, EventManager::EventDelegate::Keyed(this, kUpdateKey, [](const EventArgs&) {}));
  }
  // From here on Refresh and TipInfo return early, so a late call draws nothing until Init sets
  // the next view.
  ui = nullptr;
  CloseBuildingScreen();
}

void UIBuildingControl::OnBuildUpdate(const EventArgs& args) {
  const int* code = ZVK::EventArg<int>(args, 0);
  // Only updates with 0 as argument 0 matter here. Argument 1 carries the building, and an update
  // without one redraws the building already shown.
  if (!code || *code != 0) return;
  if (BuildData* const* bd = ZVK::EventArg<BuildData*>(args, 1); bd && *bd) curBuildData = *bd;
  Refresh(curBuildData);
}

// Rebuilds the whole list instead of patching it, so cards, total and buttons all come from the
// same reading of the counts. It needs a building and a view, and otherwise changes nothing.
void UIBuildingControl::Refresh(BuildData* bd) {
  if (!bd || !ui) return;
  for (auto& card : SubItems)
    if (card) buildings::GiveBack(&card->GetSceneObject());
  SubItems.clear();
  totalCostDiamond = 0;
  bool allMet = true;
  const CSVBuild_info* row = bd->CSVBuildInfo.get();
  auto materials = bd->GetUpgradeDic();
  engine::Transform* root = ui->BuildingItemRoot ? &ui->BuildingItemRoot->GetTransform() : nullptr;
  buildings::GiveBackAll(root);
  // At the top level, or with no materials listed, no cards are made: the total stays 0 and allMet
  // stays true.
  if (row && row->nextlevel > 0 && materials && !materials->empty()) {
    for (const auto& [id, needed] : *materials) {
      const bool done = bd->GetDoneById(id);
      const int owned = UserData::Instance().GetValue(id);
      auto info = CSVData_info::GetData_info(id);
      // The absolute difference is priced in both directions. At 10 diamonds each, 2 owned of 5
      // gives 30, and 8 owned of 5 gives 30 as well. Only a shortfall enters the total, which is
      // why HandIn subtracts a card's price only if the card was short.
      const int price = (info ? info->diam : 0) * std::abs(owned - needed);
      // Counted before the card is taken, so an entry that cannot be made loses its picture but
      // not its share of the price.
      if (owned < needed && !done) {
        totalCostDiamond += price;
        allMet = false;
      }
      engine::SceneObject* obj = buildings::TakeEntry(BuildingItem::kAsset, root);
      if (!obj) continue;
      auto* card = obj->Locate<BuildingItem>();
      if (!card) card = obj->AddComponent<BuildingItem>();
      SubItems.emplace_back(card);
      card->Init(info, *bd, owned, needed, price, done, bd->CheckCanUpGrade());
    }
  }
  // The upgrade button stands for "every material is here", not "nothing to pay".
  ui->UIBuildingInfoRefresh(*bd, 0, totalCostDiamond, allMet);
  // A missing material without a price: the quick build quotes no price.
  if (!allMet)
    if (const actions::Quote q = actions::HandInAllMaterialsAction(*bd).Query(); !q && q.tip == kNoMaterialTip)
      buildings::SetText(ui->CantUpdateBtnMoney.Get(), "--");
}

void UIBuildingControl::ExitUI(bool isforce) {
  BuildingScreenBase::ExitUI(isforce);
  if (ExitFun) {
    // Moved out and cleared before the call, so it runs once even if the function closes this
    // screen again, and a new exit function set during the call is not wiped.
    auto fun = std::move(ExitFun);
    ExitFun = nullptr;
    fun();
  }
}

void UIBuildingControl::OpenBuildTip(BuildingItem* item, int dia) {
  // A price is quoted only for what can be bought.
  if (item && curBuildData) {
    const actions::Quote q = actions::HandInMaterialAction(*curBuildData, item->propID, true).Query();
    if (!q && q.tip == kNoMaterialTip) {
      Tip(kNoMaterialTip);
      return;
    }
  }
  curUseDiamBuildingItem = engine::Ref<BuildingItem>(item);
  TipInfo(dia);
}

void UIBuildingControl::OpenAllBuildTip() {
  Click();
  // An empty selection is how ConfirmQuickBuild recognises the order for all materials. A card
  // left over from an earlier cancelled tip would otherwise be bought in its place.
  curUseDiamBuildingItem = {};
  if (curBuildData) {
    const actions::Quote q = actions::HandInAllMaterialsAction(*curBuildData).Query();
    if (!q && q.tip == kNoMaterialTip) {
      Tip(kNoMaterialTip);
      return;
    }
  }
  TipInfo(totalCostDiamond);
}

void UIBuildingControl::TipInfo(int dia) {
  if (!ui) return;
  // The sum is only displayed. ConfirmQuickBuild passes no price on to the hand-in.
  buildings::SetText(ui->TipConfirmText.Get(), std::to_string(dia));
  PopIn(ui->Tip.Get(), 1.1f);
}

void UIBuildingControl::ConfirmQuickBuild() {
  Click();
  if (ban_upgrade) {
    Tip(kBannedTip);
    return;
  }
  // Only closes the tip. The selected card is left in place and read right after this.
  CancelQuickBuild();
  if (BuildingItem* card = curUseDiamBuildingItem.Get()) {
    // Cleared before the purchase, so a later confirmation does not pick up the same card again.
    curUseDiamBuildingItem = {};
    card->UseDiamondBuyProp();
    return;
  }
  HandInAll(true);
}

void UIBuildingControl::CancelQuickBuild() {
  Click();
  if (!ui || !ui->Tip) return;
  engine::Ref<engine::SceneObject> tip(ui->Tip.Get());
  // A pop-in that is still running would pull against the shrinking, so it is stopped first. The
  // tip ends at scale 0 but stays active.
  engine::Tweens::Kill(tip.Get());
  engine::Tweens::Scale(tip, 0.f, 0.1f);
}

void UIBuildingControl::UpdateBuilding() {
  Click();
  if (ban_upgrade) {
    Tip(kBannedTip);
    return;
  }
  if (!curBuildData) {
    engine::Debug::LogError("curBuildData error");
    return;
  }
  if (curBuildData->up_d.empty()) {
    engine::Debug::LogError("curBuildData.up_d.Count == 0");
    return;
  }
  if (!curBuildData->CheckCanUpGrade()) {
    Tip(kNotUpgradableTip);
    return;
  }
  // False asks for a hand-in from storage, without diamonds.
  HandInAll(false);
}

// Guards both hand-in paths, which dereference curBuildData right after it. A building with no
// upgrade entries is refused as well.
bool UIBuildingControl::Ready() const {
  if (!curBuildData) {
    engine::Debug::LogError("curBuildData error");
    return false;
  }
  if (curBuildData->up_d.empty()) {
    engine::Debug::LogError("curBuildData.up_d.Count == 0");
    return false;
  }
  return true;
}

bool UIBuildingControl::HandIn(BuildingItem& card, bool buy) {
  Click();
  if (ban_upgrade) {
    Tip(kBannedTip);
    return false;
  }
  if (!Ready()) return false;
  const int id = card.propID;
  const actions::Quote q = actions::HandInMaterialAction(*curBuildData, id, buy).Execute();
  // A refusal leaves the card, the total and the buttons as they were. A refusal with tip 0 gives
  // no message.
  if (!q) {
    if (q.tip) Tip(q.tip);
    return false;
  }
  // With a total of 50, buying a card priced at 30 leaves 20. A card that storage covers was never
  // part of the total, so nothing is taken off for it.
  if (buy && !card.isCollectOver) totalCostDiamond -= card.QuickBuyDiamond;
  card.FinishCallBack();
  if (ui) {
    // Only cards that are still short count against this. Once none is, storage covers the rest
    // and UpdateBtn comes back, even though those cards are not handed in yet.
    bool allMet = true;
    for (const auto& other : SubItems)
      if (other && !other->Done() && other->propID != id && !other->isCollectOver) allMet = false;
    if (allMet) ui->RefreshCantUpdatnBtnMoney(0);
    buildings::SetText(ui->CantUpdateBtnMoney.Get(), std::to_string(totalCostDiamond));
  }
  // Runs after each single hand-in, so the last material starts the upgrade without another press.
  JudgeBuildingCanUpdate(curBuildData);
  return true;
}

bool UIBuildingControl::HandInAll(bool buy) {
  if (!Ready()) return false;
  const actions::Quote q = actions::HandInAllMaterialsAction(*curBuildData, buy).Execute();
  if (!q) {
    if (q.tip) Tip(q.tip);
    return false;
  }
  // The loop runs over a copy, so a change to SubItems on the way cannot invalidate it. Cards that
  // are already done are skipped and do not replay their effect.
  const std::vector<engine::Ref<BuildingItem>> cards = SubItems;
  for (const auto& card : cards)
    if (card && !card->Done()) card->FinishCallBack();
  totalCostDiamond = 0;
  if (ui) ui->RefreshCantUpdatnBtnMoney(0);
  JudgeBuildingCanUpdate(curBuildData);
  return true;
}

void UIBuildingControl::JudgeBuildingCanUpdate(BuildData* bd) {
  if (!bd || bd->isUpgrading()) return;
  actions::StartUpgradeAction start(*bd);
  // The action decides whether the upgrade may start. While it refuses, for instance after a
  // partial hand-in, the screen simply stays open.
  if (!start.Query()) return;
  WAudioManager::Instance().PostEvent(true, kHandInSound, false);
  // Dropped so that the ExitUI below closes the screen without running the stored return function.
  ExitFun = nullptr;
  engine::Vector3 from{};
  // The gains fly out of the building on the map. Without a linked item the start point stays at
  // the origin.
  if (auto* link = dynamic_cast<MapItemModelLink*>(bd->baseItem))
    if (BaseItemScript* item = link->Item()) from = item->GetSceneObject().GetTransform().position();
  start.Execute(buildings::FlyFrom(from));
  ExitUI(false);
}

void UIBuildingControl::ShowQuickGuideTip(engine::Vector3 position, BuildingItem* item) {
  Click();
  // Remembered for QuickGuide, which has no card of its own to go by when the bubble is pressed.
  curTipsSelectItem = engine::Ref<BuildingItem>(item);
  if (!ui || !ui->QuickGuideBtn) return;
  engine::SceneObject& bubble = ui->QuickGuideBtn->GetSceneObject();
  bubble.GetTransform().SetPosition(position);
  buildings::SetText(ui->QuickGuideText.Get(), item && item->info ? item->info->FindedDescribe : std::string());
  engine::Ref<engine::SceneObject> ref(&bubble);
  engine::Ref<engine::SceneObject> closer = buildings::ObjectOf(ui->CloseQuickGuideBtn.Get());
  engine::Tweens::Kill(&bubble);
  Show(&bubble, false);
  // The close button appears only after the bubble has finished growing. The callback holds it by
  // Ref, since the view may be gone by then.
  engine::Tweens::Scale(ref, 1.f, 0.2f)->OnComplete([closer] { Show(closer.Get(), true); });
}

void UIBuildingControl::CloseQuickGuide() {
  Click();
  if (!ui || !ui->QuickGuideBtn) return;
  engine::Ref<engine::SceneObject> ref(&ui->QuickGuideBtn->GetSceneObject());
  engine::Ref<engine::SceneObject> closer = buildings::ObjectOf(ui->CloseQuickGuideBtn.Get());
  // Stops a bubble that is still growing, so the two scalings do not work against each other.
  engine::Tweens::Kill(ref.Get());
  engine::Tweens::Scale(ref, 0.f, 0.1f)->OnComplete([closer] { Show(closer.Get(), false); });
}

void UIBuildingControl::QuickGuide() {
  Click();
  if (ban_search) {
    Tip(kBannedTip);
    return;
  }
  BuildingItem* card = curTipsSelectItem.Get();
  if (!card) return;
  // Read before the panel closes, since closing may give the card back for reuse. The panel is
  // closed through the manager and not through ExitUI, which would run the stored exit function.
  const int id = card->propID;
  if (UIManager* m = UIManager::Find()) m->CloseUI(UIId());
  EventManager::Instance().Notify(EventDefine::MoveToTargetItem, true, id, 1);
}
