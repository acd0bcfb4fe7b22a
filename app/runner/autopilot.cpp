#include "app/runner/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/runner/field_path.h"
#include "car/marcedes_powertrain.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui_button.h"
#include "engine/ui_element.h"
#include "engine/ui_slider.h"
#include "player/fixed_touch_field.h"
#include "player/interactor.h"
#include "player/mouse.h"

namespace glowplug {
namespace {

constexpr float kDegrees = 57.29578f;
// A finger moves at most this far in one frame; a faster flick would not look like a thumb.
constexpr float kMaxDragPixels = 400;
// The fraction of the remaining turn taken each frame: quick, and never past the target.
constexpr float kLookGain = 0.6f;
// How far the look finger strays from where it went down before it is lifted and put back.
constexpr float kLookReach = 300;
// Walking heads straight on only when roughly facing the target.
constexpr float kWalkFacingDegrees = 25;
constexpr float kWalkSlowDistance = 1.0f;  // metres: closer than this the stick eases off

// The car: its wheelbase for the pure-pursuit steering, how hard it may brake when planning the
// stop, and when a waypoint counts as passed.
constexpr float kWheelbase = 2.8f;
constexpr float kLookAhead = 6.0f;            // metres
constexpr float kFullLockAlpha = 1.5f;        // radians off the target: beyond it, full lock
constexpr float kPlannedDeceleration = 1.2f;  // m/s²
constexpr float kWaypointReach = 4.0f;        // metres
constexpr float kTurningSpeed = 2.5f;         // m/s: slow enough that full lock holds its arc
constexpr float kApproachSpeed = 1.6f;        // m/s: the last metres to a stop, above lock-up
constexpr float kStopReach = 1.0f;            // metres short of the point where braking is full
constexpr float kHoldBrake = 0.5f;            // pedal that keeps a stopped car standing
constexpr float kMaxSteer = 0.95f;            // a sweep past 1 does not come back by the arrows
constexpr float kSteerGain = 24;              // axis input per unit of steering error
constexpr float kEngineHoldShare = 0.7f;      // of idle speed, kept up by the throttle at a stop
constexpr float kEngineHoldThrottle = 0.2f;   // the most throttle used to hold it there
constexpr int kCalmFramesToStop = 10;         // frames standing at idle before a stop is done
constexpr float kFullBrake = 0.9f;            // the hardest the pedal is pressed, well off lock-up
constexpr float kStandingSpeed = 0.5f;        // m/s: slower than this a car told to stand stands
// The places of a route mark the road's middle: the car keeps this far right of their line, the
// middle of a 3.5 m lane.
constexpr float kLaneOffset = 1.75f;  // metres
constexpr float kWayBeyond = 40;      // metres of road looked along past the last place

float yawOf(Vec3 v) {
  return std::atan2(v.x, v.z) * kDegrees;
}
float groundDistance(Vec3 a, Vec3 b) {
  return std::hypot(b.x - a.x, b.z - a.z);
}

float angleBetween(Vec3 a, Vec3 b) {
  const float lengths = a.length() * b.length();
  if (lengths <= 0) return 0;
  return std::acos(mathf::clamp(dot(a, b) / lengths, -1.0f, 1.0f)) * kDegrees;
}

// The taxi zones' own test: the front wheels (the right one counts half) stand and the engine
// turns no faster than idle.
bool standsAtIdle(const MarcedesPowertrain& car) {
  const float left = car.WheelFL ? car.WheelFL->rpm() : 0.0f;
  const float right = car.WheelFR ? car.WheelFR->rpm() : 0.0f;
  return left + 0.5f * right < 1.0f && car.CurrentRPM <= car.IdleRPM;
}

// A cold engine does not idle up by itself: standing on the brake, a driver keeps it from
// stalling with a touch of the accelerator, short of idle speed so the car still counts as
// standing at idle. A warm engine gets no throttle.
float engineHoldingThrottle(const MarcedesPowertrain& car) {
  const float wanted = kEngineHoldShare * car.IdleRPM;
  if (!car.engineRuns() || car.CurrentRPM >= wanted) return 0;
  return mathf::clamp((wanted - car.CurrentRPM) / wanted, 0.0f, kEngineHoldThrottle);
}

// The speed from which braking at the planned rate comes down to `target` in `distance` metres.
float plannedSpeed(float target, float distance) {
  return speedToReach(target, distance, kPlannedDeceleration);
}

// The ground line the car means to follow: from where it stands through the target and the
// place after it, and on beyond them unless it stops at the target.
Way wayAhead(Vec3 car, Vec3 target, std::optional<Vec3> after, bool stop) {
  std::vector<Vec2> points{{car.x, car.z}, {target.x, target.z}};
  if (after) points.push_back({after->x, after->z});
  if (!stop) {
    const Vec2 end = points.back();
    const Vec2 last = points[points.size() - 2];
    const float length = std::hypot(end.x - last.x, end.y - last.y);
    if (length > 1e-3f) {
      const float k = kWayBeyond / length;
      points.push_back({end.x + (end.x - last.x) * k, end.y + (end.y - last.y) * k});
    }
  }
  return Way(std::move(points));
}

float forwardSpeed(const MarcedesPowertrain& car) {
  const auto* body = car.object().component<Rigidbody>();
  return body ? dot(body->velocity(), car.object().forward()) : 0.0f;
}

std::string pointText(Vec2 p) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "[%g, %g]", p.x, p.y);
  return buf;
}

