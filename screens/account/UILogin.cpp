/*
 * Handles login and registration on one card that turns between two faces. A confirm button checks
 * its fields in order, shows a dialog for the first rule broken, and otherwise calls Send, which
 * builds the init frame and passes it to the transport hook or the network. The account of a sent
 * login is held as pending until DoClose, which saves it only if the connection is logged in by
 * then. DoStart has to run before OnEventListen and InitDone, because both work on the widgets it
 * binds.
 */
#include "screens/account/UILogin.h"

#include <nlohmann/json.hpp>

#include <filesystem>

#include "engine/device/Application.h"
#include "engine/device/Preferences.h"
#include "engine/device/DeveloperGate.h"
#include "engine/device/Log.h"
#include "engine/device/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Selectable.h"
#include "framework/core/DateTime.h"
#include "framework/core/EventDefine.h"
#include "net/client/LuaHelper.h"
#include "net/client/NetManager.h"
#include "net/protocol/KeldMemoryStream.h"
#include "net/protocol/Proto.h"
#include "net/protocol/ProtoCodeDef.h"
#include "platform/audio/WAudioManager.h"
#include "playerdata/store/UserData.h"
#include "screens/account/AccountRules.h"
#include "tables/CSVGlobal.h"
#include "tables/CSVTips_info.h"
#include "ui/manager/EUIType.h"
#include "ui/manager/UIBase.h"
#include "ui/manager/UIManager.h"
#include "ui/panels/UITipSimple.h"

namespace {

// Bounce lifts the card to the first height and lets it settle at the second, so the rest value is
// where the card ends up after each bounce.
constexpr float kBounceTop = 214, kBounceRest = 204;
const char* kPasswordRuleText = "密码格式不正确\n须包含数字和字母或符号，且长度为6-15位";

std::string TextOf(const engine::Ref<engine::InputField>& f) { return f ? f->text() : std::string(); }

// Does nothing when there is no UI manager.
void OpenPanel(int id) {
  if (UIManager* ui = UIManager::Instance()) ui->OpenUI(id);
}

}  // namespace

const UIScreenWidgets& UILogin::Widgets() {
  using K = WidgetBindType;
  // Built once and shared by reference. DoStart fetches the widgets by these same strings, so a
  // name has to be changed in both places, spelling included.
  static const UIScreenWidgets table{kUIType,
                                     "UILogin",
                                     "Login",
                                     {{"BG", K::Image},
                                      {"userName_l", K::InputField},
                                      {"password_l", K::InputField},
                                      {"StartBtn", K::Button},
                                      {"LoginBtn", K::Button},
                                      {"RegiterBtn", K::Button},
                                      {"SkipBtn", K::Button},
                                      {"userName_r", K::InputField},
                                      {"password_r", K::InputField},
                                      {"rePassword_r", K::InputField},
                                      {"ConfirmBtn", K::Button},
                                      {"CancelBtn", K::Button},
                                      {"BlackBG", K::Transform},
                                      {"LoginPanel", K::Transform},
                                      {"LoginPanel_l", K::SceneObject},
                                      {"LoginPanel_r", K::SceneObject},
                                      {"clientToggle_l", K::Toggle},
                                      {"clientToggleBtn_l", K::Button},
                                      {"clientToggle_r", K::Toggle},
                                      {"clientToggleBtn_r", K::Button},
                                      {"AgtTipBtn", K::Button}}};
  return table;
}

// ---- lifecycle ----

