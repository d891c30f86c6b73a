// The database file: opening it, the schema, the statement cache.
#include "server/DatabaseInternal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <vector>

#include "engine/device/Log.h"
#include "net/protocol/RoleName.h"
#include "server/LogCopier.h"

namespace server {
namespace {

bool OnDisk(const std::string& path) { return !path.empty() && path != ":memory:" && path.rfind("file:", 0) != 0; }

// The file holds password hashes: only its owner may read it. SQLite gives
// the write-ahead log and the shared-memory file the database file's mode,
// so creating (or tightening) the main file first covers all three; the two
// others are tightened too in case an older server left them open.
void MakeOwnerOnly(const std::string& path) {
  if (!OnDisk(path)) return;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) throw std::runtime_error("cannot open database " + path + ": " + std::strerror(errno));
  const int rc = ::fchmod(fd, S_IRUSR | S_IWUSR);
  const int err = errno;
  ::close(fd);
  if (rc != 0) throw std::runtime_error("cannot make database " + path + " private: " + std::strerror(err));
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const std::string side = path + suffix;
    if (::chmod(side.c_str(), S_IRUSR | S_IWUSR) != 0 && errno != ENOENT)
      throw std::runtime_error("cannot make " + side + " private: " + std::strerror(errno));
  }
}

// The tables; their indexes come once their columns are known to be there.
const char* kTables = R"sql(
CREATE TABLE IF NOT EXISTS players(
  player_id     INTEGER PRIMARY KEY AUTOINCREMENT,
  account       TEXT NOT NULL UNIQUE,
  pass_hash     TEXT NOT NULL,
  role_name     TEXT UNIQUE,
  role_describe TEXT NOT NULL DEFAULT '',
  head_id       INTEGER NOT NULL DEFAULT 0,
  created_at    INTEGER NOT NULL,
  last_login    INTEGER NOT NULL DEFAULT 0,
  last_logout   INTEGER NOT NULL DEFAULT 0,
  name_key      TEXT);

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

CREATE TABLE IF NOT EXISTS friends(
  player_id INTEGER NOT NULL, friend_id INTEGER NOT NULL, since INTEGER NOT NULL,
  PRIMARY KEY(player_id, friend_id));
CREATE TABLE IF NOT EXISTS friend_requests(
  from_id INTEGER NOT NULL, to_id INTEGER NOT NULL, at INTEGER NOT NULL, PRIMARY KEY(from_id, to_id));
CREATE TABLE IF NOT EXISTS blacklist(
  player_id INTEGER NOT NULL, blocked_id INTEGER NOT NULL, at INTEGER NOT NULL,
  PRIMARY KEY(player_id, blocked_id));
CREATE TABLE IF NOT EXISTS known_hosts(
  player_id INTEGER NOT NULL, host TEXT NOT NULL, at INTEGER NOT NULL, PRIMARY KEY(player_id, host));
)sql";

const char* kIndexes = R"sql(
CREATE INDEX IF NOT EXISTS players_last_login ON players(last_login);
CREATE UNIQUE INDEX IF NOT EXISTS players_name_key ON players(name_key);
CREATE INDEX IF NOT EXISTS chat_channel ON chat(channel, id);
CREATE INDEX IF NOT EXISTS chat_pair ON chat(pair_lo, pair_hi, id);
CREATE INDEX IF NOT EXISTS chat_from ON chat(from_id, id);
CREATE INDEX IF NOT EXISTS chat_to ON chat(to_id, id);
CREATE INDEX IF NOT EXISTS friend_requests_to ON friend_requests(to_id, at);
CREATE INDEX IF NOT EXISTS blacklist_target ON blacklist(blocked_id);
PRAGMA user_version = 1;
)sql";

// One server per file: a second one stops at start instead of writing beside
// the first. SQLite's own locks are fcntl locks, which this flock does not
// touch; it is held until the file is closed, and the kernel lets it go
// when the process dies however it dies.
int LockForOneServer(const std::string& path) {
  if (!OnDisk(path)) return -1;
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open database " + path + ": " + std::strerror(errno));
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) throw std::runtime_error("database " + path + " is in use by another server");
    throw std::runtime_error("cannot lock database " + path + ": " + std::strerror(err));
  }
  return fd;
}