std::string coveredMessage(const SceneObject& widget, Vec2 point, const SceneObject* hit) {
  const std::string where = "a touch at the middle of " + widget.path() + " " + pointText(point);
  if (!hit) return where + " meets nothing: " + widget.path() + " does not take touches";
  return where + " lands on " + hit->path() + ", which covers it";
}

}  // namespace

void tapCentre(Engine& engine, const UIElement& widget, int fingerId) {
  const SceneObject& object = widget.object();
  if (!object.activeInHierarchy()) throw TargetError(object.path() + " is not showing");
  const Vec2 centre = widget.rect.center();
  const SceneObject* hit = engine.hitTest(centre);
  if (hit != &object) throw TargetError(coveredMessage(object, centre, hit));
  engine.pointerDown(fingerId, centre, nullptr);
  engine.pointerUp(fingerId, centre);
}

Scene& Autopilot::scene() const {
  Scene* s = engine_.scene();
  if (!s) throw TargetError("no scene is running");
  return *s;
}

const Autopilot::Cast& Autopilot::cast() const {
  const Scene& s = scene();
  if (cast_.generation == s.generation()) return cast_;
  cast_ = Cast{};
  cast_.generation = s.generation();
  for (SceneObject* o : s.objects()) {
    if (!cast_.mouse) cast_.mouse = o->component<Mouse>();
    if (!cast_.interactor) cast_.interactor = o->component<Interactor>();
    if (auto* car = o->component<MarcedesPowertrain>()) cast_.cars.push_back(car);
  }
  return cast_;
}

Mouse& Autopilot::mouse() const {
  Mouse* found = cast().mouse;
  if (!found) throw TargetError("no player here: no object carries a Mouse (the look controller)");
  Mouse& m = *found;
  if (!m.touchField) throw TargetError("the player's Mouse has no look area (FixedTouchField)");
  return m;
}

// The car whose arrows-layout pedals are on the screen: the one the player sits in.
MarcedesPowertrain* Autopilot::findSeatedCar() const {
  for (MarcedesPowertrain* car : cast().cars) {
    if (car->Throttle_PedalAxis2 && car->Brake_PedalAxis2 &&
        car->Throttle_PedalAxis2->object().activeInHierarchy()) {
      return car;
    }
  }
  return nullptr;
}

MarcedesPowertrain& Autopilot::seatedCar() const {
  if (MarcedesPowertrain* car = findSeatedCar()) return *car;
  throw TargetError("nobody sits in a car: no car's arrows-layout pedals are on the screen");
}

bool Autopilot::holdPedals(float throttle, float brake) {
  if (!engine_.scene()) return false;
  MarcedesPowertrain* car = findSeatedCar();
  if (!car) return false;
  setPedals(*car, throttle, brake);
  return true;
}

