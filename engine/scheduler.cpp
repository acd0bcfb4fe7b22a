#include "engine/scheduler.h"

#include <algorithm>

#include "engine/registry.h"

namespace glowplug {
namespace {
// Game time is a sum of frame times; a call due "now" must not miss its frame by rounding.
constexpr double kDueSlack = 1e-9;
}  // namespace

void Scheduler::push(Entry entry) {
  entries_.push_back(entry);
  std::push_heap(entries_.begin(), entries_.end(), later);
}

void Scheduler::scheduleCall(Component& owner, const OpInfo& op, double due, int64_t frame) {
  push(Entry{due, nextSequence_++, frame, &owner, &op, {}});
}

void Scheduler::scheduleResume(std::coroutine_handle<> routine, Component& owner, double due,
                               int64_t frame) {
  push(Entry{due, nextSequence_++, frame, &owner, nullptr, routine});
}

void Scheduler::cancelCalls(const Component& owner) {
  if (std::erase_if(entries_, [&](const Entry& e) { return e.owner == &owner && e.op; })) {
    std::make_heap(entries_.begin(), entries_.end(), later);
  }
}

void Scheduler::cancelCalls(const Component& owner, const void* opKey) {
  const auto cancelled = std::erase_if(
      entries_, [&](const Entry& e) { return e.owner == &owner && e.op && e.op->key == opKey; });
  if (cancelled) std::make_heap(entries_.begin(), entries_.end(), later);
}

bool Scheduler::isScheduled(const Component& owner, const void* opKey) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return e.owner == &owner && e.op && e.op->key == opKey;
  });
}

void Scheduler::runDue(double now, int64_t frame) {
  // Entries scheduled in this frame have a higher sequence than every older entry with the same
  // due time, so stopping at the first one that is not eligible misses nothing.
  while (!entries_.empty()) {
    const Entry& first = entries_.front();
    if (first.due > now + kDueSlack || first.frame >= frame) break;
    std::pop_heap(entries_.begin(), entries_.end(), later);
    const Entry entry = entries_.back();
    entries_.pop_back();
    if (entry.op) {
      entry.op->call(*entry.owner);
    } else {
      entry.routine.resume();
      if (entry.routine.done()) entry.routine.destroy();
    }
  }
}

void Scheduler::clear() {
  auto entries = std::move(entries_);
  entries_.clear();
  for (const Entry& e : entries) {
    if (e.routine) e.routine.destroy();
  }
}

}  // namespace glowplug
