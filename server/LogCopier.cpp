#include "server/LogCopier.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "engine/device/Log.h"

namespace server {

namespace {

// A wait for the other connection's write lock: short naps, not SQLite's
// ladder that sleeps up to 100 ms at a time; up to five seconds.
int NapWhileBusy(void*, int tries) {
  if (tries >= 25000) return 0;
  std::this_thread::sleep_for(std::chrono::microseconds(200));
  return 1;
}

int NoteLength(void* pages, sqlite3*, const char*, int n) {
  static_cast<std::atomic<size_t>*>(pages)->store(static_cast<size_t>(std::max(n, 0)));
  return SQLITE_OK;
}

}  // namespace

void WaitBriefly(sqlite3* db) { sqlite3_busy_handler(db, NapWhileBusy, nullptr); }

LogCopier::LogCopier(const std::string& path, std::atomic<size_t>& logPages) : logPages_(logPages) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    const std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    throw std::runtime_error("cannot open database " + path + " for copying its log: " + msg);
  }
  // The copy's syncs follow this connection's setting: the log before the
  // copy, the file after it, as the serving connection's own copy would.
  sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  // The fresh log it starts is cut back as the serving connection's would be.
  sqlite3_exec(db_, "PRAGMA journal_size_limit=4194304", nullptr, nullptr, nullptr);
  WaitBriefly(db_);
  sqlite3_wal_hook(db_, NoteLength, &logPages_);
  thread_ = std::thread([this] { Loop(); });
}

LogCopier::~LogCopier() {
  {
    std::lock_guard lock(m_);
    stop_ = true;
  }
  cv_.notify_all();
  thread_.join();
  sqlite3_close(db_);
}

bool LogCopier::Start() {
  std::lock_guard lock(m_);
  if (asked_ || busy_) return false;
  asked_ = true;
  cv_.notify_all();
  return true;
}

bool LogCopier::Busy() {
  std::lock_guard lock(m_);
  return asked_ || busy_;
}

void LogCopier::Wait() {
  std::unique_lock lock(m_);
  cv_.wait(lock, [this] { return !asked_ && !busy_; });
}

LogCopier::Done LogCopier::Last() {
  std::lock_guard lock(m_);
  return last_;
}

void LogCopier::Loop() {
  std::unique_lock lock(m_);
  for (;;) {
    cv_.wait(lock, [this] { return stop_ || asked_; });
    if (stop_) return;
    asked_ = false;
    busy_ = true;
    lock.unlock();
    int logged = 0, copied = 0;
    // Passive: it neither waits for nor blocks the serving connection.
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
    // Busy: the serving connection is copying itself; the next ask tries again.
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
      engine::Debug::LogWarning(std::string("Copying the database log failed: ") + sqlite3_errmsg(db_));
    if (rc == SQLITE_OK && logged > 0 && copied >= logged) StartOver();
    lock.lock();
    busy_ = false;
    if (rc == SQLITE_OK) {
      ++last_.copies;
      last_.logged = static_cast<size_t>(std::max(logged, 0));
      last_.copied = static_cast<size_t>(std::max(copied, 0));
    }
    cv_.notify_all();
  }
}

// A commit that changes nothing (the schema version, set to what it is) but
// writes a page: a commit that finds the log all copied writes the fresh
// log's header and waits for it to reach the disk. Had the serving connection
// made it, a login would wait on that sync. When a commit came in since the
// copy, this one only adds a page to the log.
void LogCopier::StartOver() {
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
  int version = -1;
  sqlite3_exec(
      db_, "PRAGMA user_version",
      [](void* out, int, char** values, char**) {
        *static_cast<int*>(out) = values[0] ? std::atoi(values[0]) : -1;
        return 0;
      },
      &version, nullptr);
  bool ok = version >= 0 &&
            sqlite3_exec(db_, ("PRAGMA user_version=" + std::to_string(version)).c_str(), nullptr, nullptr, nullptr) ==
                SQLITE_OK;
  ok = sqlite3_exec(db_, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
  if (!ok) {
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    engine::Debug::LogWarning(std::string("Starting the database log over failed: ") + sqlite3_errmsg(db_));
  }
}

}  // namespace server
