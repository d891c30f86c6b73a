#include "server/Database.h"

#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>
#include <type_traits>

namespace server {

class Database::Stmt {
 public:
  Stmt(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s_, nullptr) != SQLITE_OK)
      throw std::runtime_error(std::string("SQL prepare failed: ") + sqlite3_errmsg(db));
  }
  ~Stmt() { sqlite3_finalize(s_); }

  Stmt& Bind(int i, int64_t v) {
    Check(sqlite3_bind_int64(s_, i, v));
    return *this;
  }
  Stmt& Bind(int i, std::string_view v) {
    Check(sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
    return *this;
  }
  // True while rows come; false when done. Throws on an error.
  bool Step() {
    const int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw std::runtime_error(std::string("SQL step failed: ") + sqlite3_errmsg(db_));
  }
  int64_t Int(int col) { return sqlite3_column_int64(s_, col); }
  std::string Text(int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
    const int n = sqlite3_column_bytes(s_, col);
    return p ? std::string(p, static_cast<size_t>(n)) : std::string();
  }
  void Reset() {
    sqlite3_reset(s_);
    sqlite3_clear_bindings(s_);
  }

 private:
  void Check(int rc) {
    if (rc != SQLITE_OK) throw std::runtime_error(std::string("SQL bind failed: ") + sqlite3_errmsg(db_));
  }
  sqlite3* db_;
  sqlite3_stmt* s_ = nullptr;
};