void UILogin::DoStart(UIWidgetBinds* view) {
  mono = engine::Ref<UIWidgetBinds>(view);
  if (!view) return;
  // Some of these entries are bound as a Transform and others as a SceneObject. The lookup tries
  // the Transform first and falls back, so the fields hold a scene object either way.
  auto object = [view](const char* name) {
    if (engine::Transform* t = view->Widget<engine::Transform>(name)) return engine::Ref<engine::SceneObject>(&t->GetSceneObject());
    return engine::Ref<engine::SceneObject>(view->Widget<engine::SceneObject>(name));
  };
  BG = engine::Ref<engine::Image>(view->Widget<engine::Image>("BG"));
  userName_l = engine::Ref<engine::InputField>(view->Widget<engine::InputField>("userName_l"));
  password_l = engine::Ref<engine::InputField>(view->Widget<engine::InputField>("password_l"));
  userName_r = engine::Ref<engine::InputField>(view->Widget<engine::InputField>("userName_r"));
  password_r = engine::Ref<engine::InputField>(view->Widget<engine::InputField>("password_r"));
  rePassword_r = engine::Ref<engine::InputField>(view->Widget<engine::InputField>("rePassword_r"));
  for (auto [slot, name] : {std::pair{&StartBtn, "StartBtn"}, {&LoginBtn, "LoginBtn"}, {&RegiterBtn, "RegiterBtn"},
                            {&SkipBtn, "SkipBtn"}, {&ConfirmBtn, "ConfirmBtn"}, {&CancelBtn, "CancelBtn"},
                            {&clientToggleBtn_l, "clientToggleBtn_l"}, {&clientToggleBtn_r, "clientToggleBtn_r"},
                            {&AgtTipBtn, "AgtTipBtn"}})
    *slot = engine::Ref<engine::Button>(view->Widget<engine::Button>(name));
  BlackBG = object("BlackBG");
  LoginPanel = object("LoginPanel");
  LoginPanel_l = object("LoginPanel_l");
  LoginPanel_r = object("LoginPanel_r");
  clientToggle_l = engine::Ref<engine::Toggle>(view->Widget<engine::Toggle>("clientToggle_l"));
  clientToggle_r = engine::Ref<engine::Toggle>(view->Widget<engine::Toggle>("clientToggle_r"));
  // The tick shows what the toggle holds: a fresh screen has not agreed yet,
  // and a tick drawn over an off toggle would promise an agreement not given.
  // An agreement given once on this device (a login or registration sent with
  // it) is remembered, so the player does not tick it again every login.
  const bool agreed = engine::Preferences::GetInt(kAgreedKey) == 1;
  // Both faces get the remembered agreement, and the tick graphic is then set from the toggle's
  // real state, so an off toggle shows no tick.
  for (engine::Toggle* t : {clientToggle_l.Get(), clientToggle_r.Get()}) {
    if (t && agreed) t->SetIsOn(true, false);
    if (t && t->graphic) t->graphic->SetEnabled(t->isOn());
  }
  // The skip button is scaled to nothing, though OnEventListen still wires it.
  if (SkipBtn) SkipBtn->GetTransform().SetLocalScale({0, 0, 0});
  // Listeners from an earlier start are undone before new ones are added; otherwise one event
  // would reach this screen twice.
  for (auto& undo : eventUndo)
    if (undo) undo();
  eventUndo.clear();
  eventUndo.push_back(EventUtil::ListenMessageArgs(EventDefine::ScreenRotate,
                                                   [this](const ZVK::EventArgs& a) { ReactScreenRotate(a); }));
  eventUndo.push_back(EventUtil::ListenMessageArgs(EventDefine::LoginRegister,
                                                   [this](const ZVK::EventArgs& a) { RegisterCallBack(a); }));
}

void UILogin::OnEventListen() {
  if (!mono) return;
  // A button that was not found in the view is passed over, so an incomplete layout loses that
  // action but does not crash.
  auto wire = [this](engine::Ref<engine::Button>& b, std::function<void()> fn) {
    if (engine::Button* button = b.Get()) mono->ListenWidgetEvent(button->onClick, std::move(fn));
  };
  wire(StartBtn, [this] { StartLogin(); });
  wire(LoginBtn, [this] { OnServerLogin(); });
  wire(RegiterBtn, [this] { OnRegister(); });
  wire(ConfirmBtn, [this] { ConfirmRegister(); });
  wire(CancelBtn, [this] {
    Click();
    CancelRegister(true);
  });
  wire(SkipBtn, [this] { Skip(); });
  wire(clientToggleBtn_l, [this] { ShowServiceProtocol(); });
  wire(clientToggleBtn_r, [this] { ShowServiceProtocol(); });
  wire(AgtTipBtn, [this] { ShowAgeTip(); });
}

