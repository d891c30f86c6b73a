#pragma once
// Splitting the decode of a big table across helper threads. Loading a large
// table is dominated by first touches of fresh memory (records, their texts
// and lists), which the kernel serves much faster from several cores at once.
// Callers stay on the main thread: this returns only when every chunk is done,
// and the work of a chunk must touch nothing but its own rows and records.
#include <cstddef>
#include <functional>

class RowChunks {
 public:
  // Fewest rows worth a helper thread; smaller tables decode on the caller.
  static inline std::size_t minRowsPerThread = 16384;
  // Upper bound on threads (the caller included); 1 decodes everything on the
  // caller. 0 means "as many as the machine has cores, up to 8".
  static inline unsigned maxThreads = 0;

  // Runs work(begin, end) over disjoint ranges covering [0, count), and
  // alongside() on the calling thread meanwhile. An exception from any of
  // them is rethrown here after every thread has finished.
  static void Run(std::size_t count, const std::function<void(std::size_t, std::size_t)>& work,
                  const std::function<void()>& alongside);

  // How many ranges Run would use for `count` rows.
  static std::size_t ChunksFor(std::size_t count);
};
