/*
 * Cuts a row count into near-equal ranges and decodes them on helper threads plus the caller. Run
 * asks ChunksFor for the number of ranges; one range means no threads at all. Otherwise failures
 * are parked per slot and rethrown only after the joins.
 */
#include "tables/reader/RowChunks.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

std::size_t RowChunks::ChunksFor(std::size_t count) {
  unsigned threads = maxThreads;
  if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  // Rounds down: with the default 16384, 40000 rows give at most 2 chunks and 32767 give 1.
  return std::max<std::size_t>(1, std::min<std::size_t>(threads, count / minRowsPerThread));
}

void RowChunks::Run(std::size_t count, const std::function<void(std::size_t, std::size_t)>& work,
                    const std::function<void()>& alongside) {
  const std::size_t chunks = ChunksFor(count);
  if (chunks <= 1) {
    alongside();
    if (count > 0) work(0, count);
    return;
  }
  // One slot per chunk, so threads never share one; the extra last slot is for alongside().
  std::vector<std::exception_ptr> errors(chunks + 1);
  auto guarded = [&errors](std::size_t slot, const auto& f) {
    // An exception leaving a helper thread, or leaving Run before the joins, would end in
    // std::terminate.
    try {
      f();
    } catch (...) {
      errors[slot] = std::current_exception();
    }
  };
  auto range = [&](std::size_t c) {
    // Neighbours share a bound, so nothing is skipped: 10 rows in 3 chunks give 0-3, 3-6, 6-10.
    return std::pair<std::size_t, std::size_t>(count * c / chunks, count * (c + 1) / chunks);
  };
  // Chunk 0 runs on the caller after alongside(); the rest on helpers.
  std::vector<std::thread> helpers;
  helpers.reserve(chunks - 1);
  std::vector<std::size_t> unstarted;
  for (std::size_t c = 1; c < chunks; ++c) {
    auto [begin, end] = range(c);
    try {
      helpers.emplace_back([&guarded, &work, c, begin = begin, end = end] { guarded(c, [&] { work(begin, end); }); });
    } catch (const std::system_error&) {
      unstarted.push_back(c);  // no thread to be had: the caller does it
    }
  }
  guarded(chunks, alongside);
  guarded(0, [&] { work(range(0).first, range(0).second); });
  for (std::size_t c : unstarted) {
    guarded(c, [&] { work(range(c).first, range(c).second); });
  }
  for (std::thread& t : helpers) t.join();
  // The lowest failed chunk wins; an error from alongside() comes last.
  for (const std::exception_ptr& e : errors) {
    if (e) std::rethrow_exception(e);
  }
}