namespace {

// Resets a statement when the scope ends, however it ends.
template <class S>
struct ResetOnExit {
  S& s;
  ~ResetOnExit() { s.Reset(); }
};
template <class S>
ResetOnExit<S> ResetLater(S& s) {
  return ResetOnExit<S>{s};
}

// Binds the arguments to ?1, ?2, ... in order.
template <class S, class... A>
void BindAll(S& q, const A&... args) {
  int i = 1;
  (q.Bind(i++, args), ...);
}

// Runs a statement that gives no rows.
template <class S, class... A>
void RunOnce(S& q, const A&... args) {
  auto reset = ResetLater(q);
  BindAll(q, args...);
  q.Step();
}

// True when the statement gives a row.
template <class S, class... A>
bool HasRow(S& q, const A&... args) {
  auto reset = ResetLater(q);
  BindAll(q, args...);
  return q.Step();
}

// The first column of the one row a COUNT gives.
template <class S, class... A>
int CountOf(S& q, const A&... args) {
  auto reset = ResetLater(q);
  BindAll(q, args...);
  q.Step();
  return static_cast<int>(q.Int(0));
}

// `read` of every row, in order.
template <class Out, class S, class Read, class... A>
Out Collect(S& q, Read read, const A&... args) {
  auto reset = ResetLater(q);
  BindAll(q, args...);
  Out out;
  while (q.Step()) out.push_back(read(q));
  return out;
}

const auto kFirstInt = [](auto& q) { return q.Int(0); };
const auto kIntText = [](auto& q) { return std::pair{static_cast<int32_t>(q.Int(0)), q.Text(1)}; };

const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players(
  player_id     INTEGER PRIMARY KEY AUTOINCREMENT,
  account       TEXT NOT NULL UNIQUE,
  pass_hash     TEXT NOT NULL,
  role_name     TEXT UNIQUE,
  role_describe TEXT NOT NULL DEFAULT '',
  head_id       INTEGER NOT NULL DEFAULT 0,
  created_at    INTEGER NOT NULL,
  last_login    INTEGER NOT NULL DEFAULT 0,
  last_logout   INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS players_last_login ON players(last_login);

CREATE TABLE IF NOT EXISTS base_data(
  player_id INTEGER NOT NULL, k INTEGER NOT NULL, v INTEGER NOT NULL, PRIMARY KEY(player_id, k));
CREATE TABLE IF NOT EXISTS detail_data(
  player_id INTEGER NOT NULL, k TEXT NOT NULL, v TEXT NOT NULL, PRIMARY KEY(player_id, k));
CREATE TABLE IF NOT EXISTS item_data(
  player_id INTEGER NOT NULL, k INTEGER NOT NULL, v TEXT NOT NULL, PRIMARY KEY(player_id, k));
CREATE TABLE IF NOT EXISTS task_data(
  player_id INTEGER NOT NULL, k INTEGER NOT NULL, v TEXT NOT NULL, PRIMARY KEY(player_id, k));
CREATE TABLE IF NOT EXISTS scene_data(
  player_id INTEGER NOT NULL, map_id INTEGER NOT NULL, k INTEGER NOT NULL, v TEXT NOT NULL,
  PRIMARY KEY(player_id, map_id, k));
CREATE TABLE IF NOT EXISTS deleted_data(
  player_id INTEGER NOT NULL, map_id INTEGER NOT NULL, item_id INTEGER NOT NULL,
  PRIMARY KEY(player_id, map_id, item_id));

CREATE TABLE IF NOT EXISTS chat(
  id         INTEGER PRIMARY KEY AUTOINCREMENT,
  time       INTEGER NOT NULL,
  channel    INTEGER NOT NULL,
  chattype   INTEGER NOT NULL,
  idx        INTEGER NOT NULL,
  cnt        INTEGER NOT NULL,
  message    TEXT NOT NULL,
  from_id    INTEGER NOT NULL,
  to_id      INTEGER NOT NULL,
  pair_lo    INTEGER NOT NULL,
  pair_hi    INTEGER NOT NULL,
  from_name  TEXT NOT NULL,
  from_head  INTEGER NOT NULL,
  from_level INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS chat_channel ON chat(channel, id);
CREATE INDEX IF NOT EXISTS chat_pair ON chat(pair_lo, pair_hi, id);
CREATE INDEX IF NOT EXISTS chat_from ON chat(from_id, id);
CREATE INDEX IF NOT EXISTS chat_to ON chat(to_id, id);

CREATE TABLE IF NOT EXISTS friends(
  player_id INTEGER NOT NULL, friend_id INTEGER NOT NULL, since INTEGER NOT NULL,
  PRIMARY KEY(player_id, friend_id));
CREATE TABLE IF NOT EXISTS friend_requests(
  from_id INTEGER NOT NULL, to_id INTEGER NOT NULL, at INTEGER NOT NULL, PRIMARY KEY(from_id, to_id));
CREATE INDEX IF NOT EXISTS friend_requests_to ON friend_requests(to_id, at);
CREATE TABLE IF NOT EXISTS blacklist(
  player_id INTEGER NOT NULL, blocked_id INTEGER NOT NULL, at INTEGER NOT NULL,
  PRIMARY KEY(player_id, blocked_id));
CREATE INDEX IF NOT EXISTS blacklist_target ON blacklist(blocked_id);
PRAGMA user_version = 1;
)sql";

}  // namespace

Database::Database(const std::string& path, StoreLimits limits) : limits_(limits) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    const std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error("cannot open database " + path + ": " + msg);
  }
  sqlite3_busy_timeout(db_, 5000);
  // WAL: every commit is appended and readers never block the writer. NORMAL
  // sync keeps each commit across a crash of the server process; only a power
  // loss can take back the last moments.
  Exec("PRAGMA journal_mode=WAL");
  Exec("PRAGMA synchronous=NORMAL");
  Exec("PRAGMA foreign_keys=ON");
  Exec(kSchema);
}

Database::~Database() {
  stmts_.clear();
  if (db_) sqlite3_close(db_);
}

void Database::Exec(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    const std::string msg = err ? err : "unknown error";
    sqlite3_free(err);
    throw std::runtime_error("SQL failed: " + msg);
  }
}

template <class F>
auto Database::InTransaction(F&& work) {
  Exec("BEGIN IMMEDIATE");
  try {
    return work();
  } catch (...) {
    Exec("ROLLBACK");
    throw;
  }
}

Database::Stmt& Database::Prepare(const char* sql) {
  auto& slot = stmts_[sql];
  if (!slot) slot = std::make_unique<Stmt>(db_, sql);
  return *slot;
}

// ---- accounts and profiles ----

std::optional<Account> Database::FindAccount(std::string_view account) {
  auto& q = Prepare("SELECT player_id, pass_hash FROM players WHERE account = ?1");
  auto reset = ResetLater(q);
  q.Bind(1, account);
  if (!q.Step()) return std::nullopt;
  return Account{q.Int(0), q.Text(1)};
}

