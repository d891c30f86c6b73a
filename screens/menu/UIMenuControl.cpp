/*
 * Connects the HUD's buttons, the event bus and the player data behind one controller. A tap plays
 * the click sound, passes the lock check in Pass and only then opens a screen, while bus events
 * reach the handlers through a table that Listen registers and removes as a whole. Locks come from
 * two places, the per-key BtnState map and the is_block_btn flag, and RefreshLockLook has to run
 * after either changes so the colours match. Init must come first because it stores the views and
 * fills BtnState; UpdateInstance then drives the panel timer, energy recovery and the task list
 * each frame. DestroyInstance ends the tweens and subscriptions but leaves BtnState alone.
 */
#include "screens/menu/UIMenuControl.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/device/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Animator.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Selectable.h"
#include "framework/core/EventDefine.h"
#include "framework/core/TimeUtil.h"
#include "framework/core/Tips.h"
#include "net/client/NetManager.h"
#include "platform/audio/WAudioManager.h"
#include "playerdata/store/GameSettingData.h"
#include "playerdata/actions/PlayerAction.h"
#include "playerdata/store/UserData.h"
#include "tasks/chains/ProcessInfo.h"
#include "quests/progress/Achievements.h"
#include "quests/progress/Missions.h"
#include "quests/tasklist/UITaskControl.h"
#include "screens/menu/MenuArgs.h"
#include "screens/menu/UIMenu.h"
#include "screens/menu/UIMenuTop.h"
#include "tables/CSVEconomy.h"
#include "tables/CSVLevel_info.h"
#include "tables/CSVStuffs_shop.h"
#include "tables/CSVStuffs_storage.h"
#include "tables/CSVTask_info.h"
#include "tables/CSVTips_info.h"
#include "tables/CSVTrophy_info.h"
#include "ui/feedback/UILoginTip.h"
#include "ui/feedback/UITipSystem.h"
#include "ui/manager/EUIType.h"
#include "ui/manager/UIManager.h"

using ZVK::EventArgs;
using ZVK::EventManager;

namespace {

constexpr int kFriendUI = 100100;
constexpr int kMissionUI = 100034;
constexpr int kTrophyUI = 100099;
// BlockBroadcast compares the blocking task's task_tutorialID with this value: on a match the
// task's ban list decides button by button, with any other id the whole HUD is blocked.
constexpr int kTutorialOpen = 100000;

using Handler = void (UIMenuControl::*)(const EventArgs&);
struct Subscription {
  int id;
  Handler fn;
};
// Subscribed in this order in Init, removed in DestroyInstance.
constexpr Subscription kSubscriptions[] = {
    {EventDefine::MenuDoSliderEffect, &UIMenuControl::DoSliderEffect},
    {EventDefine::MenuHidePartUI, &UIMenuControl::HideUI},
    {EventDefine::MenuHideTopUI, &UIMenuControl::HideTopUI},
    {EventDefine::MenuDoIconShakeEffect, &UIMenuControl::DoIconShakeEffect},
    {EventDefine::RewardGetFlyIconTargetPos, &UIMenuControl::GetEffectTargetTransform},
    {EventDefine::MenuRefreshInfo, &UIMenuControl::RefreshPlayerInfo},
    {EventDefine::MenuStoreBoxVolumeTip, &UIMenuControl::ShowStoreBoxFullTip},
    {EventDefine::PreLevelUp, &UIMenuControl::ListenLvUpdate},
    {EventDefine::SetMenuTopDiamondAndEnergyUI, &UIMenuControl::SetTopUIState},
    {EventDefine::StartTask, &UIMenuControl::InvokeTaskSystem},
    {EventDefine::BanAllButton, &UIMenuControl::BanMenuAllButton},
    {EventDefine::BlockBroadcast, &UIMenuControl::BlockBroadcast},
};

// True when the two lists have at least one value in common, so {3, 7} and {7, 9} match. An empty
// list on either side matches nothing.
bool SharesValue(const std::vector<int>& a, const std::vector<int>& b) {
  for (int x : a)
    if (std::find(b.begin(), b.end(), x) != b.end()) return true;
  return false;
}

}  // namespace

