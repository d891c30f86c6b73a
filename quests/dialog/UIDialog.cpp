/*
 * Draws the story dialog on request from UIDialogControl and types each line out over time.
 * InstallControlHooks connects the controller's requests to this view, while the buttons wired in
 * OnEventListen lead back to the controller. A line sets the portraits, name and arrow, then
 * DelayDialog prepares the text and starts the Typewriter routine, which shows the continue hint
 * at its end. The side of the speaker is kept in isLeft and also in the sign of the arrow's x
 * position, which the choice panel and the rotation code read back. DoStart has to store the
 * widget handles before the other steps can have an effect.
 */
#include "quests/dialog/UIDialog.h"

#include <algorithm>

#include "tables/CSVManager.h"
#include "engine/device/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Selectable.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "framework/core/RoutineRunner.h"
#include "platform/audio/WAudioManager.h"
#include "playerdata/store/UserData.h"
#include "quests/dialog/DialogText.h"
#include "quests/dialog/UIDialogControl.h"
#include "tables/CSVAnimal_info.h"
#include "tables/CSVRole_info.h"
#include "tables/CSVSubDialog_info.h"
#include "ui/manager/UIBase.h"
#include "ui/manager/UIManager.h"

namespace {
constexpr int kDialogUI = 100029;
constexpr int kLineSound = 100012;
constexpr float kSpeakScale = 1.0f;
constexpr float kListenScale = 0.9f;

void Sound(int id) { WAudioManager::Instance().PostEvent(true, id, false); }

void Show(engine::RawImage* img, bool on) {
  if (img) img->GetSceneObject().SetActive(on);
}
void Scale(engine::RawImage* img, float s) {
  if (img) img->GetSceneObject().GetTransform().SetLocalScale({s, s, s});
}
}  // namespace

const UIScreenWidgets& UIDialog::Widgets() {
  using K = WidgetBindType;
  static const UIScreenWidgets table{kDialogUI,
                                     "UIDialog",
                                     "UIDialog",
                                     {{"CharacterIconLeft", K::RawImage},
                                      {"CharacterIconRight", K::RawImage},
                                      {"DialogBG", K::RectTransform},
                                      {"Dialog", K::Text},
                                      {"ContinueBtn", K::Button},
                                      {"ContinueBtnTip", K::Text},
                                      {"ArrowTip", K::RectTransform},
                                      {"ChooseType", K::Transform},
                                      {"ChooseConfirmBtn", K::Button},
                                      {"ChooseOneBtnDes", K::Text},
                                      {"ChooseCancelBtn", K::Button},
                                      {"ChooseTwoBtnDes", K::Text},
                                      {"ChooseTitle", K::Text},
                                      {"ContinueTip", K::SceneObject},
                                      {"PlayerName", K::Text}}};
  return table;
}

engine::HookToken UIDialog::RegisterScreen() {
  UIScreenHooks h;
  h.DoStart = [](UIWidgetBinds* v) { Instance().DoStart(v); };
  h.OnEventListen = [] { Instance().OnEventListen(); };
  h.InitDone = [] { Instance().InitDone(); };
  h.DoClose = [] { Instance().DoClose(); };
  h.widgets = &Widgets();
  return UIWidgetBinds::RegisterScreen(kDialogUI, std::move(h));
}

std::vector<engine::HookToken> UIDialog::InstallControlHooks() {
  std::vector<engine::HookToken> tokens;
  // `single` picks the one-character form, which takes its speaker from the sub-dialog row, so
  // left and right are not passed on.
  tokens.push_back(UIDialogControl::showLine.Install([](int left, int right, int sub, bool start, bool single) {
    if (single)
      Instance().SetImgAndDialogSingleCharacter(sub, start);
    else
      Instance().SetImgAndDialoMulityCharacter(left, right, sub, start);
  }));
  tokens.push_back(UIDialogControl::showChoice.Install(
      [](const std::string& t, const std::string& a, const std::string& b) { Instance().ChooseDialogShow(t, a, b); }));
  tokens.push_back(UIDialogControl::layout.Install([](bool landscape) { Instance().ReactScreenRotate(landscape); }));
  return tokens;
}

