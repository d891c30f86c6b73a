/*
 * Drives the anti-addiction panel from the answers of one gate object, which holds the player
 * type, the lock and the counted time. DoStart binds the widgets, wires the three windows and lets
 * AntiPopupWindow choose which of them opens first. ActiveAntiGameType later clears those windows
 * and reveals the badge, and from then on DoUpdate refreshes the time and tests the limit, then
 * the curfew. The view reference doubles as the open flag: the working methods return early while
 * it is null.
 */
#include "screens/account/UIAntiAddictionSystem.h"

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/device/Application.h"
#include "engine/device/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Selectable.h"
#include "platform/audio/WAudioManager.h"
#include "screens/account/AntiWindows.h"
#include "ui/manager/UIBase.h"

namespace {

// Hiding is done by scale, not by deactivating, because Shown reads the x scale back as the
// badge's state. Change the two together.
void Scale(engine::Button* b, bool shown) {
  if (b) b->GetTransform().SetLocalScale(shown ? engine::Vector3{1, 1, 1} : engine::Vector3{0, 0, 0});
}

// A missing button counts as hidden, so DoUpdate also skips the clock and the limit tests when the
// badge was not found.
bool Shown(const engine::Ref<engine::Button>& b) { return b && b->GetTransform().localScale().x > 0; }

}  // namespace

const UIScreenWidgets& UIAntiAddictionSystem::Widgets() {
  using K = WidgetBindType;
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid. The names must match the strings DoStart looks up.
  static const UIScreenWidgets table{kUIType,
                                     "UIAntiAddictionSystem",
                                     "UIAntiAddictionSystem",
                                     {{"close", K::Button},
                                      {"FillInButton", K::Button},
                                      {"TitleText", K::Text},
                                      {"TimeText", K::Text}}};
  return table;
}

// Null while no gate exists; the callers in this file test for that and treat it as nothing to do.
AntiAddictionSystemManager* UIAntiAddictionSystem::Gate() {
  return AntiAddictionSystemManager::HasInstance() ? AntiAddictionSystemManager::Instance() : nullptr;
}

void UIAntiAddictionSystem::Click() { WAudioManager::Instance().PostEvent(true, kClickSound, false); }

void UIAntiAddictionSystem::QuitGame() {
  engine::Debug::Log("退出游戏");
  engine::Application::Quit();
}

void UIAntiAddictionSystem::DoStart(UIWidgetBinds* view) {
  mono = engine::Ref<UIWidgetBinds>(view);
  if (!view) return;
  // Reset with each start, so a reopened screen can show the curfew tip once more.
  curfewShown = false;
  CloseBtn = engine::Ref<engine::Button>(view->Widget<engine::Button>("close"));
  FillInPageBtn = engine::Ref<engine::Button>(view->Widget<engine::Button>("FillInButton"));
  FillInPageBtnText = engine::Ref<engine::Text>(view->Widget<engine::Text>("TitleText"));
  TimeText = engine::Ref<engine::Text>(view->Widget<engine::Text>("TimeText"));
  // The badge stays hidden until ActiveAntiGameType names a mode, which also keeps the limit and
  // curfew tests in DoUpdate switched off until then.
  Scale(FillInPageBtn.Get(), false);
  engine::SceneObject& root = view->GetSceneObject();
  FirstWindow = engine::Ref<AntiFirstPlayWindow>(root.LocateInTree<AntiFirstPlayWindow>(true));
  WriteInfoWindow = engine::Ref<AntiWriteInfoWindow>(root.LocateInTree<AntiWriteInfoWindow>(true));
  TipWindow = engine::Ref<AntiChildTipsWindow>(root.LocateInTree<AntiChildTipsWindow>(true));
  Scale(CloseBtn.Get(), false);
  // The windows must be found before this call wires them, and wired before AntiPopupWindow shows
  // one of them.
  SetAntiEnable();
  AntiPopupWindow();
  HideAllAction = nullptr;
  is_Showing_Window = false;
}

