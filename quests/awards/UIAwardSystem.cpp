/*
 * Drives the two-tab trophy and achievement screen, from hook registration to close. The hooks set
 * by RegisterScreen call the singleton: DoStart resets the indices and binds widgets,
 * OnEventListen wires the back button, InitDone fills the list and starts the scroll, and DoClose
 * undoes the subscriptions and timers. Filling trophy rows also records initIndex and curIndex,
 * which InitPosition reads, so the list must be filled before it is positioned. Claims go through
 * the trophies functions or AchieveData, after which the visible list is refilled from the stored
 * state.
 */
#include "quests/awards/UIAwardSystem.h"

#include "engine/device/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Selectable.h"
#include "engine/tween/Tween.h"
#include "framework/core/EventDefine.h"
#include "framework/core/RoutineRunner.h"
#include "platform/audio/WAudioManager.h"
#include "playerdata/store/UserData.h"
#include "tasks/chains/TaskWorld.h"
#include "quests/progress/Achievements.h"
#include "quests/progress/Trophies.h"
#include "tables/CSVAchieve_info.h"
#include "tables/CSVData_info.h"
#include "tables/CSVTrophy_info.h"
#include "ui/manager/UIBase.h"
#include "ui/manager/UIManager.h"

namespace {
constexpr int kAwardUI = 100099;
constexpr int kClickSound = 100002;
constexpr float kScrollSeconds = 0.3f;
void Click() { WAudioManager::Instance().PostEvent(true, kClickSound, false); }

// Yields null when the path or the component is absent, so callers test the result and a row
// template lacking a part just leaves that part unset.
template <class T>
T* At(engine::SceneObject& row, const char* path) {
  engine::SceneObject* o = row.Find(path);
  return o ? o->Locate<T>() : nullptr;
}
void SetText(engine::SceneObject& row, const char* path, const std::string& s) {
  if (auto* t = At<engine::Text>(row, path)) t->SetText(s);
}
}  // namespace

// Pure calculation with no widget access. The level changes nothing but the colour of the level
// line; whether the row is reached depends on score against exp, and whether it can be claimed
// depends on that plus `claimed`.
TrophyRowLook TrophyRowLook::Of(const CSVTrophy_info& row, int score, int level, bool claimed) {
  TrophyRowLook look;
  look.awardTrophy = std::to_string(row.exp);
  look.rewardText = level < row.id ? " 等级到达<color=#FF3B3B>" + std::to_string(row.id) + "</color>级"
                                   : "等级到达<color=#B6E452>" + std::to_string(row.id) + "</color>级";
  look.itemName = "未达成";
  if (score < row.exp) {
    look.curTrophy = std::to_string(score);
    // A row is in progress when exp_start <= score < exp. With exp_start 100, exp 200 and score
    // 150, band is 100 and the slider stands at 0.5. Below exp_start the slider stays hidden and
    // the row just shows the score.
    if (score >= row.exp_start) {
      look.inProgress = true;
      look.sliderShown = true;
      const int band = row.exp - row.exp_start;
      look.sliderValue = band > 0 ? static_cast<float>(score - row.exp_start) / static_cast<float>(band) : 0.0f;
    }
    return look;
  }
  // From here score >= exp. curTrophy shows the row's own exp instead of the score, so a score of
  // 350 on a 200 row reads 200. sliderShown stays false although the value is full.
  look.canOpen = true;
  look.sliderValue = 1;
  look.curTrophy = std::to_string(row.exp);
  look.claimable = !claimed;
  look.itemName = claimed ? "已领取" : "领取";
  return look;
}

// The table is a function-local static, so the pointer RegisterScreen stores in the hooks stays
// valid. DoStart looks widgets up by these same names; a rename has to be made in both places.
const UIScreenWidgets& UIAwardSystem::Widgets() {
  using K = WidgetBindType;
  static const UIScreenWidgets table{kAwardUI,
                                     "UIAwardSystem",
                                     "UIAwardSystem",
                                     {{"Root", K::RectTransform},
                                      {"BackBtn", K::Button},
                                      {"TrophyBtn", K::Button},
                                      {"AchieveBtn", K::Button},
                                      {"ScrollView", K::ScrollRect},
                                      {"TrophyContent", K::RectTransform},
                                      {"TrophyPanel", K::RectTransform},
                                      {"AchieveContent", K::RectTransform},
                                      {"AchievePanel", K::RectTransform},
                                      {"BuildingDes", K::Text}}};
  return table;
}

engine::HookToken UIAwardSystem::RegisterScreen() {
  // The lambdas capture nothing and fetch the singleton when they are called.
  UIScreenHooks h;
  h.DoStart = [](UIWidgetBinds* v) { Instance().DoStart(v); };
  h.OnEventListen = [] { Instance().OnEventListen(); };
  h.InitDone = [] { Instance().InitDone(); };
  h.DoClose = [] { Instance().DoClose(); };
  h.widgets = &Widgets();
  return UIWidgetBinds::RegisterScreen(kAwardUI, std::move(h));
}

