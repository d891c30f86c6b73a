#pragma once
// The account screen (UI 100007): one card with a login face ("_l" widgets)
// and a register face ("_r"). It checks what the player typed, writes the
// init request (106) itself and sends it; everything after the send is the
// login hub's. Successful registrations come back as event 150000.
//
// The password travels only inside that frame, and only over TLS or to
// loopback. Main thread only; the single instance outlives its panel.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Hook.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"
#include "framework/Singleton.h"
#include "framework/core/EventManager.h"
#include "screens/ScreenDecls.h"
#include "ui/core/EventUtil.h"
#include "ui/manager/UIWidgetTable.h"

class UILogin : public Singleton<UILogin> {
 public:
  static constexpr int kUIType = 100007;
  static constexpr int kClickSound = 100002;
  // The preference that remembers the user agreement was given (1).
  static constexpr const char* kAgreedKey = "UserAgreement";

  // Hands the finished init frame to the transport. Unset, the game's own
  // connection, which takes it only over TLS or to loopback.
  enum class SendResult { Sent, NotConnected, Insecure };
  static inline engine::Hook<SendResult(std::vector<uint8_t> frame)> transport{
      engine::Need::required, "UILogin::transport"};
  static SendResult SendToServer(std::vector<uint8_t> frame);

  static const UIScreenWidgets& Widgets();

  engine::Ref<engine::Image> BG;
  engine::Ref<engine::InputField> userName_l, password_l, userName_r, password_r, rePassword_r;
  engine::Ref<engine::Button> StartBtn, LoginBtn, RegiterBtn, SkipBtn, ConfirmBtn, CancelBtn, clientToggleBtn_l,
      clientToggleBtn_r, AgtTipBtn;
  engine::Ref<engine::SceneObject> BlackBG, LoginPanel, LoginPanel_l, LoginPanel_r;
  engine::Ref<engine::Toggle> clientToggle_l, clientToggle_r;

  void DoStart(UIWidgetBinds* view);
  void OnEventListen();
  void InitDone();
  void DoClose();
  bool HasView() const { return static_cast<bool>(mono); }

  // The login continuation, followed by closing this screen and the dialog panel.
  void SetCallBack(std::function<void()> fun);
  void RegisterCallBack(const ZVK::EventArgs& args);
  void ReactScreenRotate(const ZVK::EventArgs& args);

  // Each shows its own failure dialog before returning false.
  bool CheckEMail(const std::string& account);
  bool CheckPassword(const std::string& password, bool registering);

  void StartLogin();
  void OnServerLogin();
  void OnRegister();
  void ConfirmRegister();
  void CancelRegister(bool needYAni);
  void Skip();
  void ShowServiceProtocol();
  void ShowAgeTip();
  void LoadBG(bool isHorizontal);
  // Deletes the local player data and settings, then quits. No widget calls
  // it: it is a developer action, refused while the developer gate is off.
  void OnClearData();
  // The account goes to the settings file, the password to the credential store.
  static void SaveLoginInfo(const std::string& name, const std::string& password);

  // The whole init request as it goes on the wire: the 18-byte header (type 2,
  // sid 0, id 106) and the six strings, each as its byte count and UTF-8 bytes.
  static std::vector<uint8_t> InitFrame(const std::string& entry, const std::string& account,
                                        const std::string& password, const std::string& stime);

  // Dialog texts shown so far and frames handed to the transport, for
  // tests and the state dump ("login").
  std::vector<std::string> dialogs;
  int framesSent = 0;
  std::string DumpShown() const;

 private:
  void Dialog(const std::string& text, std::function<void()> confirm = nullptr);
  void Click();
  void Send(const std::string& entry, const std::string& account, const std::string& password);
  void Bounce();
  void Rotate(float y);
  void ShowFace(bool login);
  void AutoLogin();

  engine::Ref<UIWidgetBinds> mono;
  std::function<void()> LoginCallBack;
  std::vector<UndoAction> eventUndo;
  engine::TweenRef bounce, turn, pop;
  // What the last login send carried: kept as the saved credentials once the
  // hub reports the login.
  std::string pendingAccount, pendingPassword;
};
