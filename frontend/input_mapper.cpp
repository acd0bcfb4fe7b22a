#include "frontend/input_mapper.h"

#include "engine/engine.h"
#include "engine/scene.h"

namespace glowplug {
namespace {

// The look area is the right half of the screen; mouse look holds its pointer down in the middle
// of it.
constexpr Vec2 kLookPoint{1440, 540};

struct KeyAxis {
  const char* axis;
  SDL_Keycode positive, negative;
};
constexpr KeyAxis kKeyAxes[] = {{"Vertical", SDLK_w, SDLK_s},
                                {"Horizontal", SDLK_d, SDLK_a},
                                {"CarSteeringAxis", SDLK_RIGHT, SDLK_LEFT}};

float keyAxis(bool positive, bool negative) {
  return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f);
}

}  // namespace

InputMapper::InputMapper(Engine& engine, SDL_Window* window)
    : engine_(engine), window_(window), pedals_(engine) {}

Vec2 InputMapper::canvasPoint(float windowX, float windowY, const Letterbox& box) const {
  int windowWidth = 1, windowHeight = 1, drawableWidth = 1, drawableHeight = 1;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  SDL_GL_GetDrawableSize(window_, &drawableWidth, &drawableHeight);
  // Window events count in screen points; on high-density screens a point is several pixels.
  const float sx = static_cast<float>(drawableWidth) / static_cast<float>(std::max(windowWidth, 1));
  const float sy =
      static_cast<float>(drawableHeight) / static_cast<float>(std::max(windowHeight, 1));
  return box.toCanvas(windowX * sx, windowY * sy, drawableHeight, engine_.screenSize);
}

bool InputMapper::handle(const SDL_Event& event, const Letterbox& box) {
  switch (event.type) {
    case SDL_QUIT:
      return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which != SDL_TOUCH_MOUSEID) onMouseButton(event.button, box);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID) onMouseMotion(event.motion, box);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      onFinger(event.tfinger, box);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (!event.key.repeat) onKey(event.key);
      break;
    default:
      break;
  }
  return true;
}

void InputMapper::onMouseButton(const SDL_MouseButtonEvent& e, const Letterbox& box) {
  if (e.button != SDL_BUTTON_LEFT || mouseLook_) return;
  const Vec2 p = canvasPoint(static_cast<float>(e.x), static_cast<float>(e.y), box);
  const bool down = e.type == SDL_MOUSEBUTTONDOWN;
  if (down == mouseDown_) return;
  mouseDown_ = down;
  Engine& engine = engine_;
  if (down) {
    engine.queueInput([&engine, p] { engine.pointerDown(kMousePointer, p, nullptr); });
  } else {
    engine.queueInput([&engine, p] { engine.pointerUp(kMousePointer, p); });
  }
}

void InputMapper::onMouseMotion(const SDL_MouseMotionEvent& e, const Letterbox& box) {
  Engine& engine = engine_;
  if (mouseLook_) {
    // Relative motion in window points, scaled as the canvas is: a drag the same length on
    // screen turns the view as much as a finger's would.
    const float scale = engine.screenSize.x / static_cast<float>(box.width);
    lookPoint_ = lookPoint_ + Vec2{static_cast<float>(e.xrel), -static_cast<float>(e.yrel)} * scale;
    const Vec2 p = lookPoint_;
    engine.queueInput([&engine, p] { engine.pointerMove(kMousePointer, p); });
    return;
  }
  const Vec2 p = canvasPoint(static_cast<float>(e.x), static_cast<float>(e.y), box);
  engine.queueInput([&engine, p] { engine.pointerMove(kMousePointer, p); });
}

void InputMapper::onFinger(const SDL_TouchFingerEvent& e, const Letterbox& box) {
  int drawableWidth = 1, drawableHeight = 1;
  SDL_GL_GetDrawableSize(window_, &drawableWidth, &drawableHeight);
  const Vec2 p =
      box.toCanvas(e.x * static_cast<float>(drawableWidth),
                   e.y * static_cast<float>(drawableHeight), drawableHeight, engine_.screenSize);
  Engine& engine = engine_;
  if (e.type == SDL_FINGERDOWN) {
    std::set<int> taken;
    for (const auto& entry : fingers_) taken.insert(entry.second);
    int id = 0;
    while (taken.contains(id)) ++id;
    fingers_[e.fingerId] = id;
    engine.queueInput([&engine, id, p] { engine.pointerDown(id, p, nullptr); });
    return;
  }
  auto it = fingers_.find(e.fingerId);
  if (it == fingers_.end()) return;
  const int id = it->second;
  if (e.type == SDL_FINGERMOTION) {
    engine.queueInput([&engine, id, p] { engine.pointerMove(id, p); });
    return;
  }
  fingers_.erase(it);
  engine.queueInput([&engine, id, p] { engine.pointerUp(id, p); });
}