void UILogin::InitDone() {
  LoadBG(UserData::isHorizontal);
  // A returning player finds the last account filled in.
  AutoLogin();
}

void UILogin::AutoLogin() {
  // The saved account and password only fill the login face: running the
  // continuation here would close the screen without a login, and sending on
  // the player's behalf would skip the agreement.
  const auto& data = UserData::Data;
  // Without a saved account name nothing is filled in, not even a saved password.
  if (!data || !data->UserName || data->UserName->empty()) return;
  if (userName_l) userName_l->SetText(*data->UserName, false);
  if (data->Password && !data->Password->empty() && password_l) password_l->SetText(*data->Password, false);
}

void UILogin::DoClose() {
  // The hub closes this screen once the login went through: the account of
  // that login is the one to offer next time.
  if (NetManager::Instance().isLogined && !pendingAccount.empty()) SaveLoginInfo(pendingAccount, pendingPassword);
  // Cleared whether or not they were saved, so a failed login cannot be stored by a later close.
  pendingAccount.clear();
  pendingPassword.clear();
  for (auto& undo : eventUndo)
    if (undo) undo();
  eventUndo.clear();
  // The tween callbacks capture this screen and start follow-up tweens, so the running ones are
  // killed before the view goes.
  for (engine::TweenRef* t : {&bounce, &turn, &pop})
    if (*t) (*t)->Kill();
  bounce = turn = pop = nullptr;
  mono = nullptr;
}

// Wraps the caller's function so that running it also closes the login screen and the tip panel.
// An empty function is allowed: the panels are still closed.
void UILogin::SetCallBack(std::function<void()> fun) {
  LoginCallBack = [fun = std::move(fun)] {
    if (fun) fun();
    if (UIManager* ui = UIManager::Find()) {
      ui->CloseUI(EUIType::Login);
      ui->CloseUI(EUIType::UITipSimple);
    }
  };
}

// The event's arguments are not read. The card turns back to the login face without the bounce
// that the cancel button gives.
void UILogin::RegisterCallBack(const ZVK::EventArgs&) { CancelRegister(false); }

void UILogin::ReactScreenRotate(const ZVK::EventArgs& args) {
  // Only an event with exactly one argument, and that a bool, changes the background; anything
  // else is ignored.
  if (args.size() != 1) return;
  if (const bool* b = ZVK::EventArg<bool>(args, 0)) LoadBG(*b);
}

// ---- rules ----

bool UILogin::CheckEMail(const std::string& account) {
  if (account::AccountOk(account)) return true;
  Dialog("用户名格式不正确");
  return false;
}

// An empty password gets its own message before the format rule is asked. The registering flag is
// handed on to PasswordOk, so login and registration can be judged differently.
bool UILogin::CheckPassword(const std::string& password, bool registering) {
  if (password.empty()) {
    Dialog("密码不能为空");
    return false;
  }
  if (account::PasswordOk(password, registering)) return true;
  Dialog(kPasswordRuleText);
  return false;
}

// ---- buttons ----

void UILogin::Click() { WAudioManager::Instance().PostEvent(true, kClickSound, false); }

// Each text is also kept in a list, which DumpShown reports. The panel is opened before it is
// given its text and the optional confirm action.
void UILogin::Dialog(const std::string& text, std::function<void()> confirm) {
  dialogs.push_back(text);
  OpenPanel(EUIType::UITipSimple);
  UITipSimple::Instance().ShowTip(true, text, "确定", "取消", true, std::move(confirm), nullptr);
}

