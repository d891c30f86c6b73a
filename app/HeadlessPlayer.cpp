/*
 * Plays the player's part in a run without a screen by turning network events into login requests
 * and answering the prompts that would otherwise wait for a person. The listeners set up by the
 * constructor send nothing themselves: they leave an entry code in pendingEntry, and the next
 * Frame sends it. A new account therefore goes "2" (log in), account not found, "1" (register),
 * the LoginRegister event, then "2" again. Frame also confirms the restart tip and, with an
 * account, answers the real-name gate once for each time it waits.
 */
#include "app/HeadlessPlayer.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/device/Log.h"
#include "framework/core/DateTime.h"
#include "framework/core/EventManager.h"
#include "net/client/LuaHelper.h"
#include "net/client/NetManager.h"
#include "net/protocol/AccountMessages.h"
#include "platform/antiaddiction/AntiAddictionSystemManager.h"
#include "ui/panels/UITipSimple.h"

namespace {
constexpr std::uintptr_t kKey = 0x4850;  // listener identity of the stand-in
// Compared with the whole text of the open tip, so a tip worded even slightly differently is left
// for someone else to confirm.
const std::string kRestartPrompt = "更新已完成,请重新启动游戏用户端已启用更新内容。";
}  // namespace

std::optional<DevAccount> DevAccount::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    engine::Debug::LogError("Development account file " + file.string() + " cannot be read");
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  // The last argument turns exceptions off: malformed text comes back as a discarded value, which
  // the next check reports together with valid JSON that is not an object.
  const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    engine::Debug::LogError("Development account file " + file.string() + " is not a JSON object");
    return std::nullopt;
  }
  // A key that is absent or holds something other than a string reads as empty. A file with
  // "password": 1234 is therefore refused below, while a missing realName or idNumber passes here
  // and reaches the gate as an empty string.
  auto str = [&](const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  DevAccount a{str("account"), str("password"), str("realName"), str("idNumber")};
  if (a.account.empty() || a.password.empty()) {
    engine::Debug::LogError("Development account file " + file.string() + " needs \"account\" and \"password\"");
    return std::nullopt;
  }
  return a;
}

// The result has three meanings: nullopt refuses the run's arguments, an empty path means no
// account file is used, and any other path is the file to load. A given path is returned without
// checking that it exists; Load reports one it cannot read.
std::optional<std::filesystem::path> DevAccount::FileToUse(const std::filesystem::path& given,
                                                           const std::filesystem::path& persistent, bool developer) {
  if (!developer) {
    if (!given.empty()) {
      engine::Debug::LogError("A development account file (" + given.string() +
                              ") is used only with the developer tools (--developer)");
      return std::nullopt;
    }
    // With an error code, a folder that cannot be examined counts as having no file instead of
    // throwing.
    std::error_code ec;
    if (std::filesystem::exists(persistent / "dev-account.json", ec))
      engine::Debug::Log("dev-account.json is left unread without the developer tools: the account screen logs in");
    return std::filesystem::path();
  }
  if (!given.empty()) return given;
  std::error_code ec;
  if (std::filesystem::exists(persistent / "dev-account.json", ec)) return persistent / "dev-account.json";
  return std::filesystem::path();
}

// Moving the value out of the optional leaves it engaged, so has_value() still tells whether an
// account was passed, even though dev is initialized first.
HeadlessPlayer::HeadlessPlayer(std::optional<DevAccount> account)
    : dev(account ? std::move(*account) : DevAccount{}), hasAccount(account.has_value()) {
  NetManager::Instance().AddEventListener(
      NetManager::NetEvent::ConnectSucc,
      NetManager::NetEventListener::Keyed(this, kKey, [this](const std::string& e) { OnConnected(e); }));
  LuaHelper::AddMsgListener(ProtoCodeDef::MsgInitRsp, SocketDispatcher::OnActionHandler::Keyed(
                                                          this, kKey, [this](const std::vector<uint8_t>& b) { OnInitRsp(b); }));
  // The account screen goes back to its login panel after a registration.
  ZVK::EventManager::Instance().AddEventListener(
      EventDefine::LoginRegister, ZVK::EventManager::EventDelegate::Keyed(this, kKey, [this](const ZVK::EventArgs&) {
        if (hasAccount) pendingEntry = "2";
      }));
}

