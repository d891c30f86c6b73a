/*
 * Runs the windows of the real-name gate: a first-play choice, a name and ID entry, and a tip
 * whose confirm button acts by the kind of tip. First play opens the entry, the entry hands its
 * text to the gate and passes the resulting kind to the tip, and the tip skips the gate, returns
 * to the entry or quits the game. The windows reach each other through SystemRootUI, and the
 * handlers that change its is_Showing_Window do so before Hide, because hiding calls HideAll on
 * that root.
 */
#include "screens/account/AntiWindows.h"

#include <exception>

#include "engine/device/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Selectable.h"
#include "framework/core/DateTime.h"
#include "screens/account/UIAntiAddictionSystem.h"

namespace {

AntiAddictionSystemManager* Gate() { return UIAntiAddictionSystem::Gate(); }

// Hides by zero scale and leaves the object's active flag alone, so a button hidden this way keeps
// its listeners and can be brought back by scale.
void SetShown(engine::Button* b, bool shown) {
  if (b) b->GetTransform().SetLocalScale(shown ? engine::Vector3{1, 1, 1} : engine::Vector3{0, 0, 0});
}

// 0 Sunday .. 6 Saturday; 1970-01-01 was a Thursday.
bool Weekend() {
  // Day 0 gives (0 + 4) % 7 = 4, Thursday, and day 2 gives 6, Saturday. The second modulo keeps
  // days before 1970 in range: day -5 gives -1, then 6.
  const std::int64_t day = ZVK::DateTime::Now().Date().ms / ZVK::DateTime::MsPerDay;
  const int dow = static_cast<int>(((day + 4) % 7 + 7) % 7);
  return dow == 0 || dow == 6;
}

template <class T>
engine::Ref<T> Field(const engine::FieldReader& f, const char* key) {
  return engine::Ref<T>(f.Locate<T>(key));
}

}  // namespace

// ---- base ----

void AntiAddictionBaseUI::OnInit() {
  pendingAnimation.clear();
  pendingAction = nullptr;
  transition = false;
}

bool AntiAddictionBaseUI::IsShown() const { return GetSceneObject().ActiveSelf(); }

// The object is activated before either hook runs. With `transition` set, the back half, which
// enables the buttons in these windows, is left out here.
void AntiAddictionBaseUI::Show() {
  GetSceneObject().SetActive(true);
  OnShowCallFront();
  if (!transition) OnShowCallBack();
}

// Returns early for a window that is already active, so its hooks do not run twice; Show has no
// such check.
void AntiAddictionBaseUI::ShowDelay(float) {
  if (GetSceneObject().ActiveSelf()) return;
  GetSceneObject().SetActive(true);
  OnShowCallFront();
  OnShowCallBack();
}

void AntiAddictionBaseUI::Hide() {
  engine::SceneObject& o = GetSceneObject();
  // A window that is active itself but sits under an inactive parent is left as it is, so it shows
  // again with the parent. One that is already inactive passes this test and still runs the hide
  // hooks.
  if (o.ActiveSelf() && !o.ActiveInHierarchy()) return;
  OnHideCallFront();
  if (!transition) OnHideCallBack();
  o.SetActive(false);
}

void AntiAddictionBaseUI::OnAnimationCallBack(const std::string& name) {
  // The empty name is refused because OnInit resets pendingAnimation to empty, and the two would
  // otherwise match.
  if (!name.empty() && name == pendingAnimation && pendingAction) pendingAction();
}

// ---- shared by the three windows ----

void AntiWindowBase::ReadFields(const engine::FieldReader& f) { block_bg = Field<engine::Image>(f, "block_bg"); }

void AntiWindowBase::Show() {
  AntiAddictionBaseUI::Show();
  if (block_bg) block_bg->GetSceneObject().SetActive(true);
}

void AntiWindowBase::Hide() {
  // The backdrop goes first, outside the base Hide, so it is switched off even when the base
  // returns early.
  if (block_bg) block_bg->GetSceneObject().SetActive(false);
  AntiAddictionBaseUI::Hide();
}

void AntiWindowBase::OnShowCallFront() {
  if (SystemRootUI) SystemRootUI->ShowALL();
}