// Init seeds BtnState from this list. A button key missing here gets no entry from it, and Pass
// then turns the tap away without showing the locked tip.
const std::vector<std::string>& UIMenuControl::LockKeys() {
  static const std::vector<std::string> keys{"Build",     "Shop",    "StoreBox", "Map",    "TopDiamond",
                                             "TopEnergy", "Mission", "Trophy",   "Friend", "Setting"};
  return keys;
}

// ---------------------------------------------------------------- life

void UIMenuControl::Init(UIMenu& view) {
  ui = &view;
  // The top bar has to be opened before the check below, because its HasView only turns true once
  // its DoStart has received a view.
  if (UIManager* m = UIManager::Instance()) m->OpenUI(EUIType::MenuTop);
  uiTop = &UIMenuTop::Instance();
  if (!ui->HasView() || !uiTop->HasView()) {
    engine::Debug::LogError("ui & uiTop == null");
    return;
  }
  // emplace leaves an existing key untouched, so locks set before the HUD was closed survive a
  // second Init and only new keys start unlocked. The map must be filled before BlockBroadcast
  // runs below, since SetAll rewrites existing keys and adds none.
  for (const std::string& key : LockKeys()) BtnState.emplace(key, true);
  if (UIManager* m = UIManager::Instance()) {
    m->OpenUI(EUIType::UITip);
    m->OpenUI(EUIType::UIEffectSystem);
    m->OpenUI(EUIType::UIBlur);
  }
  StartSettingPanelTimer = false;
  SettingPanelTimer = 0;
  Listen(true);
  ShowStoreBoxFullTip();
  UILoginTip::ShowLoginTips();
  // One argument is passed on purpose: an empty array would only drop the full block and redraw,
  // while any argument makes the handler work out the locks from the current task. The value
  // itself is not read.
  BlockBroadcast({false});
  ShowRewardTip();
  CheckriendApplyListReq();
}

// The flag makes repeated calls harmless: a second Listen(true) would otherwise register every
// handler twice. Removal passes the same object and method pair as registration, so both
// directions have to use the one table.
void UIMenuControl::Listen(bool on) {
  if (on == listening_) return;
  EventManager& bus = EventManager::Instance();
  for (const Subscription& s : kSubscriptions) {
    if (on)
      bus.AddEventListener(s.id, {this, s.fn});
    else
      bus.RemoveEventListener(s.id, {this, s.fn});
  }
  listening_ = on;
}

// Called from UIMenuTop::DoClose. The tweens are killed because their callbacks write to this
// object's fields. The grey records are dropped without recolouring anything, as they belong to
// the view being closed.
void UIMenuControl::DestroyInstance() {
  is_block_btn = false;
  greyed_.clear();
  for (engine::SequenceRef* s : {&se1, &se2}) {
    if (*s) (*s)->Kill();
    *s = nullptr;
  }
  if (friendCheck_) friendCheck_->Kill();
  friendCheck_ = nullptr;
  Listen(false);
  UITaskControl::Instance().DestroyInstance();
  UIMissionControl::Instance().DestoryInstance();
  UIAchieveControl::Instance().DestoryInstance();
}

// Energy is granted before KeepTrue compares the numbers, so a point gained in this frame is
// already part of what the bar is checked against.
void UIMenuControl::UpdateInstance(float seconds) {
  ListenSettingPanelTimer(seconds);
  EnergyCountDownRefresh();
  if (uiTop) uiTop->KeepTrue();
  UITaskControl::Instance().UpdateInstance(seconds);
}

// ---------------------------------------------------------------- buttons

void UIMenuControl::Click() {
  if (hooks.playSound.IsSet())
    hooks.playSound(kClickSound);
  else
    WAudioManager::Instance().PostEvent(true, kClickSound, false);
}