void UILogin::OnServerLogin() {
  Click();
  const std::string account = TextOf(userName_l), password = TextOf(password_l);
  // The case of both fields empty must come first, or the player would be told only about the
  // name.
  if (account.empty() && password.empty()) return Dialog("请填写用户名和密码");
  if (account.empty()) return Dialog("请填写用户名");
  if (password.empty()) return Dialog("请填写密码");
  if (!CheckEMail(account)) {
    engine::Debug::Log("OnServerLogin=====================CheckEMail");
    return;
  }
  if (!CheckPassword(password, false)) {
    engine::Debug::Log("OnServerLogin=====================CheckPassword");
    return;
  }
  // Confirming the dialog ticks the toggle but sends nothing, so the player has to press login
  // again. A layout without the toggle does not block the login.
  if (clientToggle_l && !clientToggle_l->isOn()) {
    engine::Ref<engine::Toggle> toggle = clientToggle_l;
    return Dialog("请先同意用户协议", [toggle] {
      if (toggle) toggle->SetIsOn(true);
    });
  }
  Send("2", account, password);
  engine::Debug::Log("OnServerLogin=====================Click Login");
  // Runs whatever the outcome of Send, which reports its own failures: the card shows the login
  // face and bounces.
  CancelRegister(true);
}

void UILogin::ConfirmRegister() {
  Click();
  const std::string account = TextOf(userName_r), password = TextOf(password_r), again = TextOf(rePassword_r);
  if (account.empty() && password.empty()) return Dialog("请填写用户名和密码");
  if (account.empty()) return Dialog("请填写用户名");
  if (password.empty()) return Dialog("请填写密码");
  if (again.empty()) return Dialog("请再次输入密码");
  // The short circuit means a bad account name shows one dialog, and the password is not checked
  // until the name passes.
  if (!CheckEMail(account) || !CheckPassword(password, true)) return;
  // Compared after the format check, so a password that breaks the rule is reported as such even
  // when the two entries also differ.
  if (password != again) return Dialog("两次输入的密码不一致");
  if (clientToggle_r && !clientToggle_r->isOn()) {
    engine::Ref<engine::Toggle> toggle = clientToggle_r;
    return Dialog("请先同意用户协议", [toggle] {
      if (toggle) toggle->SetIsOn(true);
    });
  }
  // The tip panel is opened before sending, so it is already up when Send reports a failure
  // through Dialog.
  OpenPanel(EUIType::UITipSimple);
  Send("1", account, password);
}

// Builds the init request as one byte block: a header holding the total length, then six strings
// in a fixed order. The entry string is "2" for a login and "1" for a registration.
std::vector<uint8_t> UILogin::InitFrame(const std::string& entry, const std::string& account,
                                        const std::string& password, const std::string& stime) {
  const std::string fields[] = {entry, account, password, "9000", stime, "1"};
  std::size_t len = net::kHeaderSize;
  // Each string counts its bytes plus 2, so an account of 5 bytes adds 7. The total goes into the
  // header before any string is written, so it must cover exactly the strings in the loop below.
  for (const std::string& f : fields) len += 2 + f.size();
  KeldMemoryStream s;
  net::WriteHeader(s, static_cast<int32_t>(len), net::kClientType, 0, ProtoCodeDef::MsgInitReq);
  for (const std::string& f : fields) s.WriteUTF8String(f);
  return s.ToArray();
}

// Both checks come before the frame is handed over, so a refused request puts nothing on the wire
// and the caller learns which check failed.
UILogin::SendResult UILogin::SendToServer(std::vector<uint8_t> frame) {
  NetManager& net = NetManager::Instance();
  if (!net.IsConnected()) return SendResult::NotConnected;
  if (!net.CanSendSecret()) return SendResult::Insecure;
  LuaHelper::SendProto(std::move(frame));
  return SendResult::Sent;
}