void UIAntiAddictionSystem::SetAntiEnable() {
  if (!mono || !AntiAddictionSystemManager::ShouldEnableAnti()) return;
  if (engine::Button* b = FillInPageBtn.Get()) {
    // Clearing first leaves a single listener however often this method runs; otherwise one tap
    // would click and open the entry window several times.
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([this] {
      Click();
      AntiAddictionSystemManager* gate = Gate();
      // The type is asked at the tap, not when wiring, so a visitor who has since become a minor
      // hears the click but gets no entry window.
      if (gate && gate->GetAntiType() == AntiAddictionSystemManager::kVisitor && WriteInfoWindow)
        WriteInfoWindow->Show();
    });
  }
  for (AntiWindowBase* w : {static_cast<AntiWindowBase*>(FirstWindow.Get()),
                            static_cast<AntiWindowBase*>(WriteInfoWindow.Get()),
                            static_cast<AntiWindowBase*>(TipWindow.Get())})
    if (w) {
      // Set before OnInit so that the window can already reach this screen while it initialises.
      w->SystemRootUI = this;
      w->OnInit();
    }
}

// True means the player is a visitor or a minor and the popup road was taken, even if the lock and
// limit checks left nothing to show. Without a view or gate, or for another type, it is false.
bool UIAntiAddictionSystem::AntiPopupWindow() {
  AntiAddictionSystemManager* gate = Gate();
  if (!mono || !gate) return false;
  const int type = gate->GetAntiType();
  if (type != AntiAddictionSystemManager::kVisitor && type != AntiAddictionSystemManager::kMinor) return false;
  // The first-play notice comes before any other window and ends the call, so the entry window or
  // a tip has to wait for a later step.
  if (gate->CheckFirst()) {
    if (FirstWindow) FirstWindow->Show();
    gate->SetFirstMark();
    return true;
  }
  if (type == AntiAddictionSystemManager::kVisitor) {
    if (!gate->CheckIsLockUp()) {
      if (WriteInfoWindow) WriteInfoWindow->Show();
    } else if (!gate->CheckAnti() && TipWindow) {
      TipWindow->ShowContent(TipsEventType::VisitorTimeLimitTips);
    }
    return true;
  }
  // A minor who is not locked gets the login tip when CheckLimitArea is true, and the curfew tip
  // when it is false.
  if (!gate->CheckIsLockUp()) {
    if (TipWindow)
      TipWindow->ShowContent(AntiAddictionSystemManager::CheckLimitArea() ? TipsEventType::ChildLoginTips
                                                                          : TipsEventType::ChildTimeLimitLoginTips);
  } else if (!gate->CheckAnti() && TipWindow) {
    TipWindow->ShowContent(TipsEventType::ChildTimeLimitTips);
  }
  return true;
}