// The click sounds even for a locked button, so each tap gets an answer. A known key fails with
// the tip when its own state is false or when is_block_btn covers the whole HUD; an unknown key
// fails silently.
bool UIMenuControl::Pass(const std::string& key) {
  Click();
  auto it = BtnState.find(key);
  if (it == BtnState.end()) return false;
  if (!it->second || is_block_btn) {
    ZVK::Tips::Show(kLockedTip);
    return false;
  }
  return true;
}

// A screen that is already open is left as it is, so a double tap does not open it twice. A screen
// that fails to open is only logged, and the caller gets no signal of it.
void UIMenuControl::Open(int uiId) {
  UIManager* m = UIManager::Instance();
  if (!m || m->IsHasUI(uiId)) return;
  if (!m->OpenUI(uiId)) engine::Debug::Log("main screen: screen " + std::to_string(uiId) + " is not there yet");
}

// True means the lock check was passed, not that the screen really opened. shopType is written
// before Open so that code running during the opening already reads the new value.
bool UIMenuControl::OpenGated(const std::string& key, int uiId, int shop) {
  if (!Pass(key)) return false;
  if (shop >= 0) shopType = shop;
  Open(uiId);
  EventManager::Instance().Notify(EventDefine::HideUIArrowTip);
  return true;
}

// OpenShop and OpenBuild lead to the same screen and differ in shopType, 1 against 0. The storage
// box and the map pass no value and so keep whatever shopType was set last.
bool UIMenuControl::OpenShop() { return OpenGated("Shop", EUIType::Shop, 1); }
void UIMenuControl::OpenBuild() { OpenGated("Shop", EUIType::Shop, 0); }
void UIMenuControl::OpenStoreBox() { OpenGated("StoreBox", EUIType::StoreBox); }
void UIMenuControl::OpenMap() { OpenGated("Map", EUIType::Map); }
void UIMenuControl::OpenMission() { OpenGated("Mission", kMissionUI, 0); }
void UIMenuControl::OpenTrophy() { OpenGated("Trophy", kTrophyUI, 0); }
void UIMenuControl::OpenFriend() { OpenGated("Friend", kFriendUI, 0); }

void UIMenuControl::OpenSetting() {
  if (!Pass("Setting")) return;
  Open(EUIType::UISetting);
  CloseSettingPanel();
}

void UIMenuControl::OpenMail() {
  Click();
  Open(EUIType::UIMail);
  CloseSettingPanel();
}

// Two locks apply here, the top bar button's own key and then "Shop" inside OpenShop, so an
// unlocked energy button still does nothing while the shop is locked. The tab is switched last
// because the hook needs the shop screen to be there.
void UIMenuControl::OpenShopTab(const std::string& key, int tab) {
  if (!Pass(key)) return;
  if (!OpenShop()) return;
  UIManager* m = UIManager::Instance();
  if (m && m->IsHasUI(EUIType::Shop) && hooks.changeShopTab.IsSet()) hooks.changeShopTab(tab);
  EventManager::Instance().Notify(EventDefine::HideUIArrowTip);
}

void UIMenuControl::OpenEnergy() { OpenShopTab("TopEnergy", kEnergyTab); }
void UIMenuControl::OpenDiamond() { OpenShopTab("TopDiamond", kDiamondTab); }

void UIMenuControl::OpenPlayerInfo() {
  Click();
  Open(EUIType::PlayerInfo);
}

void UIMenuControl::ShowGMPanel() {
  if (hooks.showGMPanel.IsSet())
    hooks.showGMPanel();
  else
    engine::Debug::Log("main screen: the GM panel is not there yet");
}

// ---------------------------------------------------------------- function panel

