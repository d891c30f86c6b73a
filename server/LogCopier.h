#pragma once
// Copies the database's write-ahead log back into its file on a thread of its
// own, through a connection of its own: the copy and the two disk syncs it
// takes (tens of ms on a busy disk) never hold up the connection that serves.
// SQLite lets one connection copy while another commits; commits made
// meanwhile stay in the log for the next copy. When a copy took the whole
// log, this connection also starts the log over with a commit of its own, so
// that the disk sync a fresh log's header takes is not the serving one's.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace server {

// Waits for the other connection's write lock in short naps, up to 5 s.
void WaitBriefly(sqlite3* db);

class LogCopier {
 public:
  // Opens the second connection; throws std::runtime_error when it cannot.
  // `logPages`: the log's length after each commit, this connection's too.
  LogCopier(const std::string& path, std::atomic<size_t>& logPages);
  ~LogCopier();
  LogCopier(const LogCopier&) = delete;
  LogCopier& operator=(const LogCopier&) = delete;

  // Starts a copy and returns at once; false when one is under way.
  bool Start();
  bool Busy();
  // Until the copy under way (if any) is done.
  void Wait();
  // Copies finished so far, and the log's length (in pages) the last one saw
  // and how much of it was in the file when it ended.
  struct Done {
    size_t copies = 0;
    size_t logged = 0;
    size_t copied = 0;
  };
  Done Last();

 private:
  void Loop();
  void StartOver();

  sqlite3* db_ = nullptr;
  std::atomic<size_t>& logPages_;
  std::mutex m_;
  std::condition_variable cv_;
  bool asked_ = false;
  bool busy_ = false;
  bool stop_ = false;
  Done last_;
  std::thread thread_;
};

}  // namespace server