void AntiWindowBase::OnShowCallBack() { SetButtons(true); }

void AntiWindowBase::OnHideCallFront() {
  // The buttons stay disabled until OnShowCallBack enables them on the next Show.
  SetButtons(false);
  if (SystemRootUI) SystemRootUI->HideAll();
}

void AntiWindowBase::SetButtons(bool interactable) {
  for (engine::Button* b : {First(), Second()})
    if (b) b->interactable = interactable;
}

void AntiWindowBase::Wire(engine::Button* button, std::function<void()> handler) {
  if (!button) return;
  // Clearing first keeps a single handler per button if OnInit runs again; otherwise one click
  // would run the handler twice.
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(std::move(handler));
}

// ---- first play ----

void AntiFirstPlayWindow::ReadFields(const engine::FieldReader& f) {
  // The base call fills block_bg. An override that leaves it out would make Show and Hide pass
  // over the backdrop.
  AntiWindowBase::ReadFields(f);
  IgnoreBtn = Field<engine::Button>(f, "IgnoreBtn");
  GoBtn = Field<engine::Button>(f, "GoBtn");
  Content = Field<engine::Text>(f, "Content");
}

void AntiFirstPlayWindow::OnInit() {
  AntiAddictionBaseUI::OnInit();
  // IgnoreBtn is scaled away but still wired below. Both buttons also start disabled, and showing
  // the window enables them.
  SetShown(IgnoreBtn.Get(), false);
  SetButtons(false);
  Wire(IgnoreBtn.Get(), [this] {
    UIAntiAddictionSystem::Click();
    if (SystemRootUI) SystemRootUI->is_Showing_Window = false;
    Hide();
    if (AntiAddictionSystemManager* gate = Gate()) gate->SetAntiType(AntiAddictionSystemManager::kVisitor, 0, true);
  });
  Wire(GoBtn.Get(), [this] {
    UIAntiAddictionSystem::Click();
    engine::Debug::Log("[AntiAddiction] FirstPlayWindow.GoBtn(ApproveBtn) 被点击, 打开实名信息填写窗口");
    if (SystemRootUI) SystemRootUI->is_Showing_Window = true;
    Hide();
    if (SystemRootUI && SystemRootUI->WriteInfoWindow) SystemRootUI->WriteInfoWindow->Show();
  });
}

// ---- real-name entry ----

void AntiWriteInfoWindow::ReadFields(const engine::FieldReader& f) {
  AntiWindowBase::ReadFields(f);
  ConfirmInfoBtn = Field<engine::Button>(f, "ConfirmInfoBtn");
  CloseBtn = Field<engine::Button>(f, "CloseBtn");
  NameInput = Field<engine::InputField>(f, "NameInput");
  IdInput = Field<engine::InputField>(f, "IdInput");
  Content = Field<engine::Text>(f, "Content");
}

void AntiWriteInfoWindow::OnInit() {
  AntiAddictionBaseUI::OnInit();
  SetShown(CloseBtn.Get(), false);
  // The window hides before the check, so the fields are read while it is hidden and the tip
  // window reports the verdict.
  Wire(ConfirmInfoBtn.Get(), [this] {
    UIAntiAddictionSystem::Click();
    if (SystemRootUI) SystemRootUI->is_Showing_Window = true;
    Hide();
    try {
      VerifyInfo();
    } catch (const std::exception& e) {
      // Nobody is let through by a check that broke: back to the entry.
      engine::Debug::LogError(std::string("[AntiAddiction] VerifyInfo 异常: ") + e.what());
      if (SystemRootUI && SystemRootUI->TipWindow) SystemRootUI->TipWindow->ShowContent(TipsEventType::VerifyFailed);
      else Show();
    }
  });
  Wire(CloseBtn.Get(), [this] {
    UIAntiAddictionSystem::Click();
    if (SystemRootUI) SystemRootUI->is_Showing_Window = false;
    Hide();
    AntiAddictionSystemManager* gate = Gate();
    if (!gate) return;
    // The gate's type decides what closing means. A type that is neither minor nor visitor only
    // closes the window and calls nothing further on the gate.
    if (gate->GetAntiType() == AntiAddictionSystemManager::kMinor) {
      gate->Skip();
    } else if (gate->GetAntiType() == AntiAddictionSystemManager::kVisitor) {
      if (gate->CheckIsLockUp() && SystemRootUI && SystemRootUI->TipWindow)
        SystemRootUI->TipWindow->ShowContent(TipsEventType::VisitorTimeLimitTips);
      else
        gate->Skip();
    }
  });
  if (Content) Content->SetText(kPrivacyText);
}

