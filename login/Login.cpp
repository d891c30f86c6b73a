#include "login/Login.h"

#include <chrono>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/device/Application.h"
#include "engine/device/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/EventManager.h"
#include "net/client/ChatHandlers.h"
#include "net/client/FriendHandlers.h"
#include "net/client/LuaHelper.h"
#include "net/client/NetManager.h"
#include "login/GameServerEndpoint.h"
#include "net/protocol/AccountMessages.h"
#include "net/protocol/SaveDataMessages.h"
#include "playerdata/store/UserData.h"
#include "ui/manager/EUIType.h"
#include "ui/manager/UIManager.h"
#include "ui/panels/UITipSimple.h"

namespace {

using Bytes = Login::Bytes;
using Handler = SocketDispatcher::OnActionHandler;

void NextStep(int step) { ZVK::EventManager::Instance().Notify(EventDefine::LOGIN_STATE, step); }

float FrameTime() { return engine::Time::time(); }

}  // namespace

double Login::NetworkNow() {
  if (networkClock.IsSet()) return networkClock();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

namespace {

// Decodes a server record; a body that does not fit its record is logged.
// Extra bytes after the last field are ignored and broken text reads repaired,
// so a newer server's longer replies still land.
template <class R>
R Decode(const Bytes& msg, bool& ok) {
  net::DecodeStatus status;
  R rec = R::GetProto(msg, &status);
  ok = !status.truncated && !status.malformed;
  if (!ok)
    engine::Debug::LogError("Message " + std::to_string(R::msgId) + " does not fit its record (" +
                            std::to_string(msg.size()) + " bytes)");
  return rec;
}

// The hub's own handlers, in registration order.
struct Entry {
  uint16_t id;
  void (Login::*method)(const Bytes&);
};
constexpr Entry kHandlers[] = {
    {ProtoCodeDef::MsgInitRsp, &Login::OnMsgInitRsp},
    {ProtoCodeDef::MsgLoginRsp, &Login::OnMsgLoginRsp},
    {ProtoCodeDef::MsgCreateRoleRsp, &Login::OnCreateRoleRsp},
    {ProtoCodeDef::MsgBaseDataRsp, &Login::OnMsgBaseDataRsp},
    {ProtoCodeDef::MsgDetailDataRsp, &Login::OnMsgDetailDataRsp},
    {ProtoCodeDef::MsgItemDataRsp, &Login::OnMsgItemDataRsp},
    {ProtoCodeDef::MsgTaskDataRsp, &Login::OnMsgTaskDataRsp},
    {ProtoCodeDef::MsgSceneDataRsp, &Login::OnMsgSceneDataRsp},
    {ProtoCodeDef::MsgDeleteDataRsp, &Login::OnMsgDelectDataRsp},
    {ProtoCodeDef::MsgChangeNameRsp, &Login::OnMsgChangeNameRsp},
    {ProtoCodeDef::MsgNoticeRsp, &Login::OnMsgNoticeRsp},
    {ProtoCodeDef::MsgClearPlayerRsp, &Login::OnMsgClearPlayerRsp},
    {ProtoCodeDef::MsgPong, &Login::OnMsgPong},
    {ProtoCodeDef::MsgChangeHeadIdRsp, &Login::OnMsgChangeHeadIdRsp},
    {ProtoCodeDef::MsgChangeRoleDescribeRsp, &Login::OnMsgChangeRoleDescribeRsp},
};

// A download reply that does not decode is not handed to the store: its
// zeros would stand for the player's data and go back up with the next
// save. The connection is closed instead, which restarts the login.
bool RejectBrokenDownload(bool ok) {
  if (ok) return false;
  engine::Debug::LogError("Login: a download reply is broken; closing the connection");
  NetManager::Instance().Close();
  return true;
}

}  // namespace

// ---- lifecycle ----

ZVK::EventManager::EventDelegate Login::StepListener() {
  return ZVK::EventManager::EventDelegate(this, &Login::OnLoginStep);
}

void Login::OnLoginStep(const ZVK::EventArgs& args) {
  if (const int* step = ZVK::EventArg<int>(args, 0)) loginStep = *step;
}

void Login::Start() {
  InitMsg();
  // Added after the login state's own listener, so it hears each step first
  // and the last one it heard is the deepest step reached.
  ZVK::EventManager::Instance().AddEventListener(EventDefine::LOGIN_STATE, StepListener());
  isDisConnect = false;
  lastPingTime = lastPongTime = FrameTime();
  lastPongReal = lastPingReal = NetworkNow();
  NetManager& net = NetManager::Instance();
  net.AddEventListener(NetManager::NetEvent::ConnectSucc, NetManager::NetEventListener(this, &Login::OnConnectSucc));
  net.AddEventListener(NetManager::NetEvent::ConnectFail, NetManager::NetEventListener(this, &Login::OnConnectFail));
  listening = true;
  Connect();
}

void Login::Connect() {
  const GameServerEndpoint endpoint = GameServerEndpoint::Current();
  engine::Debug::Log("Login: connecting to " + endpoint.ip + ":" + std::to_string(endpoint.port) +
                     (endpoint.tls ? " over TLS" : ""));
  if (endpoint.tls)
    NetManager::Instance().SetTls(NetManager::TlsSettings{endpoint.caFile, endpoint.serverName});
  else
    NetManager::Instance().SetTls(std::nullopt);
  engine::Ref<Login> self = SelfRef<Login>();
  NetManager::Instance().Connect(endpoint.ip, endpoint.port, [self] {
    if (self) self->OnConnectFail("");
  });
}

void Login::Update() {
  NetManager::Instance().Update();
  // A handler may have torn the game down.
  if (IsDestroyed()) return;
  PingUpdate();
}

void Login::OnDestroy() {
  RemoveMsg();
  ZVK::EventManager::Instance().RemoveEventListener(EventDefine::LOGIN_STATE, StepListener());
  if (listening) {
    NetManager& net = NetManager::Instance();
    net.RemoveEventListener(NetManager::NetEvent::ConnectSucc, NetManager::NetEventListener(this, &Login::OnConnectSucc));
    net.RemoveEventListener(NetManager::NetEvent::ConnectFail, NetManager::NetEventListener(this, &Login::OnConnectFail));
    listening = false;
  }
}

void Login::InitMsg() {
  engine::Debug::Log("LuaHelper.InitMsgListener InitMsg()");
  for (const Entry& e : kHandlers) LuaHelper::AddMsgListener(e.id, Handler(this, e.method));
  ChatHandlers::RegisterAll();
  FriendHandlers::RegisterAll();
}

void Login::RemoveMsg() {
  engine::Debug::Log("LuaHelper.ClearMsgListener RemoveMsg()");
  for (const Entry& e : kHandlers) LuaHelper::RemoveMsgListener(e.id, Handler(this, e.method));
  ChatHandlers::RemoveAll();
  FriendHandlers::RemoveAll();
}

// ---- connection ----

void Login::OnConnectSucc(const std::string&) {
  engine::Debug::Log("OnConnectSucc");
  wasConnected = true;
  UIManager* ui = UIManager::Instance();
  if (!ui) return;
  // The account screen sends the init request; nothing more to do once logged in.
  const bool opened = ui->OpenUI(EUIType::Login) != nullptr;
  ui->OpenUI(EUIType::UITipSimple);
  if (opened && loginScreenOpened) loginScreenOpened();
}

void Login::OnConnectFail(const std::string&) {
  NetManager& net = NetManager::Instance();
  if (net.HasSocket() && net.IsConnected()) return;
  if (UIManager* ui = UIManager::Instance()) ui->OpenUI(EUIType::UITipSimple);
  UITipSimple::Instance().ShowTip(
      true, "无法检测到网络链接", "刷新", "退出", false, [] { NextStep(2); }, [] { engine::Application::Quit(); });
}

void Login::PingUpdate() {
  if (!isUsePing) return;
  NetManager& net = NetManager::Instance();
  const float now = FrameTime();
  // Pings that go unanswered for several intervals mean a server that is
  // gone without closing: the connection counts as lost.
  const double silent = NetworkNow() - lastPongReal;
  if (pongTimeoutIntervals > 0 && net.IsConnected() &&
      silent > static_cast<double>(pingInterval) * static_cast<double>(pongTimeoutIntervals)) {
    net.Drop("no pong for " + std::to_string(static_cast<int>(silent)) + " s");
  }
  if (!net.HasSocket() || !net.IsConnected()) {
    if (!net.isLogined && wasConnected) {
      // Lost before a login: nothing to tear down, but the player must be
      // told, and "刷新" connects again.
      wasConnected = false;
      engine::Debug::LogWarning("Login: the connection was lost before the login");
      OnConnectFail("lost");
    }
    DisConnect();
    if (IsDestroyed()) return;  // torn down: this object is gone
  }
  // The pong deadline runs on the real clock, so pings go out by it as well:
  // frames slower than real time must not starve the server of pings. A game
  // clock far ahead of the real one (a fast run) pings by its own interval,
  // but never more than once a real second, or the server takes it for a flood.
  const double realNow = NetworkNow();
  const double sinceReal = realNow - lastPingReal;
  if ((now - lastPingTime > static_cast<float>(pingInterval) && sinceReal >= 1.0) ||
      sinceReal > static_cast<double>(pingInterval)) {
    MsgPing ping;
    ping.nowtime = static_cast<int32_t>(now);
    net.SendRecord(ping);
    lastPingTime = now;
    lastPingReal = realNow;
  }
}

void Login::CloseSession() {
  UserData::Instance().FlushPendingUploads();
  NetManager& net = NetManager::Instance();
  net.Close();
  // The next account must see nothing of this one; a loss of the connection
  // before the next login must not tear the new boot down again.
  net.ClearSession();
}

void Login::DisConnect() {
  NetManager& net = NetManager::Instance();
  if (!net.isLogined || isDisConnect) return;
  isDisConnect = true;
  ++teardownCount;
  isReconnect = false;
  engine::Debug::Log("Login.DisConnect: tearing the game down");
  if (fullRestart) {
    // Destroys this object on the way: nothing of it may be touched after.
    fullRestart();
    return;
  }
  CloseSession();
  // Its destruction removes the handlers and the connection listeners.
  engine::DestroyImmediate(GetSceneObject());
}

// ---- account ----

std::string Login::ResultText(int32_t result) {
  switch (result) {
    case LoginResult::AccountEmpty: return "输入账号为空";
    case LoginResult::PasswordEmpty: return "输入密码为空";
    case LoginResult::AccountNotFound: return "账号不存在";
    case LoginResult::AccountExists: return "账号已存在";
    case LoginResult::WrongPassword: return "密码不正确";
    default: return "网络不稳定";
  }
}

void Login::ShowResultTip(const std::string& text) {
  // A result only needs acknowledging: a second button that does what the
  // first does would only ask the player a question that is not there.
  UITipSimple::Instance().ShowTip(true, text, "确定", "", true, nullptr, nullptr);
}

void Login::OnMsgInitRsp(const Bytes& msg) {
  bool ok = true;
  const MsgInitRsp rsp = Decode<MsgInitRsp>(msg, ok);
  engine::Debug::Log("OnMsgInitRsp msgId = 107 len = " + std::to_string(msg.size()) +
                     " playerId = " + std::to_string(rsp.playerId));
  NetManager& net = NetManager::Instance();
  net.playerId = rsp.playerId;
  if (rsp.result != LoginResult::Success) {
    ShowResultTip(ResultText(rsp.result));
    return;
  }
  if (rsp.entry == "1") {
    ZVK::EventManager::Instance().NotifyEvent(EventDefine::LoginRegister, {});
    ShowResultTip("注册成功");
  } else if (rsp.entry == "2") {
    MsgLoginReq req;
    req.playerId = rsp.playerId;
    req.backId = 1;
    req.account = rsp.account;
    req.passwd = rsp.passwd;
    net.SendRecord(req);
  } else {
    ShowResultTip("网络不稳定");
  }
}

void Login::OnMsgLoginRsp(const Bytes& msg) {
  bool ok = true;
  const MsgLoginRsp rsp = Decode<MsgLoginRsp>(msg, ok);
  engine::Debug::Log("OnMsgLoginRsp msgId = 109 len = " + std::to_string(msg.size()) + " result = " +
                     std::to_string(rsp.result) + " isFirstLogin = " + std::to_string(rsp.isFirstLogin) +
                     " roleName = " + rsp.roleName);
  if (rsp.result != LoginResult::Success) {
    ShowResultTip(ResultText(rsp.result));
    return;
  }
  NetManager& net = NetManager::Instance();
  net.isLogined = true;
  lastPingTime = lastPongTime = FrameTime();
  lastPongReal = lastPingReal = NetworkNow();
  net.roleName = rsp.roleName;
  net.isFirstLogin = rsp.isFirstLogin == 1;
  net.headId = rsp.headId;
  if (UIManager* ui = UIManager::Find()) ui->CloseUI(EUIType::Login);
  if (!isReconnect) {
    if (rsp.isFirstLogin == 1) {
      NextStep(9);
    } else if (rsp.isFirstLogin == 0) {
      NextStep(3);
    } else {
      // Neither a first login nor a returning player: no step follows, so
      // no defaults go up over data the server may hold.
      engine::Debug::LogWarning("Login reply with first-login flag " + std::to_string(rsp.isFirstLogin) +
                                "; no login step follows");
    }
  }
  ShowResultTip("登录成功");
}

void Login::OnCreateRoleRsp(const Bytes& msg) {
  bool ok = true;
  const GCCreateRoleRsp rsp = Decode<GCCreateRoleRsp>(msg, ok);
  engine::Debug::Log("OnCreateRoleRsp msgId = 111");
  NetManager::Instance().playerId = rsp.playerId;
}

// ---- download ----

void Login::OnMsgBaseDataRsp(const Bytes& msg) {
  bool ok = true;
  MsgBaseDataRsp rsp = Decode<MsgBaseDataRsp>(msg, ok);
  engine::Debug::Log("OnMsgBaseDataRsp msgId = 8002 count = " + std::to_string(rsp.tempBaseData.size()));
  if (isReconnect || RejectBrokenDownload(ok)) return;
  UserData::Instance().ProcessBaseDataData(rsp.tempBaseData);
  NextStep(4);
}

void Login::OnMsgDetailDataRsp(const Bytes& msg) {
  bool ok = true;
  MsgDetailDataRsp rsp = Decode<MsgDetailDataRsp>(msg, ok);
  engine::Debug::Log("OnMsgDetailDataRsp msgId = 8004 count = " + std::to_string(rsp.tempBaseData.size()));
  if (isReconnect || RejectBrokenDownload(ok)) return;
  UserData::Instance().ProcessDetailData(net::PlainRows(rsp.tempBaseData));
  NextStep(5);
}

void Login::OnMsgItemDataRsp(const Bytes& msg) {
  bool ok = true;
  MsgItemDataRsp rsp = Decode<MsgItemDataRsp>(msg, ok);
  engine::Debug::Log("MsgItemDataRsp： Length = " + std::to_string(msg.size()));
  engine::Debug::Log("装备数据： len = " + std::to_string(rsp.lenArray));
  engine::Debug::Log("OnMsgItemDataRsp msgId = 8006 count = " + std::to_string(rsp.tempBaseData.size()));
  if (isReconnect || RejectBrokenDownload(ok)) return;
  UserData::Instance().ProcessItemDataData(net::PlainRows(rsp.tempBaseData));
  NextStep(6);
}

void Login::OnMsgTaskDataRsp(const Bytes& msg) {
  bool ok = true;
  MsgTaskDataRsp rsp = Decode<MsgTaskDataRsp>(msg, ok);
  engine::Debug::Log("OnMsgTaskDataRsp msgId = 8008 count = " + std::to_string(rsp.tempBaseData.size()));
  if (isReconnect || RejectBrokenDownload(ok)) return;
  UserData::Instance().ProcessTaskDataData(net::PlainRows(rsp.tempBaseData));
  NextStep(7);
}

void Login::OnMsgSceneDataRsp(const Bytes& msg) {
  bool ok = true;
  MsgSceneDataRsp rsp = Decode<MsgSceneDataRsp>(msg, ok);
  engine::Debug::Log("OnMsgSceneDataRsp msgId = 8010 map = " + std::to_string(rsp.map_id) +
                     " count = " + std::to_string(rsp.tempBaseData.size()));
  if (isReconnect || RejectBrokenDownload(ok)) return;
  UserData::Instance().ProcessSceneData(rsp.map_id, net::PlainRows(rsp.tempBaseData));
  NextStep(7);
}

void Login::OnMsgDelectDataRsp(const Bytes& msg) {
  bool ok = true;
  MsgDeleteDataRsp rsp = Decode<MsgDeleteDataRsp>(msg, ok);
  engine::Debug::Log("OnMsgDelectDataRsp msgId = 8012 map = " + std::to_string(rsp.map_id) +
                     " count = " + std::to_string(rsp.tempBaseData.size()));
  if (isReconnect || RejectBrokenDownload(ok)) return;
  UserData::Instance().ProcessDelectData(rsp.map_id, rsp.tempBaseData);
  NextStep(8);
}

void Login::OnMsgNoticeRsp(const Bytes& msg) {
  bool ok = true;
  (void)Decode<MsgNoticeRsp>(msg, ok);
  engine::Debug::Log("OnMsgNoticeRsp msgId = 9006");
  // Only a login that waits between the notice (9) and the player data
  // (18) goes on; at any other time the reply would initialise the player
  // data a second time over a running game.
  if (loginStep != 9 && loginStep != 18) {
    engine::Debug::LogWarning("OnMsgNoticeRsp: ignored at login step " + std::to_string(loginStep));
    return;
  }
  NextStep(18);
}

// ---- profile ----

void Login::OnMsgChangeNameRsp(const Bytes& msg) {
  bool ok = true;
  const MsgChangeNameRsp rsp = Decode<MsgChangeNameRsp>(msg, ok);
  engine::Debug::Log("OnMsgChangeNameRsp msgId = 9002");
  renameAnswered(ok ? rsp.result : -1);
  if (!ok) return;
  if (rsp.result == LoginResult::Success) {
    engine::Debug::Log("改名成功!!!");
    NetManager::Instance().roleName = rsp.roleName;
    ZVK::EventManager::Instance().NotifyEvent(EventDefine::RefreshPlayerName, {});
  } else if (rsp.result == LoginResult::NameUnchanged) {
    engine::Debug::Log("改名未改变，重复了!!!");
  }
}

void Login::OnMsgChangeRoleDescribeRsp(const Bytes& msg) {
  engine::Debug::Log("MsgChangeRoleDescribeRsp msgId = " + std::to_string(ProtoCodeDef::MsgChangeRoleDescribeRsp));
  bool ok = true;
  const MsgChangeRoleDescribeRsp rsp = Decode<MsgChangeRoleDescribeRsp>(msg, ok);
  if (rsp.result == LoginResult::Success) {
    engine::Debug::Log("修改描述成功!!!");
    NetManager::Instance().roleDescribe = rsp.roleDescribe;
    ZVK::EventManager::Instance().NotifyEvent(EventDefine::RefreshPlayerName, {});
  } else if (rsp.result == LoginResult::DescribeUnchanged) {
    engine::Debug::Log("描述未修改，重复了!!!");
  }
}

void Login::OnMsgChangeHeadIdRsp(const Bytes& msg) {
  engine::Debug::Log("OnMsgChangeHeadIdRsp msgId = " + std::to_string(ProtoCodeDef::MsgChangeHeadIdRsp));
  bool ok = true;
  const MsgChangeHeadIdRsp rsp = Decode<MsgChangeHeadIdRsp>(msg, ok);
  if (rsp.result == LoginResult::Success) {
    engine::Debug::Log("改头像ID成功!!!");
    NetManager::Instance().headId = rsp.headId;
    ZVK::EventManager::Instance().NotifyEvent(EventDefine::RefreshPlayerIcon, {});
  } else if (rsp.result == LoginResult::HeadIdUnchanged) {
    engine::Debug::Log("改头像未改变，重复了!!!");
  }
}

void Login::OnMsgClearPlayerRsp(const Bytes& msg) {
  bool ok = true;
  const MsgClearPlayerRsp rsp = Decode<MsgClearPlayerRsp>(msg, ok);
  engine::Debug::Log("result ================ " + std::to_string(rsp.result));
}

void Login::OnMsgPong(const Bytes& msg) {
  engine::Debug::Log("OnMsgPong msgId = 199 len = " + std::to_string(msg.size()));
  lastPongTime = FrameTime();
  lastPongReal = NetworkNow();
}

int64_t Login::GetTimeStamp(bool bflag) {
  const int64_t utcMs = engine::WallClock::NowMilliseconds() - engine::WallClock::LocalOffsetSeconds() * 1000;
  return bflag ? static_cast<int64_t>(std::llround(static_cast<double>(utcMs) / 1000.0)) : utcMs;
}