void InputMapper::onKey(const SDL_KeyboardEvent& e) {
  const SDL_Keycode key = e.keysym.sym;
  const bool down = e.type == SDL_KEYDOWN;
  if (down && (key == SDLK_TAB || (key == SDLK_ESCAPE && mouseLook_))) {
    setMouseLook(key == SDLK_TAB && !mouseLook_);
    return;
  }
  if (down) {
    held_.insert(key);
  } else {
    held_.erase(key);
  }
  Engine& engine = engine_;
  if (key == SDLK_SPACE)
    engine.queueInput([&engine, down] { engine.input().setKey("space", down); });
  if (key == SDLK_LSHIFT) {
    engine.queueInput([&engine, down] { engine.input().setKey("left shift", down); });
  }
  applyAxes();
}

// Only the axes whose keys changed are set: an axis nobody presses a key for stays as the
// on-screen controls left it.
void InputMapper::applyAxes() {
  Engine& engine = engine_;
  for (const KeyAxis& b : kKeyAxes) {
    const float value = keyAxis(held(b.positive), held(b.negative));
    float& last = keyAxes_[b.axis];  // keys start let go: 0
    if (last == value) continue;
    last = value;
    const char* axis = b.axis;
    engine.queueInput([&engine, axis, value] { engine.input().setAxis(axis, value); });
  }
}

void InputMapper::setMouseLook(bool on) {
  if (on == mouseLook_) return;
  mouseLook_ = on;
  SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
  Engine& engine = engine_;
  if (on) {
    if (mouseDown_) engine.queueInput([&engine] { engine.pointerUp(kMousePointer, {}); });
    mouseDown_ = false;
    lookPoint_ = kLookPoint;
    const Vec2 p = lookPoint_;
    engine.queueInput([&engine, p] { engine.pointerDown(kMousePointer, p, nullptr); });
  } else {
    const Vec2 p = lookPoint_;
    engine.queueInput([&engine, p] { engine.pointerUp(kMousePointer, p); });
  }
}

// The pedals are sliders on the screen: the arrow keys put fingers on them as a player's thumbs
// would, in the input phase like every other finger. Letting go moves the fingers back to 0
// first and lifts them a frame later, since a slider reads its finger in its frame hook.
void InputMapper::update() {
  if (const Scene* scene = engine_.scene(); scene && scene->generation() != pedalScene_) {
    pedalScene_ = scene->generation();
    pedals_.forgetScene();  // the old scene's sliders and fingers are gone
    pedalsHeld_ = false;
    framesToLiftPedals_ = -1;
  }
  const bool up = held(SDLK_UP), down = held(SDLK_DOWN);
  if (!up && !down && !pedalsHeld_) return;
  if (up || down) {
    framesToLiftPedals_ = -1;
    const float throttle = up ? 1.0f : 0.0f, brake = down ? 1.0f : 0.0f;
    engine_.queueInput([this, throttle, brake] {
      pedalsHeld_ = pedals_.holdPedals(throttle, brake) || pedalsHeld_;
    });
    return;
  }
  if (framesToLiftPedals_ < 0) {
    framesToLiftPedals_ = 1;
    engine_.queueInput([this] { pedals_.holdPedals(0, 0); });
    return;
  }
  if (--framesToLiftPedals_ > 0) return;
  framesToLiftPedals_ = -1;
  pedalsHeld_ = false;
  engine_.queueInput([this] { pedals_.releaseAll(); });
  // Lifting the fingers lets every axis go; the keys still held set theirs again after it.
  for (const KeyAxis& b : kKeyAxes) {
    const float value = keyAxis(held(b.positive), held(b.negative));
    if (value == 0) continue;
    const char* axis = b.axis;
    engine_.queueInput([this, axis, value] { engine_.input().setAxis(axis, value); });
  }
}

}  // namespace glowplug