// Looks the transform up anew on each call and gives null once the node is gone, so callers test
// the result and don't store it.
engine::RectTransform* UIDialog::Rect(const engine::Ref<engine::SceneObject>& node) const {
  engine::SceneObject* o = node.Get();
  return o ? o->GetTransform().AsRect() : nullptr;
}

bool UIDialog::HasView() const { return static_cast<bool>(mono); }

void UIDialog::DoStart(UIWidgetBinds* view) {
  mono = engine::Ref<UIWidgetBinds>(view);
  if (!view) return;
  CharacterIconLeft = engine::Ref<engine::RawImage>(view->Widget<engine::RawImage>("CharacterIconLeft"));
  CharacterIconRight = engine::Ref<engine::RawImage>(view->Widget<engine::RawImage>("CharacterIconRight"));
  // A widget that isn't found becomes an empty handle; the drawing methods test their handles and
  // skip what is absent.
  auto node = [view](const char* name) {
    engine::RectTransform* r = view->Widget<engine::RectTransform>(name);
    return engine::Ref<engine::SceneObject>(r ? &r->GetSceneObject() : nullptr);
  };
  DialogBG = node("DialogBG");
  ArrowTip = node("ArrowTip");
  Dialog = engine::Ref<engine::Text>(view->Widget<engine::Text>("Dialog"));
  ContinueBtnTip = engine::Ref<engine::Text>(view->Widget<engine::Text>("ContinueBtnTip"));
  ChooseOneBtnDes = engine::Ref<engine::Text>(view->Widget<engine::Text>("ChooseOneBtnDes"));
  ChooseTwoBtnDes = engine::Ref<engine::Text>(view->Widget<engine::Text>("ChooseTwoBtnDes"));
  ChooseTitle = engine::Ref<engine::Text>(view->Widget<engine::Text>("ChooseTitle"));
  PlayerName = engine::Ref<engine::Text>(view->Widget<engine::Text>("PlayerName"));
  ContinueBtn = engine::Ref<engine::Button>(view->Widget<engine::Button>("ContinueBtn"));
  // The confirm button serves as choice one and the cancel button as choice two; OnEventListen
  // ties them to AButtonAction and BButtonAction in that order.
  ChooseOneBtn = engine::Ref<engine::Button>(view->Widget<engine::Button>("ChooseConfirmBtn"));
  ChooseTwoBtn = engine::Ref<engine::Button>(view->Widget<engine::Button>("ChooseCancelBtn"));
  engine::Transform* choose = view->Widget<engine::Transform>("ChooseType");
  ChooseType = engine::Ref<engine::SceneObject>(choose ? &choose->GetSceneObject() : nullptr);
  ContinueTip = engine::Ref<engine::SceneObject>(view->Widget<engine::SceneObject>("ContinueTip"));
  if (ContinueTip) ContinueTip->SetActive(false);
}

void UIDialog::OnEventListen() {
  if (!mono) return;
  // The controller is looked up at the click, not captured, because DoClose destroys it.
  auto wire = [this](engine::Ref<engine::Button>& b, void (UIDialogControl::*fn)()) {
    if (engine::Button* button = b.Get())
      mono->ListenWidgetEvent(button->onClick, [fn] { (UIDialogControl::Instance().*fn)(); });
  };
  wire(ContinueBtn, &UIDialogControl::ContinueDialog);
  wire(ChooseOneBtn, &UIDialogControl::AButtonAction);
  wire(ChooseTwoBtn, &UIDialogControl::BButtonAction);
}

void UIDialog::InitDone() {
  // horizontal_ starts as true, so the real orientation is applied here before the first line
  // places the arrow.
  ReactScreenRotate(UserData::isHorizontal);
  // A dialog that bans the UI holds the input lock for its whole run, which
  // would also refuse its own continue button: input is forced back on while
  // the lock reason stays, and the full-screen continue button takes every
  // tap, so nothing behind the dialog can be reached.
  if (UIManager* ui = UIManager::Find()) ui->PlayUIEvent(true, UIManager::None);
}