std::optional<int64_t> Database::CreateAccount(std::string_view account, std::string_view passHash, int64_t now) {
  if (FindAccount(account)) return std::nullopt;
  return InTransaction([&]() -> std::optional<int64_t> {
    RunOnce(Prepare("INSERT INTO players(account, pass_hash, created_at) VALUES(?1, ?2, ?3)"), account, passHash, now);
    const int64_t id = sqlite3_last_insert_rowid(db_);
    // A default name that no one holds: "玩家<id>", with a suffix if a player renamed to it first.
    std::string name = "玩家" + std::to_string(id);
    for (int n = 2; FindByName(name); ++n) name = "玩家" + std::to_string(id) + "_" + std::to_string(n);
    RunOnce(Prepare("UPDATE players SET role_name = ?2 WHERE player_id = ?1"), id, name);
    Exec("COMMIT");
    return id;
  });
}

std::optional<Profile> Database::GetProfile(int64_t playerId) {
  auto& q = Prepare(
      "SELECT account, COALESCE(role_name, ''), role_describe, head_id, last_logout FROM players WHERE player_id = ?1");
  auto reset = ResetLater(q);
  q.Bind(1, playerId);
  if (!q.Step()) return std::nullopt;
  Profile p;
  p.playerId = playerId;
  p.account = q.Text(0);
  p.roleName = q.Text(1);
  p.roleDescribe = q.Text(2);
  p.headId = static_cast<int32_t>(q.Int(3));
  p.lastLogout = q.Int(4);
  return p;
}

std::optional<int64_t> Database::FindByName(std::string_view roleName) {
  auto& q = Prepare("SELECT player_id FROM players WHERE role_name = ?1");
  auto reset = ResetLater(q);
  q.Bind(1, roleName);
  if (!q.Step()) return std::nullopt;
  return q.Int(0);
}

bool Database::Exists(int64_t playerId) {
  return HasRow(Prepare("SELECT 1 FROM players WHERE player_id = ?1"), playerId);
}

bool Database::SetRoleName(int64_t playerId, std::string_view name) {
  const auto holder = FindByName(name);
  if (holder && *holder != playerId) return false;
  RunOnce(Prepare("UPDATE players SET role_name = ?2 WHERE player_id = ?1"), playerId, name);
  return true;
}

void Database::SetHeadId(int64_t playerId, int32_t headId) {
  RunOnce(Prepare("UPDATE players SET head_id = ?2 WHERE player_id = ?1"), playerId, headId);
}

void Database::SetDescribe(int64_t playerId, std::string_view text) {
  RunOnce(Prepare("UPDATE players SET role_describe = ?2 WHERE player_id = ?1"), playerId, text);
}

void Database::SetLastLogin(int64_t playerId, int64_t now) {
  RunOnce(Prepare("UPDATE players SET last_login = ?2 WHERE player_id = ?1"), playerId, now);
}

void Database::SetLastLogout(int64_t playerId, int64_t now) {
  RunOnce(Prepare("UPDATE players SET last_logout = ?2 WHERE player_id = ?1"), playerId, now);
}

int32_t Database::Level(int64_t playerId) {
  auto& q = Prepare("SELECT v FROM base_data WHERE player_id = ?1 AND k = 100");
  auto reset = ResetLater(q);
  q.Bind(1, playerId);
  return q.Step() ? static_cast<int32_t>(q.Int(0)) : 1;
}

// ---- saved data ----

bool Database::HasBaseData(int64_t playerId) {
  return HasRow(Prepare("SELECT 1 FROM base_data WHERE player_id = ?1 LIMIT 1"), playerId);
}

// Rows come in the order their keys were first saved.
IntIntRows Database::BaseData(int64_t playerId) {
  return Collect<IntIntRows>(
      Prepare("SELECT k, v FROM base_data WHERE player_id = ?1 ORDER BY rowid"),
      [](auto& q) { return std::pair{static_cast<int32_t>(q.Int(0)), static_cast<int32_t>(q.Int(1))}; }, playerId);
}

StrStrRows Database::DetailData(int64_t playerId) {
  return Collect<StrStrRows>(Prepare("SELECT k, v FROM detail_data WHERE player_id = ?1 ORDER BY rowid"),
                             [](auto& q) { return std::pair{q.Text(0), q.Text(1)}; }, playerId);
}