void UIAwardSystem::DoStart(UIWidgetBinds* view) {
  mono = engine::Ref<UIWidgetBinds>(view);
  // -1 means no such row. Both are reset before the view check, so a reopened screen doesn't
  // scroll to a trophy remembered from the last opening.
  initIndex = -1;
  curIndex = -1;
  if (!view) return;
  // Turns a named transform into its scene object, or into an empty Ref when the widget is
  // missing; the methods below test each Ref before using it.
  auto node = [view](const char* name) {
    engine::Transform* t = view->Widget<engine::Transform>(name);
    return engine::Ref<engine::SceneObject>(t ? &t->GetSceneObject() : nullptr);
  };
  Root = node("Root");
  TrophyPanel = node("TrophyPanel");
  TrophyContent = node("TrophyContent");
  AchievePanel = node("AchievePanel");
  AchieveContent = node("AchieveContent");
  BackBtn = engine::Ref<engine::Button>(view->Widget<engine::Button>("BackBtn"));
  TrophyBtn = engine::Ref<engine::Button>(view->Widget<engine::Button>("TrophyBtn"));
  AchieveBtn = engine::Ref<engine::Button>(view->Widget<engine::Button>("AchieveBtn"));
  ScrollView = engine::Ref<engine::ScrollRect>(view->Widget<engine::ScrollRect>("ScrollView"));
  BuildingDes = engine::Ref<engine::Text>(view->Widget<engine::Text>("BuildingDes"));
}

void UIAwardSystem::OnEventListen() {
  // Needs DoStart to have bound the view and the button first.
  if (!mono || !BackBtn) return;
  mono->ListenWidgetEvent(BackBtn->onClick, [] {
    Click();
    if (UIManager* ui = UIManager::Instance()) ui->CloseUI(kAwardUI);
  });
}

void UIAwardSystem::InitDone() {
  ZVK::EventManager::Instance().AddEventListener(EventDefine::ScreenRotate, {this, &UIAwardSystem::ReactScreenRotate});
  const float s = UserData::isHorizontal ? 0.75f : 1.0f;
  if (Root) Root->GetTransform().SetLocalScale({s, s, 1});
  // Opens on the trophy tab. This must precede InitPosition, because filling the rows is what sets
  // initIndex and curIndex; the other way round the scroll would be computed from -1.
  InitList(0);
  InitPosition();
}

void UIAwardSystem::DoClose() {
  ZVK::EventManager::Instance().RemoveEventListener(EventDefine::ScreenRotate, {this, &UIAwardSystem::ReactScreenRotate});
  // A rotation still waiting out its delay would otherwise rescale Root after the close, and a
  // running glide would go on moving the list.
  if (SreenRotateRoutine) ZVK::RoutineRunner::Stop(SreenRotateRoutine);
  if (scrollTween) scrollTween->Kill();
  scrollTween = nullptr;
  SreenRotateRoutine = {};
  refreshBadge();
  mono = {};
}

void UIAwardSystem::ReactScreenRotate(const ZVK::EventArgs& args) {
  if (args.size() != 1) return;
  const bool landscape = ZVK::EventArgOr<bool>(args, 0, false);
  // A newer rotation replaces the waiting one, so after several quick turns the scale is applied
  // once, for the last orientation.
  if (SreenRotateRoutine) ZVK::RoutineRunner::Stop(SreenRotateRoutine);
  SreenRotateRoutine = ZVK::RoutineRunner::Delay(0.5f, [this, landscape] {
    // Cleared first, so the handle doesn't keep naming a routine that has already run.
    SreenRotateRoutine = {};
    const float s = landscape ? 0.75f : 1.0f;
    if (Root) Root->GetTransform().SetLocalScale({s, s, 1});
  });
}

// Zero or less selects trophies, anything above selects achievements. Also run by the tab buttons
// themselves; it leaves the scroll position alone.
void UIAwardSystem::InitList(int type) {
  curType = type;
  const bool trophy = type <= 0;
  if (TrophyPanel) TrophyPanel->SetActive(trophy);
  if (AchievePanel) AchievePanel->SetActive(!trophy);
  // Both tabs are cleared, then just the unselected one gets a listener. Tapping the selected tab
  // therefore does nothing, and repeated switches don't stack handlers.
  for (engine::Button* b : {TrophyBtn.Get(), AchieveBtn.Get()})
    if (b) b->onClick.RemoveAllListeners();
  engine::Button* other = trophy ? AchieveBtn.Get() : TrophyBtn.Get();
  if (other) {
    other->onClick.AddListener([this, trophy] {
      Click();
      InitList(trophy ? 1 : 0);
    });
  }
  // The selected tab reads dimmer; the other is the one to tap.
  const engine::Color dim{0.8f, 0.8f, 0.8f, 1};
  if (TrophyBtn && TrophyBtn->targetGraphic) TrophyBtn->targetGraphic->color = trophy ? dim : engine::Color::white();
  if (AchieveBtn && AchieveBtn->targetGraphic) AchieveBtn->targetGraphic->color = trophy ? engine::Color::white() : dim;
  if (BuildingDes) BuildingDes->SetText(trophy ? "等级越高，获得的奖励也会越丰盛" : "完成各种成就，即可获得丰厚奖励");
  if (trophy)
    RefreshTrophy();
  else
    RefreshAchieve();
}

