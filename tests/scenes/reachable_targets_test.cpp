// Every interaction target in the flat and the shops, as the town places them, can be
// worked by a player standing in the room: somewhere on the floor the player's body fits and can
// walk to from the room's entrance, the view ray from eye height, no longer than the interaction
// ray, meets that target first (before any other target, wall or piece of furniture).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/queries.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "player/install_control.h"
#include "player/interactable.h"
#include "player/interactor.h"
#include "player/taker.h"
#include "player/turner.h"
#include "player/uninstall_control.h"
#include "tests/support/game_scene.h"

namespace glowplug {
namespace {

using test::GameScene;

// It sets how fine the search is. The flat is 9.8 m by 7.8 m, so about 98 by 78 steps, with a body
// check at each place. Halving it makes four times as many places.
constexpr float kCell = 0.1f;  // metres between standing places tried

// A room: the floor's extent in town coordinates and where one comes in.
struct Room {
  const char* name;
  // Only targets at or below these roots are compared with the list, so a new piece of furniture
  // with its own top-level root has to be added here to be checked.
  std::vector<const char*> roots;  // the pieces whose targets are in it
  // The extent is a rectangle in x and z. The floor itself is taken to be at y = 0 for each room,
  // because that is where the standing places are laid.
  float minX, maxX, minZ, maxZ;
  // This point must lie inside the extent, since the walk turns it into a grid index without a
  // range check, and the body must fit there.
  float entranceX, entranceZ;
  // The test compares these as a set with what the scene holds, so their order matters only for
  // the order in which failures are reported.
  std::vector<const char*> targets;  // every target, by its path under the town's top level
};

// The entrance falls at column (17.0 - 11.1) / 0.1 = 59 and row (20.6 - 18.1) / 0.1 = 25 of the
// grid. FlatBed and FlatTape are named separately because they stand at the town's top level, not
// under Buildings.
const Room kFlat = {
    "the flat",
    {"Buildings/FlatHome", "Buildings/FlatWater", "Buildings/FlatGas", "Buildings/FlatFurniture",
     "Buildings/FlatRadios", "Buildings/FlatMounts", "FlatBed", "FlatTape"},
    11.1f,
    20.9f,
    18.1f,
    25.9f,
    17.0f,
    20.6f,
    {
        "Buildings/FlatHome/Hall/MeterBox/BreakerOne",
        "Buildings/FlatHome/Hall/MeterBox/BreakerTwo",
        "Buildings/FlatHome/Hall/Switch0",
        "Buildings/FlatHome/Hall/Switch1",
        "Buildings/FlatHome/Hall/Switch2",
        "Buildings/FlatHome/Kitchen/Fridge/Door",
        "Buildings/FlatHome/LivingRoom/Switch3",
        "Buildings/FlatHome/LivingRoom/Switch5",
        "Buildings/FlatHome/LivingRoom/Switch6",
        "Buildings/FlatHome/LivingRoom/Television/PowerButton",
        "Buildings/FlatHome/LivingRoom/Television/VolumeKnob",
        "Buildings/FlatHome/LivingRoom/Television/ChannelKnob",
        "Buildings/FlatHome/Bedroom/Switch4",
        "Buildings/FlatWater/Toilet/MainValve",
        "Buildings/FlatWater/Toilet/SupplyValve",
        "Buildings/FlatWater/Toilet/FlushHandle",
        "Buildings/FlatWater/Bathroom/ColdTap",
        "Buildings/FlatWater/Bathroom/HotTap",
        "Buildings/FlatWater/Bathroom/Diverter",
        "Buildings/FlatWater/Kitchen/ColdTap",
        "Buildings/FlatWater/Kitchen/HotTap",
        "Buildings/FlatGas/LivingRoom/Heater/Knob",
        "Buildings/FlatGas/LivingRoom/Heater/GasValve",
        "Buildings/FlatGas/Kitchen/Stove/Knob1",
        "Buildings/FlatGas/Kitchen/Stove/Knob2",
        "Buildings/FlatGas/Kitchen/Stove/Knob5",
        "Buildings/FlatGas/Kitchen/Stove/Knob3",
        "Buildings/FlatGas/Kitchen/Stove/Knob4",
        "Buildings/FlatGas/Kitchen/MainValve",
        "Buildings/FlatFurniture/FrontDoor",
        "Buildings/FlatFurniture/BathroomDoor",
        "Buildings/FlatFurniture/ChestOfDrawers/Drawer1",
        "Buildings/FlatFurniture/ChestOfDrawers/Drawer2",
        "Buildings/FlatFurniture/ChestOfDrawers/Drawer3",
        "Buildings/FlatFurniture/Curtain",
        "Buildings/FlatFurniture/Piano/Keys",
        "Buildings/FlatRadios/KitchenTable/KHz308/VolumeKnob",
        "Buildings/FlatRadios/KitchenTable/KHz308/TuningKnob",
        "Buildings/FlatRadios/KitchenTable/KHz308/Antenna",
        "Buildings/FlatRadios/BedsideTable/Kilohertz209/VolumeKnob",
        "Buildings/FlatRadios/BedsideTable/Kilohertz209/TuningKnob",
        "Buildings/FlatMounts/TvCorner/Set/Set/Tuner",
        "Buildings/FlatMounts/TvCorner/Set/Set/VolumeKnob",
        "Buildings/FlatMounts/TvCorner/Set/Set/MainSwitch",
        "Buildings/FlatMounts/TvCorner/Set/Set/AntennaHinge/Rod",
        "Buildings/FlatMounts/RadioCorner/Set/VolumeKnob",
        "Buildings/FlatMounts/RadioCorner/Set/TuningKnob",
        "Buildings/FlatMounts/RadioCorner/Set/LampSwitch",
        "Buildings/FlatMounts/RadioCorner/Set/AntennaHinge/Rod",
        "FlatBed/Mattress",
        "FlatTape",
    }};

// The Goods entries are checked along with the shelf because the test switches them on first. The
// entrance falls at column 54, row 18.
const Room kShop = {"the supplies shop",
                    {"Buildings/Shop/SuppliesShop"},
                    -17.8f,
                    -10.2f,
                    14.2f,
                    21.8f,
                    -12.4f,
                    16.0f,
                    {
                        "Buildings/Shop/SuppliesShop/Shelf/Barrel_Mesh",
                        "Buildings/Shop/SuppliesShop/Shelf/Coolant0",
                        "Buildings/Shop/SuppliesShop/Shelf/Coolant1",
                        "Buildings/Shop/SuppliesShop/Shelf/Coolant2",
                        "Buildings/Shop/SuppliesShop/Shelf/MotorOil0",
                        "Buildings/Shop/SuppliesShop/Shelf/MotorOil1",
                        "Buildings/Shop/SuppliesShop/Shelf/MotorOil2",
                        "Buildings/Shop/SuppliesShop/Shelf/DieselCan0",
                        "Buildings/Shop/SuppliesShop/Shelf/DieselCan1",
                        "Buildings/Shop/SuppliesShop/Shelf/DieselCan2",
                        "Buildings/Shop/SuppliesShop/Shelf/BrakeFluid0",
                        "Buildings/Shop/SuppliesShop/Shelf/BrakeFluid1",
                        "Buildings/Shop/SuppliesShop/Shelf/BrakeFluid2",
                        "Buildings/Shop/SuppliesShop/Shelf/RedPaint_Mesh",
                        "Buildings/Shop/SuppliesShop/Shelf/GreenPaint_Mesh",
                        "Buildings/Shop/SuppliesShop/Shelf/BluePaint_Mesh",
                        "Buildings/Shop/SuppliesShop/Counter/Register/PayKey",
                        "Buildings/Shop/SuppliesShop/Counter/Register/CancelKey",
                        "Buildings/Shop/SuppliesShop/Goods/Barrel",
                        "Buildings/Shop/SuppliesShop/Goods/CoolantCan0",
                        "Buildings/Shop/SuppliesShop/Goods/CoolantCan1",
                        "Buildings/Shop/SuppliesShop/Goods/CoolantCan2",
                        "Buildings/Shop/SuppliesShop/Goods/MotorOilCan0",
                        "Buildings/Shop/SuppliesShop/Goods/MotorOilCan1",
                        "Buildings/Shop/SuppliesShop/Goods/MotorOilCan2",
                        "Buildings/Shop/SuppliesShop/Goods/DieselCan0",
                        "Buildings/Shop/SuppliesShop/Goods/DieselCan1",
                        "Buildings/Shop/SuppliesShop/Goods/DieselCan2",
                        "Buildings/Shop/SuppliesShop/Goods/BrakeFluidCan0",
                        "Buildings/Shop/SuppliesShop/Goods/BrakeFluidCan1",
                        "Buildings/Shop/SuppliesShop/Goods/BrakeFluidCan2",
                        "Buildings/Shop/SuppliesShop/Goods/RedPaint",
                        "Buildings/Shop/SuppliesShop/Goods/GreenPaint",
                        "Buildings/Shop/SuppliesShop/Goods/BluePaint",
                    }};

// The goods, the display and the till are all switched on by the test before their paths are
// compared with this list. The entrance falls at column 4, row 38.
const Room kElectronics = {"the electronics shop",
                           {"Buildings/ElectronicsShop"},
                           9.2f,
                           16.8f,
                           2.2f,
                           9.8f,
                           9.6f,
                           6.0f,
                           {
                               "Buildings/ElectronicsShop/Display/Telly_Mesh",
                               "Buildings/ElectronicsShop/Display/Kilohertz_Mesh",
                               "Buildings/ElectronicsShop/Display/TaxiLantern_Mesh",
                               "Buildings/ElectronicsShop/Display/Tachometer_Mesh",
                               "Buildings/ElectronicsShop/Till/Register/PayKey",
                               "Buildings/ElectronicsShop/Till/Register/CancelKey",
                               "Buildings/ElectronicsShop/Goods/Telly",
                               "Buildings/ElectronicsShop/Goods/Kilohertz",
                               "Buildings/ElectronicsShop/Goods/TaxiLantern",
                               "Buildings/ElectronicsShop/Goods/Tachometer",
                           }};

// The fuel station's shop door and its pump's nozzle, from the pavement in front of them.
const Room kFuelStation = {"the fuel station",
                           {"Buildings/FuelStation"},
                           -10.3f,
                           -7.8f,
                           -27.5f,
                           -20.5f,
                           -8.4f,
                           -24.0f,
                           {
                               "Buildings/FuelStation/Door",
                               "Buildings/FuelStation/Pump/Nozzle",
                           }};

// One of the five components is enough. A new kind of control has to be added here, or its objects
// go unnoticed by the comparison with the rooms' lists.
bool isTarget(const SceneObject& o) {
  return o.component<Interactable>() || o.component<Turner>() || o.component<Taker>() ||
         o.component<InstallControl>() || o.component<UninstallControl>();
}

// Answers whether a target can be worked, in two stages: walk() floods the floor from the entrance
// and remembers the places reached, then workable() casts view rays from those places. Walk must
// come first, and again after anything in the room moves, since its result is a snapshot. The
// object keeps references into the town and a pointer to the room, so both must outlive it.
class Reach {
 public:
  // Body size, eye height and ray length are read from the town's own player, so a change to the
  // player there changes what counts as reachable here. The eye's height is read once, so the
  // player must have settled before this runs.
  explicit Reach(GameScene& town) : town_(town), scene_(town.scene()) {
    SceneObject& player = town.object("Player");
    const auto* walker = player.component<CharacterController>();
    radius_ = walker->radius;
    height_ = walker->height;
    interactor_ = town.object("Player/Camera").component<Interactor>();
    // The player stands on the town's ground (y = 0) from the start: the camera's height there
    // is the eye's height above any floor.
    eye_ = town.object("Player/Camera").position().y;
    // The player object is itself in the scene, so without this mask its own colliders could block
    // a standing place or a view ray.
    solid_ = LayerMask{~((1u << static_cast<unsigned>(player.layer())) |
                         (1u << 8u))};  // not the player's own layers
  }

