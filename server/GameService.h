#pragma once
// What the game server answers: accounts and login, the six kinds of saved
// data, profile changes, chat and friends. Runs on the server's one logic
// thread; only password hashing leaves it (as deferred work).
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "net/protocol/FrameReader.h"
#include "net/protocol/FriendMessages.h"
#include "server/Database.h"
#include "server/LoginThrottle.h"
#include "server/PasswordHash.h"
#include "server/RefusalLog.h"

namespace server {

using Bytes = std::vector<uint8_t>;

// One connection, as the service sees it.
class Peer {
 public:
  virtual ~Peer() = default;
  virtual void Send(Bytes frame) = 0;
  // Sends the kick notice, then closes once everything queued has left.
  virtual void Kick() = 0;
  // Handles nothing more of the peer, and closes once its replies have left.
  virtual void CloseAfterReplies(const std::string& why) = 0;

  uint64_t id = 0;
  std::string address;   // the peer's IP address, as text
  int64_t playerId = 0;  // 0 until a login succeeds
  size_t framesSent = 0;
  // The one-time login ticket a successful init handed out.
  std::string ticket;
  int64_t ticketPlayer = 0;
  std::chrono::steady_clock::time_point ticketExpiry{};
};

// Work for the hash threads. It returns what to do back on the logic thread;
// the peer's next frame waits until that has run. Urgent work (checking a
// password at login) goes ahead of the rest (hashing a new account's
// password), so a burst of registrations does not hold logins back. A delay
// holds the work back first (a throttled password check). What it returns
// to do waits while writes are held for the log's copy only if it writes (a
// new account): a password check writes nothing, so logins go on meanwhile.
struct Deferred {
  std::function<std::function<void()>()> work;
  bool urgent = false;
  std::chrono::milliseconds delay{0};
  bool writes = false;
};

struct ServiceConfig {
  ScryptCost cost;  // for new passwords; a stored hash keeps its own
  std::vector<std::string> notices;  // the texts of the notice reply
  std::chrono::seconds ticketLife{120};
  ThrottleConfig throttle;
  // Players logged in at once from one address, and accounts one address may
  // register a minute: one host cannot fill the server with its own players.
  size_t maxPlayersPerAddress = 128;
  int registrationsPerMinute = 20;
  // Players logged in at once (0: no cap), and how many of those places only
  // accounts that have logged in before may take: a flood of new accounts
  // from many addresses cannot fill the server.
  size_t maxPlayers = 0;
  std::optional<size_t> keptForReturning;  // unset: a quarter of maxPlayers
  // Chat lines one player may send: a burst, then one every so often.
  int chatBurst = 10;
  std::chrono::milliseconds chatLineEvery{2000};
  // Friend requests one player may send: a burst, then one every so often.
  int friendRequestBurst = 20;
  std::chrono::milliseconds friendRequestEvery{30000};
  // The clear-saves request (9011) is answered only on a developer's server:
  // it also wipes the play-time record that limits a minor's day.
  bool developer = false;
};

// Codes of the error record (104) the server sends for a request it cannot answer
// otherwise; m_param carries the request's id.
struct ErrorCode {
  static constexpr int32_t NotLoggedIn = 1;
  static constexpr int32_t UnknownMessage = 2;
  static constexpr int32_t MalformedBody = 3;
  static constexpr int32_t ServerFailure = 4;
  // An upload the server could not store (its disk is full, say): nothing
  // after it on the connection is handled and the connection closes, so the
  // client keeps it and sends it again.
  static constexpr int32_t SaveFailed = 5;
  // An upload refused for good (its kind's reply would outgrow a frame, too
  // many maps): sending it again would not help.
  static constexpr int32_t SaveRefused = 6;
  // A friend request not passed on: the other player's inbox is full, or the
  // asker has sent too many too fast.
  static constexpr int32_t FriendInboxFull = 7;
  static constexpr int32_t FriendRequestsTooFast = 8;
};

// Results of replies beyond the protocol's own codes.
struct ServerResult {
  static constexpr int32_t Failed = 0;  // init/login: input over a length limit, unknown entry, throttled
  static constexpr int32_t NameInvalid = 30001;  // empty, too long, or characters the client would have stripped
  static constexpr int32_t NameTaken = 30002;
  static constexpr int32_t HeadIdInvalid = 30007;
  static constexpr int32_t DescribeTooLong = 30008;
  // Chat replies.
  static constexpr uint32_t ChatOk = 1;
  static constexpr uint32_t ChatBadChannel = 2;
  static constexpr uint32_t ChatTooLong = 3;
  static constexpr uint32_t ChatNoSuchPlayer = 4;
  static constexpr uint32_t ChatBlocked = 5;
  static constexpr uint32_t ChatTooFast = 6;    // past the player's line rate
  static constexpr uint32_t ChatNotFriends = 7;  // private lines and gifts go between friends only
};

struct TextLimits {
  static constexpr size_t Account = 64;
  static constexpr size_t Password = 256;
  static constexpr size_t RoleName = 64;
  static constexpr size_t Describe = 512;
  static constexpr size_t Chat = 1024;
  // A chat line's characters: the client caps what a player types at the same.
  static constexpr size_t ChatChars = 100;
  static constexpr int WorldHistoryReply = 100;
  static constexpr int PrivateHistoryReply = 200;
  static constexpr int Recommendations = 10;
  static constexpr size_t AnswerIds = 100;
};

// A burst, then one every so often, per player. Each take moves the player's
// "full again" time one interval on; a take that would move it past a burst
// ahead of now is refused.
class PacePerPlayer {
 public:
  using Clock = std::chrono::steady_clock;
  bool Take(int64_t player, Clock::duration every, int burst, Clock::time_point now);