void UIMenuControl::OpenSettingPanel() {
  Click();
  if (!ui || !ui->FunctionPanel) return;
  // A pop still running is killed first, since two sequences would both write the panel's scale.
  if (se1) se1->Kill();
  engine::Ref<engine::SceneObject> panel = ui->FunctionPanel;
  panel->GetTransform().SetLocalScale({0, 0, 0});
  se1 = engine::Tweens::NewSequence();
  // The panel grows from 0 to 1.1 in 0.2 s and settles at 1.0 by 0.3 s. Only then does the
  // callback start the auto-close timer, so an untouched panel begins to close about 2.3 s after
  // the tap.
  se1->Append(engine::Tweens::Scale(panel, 1.1f, 0.2f));
  se1->Insert(0.2f, engine::Tweens::Scale(panel, 1.0f, 0.1f));
  se1->InsertCallback(0.3f, [this] {
    StartSettingPanelTimer = true;
    SettingPanelTimer = 0;
    se1 = nullptr;
  });
}

// Used by the timer and by the buttons that leave the panel for another screen. It shrinks the
// panel to zero scale over 0.1 s rather than deactivating it, which is why OpenSettingPanel can
// bring it back by scale alone.
void UIMenuControl::CloseSettingPanel() {
  if (se2) se2->Kill();
  se2 = nullptr;
  if (!ui || !ui->FunctionPanel) return;
  se2 = engine::Tweens::NewSequence();
  se2->Append(engine::Tweens::Scale(ui->FunctionPanel, 0.0f, 0.1f));
  se2->InsertCallback(0.1f, [this] { se2 = nullptr; });
}

// Counts only after the opening sequence has set the flag. The comparison is strict: with frames
// of 0.5 s the total reaches exactly 2.0 on the fourth frame and the panel closes on the fifth.
void UIMenuControl::ListenSettingPanelTimer(float seconds) {
  if (!StartSettingPanelTimer) return;
  SettingPanelTimer += seconds;
  if (SettingPanelTimer > 2.0f) {
    CloseSettingPanel();
    StartSettingPanelTimer = false;
    SettingPanelTimer = 0;
  }
}

// ---------------------------------------------------------------- HUD state

void UIMenuControl::ShowRewardTip() {
  if (!ui) return;
  const int level = UserData::Level();
  // The experience base is read from the row of the level before the current one, never below row
  // 1. At level 5 row 4 is used: with 400 there and 30 current experience the total is 430, so a
  // trophy asking 430 counts and one asking 431 does not. The sum is made in long long so two
  // large ints cannot overflow.
  const int base = std::max(1, level - 1);
  auto row = CSVLevel_info::GetLevel_info(base);
  if (!row) return;
  const long long total = static_cast<long long>(row->exp) + UserData::Exp();
  int count = 0;
  if (auto all = CSVTrophy_info::GetAllDic(true))
    for (const auto& [key, trophy] : *all)
      if (trophy && trophy->exp <= total && !UserData::Instance().CheckAlreadyGetTrophyAward(trophy->id)) ++count;
  if (!ui->TrophyAwardTip) return;
  if (count < 1) {
    ui->TrophyAwardTip->SetActive(false);
    return;
  }
  ui->TrophyAwardTip->SetActive(true);
  if (ui->TrophyAwardTipDes) ui->TrophyAwardTipDes->SetText(std::to_string(count));
}

// Zero is also the answer when the view or its marker is missing, so a caller cannot tell that
// apart from a marker standing at height zero.
float UIMenuControl::GetTaskListTopY() const {
  return ui && ui->TaskScrollViewTop ? ui->TaskScrollViewTop->GetTransform().position().y : 0.0f;
}

float UIMenuControl::GetTaskListBottomY() const {
  return ui && ui->TaskScrollViewBottom ? ui->TaskScrollViewBottom->GetTransform().position().y : 0.0f;
}

// Accepts 0 for the build button and 1 for the map button and ignores other numbers. Besides
// activating the widget it stores the "show" flag in the player data, but only where an entry for
// that key already exists.
void UIMenuControl::ShowButton(int n) {
  if (!ui || (n != 0 && n != 1)) return;
  const engine::Ref<engine::Button>& b = n == 0 ? ui->BuildBtn : ui->MapBtn;
  if (b) b->GetSceneObject().SetActive(true);
  const std::string key = n == 0 ? "Build" : "Map";
  if (UserData::Instance().GetDetailJson(key)) UserData::Instance().SetDetailJson(key, "show", true);
}