// The look controller's own angle per pixel of drag, the same at every frame rate.
float Autopilot::degreesPerPixel(const Mouse& m) const {
  const float perPixel = m.degreesPerPixel();
  if (perPixel <= 0) throw TargetError("the look controller's sensitivity is 0: it cannot turn");
  return perPixel;
}

Vec3 Autopilot::carPosition() const {
  return seatedCar().object().position();
}

bool Autopilot::lookAt(const SceneObject& target, float toleranceDegrees) {
  Mouse& m = mouse();
  const SceneObject& camera = m.object();
  const Vec3 toTarget = target.position() - camera.position();
  const Vec3 view = camera.forward();
  if (angleBetween(view, toTarget) <= toleranceDegrees) {
    liftLook();
    ++settledFrames_;
    return rayMeets(target) || settledFrames_ > 1;
  }
  settledFrames_ = 0;
  const float yawError = mathf::deltaAngle(yawOf(view), yawOf(toTarget));
  const float wantedPitch = -std::atan2(toTarget.y, std::hypot(toTarget.x, toTarget.z)) * kDegrees;
  const float pitchError = wantedPitch - m.xRoataion;
  const float perPixel = degreesPerPixel(m);
  // Dragging right turns right; dragging up looks up (a smaller pitch).
  drag({kLookGain * yawError / perPixel, -kLookGain * pitchError / perPixel});
  return false;
}

// The interaction ray's last hit is the target or a part of it. The Interactor shows the
// buttons of what it hits in the same frame hook as it casts, so they are showing too.
bool Autopilot::rayMeets(const SceneObject& target) const {
  const Interactor* interactor = cast().interactor;
  if (!interactor) return false;
  const Collider* hit = interactor->raycast.collider;
  for (const SceneObject* o = hit ? &hit->object() : nullptr; o; o = o->parent()) {
    if (o == &target) return true;
  }
  return false;
}

bool Autopilot::walkTo(Vec3 point, float radius) {
  Mouse& m = mouse();
  const SceneObject& body = m.playerBody ? *m.playerBody : m.object();
  Input& input = engine_.input();
  const float distance = groundDistance(body.position(), point);
  if (distance <= radius) {
    letGo();
    return true;
  }
  const float yawError = mathf::deltaAngle(yawOf(body.forward()), yawOf(point - body.position()));
  const float perPixel = degreesPerPixel(m);
  // Level the view on the way: a player walks looking ahead.
  drag({kLookGain * yawError / perPixel, kLookGain * m.xRoataion / perPixel});
  const bool facing = std::abs(yawError) < kWalkFacingDegrees;
  const float ease = mathf::clamp(distance / kWalkSlowDistance, 0.3f, 1.0f);
  input.setAxis("Horizontal", 0);
  input.setAxis("Vertical", facing ? ease : 0.0f);
  return false;
}

// Where the line of the current leg starts: the place before it, or for a first leg where the
// car stood when it began.
Vec3 Autopilot::legStart(std::optional<Vec3> before, Vec3 point, Vec3 car) {
  if (!legPoint_ || !(*legPoint_ == point)) {
    legPoint_ = point;
    legStart_ = car;
  }
  return before.value_or(legStart_);
}

