// Delayed self-calls and routine resumptions, run by due time in the frame loop's delayed phase.
#pragma once

#include <coroutine>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace glowplug {

class Component;
struct OpInfo;

class Scheduler {
 public:
  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler() { clear(); }

  void scheduleCall(Component& owner, const OpInfo& op, double due, int64_t frame);
  void scheduleResume(std::coroutine_handle<> routine, Component& owner, double due, int64_t frame);
  void cancelCalls(const Component& owner);
  // `opKey` is the operation's OpInfo::key.
  void cancelCalls(const Component& owner, const void* opKey);
  bool isScheduled(const Component& owner, const void* opKey) const;
  size_t pending() const { return entries_.size(); }

  // Runs everything due by `now` that was scheduled before frame `frame`, by due time and then in
  // scheduling order. Entries added while running wait for a later frame.
  void runDue(double now, int64_t frame);
  // Drops everything; unfinished routines are destroyed.
  void clear();

 private:
  struct Entry {
    double due;
    uint64_t sequence;  // scheduling order, for ties of due time
    int64_t frame;
    Component* owner;
    const OpInfo* op;                 // a delayed call, or
    std::coroutine_handle<> routine;  // a routine to resume
  };
  // Whether `a` runs after `b`: the heap's order, earliest due time first, then first scheduled.
  static bool later(const Entry& a, const Entry& b) {
    return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
  }
  void push(Entry entry);
  // A binary heap in a vector that keeps its capacity, so scheduling and running calls every
  // frame allocates nothing once the queue has grown to its working size.
  std::vector<Entry> entries_;
  uint64_t nextSequence_ = 0;
};

}  // namespace glowplug