void AntiWriteInfoWindow::VerifyInfo() {
  AntiAddictionSystemManager* gate = Gate();
  // Throwing takes a missing gate through the confirm handler's catch, which logs it and opens a
  // window again; a plain return would leave the player with the entry hidden and no result.
  if (!gate) throw std::runtime_error("no gate");
  // SubmitRealName logs the lengths and the verdict, never the typed text.
  const TipsEventType kind =
      gate->SubmitRealName(NameInput ? NameInput->text() : std::string(), IdInput ? IdInput->text() : std::string());
  if (SystemRootUI && SystemRootUI->TipWindow) SystemRootUI->TipWindow->ShowContent(kind);
}

// ---- tips ----

void AntiChildTipsWindow::ReadFields(const engine::FieldReader& f) {
  AntiWindowBase::ReadFields(f);
  Confirm = Field<engine::Button>(f, "Confirm");
  WriteInfoBtn = Field<engine::Button>(f, "WriteInfoBtn");
  Content = Field<engine::Text>(f, "Content");
}

// Only WriteInfoBtn is wired here, since Confirm's action depends on the tip and is attached in
// ShowContent.
void AntiChildTipsWindow::OnInit() {
  AntiAddictionBaseUI::OnInit();
  Wire(WriteInfoBtn.Get(), [this] {
    UIAntiAddictionSystem::Click();
    Hide();
    if (SystemRootUI && SystemRootUI->WriteInfoWindow) SystemRootUI->WriteInfoWindow->Show();
  });
}

// Replaces the base hook without calling it: the same two steps, but the root hides before the
// buttons are disabled.
void AntiChildTipsWindow::OnHideCallFront() {
  if (SystemRootUI) SystemRootUI->HideAll();
  SetButtons(false);
}

// The switch has no default, so a value outside the listed kinds reaches the last return, where
// `known` is false and ShowContent turns back to the entry window.
AntiChildTipsWindow::TipContent AntiChildTipsWindow::ContentFor(TipsEventType kind, bool weekend) const {
  switch (kind) {
    case TipsEventType::VerifyPassChild:
      return {"实名认证通过，由于你的年龄少于18岁，将纳入防沉迷模式", "确定", Center};
    case TipsEventType::VerifyPassAdult:
      return {"实名认证通过,你可以正常进行游戏，不会被纳入防沉迷模式", "确定", Center};
    case TipsEventType::VerifyFailed:
      return {"认证失败，请填写正确的真实姓名与身份证号码。", "确定", Center};
    case TipsEventType::ChildLoginTips:
      return {"根据国家规定，未成年人每日22时至次日8时禁用；工作日每日累计游戏体验时长不超过<color=#FF0000>1.5</color>"
              "小时；法定节假日每日累计游戏体验时长不超过<color=#FF0000>3</color>小时；游戏累计时间超过限定时将强制下线"
              "休息，请合理安排游戏时间，做适当身体活动。",
              "确定", Center};
    case TipsEventType::ChildTimeLimitTips:
      // The day's limit decides the hours: 3 at weekends, 1.5 otherwise.
      return {std::string("您今日累积游戏时间已经超过<color=#FF0000>") + (weekend ? "3" : "1.5") +
                  "</color>小时，根据防沉迷系统规则，您今日将无法登陆游戏。请合理安排游戏时间，劳逸结合。",
              "退出游戏", Center, true};
    case TipsEventType::VisitorTimeLimitTips:
      return {"您的体验时间已达上限，每<color=#FF0000>15</color>日重置，如想继续游玩请前往实名认证。", "退出游戏", left,
              true};
    case TipsEventType::ChildTimeLimitLoginTips:
      return {"根据有关部门规定，未成年人<color=#FF0000>每日22时至次日8时</color>禁止游玩。", "退出游戏", Center, true};
  }
  return {"", "", Center, false, false};
}