void UILogin::Send(const std::string& entry, const std::string& account, const std::string& password) {
  // Sent only with the agreement ticked: it is given.
  if (engine::Preferences::GetInt(kAgreedKey) != 1) {
    engine::Preferences::SetInt(kAgreedKey, 1);
    engine::Preferences::SaveIfChanged();
  }
  std::vector<uint8_t> frame = InitFrame(entry, account, password, ZVK::DateTime::Now().ToString());
  // A set transport replaces the network path completely, including its connection and encryption
  // checks, so it has to return a fitting result itself.
  const SendResult r = transport ? transport(std::move(frame)) : SendToServer(std::move(frame));
  if (r == SendResult::NotConnected) {
    engine::Debug::LogWarning("Login: not connected; the init request is not sent");
    Dialog("网络不稳定");
    return;
  }
  if (r == SendResult::Insecure) {
    // Never a password in clear over a network: the setup file must name TLS.
    engine::Debug::LogError("Login: the connection is neither TLS nor loopback; the password is not sent");
    Dialog("连接未加密，无法发送密码。请在设置文件中开启加密连接。");
    return;
  }
  // Only a login leaves something to save; a registration sent from the other face does not touch
  // the pending account. Failed sends have returned above, so they neither change it nor count as
  // a frame.
  if (entry == "2") {
    pendingAccount = account;
    pendingPassword = password;
  }
  ++framesSent;
}

void UILogin::Bounce() {
  if (!LoginPanel) return;
  // A bounce still running is killed first, so two tweens do not pull the card's height in
  // different directions.
  if (bounce) bounce->Kill();
  engine::Ref<engine::SceneObject> card = LoginPanel;
  bounce = engine::Tweens::LocalMoveAxis(card, 1, kBounceTop, 0.3f);
  // The second tween starts from the callback and takes over the same handle, so a later Kill
  // reaches whichever half is running. The card is tested again because it may be gone by then.
  bounce->OnComplete([this, card] {
    if (card) bounce = engine::Tweens::LocalMoveAxis(card, 1, kBounceRest, 0.1f);
  });
}

// Turns the card about its y axis to an absolute angle: 0 for login, 180 for registration.
// Repeated calls with the same angle therefore do not add up.
void UILogin::Rotate(float y) {
  if (!LoginPanel) return;
  if (turn) turn->Kill();
  turn = engine::Tweens::LocalRotate(LoginPanel, {0, y, 0}, 0.5f);
}

// Exactly one face is active after the call when both were found.
void UILogin::ShowFace(bool login) {
  if (LoginPanel_l) LoginPanel_l->SetActive(login);
  if (LoginPanel_r) LoginPanel_r->SetActive(!login);
}

void UILogin::StartLogin() {
  Click();
  if (BlackBG) BlackBG->GetTransform().SetLocalScale({1, 1, 1});
  ShowFace(true);
  if (!LoginPanel) return;
  // The angle is set at once, without a tween, so the card opens on the login face even if it was
  // last left turned to registration.
  LoginPanel->GetTransform().SetLocalEulerAngles({0, 0, 0});
  if (pop) pop->Kill();
  engine::Ref<engine::SceneObject> card = LoginPanel;
  // A short pop: the card grows to 1.1 in 0.2 s, then the callback brings it back to 1.0 in 0.1 s.
  pop = engine::Tweens::Scale(card, 1.1f, 0.2f);
  pop->OnComplete([this, card] {
    if (card) pop = engine::Tweens::Scale(card, 1.0f, 0.1f);
  });
}

void UILogin::OnRegister() {
  Click();
  // The faces are swapped at once, while the half turn is only starting.
  ShowFace(false);
  Bounce();
  Rotate(180);
}

// Serves the cancel button, the register event and the end of a login attempt. The flag only
// decides whether the card bounces as well as turning back.
void UILogin::CancelRegister(bool needYAni) {
  ShowFace(true);
  if (needYAni) Bounce();
  Rotate(0);
}

void UILogin::Skip() {
  if (LoginCallBack) LoginCallBack();
}

void UILogin::ShowServiceProtocol() {
  Click();
  OpenPanel(EUIType::UITipSimple);
  UITipSimple::Instance().ShowNoticeTip("用户协议");
}

