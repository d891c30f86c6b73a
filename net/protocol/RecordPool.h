#pragma once
// Decoded records that go back to their pool when the handle is dropped, so
// the next frame of the same kind decodes into storage that is already there:
// a record taken again keeps its lists' capacity and its texts' memory, and a
// steady stream of one kind allocates nothing (a fresh record pays one
// allocation for its texts and one for every list).
//
// One pool per thread (a connection's reader); the pool outlives its handles.
// At most `keepIdle` records wait in it, so a burst of one kind does not pin
// its memory for the rest of the session.
#include <cstddef>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "net/protocol/Proto.h"

namespace net {

template <class R>
class RecordPool {
 public:
  explicit RecordPool(size_t keepIdle = 4) : keepIdle_(keepIdle) { idle_.reserve(keepIdle); }
  RecordPool(const RecordPool&) = delete;
  RecordPool& operator=(const RecordPool&) = delete;

  // Owns one record while it is in use; dropping it gives the record back.
  class Handle {
   public:
    Handle() = default;
    Handle(Handle&& o) noexcept : pool_(o.pool_), rec_(std::move(o.rec_)) { o.pool_ = nullptr; }
    Handle& operator=(Handle&& o) noexcept {
      if (this != &o) {
        Release();
        pool_ = std::exchange(o.pool_, nullptr);
        rec_ = std::move(o.rec_);
      }
      return *this;
    }
    ~Handle() { Release(); }

    R& operator*() const { return *rec_; }
    R* operator->() const { return rec_.get(); }
    R* get() const { return rec_.get(); }
    explicit operator bool() const { return rec_ != nullptr; }

   private:
    friend class RecordPool;
    Handle(RecordPool* pool, std::unique_ptr<R> rec) : pool_(pool), rec_(std::move(rec)) {}
    void Release() {
      if (pool_ && rec_) pool_->GiveBack(std::move(rec_));
      rec_.reset();
      pool_ = nullptr;
    }
    RecordPool* pool_ = nullptr;
    std::unique_ptr<R> rec_;
  };

  // The body decoded into a pooled record (every field overwritten), with
  // the same status a fresh decode reports.
  Handle Decode(std::span<const uint8_t> body, DecodeStatus* status = nullptr) {
    std::unique_ptr<R> rec;
    if (idle_.empty()) {
      rec = std::make_unique<R>();
    } else {
      rec = std::move(idle_.back());
      idle_.pop_back();
    }
    R::GetProto(body, *rec, status);
    return Handle(this, std::move(rec));
  }

  size_t Idle() const { return idle_.size(); }

 private:
  void GiveBack(std::unique_ptr<R> rec) {
    if (idle_.size() < keepIdle_) idle_.push_back(std::move(rec));
  }

  size_t keepIdle_;
  std::vector<std::unique_ptr<R>> idle_;
};

}  // namespace net