bool Autopilot::driveTo(std::optional<Vec3> before, Vec3 place, std::optional<Vec3> afterPlace,
                        float speedKmh, bool stop) {
  MarcedesPowertrain& car = seatedCar();
  const SceneObject& body = car.object();
  // The places mark the road's middle: the car follows the line of its leg in the right-hand
  // lane, to the point there beside the place.
  const Vec3 from = legStart(before, place, body.position());
  const Vec3 side = laneSide(from, place, kLaneOffset);
  const Vec3 point = place + side;
  const Vec3 aim = pursuitPoint(body.position(), from + side, point, kLookAhead) + road_.sidestep();
  const auto after = afterPlace
                         ? std::optional(*afterPlace + laneSide(place, *afterPlace, kLaneOffset))
                         : std::nullopt;
  const Vec3 toTarget = point - body.position();
  const Vec3 toAim = aim - body.position();
  const float distance = groundDistance(body.position(), point);
  const float speed = forwardSpeed(car);
  if (!stop && distance <= kWaypointReach) return true;
  const bool arrived = stop && (distance <= kStopReach ||
                                (distance < kWaypointReach && dot(toTarget, body.forward()) < 0));
  if (arrived) {
    steerTowards(car, 0);
    setPedals(car, engineHoldingThrottle(car), kHoldBrake);
    calmFrames_ = standsAtIdle(car) && std::abs(speed) < 0.05f ? calmFrames_ + 1 : 0;
    holding_ = calmFrames_ >= kCalmFramesToStop;
    return holding_;
  }
  calmFrames_ = 0;
  // Pure pursuit on the leg's line, a look-ahead on from the car: the car turns onto the line
  // soon after a corner and keeps to it, as a driver keeps to the lane, rather than taking one
  // wide arc to a far target across the road.
  const float alpha = mathf::deltaAngle(yawOf(body.forward()), yawOf(toAim)) / kDegrees;
  const float aimDistance = groundDistance(body.position(), aim);
  const float curvature = 2 * std::sin(alpha) / mathf::clamp(aimDistance, 1.0f, kLookAhead);
  const float wheelDegrees = std::atan(kWheelbase * curvature) * kDegrees;
  const float lock = car.SteerAngle > 0 ? car.SteerAngle : 30.0f;
  steerTowards(car, std::abs(alpha) > kFullLockAlpha
                        ? std::copysign(kMaxSteer, alpha)
                        : mathf::clamp(wheelDegrees / lock, -kMaxSteer, kMaxSteer));
  // Slow enough to stop in what is left, or to take the corner at the place, and slower while
  // the car still points away from it.
  float wanted = speedKmh / 3.6f;
  if (stop) {
    // Never a crawl: below the lock-up speed the wheels stop holding the engine up, and a cold
    // one runs down and stalls. The car keeps a walking pace to the stop and brakes there.
    wanted = std::min(wanted, std::max(kApproachSpeed, plannedSpeed(0, distance - kStopReach)));
  } else if (after) {
    const float corner = angleBetween(toTarget, *after - point) / kDegrees;
    const float cornerSpeed = std::max(kTurningSpeed, wanted * std::cos(corner));
    wanted = std::min(wanted, plannedSpeed(cornerSpeed, distance - kWaypointReach));
  }
  wanted = std::min(wanted, std::max(kTurningSpeed, wanted * std::cos(alpha)));
  // Then as the road allows: its limit, its lights, and the others on it.
  wanted = road_.safeSpeed(scene(), body, speed, wanted,
                           wayAhead(body.position(), point, after, stop), engine_.time().time);
  workPedals(car, wanted, speed);
  return false;
}

// Brakes harder the more the car is too fast; a car told to stand stands on the brake at idle.
void Autopilot::workPedals(MarcedesPowertrain& car, float wanted, float speed) {
  if (wanted <= 0 && speed < kStandingSpeed) {
    setPedals(car, engineHoldingThrottle(car), kHoldBrake);
    return;
  }
  const float error = wanted - speed;
  // Told to stand, it brakes at least as hard as it holds a standing car: a lighter touch lets
  // a diesel at idle creep on into what it stops for.
  if (wanted <= 0) {
    setPedals(car, 0, mathf::clamp(0.1f - 0.12f * error, kHoldBrake, kFullBrake));
    return;
  }
  if (error > 0) {
    setPedals(car, mathf::clamp(0.2f + 0.15f * error, 0.0f, 0.7f), 0);
  } else if (error < -0.7f) {
    setPedals(car, 0, mathf::clamp(0.1f - 0.12f * error, 0.1f, kFullBrake));
  } else {
    setPedals(car, 0, 0);
  }
}

// The arrows sweep the wheel at a fixed rate: the axis says which way and how fast it moves.
// A wheel swept to full right lock no longer answers the left arrow, only letting go.
void Autopilot::steerTowards(MarcedesPowertrain& car, float wantedAxis) {
  const float error = wantedAxis - car.steeringAxis();
  float input = mathf::clamp(error * kSteerGain, -1.0f, 1.0f);
  if (car.steeringAxis() >= 1 && error < 0) input = 0;
  if (std::abs(error) < 0.01f) input = 0;
  engine_.input().setAxis("CarSteeringAxis", input);
}

