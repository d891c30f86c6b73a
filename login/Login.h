#pragma once
// The client's side of the game server connection: connects when it starts,
// handles every server message, answers a successful init with the login
// request, walks the data download step by step, keeps the connection alive
// and, when it is lost or the player logs out, tears the game down once and
// boots it again. Lives on the persistent network object; main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Hook.h"
#include "framework/core/EventManager.h"
#include "framework/core/SingletonBehaviour.h"

class Login : public SingletonBehaviour<Login> {
 public:
  using Bytes = std::vector<uint8_t>;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // A new connection attempt to the same server with the same failure handling
  // (the retry of login step 2). Only logs while connected.
  void Connect();
  // The teardown: runs once, and only after a login succeeded.
  void DisConnect();
  void PingUpdate();

  // Tears the whole game down and boots it again from "Start"; called by the
  // teardown once it has marked itself done. The application installs it
  // (the restart belongs to the layers above this one). It ends the
  // session with CloseSession and destroys this hub's object, so nothing of
  // the hub may be touched after it returns. Not installed, the teardown only
  // ends the session and removes the hub.
  static inline engine::Hook<void()> fullRestart{engine::Need::required, "Login::fullRestart"};
  // The account screen was opened for this connection: it gets its login
  // continuation (the account screen lives above this layer).
  static inline engine::Hook<void()> loginScreenOpened{engine::Need::required, "Login::loginScreenOpened"};
  // Told the server's answer to every rename (its result; -1 for a reply that
  // did not decode), so the screen that asked can charge only a success.
  static inline engine::Hook<void(int32_t result)> renameAnswered{engine::Need::required, "Login::renameAnswered"};
  // What the log-out frame changed goes up while the connection is still
  // open; then the connection closes and the account is forgotten.
  static void CloseSession();

  void InitMsg();
  void RemoveMsg();

  // Connection events.
  void OnConnectSucc(const std::string& err);
  void OnConnectFail(const std::string& err);

  // Server messages.
  void OnMsgInitRsp(const Bytes& msg);
  void OnMsgLoginRsp(const Bytes& msg);
  void OnCreateRoleRsp(const Bytes& msg);
  void OnMsgBaseDataRsp(const Bytes& msg);
  void OnMsgDetailDataRsp(const Bytes& msg);
  void OnMsgItemDataRsp(const Bytes& msg);
  void OnMsgTaskDataRsp(const Bytes& msg);
  void OnMsgSceneDataRsp(const Bytes& msg);
  void OnMsgDelectDataRsp(const Bytes& msg);
  void OnMsgChangeNameRsp(const Bytes& msg);
  void OnMsgNoticeRsp(const Bytes& msg);
  void OnMsgClearPlayerRsp(const Bytes& msg);
  void OnMsgPong(const Bytes& msg);
  void OnMsgChangeHeadIdRsp(const Bytes& msg);
  void OnMsgChangeRoleDescribeRsp(const Bytes& msg);

  // The result dialog of init and login replies.
  static void ShowResultTip(const std::string& text);
  static std::string ResultText(int32_t result);

  // Seconds since 1970-01-01 00:00 UTC (true) or milliseconds (false).
  static int64_t GetTimeStamp(bool bflag);

  bool isUsePing = true;
  int32_t pingInterval = 30;
  // Pings in a row that may go unanswered before the connection counts as
  // lost (0: never).
  int32_t pongTimeoutIntervals = 3;
  float lastPingTime = 0;
  float lastPongTime = 0;
  // The pong time-out runs on the network's clock: real seconds, so a fast
  // simulated clock cannot outrun a server's replies. A test may install its own.
  static inline engine::Hook<double()> networkClock{engine::Need::optional, "Login::networkClock"};
  static double NetworkNow();
  double lastPongReal = 0;
  double lastPingReal = 0;  // the network clock's time of the last ping
  bool isReconnect = false;
  bool isDisConnect = false;

  // How many teardowns ran in this process (diagnostics and tests).
  static inline int teardownCount = 0;
  // The login step last started (event 50), -1 before any.
  int loginStep = -1;

 private:
  void OnLoginStep(const ZVK::EventArgs& args);
  ZVK::EventManager::EventDelegate StepListener();

  bool listening = false;
  // The connection was up since the last connect: its loss before a login
  // shows the no-network dialog once.
  bool wasConnected = false;
};