void UIMenuControl::ShowStoreBoxFullTip(const EventArgs&) {
  if (!ui) return;
  if (ui->StoreBoxTip) {
    // The warning is hidden by scaling it to zero, so its object stays active and the next call
    // only has to change the scale.
    const float s = UserData::Instance().CheckVolumeNearFull() ? 1.0f : 0.0f;
    ui->StoreBoxTip->GetTransform().SetLocalScale({s, s, s});
  }
  if (ui->StoreBoxVolumeTip)
    ui->StoreBoxVolumeTip->SetText(std::to_string(UserData::CurVolume) + " / " + std::to_string(UserData::VolumeMax));
}

// Sets each known key to the same value without adding keys, which is why Init has to seed the map
// first.
void UIMenuControl::SetAll(bool value) {
  std::map<std::string, bool> fresh;
  for (const auto& [key, v] : BtnState) fresh.emplace(key, value);
  BtnState = std::move(fresh);
}

// Works out the locks anew from the current tutorial task. The full block is lifted first, so each
// path below starts without it and only the foreign-tutorial path sets it again. Each exit goes
// through RefreshLockLook, or the buttons would keep the colours of the previous state.
void UIMenuControl::BlockBroadcast(const EventArgs& args) {
  is_block_btn = false;
  if (args.empty()) {
    RefreshLockLook();
    return;
  }
  UserData& store = UserData::Instance();
  if (!store.CheckBlock()) {
    SetAll(true);
    RefreshLockLook();
    return;
  }
  auto row = store.GetCurBlockTaskInfo();
  // The ban list is always there once the row is (an empty cell reads as an empty
  // list), so only a missing row ends here; an empty list still blocks the HUD.
  if (!row) {
    RefreshLockLook();
    return;
  }
  // Here the ban list is not consulted and BtnState stays as it was; is_block_btn overrides it
  // until the next broadcast.
  if (row->task_tutorialID != kTutorialOpen) {
    is_block_btn = true;
    RefreshLockLook();
    return;
  }
  const auto& bans = row->task_tutorialBanTypes;
  auto has = [&](int v) { return std::find(bans.begin(), bans.end(), v) != bans.end(); };
  // Type 0 is tested first and locks everything. With bans {7, 12} everything is locked too, but
  // if a shop row carries 7 or 12 among its types, "Shop" is opened again and the other nine keys
  // stay locked. A list holding none of 0, 7 and 10 leaves the states of the previous broadcast in
  // place.
  if (has(0)) {
    SetAll(false);
  } else if (has(7)) {
    const std::optional<std::string> holder = CheckTaskInStuff(bans);
    SetAll(false);
    if (holder) {
      auto it = BtnState.find(*holder);
      if (it != BtnState.end()) it->second = true;
    }
  } else if (has(10)) {
    SetAll(false);
  }
  RefreshLockLook();
}