void UIDialog::ReleasePortraits() {
  auto& bus = ZVK::EventManager::Instance();
  // With sides 7 and 9, a single speaker 7 adds no further notice, while a single speaker 4 is
  // sent as a third.
  bus.Notify(EventDefine::CloseUIRoleModelRT, leftRoleID);
  bus.Notify(EventDefine::CloseUIRoleModelRT, rightRoleID);
  // A one-character speaker's model and camera go too, or they stay on.
  if (singleRoleID != 0 && singleRoleID != leftRoleID && singleRoleID != rightRoleID)
    bus.Notify(EventDefine::CloseUIRoleModelRT, singleRoleID);
  singleRoleID = 0;
}

// The typewriter is stopped before the view handle is dropped, so no routine of this dialog types
// on after the close. HasInstance is asked first, so the controller is reached only if there is
// one to destroy.
void UIDialog::DoClose() {
  ReleasePortraits();
  RecycleCor();
  if (UIDialogControl::HasInstance()) UIDialogControl::Instance().DestoryInstance();
  mono = {};
}

// Animals are looked up before roles. A role row named exactly "player" gives the login name or
// its fallback tip, and an id of neither kind gives an empty name.
std::string UIDialog::SpeakerName(int iconID) {
  if (CSVManager::CheckAnimal(iconID)) {
    auto row = CSVAnimal_info::GetAnimal_info(iconID);
    return row ? row->name : std::string();
  }
  if (CSVManager::CheckRole(iconID)) {
    auto row = CSVRole_info::GetRole_info(iconID);
    if (!row) return {};
    if (row->name == "player") return dialogtext::PlayerShownName(playerName());
    return row->name;
  }
  return {};
}

std::string UIDialog::SpeakingFace() const {
  const engine::RawImage* image = isLeft ? CharacterIconLeft.Get() : CharacterIconRight.Get();
  if (!image || !image->GetSceneObject().ActiveInHierarchy()) return {};
  // A one-character dialog sets singleRoleID and leaves the side ids alone. If the side id is 0
  // and singleRoleID is 12, the result is "live:12".
  const int id = isLeft ? leftRoleID : rightRoleID;
  if (image->renderTexture) return "live:" + std::to_string(id != 0 ? id : singleRoleID);
  return image->texture;
}

// Tries the live picture first, then the still portrait. False means there is nothing to show, and
// callers use it to switch the image off.
bool UIDialog::SetPortrait(engine::RawImage* image, int itemId, bool relativeLeft) {
  if (!image) return false;
  const engine::RenderTexture* rt = portrait ? portrait(itemId, relativeLeft) : nullptr;
  // Assigned even when null: a live picture left from an earlier speaker would otherwise remain,
  // and SpeakingFace would go on reporting it as live.
  image->renderTexture = rt;
  if (rt) return true;
  if (!CSVManager::CheckRole(itemId) && !CSVManager::CheckAnimal(itemId)) return false;
  image->texture = "Model/Role_" + std::to_string(itemId) + "/portrait";
  // Drops the texture object of the previous character, so that it doesn't stay beside the new
  // path.
  image->textureAsset = nullptr;
  return image->ResolvedTexture() != nullptr;
}

