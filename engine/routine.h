// A resumable routine: a coroutine that waits game time and goes on. `co_await wait(s)` resumes
// after s seconds in the delayed-call phase of the frame loop; wait(0) lasts until the next frame.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace glowplug {

class Component;

class Routine {
 public:
  struct promise_type {
    Component* owner = nullptr;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle handle) const;
  void await_resume() const noexcept {}
};

inline WaitSeconds wait(double seconds) {
  return WaitSeconds{seconds};
}

}  // namespace glowplug
