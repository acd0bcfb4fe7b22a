// A can of motor oil, coolant or brake fluid. Held inside the trigger volume of the car's matching
// filler neck (told apart by the volume's object name), it pours into the powertrain's level:
// every rendered frame a fixed fraction of what is left in the can, so it empties quickly at
// first and ever more slowly. Pouring stops when the car's level reaches its limit or the can
// holds 0.01 or less. The can's object needs a trigger collider of its own: the filler's hooks
// reach only the trigger's object.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/registry.h"

namespace glowplug {

class Collider;
class MarcedesPowertrain;
class SceneObject;

class CarFluidCans : public Component {
  GLOWPLUG_COMPONENT(CarFluidCans)

 public:
  // Entries of CapacityOfCans by kind.
  static constexpr std::size_t kOilEntry = 0;
  static constexpr std::size_t kCoolantEntry = 1;
  static constexpr std::size_t kBrakeFluidEntry = 2;
  // At or below this content a can counts as empty, in the unit of the car's levels.
  static constexpr float kEmptyContent = 0.01f;

  std::string CurrentName;    // name of the filler volume the can is in; empty when outside
  bool isOil = false;         // the can holds motor oil
  bool isCoolant = false;     // the can holds coolant
  bool isBrakeFluid = false;  // the can holds brake fluid
  // s, pouring time constant: each frame the can gives frame dt / FillingSpeed of its content.
  float FillingSpeed = 0;
  // The can's content by kind (entry 0 oil, 1 coolant, 2 brake fluid), in the unit of the car's
  // level; only the entry of the can's own kind is used.
  std::vector<float> CapacityOfCans;
  std::vector<float> CapacityOfOil;         // entry 0: the oil level the car is filled up to
  std::vector<float> CapacityOfCoolant;     // entry 0: the coolant level limit
  std::vector<float> CapacityOfBrakeFluid;  // entry 0: the brake-fluid level limit
  std::string NameOfOilM;                   // object name of the car's oil filler volume
  std::string NameOfCoolantM;               // object name of the coolant filler volume
  std::string NameOfBrakeFluidM;            // object name of the brake-fluid filler volume
  SceneObject* FillerSound = nullptr;       // the pouring sound; active exactly while pouring
  MarcedesPowertrain* marcedesPowertrain = nullptr;  // the car whose levels are raised

  void onStart() override;
  void onFrame() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  static void reflect(Reflector<CarFluidCans>& r);

 private:
  // One kind of fluid, told for oil: the can's flag isOil, the filler NameOfOilM, the car's
  // OilCapacity, the limit list CapacityOfOil and the can's entry kOilEntry.
  struct Kind {
    bool canHoldsIt;
    const std::string& fillerName;
    float MarcedesPowertrain::*carLevel;
    const std::vector<float>& limits;
    const char* limitsField;
    std::size_t entry;
  };
  // The three kinds in pouring order: oil, coolant, brake fluid.
  std::array<Kind, 3> kinds() const;

  bool isFillerName(const std::string& name) const;
  void leaveFiller();
  // A filler volume switched off while the can is in it (its cap screwed back on) ends the
  // overlap without a leaving hook; the can treats it as having left.
  void leaveIfFillerGone();
  void pour(const Kind& kind);
  bool poursInto(const Kind& kind) const;
  bool canFlow() const;
  float pourFraction() const;
  void setPouringSound(bool on);
  void reportBadValues() const;
  void reportShortList(const Kind& kind) const;

  // The filler volume the can entered last; null when outside.
  const Collider* filler_ = nullptr;
};

}  // namespace glowplug
