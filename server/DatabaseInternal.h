#pragma once
// Shared by the Database*.cpp files only: the prepared statement and the
// small helpers every query uses.
#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "server/Database.h"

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

template <class F>
auto Database::InTransaction(F&& work) {
  Exec("BEGIN IMMEDIATE");
  try {
    return work();
  } catch (...) {
    // A failed statement or COMMIT (a full disk) may have ended the
    // transaction already: the first error is the one that travels on.
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

namespace db {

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

inline const auto kFirstInt = [](auto& q) { return q.Int(0); };
inline const auto kIntText = [](auto& q) { return std::pair{static_cast<int32_t>(q.Int(0)), q.Text(1)}; };

}  // namespace db
}  // namespace server
