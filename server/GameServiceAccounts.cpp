// Registration, login and logout.
#include "server/ServiceInternal.h"

#include <algorithm>

namespace server {

using namespace svc;

std::optional<Deferred> GameService::OnInit(Peer& peer, const net::Frame& f) {
  MsgInitReq req;
  if (!Decode(f, req)) {
    Error(peer, ErrorCode::MalformedBody, f.msgId);
    return std::nullopt;
  }
  MsgInitRsp rsp;
  rsp.entry = req.entry;
  rsp.account = req.account;
  auto answer = [this, &peer, rsp](int32_t result) mutable {
    rsp.result = result;
    Reply(peer, rsp);
  };
  if (req.account.empty()) {
    answer(LoginResult::AccountEmpty);
    return std::nullopt;
  }
  if (req.passwd.empty()) {
    answer(LoginResult::PasswordEmpty);
    return std::nullopt;
  }
  if (req.account.size() > TextLimits::Account || req.passwd.size() > TextLimits::Password ||
      (req.entry != "1" && req.entry != "2")) {
    answer(ServerResult::Failed);
    return std::nullopt;
  }

  if (req.entry == "1") {
    if (db_.FindAccount(req.account)) {
      answer(LoginResult::AccountExists);
      return std::nullopt;
    }
    if (!registrations_.Take(peer.address)) {
      registrationRefusals_.Note("Registration refused from " + peer.address + ": too many from that address");
      answer(ServerResult::Failed);
      return std::nullopt;
    }
    const ScryptCost cost = cfg_.cost;
    Peer* p = &peer;
    return Deferred{[this, p, rsp, cost, account = req.account, password = req.passwd]() mutable {
      std::string hash = HashPassword(password, cost);
      return std::function<void()>([this, p, rsp, account, hash]() mutable {
        try {
          if (hash.empty()) {
            engine::Debug::LogError("Password hashing failed for a registration");
            rsp.result = ServerResult::Failed;
          } else if (const auto id = db_.CreateAccount(account, hash, Now())) {
            Info("Registered player " + std::to_string(*id));
            rsp.playerId = *id;
            rsp.result = LoginResult::Success;
          } else {
            rsp.result = LoginResult::AccountExists;  // taken while we were hashing
          }
        } catch (const std::exception& e) {
          engine::Debug::LogError(std::string("Registration failed: ") + e.what());
          rsp.result = ServerResult::Failed;
        }
        Reply(*p, rsp);
      });
    }, false, {}, true};
  }

  // A password check: its turn comes from the throttle, and every outcome is
  // counted there. A name with no account counts against its address only, so
  // a spray of made-up names cannot crowd real accounts out of the throttle.
  const auto account = db_.FindAccount(req.account);
  const std::string throttled = account ? req.account : std::string();
  const auto now = std::chrono::steady_clock::now();
  // Only a host that has logged in to the account before checks at its own
  // pace; every other shares the account's, however many there are.
  const bool known = account && db_.KnownHost(account->playerId, peer.address);
  const std::optional<std::chrono::steady_clock::duration> wait =
      throttle_.Admit(throttled, peer.address, now, known);
  if (!wait) {
    loginRefusals_.Note("Login refused from " + peer.address +
                        ": too many failed attempts for that account or address");
    answer(ServerResult::Failed);
    return std::nullopt;
  }
  const auto delay = std::chrono::ceil<std::chrono::milliseconds>(*wait);
  Peer* p = &peer;
  if (!account) {
    auto notFound = [this, p, rsp]() mutable {
      throttle_.Failed(std::string(), p->address, std::chrono::steady_clock::now());
      // The typed name is not logged: people type passwords into it.
      unknownNames_.Note("Login failed from " + p->address + ": no such account");
      rsp.result = LoginResult::AccountNotFound;
      Reply(*p, rsp);
    };
    if (delay.count() == 0) {
      notFound();
      return std::nullopt;
    }
    return Deferred{[then = std::move(notFound)]() mutable { return std::function<void()>(std::move(then)); }, true,
                    delay};
  }
  return Deferred{[this, p, rsp, name = req.account, stored = account->passHash, id = account->playerId,
                   password = req.passwd]() mutable {
    const bool ok = VerifyPassword(password, stored);
    return std::function<void()>([this, p, rsp, ok, id, name]() mutable {
      if (!ok) {
        const int inARow = throttle_.Failed(name, p->address, std::chrono::steady_clock::now());
        Warn("Login failed for player " + std::to_string(id) + " from " + p->address + ": wrong password (" +
             std::to_string(inARow) + " in a row)");
        rsp.result = LoginResult::WrongPassword;
        Reply(*p, rsp);
        return;
      }
      throttle_.Succeeded(name, p->address);
      // The password never comes back: the client returns this ticket in its login request.
      p->ticket = NewTicket();
      p->ticketPlayer = id;
      p->ticketExpiry = std::chrono::steady_clock::now() + cfg_.ticketLife;
      rsp.playerId = id;
      rsp.passwd = p->ticket;
      rsp.result = p->ticket.empty() ? ServerResult::Failed : LoginResult::Success;
      Reply(*p, rsp);
    });
  }, true, delay};
}

void GameService::OnLogin(Peer& peer, const net::Frame& f) {
  MsgLoginReq req;
  MsgLoginRsp rsp;
  if (!Decode(f, req)) {
    Error(peer, ErrorCode::MalformedBody, f.msgId);
    return;
  }
  const bool valid = !peer.ticket.empty() && SameSecret(req.passwd, peer.ticket) && req.playerId == peer.ticketPlayer &&
                     std::chrono::steady_clock::now() < peer.ticketExpiry;
  peer.ticket.clear();  // one use, right or wrong
  if (!valid) {
    Warn("Login failed for player " + std::to_string(req.playerId) + " from " + peer.address +
         ": no valid ticket for it on this connection");
    rsp.result = LoginResult::WrongPassword;
    Reply(peer, rsp);
    return;
  }
  const auto profile = db_.GetProfile(req.playerId);
  if (!profile) {
    rsp.result = LoginResult::AccountNotFound;
    Reply(peer, rsp);
    return;
  }
  Peer* older = Online(req.playerId);
  if (older == &peer) older = nullptr;
  // The cap counts this connection unless it is logged in already, or takes
  // the place of the same player's connection from this address.
  const bool adds = peer.playerId == 0 && !(older && older->address == peer.address);
  if (adds && OnlineAt(peer.address) >= cfg_.maxPlayersPerAddress) {
    playerCapRefusals_.Note("Login refused from " + peer.address + ": " + std::to_string(OnlineAt(peer.address)) +
                            " players logged in from that address already");
    rsp.result = ServerResult::Failed;
    Reply(peer, rsp);
    return;
  }
  const size_t kept = cfg_.keptForReturning.value_or(cfg_.maxPlayers / 4);
  const size_t newcomersCap = cfg_.maxPlayers - std::min(kept, cfg_.maxPlayers);
  if (adds && cfg_.maxPlayers > 0 && profile->lastLogin == 0 && OnlineCount() >= newcomersCap) {
    playerCapRefusals_.Note("Login refused from " + peer.address + ": " + std::to_string(OnlineCount()) +
                            " players logged in, the rest is kept for players who have been here before");
    rsp.result = ServerResult::Failed;
    Reply(peer, rsp);
    return;
  }
  if (peer.playerId != 0 && peer.playerId != req.playerId) OnClosed(peer);  // switching players on one connection
  if (older) {
    Info("Player " + std::to_string(req.playerId) + " logged in again; kicking " + Who(*older));
    CountOnline(*older, -1);
    older->playerId = 0;
    older->Kick();
  }
  if (peer.playerId == 0) CountOnline(peer, +1);
  peer.playerId = req.playerId;
  online_[req.playerId] = &peer;
  Info("Player " + std::to_string(req.playerId) + " logged in on " + Who(peer));

  rsp.result = LoginResult::Success;
  rsp.isFirstLogin = db_.HasBaseData(req.playerId) ? 0 : 1;
  rsp.nowtime = static_cast<int32_t>(Now());
  rsp.roleName = profile->roleName;
  rsp.level = db_.Level(req.playerId);
  rsp.headId = profile->headId;
  Reply(peer, rsp);
  if (!older) TellFriendsOnline(req.playerId);
  // The commit after the reply: the player does not wait on the disk write,
  // and nothing else runs on this thread before it is done.
  db_.SetLastLogin(req.playerId, Now());
  db_.NoteHost(req.playerId, peer.address, Now());
}

void GameService::OnClosed(Peer& peer) {
  if (peer.playerId == 0) return;
  CountOnline(peer, -1);
  auto it = online_.find(peer.playerId);
  if (it != online_.end() && it->second == &peer) {
    online_.erase(it);
    try {
      db_.SetLastLogout(peer.playerId, Now());
      TellFriendsOnline(peer.playerId);
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("Recording a logout failed: ") + e.what());
    }
  }
  peer.playerId = 0;
}

}  // namespace server
