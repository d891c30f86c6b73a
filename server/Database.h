#pragma once
// The server's storage: accounts, the six kinds of saved data, chat history
// and friend relations, in one SQLite file (WAL). Every save is one
// transaction, committed when it arrives. SQL only with bound parameters.
// Used from the server's one logic thread (the log's copy runs on a thread of
// its own, through a second connection). One server per file: a second
// Database on a file in use throws.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/protocol/SaveDataMessages.h"

struct sqlite3;
struct sqlite3_stmt;

namespace server {

class LogCopier;

using IntIntRows = std::vector<std::pair<int32_t, int32_t>>;
using StrStrRows = std::vector<std::pair<std::string, std::string>>;
using IntStrRows = std::vector<std::pair<int32_t, std::string>>;

struct Account {
  int64_t playerId = 0;
  std::string passHash;
};

struct Profile {
  int64_t playerId = 0;
  std::string account;
  std::string roleName;
  std::string roleDescribe;
  int32_t headId = 0;
  int64_t lastLogout = 0;
  int64_t lastLogin = 0;  // 0: never logged in
};

struct ChatRow {
  int32_t time = 0;
  int16_t channel = 0;
  int16_t chattype = 0;
  int32_t index = 0;
  uint16_t count = 0;
  std::string message;
  int64_t fromId = 0;
  int64_t toId = 0;
  std::string fromName;
  int32_t fromHead = 0;
  int32_t fromLevel = 0;
};

// Limits that keep every reply inside one frame and every table bounded.
struct StoreLimits {
  size_t maxReplyBody = (1u << 20) - 18;  // a download reply must fit one frame
  int maxMapsPerKind = 64;                // distinct map ids of scene or deleted data
  int maxFriends = 200;
  int maxBlocked = 200;
  int maxPendingRequests = 100;
  // A friend request nobody answered lapses after this long (0: never).
  int64_t requestLifeSeconds = 14 * 24 * 3600;
  int worldHistoryKept = 200;
  int privateHistoryKeptPerPair = 200;
  // The file stops growing at this many pages (0: no limit): a full disk, for tests.
  int64_t maxPages = 0;
};

enum class SaveKind { Base, Detail, Item, Task, Scene, Deleted };

class Database {
 public:
  // Opens (creating when missing) the file; throws std::runtime_error on failure.
  explicit Database(const std::string& path, StoreLimits limits = {});
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  const StoreLimits& limits() const { return limits_; }

  // ---- accounts and profiles ----
  std::optional<Account> FindAccount(std::string_view account);
  // The new player's id; nullopt when the account name is taken.
  std::optional<int64_t> CreateAccount(std::string_view account, std::string_view passHash, int64_t now);
  std::optional<Profile> GetProfile(int64_t playerId);
  // The holder of the name, or of a name that is the same folded (see net/protocol/RoleName.h).
  std::optional<int64_t> FindByName(std::string_view roleName);
  bool Exists(int64_t playerId);
  // False when another player holds the name, or one the same folded.
  bool SetRoleName(int64_t playerId, std::string_view name);
  void SetHeadId(int64_t playerId, int32_t headId);
  void SetDescribe(int64_t playerId, std::string_view text);
  void SetLastLogin(int64_t playerId, int64_t now);
  void SetLastLogout(int64_t playerId, int64_t now);
  // The hosts (see HostKey) a player has logged in from, the latest few.
  bool KnownHost(int64_t playerId, std::string_view host);
  void NoteHost(int64_t playerId, std::string_view host, int64_t now);
  static constexpr int kKnownHostsKept = 16;
  // Base value 100 (the level), 1 when none is stored.
  int32_t Level(int64_t playerId);

  // ---- saved data ----
  bool HasBaseData(int64_t playerId);
  IntIntRows BaseData(int64_t playerId);
  StrStrRows DetailData(int64_t playerId);
  IntStrRows ItemData(int64_t playerId);
  IntStrRows TaskData(int64_t playerId);
  IntStrRows SceneData(int64_t playerId, int32_t mapId);
  std::vector<int32_t> DeletedData(int64_t playerId, int32_t mapId);

  // Each applies one upload in one transaction. An empty text deletes its
  // key; deleted ids are appended (an id already held is kept once). An upload
  // that would make the kind's reply too large for a frame, or add a map past
  // the limit, is refused whole: false, nothing changed, `why` says why.
  bool SaveBase(int64_t playerId, const IntIntRows& rows, std::string* why);
  bool SaveDetail(int64_t playerId, const StrTextTable& rows, std::string* why);
  bool SaveItem(int64_t playerId, const IntTextTable& rows, std::string* why);
  bool SaveTask(int64_t playerId, const IntTextTable& rows, std::string* why);
  bool SaveScene(int64_t playerId, int32_t mapId, const IntTextTable& rows, std::string* why);
  bool SaveDeleted(int64_t playerId, int32_t mapId, const std::vector<int32_t>& ids, std::string* why);
  // Wipes the six kinds of the player (the account, profile and friends stay).
  void ClearPlayerData(int64_t playerId);