void UIDialog::SetImgAndDialogSingleCharacter(int dialogID, bool isStart) {
  Sound(kLineSound);
  auto sub = CSVSubDialog_info::GetSubDialog_info(dialogID);
  if (!sub) {
    engine::Debug::LogError("SetImgAndDialogSingleCharacter   subDialog == null ");
    return;
  }
  // Portrait, side and arrow are set on the first line only; later lines change just the
  // expression, name and text.
  if (isStart) {
    // Position 2 stands on the right, every other value on the left.
    const bool left = sub->pos != 2;
    isLeft = left;
    ArrowControl(left);
    engine::RawImage* speaker = left ? CharacterIconLeft.Get() : CharacterIconRight.Get();
    engine::RawImage* listener = left ? CharacterIconRight.Get() : CharacterIconLeft.Get();
    Show(speaker, true);
    Show(listener, false);
    // The unused side is scaled to zero as well as switched off, so it takes no room even if
    // something switches it on again.
    Scale(listener, 0);
    Scale(speaker, kSpeakScale);
    singleRoleID = sub->iconID;
    const bool has = SetPortrait(speaker, sub->iconID, left);
    // Only a role without a picture is logged; an animal without one is just hidden.
    if (!has && CSVManager::CheckRole(sub->iconID)) engine::Debug::LogError(std::to_string(sub->iconID) + " rt == null");
    Show(speaker, has);
  }
  if (showEmoji && CSVManager::CheckRole(sub->iconID)) showEmoji(sub->iconID, sub->emoji);
  if (PlayerName) PlayerName->SetText(SpeakerName(sub->iconID));
  if (ContinueTip) ContinueTip->SetActive(false);
  RecycleCor();
  DelayDialog(sub->msg);
}

void UIDialog::SetImgAndDialoMulityCharacter(int imgIDLeft, int imgIDRight, int dialogID, bool isStart) {
  Sound(kLineSound);
  auto sub = CSVSubDialog_info::GetSubDialog_info(dialogID);
  if (!sub) {
    engine::Debug::LogError("SetImgAndDialoMulityCharacter   subDialog == null ");
    return;
  }
  if (showEmoji && CSVManager::CheckRole(sub->iconID)) showEmoji(sub->iconID, sub->emoji);
  if (PlayerName) PlayerName->SetText(SpeakerName(sub->iconID));
  if (ContinueTip) ContinueTip->SetActive(false);
  RecycleCor();
  DelayDialog(sub->msg);
  // The side ids must be stored before the speaker is compared with them below, or the first line
  // would be judged against the previous pair.
  if (isStart) {
    leftRoleID = imgIDLeft;
    rightRoleID = imgIDRight;
    const bool l = SetPortrait(CharacterIconLeft.Get(), imgIDLeft, true);
    if (!l) engine::Debug::LogError(std::to_string(sub->iconID) + " rt == null");
    Show(CharacterIconLeft.Get(), l);
    Show(CharacterIconRight.Get(), SetPortrait(CharacterIconRight.Get(), imgIDRight, false));
  }
  const int id = sub->iconID;
  // The speaker already stands on one side, so only size, tint and arrow change. With 7 on the
  // left and 9 on the right, a line by 9 scales the right picture to 1.0 and the left to 0.9.
  if (id == leftRoleID || id == rightRoleID) {
    isLeft = id == leftRoleID;
    Scale(CharacterIconLeft.Get(), isLeft ? kSpeakScale : kListenScale);
    Scale(CharacterIconRight.Get(), isLeft ? kListenScale : kSpeakScale);
    ArrowControl(isLeft);
    return;
  }
  // A third speaker takes the listening side; the one it replaces lets go
  // of its portrait model.
  auto& bus = ZVK::EventManager::Instance();
  // Until the flip below, isLeft still names the previous speaker's side. With 7 speaking on the
  // left and 9 on the right, a line by 12 releases 9, stores 12 as the right id and then turns
  // isLeft to false.
  if (isLeft) {
    bus.Notify(EventDefine::CloseUIRoleModelRT, rightRoleID);
    rightRoleID = id;
  } else {
    bus.Notify(EventDefine::CloseUIRoleModelRT, leftRoleID);
    leftRoleID = id;
  }
  isLeft = !isLeft;
  ArrowControl(isLeft);
  engine::RawImage* speaker = isLeft ? CharacterIconLeft.Get() : CharacterIconRight.Get();
  // Either side may have been switched off, for example by the choice panel, so both come back on
  // before the new speaker's picture decides about its own side.
  Show(CharacterIconLeft.Get(), true);
  Show(CharacterIconRight.Get(), true);
  const bool has = SetPortrait(speaker, id, isLeft);
  if (!has && CSVManager::CheckRole(id)) engine::Debug::LogError(std::to_string(id) + " rt == null");
  Show(speaker, has);
  Scale(CharacterIconLeft.Get(), isLeft ? kSpeakScale : kListenScale);
  Scale(CharacterIconRight.Get(), isLeft ? kListenScale : kSpeakScale);
}