IntStrRows Database::ItemData(int64_t playerId) {
  return Collect<IntStrRows>(Prepare("SELECT k, v FROM item_data WHERE player_id = ?1 ORDER BY rowid"), kIntText,
                             playerId);
}

IntStrRows Database::TaskData(int64_t playerId) {
  return Collect<IntStrRows>(Prepare("SELECT k, v FROM task_data WHERE player_id = ?1 ORDER BY rowid"), kIntText,
                             playerId);
}

IntStrRows Database::SceneData(int64_t playerId, int32_t mapId) {
  return Collect<IntStrRows>(
      Prepare("SELECT k, v FROM scene_data WHERE player_id = ?1 AND map_id = ?2 ORDER BY rowid"), kIntText, playerId,
      mapId);
}

std::vector<int32_t> Database::DeletedData(int64_t playerId, int32_t mapId) {
  return Collect<std::vector<int32_t>>(
      Prepare("SELECT item_id FROM deleted_data WHERE player_id = ?1 AND map_id = ?2 ORDER BY rowid"),
      [](auto& q) { return static_cast<int32_t>(q.Int(0)); }, playerId, mapId);
}

bool Database::CheckReplySize(const char* countSql, int64_t playerId, std::optional<int32_t> mapId, size_t fixed,
                              size_t perRow, std::string* why) {
  auto& q = Prepare(countSql);
  auto reset = ResetLater(q);
  q.Bind(1, playerId);
  if (mapId) q.Bind(2, int64_t{*mapId});
  q.Step();
  const auto rows = static_cast<size_t>(q.Int(0));
  const auto bytes = static_cast<size_t>(q.Int(1));
  const size_t size = fixed + perRow * rows + bytes;
  if (size <= limits_.maxReplyBody) return true;
  if (why) *why = "the stored data would need a " + std::to_string(size) + "-byte reply";
  return false;
}

bool Database::CheckMapCount(const char* table, int64_t playerId, int32_t mapId, std::string* why) {
  // Two fixed texts only: the table name is never taken from input.
  const bool scene = std::string_view(table) == "scene_data";
  auto& q = Prepare(scene ? "SELECT COUNT(DISTINCT map_id), "
                            "EXISTS(SELECT 1 FROM scene_data WHERE player_id = ?1 AND map_id = ?2) "
                            "FROM scene_data WHERE player_id = ?1"
                          : "SELECT COUNT(DISTINCT map_id), "
                            "EXISTS(SELECT 1 FROM deleted_data WHERE player_id = ?1 AND map_id = ?2) "
                            "FROM deleted_data WHERE player_id = ?1");
  auto reset = ResetLater(q);
  q.Bind(1, playerId).Bind(2, int64_t{mapId});
  q.Step();
  if (q.Int(1) != 0 || q.Int(0) < limits_.maxMapsPerKind) return true;
  if (why) *why = "more than " + std::to_string(limits_.maxMapsPerKind) + " maps";
  return false;
}

bool Database::Commit(const char* kind, bool ok, std::string* why) {
  if (ok) {
    Exec("COMMIT");
    return true;
  }
  Exec("ROLLBACK");
  if (why) *why = std::string(kind) + " save refused: " + *why;
  return false;
}

bool Database::SaveBase(int64_t playerId, const IntIntRows& rows, std::string* why) {
  return InTransaction([&] {
    auto& up = Prepare(
        "INSERT INTO base_data(player_id, k, v) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(player_id, k) DO UPDATE SET v = excluded.v");
    for (const auto& [k, v] : rows) RunOnce(up, playerId, k, v);
    const bool ok =
        CheckReplySize("SELECT COUNT(*), 0 FROM base_data WHERE player_id = ?1", playerId, std::nullopt, 4, 8, why);
    return Commit("base", ok, why);
  });
}