void Autopilot::setPedals(MarcedesPowertrain& car, float throttle, float brake) {
  pedal(car.Throttle_PedalAxis2, throttle);
  pedal(car.Brake_PedalAxis2, brake);
}

// A finger of its own on each pedal: it goes down where the slider stands and then follows the
// wanted value; it stays down while the pedal is in use.
void Autopilot::pedal(Slider* slider, float value) {
  if (!slider) return;
  auto it = pedals_.find(slider);
  if (it == pedals_.end()) {
    if (std::abs(slider->value() - value) < 0.005f) return;
    int id = kFirstPedalFinger;  // the lowest id no pedal holds: ids stay in their range
    while (std::any_of(pedals_.begin(), pedals_.end(),
                       [id](const auto& entry) { return entry.second.id == id; })) {
      ++id;
    }
    Finger f{id, slider->screenPointFor(slider->value())};
    engine_.pointerDown(f.id, f.position, &slider->object());
    it = pedals_.emplace(slider, f).first;
  }
  const Vec2 to = slider->screenPointFor(value);
  if (to.x == it->second.position.x) return;
  it->second.position = to;
  engine_.pointerMove(it->second.id, to);
}

void Autopilot::drag(Vec2 pixels) {
  pixels.x = mathf::clamp(pixels.x, -kMaxDragPixels, kMaxDragPixels);
  pixels.y = mathf::clamp(pixels.y, -kMaxDragPixels, kMaxDragPixels);
  if (lookDown_ && (lookPoint_ - lookCentre_).length() > kLookReach) liftLook();
  if (!lookDown_) {
    SceneObject& area = mouse().touchField->object();
    const auto* widget = area.component<UIElement>();
    if (!widget) throw TargetError("the look area " + area.path() + " has no on-screen rect");
    lookCentre_ = widget->rect.center();
    lookPoint_ = lookCentre_;
    engine_.pointerDown(kLookFinger, lookPoint_, &area);
    lookDown_ = true;
  }
  lookPoint_ = lookPoint_ + pixels;
  engine_.pointerMove(kLookFinger, lookPoint_);
}

void Autopilot::liftLook() {
  if (!lookDown_) return;
  engine_.pointerUp(kLookFinger, lookPoint_);
  lookDown_ = false;
}

void Autopilot::tap(SceneObject& widget) {
  // A button's own rect is where its press counts; any other widget has one rect.
  const UIElement* element = widget.component<Button>();
  if (!element) element = widget.component<UIElement>();
  if (!element) throw TargetError("object " + widget.path() + " is not on the screen (no rect)");
  liftLook();
  tapCentre(engine_, *element, kLookFinger);
}

void Autopilot::releasePedal(const Slider& slider) {
  holding_ = false;
  auto it = pedals_.find(&slider);
  if (it == pedals_.end()) return;
  engine_.pointerUp(it->second.id, it->second.position);
  pedals_.erase(it);
}

// The foot on the accelerator follows the engine while the car stands held after a stop: a
// touch frozen at the value of the stop's last frame would either let a cold engine stall or
// race it above idle, and a waiting passenger boards only a taxi standing at idle.
void Autopilot::tendStoppedCar() {
  if (!holding_ || !engine_.scene()) return;
  MarcedesPowertrain* car = findSeatedCar();
  if (!car || !pedals_.count(car->Brake_PedalAxis2)) {
    holding_ = false;
    return;
  }
  setPedals(*car, engineHoldingThrottle(*car), kHoldBrake);
}

void Autopilot::letGo() {
  holding_ = false;
  liftLook();
  settledFrames_ = 0;  // the view may move before the next look
  Input& input = engine_.input();
  input.setAxis("Horizontal", 0);
  input.setAxis("Vertical", 0);
  input.setAxis("CarSteeringAxis", 0);
}

void Autopilot::releaseAll() {
  letGo();
  for (const auto& [slider, finger] : pedals_) engine_.pointerUp(finger.id, finger.position);
  pedals_.clear();
}

void Autopilot::forgetScene() {
  lookDown_ = false;
  pedals_.clear();
  calmFrames_ = 0;
  settledFrames_ = 0;
  road_.forgetScene();
  legPoint_.reset();
  holding_ = false;
}

}  // namespace glowplug