// Halves the red, green and blue of each graphic under a locked button and remembers the colour it
// had, so 0.8 becomes 0.4 and returns to 0.8 on the next call.
void UIMenuControl::RefreshLockLook() {
  // Back to the normal colours first, so a view opened anew starts clean.
  for (const Tint& t : greyed_)
    if (t.graphic) t.graphic->color = engine::Color{t.normal.r, t.normal.g, t.normal.b, t.graphic->color.a};
  greyed_.clear();
  if (!ui) return;
  struct Keyed {
    const char* key;
    engine::Button* button;
  };
  auto get = [](const engine::Ref<engine::Button>& b) { return b.Get(); };
  // "Setting" stands here twice because two widgets share that lock. The top bar's buttons are
  // null while uiTop is not set and are then skipped.
  const Keyed buttons[] = {{"Shop", get(ui->ShopBtn)},         {"Build", get(ui->BuildBtn)},
                           {"StoreBox", get(ui->StoreBoxBtn)}, {"Map", get(ui->MapBtn)},
                           {"Mission", get(ui->MissionBtn)},   {"Trophy", get(ui->TrophyAwardBtn)},
                           {"Friend", get(ui->FriendBtn)},     {"Setting", get(ui->SettingBtn)},
                           {"Setting", get(ui->SettingPanelBtn)},
                           {"TopDiamond", uiTop ? get(uiTop->DiamondBtn) : nullptr},
                           {"TopEnergy", uiTop ? get(uiTop->EnergyBtn) : nullptr}};
  std::vector<engine::Graphic*> parts;
  for (const Keyed& k : buttons) {
    if (!k.button) continue;
    auto it = BtnState.find(k.key);
    // A key without an entry counts as unlocked here and is drawn normally unless the full block
    // is on.
    const bool locked = is_block_btn || (it != BtnState.end() && !it->second);
    if (!locked) continue;
    parts.clear();
    k.button->GetSceneObject().LocateAllInTree<engine::Graphic>(parts, true);
    for (engine::Graphic* g : parts) {
      greyed_.push_back({engine::Ref<engine::Graphic>(g), g->color});
      g->color = engine::Color{g->color.r * 0.5f, g->color.g * 0.5f, g->color.b * 0.5f, g->color.a};
    }
  }
}

// The shop table is searched before the storage table, so a type found in both gives "Shop".
std::optional<std::string> UIMenuControl::CheckTaskInStuff(const std::vector<int>& types) {
  if (auto shop = CSVStuffs_shop::GetAllDic(true))
    for (const auto& [key, row] : *shop)
      if (row && SharesValue(row->type, types)) return "Shop";
  if (auto storage = CSVStuffs_storage::GetAllDic(true))
    for (const auto& [key, row] : *storage)
      if (row && SharesValue(row->type, types)) return "StoreBox";
  return std::nullopt;
}

// ---------------------------------------------------------------- bus handlers

void UIMenuControl::DoSliderEffect(const EventArgs& args) {
  if (uiTop) uiTop->DoSliderEffect(args);
}

void UIMenuControl::DoIconShakeEffect(const EventArgs& args) {
  if (uiTop) uiTop->DoIconShakeEffect(args);
}

// Handlers with arguments check their number and type first and drop an event that does not fit.
// Here input is switched off before the hide animation starts, so a tap during the animation
// cannot reach a button.
void UIMenuControl::HideUI(const EventArgs& args) {
  const std::optional<bool> hide = args.size() == 1 ? menuargs::Bool(args[0]) : std::nullopt;
  if (!hide || !ui || !ui->DefaultCG) return;
  ui->DefaultCG->interactable = !*hide;
  ui->DefaultCG->blocksRaycasts = !*hide;
  ui->HideUI(*hide);
}

void UIMenuControl::HideTopUI(const EventArgs& args) {
  const std::optional<bool> hide = args.size() == 1 ? menuargs::Bool(args[0]) : std::nullopt;
  if (hide && uiTop) uiTop->HideUI(*hide);
}

// Answers a request for a fly-in target with a second event carrying a pointer to the target's
// transform. The pointer is borrowed from the widget, so a receiver must not keep it longer than
// the view lives.
void UIMenuControl::GetEffectTargetTransform(const EventArgs& args) {
  const std::optional<int> type = args.size() == 1 ? menuargs::Int(args[0]) : std::nullopt;
  if (!type) return;
  engine::SceneObject* target = nullptr;
  switch (*type) {
    case 1: target = uiTop && uiTop->ExpIcon ? &uiTop->ExpIcon->GetSceneObject() : nullptr; break;
    case 2: target = uiTop && uiTop->EnergyIcon ? &uiTop->EnergyIcon->GetSceneObject() : nullptr; break;
    case 3: target = uiTop && uiTop->PlayerDiamondIcon ? &uiTop->PlayerDiamondIcon->GetSceneObject() : nullptr; break;
    // Every type other than 1, 2 and 3 lands on the storage box button.
    default: target = ui && ui->StoreBoxBtn ? &ui->StoreBoxBtn->GetSceneObject() : nullptr; break;
  }
  if (!target) {
    engine::Debug::LogWarning("main screen: no fly-in target for reward type " + std::to_string(*type));
    return;
  }
  EventManager::Instance().Notify(EventDefine::MenuFlyIconTargetPos, &target->GetTransform());
}