void UILogin::ShowAgeTip() {
  Click();
  auto tip = CSVTips_info::GetTips_info(1069);
  auto text = CSVGlobal::GetGlobal(118);
  OpenPanel(EUIType::UITipSimple);
  // Both table rows may be missing; an empty string then takes the place of the text, and the
  // panel still opens.
  UITipSimple::Instance().ShowNoticeTip(tip ? tip->msg : std::string(), text ? text->value : std::string());
}

void UILogin::LoadBG(bool isHorizontal) {
  engine::Image* bg = BG.Get();
  if (!bg) return;
  const int w = engine::Screen::width(), h = engine::Screen::height();
  // This is integer division, so the ratio is cut to a whole number: in landscape 2400 by 1080
  // gives 2 and scale 1.3, while 1920 by 1080 gives 1 and scale 1.1. A zero height or width gives
  // 0 instead of a division by zero.
  const int ratio = UserData::isHorizontal ? (h > 0 ? w / h : 0) : (w > 0 ? h / w : 0);
  const float scale = ratio >= 2 ? 1.3f : 1.1f;
  bg->sprite = std::string("UI/Texture/Loading/") + (isHorizontal ? "loading_h" : "loading_v") + ".png";
  // Cleared along with the new path, so the picture asset of the earlier orientation is not kept.
  bg->spriteAsset = nullptr;
  if (engine::RectTransform* rt = bg->rectTransform())
    rt->SetSizeDelta(isHorizontal ? engine::Vector2{2697.2f, 1517.2f} : engine::Vector2{1414.7f, 2515.0f});
  bg->GetTransform().SetLocalScale({scale, scale, 1});
}

void UILogin::OnClearData() {
  Click();
  // Deleting the local data is refused unless the developer gate is on, and the refusal is logged.
  if (!engine::DeveloperGate::IsOn()) {
    engine::Debug::LogWarning("OnClearData: refused, the developer gate is off");
    return;
  }
  const std::filesystem::path folder = engine::Application::persistentFolder();
  std::error_code ec;
  // With an error code passed in, remove does not throw for a file it cannot delete, so the
  // credentials are still removed and the application still quits.
  for (const char* name : {"PlayerData.json", "GameSetting.json"}) std::filesystem::remove(folder / name, ec);
  UserData::Credentials().Remove();
  engine::Application::Quit();
}

void UILogin::SaveLoginInfo(const std::string& name, const std::string& password) {
  // The settings are loaded first if they are not in memory, so the save keeps what they already
  // hold. If they still cannot be had, nothing is written.
  if (!UserData::Data) UserData::Instance().LoadSettingData();
  if (!UserData::Data) return;
  UserData::Data->UserName = name;
  UserData::Data->Password = password;
  UserData::Instance().SaveSettingData();
}

std::string UILogin::DumpShown() const {
  nlohmann::json j;
  j["open"] = HasView();
  j["loginFace"] = LoginPanel_l && LoginPanel_l->ActiveSelf();
  j["registerFace"] = LoginPanel_r && LoginPanel_r->ActiveSelf();
  j["dialogs"] = dialogs;
  j["lastDialog"] = dialogs.empty() ? std::string() : dialogs.back();
  j["framesSent"] = framesSent;
  // What the dialog panel shows, the hub's results included.
  j["tip"] = UITipSimple::Instance().GetView().open ? UITipSimple::Instance().GetView().text : std::string();
  j["account"] = userName_l ? userName_l->text() : std::string();
  // Whether the saved password came back from the credential store (never the password itself).
  j["passwordFilled"] = password_l && !password_l->text().empty();
  j["agreed"] = clientToggle_l && clientToggle_l->isOn();
  // This is the card's rotation about y, not its height: 0 at rest on the login face and 180 on
  // the registration face, with values between while it turns.
  j["cardY"] = LoginPanel ? LoginPanel->GetTransform().localEulerAngles().y : 0.0f;
  return j.dump();
}