template <class Rows>
bool Database::SaveStringKind(const char* kind, const char* upsert, const char* del, const char* countSql,
                              int64_t playerId, std::optional<int32_t> mapId, const Rows& rows, size_t perRow,
                              std::string* why) {
  return InTransaction([&] {
    auto& up = Prepare(upsert);
    auto& rm = Prepare(del);
    // Parameters: 1 player, then (with a map) 2 map, then key and value.
    const int keyAt = mapId ? 3 : 2;
    for (const auto& [k, v] : rows) {
      auto& q = v.empty() ? rm : up;
      auto reset = ResetLater(q);
      q.Bind(1, playerId);
      if (mapId) q.Bind(2, int64_t{*mapId});
      if constexpr (std::is_same_v<std::decay_t<decltype(k)>, std::string>)
        q.Bind(keyAt, std::string_view(k));
      else
        q.Bind(keyAt, int64_t{k});
      if (!v.empty()) q.Bind(keyAt + 1, std::string_view(v));
      q.Step();
    }
    const bool ok = CheckReplySize(countSql, playerId, mapId, mapId ? 8 : 4, perRow, why);
    return Commit(kind, ok, why);
  });
}

bool Database::SaveDetail(int64_t playerId, const StrStrRows& rows, std::string* why) {
  return SaveStringKind(
      "detail", "INSERT INTO detail_data(player_id, k, v) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(player_id, k) DO UPDATE SET v = excluded.v",
      "DELETE FROM detail_data WHERE player_id = ?1 AND k = ?2",
      "SELECT COUNT(*), COALESCE(SUM(LENGTH(CAST(k AS BLOB)) + LENGTH(CAST(v AS BLOB))), 0) "
      "FROM detail_data WHERE player_id = ?1",
      playerId, std::nullopt, rows, 4, why);
}

bool Database::SaveItem(int64_t playerId, const IntStrRows& rows, std::string* why) {
  return SaveStringKind(
      "item", "INSERT INTO item_data(player_id, k, v) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(player_id, k) DO UPDATE SET v = excluded.v",
      "DELETE FROM item_data WHERE player_id = ?1 AND k = ?2",
      "SELECT COUNT(*), COALESCE(SUM(LENGTH(CAST(v AS BLOB))), 0) FROM item_data WHERE player_id = ?1", playerId,
      std::nullopt, rows, 6, why);
}

bool Database::SaveTask(int64_t playerId, const IntStrRows& rows, std::string* why) {
  return SaveStringKind(
      "task", "INSERT INTO task_data(player_id, k, v) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(player_id, k) DO UPDATE SET v = excluded.v",
      "DELETE FROM task_data WHERE player_id = ?1 AND k = ?2",
      "SELECT COUNT(*), COALESCE(SUM(LENGTH(CAST(v AS BLOB))), 0) FROM task_data WHERE player_id = ?1", playerId,
      std::nullopt, rows, 6, why);
}

bool Database::SaveScene(int64_t playerId, int32_t mapId, const IntStrRows& rows, std::string* why) {
  if (!CheckMapCount("scene_data", playerId, mapId, why)) {
    if (why) *why = "scene save refused: " + *why;
    return false;
  }
  return SaveStringKind(
      "scene", "INSERT INTO scene_data(player_id, map_id, k, v) VALUES(?1, ?2, ?3, ?4) "
      "ON CONFLICT(player_id, map_id, k) DO UPDATE SET v = excluded.v",
      "DELETE FROM scene_data WHERE player_id = ?1 AND map_id = ?2 AND k = ?3",
      "SELECT COUNT(*), COALESCE(SUM(LENGTH(CAST(v AS BLOB))), 0) FROM scene_data "
      "WHERE player_id = ?1 AND map_id = ?2",
      playerId, mapId, rows, 6, why);
}

bool Database::SaveDeleted(int64_t playerId, int32_t mapId, const std::vector<int32_t>& ids, std::string* why) {
  if (!CheckMapCount("deleted_data", playerId, mapId, why)) {
    if (why) *why = "deleted-list save refused: " + *why;
    return false;
  }
  return InTransaction([&] {
    auto& q = Prepare("INSERT OR IGNORE INTO deleted_data(player_id, map_id, item_id) VALUES(?1, ?2, ?3)");
    for (int32_t id : ids) RunOnce(q, playerId, mapId, id);
    const bool ok = CheckReplySize("SELECT COUNT(*), 0 FROM deleted_data WHERE player_id = ?1 AND map_id = ?2",
                                   playerId, mapId, 8, 4, why);
    return Commit("deleted-list", ok, why);
  });
}