void AntiChildTipsWindow::ShowContent(TipsEventType kind) {
  // The old action and, below, the old listeners are dropped before the kind is looked at, so a
  // tip shown earlier cannot act through this one.
  BtnAction = nullptr;
  Show();
  if (Confirm) Confirm->onClick.RemoveAllListeners();
  // Hidden on each call because a visitor limit tip may have left it showing; only that kind
  // brings it back further down.
  SetShown(WriteInfoBtn.Get(), false);
  const TipContent c = ContentFor(kind, Weekend());
  shownKind = static_cast<int>(kind);
  if (!c.known) {
    // A kind nobody knows lets nobody through: back to the entry window.
    engine::Debug::LogError("[AntiAddiction] ShowContent 未匹配到提示类型: " + std::to_string(static_cast<int>(kind)) +
                            "，回到实名信息填写");
    Hide();
    if (SystemRootUI && SystemRootUI->WriteInfoWindow) SystemRootUI->WriteInfoWindow->Show();
    return;
  }
  if (Content) Content->SetText(c.text);
  if (Confirm) {
    if (engine::Text* caption = Confirm->GetSceneObject().LocateInTree<engine::Text>(true))
      caption->SetText(c.caption);
    // Set for every known kind, since the visitor limit tip moves Confirm to `left` and the next
    // tip needs `Center` again.
    Confirm->GetTransform().SetLocalPosition(c.position);
  }
  switch (kind) {
    case TipsEventType::VerifyPassChild:
    case TipsEventType::VerifyPassAdult:
      BtnAction = [this] {
        if (AntiAddictionSystemManager* gate = Gate()) gate->Skip();
        Hide();
      };
      break;
    case TipsEventType::VerifyFailed:
      BtnAction = [this] {
        Hide();
        if (SystemRootUI && SystemRootUI->WriteInfoWindow) SystemRootUI->WriteInfoWindow->Show();
      };
      break;
    case TipsEventType::ChildLoginTips:
      // Unlike the verdict tips above, this one clears the showing flag and hides before it calls
      // Skip.
      BtnAction = [this] {
        if (SystemRootUI) SystemRootUI->is_Showing_Window = false;
        Hide();
        if (AntiAddictionSystemManager* gate = Gate()) gate->Skip();
      };
      break;
    case TipsEventType::VisitorTimeLimitTips:
      SetShown(WriteInfoBtn.Get(), true);
      if (WriteInfoBtn) WriteInfoBtn->GetTransform().SetLocalPosition(right);
      BtnAction = [] { UIAntiAddictionSystem::QuitGame(); };
      break;
    // Takes the two child time limit kinds, as unknown values have already returned. A kind added
    // to ContentFor without a case here would quit the game on confirm.
    default: BtnAction = [] { UIAntiAddictionSystem::QuitGame(); }; break;
  }
  engine::Debug::Log(std::string("[AntiAddiction] 弹出提示: ") + TipsEventTypeName(kind));
  if (SystemRootUI) SystemRootUI->RefreshHold();
  // Attached last, once BtnAction is set. The listener looks BtnAction up at the click, so it runs
  // whatever action is current then.
  if (Confirm)
    Confirm->onClick.AddListener([this] {
      UIAntiAddictionSystem::Click();
      if (BtnAction) BtnAction();
    });
}

void RegisterAntiWindowComponents() {
  using engine::ComponentRegistry;
  // The first name stands for all three, which are registered together, so a repeated call does
  // nothing.
  if (ComponentRegistry::IsRegistered("AntiFirstPlayWindow")) return;
  ComponentRegistry::Register<AntiFirstPlayWindow>("AntiFirstPlayWindow");
  ComponentRegistry::Register<AntiWriteInfoWindow>("AntiWriteInfoWindow");
  ComponentRegistry::Register<AntiChildTipsWindow>("AntiChildTipsWindow");
}