// Returns the first n children, creating what is lacking and hiding the surplus. With 5 children
// and n = 3, children 4 and 3 are hidden and 0 to 2 returned; with n = 7, two are created. Reused
// children may still be hidden from a shorter list, so the caller activates each one. The result
// is shorter than n when the template is missing.
std::vector<engine::SceneObject*> UIAwardSystem::MatchChildren(engine::SceneObject& content, std::size_t n, int asset) {
  engine::Transform& t = content.GetTransform();
  // The cast keeps the comparison signed. With n = 0 the loop ends at i = -1, which as an unsigned
  // value would be huge and never end it.
  for (int i = t.ChildCount() - 1; i >= static_cast<int>(n); --i) t.GetChild(i)->GetSceneObject().SetActive(false);
  while (static_cast<std::size_t>(t.ChildCount()) < n) {
    engine::Ref<engine::SceneObject> row = engine::Instantiate(UIManager::hooks.loadTemplate(asset), &t);
    if (!row) {
      engine::Debug::LogError("UIAwardSystem: row template " + std::to_string(asset) + " is missing");
      // Without this exit the child count would never reach n and the loop would not end.
      break;
    }
    row->GetTransform().SetLocalPosition({0, 0, 0});
  }
  std::vector<engine::SceneObject*> out;
  for (int i = 0; i < t.ChildCount() && out.size() < n; ++i) out.push_back(&t.GetChild(i)->GetSceneObject());
  return out;
}

void UIAwardSystem::RefreshTrophy() {
  std::vector<std::shared_ptr<const CSVTrophy_info>> rows;
  if (auto all = CSVTrophy_info::GetAllDic(true))
    for (const auto& [key, row] : *all)
      if (row) rows.push_back(row);
  if (!TrophyContent || rows.empty()) return;
  auto children = MatchChildren(*TrophyContent, rows.size(), kTrophyRowAsset);
  // The highest trophy stands at the top.
  for (std::size_t i = 0; i < children.size(); ++i) {
    children[i]->SetActive(true);
    // Reverses the table order: of 3 rows, child 0 shows rows[2] and child 2 shows rows[0]. There
    // are never more children than rows, so the index stays in range; with fewer, the rows at the
    // front of the table are left out.
    FillTrophyRow(*children[i], *rows[rows.size() - 1 - i]);
  }
}

void UIAwardSystem::FillTrophyRow(engine::SceneObject& row, const CSVTrophy_info& info) {
  auto score = trophies::TrophyScore();
  SetText(row, "AwardTrophy", std::to_string(info.exp));
  // Without a score nothing can be judged, so the rest of the row is left as it was.
  if (!score) return;
  UserData& store = UserData::Instance();
  const bool claimed = store.CheckAlreadyGetTrophyAward(info.id);
  const TrophyRowLook look = TrophyRowLook::Of(info, *score, UserData::Level(), claimed);
  SetText(row, "RewardText", look.rewardText);
  SetText(row, "ClickBtn/ItemName", look.itemName);
  SetText(row, "CurTrophy", look.curTrophy);
  // Award slots, paired in order; an item without a data row keeps its slot.
  const IntDict award = trophies::Award(info);
  if (engine::SceneObject* content = row.Find("Content")) {
    engine::Transform& slots = content->GetTransform();
    // Hides the slots beyond the award count: 2 awards in 4 slots hide slots 2 and 3. Awards
    // beyond the available slots are not displayed.
    for (int i = static_cast<int>(award.size()); i < slots.ChildCount(); ++i) slots.GetChild(i)->GetSceneObject().SetActive(false);
    int i = 0;
    for (const auto& [item, count] : award) {
      if (i >= slots.ChildCount()) break;
      engine::SceneObject& slot = slots.GetChild(i++)->GetSceneObject();
      auto data = CSVData_info::GetData_info(item);
      if (!data) continue;
      slot.SetActive(true);
      if (auto* icon = At<engine::Image>(slot, "Icon")) icon->sprite = data->path;
      if (auto* n = slot.LocateInTree<engine::Text>(true)) n->SetText(std::to_string(count));
    }
  }
  if (engine::SceneObject* slider = row.Find("CurTrophySlider")) {
    slider->SetActive(look.sliderShown);
    if (auto* s = slider->Locate<engine::Slider>()) s->SetValue(look.sliderValue, false);
    if (auto* fill = At<engine::Image>(row, "ExpSlider")) fill->SetFillAmount(look.sliderValue);
  }
  // Fallback scroll target for when no row can be claimed.
  if (look.inProgress) curIndex = info.id;
  // Runs on every refill of a reached row, after `claimed` was read above.
  if (look.canOpen) store.AddGetTrophyAward(info.id);  // granted: "0" when absent
  engine::Button* button = At<engine::Button>(row, "ClickBtn");
  if (!button) return;
  // Rows are reused, so an old handler could still claim the trophy this row showed before, or
  // fire twice. Clearing comes before the claimable check so that unclaimable rows end up with
  // none.
  button->onClick.RemoveAllListeners();
  button->GetSceneObject().GetTransform().SetLocalScale({1, 1, 1});
  button->interactable = look.claimable;
  if (!look.claimable) return;
  // Keeps the lowest claimable id: with 7, 5 and 3 claimable it ends at 3, whatever order the rows
  // are filled in.
  if (initIndex == -1 || info.id < initIndex) initIndex = info.id;
  // Captured by value, since `info` is a reference good for this call only; OpenReward looks the
  // row up again by id.
  const int id = info.id;
  button->onClick.AddListener([this, id] { OpenReward(id); });
}

