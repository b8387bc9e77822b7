/*
 * Hands out pooled connections under one mutex: Acquire reuses a free connection, opens a new one
 * while below capacity, or waits on freed_; Release returns the connection and wakes one waiter.
 */
#include "coordinator/read_pool.h"

namespace zid::coord {

ReadPool::ReadPool(Opener open, size_t capacity) : open_(std::move(open)), capacity_(capacity) {}

ReadPool::~ReadPool() = default;

ReadPool::Conn* ReadPool::Acquire() {
  std::unique_lock lock(mutex_);
  freed_.wait(lock, [&] { return !free_.empty() || all_.size() < capacity_; });
  if (!free_.empty()) {
    Conn* c = free_.back();
    free_.pop_back();
    return c;
  }
  auto conn = std::make_unique<Conn>();
  // Opening happens while the lock is held, so other callers wait for it; if open_ throws, the new
  // Conn is dropped and all_ is left unchanged.
  conn->db = open_(&conn->clock);
  all_.push_back(std::move(conn));
  return all_.back().get();
}

void ReadPool::Release(Conn* conn) {
  {
    std::lock_guard lock(mutex_);
    free_.push_back(conn);
  }
  freed_.notify_one();
}

}  // namespace zid::coord