// The columns of every table, as a table's name to its column names in order.
std::map<std::string, std::vector<std::string>> ColumnsOf(sqlite3* db) {
  std::map<std::string, std::vector<std::string>> out;
  sqlite3_stmt* q = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT m.name, p.name FROM sqlite_master m, pragma_table_info(m.name) p "
                             "WHERE m.type = 'table' ORDER BY m.name, p.cid", -1, &q, nullptr) != SQLITE_OK)
    throw std::runtime_error(std::string("cannot read the tables: ") + sqlite3_errmsg(db));
  while (sqlite3_step(q) == SQLITE_ROW)
    out[reinterpret_cast<const char*>(sqlite3_column_text(q, 0))].push_back(
        reinterpret_cast<const char*>(sqlite3_column_text(q, 1)));
  sqlite3_finalize(q);
  return out;
}

}  // namespace

void Database::CheckColumns(const std::string& path) {
  // What this server's tables hold, from a fresh database made with them.
  sqlite3* fresh = nullptr;
  if (sqlite3_open_v2(":memory:", &fresh, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
      sqlite3_exec(fresh, kTables, nullptr, nullptr, nullptr) != SQLITE_OK) {
    sqlite3_close(fresh);
    throw std::runtime_error("cannot make the reference tables");
  }
  const auto want = ColumnsOf(fresh);
  sqlite3_close(fresh);
  const auto have = ColumnsOf(db_);
  std::string missing;
  for (const auto& [table, columns] : want) {
    const auto it = have.find(table);
    for (const std::string& c : columns) {
      const bool added = table == "players" && c == "name_key";  // AddNameKeys adds it
      if (!added && (it == have.end() || std::find(it->second.begin(), it->second.end(), c) == it->second.end()))
        missing += (missing.empty() ? "" : ", ") + table + "." + c;
    }
  }
  if (!missing.empty())
    throw std::runtime_error("database " + path + " lacks the columns " + missing +
                             " (made by another version of the server?); not starting on it");
}

void Database::AddNameKeys() {
  // A database from before names were told apart by their folded form gets the column.
  const auto cols = ColumnsOf(db_);
  const auto players = cols.find("players");
  if (players == cols.end()) return;
  const auto& c = players->second;
  if (std::find(c.begin(), c.end(), "name_key") == c.end()) Exec("ALTER TABLE players ADD COLUMN name_key TEXT");
  std::vector<std::pair<int64_t, std::string>> keys;
  {
    auto& q = Prepare("SELECT player_id, role_name FROM players WHERE name_key IS NULL AND role_name IS NOT NULL "
                      "ORDER BY player_id");
    auto reset = db::ResetLater(q);
    while (q.Step()) keys.emplace_back(q.Int(0), net::rolename::Fold(q.Text(1)));
  }
  for (const auto& [id, key] : keys) {
    if (key.empty()) continue;
    if (const auto holder = FindByKey(key); holder && *holder != id) {
      engine::Debug::LogWarning("Players " + std::to_string(*holder) + " and " + std::to_string(id) +
                                " hold names that are the same name folded; player " + std::to_string(id) +
                                " keeps it, and it does not count for uniqueness");
      continue;
    }
    db::RunOnce(Prepare("UPDATE players SET name_key = ?2 WHERE player_id = ?1"), id, key);
  }
}

Database::Database(const std::string& path, StoreLimits limits) : limits_(limits) {
  MakeOwnerOnly(path);
  lockFd_ = LockForOneServer(path);
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    const std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    CloseLock();
    throw std::runtime_error("cannot open database " + path + ": " + msg);
  }
  WaitBriefly(db_);
  try {
    // WAL: every commit is appended and readers never block the writer. NORMAL
    // sync keeps each commit across a crash of the server process; only a power
    // loss can take back the last moments.
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=NORMAL");
    // A log grown long under load is cut back when it next starts over.
    Exec("PRAGMA journal_size_limit=4194304");
    Exec("PRAGMA foreign_keys=ON");
    // Our own hook replaces SQLite's checkpoint every 1,000 pages.
    sqlite3_wal_hook(
        db_,
        [](void* self, sqlite3*, const char*, int pages) {
          static_cast<Database*>(self)->logPages_.store(static_cast<size_t>(std::max(pages, 0)));
          return SQLITE_OK;
        },
        this);
    Exec(kTables);
    CheckColumns(path);
    AddNameKeys();
    Exec(kIndexes);
    if (limits_.maxPages > 0) Exec(("PRAGMA max_page_count=" + std::to_string(limits_.maxPages)).c_str());
    if (OnDisk(path)) copier_ = std::make_unique<LogCopier>(path, logPages_);
  } catch (...) {
    stmts_.clear();
    sqlite3_close(db_);
    db_ = nullptr;
    CloseLock();
    throw;
  }
}