void Database::ClearPlayerData(int64_t playerId) {
  static const char* const kWipe[] = {
      "DELETE FROM base_data WHERE player_id = ?1",  "DELETE FROM detail_data WHERE player_id = ?1",
      "DELETE FROM item_data WHERE player_id = ?1",  "DELETE FROM task_data WHERE player_id = ?1",
      "DELETE FROM scene_data WHERE player_id = ?1", "DELETE FROM deleted_data WHERE player_id = ?1",
  };
  InTransaction([&] {
    for (const char* sql : kWipe) RunOnce(Prepare(sql), playerId);
    Exec("COMMIT");
  });
}

// ---- chat ----

void Database::AddChat(const ChatRow& r) {
  const bool isPrivate = r.toId != 0;
  const int64_t lo = isPrivate ? std::min(r.fromId, r.toId) : 0;
  const int64_t hi = isPrivate ? std::max(r.fromId, r.toId) : 0;
  InTransaction([&] {
    {
      auto& q = Prepare(
          "INSERT INTO chat(time, channel, chattype, idx, cnt, message, from_id, to_id, pair_lo, pair_hi, from_name, "
          "from_head, from_level) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
      RunOnce(q, r.time, r.channel, r.chattype, r.index, r.count, r.message, r.fromId, r.toId, lo, hi, r.fromName,
              r.fromHead, r.fromLevel);
    }
    // Keep only the newest lines of the channel, or of the pair.
    if (isPrivate) {
      auto& q = Prepare(
          "DELETE FROM chat WHERE pair_lo = ?1 AND pair_hi = ?2 AND id <= "
          "(SELECT id FROM chat WHERE pair_lo = ?1 AND pair_hi = ?2 ORDER BY id DESC LIMIT 1 OFFSET ?3)");
      RunOnce(q, lo, hi, limits_.privateHistoryKeptPerPair);
    } else {
      auto& q = Prepare(
          "DELETE FROM chat WHERE channel = ?1 AND pair_lo = 0 AND id <= "
          "(SELECT id FROM chat WHERE channel = ?1 AND pair_lo = 0 ORDER BY id DESC LIMIT 1 OFFSET ?2)");
      RunOnce(q, r.channel, limits_.worldHistoryKept);
    }
    Exec("COMMIT");
  });
}

namespace {

template <class S>
ChatRow ReadChat(S& q) {
  ChatRow r;
  r.time = static_cast<int32_t>(q.Int(0));
  r.channel = static_cast<int16_t>(q.Int(1));
  r.chattype = static_cast<int16_t>(q.Int(2));
  r.index = static_cast<int32_t>(q.Int(3));
  r.count = static_cast<uint16_t>(q.Int(4));
  r.message = q.Text(5);
  r.fromId = q.Int(6);
  r.toId = q.Int(7);
  r.fromName = q.Text(8);
  r.fromHead = static_cast<int32_t>(q.Int(9));
  r.fromLevel = static_cast<int32_t>(q.Int(10));
  return r;
}

}  // namespace

std::vector<ChatRow> Database::WorldHistory(int limit) {
  auto rows = Collect<std::vector<ChatRow>>(
      Prepare("SELECT time, channel, chattype, idx, cnt, message, from_id, to_id, from_name, from_head, from_level "
              "FROM chat WHERE channel = 1 AND pair_lo = 0 ORDER BY id DESC LIMIT ?1"),
      [](auto& q) { return ReadChat(q); }, limit);
  std::reverse(rows.begin(), rows.end());
  return rows;
}

std::vector<ChatRow> Database::PrivateHistory(int64_t playerId, int limit) {
  auto rows = Collect<std::vector<ChatRow>>(
      Prepare("SELECT time, channel, chattype, idx, cnt, message, from_id, to_id, from_name, from_head, from_level "
              "FROM chat WHERE pair_lo != 0 AND (from_id = ?1 OR to_id = ?1) ORDER BY id DESC LIMIT ?2"),
      [](auto& q) { return ReadChat(q); }, playerId, limit);
  std::reverse(rows.begin(), rows.end());
  return rows;
}

// ---- friends ----

bool Database::AreFriends(int64_t a, int64_t b) {
  return HasRow(Prepare("SELECT 1 FROM friends WHERE player_id = ?1 AND friend_id = ?2"), a, b);
}

int Database::FriendCount(int64_t a) {
  return CountOf(Prepare("SELECT COUNT(*) FROM friends WHERE player_id = ?1"), a);
}

void Database::AddFriendship(int64_t a, int64_t b, int64_t now) {
  auto& q = Prepare("INSERT OR IGNORE INTO friends(player_id, friend_id, since) VALUES(?1, ?2, ?3)");
  for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) RunOnce(q, x, y, now);
}