// Points the arrow at the speaker and tints the listener grey. The distance from the centre
// follows the orientation last given to ReactScreenRotate, and a negative x stands for a speaker
// on the left.
void UIDialog::ArrowControl(bool left) {
  if (engine::RectTransform* arrow = Rect(ArrowTip)) {
    const float x = horizontal_ ? 548.0f : 181.77f;
    const float y = horizontal_ ? 271.3f : 260.7f;
    arrow->SetAnchoredPosition({left ? -x : x, y});
    arrow->SetLocalEulerAngles({0, left ? 0.0f : 180.0f, 0});
  }
  if (PlayerName) PlayerName->GetSceneObject().GetTransform().SetLocalEulerAngles({0, left ? 0.0f : 180.0f, 0});
  const engine::Color dark{197 / 255.0f, 193 / 255.0f, 193 / 255.0f, 1};
  if (CharacterIconLeft) CharacterIconLeft->color = left ? engine::Color::white() : dark;
  if (CharacterIconRight) CharacterIconRight->color = left ? dark : engine::Color::white();
}

void UIDialog::ChooseDialogShow(const std::string& title, const std::string& ADes, const std::string& BDes) {
  if (ContinueBtn) ContinueBtn->GetSceneObject().SetActive(false);
  if (ChooseType) ChooseType->GetTransform().SetLocalScale({1, 1, 1});
  if (ContinueTip) ContinueTip->SetActive(false);
  if (ChooseTitle) ChooseTitle->SetText(title);
  if (ChooseOneBtnDes) ChooseOneBtnDes->SetText(ADes);
  if (ChooseTwoBtnDes) ChooseTwoBtnDes->SetText(BDes);
  const float w = ChoiceButtonWidth(ADes, BDes);
  for (engine::Button* b : {ChooseOneBtn.Get(), ChooseTwoBtn.Get()})
    if (b && b->GetSceneObject().GetTransform().AsRect())
      b->GetSceneObject().GetTransform().AsRect()->SetSizeDelta({w, 120});
  // The arrow's sign tells who spoke last: below zero is the left, so the right picture makes way
  // for the buttons. Without an arrow, the left picture is hidden.
  if (Rect(ArrowTip) && Rect(ArrowTip)->anchoredPosition().x < 0)
    Show(CharacterIconRight.Get(), false);
  else
    Show(CharacterIconLeft.Get(), false);
  // Must come after the hiding above, because the buttons are placed according to whether the left
  // picture is active.
  ReactScreenRotate(UserData::isHorizontal);
}

// Both buttons get the width of the longer label, at 60 per unit and never under 330: five units
// would need 300 and get 330, six get 360.
float UIDialog::ChoiceButtonWidth(const std::string& a, const std::string& b) {
  auto units = [](const std::string& s) {  // UTF-16 units of UTF-8 text
    std::size_t n = 0;
    // Continuation bytes are skipped, so each character counts once at its lead byte. From 0xF0
    // on, a character takes four bytes in UTF-8 and a surrogate pair in UTF-16, hence two units.
    for (unsigned char c : s)
      if ((c & 0xC0) != 0x80) n += c >= 0xF0 ? 2 : 1;
    return n;
  };
  return std::max(330.0f, 60.0f * static_cast<float>(std::max(units(a), units(b))));
}