 private:
  std::unordered_map<int64_t, Clock::time_point> fullAt_;
};

class GameService {
 public:
  GameService(Database& db, ServiceConfig cfg);

  // Handles one frame of the peer. Every request gets exactly one reply, in
  // order; uploads and the heartbeat answer get none.
  std::optional<Deferred> Handle(Peer& peer, const net::Frame& frame);
  void OnClosed(Peer& peer);

  size_t OnlineCount() const { return online_.size(); }
  size_t OnlineAt(const std::string& address) const;

 private:
  template <class R>
  void Reply(Peer& peer, const R& rec);
  void Error(Peer& peer, int32_t code, uint16_t msgId);

  std::optional<Deferred> OnInit(Peer& peer, const net::Frame& f);
  void OnLogin(Peer& peer, const net::Frame& f);
  void HandleLoggedIn(Peer& peer, const net::Frame& f);
  void OnSave(Peer& peer, const net::Frame& f);
  void OnDownload(Peer& peer, const net::Frame& f);
  void OnProfile(Peer& peer, const net::Frame& f);
  void OnChat(Peer& peer, const net::Frame& f);
  void OnChatHistory(Peer& peer);
  bool TakeChatLine(int64_t player);
  void OnFriend(Peer& peer, const net::Frame& f);

  void AddFriend(Peer& peer, int64_t target);
  void AnswerRequests(Peer& peer, uint16_t agree, const std::vector<int64_t>& ids);
  void BlockPlayer(Peer& peer, int64_t target);
  void RemoveFriend(Peer& peer, int64_t target);
  // Both sides hear of a friendship just made.
  void TellNewFriends(Peer& peer, int64_t other);
  // The player's friends who are online hear that it logged in or out.
  void TellFriendsOnline(int64_t playerId);
  void DropExpiredRequests(int64_t to);

  PlayerFriend Record(int64_t playerId);
  Peer* Online(int64_t playerId);
  void CountOnline(const Peer& peer, int step);
  template <class R>
  void Push(int64_t playerId, const R& rec);
  static int64_t Now();

  Database& db_;
  ServiceConfig cfg_;
  LoginThrottle throttle_;
  AddressRate registrations_;
  // Per player: when its chat and friend request allowances are full again.
  PacePerPlayer chatPace_;
  PacePerPlayer requestPace_;
  std::unordered_map<int64_t, Peer*> online_;
  std::unordered_map<std::string, size_t> onlineAt_;  // players logged in, per address
  RefusalLog loginRefusals_;
  RefusalLog registrationRefusals_;
  RefusalLog playerCapRefusals_;
  // A spray of made-up names is answered one by one, but logged as a sum.
  RefusalLog unknownNames_{"failed"};
};

}  // namespace server
