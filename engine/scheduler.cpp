#include "engine/scheduler.h"

#include "engine/registry.h"

namespace glowplug {
namespace {
// Game time is a sum of frame times; a call due "now" must not miss its frame by rounding.
constexpr double kDueSlack = 1e-9;
}  // namespace

void Scheduler::scheduleCall(Component& owner, const OpInfo& op, double due, int64_t frame) {
  entries_.emplace(Key{due, nextSequence_++}, Entry{frame, &owner, &op, {}});
}

void Scheduler::scheduleResume(std::coroutine_handle<> routine, Component& owner, double due,
                               int64_t frame) {
  entries_.emplace(Key{due, nextSequence_++}, Entry{frame, &owner, nullptr, routine});
}

void Scheduler::cancelCalls(const Component& owner) {
  std::erase_if(entries_, [&](const auto& e) { return e.second.owner == &owner && e.second.op; });
}

void Scheduler::cancelCalls(const Component& owner, const void* opKey) {
  std::erase_if(entries_, [&](const auto& e) {
    return e.second.owner == &owner && e.second.op && e.second.op->key == opKey;
  });
}

bool Scheduler::isScheduled(const Component& owner, const void* opKey) const {
  for (const auto& [key, e] : entries_) {
    if (e.owner == &owner && e.op && e.op->key == opKey) return true;
  }
  return false;
}

void Scheduler::runDue(double now, int64_t frame) {
  // Entries scheduled in this frame have a higher sequence than every older entry with the same
  // due time, so stopping at the first one that is not eligible misses nothing.
  while (!entries_.empty()) {
    auto it = entries_.begin();
    if (it->first.first > now + kDueSlack || it->second.frame >= frame) break;
    Entry entry = it->second;
    entries_.erase(it);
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
  for (auto& [key, e] : entries) {
    if (e.routine) e.routine.destroy();
  }
}

}  // namespace glowplug