  // ---- chat ----
  void AddChat(const ChatRow& row);
  // Oldest first.
  std::vector<ChatRow> WorldHistory(int limit);
  std::vector<ChatRow> PrivateHistory(int64_t playerId, int limit);

  // ---- friends ----
  bool AreFriends(int64_t a, int64_t b);
  int FriendCount(int64_t a);
  void AddFriendship(int64_t a, int64_t b, int64_t now);
  void RemoveFriendship(int64_t a, int64_t b);
  std::vector<int64_t> Friends(int64_t a);
  bool HasRequest(int64_t from, int64_t to);
  int PendingCount(int64_t to);
  void AddRequest(int64_t from, int64_t to, int64_t now);
  void RemoveRequest(int64_t from, int64_t to);
  // Drops the requests to that player made before the time.
  void RemoveRequestsBefore(int64_t to, int64_t before);
  std::vector<int64_t> RequestsTo(int64_t to, int limit);
  bool IsBlocked(int64_t owner, int64_t target);
  int BlockedCount(int64_t owner);
  void Block(int64_t owner, int64_t target, int64_t now);
  void Unblock(int64_t owner, int64_t target);
  std::vector<int64_t> Blocked(int64_t owner);
  // Players who are not `me`, not friends, not blocked either way and with no
  // request either way, most recent login first.
  std::vector<int64_t> RecommendCandidates(int64_t me, int limit);

  // ---- the write-ahead log ----
  // Commits only append to the log; copying it back into the file (and the
  // two syncs that takes, tens of ms on a busy disk) happens when the server
  // asks, on a thread and a connection of its own, so no commit waits on it.
  // The log starts over at the first commit after a copy that took all of it.
  size_t LogPages() const { return logPages_.load(); }
  // Starts a copy on the copying thread and returns at once; false when one
  // is under way, nothing was committed since the last whole copy, or the
  // database is in memory.
  bool CopyLogAside();
  // What the server calls now and then: starts a copy aside once the log is
  // `kLogPagesWhenQuiet` long and the server `quiet`, or `kLogPagesWhenBusy`
  // anyway. Past `kLogPagesAnyway` (commits never paused long enough for a
  // copy aside to catch up, so the log never started over) it holds writes
  // back, once a copy under way has ended, while one copy aside takes the
  // whole log and starts it over: that copy waits on the disk, and this
  // thread does not.
  void KeepLogShort(bool quiet);
  // Writes are held back for the copy: the server handles no request that
  // writes until a later KeepLogShort lets them go. Login and logout times
  // asked for meanwhile are kept and written then.
  bool WritesHeld() const { return holding_; }
  static constexpr size_t kLogPagesWhenQuiet = 256;
  static constexpr size_t kLogPagesWhenBusy = 1024;
  static constexpr size_t kLogPagesAnyway = 8192;
  bool CopyingLog() const;
  void AwaitLogCopy();
  // Copies on this thread, through the serving connection: what the copying
  // thread has not copied yet. False when it could not (the copying thread
  // holds the copy, or a log line says why).
  bool Checkpoint();

 private:
  class Stmt;
  Stmt& Prepare(const char* sql);
  void Exec(const char* sql);
  // Runs `work` after BEGIN IMMEDIATE (work ends it with COMMIT or Commit());
  // rolls back and rethrows when it throws.
  template <class F>
  auto InTransaction(F&& work);
  bool Commit(const char* kind, bool ok, std::string* why);
  bool CheckReplySize(const char* countSql, int64_t playerId, std::optional<int32_t> mapId, size_t fixed,
                      size_t perRow, std::string* why);
  bool CheckMapCount(const char* table, int64_t playerId, int32_t mapId, std::string* why);
  template <class Rows>
  bool SaveStringKind(const char* kind, const char* upsert, const char* del, const char* countSql, int64_t playerId,
                      std::optional<int32_t> mapId, const Rows& rows, size_t perRow, std::string* why);

  void CloseLock();
  std::optional<int64_t> FindByKey(std::string_view nameKey);
  // Gives every player a folded name key (an older database first gets the column).
  void AddNameKeys();
  // Throws, naming them, when a table lacks columns this server uses.
  void CheckColumns(const std::string& path);

  int lockFd_ = -1;  // the one-server lock on the file
  sqlite3* db_ = nullptr;
  StoreLimits limits_;
  // Frames in the log, after the last commit of either connection.
  std::atomic<size_t> logPages_{0};
  std::map<const char*, std::unique_ptr<Stmt>> stmts_;
  std::unique_ptr<LogCopier> copier_;
  bool holding_ = false;
  bool wholeCopyStarted_ = false;
  std::chrono::steady_clock::time_point heldSince_{};
  // Per player, the login and logout times (0: none) asked for while held.
  std::map<int64_t, std::pair<int64_t, int64_t>> heldTimes_;
};

}  // namespace server