Database::~Database() {
  // The copier first: the serving connection, closed last, copies what is
  // left of the log and removes it.
  copier_.reset();
  stmts_.clear();
  if (db_) sqlite3_close(db_);
  CloseLock();
}

void Database::CloseLock() {
  // Only once no connection is open: closing any descriptor of the file
  // drops every fcntl lock this process holds on it, SQLite's included.
  if (lockFd_ >= 0) ::close(lockFd_);
  lockFd_ = -1;
}

bool Database::CopyLogAside() {
  if (!copier_ || copier_->Busy()) return false;
  const LogCopier::Done last = copier_->Last();
  // Nothing committed since a copy that took the whole log.
  if (last.copies > 0 && last.logged == logPages_.load() && last.copied >= last.logged) return false;
  return copier_->Start();
}

void Database::KeepLogShort(bool quiet) {
  if (holding_) {
    if (copier_->Busy()) return;
    // A copy already under way when writes stopped may have missed the last
    // commits: the whole copy is the one started after.
    if (!wholeCopyStarted_) {
      wholeCopyStarted_ = copier_->Start();
      return;
    }
    holding_ = false;
    wholeCopyStarted_ = false;
    engine::Debug::Log("Database log copied whole; writes were held for " +
                       std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now() - heldSince_)
                                          .count()) +
                       " ms");
    auto times = std::move(heldTimes_);
    heldTimes_.clear();
    for (const auto& [player, t] : times) {
      try {
        if (t.first) SetLastLogin(player, t.first);
        if (t.second) SetLastLogout(player, t.second);
      } catch (const std::exception& e) {
        engine::Debug::LogError("Recording the login times of player " + std::to_string(player) +
                                " failed: " + e.what());
      }
    }
    return;
  }
  const size_t pages = logPages_.load();
  if (pages >= kLogPagesAnyway) {
    if (!copier_) {
      Checkpoint();
      return;
    }
    // A copy under way missed the commits made since it began: writes go on
    // until it ends, then are held for one copy that takes them all. Held
    // meanwhile, they would wait for two copies' syncs, not one.
    if (copier_->Busy()) return;
    holding_ = true;
    heldSince_ = std::chrono::steady_clock::now();
    wholeCopyStarted_ = copier_->Start();
  } else if (pages >= (quiet ? kLogPagesWhenQuiet : kLogPagesWhenBusy)) {
    CopyLogAside();
  }
}

bool Database::CopyingLog() const { return copier_ && copier_->Busy(); }

void Database::AwaitLogCopy() {
  if (copier_) copier_->Wait();
}

bool Database::Checkpoint() {
  int logged = 0, copied = 0;
  const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
  // The copier holds the copy: it does the work, the next ask finds less.
  if (rc == SQLITE_BUSY) return false;
  if (rc != SQLITE_OK) {
    engine::Debug::LogWarning(std::string("Database checkpoint failed: ") + sqlite3_errmsg(db_));
    return false;
  }
  // The next commit starts the log over from its beginning.
  if (copied >= logged) logPages_.store(0);
  return true;
}

void Database::Exec(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    const std::string msg = err ? err : "unknown error";
    sqlite3_free(err);
    throw std::runtime_error("SQL failed: " + msg);
  }
}

Database::Stmt& Database::Prepare(const char* sql) {
  auto& slot = stmts_[sql];
  if (!slot) slot = std::make_unique<Stmt>(db_, sql);
  return *slot;
}

}  // namespace server