  float eyeHeight() const { return eye_; }

  // The standing places of `room` the player can walk to from its entrance.
  void walk(const Room& room) {
    room_ = &room;
    // The extra one counts the place on the starting edge: 1.0 m in steps of 0.1 m is ten steps
    // but eleven places.
    columns_ = static_cast<int>(std::floor((room.maxX - room.minX) / kCell)) + 1;
    rows_ = static_cast<int>(std::floor((room.maxZ - room.minZ) / kCell)) + 1;
    free_.assign(static_cast<size_t>(columns_ * rows_), 0);
    reached_.assign(free_.size(), 0);
    for (int r = 0; r < rows_; ++r) {
      // The fit is worked out for the whole grid before the flood starts, from the scene as it
      // stands now. A door opened later changes nothing until the next walk.
      for (int c = 0; c < columns_; ++c) free_[index(c, r)] = bodyFits(place(c, r)) ? 1 : 0;
    }
    // Rounding to the nearest place matters because 5.9 / 0.1 in floats may come out just under
    // 59, and a plain cast would then give 58.
    const int c0 = static_cast<int>(std::lround((room.entranceX - room.minX) / kCell));
    const int r0 = static_cast<int>(std::lround((room.entranceZ - room.minZ) / kCell));
    // A failure here leaves only this method, not the test. No place is marked as reached by then,
    // so each target tried afterwards is reported as unworkable too.
    ASSERT_TRUE(free_[index(c0, r0)]) << "the entrance of " << room.name << " is blocked";
    std::queue<std::pair<int, int>> open;
    open.push({c0, r0});
    reached_[index(c0, r0)] = 1;
    while (!open.empty()) {
      const auto [c, r] = open.front();
      open.pop();
      // Steps go along the axes only, so the path cannot slip diagonally between two blocked
      // places that touch at a corner.
      for (const auto& [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const int nc = c + dc;
        const int nr = r + dr;
        if (nc < 0 || nr < 0 || nc >= columns_ || nr >= rows_) continue;
        const size_t i = index(nc, nr);
        if (!free_[i] || reached_[i]) continue;
        // Marking a place when it is queued, not when it is taken out, keeps it from being queued
        // again by another neighbour.
        reached_[i] = 1;
        open.push({nc, nr});
      }
    }
  }

  // A standing place from which the view ray meets `target` first; false if there is none.
  bool workable(const SceneObject& target, Vec3& from) const {
    const std::vector<Vec3> aims = aimPoints(target);
    // A target whose colliders are all triggers or disabled has nothing for a ray to meet, so it
    // counts as not workable.
    if (aims.empty()) return false;
    const Vec3 middle = aims.front();
    std::vector<std::pair<float, size_t>> near;
    for (int r = 0; r < rows_; ++r) {
      for (int c = 0; c < columns_; ++c) {
        if (!reached_[index(c, r)]) continue;
        const Vec3 p = place(c, r);
        const float flat = std::hypot(p.x - middle.x, p.z - middle.z);
        // The distance along the floor is never more than the distance from the eye to the middle,
        // so a place beyond it could not reach the middle anyway. This saves casting rays from the
        // far side of the room.
        if (flat <= interactor_->distance) near.push_back({flat, index(c, r)});
      }
    }
    // Pairs sort by distance first and then by index, so ties are settled the same way on every
    // run.
    std::sort(near.begin(), near.end());
    for (const auto& [flat, i] : near) {
      // This undoes index(): with 100 columns, place 2559 is column 59 of row 25.
      const Vec3 foot = place(static_cast<int>(i) % columns_, static_cast<int>(i) / columns_);
      const Vec3 eye = foot + Vec3{0, eye_, 0};
      for (const Vec3 aim : aims) {
        if (meetsFirst(eye, aim, target)) {
          from = foot;
          return true;
        }
      }
    }
    return false;
  }

 private:
  size_t index(int c, int r) const { return static_cast<size_t>(r * columns_ + c); }
  Vec3 place(int c, int r) const {
    return {room_->minX + static_cast<float>(c) * kCell, 0,
            room_->minZ + static_cast<float>(r) * kCell};
  }

  // The body is a capsule on the floor; anything lower than the step it climbs is stepped over.
  bool bodyFits(Vec3 foot) const {
    // Spheres stacked 0.4 m apart stand in for the capsule, the lowest with its underside 0.3 m
    // above the floor. A body of radius 0.3 m and height 1.8 m, for example, is tried with centres
    // at 0.6, 1.0 and 1.4 m.
    for (float y = radius_ + 0.3f; y <= height_ - radius_ + 1e-3f; y += 0.4f) {
      if (checkSphere(scene_, foot + Vec3{0, y, 0}, radius_, solid_, false)) return false;
    }
    return true;
  }

  // The middle of each of the target's colliders, then points spread over its boxes.
  static std::vector<Vec3> aimPoints(const SceneObject& target) {
    std::vector<Vec3> aims;
    // Kept apart so that the middles of all colliders come before any spread point. The caller
    // relies on the first entry being a middle.
    std::vector<Vec3> spread;
    for (const Component* component : target.components()) {
      const auto* collider = dynamic_cast<const Collider*>(component);
      if (!collider || collider->isTrigger || !collider->enabled()) continue;
      aims.push_back(target.transformPoint(collider->center));
      const auto* box = dynamic_cast<const BoxCollider*>(collider);
      if (!box) continue;
      // Points just inside each face, where a ray from outside meets the box.
      const float across[] = {-0.35f, 0.0f, 0.35f};
      // Three axes, two sides and nine points a face give 54 points a box. The numbers are
      // fractions of the box's size, with 0.5 being the face itself.
      for (int axis = 0; axis < 3; ++axis) {
        for (const float side : {-0.49f, 0.49f}) {
          for (const float u : across) {
            for (const float v : across) {
              float f[3] = {u, v, 0};
              // The side goes on the chosen axis and u and v on the next two, wrapping round. With
              // axis 1, side 0.49, u -0.35 and v 0, f is {0, 0.49, -0.35}, which in a box of size
              // 2 by 1 by 4 is an offset of (0, 0.49, -1.4).
              f[axis] = side;
              f[(axis + 1) % 3] = u;
              f[(axis + 2) % 3] = v;
              const Vec3 offset{f[0] * box->size.x, f[1] * box->size.y, f[2] * box->size.z};
              spread.push_back(target.transformPoint(collider->center + offset));
            }
          }
        }
      }
    }
    aims.insert(aims.end(), spread.begin(), spread.end());
    return aims;
  }

  bool meetsFirst(Vec3 eye, Vec3 aim, const SceneObject& target) const {
    const Vec3 towards = aim - eye;
    const float length = towards.length();
    // The lower bound protects the division below: an aim point at the eye itself gives no
    // direction.
    if (length > interactor_->distance || length < 1e-4f) return false;
    const Vec3 direction = towards * (1.0f / length);
    RaycastHit hit;
    if (!raycast(scene_, eye, direction, interactor_->distance, interactor_->interactableLayer,
                 hit))
      return false;
    // The collider must belong to the target object itself; a hit on one of its children or its
    // parent counts as a miss.
    if (&hit.collider->object() != &target) return false;
    // Nothing solid of the room in front of it either: one sees what one works.
    RaycastHit wall;
    // The second ray uses the solid mask, so it also finds things that are not on the interaction
    // layer. The target may be solid itself and does not block its own view, and the 1 mm margin
    // lets through a surface that lies flush with it.
    if (raycast(scene_, eye, direction, hit.distance, solid_, wall, false) &&
        &wall.collider->object() != &target && wall.distance < hit.distance - 1e-3f) {
      return false;
    }
    return true;
  }

  GameScene& town_;
  Scene& scene_;
  const Interactor* interactor_ = nullptr;
  float radius_ = 0;
  float height_ = 0;
  float eye_ = 0;
  LayerMask solid_{0};
  // Null until the first walk; place() reads the room's corner through it.
  const Room* room_ = nullptr;
  int columns_ = 0;
  int rows_ = 0;
  std::vector<char> free_;
  // One entry for each grid place, in the order of index(). A reached place is always a free one
  // as well.
  std::vector<char> reached_;
};

// The targets found in the room's pieces, by path: a piece's root (a tape) may be one itself.
std::set<std::string> targetsIn(GameScene& town, const Room& room) {
  std::set<std::string> found;
  for (const SceneObject* o : town.scene().objects()) {
    if (!isTarget(*o)) continue;
    for (const char* root : room.roots) {
      const SceneObject& piece = town.object(root);
      // Storing paths in a set means that a target found under two overlapping roots is listed
      // once.
      if (o == &piece || o->isChildOf(&piece)) found.insert(o->path());
    }
  }
  return found;
}

// Fires the event directly, without the view ray, so it works wherever the player happens to be
// standing.
void presses(GameScene& town, const char* path) {
  town.object(path).component<Interactable>()->onInteract.invoke();
}

// The parameter is a pointer so that a room keeps its identity: the test and the naming function
// both compare addresses.
class ReachableTargets : public ::testing::TestWithParam<const Room*> {};

TEST_P(ReachableTargets, EveryTargetIsWorkedFromAStandingPlace) {
  const Room& room = *GetParam();
  // Each room gets a fresh town, so doors opened and goods shown for one do not carry over to the
  // next.
  GameScene town("Town", 12);
  town.frames(30);  // the player settles on the ground
  // The bought goods wait hidden on the counter: show them to check them too.
  for (SceneObject* good : town.object("Buildings/Shop/SuppliesShop/Goods").children()) {
    good->setActive(true);
  }
  // The electronics shop's display and till are there only while it is open.
  for (const char* open : {"Buildings/ElectronicsShop/Display", "Buildings/ElectronicsShop/Till"}) {
    town.object(open).setActive(true);
  }
  for (SceneObject* good : town.object("Buildings/ElectronicsShop/Goods").children()) {
    good->setActive(true);
  }
  // The flat's bought television and radio, as they stand once installed.
  for (const char* set :
       {"Buildings/FlatMounts/TvCorner/Set", "Buildings/FlatMounts/RadioCorner/Set"}) {
    town.object(set).setActive(true);
  }
  town.frames(1);

  const std::set<std::string> found = targetsIn(town, room);
  const std::set<std::string> listed(room.targets.begin(), room.targets.end());
  // A difference here does not stop the test, so the listed targets are still tried and both kinds
  // of failure show in one run.
  EXPECT_EQ(found, listed) << "the targets of " << room.name << " are not the ones listed here";

  Reach reach(town);
  // The eye's height is taken as a plain y value, so a player who had not come to rest on the
  // ground would shift every ray. These bounds stop the test before that can mislead it.
  ASSERT_GT(reach.eyeHeight(), 1.4f);
  ASSERT_LT(reach.eyeHeight(), 1.8f);
  std::vector<std::string> unreached;
  reach.walk(room);
  for (const char* path : room.targets) {
    Vec3 from;
    if (!reach.workable(town.object(path), from)) unreached.push_back(path);
  }
  // Behind the flat's two doors the rest of it, with them open as a player leaves them.
  if (!unreached.empty() && &room == &kFlat) {
    presses(town, "Buildings/FlatFurniture/FrontDoor");
    presses(town, "Buildings/FlatFurniture/BathroomDoor");
    town.frames(90);
    // The floor is walked again only after the doors have had 90 frames to move, because the
    // places behind them are still marked as out of reach.
    reach.walk(room);
    std::vector<std::string> still;
    // Only the targets missed with the doors shut are tried again. One already worked passes even
    // if an open door would now stand in front of it.
    for (const std::string& path : unreached) {
      Vec3 from;
      if (!reach.workable(town.object(path), from)) still.push_back(path);
    }
    unreached = still;
  }
  for (const std::string& path : unreached) ADD_FAILURE() << path << " cannot be worked standing";
}

// Test names may not contain spaces, so the room's own name will not do. A new room needs its own
// line here: it would otherwise be called SuppliesShop as well, and the names must differ.
std::string roomName(const ::testing::TestParamInfo<const Room*>& room) {
  if (room.param == &kFlat) return "Flat";
  if (room.param == &kElectronics) return "ElectronicsShop";
  if (room.param == &kFuelStation) return "FuelStation";
  return "SuppliesShop";
}

INSTANTIATE_TEST_SUITE_P(Rooms, ReachableTargets,
                         ::testing::Values(&kFlat, &kShop, &kElectronics, &kFuelStation), roomName);

}  // namespace
}  // namespace glowplug