void UIAwardSystem::OpenReward(int trophyId) {
  Click();
  std::shared_ptr<const CSVTrophy_info> info;
  if (auto all = CSVTrophy_info::GetAllDic(true))
    for (const auto& [key, row] : *all)
      if (row && row->id == trophyId) info = row;
  // An unknown id or an empty award ends quietly, while a refused claim shows a tip.
  if (!info || trophies::Award(*info).empty()) return;
  if (!trophies::Claim(*info)) {
    TaskWorld::ShowTip(1070);
    return;
  }
  // Refilling rereads the claimed state, which relabels the row and disables its button.
  RefreshTrophy();
}

void UIAwardSystem::InitPosition() {
  // A claimable trophy takes precedence over the one in progress; with neither, -1 is passed on.
  scrollTarget = trophies::ScrollTarget(initIndex != -1 ? initIndex : curIndex);
  if (!ScrollView) return;
  // The list opens at its bottom and glides to the target, so the player
  // sees where the trophy to claim sits in the list.
  ScrollView->SetVerticalNormalizedPosition(0);
  // Two glides at once would both write the position.
  if (scrollTween) scrollTween->Kill();
  engine::Ref<engine::ScrollRect> view = ScrollView;
  // The step holds the view Ref rather than `this`, and tests it on each tick.
  scrollTween = engine::Tweens::Value(0, scrollTarget, kScrollSeconds, [view](float v) {
    if (engine::ScrollRect* s = view.Get()) s->SetVerticalNormalizedPosition(v);
  });
  scrollTween->SetEase(engine::Ease::Linear);
}

void UIAwardSystem::RefreshAchieve() {
  UIAchieveControl& control = UIAchieveControl::Instance();
  // Must come first: the rows below are built from the AchieveDic it refreshes.
  control.RefreshAchieve();
  if (!AchieveContent || control.AchieveDic.empty()) return;
  auto children = MatchChildren(*AchieveContent, control.AchieveDic.size(), kAchieveRowAsset);
  std::size_t i = 0;
  for (const auto& [id, data] : control.AchieveDic) {
    if (i >= children.size()) break;
    engine::SceneObject& row = *children[i++];
    row.SetActive(true);
    if (!data || !data->csv) continue;
    SetText(row, "Name", data->csv->name);
    SetText(row, "Des", data->Description());
    SetText(row, "Progress", std::to_string(data->value) + "/" + std::to_string(data->Target()));
    if (auto* fill = At<engine::Image>(row, "Bar/Fill")) fill->SetFillAmount(data->Fraction());
    if (engine::Button* claim = At<engine::Button>(row, "ClaimBtn")) {
      claim->onClick.RemoveAllListeners();
      // State 1 can be claimed and state 2 has been claimed; other values read as not reached.
      claim->interactable = data->state == 1;
      SetText(row, "ClaimBtn/Label", data->state == 2 ? "已领取" : data->state == 1 ? "领取" : "未达成");
      // A weak pointer keeps the button from prolonging the record's life. The handler checks the
      // state again, as it may have changed since the row was filled.
      std::weak_ptr<AchieveData> weak = data;
      claim->onClick.AddListener([this, weak] {
        Click();
        auto d = weak.lock();
        if (!d || d->state != 1) return;
        d->ChangeFreezeState();
        RefreshAchieve();
      });
    }
  }
}
