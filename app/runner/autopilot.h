// The runner's autopilot: plays the game through exactly the controls a player has. It turns the
// view by dragging the look area with one finger, walks with the "Horizontal" and "Vertical"
// axes, presses on-screen buttons with touches on their rects, works the pedal sliders of the
// arrows layout with fingers of its own and steers with "CarSteeringAxis". It reads the scene to
// decide, and never moves an object or sets a field.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/runner/road_craft.h"
#include "engine/math.h"

namespace glowplug {

class Engine;
class Interactor;
class MarcedesPowertrain;
class Mouse;
class Scene;
class SceneObject;
class Slider;
class UIElement;

// The runner's own pointer ids, all above the script's (-1 to script::kMaxScriptFinger), so a
// script's touch never lifts or moves a finger the runner holds, nor the other way round.
inline constexpr int kMousePointer = -1;
inline constexpr int kLookFinger = 1000;         // the autopilot's finger on the look area
inline constexpr int kPressFinger = 1001;        // press: down and up in one go
inline constexpr int kFirstSliderFinger = 1002;  // slider PATH VALUE, one per slider held
inline constexpr int kFirstPedalFinger = 2000;   // the autopilot's, one per pedal held

// A finger down and up on the middle of `widget`'s rect, through the engine's hit test as a real
// finger meets the screen: whatever is topmost there takes the touch. Throws TargetError when
// the widget is not showing, or when another widget covers that point (naming it by path).
void tapCentre(Engine& engine, const UIElement& widget, int fingerId);

class Autopilot {
 public:
  explicit Autopilot(Engine& engine) : engine_(engine) {}

  // Each of these runs one frame of its task in the frame's input phase and returns true once
  // the goal is reached (the controls are then let go, or for driving held at a standstill).
  // Throws TargetError when the player or the car the task needs is not in the scene.

  // Drags the look area until the view points at `target` within `toleranceDegrees`, then waits
  // until the interaction ray has it and its buttons show: the ray is cast before the view
  // turns in a frame, so it can lag the view by a frame. A target the ray cannot reach (too
  // far, nothing to hit) is done once the ray has been cast from the settled view.
  bool lookAt(const SceneObject& target, float toleranceDegrees);
  // Turns towards `point` and walks until within `radius` metres of it on the ground.
  bool walkTo(Vec3 point, float radius);
  // Steers and works the pedals of the car the player sits in towards `point`, at up to
  // `speedKmh`. With `stop` it brakes to a standstill there and returns true once the car
  // stands at idle, with the brake held; otherwise it returns true on passing within reach,
  // slowing first for the corner towards `after`, the place that comes next. `before` is the
  // place driven through last (none on the first leg, which starts where the car stands): the
  // car keeps to the right of the line from it, as in the right-hand lane of a road whose
  // middle the places mark, within the limits and giving way as RoadCraft reads the road.
  bool driveTo(std::optional<Vec3> before, Vec3 point, std::optional<Vec3> after, float speedKmh,
               bool stop);

  // Holds the pedals of the car the player sits in at these values (0 to 1) with fingers on the
  // arrows layout's sliders, as the keyboard's arrow keys do; false when nobody sits in a car.
  bool holdPedals(float throttle, float brake);

  // Once a frame before the commands: a car a drive stopped and left standing on the brake
  // keeps its engine turning at idle, as a driver's foot does, until a command takes the
  // controls.
  void tendStoppedCar();

  // Where the car the player sits in is now.
  Vec3 carPosition() const;

  // Lifts the look finger and taps the middle of `widget` (an on-screen button) with it, as
  // tapCentre does.
  void tap(SceneObject& widget);
  // Lifts the autopilot's finger from `slider`, if it holds it, so that another finger can take
  // the pedal.
  void releasePedal(const Slider& slider);
  // Lifts the look finger and lets the walking and steering axes go. The pedals stay as they
  // are: a car that was stopped keeps standing on its brake.
  void letGo();
  // Lifts every finger, the pedals' too, and lets every axis go.
  void releaseAll();
  // A new scene: the old one's fingers and controls are gone.
  void forgetScene();

 private:
  struct Finger {
    int id = 0;
    Vec2 position;
  };

  // What the autopilot drives, found once per scene rather than by a walk over its objects every
  // frame: a loaded scene never gains or loses components, so these stay until the next load.
  struct Cast {
    uint64_t generation = 0;  // the scene they were found in
    Mouse* mouse = nullptr;   // the first look controller in scene order
    Interactor* interactor = nullptr;
    std::vector<MarcedesPowertrain*> cars;  // every object's first car, in scene order
  };
  const Cast& cast() const;

  Scene& scene() const;
  Mouse& mouse() const;
  MarcedesPowertrain* findSeatedCar() const;  // nullptr when nobody sits in a car
  MarcedesPowertrain& seatedCar() const;
  float degreesPerPixel(const Mouse& mouse) const;
  bool rayMeets(const SceneObject& target) const;
  void drag(Vec2 pixels);
  void liftLook();
  void pedal(Slider* slider, float value);
  void steerTowards(MarcedesPowertrain& car, float wantedAxis);
  void setPedals(MarcedesPowertrain& car, float throttle, float brake);
  Vec3 legStart(std::optional<Vec3> before, Vec3 point, Vec3 car);
  void workPedals(MarcedesPowertrain& car, float wanted, float speed);

  Engine& engine_;
  bool lookDown_ = false;
  Vec2 lookPoint_;
  Vec2 lookCentre_;
  std::map<const Slider*, Finger> pedals_;
  mutable Cast cast_;
  RoadCraft road_;
  std::optional<Vec3> legPoint_;  // the place the current leg heads for
  Vec3 legStart_;                 // ... and where the car stood when a first leg began
  bool holding_ = false;          // a drive stopped the car and the autopilot holds it there
  int calmFrames_ = 0;            // frames in a row the stopping car has stood at idle
  int settledFrames_ = 0;         // frames in a row the view has pointed at the look target
  // The look finger is the only finger while walking: the look area reads the touch list at its
  // pointer id.
};

}  // namespace glowplug