void UIDialog::ReactScreenRotate(bool isHorizontal) {
  // Stored first, since ArrowControl uses it for every later line, not just for this layout.
  horizontal_ = isHorizontal;
  auto place = [](engine::SceneObject* o, engine::Vector3 p) {
    if (o) o->GetTransform().SetLocalPosition(p);
  };
  engine::SceneObject* left = CharacterIconLeft ? &CharacterIconLeft->GetSceneObject() : nullptr;
  place(left, isHorizontal ? engine::Vector3{-567, -967, 0} : engine::Vector3{-311, -896, 0});
  place(CharacterIconRight ? &CharacterIconRight->GetSceneObject() : nullptr,
        isHorizontal ? engine::Vector3{567, -987, 0} : engine::Vector3{331, -896, 0});
  if (engine::RectTransform* arrow = Rect(ArrowTip)) {
    // Only the distance changes with the rotation; the side is kept. An arrow at -548 in landscape
    // moves to -181.77 in portrait.
    const float sign = arrow->anchoredPosition().x < 0 ? -1.0f : 1.0f;
    arrow->SetAnchoredPosition({sign * (isHorizontal ? 548.0f : 181.77f), isHorizontal ? 271.3f : 260.7f});
  }
  float x = left ? left->GetTransform().localPosition().x : 0.0f;
  // The buttons go opposite the left picture while it is on, and into its place when it is off. In
  // landscape it stands at -567, so they go to 567 or to -567.
  if (left && left->ActiveSelf()) x = -x;
  auto anchor = [](engine::Button* b, engine::Vector2 p) {
    if (b && b->GetSceneObject().GetTransform().AsRect()) b->GetSceneObject().GetTransform().AsRect()->SetAnchoredPosition(p);
  };
  anchor(ChooseTwoBtn.Get(), {x, isHorizontal ? -680.0f : -606.0f});
  anchor(ChooseOneBtn.Get(), {x, isHorizontal ? -530.0f : -467.0f});
  if (engine::RectTransform* bg = Rect(DialogBG)) {
    bg->SetLocalPosition(isHorizontal ? engine::Vector3{-21.7f, -877, 0} : engine::Vector3{-21.7f, -791, 0});
    bg->SetSizeDelta({2442.6f, 499});
  }
  if (Dialog) {
    if (engine::RectTransform* r = Dialog->GetSceneObject().GetTransform().AsRect()) {
      r->SetLocalPosition(isHorizontal ? engine::Vector3{18, -838, 0} : engine::Vector3{18, -752, 0});
      r->SetSizeDelta({1051, 346.7f});
    }
  }
}

void UIDialog::DelayDialog(const std::string& line) {
  // The old routine has to stop before a new one starts, or both would write to the same text
  // widget in turn.
  RecycleCor();
  std::deque<std::string> spans;
  const std::string prepared =
      dialogtext::TransDialogTextColorTag(line, dialogtext::PlayerShownName(playerName()), spans);
  auto frames = dialogtext::TypewriterFrames(prepared, std::move(spans));
  if (!Dialog || frames.empty()) {
    // An empty line leaves the last text up and offers Continue at once.
    if (ContinueTip) ContinueTip->SetActive(true);
    return;
  }
  DelayDialogRoutine = ZVK::RoutineRunner::Run(Typewriter(std::move(frames)));
}

// The frames are taken by value so that the routine owns them across its waits; a reference would
// outlive the caller's vector.
engine::Routine UIDialog::Typewriter(std::vector<std::string> frames) {
  for (const std::string& f : frames) {
    // Tested before each write, as the widget can disappear while the routine waits.
    if (!Dialog) break;
    Dialog->SetText(f);
    // Each frame waits kLetterSeconds, so 50 characters take about one second, and a coloured span
    // costs a single step however long it is.
    co_await engine::WaitSeconds{kLetterSeconds};
  }
  // The routine clears its own handle at the end, so RecycleCor doesn't try to stop one that has
  // finished.
  DelayDialogRoutine = {};
  if (ContinueTip) ContinueTip->SetActive(true);
}

// May be called with nothing running, and twice in a row, as happens for each line. A stopped
// routine doesn't reach its last step, so an interrupted line won't bring up the continue hint.
void UIDialog::RecycleCor() {
  if (DelayDialogRoutine) ZVK::RoutineRunner::Stop(DelayDialogRoutine);
  DelayDialogRoutine = {};
  strings.clear();
}