void Database::RemoveFriendship(int64_t a, int64_t b) {
  RunOnce(
      Prepare("DELETE FROM friends WHERE (player_id = ?1 AND friend_id = ?2) OR (player_id = ?2 AND friend_id = ?1)"),
      a, b);
}

std::vector<int64_t> Database::Friends(int64_t a) {
  return Collect<std::vector<int64_t>>(
      Prepare("SELECT friend_id FROM friends WHERE player_id = ?1 ORDER BY rowid"), kFirstInt, a);
}

bool Database::HasRequest(int64_t from, int64_t to) {
  return HasRow(Prepare("SELECT 1 FROM friend_requests WHERE from_id = ?1 AND to_id = ?2"), from, to);
}

int Database::PendingCount(int64_t to) {
  return CountOf(Prepare("SELECT COUNT(*) FROM friend_requests WHERE to_id = ?1"), to);
}

void Database::AddRequest(int64_t from, int64_t to, int64_t now) {
  RunOnce(Prepare("INSERT OR IGNORE INTO friend_requests(from_id, to_id, at) VALUES(?1, ?2, ?3)"), from, to, now);
}

void Database::RemoveRequest(int64_t from, int64_t to) {
  RunOnce(Prepare("DELETE FROM friend_requests WHERE from_id = ?1 AND to_id = ?2"), from, to);
}

std::vector<int64_t> Database::RequestsTo(int64_t to, int limit) {
  return Collect<std::vector<int64_t>>(
      Prepare("SELECT from_id FROM friend_requests WHERE to_id = ?1 ORDER BY at, rowid LIMIT ?2"), kFirstInt, to,
      limit);
}

bool Database::IsBlocked(int64_t owner, int64_t target) {
  return HasRow(Prepare("SELECT 1 FROM blacklist WHERE player_id = ?1 AND blocked_id = ?2"), owner, target);
}

int Database::BlockedCount(int64_t owner) {
  return CountOf(Prepare("SELECT COUNT(*) FROM blacklist WHERE player_id = ?1"), owner);
}

void Database::Block(int64_t owner, int64_t target, int64_t now) {
  RunOnce(Prepare("INSERT OR IGNORE INTO blacklist(player_id, blocked_id, at) VALUES(?1, ?2, ?3)"), owner, target,
          now);
}

void Database::Unblock(int64_t owner, int64_t target) {
  RunOnce(Prepare("DELETE FROM blacklist WHERE player_id = ?1 AND blocked_id = ?2"), owner, target);
}

std::vector<int64_t> Database::Blocked(int64_t owner) {
  return Collect<std::vector<int64_t>>(
      Prepare("SELECT blocked_id FROM blacklist WHERE player_id = ?1 ORDER BY rowid"), kFirstInt, owner);
}

std::vector<int64_t> Database::RecommendCandidates(int64_t me, int limit) {
  auto& q = Prepare(
      "SELECT p.player_id FROM players p WHERE p.player_id != ?1 "
      "AND NOT EXISTS (SELECT 1 FROM friends f WHERE f.player_id = ?1 AND f.friend_id = p.player_id) "
      "AND NOT EXISTS (SELECT 1 FROM blacklist b WHERE (b.player_id = ?1 AND b.blocked_id = p.player_id) "
      "                OR (b.player_id = p.player_id AND b.blocked_id = ?1)) "
      "AND NOT EXISTS (SELECT 1 FROM friend_requests r WHERE (r.from_id = ?1 AND r.to_id = p.player_id) "
      "                OR (r.from_id = p.player_id AND r.to_id = ?1)) "
      "ORDER BY p.last_login DESC LIMIT ?2");
  return Collect<std::vector<int64_t>>(q, kFirstInt, me, limit);
}

}  // namespace server