void UIMenuControl::RefreshPlayerInfo(const EventArgs& args) {
  const std::optional<int> mode = args.size() == 1 ? menuargs::Int(args[0]) : std::nullopt;
  if (mode && uiTop) uiTop->InfoRefresh(*mode);
}

// While this flag is set UIMenuTop skips its counter steps, icon cues and per-frame correction, so
// the sender has to send false afterwards or the top bar stays frozen.
void UIMenuControl::ListenLvUpdate(const EventArgs& args) {
  const std::optional<bool> playing = args.size() == 1 ? menuargs::Bool(args[0]) : std::nullopt;
  if (playing) isPlayingUpgradeAni = *playing;
}

void UIMenuControl::SetTopUIState(const EventArgs& args) {
  if (args.size() != 2) return;
  const std::optional<bool> diamond = menuargs::Bool(args[0]), energy = menuargs::Bool(args[1]);
  if (diamond && energy && uiTop) uiTop->SetDiamondAndEnergyBtnState(*diamond, *energy);
}

// Acts on the widgets themselves and leaves BtnState, is_block_btn and the grey tint alone, so a
// ban and a tutorial lock are lifted independently of each other.
void UIMenuControl::BanMenuAllButton(const EventArgs& args) {
  const std::optional<bool> ban = args.size() == 1 ? menuargs::Bool(args[0]) : std::nullopt;
  if (!ban) return;
  if (ui)
    for (engine::Ref<engine::Button>* b : {&ui->StoreBoxBtn, &ui->ShopBtn, &ui->BuildBtn, &ui->MissionBtn,
                                           &ui->FriendBtn, &ui->TrophyAwardBtn, &ui->SettingBtn, &ui->MapBtn})
      if (*b) (*b)->SetEnabled(!*ban);
  if (uiTop)
    for (engine::Ref<engine::Button>* b : {&uiTop->PlayerInfoBtn, &uiTop->EnergyBtn})
      if (*b) (*b)->SetEnabled(!*ban);
}

// ---------------------------------------------------------------- task start

void UIMenuControl::InvokeTaskSystem(const EventArgs&) {
  const bool first = NetManager::Instance().isFirstLogin || UserData::Level() < 1;
  TaskChains::InitTaskProcessJson(first);
  NoticeShow();
}

// The old list is torn down before Init, and Init still runs with empty references when there is
// no view.
void UIMenuControl::StartTaskList() {
  // A later start (another map's opening view) starts the list afresh.
  UITaskControl& tasks = UITaskControl::Instance();
  tasks.DestroyInstance();
  UIMenuTaskView parts;
  if (ui) {
    parts.TaskRoot = ui->TaskRoot;
    parts.TaskScrollViewTop = ui->TaskScrollViewTop;
    parts.TaskScrollViewBottom = ui->TaskScrollViewBottom;
    parts.TaskTip = engine::Ref<engine::SceneObject>(ui->TaskTip ? &ui->TaskTip->GetSceneObject() : nullptr);
  }
  tasks.Init(parts);
}

