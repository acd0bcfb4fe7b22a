#include "car/window_lifter.h"

#include "engine/scene_object.h"

namespace glowplug {

namespace {
constexpr float kCrankTop = 14;
constexpr float kWindowClosed = 10;
constexpr float kWindowOpen = 4;
}  // namespace

void WindowLifter::reflect(Reflector<WindowLifter>& r) {
  r.field("index", &WindowLifter::index)
      .field("index2", &WindowLifter::index2)
      .field("HandleRotate", &WindowLifter::HandleRotate)
      .field("Window", &WindowLifter::Window)
      .required("the crank turns but no window moves");
  r.op<&WindowLifter::LiftUp>("LiftUp").op<&WindowLifter::LiftDown>("LiftDown");
}

// The window follows only a step the crank actually made: at its end the crank is stuck and the
// window stays.
void WindowLifter::LiftUp() {
  if (index >= kCrankTop) return;
  index += 1;
  object().rotate(HandleRotate);
  if (index2 < kWindowClosed) {
    index2 += 1;
    scaleWindow();
  }
}

void WindowLifter::LiftDown() {
  if (index <= 0) return;
  index -= 1;
  object().rotate(-HandleRotate);
  if (index2 > kWindowOpen) {
    index2 -= 1;
    scaleWindow();
  }
}

void WindowLifter::scaleWindow() {
  if (Window) Window->setLocalScale({1, index2 / kWindowClosed, 1});
}

}  // namespace glowplug