HeadlessPlayer::~HeadlessPlayer() {
  // Removal passes fresh, empty handlers, so a listener is recognised by the pair of this and kKey
  // and not by its function. Both must match what the constructor used. The handlers capture this,
  // so they must not outlive the object.
  auto noop = [](const std::string&) {};
  NetManager::Instance().RemoveEventListener(NetManager::NetEvent::ConnectSucc,
                                             NetManager::NetEventListener::Keyed(this, kKey, noop));
  LuaHelper::RemoveMsgListener(ProtoCodeDef::MsgInitRsp,
                               SocketDispatcher::OnActionHandler::Keyed(this, kKey, [](const std::vector<uint8_t>&) {}));
  ZVK::EventManager::Instance().RemoveEventListener(
      EventDefine::LoginRegister, ZVK::EventManager::EventDelegate::Keyed(this, kKey, [](const ZVK::EventArgs&) {}));
}

void HeadlessPlayer::OnConnected(const std::string&) {
  // This runs on every connection, a reconnect included; gaveUp keeps a refused account from being
  // offered again each time.
  if (hasAccount && !gaveUp) pendingEntry = "2";
}

void HeadlessPlayer::OnInitRsp(const std::vector<uint8_t>& body) {
  if (!hasAccount) return;
  const MsgInitRsp rsp = MsgInitRsp::GetProto(body);
  // Only a login answer may lead to a registration. If a request with entry "1" also came back as
  // account not found, it would fall to the refusal below, so the two requests cannot chase each
  // other.
  if (rsp.entry == "2" && rsp.result == LoginResult::AccountNotFound) {
    engine::Debug::Log("Development account \"" + dev.account + "\" is new here: registering it");
    pendingEntry = "1";
  } else if (rsp.result != LoginResult::Success) {
    engine::Debug::LogError("The server refused the development account (result " + std::to_string(rsp.result) + ")");
    gaveUp = true;
  } else if (rsp.entry == "1") {
    ++registrations;
  }
}

void HeadlessPlayer::SendInit(const std::string& entry) {
  MsgInitReq req;
  req.entry = entry;
  req.account = dev.account;
  req.passwd = dev.password;
  req.channelId = "9000";
  req.stime = ZVK::DateTime::Now().ToString();
  req.flag = "1";
  // Counts only requests that the network manager reports as sent.
  if (NetManager::Instance().SendRecord(req)) ++initRequestsSent;
}

void HeadlessPlayer::Frame() {
  if (!pendingEntry.empty()) {
    // The entry is taken and the member emptied before sending, so an entry queued by a handler
    // during the send is kept for the next frame. The explicit clear is needed because a
    // moved-from string has no guaranteed content.
    const std::string entry = std::move(pendingEntry);
    pendingEntry.clear();
    // An entry that finds no connection, or a player already logged in, is dropped and not
    // retried; the next ConnectSucc queues a new one.
    if (NetManager::Instance().IsConnected() && !NetManager::Instance().isLogined) SendInit(entry);
  }

  UITipSimple& tip = UITipSimple::Instance();
  // A confirmed tip can stay open while it closes, so the closing check keeps it from being
  // confirmed and counted again on later frames.
  if (tip.GetView().open && !tip.IsClosing() && tip.GetView().text == kRestartPrompt) {
    ++restartsConfirmed;
    tip.TipConfirm();
  }

  if (!hasAccount) return;
  AntiAddictionSystemManager* gate =
      AntiAddictionSystemManager::HasInstance() ? AntiAddictionSystemManager::Instance() : nullptr;
  if (!gate || !gate->IsWaitingAtGate()) {
    // Leaving the gate re-arms the answer, so a later wait at the gate is answered afresh.
    answeredGate = false;
    return;
  }
  if (answeredGate) return;
  // Set before the outcome is known: a rejected identity is submitted once, not on every frame
  // that the gate stays up.
  answeredGate = true;
  // The first-play notice, its "go to the real-name entry" button, the entry.
  if (gate->CheckFirst()) gate->SetFirstMark();
  // The lock-out is asked about only after the identity passes, and Skip is reached only when it
  // passed and no lock-out applies.
  const TipsEventType kind = gate->SubmitRealName(dev.realName, dev.idNumber);
  ++gateAnswers;
  if (kind != TipsEventType::VerifyPassAdult && kind != TipsEventType::VerifyPassChild) {
    engine::Debug::LogError("The development identity did not pass the real-name check; the gate stays closed");
  } else if (const std::optional<TipsEventType> lock = gate->LockOut()) {
    // The screen offers only 退出游戏 here: the stand-in does not walk past it.
    engine::Debug::LogWarning(std::string("The development identity is locked out (") + TipsEventTypeName(*lock) +
                              "); the gate stays closed");
    lockedOut = true;
  } else {
    gate->Skip();
  }
}