// Starts the task list directly when there is no notice or the stored text equals the current one;
// otherwise the list waits for the callback of the notice panel.
void UIMenuControl::NoticeShow() {
  const std::string& notice = UserData::ServiceNotice;
  if (notice.empty()) {
    StartTaskList();
    return;
  }
  const std::string seen = UserData::Data ? UserData::Data->notice : std::string();
  if (!seen.empty() && seen == notice) {
    StartTaskList();
    return;
  }
  // Without the tip panel the notice could never be dismissed, and the list
  // would never start: start it now and show the notice another time.
  if (!UITipSystem::Instance().HasView()) {
    engine::Debug::LogWarning("main screen: the tip panel is closed; the server notice waits for the next login");
    StartTaskList();
    return;
  }
  // Stored before the panel is shown, so a session ended with the notice still open does not show
  // the same text again. It must stay below the HasView check, or a notice that never appeared
  // would count as seen.
  if (UserData::Data) {
    UserData::Data->notice = notice;
    UserData::Instance().SaveSettingData();
  } else {
    engine::Debug::LogWarning("main screen: no settings to remember the server notice in");
  }
  UITipSystem::ShowNotices(notice, [this] { StartTaskList(); });
}

// Does not wait for the reply itself but looks at TempApplyList one second after the request. A
// check still pending is killed first so that only one runs.
void UIMenuControl::CheckriendApplyListReq() {
  NetManager::Instance().SendCGFriendApplyListReq();
  if (friendCheck_) friendCheck_->Kill();
  friendCheck_ = engine::Tweens::DelayedCall(1.0f, [this] {
    friendCheck_ = nullptr;
    if (!NetManager::Instance().TempApplyList.empty())
      EventManager::Instance().Notify(EventDefine::ButtonTip, "FriendBtn");
  });
}

// ---------------------------------------------------------------- energy

std::optional<double> UIMenuControl::EnergyInterval() {
  auto row = CSVEconomy::GetEconomy(0);
  if (!row) return std::nullopt;
  const std::optional<double> v = menuargs::ParseDouble(row->value);
  // Written as a negated comparison so that NaN is rejected together with zero and negative
  // values.
  if (!v || !(*v > 0)) return std::nullopt;
  return v;
}

void UIMenuControl::EnergyCountDownRefresh() {
  const int energy = UserData::Power();
  const int max = UserData::PowerMax();
  // At or above the maximum nothing recovers, and the countdown text is left untouched.
  if (energy >= max) return;
  const double now = ZVK::TimeUtil::timestemp();
  UserData& store = UserData::Instance();
  const double start = store.GetPowerRecovryStartTime();
  // Without a positive interval every frame would add points: wait for a sound row.
  const std::optional<double> interval = EnergyInterval();
  if (!interval) return;
  const double elapsed = now - start;
  if (elapsed < *interval) {
    if (uiTop) uiTop->EnergyCountDownRefresh(ZVK::TimeUtil::GetTimeFormat(*interval - elapsed));
    return;
  }
  // One interval has passed at this point, so at least one point is due. With an interval of 120
  // and 305 s elapsed n becomes 2. With 120.5 and 120.7 s elapsed the truncated 120 gives less
  // than one, and n stays 1.
  int n = 1;
  if (std::trunc(elapsed) / *interval >= 1) {
    const double points = std::trunc(elapsed / *interval);
    // Converting a double beyond the int range is undefined, so a very long absence is capped at
    // INT_MAX.
    n = points >= INT_MAX ? INT_MAX : static_cast<int>(points);
  }
  const int current = store.GetValue(UserData::kPower);
  // The sum is made in long long because n may be INT_MAX. With 58 of 60 points and 5 due, n is
  // cut to 2, so recovery never goes past the maximum.
  if (static_cast<long long>(current) + n >= max) n = max - current;
  if (n > 0) {
    IntDict energy;
    energy.insert(UserData::kPower, n);
    actions::GrantAction(std::move(energy)).Execute();
  }
  store.RefreshPowerRecovryStartTime();
  // Mode 3 comes back through RefreshPlayerInfo to UIMenuTop::InfoRefresh, which redraws the
  // energy figures and hides the countdown once the bar is full.
  EventManager::Instance().Notify(EventDefine::MenuRefreshInfo, 3);
  if (uiTop) uiTop->EnergyCountDownRefresh(ZVK::TimeUtil::GetTimeFormat(*interval));
}