// Formats whole seconds, for example 3725 as "01:02:05". A locked player reads zeros whatever the
// span holds.
std::string UIAntiAddictionSystem::TimeTextFor(TimeSpanTicks span, bool locked) {
  if (locked) return "00:00:00";
  std::int64_t seconds = span.TotalSeconds();
  const bool negative = seconds < 0;
  // The sign is taken off before dividing, since a negative operand would give negative remainders
  // in every field.
  if (negative) seconds = -seconds;
  const std::int64_t days = seconds / 86400;
  char buf[64];
  if (days > 0)
    std::snprintf(buf, sizeof buf, "%s%lld.%02lld:%02lld:%02lld", negative ? "-" : "", static_cast<long long>(days),
                  static_cast<long long>(seconds / 3600 % 24), static_cast<long long>(seconds / 60 % 60),
                  static_cast<long long>(seconds % 60));
  else
    std::snprintf(buf, sizeof buf, "%s%02lld:%02lld:%02lld", negative ? "-" : "", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return std::string(buf).substr(0, 8);
}

// True while a rules or lock-out tip is up, or while a player who is not an adult is locked. The
// range test relies on the order of the TipsEventType values; -1, for no visible tip, falls
// outside it.
bool UIAntiAddictionSystem::HoldsTheGame() const {
  if (!mono) return false;
  const int tip = TipWindow && TipWindow->IsShown() ? TipWindow->shownKind : -1;
  if (tip >= static_cast<int>(TipsEventType::ChildLoginTips) && tip <= static_cast<int>(TipsEventType::ChildTimeLimitLoginTips))
    return true;
  AntiAddictionSystemManager* gate = Gate();
  return gate && gate->GetAntiType() != AntiAddictionSystemManager::kAdult && gate->CheckIsLockUp();
}

void UIAntiAddictionSystem::RefreshHold() {
  if (mono) mono->HoldScreen(HoldsTheGame());
}

void UIAntiAddictionSystem::DoUpdate(int) {
  if (!mono) return;
  // The hold is settled first because the sorting layer below is put back to "VFX" only while the
  // screen is not held.
  RefreshHold();
  if (engine::Canvas* canvas = mono->GetSceneObject().Locate<engine::Canvas>();
      canvas && !mono->HoldsScreen() && canvas->sortingLayerName() != "VFX")
    canvas->SetSortingLayerName("VFX");
  if (!(inWorld && inWorld()) || !Shown(FillInPageBtn)) return;
  AntiAddictionSystemManager* gate = Gate();
  if (!gate) return;
  if (TimeText) TimeText->SetText(TimeTextFor(gate->GetCurrntLimitTime(), gate->CheckIsLockUp()));
  // The curfew is tested only when the limit did not strike, so one update cannot replace the
  // limit tip with the curfew tip.
  if (!CheckAnti()) CheckCurfew();
}

bool UIAntiAddictionSystem::CheckAnti() {
  AntiAddictionSystemManager* gate = Gate();
  if (!mono || !gate || !gate->CheckAnti()) return false;
  // The lock is set before the tip is shown and does not depend on the tip window being there.
  gate->SetLockUp(true);
  if (TipWindow)
    TipWindow->ShowContent(gate->GetAntiType() == AntiAddictionSystemManager::kVisitor
                               ? TipsEventType::VisitorTimeLimitTips
                               : TipsEventType::ChildTimeLimitTips);
  return true;
}

bool UIAntiAddictionSystem::CheckCurfew() {
  AntiAddictionSystemManager* gate = Gate();
  if (!mono || !gate || curfewShown || gate->GetAntiType() != AntiAddictionSystemManager::kMinor) return false;
  if (AntiAddictionSystemManager::CheckLimitArea()) return false;
  // Latched, since DoUpdate asks again on each update and would otherwise reopen the tip every
  // time.
  curfewShown = true;
  if (TipWindow) TipWindow->ShowContent(TipsEventType::ChildTimeLimitLoginTips);
  return true;
}

void UIAntiAddictionSystem::ActiveAntiGameType(int type) {
  if (!mono) return;
  // The gate has let the player through: whatever window of the road is
  // still up (a pass that came from elsewhere) goes, a lock-out tip stays.
  if (FirstWindow && FirstWindow->IsShown()) FirstWindow->Hide();
  if (WriteInfoWindow && WriteInfoWindow->IsShown()) WriteInfoWindow->Hide();
  // Kinds below 4 go and the quit-only kinds stay: tip 3 is hidden here, tip 6 remains.
  if (TipWindow && TipWindow->IsShown() && TipWindow->shownKind < 4) TipWindow->Hide();
  switch (type) {
    case AntiAddictionSystemManager::kAdult: Scale(FillInPageBtn.Get(), false); break;
    case AntiAddictionSystemManager::kMinor:
      Scale(FillInPageBtn.Get(), true);
      if (FillInPageBtnText) FillInPageBtnText->SetText("防沉迷模式:");
      break;
    case AntiAddictionSystemManager::kVisitor:
      Scale(FillInPageBtn.Get(), true);
      if (FillInPageBtnText) FillInPageBtnText->SetText("游客模式:");
      break;
    default: break;
  }
  // Hiding a tip may have ended the reason for the hold, so it is recomputed now and not at the
  // next update.
  RefreshHold();
}

void UIAntiAddictionSystem::ShowALL() {
  if (!is_Showing_Window) is_Showing_Window = true;
}

void UIAntiAddictionSystem::HideAll() {
  if (!is_Showing_Window && HideAllAction) HideAllAction();
}

// Dropping the view is enough to stop the updates, the tests and the popups, since each of them
// checks it first.
void UIAntiAddictionSystem::DoClose() { mono = nullptr; }

std::string UIAntiAddictionSystem::DumpShown() const {
  nlohmann::json j;
  j["open"] = HasView();
  j["firstPlay"] = FirstWindow && FirstWindow->IsShown();
  j["entry"] = WriteInfoWindow && WriteInfoWindow->IsShown();
  // -1 stands for no visible tip, and for no gate in the antiType entry below.
  j["tip"] = TipWindow && TipWindow->IsShown() ? TipWindow->shownKind : -1;
  j["badge"] = Shown(FillInPageBtn) ? (FillInPageBtnText ? FillInPageBtnText->text() : std::string()) : std::string();
  j["time"] = TimeText ? TimeText->text() : std::string();
  AntiAddictionSystemManager* gate = Gate();
  j["antiType"] = gate ? gate->GetAntiType() : -1;
  j["waiting"] = gate && gate->IsWaitingAtGate();
  return j.dump();
}
