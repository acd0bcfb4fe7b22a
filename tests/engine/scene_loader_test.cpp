// The scene loader on real files in a temporary data folder: good scenes build what they say,
// pieces resolve their own references per instance, and every kind of bad data gets its own
// message naming the file, the place and the problem.
#include "engine/scene_loader.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/action_list.h"
#include "engine/audio.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/registry.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui.h"
#include "game/game_types.h"

namespace glowplug {
namespace {
namespace fs = std::filesystem;

// A target for references and wired operations. lit starts false, so a test that finds it true
// knows that TurnOn ran on that very lamp or that a set value reached it.
class LoaderLamp : public Component {
  GLOWPLUG_COMPONENT(LoaderLamp)

 public:
  bool lit = false;
  void TurnOn() { lit = true; }
  // The strings given here are the names that scene text uses, as in "#LoaderLamp.lit" and
  // "Relay/Bulb#LoaderLamp.TurnOn". Renaming one means changing the JSON of the tests as well.
  static void reflect(Reflector<LoaderLamp>& r) {
    r.field("lit", &LoaderLamp::lit);
    r.op<&LoaderLamp::TurnOn>("TurnOn");
  }
};

// A switch with a field of every kind a scene sets, an ActionList it fires when pressed, and
// two properties that log the order in which the loader sets them.
class LoaderSwitch : public Component {
  GLOWPLUG_COMPONENT(LoaderSwitch)

 public:
  int presses = 0;
  float speed = 0;
  std::string label;
  Vec3 offset;
  Color tint;
  LayerMask mask;
  // This pointer and the ones below start null, so a reference the loader did not resolve shows up
  // as null in a comparison. The tests compare them with what scene->find and findAsset return,
  // which checks identity and not just equal content.
  SceneObject* target = nullptr;
  LoaderSwitch* partner = nullptr;
  LoaderLamp* lamp = nullptr;
  AudioClip* clip = nullptr;
  VideoClip* video = nullptr;
  Material* material = nullptr;
  std::vector<AudioClip*> clips;
  ActionList onPress;
  // Filled by the setters of "first" and "second" in the order they are called. It is not
  // reflected, so scene text has no key for it and the log holds nothing but real setter calls.
  std::vector<std::string> setOrder;

  // Counts before it fires, so presses already includes the current press while the wired calls
  // run. A switch with an empty list simply counts, which is what ends the chain when one switch
  // presses another.
  void Press() {
    ++presses;
    onPress.invoke();
  }

  // The order of these registrations is part of what is tested: the loader applies fields in this
  // order, whatever the order of the keys in the JSON. "first" has to stay above "second", or
  // FieldsApplyInDeclarationOrderAfterEveryObjectExists fails.
  static void reflect(Reflector<LoaderSwitch>& r) {
    r.field("presses", &LoaderSwitch::presses);
    // A property with no storage behind it: the getter answers 0 and the setter ignores its value
    // and logs its own name. What a scene writes for it does not matter, just that it is written.
    r.property<int>(
        "first", [](const LoaderSwitch&) { return 0; },
        [](LoaderSwitch& s, const int&) { s.setOrder.push_back("first"); });
    r.property<int>(
        "second", [](const LoaderSwitch&) { return 0; },
        [](LoaderSwitch& s, const int&) { s.setOrder.push_back("second"); });
    r.field("speed", &LoaderSwitch::speed);
    r.field("label", &LoaderSwitch::label);
    r.field("offset", &LoaderSwitch::offset);
    r.field("tint", &LoaderSwitch::tint);
    r.field("mask", &LoaderSwitch::mask);
    r.field("target", &LoaderSwitch::target);
    r.field("partner", &LoaderSwitch::partner);
    r.field("lamp", &LoaderSwitch::lamp);
    r.field("clip", &LoaderSwitch::clip);
    r.field("video", &LoaderSwitch::video);
    r.field("material", &LoaderSwitch::material);
    r.field("clips", &LoaderSwitch::clips);
    r.field("onPress", &LoaderSwitch::onPress);
    // Registered as hidden so that the loader knows the name. A scene that sets "secret" is then
    // told that it is a private field of LoaderSwitch, a different message from the "has no field"
    // given for a misspelt name.
    r.hidden("secret", &LoaderSwitch::secret_);
    r.op<&LoaderSwitch::Press>("Press");
  }

 private:
  int secret_ = 0;
};

// A fresh data folder under the system's temporary directory, removed afterwards.
class DataFolder {
 public:
  // The process id keeps test programs running side by side apart, and the counter does the same
  // for folders within one process. With process id 4242 the first root is
  // glowplug_loader_4242_0/scenes under the temporary directory. The extra "scenes" level leaves
  // room beside the data folder for files that lie outside it yet are still cleaned up.
  DataFolder() {
    // Shared by all instances in the process; the atomic increment hands each folder its own
    // number even if two are made at once.
    static std::atomic<int> counter{0};
    root_ = fs::temp_directory_path() /
            ("glowplug_loader_" + std::to_string(getpid()) + "_" + std::to_string(counter++)) /
            "scenes";
    fs::create_directories(root_);
  }
  // Removes the parent of root_, one level above the data folder, so that things placed beside
  // "scenes" go too. The error_code overload reports a failure through ec instead of throwing,
  // which a destructor must not do. Symbolic links are removed as links and not followed.
  ~DataFolder() {
    std::error_code ec;
    fs::remove_all(root_.parent_path(), ec);
  }
  const fs::path& root() const { return root_; }
  // The parent folders are made first because an ofstream does not create them. A file that exists
  // is replaced, which BadBuildListsAreRefused relies on. The stream is a temporary, so it is
  // closed and the text written out before the function returns.
  void write(const std::string& relative, const std::string& text) const {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative) << text;
  }

 private:
  // The "scenes" folder itself, not the unique folder around it; the destructor depends on that
  // when it goes up one level.
  fs::path root_;
};

// Base of the tests that load text directly. Each test gets its own registry, engine and data
// folder, so types, scenes and files do not carry over from one test to the next.
class SceneLoaderTest : public ::testing::Test {
 protected:
  // The engine gets no scene loader because these tests call loadSceneFromText themselves. Tests
  // that want the engine to load by name build a second engine with a library's loader.
  SceneLoaderTest() : engine_(registry_, nullptr) {
    registerEngineTypes(registry_);
    registry_.add<LoaderSwitch>();
    registry_.add<LoaderLamp>();
  }

  // "test.json" is just the name that messages carry; no such file is written. Pieces and asset
  // files are looked up under the data folder, so a test writes those before it calls this. The
  // caller owns the scene and must keep it while using pointers into it.
  std::unique_ptr<Scene> load(const std::string& text) {
    return loadSceneFromText(engine_, text, "test.json", data_.root());
  }
  // The problems of a scene that must not load.
  std::vector<std::string> problemsOf(const std::string& text) {
    // Catches LoadError and nothing else, so an exception of another type still fails the test as
    // unexpected. The scene returned by a load that succeeds is dropped at once.
    try {
      load(text);
    } catch (const LoadError& e) {
      return e.problems();
    }
    // Reached when the text loaded. ADD_FAILURE records the failure without leaving the function,
    // so the empty list below is still returned and the caller's own checks run on it.
    ADD_FAILURE() << "loaded without a problem:\n" << text;
    return {};
  }
  // The path must lead to an object that holds a T, since the result is a reference and cannot
  // stand for "not found". EXPECT is used because the ASSERT macros return without a value and so
  // do not compile in a function that returns one.
  template <class T>
  T& component(Scene& scene, const std::string& path) {
    SceneObject* object = scene.find(path);
    EXPECT_NE(object, nullptr) << path;
    T* c = object ? object->component<T>() : nullptr;
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }

  // Must stay declared above engine_: members are constructed in declaration order, and engine_ is
  // built from this registry.
  Registry registry_;
  Engine engine_;
  DataFolder data_;
};

// Puts one problem on each line, so a single search finds a fragment in whichever problem holds
// it. No problems give an empty string, in which no expected fragment is found.
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// Covers the plain building of a tree: parents, transforms, tags, layers by number and by name,
// shapes, and the values an object gets when its entry leaves a key out.
TEST_F(SceneLoaderTest, BuildsNestedObjectsWithTransformsAndShapes) {
  auto scene = load(R"({
    "scene": "Town",
    "layers": {"Player": 8},
    "assets": {"materials": [{"name": "Brick", "color": "#ff0000"}]},
    "objects": [
      {"name": "Street", "position": [10, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2],
       "children": [
         {"name": "Lamp", "tag": "Light", "layer": 3, "position": [0, 0, 1],
          "shape": {"kind": "cylinder", "size": [0.1, 3, 0.1], "material": "Brick"}},
         {"name": "Off", "active": false, "children": [{"name": "Bulb"}]}
       ]},
      {"name": "Walker", "layer": "Player", "shape": {"kind": "capsule", "color": [0, 1, 0]}}
    ]})");
  EXPECT_EQ(scene->name(), "Town");
  EXPECT_TRUE(scene->loaded());
  // Street, Lamp, Off, Bulb and Walker: the list counts nested objects and inactive ones, not just
  // the two at the top level.
  ASSERT_EQ(scene->objects().size(), 5u);
  SceneObject* lamp = scene->find("Street/Lamp");
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->tag(), "Light");
  EXPECT_EQ(lamp->layer(), 3);
  // One metre forward of a street turned 90 degrees about Y and scaled 2: two metres to +X.
  EXPECT_NEAR(lamp->position().x, 12, 1e-4);
  // The lamp's local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and added to the
  // street's (10, 0, 0), which gives x 12 and z 0. The tolerance is there because a turn of 90
  // degrees leaves small float errors.
  EXPECT_NEAR(lamp->position().z, 0, 1e-4);
  EXPECT_EQ(lamp->shape.kind, Shape::Kind::Cylinder);
  EXPECT_FLOAT_EQ(lamp->shape.size.y, 3);
  EXPECT_EQ(lamp->shape.material, "Brick");
  // The street's entry has no "tag", so this is the default value.
  EXPECT_EQ(scene->find("Street")->tag(), "Untagged");
  // Bulb has no "active" key of its own and sits under the inactive Off. The two flags must
  // therefore differ: its own stays true while the one that takes its parents into account is
  // false.
  EXPECT_FALSE(scene->find("Street/Off/Bulb")->activeInHierarchy());
  EXPECT_TRUE(scene->find("Street/Off/Bulb")->activeSelf());
  SceneObject* walker = scene->find("Walker");
  EXPECT_EQ(walker->layer(), 8);
  EXPECT_FLOAT_EQ(walker->shape.color.g, 1);
  EXPECT_EQ(scene->layer("Player"), 8);
}

// Neither folder nor extension ends up in the name: "scenes/cottage.json" gives "cottage". The
// file need not exist, as the text is passed in directly.
TEST_F(SceneLoaderTest, SceneNameDefaultsToTheFileStem) {
  auto scene =
      loadSceneFromText(engine_, R"({"objects": []})", "scenes/cottage.json", data_.root());
  EXPECT_EQ(scene->name(), "cottage");
}

// The files are written first because an asset that names a missing file is refused. Their content
// is a single "x", so loading cannot depend on decoding the sound or the video.
TEST_F(SceneLoaderTest, AssetsAreMadeAndReferencedByName) {
  data_.write("audio/click.ogg", "x");
  data_.write("video/news.webm", "x");
  auto scene = load(R"({
    "assets": {
      "materials": [{"name": "Lamp", "color": [1, 0.5, 0, 1], "emission": true}, {"name": "Grey"}],
      "clips": [{"name": "Click", "length": 0.2, "file": "audio/click.ogg"}, {"name": "Hum", "length": 3}],
      "videos": [{"name": "News", "length": 30, "file": "video/news.webm"}]
    },
    "objects": [{"name": "Panel", "components": [
      {"type": "LoaderSwitch", "clip": "Click", "video": "News", "material": "Lamp",
       "clips": ["Hum", "Click"], "tint": "#00ff0080", "offset": [1, 2, 3], "label": "panel",
       "speed": 2.5, "presses": 4, "mask": [5], "enabled": false}]}]})");
  // findAsset gives a general asset pointer, so the cast also checks the kind: it yields null for
  // an asset that is not a Material, and the ASSERT below stops the test before the pointer is
  // used.
  auto* lampMaterial = dynamic_cast<Material*>(scene->findAsset("Lamp"));
  ASSERT_NE(lampMaterial, nullptr);
  EXPECT_TRUE(lampMaterial->isKeywordEnabled("_EMISSION"));
  EXPECT_FLOAT_EQ(lampMaterial->color.g, 0.5f);
  EXPECT_FALSE(dynamic_cast<Material*>(scene->findAsset("Grey"))->isKeywordEnabled("_EMISSION"));
  auto* click = dynamic_cast<AudioClip*>(scene->findAsset("Click"));
  ASSERT_NE(click, nullptr);
  EXPECT_DOUBLE_EQ(click->length(), 0.2);
  EXPECT_EQ(click->file(), "audio/click.ogg");

  auto& s = component<LoaderSwitch>(*scene, "Panel");
  // Compares addresses: the field must point to the scene's own clip, not to another one with the
  // same name and length.
  EXPECT_EQ(s.clip, click);
  EXPECT_EQ(s.video, scene->findAsset("News"));
  EXPECT_EQ(s.material, lampMaterial);
  ASSERT_EQ(s.clips.size(), 2u);
  // The assets declare Click before Hum while the field lists Hum first, so finding Hum at index 0
  // shows that the list keeps the field's order and not the order of declaration.
  EXPECT_EQ(s.clips[0], scene->findAsset("Hum"));
  // The last two digits of "#00ff0080" are the alpha: hexadecimal 80 is 128, and 128 / 255 is
  // about 0.502.
  EXPECT_NEAR(s.tint.a, 128 / 255.0f, 1e-6);
  EXPECT_FLOAT_EQ(s.offset.z, 3);
  EXPECT_EQ(s.label, "panel");
  EXPECT_FLOAT_EQ(s.speed, 2.5f);
  EXPECT_EQ(s.presses, 4);
  // "enabled" is accepted as a key of the component entry although LoaderSwitch does not list it
  // in reflect.
  EXPECT_FALSE(s.enabled());
}

TEST_F(SceneLoaderTest, LayerMasksTakeDeclaredNamesAndNumbers) {
  auto scene = load(R"({"layers": {"Car": 9}, "objects": [{"name": "A", "components": [
      {"type": "LoaderSwitch", "mask": ["Car", 2]}]}]})");
  // Each entry sets the bit of its layer number: "Car" is declared as 9 and gives 512, the plain 2
  // gives 4, together 516. Names and numbers may be mixed in one list.
  EXPECT_EQ(component<LoaderSwitch>(*scene, "A").mask.bits, (1u << 9) | (1u << 2));
}

// Early stands before the objects it refers to, so its references can resolve only if the whole
// tree is built before fields are set. Its keys put "second" ahead of "first" to tell the order of
// the text from the order of declaration.
TEST_F(SceneLoaderTest, FieldsApplyInDeclarationOrderAfterEveryObjectExists) {
  auto scene = load(R"({"objects": [
    {"name": "Early", "components": [
      {"type": "LoaderSwitch", "second": 1, "first": 1, "target": "Late/Child",
       "partner": "Late", "lamp": "/Late/Child"}]},
    {"name": "Late", "components": [{"type": "LoaderSwitch"}],
     "children": [{"name": "Child", "components": [{"type": "LoaderLamp"}]}]}]})");
  auto& early = component<LoaderSwitch>(*scene, "Early");
  EXPECT_EQ(early.setOrder, (std::vector<std::string>{"first", "second"}));
  // A path without a leading slash reaches a top-level object here, and "/Late/Child" in the lamp
  // field leads to the same object's component.
  EXPECT_EQ(early.target, scene->find("Late/Child"));
  // The field is a component pointer while the scene names just the object "Late"; the loader
  // picks the component that fits the field's type.
  EXPECT_EQ(early.partner, &component<LoaderSwitch>(*scene, "Late"));
  EXPECT_EQ(early.lamp, &component<LoaderLamp>(*scene, "Late/Child"));
}

// Wires one switch to another switch and a lamp, with one operation listed twice, to show that
// entries are neither merged nor lost.
TEST_F(SceneLoaderTest, ActionListCallsTheWiredOperationsInOrder) {
  auto scene = load(R"({"objects": [
    {"name": "Button", "components": [{"type": "LoaderSwitch",
      "onPress": ["Relay#LoaderSwitch.Press", "Relay/Bulb#LoaderLamp.TurnOn", "Relay#LoaderSwitch.Press"]}]},
    {"name": "Relay", "components": [{"type": "LoaderSwitch"}],
     "children": [{"name": "Bulb", "components": [{"type": "LoaderLamp"}]}]}]})");
  auto& button = component<LoaderSwitch>(*scene, "Button");
  ASSERT_EQ(button.onPress.calls().size(), 3u);
  // Calls Press through its reflected operation instead of directly, so the registered entry is
  // tested along with the wiring it sets off.
  const OpInfo* press = registry_.find("LoaderSwitch")->op("Press");
  press->call(button);
  EXPECT_EQ(button.presses, 1);
  // Relay is named twice in the list and is pressed twice. Its own onPress is empty, so the chain
  // ends there and Button stays at one press.
  EXPECT_EQ(component<LoaderSwitch>(*scene, "Relay").presses, 2);
  EXPECT_TRUE(component<LoaderLamp>(*scene, "Relay/Bulb").lit);
}

TEST_F(SceneLoaderTest, PieceInstancesResolveTheirOwnObjectsAndTakeOverrides) {
  // The piece mixes the kinds of reference: "Dashboard/Key" and "." are resolved within the
  // instance, while "/Depot" starts from the top of the scene. Its clip "Horn" has the same
  // definition as the scene's and is accepted; a differing definition under one name is refused as
  // a conflict.
  data_.write("pieces/taxi.json", R"({
    "assets": {"clips": [{"name": "Horn", "length": 1}]},
    "object": {"name": "Taxi", "tag": "Car", "components": [
      {"type": "LoaderSwitch", "speed": 1, "label": "stock", "target": "Dashboard/Key",
       "partner": ".", "clip": "Horn", "lamp": "/Depot",
       "onPress": ["Dashboard/Key#LoaderLamp.TurnOn"]}],
     "children": [{"name": "Dashboard", "children": [
       {"name": "Key", "components": [{"type": "LoaderLamp"}]}]}]}})");
  // In a set key the part before '#' is a path from the instance's root. An empty path and "."
  // both mean the root itself, so "#LoaderSwitch.speed" and ".#LoaderSwitch.target" reach the same
  // component.
  auto scene = load(R"({
    "assets": {"clips": [{"name": "Horn", "length": 1}]},
    "objects": [
      {"name": "Depot", "components": [{"type": "LoaderLamp"}]},
      {"piece": "pieces/taxi.json", "name": "Taxi1", "position": [5, 0, 0],
       "set": {"#LoaderSwitch.speed": 7, ".#LoaderSwitch.target": "Depot"}},
      {"piece": "pieces/taxi.json", "name": "Taxi2", "tag": "Spare",
       "set": {"Dashboard/Key#LoaderLamp.lit": true, "#LoaderSwitch.label": "custom"},
       "children": [{"name": "Roof", "components": [{"type": "LoaderLamp"}]}]}]})");
  auto& one = component<LoaderSwitch>(*scene, "Taxi1");
  auto& two = component<LoaderSwitch>(*scene, "Taxi2");
  // Overrides win over the piece's own values; a set value resolves in the scene file's frame.
  EXPECT_FLOAT_EQ(one.speed, 7);
  // "Depot" is a top-level object of the scene and not a part of the taxi, so it would not be
  // found if the set value were resolved within the piece as the piece's own "Dashboard/Key" is.
  EXPECT_EQ(one.target, scene->find("Depot"));
  EXPECT_EQ(one.label, "stock");
  EXPECT_EQ(scene->find("Taxi1")->tag(), "Car");
  EXPECT_FLOAT_EQ(scene->find("Taxi1")->localPosition().x, 5);
  EXPECT_FLOAT_EQ(two.speed, 1);
  EXPECT_EQ(two.label, "custom");
  EXPECT_EQ(scene->find("Taxi2")->tag(), "Spare");
  // Relative references inside the piece reach each instance's own objects.
  EXPECT_EQ(two.target, scene->find("Taxi2/Dashboard/Key"));
  EXPECT_EQ(one.partner, &one);
  EXPECT_EQ(two.partner, &two);
  EXPECT_EQ(one.lamp, &component<LoaderLamp>(*scene, "Depot"));
  EXPECT_EQ(one.clip, scene->findAsset("Horn"));
  EXPECT_TRUE(component<LoaderLamp>(*scene, "Taxi2/Dashboard/Key").lit);
  // Has to be checked before one.Press() below, which lights this lamp. It is dark here because
  // the set value for lit belongs to Taxi2 alone.
  EXPECT_FALSE(component<LoaderLamp>(*scene, "Taxi1/Dashboard/Key").lit);
  // The piece wires onPress to its own "Dashboard/Key", so pressing Taxi1's switch must light
  // Taxi1's key.
  one.Press();
  EXPECT_TRUE(component<LoaderLamp>(*scene, "Taxi1/Dashboard/Key").lit);
  // Extra children go under the instance's root, after the piece's own.
  ASSERT_EQ(scene->find("Taxi2")->children().size(), 2u);
  EXPECT_EQ(scene->find("Taxi2")->children()[1]->name(), "Roof");
  // Taxi1 still has just its Dashboard: children added to one instance do not change the piece
  // that others are made from.
  EXPECT_EQ(scene->find("Taxi1")->children().size(), 1u);
}

// Three files set the speed of the front wheel: wheel.json says 1, car.json 2 and the scene 3, and
// the outermost wins. Keys the scene leaves alone keep what car.json gave them, as the label
// shows.
TEST_F(SceneLoaderTest, NestedPiecesLetTheOuterFileHaveTheLastWord) {
  data_.write("pieces/wheel.json", R"({"object": {"name": "Wheel", "components": [
      {"type": "LoaderSwitch", "speed": 1, "target": "."}]}})");
  data_.write("pieces/car.json", R"({"object": {"name": "Car", "children": [
      {"piece": "pieces/wheel.json", "name": "Front", "set": {"#LoaderSwitch.speed": 2,
        "#LoaderSwitch.label": "from car", "#LoaderSwitch.partner": "Back"}},
      {"piece": "pieces/wheel.json", "name": "Back"}]}})");
  auto scene = load(R"({"objects": [{"piece": "pieces/car.json",
      "set": {"Front#LoaderSwitch.speed": 3}}]})");
  auto& front = component<LoaderSwitch>(*scene, "Car/Front");
  EXPECT_FLOAT_EQ(front.speed, 3);
  EXPECT_EQ(front.label, "from car");
  EXPECT_EQ(front.target, scene->find("Car/Front"));
  // The set value "Back" is written in car.json, so it is resolved from the car's root and reaches
  // Car/Back, although it is applied to a component of the wheel piece.
  EXPECT_EQ(front.partner, &component<LoaderSwitch>(*scene, "Car/Back"));
  EXPECT_FLOAT_EQ(component<LoaderSwitch>(*scene, "Car/Back").speed, 1);
}

// Ignore pairs take declared names or plain numbers. The checks below look at both orders of a
// pair, then at layers that each occur in some pair but not together.
TEST_F(SceneLoaderTest, LayersAndPhysicsIgnorePairs) {
  auto scene = load(R"({
    "layers": {"Player": 8, "Car": 9},
    "physics": {"gravity": [0, -5, 0], "ignore": [["Player", "Car"], [8, 3]]},
    "render": {"ambientIntensity": 2, "fog": true, "fogColor": [1, 0, 0, 1], "fogDensity": 0.05},
    "objects": []})");
  const PhysicsSettings& p = scene->physicsSettings;
  EXPECT_FLOAT_EQ(p.gravity.y, -5);
  EXPECT_FALSE(p.layersCollide(8, 9));
  EXPECT_FALSE(p.layersCollide(9, 8));
  EXPECT_FALSE(p.layersCollide(3, 8));
  // Layers 9 and 3 are each paired with 8 but not with each other, so ignoring must not spread
  // from one pair to the next.
  EXPECT_TRUE(p.layersCollide(9, 3));
  EXPECT_TRUE(p.layersCollide(8, 8));
  EXPECT_EQ(scene->layerNames[9], "Car");
  EXPECT_FLOAT_EQ(scene->renderSettings.ambientIntensity, 2);
  EXPECT_TRUE(scene->renderSettings.fog);
  EXPECT_FLOAT_EQ(scene->renderSettings.fogDensity, 0.05f);
}

TEST_F(SceneLoaderTest, BuildListNamesTheScenesAndTheLoaderLoadsThem) {
  data_.write("build.json", R"({"scenes": [{"name": "Startup", "file": "startup.json"},
      {"name": "MainMenu1", "file": "menus/main_menu.json"}]})");
  data_.write("startup.json", R"({"objects": [{"name": "Warning"}]})");
  data_.write("menus/main_menu.json", R"({"objects": [{"name": "Menu"}]})");
  data_.write("extra.json", R"({"scene": "Extra", "objects": []})");
  data_.write("plain.json", R"({"objects": []})");
  // The scene files are written before this because the constructor reads build.json and refuses a
  // list that names a missing file.
  SceneLibrary library(data_.root());
  EXPECT_EQ(library.buildList(), (std::vector<std::string>{"Startup", "MainMenu1"}));
  EXPECT_EQ(library.load(engine_, "Startup")->name(), "Startup");
  // A file path that the build list names takes the build list's name.
  EXPECT_EQ(library.load(engine_, "menus/main_menu.json")->name(), "MainMenu1");
  // This file is not in the build list, so its own "scene" key names it. plain.json below has no
  // such key and falls back to its stem, even when it is given by absolute path.
  EXPECT_EQ(library.load(engine_, "extra.json")->name(), "Extra");
  EXPECT_EQ(library.load(engine_, (data_.root() / "plain.json").string())->name(), "plain");
  try {
    // An unknown name must throw, and the message has to list the names that would have worked.
    // FAIL leaves the test if nothing is thrown.
    library.load(engine_, "Town");
    FAIL() << "an unknown scene loaded";
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find("no scene named \"Town\""), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("Startup, MainMenu1"), std::string::npos) << e.what();
  }

  // The same library now serves an engine through its loader. The scene is looked at after a frame
  // has run, the order used wherever a test loads through the engine. The library is declared
  // first and so outlives the engine.
  Engine engine(registry_, library.loader());
  engine.loadScene("MainMenu1");
  engine.frame();
  ASSERT_NE(engine.scene(), nullptr);
  EXPECT_EQ(engine.scene()->name(), "MainMenu1");
  EXPECT_NE(engine.scene()->find("Menu"), nullptr);
}

TEST_F(SceneLoaderTest, BadBuildListsAreRefused) {
  struct Case {
    const char* text;
    const char* fragment;
  };
  // Each text has one thing wrong with it. In the first, the bracket that opens the list is
  // character 12 and the stray brace is 13, hence 1:13.
  const Case cases[] = {
      {R"({"scenes": [}})", "build.json:1:13: malformed JSON"},
      {R"({"scenes": []})", "the build list names no scenes"},
      {R"({"scenes": [{"name": "A"}]})",
       "expected {\"name\": \"SceneName\", \"file\": \"file.json\"}"},
      {R"({"scenes": [{"name": "A", "file": "a.json"}, {"name": "A", "file": "a.json"}]})",
       "scene \"A\" is listed twice"},
      {R"({"scenes": [{"name": "A", "file": "../a.json"}]})", "scene path outside the data folder"},
      {R"({"scenes": [{"name": "B", "file": "b.json"}]})", "missing file \"b.json\""},
  };
  // a.json has to exist so that the list naming "A" twice is refused for the repetition and not
  // for a missing file. b.json is left unwritten on purpose for the last row.
  data_.write("a.json", "{}");
  for (const auto& c : cases) {
    data_.write("build.json", c.text);
    try {
      SceneLibrary library(data_.root());
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const LoadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << c.text << "\n"
                                                                           << e.what();
    }
  }
  // Comes after the loop, which rewrites build.json each round. With the file gone the folder has
  // no build list at all, and that must throw LoadError too.
  fs::remove(data_.root() / "build.json");
  EXPECT_THROW(SceneLibrary library(data_.root()), LoadError);
}

// what describes the row in a failure report, text is the scene to load, and fragment is a part of
// the message that must appear among the problems.
struct BadScene {
  std::string what;
  std::string text;
  std::string fragment;
};

// Objects inside objects, `levels` deep.
std::string nestedObjects(int levels) {
  // The first loop opens every object with its list of children and the second closes them all, so
  // the innermost list is empty. One level gives {"objects": [{"name": "N", "children": []}]}.
  std::string text = R"({"objects": [)";
  for (int i = 0; i < levels; ++i) text += R"({"name": "N", "children": [)";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text + "]}";
}

// One row per class of problem; each expected fragment is the message that class must give.
const BadScene kBadScenes[] = {
    {"malformed JSON with line and column", "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}",
     "test.json:3:18: malformed JSON: "},
    {"number the JSON reader cannot hold",
     R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})",
     "test.json:1:41: malformed JSON"},
    {"number out of the float range", R"({"objects": [{"name": "A", "position": [1e39, 0, 0]}]})",
     "test.json: /objects/0/position/0: number out of range"},
    {"scene not an object", R"([1, 2])", "a scene file must be a JSON object"},
    {"objects not a list", R"({"objects": {"name": "A"}})",
     "test.json: /objects: expected a list of objects"},
    {"unknown top-level key", R"({"object": []})", "unknown key \"object\" in a scene file"},
    {"unknown key in an object", R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})",
     "test.json: /objects/0/postion: unknown key \"postion\" in an object entry"},
    {"object without a name", R"({"objects": [{"tag": "A"}]})", "an object needs a \"name\""},
    {"component without a type", R"({"objects": [{"name": "A", "components": [{"speed": 1}]}]})",
     "test.json: /objects/0/components/0 (object \"A\"): a component entry needs a \"type\""},
    {"unknown component type",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderSwich"}]}]})",
     "/objects/0/components/0/type (object \"A\"): unknown component type \"LoaderSwich\""},
    {"unknown field",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderSwitch", "sped": 1}]}]})",
     "/objects/0/components/0/sped (object \"A\", LoaderSwitch): LoaderSwitch has no field "
     "\"sped\""},
    {"private field",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderSwitch", "secret": 1}]}]})",
     "\"secret\" is a private field of LoaderSwitch"},
    {"wrong value kind",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderSwitch", "speed": "fast"}]}]})",
     "test.json: /objects/0/components/0/speed (object \"A\", LoaderSwitch): expected a number"},
    {"reference to a missing object",
     R"({"objects": [{"name": "A", "children": [{"name": "Key", "components": [
        {"type": "LoaderSwitch", "target": "A/Kye"}]}]}]})",
     "/objects/0/children/0/components/0/target (object \"A/Key\", LoaderSwitch): no object at "
     "path \"A/Kye\""},
    {"component reference to an object without that component",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderSwitch", "lamp": "A"}]}]})",
     "object \"A\" has no LoaderLamp component"},
    {"missing asset",
     R"({"objects": [{"name": "A", "components": [{"type": "LoaderSwitch", "clip": "Clik"}]}]})",
     "/objects/0/components/0/clip (object \"A\", LoaderSwitch): no asset named \"Clik\""},
    {"asset of the wrong kind",
     R"({"assets": {"materials": [{"name": "M"}]}, "objects": [{"name": "A", "components": [
        {"type": "LoaderSwitch", "clip": "M"}]}]})",
     "asset \"M\" is a Material, not a AudioClip"},
    {"unknown operation",
     R"({"objects": [{"name": "A", "components": [
        {"type": "LoaderSwitch", "onPress": ["A#LoaderSwitch.Explode"]}]}]})",
     "LoaderSwitch has no operation \"Explode\""},
    {"ambiguous path",
     R"({"objects": [{"name": "Twin"}, {"name": "Twin"}, {"name": "A", "components": [
        {"type": "LoaderSwitch", "target": "Twin"}]}]})",
     "ambiguous path \"Twin\": more than one object named \"Twin\" at the top level"},
    {"undeclared layer name", R"({"objects": [{"name": "A", "layer": "Water"}]})",
     "/objects/0/layer (object \"A\"): no layer named \"Water\""},
    {"layer number out of range", R"({"objects": [{"name": "A", "layer": 32}]})",
     "layer number out of range (0 to 31): 32"},
    {"layer declared out of range", R"({"layers": {"Sky": 40}})",
     "/layers/Sky: a layer number must be a whole number from 0 to 31"},
    {"two layer names for one number", R"({"layers": {"A": 4, "B": 4}})",
     "layers \"A\" and \"B\" both use number 4"},
    {"bad ignore pair", R"({"physics": {"ignore": [["Car"]]}})",
     "/physics/ignore/0: expected a pair of layers"},
    {"render value out of range", R"({"render": {"ambientIntensity": 9}})",
     "/render/ambientIntensity: number out of range"},
    {"unknown shape kind", R"({"objects": [{"name": "A", "shape": {"kind": "cube"}}]})",
     "/objects/0/shape/kind (object \"A\"): expected a shape kind"},
    {"shape with a negative material slot",
     R"({"objects": [{"name": "A", "shape": {"kind": "box", "slot": -1}}]})",
     "/objects/0/shape/slot (object \"A\"): expected a material slot from 0 to 15, got -1"},
    {"shape with a fractional material slot",
     R"({"objects": [{"name": "A", "shape": {"kind": "box", "slot": 1.5}}]})",
     "expected a material slot from 0 to 15, got 1.5"},
    {"shape with a missing material",
     R"({"objects": [{"name": "A", "shape": {"kind": "box", "material": "Glas"}}]})",
     "/objects/0/shape/material (object \"A\"): no asset named \"Glas\""},
    {"unknown key in an asset",
     R"({"assets": {"materials": [{"name": "M", "colour": [1, 1, 1]}]}})",
     "/assets/materials/0/colour (Material \"M\"): unknown key \"colour\" in a material"},
    {"video with a sound track that does not exist",
     R"({"assets": {"videos": [{"name": "V", "length": 5, "sound": "Hum"}]}})",
     "/assets/videos/0/sound (VideoClip \"V\"): no asset named \"Hum\""},
    {"video whose sound track is no audio clip",
     R"({"assets": {"materials": [{"name": "M"}], "videos": [{"name": "V", "length": 5, "sound": "M"}]}})",
     "asset \"M\" is a Material, not a AudioClip"},
    {"clip without a length", R"({"assets": {"clips": [{"name": "C"}]}})",
     "a clip needs a \"length\""},
    {"conflicting assets",
     R"({"assets": {"materials": [{"name": "M"}], "clips": [{"name": "M", "length": 1}]}})",
     "/assets/clips/0 (AudioClip \"M\"): conflicts with the asset of that name defined at "
     "test.json /assets/materials/0"},
    {"asset file outside the data folder",
     R"({"assets": {"clips": [{"name": "C", "length": 1, "file": "../../etc/passwd"}]}})",
     "test.json: /assets/clips/0/file: asset path outside the data folder: \"../../etc/passwd\""},
    {"absolute asset file",
     R"({"assets": {"clips": [{"name": "C", "length": 1, "file": "/etc/passwd"}]}})",
     "asset path outside the data folder"},
    {"asset file through a link out of the data folder",
     R"({"assets": {"clips": [{"name": "C", "length": 1, "file": "outside/secret.ogg"}]}})",
     "asset path outside the data folder: \"outside/secret.ogg\""},
    {"missing asset file",
     R"({"assets": {"videos": [{"name": "V", "length": 1, "file": "video/none.webm"}]}})",
     "/assets/videos/0/file: missing file \"video/none.webm\""},
    {"unknown piece", R"({"objects": [{"piece": "pieces/none.json"}]})",
     "/objects/0/piece: unknown piece \"pieces/none.json\""},
    {"piece outside the data folder", R"({"objects": [{"piece": "../pieces/a.json"}]})",
     "piece path outside the data folder"},
    {"piece cycle", R"({"objects": [{"piece": "pieces/a.json"}]})", "scenes/pieces/a.json -> /"},
    {"problem inside a piece names the piece and its instance",
     R"({"objects": [{"name": "Root"}, {"piece": "pieces/broken.json", "name": "Car"}]})",
     "scenes/pieces/broken.json: /object/components/0/speed (object \"Car\", LoaderSwitch; piece "
     "instance \"Car\" placed at test.json /objects/1): expected a number"},
    {"malformed piece names its user", R"({"objects": [{"piece": "pieces/bad_json.json"}]})",
     "scenes/pieces/bad_json.json:1:12: malformed JSON: "},
    {"set key of an unknown field",
     R"({"objects": [{"piece": "pieces/plain.json", "set": {"#LoaderSwitch.sped": 1}}]})",
     "test.json: /objects/0/set/#LoaderSwitch.sped (object \"Plain\", LoaderSwitch): LoaderSwitch "
     "has no field \"sped\""},
    {"set key without a type",
     R"({"objects": [{"piece": "pieces/plain.json", "set": {"speed": 1}}]})",
     "a set key must be \"Path#Type.field\""},
    {"set key to a missing object",
     R"({"objects": [{"piece": "pieces/plain.json", "set": {"Nope#LoaderSwitch.speed": 1}}]})",
     "no object at path \"Nope\" in the piece instance"},
};

// Runs once per row on the loader fixture, with a folder of broken and whole pieces that the rows
// refer to by path.
class BadSceneTest : public SceneLoaderTest, public ::testing::WithParamInterface<BadScene> {
 protected:
  // Runs for each row after the fixture's constructor, so data_ is ready. a.json and b.json place
  // each other, which makes the cycle. In bad_json.json the brace after the colon is character 12,
  // the column its row expects.
  void SetUp() override {
    data_.write("pieces/a.json",
                R"({"object": {"name": "A", "children": [{"piece": "pieces/b.json"}]}})");
    data_.write("pieces/b.json",
                R"({"object": {"name": "B", "children": [{"piece": "pieces/a.json"}]}})");
    data_.write("pieces/broken.json", R"({"object": {"name": "Car", "components": [
        {"type": "LoaderSwitch", "speed": "fast"}]}})");
    data_.write("pieces/bad_json.json", R"({"object": }})");
    data_.write("pieces/plain.json", R"({"object": {"name": "Plain", "components": [
        {"type": "LoaderSwitch"}]}})");
    // Lies beside the data folder, under the same unique parent, so it is outside for the loader
    // but still removed by DataFolder's destructor.
    const fs::path outside = data_.root().parent_path() / "outside";
    fs::create_directories(outside);
    // The file really exists, so the row that names it cannot pass because of a missing file; it
    // must be refused for where it lies.
    std::ofstream(outside / "secret.ogg") << "x";
    // The path "outside/secret.ogg" contains no "..", so the loader can tell that it leaves the
    // data folder only by following this link.
    fs::create_directory_symlink(outside, data_.root() / "outside");
  }
};

TEST_P(BadSceneTest, IsRefusedWithItsMessage) {
  const auto problems = problemsOf(GetParam().text);
  // Asks that the fragment appear in some problem; further problems beside it are allowed.
  // ReportsEveryProblemNotOnlyTheFirst is the test that pins an exact number.
  EXPECT_NE(joined(problems).find(GetParam().fragment), std::string::npos)
      << GetParam().what << "\nexpected: " << GetParam().fragment << "\ngot:\n"
      << joined(problems);
}

// Joins the fixed rows with three whose text is long and regular enough to be computed. New rows
// of that sort go here, after the fixed ones.
std::vector<BadScene> badScenes() {
  std::vector<BadScene> all(std::begin(kBadScenes), std::end(kBadScenes));
  // 200 nested brackets exceed the limit of 128 JSON levels. This row checks the place that is
  // reported, and the next one checks the wording.
  all.push_back({"JSON nested too deep",
                 R"({"objects": [{"name": "A", "position": )" + std::string(200, '[') +
                     std::string(200, ']') + "}]}",
                 "test.json: /objects/0/position/0/0/0"});
  all.push_back({"JSON nested too deep (the message)",
                 R"({"a": )" + std::string(200, '[') + std::string(200, ']') + "}", "levels deep"});
  // 55 objects exceed the limit of 48. Each object adds two JSON levels, itself and its list of
  // children, so the text is 2 + 2 * 55 = 112 levels deep. That stays below the JSON limit of 128,
  // which leaves the object limit to refuse it.
  all.push_back({"objects nested too deep", nestedObjects(55), "objects nested more than"});
  return all;
}

// Rows are named by index because the descriptions contain spaces, which test names may not. case0
// is the first row of kBadScenes, and the three computed rows have the highest numbers.
INSTANTIATE_TEST_SUITE_P(SceneLoader, BadSceneTest, ::testing::ValuesIn(badScenes()),
                         [](const auto& row) { return "case" + std::to_string(row.index); });

// One text with nine separate mistakes in layers, objects, components, references and wiring. A
// mistake in one part must not keep the loader from looking at the rest.
TEST_F(SceneLoaderTest, ReportsEveryProblemNotOnlyTheFirst) {
  const auto problems = problemsOf(R"({
    "layers": {"Car": 99},
    "objects": [
      {"name": "A", "layer": "Boat", "components": [
        {"type": "LoaderSwitch", "speed": "x", "clip": "None", "secret": 1},
        {"type": "Unknown"}]},
      {"name": "B", "colour": "red", "children": [{"name": "C", "components": [
        {"type": "LoaderSwitch", "target": "Missing", "onPress": ["B#LoaderSwitch.Nope"]}]}]}
    ]})");
  const std::vector<std::string> expected = {"/layers/Car",
                                             "no layer named \"Boat\"",
                                             "/components/0/speed",
                                             "no asset named \"None\"",
                                             "\"secret\" is a private field",
                                             "unknown component type \"Unknown\"",
                                             "unknown key \"colour\"",
                                             "no object at path \"Missing\"",
                                             "has no operation \"Nope\""};
  // The exact count catches follow-on problems as well as missed ones: a fragment search alone
  // would pass if one mistake were reported twice. EXPECT lets the loop below still name whichever
  // fragment is absent.
  EXPECT_EQ(problems.size(), expected.size()) << joined(problems);
  for (const auto& fragment : expected) {
    EXPECT_NE(joined(problems).find(fragment), std::string::npos) << fragment << "\n"
                                                                  << joined(problems);
  }
}

// The fixture data folder on disk, with the engine's own types: pieces, merged assets, overrides
// and a button whose wiring really starts sounds once the scene runs.
TEST(SceneLoaderFixture, YardRunsWithEngineTypes) {
  Registry registry;
  // Engine types alone are registered, so the fixture's scenes may not use the game's components
  // or the test components above.
  registerEngineTypes(registry);
  SceneLibrary library(fs::path(GLOWPLUG_SOURCE_DIR) / "tests/data/loader");
  EXPECT_EQ(library.buildList(), (std::vector<std::string>{"Yard", "Empty"}));
  Engine engine(registry, library.loader());
  // The frame has to run before engine.scene() is dereferenced below; it also lets the scene run
  // before the button is clicked.
  engine.loadScene("Yard");
  engine.frame();
  Scene& scene = *engine.scene();
  // The two lamps have the same inner path but different values, so each instance must hold its
  // own. The numbers here and below have to match the files in tests/data/loader.
  EXPECT_FLOAT_EQ(scene.find("LampNorth/Bulb")->component<Light>()->intensity, 2);
  EXPECT_FLOAT_EQ(scene.find("LampSouth/Bulb")->component<Light>()->intensity, 1);
  EXPECT_FLOAT_EQ(scene.find("LampSouth")->component<AudioSource>()->volume, 0.5f);
  EXPECT_FLOAT_EQ(scene.find("LampNorth")->component<AudioSource>()->volume, 1);
  EXPECT_NEAR(scene.find("LampSouth/Bulb")->position().z, -10, 1e-4);
  EXPECT_FALSE(scene.physicsSettings.layersCollide(8, 9));

  // One click must start the sound on Horn itself and on LampNorth. LampSouth staying silent shows
  // that the wiring reached one lamp and not its twin.
  scene.find("Horn")->component<Button>()->Click();
  EXPECT_TRUE(scene.find("Horn")->component<AudioSource>()->isPlaying());
  EXPECT_TRUE(scene.find("LampNorth")->component<AudioSource>()->isPlaying());
  EXPECT_FALSE(scene.find("LampSouth")->component<AudioSource>()->isPlaying());
}

// Every scene the game ships loads with every registered type (skipped until scenes exist).
TEST(SceneLoaderRepo, EveryBuildListSceneLoads) {
  const fs::path dataDir = fs::path(GLOWPLUG_SOURCE_DIR) / "scenes";
  // Must come before the library is made, since SceneLibrary throws when there is no build.json.
  // GTEST_SKIP leaves the test here.
  if (!fs::exists(dataDir / "build.json")) GTEST_SKIP() << "no scenes/build.json yet";
  Registry registry;
  // Takes in more than the engine's own types, because a scene naming an unregistered component
  // would be refused as an unknown component type.
  registerAllTypes(registry);
  Engine engine(registry, nullptr);
  SceneLibrary library(dataDir);
  for (const auto& name : library.buildList()) {
    // The try sits inside the loop, so a scene that fails is reported under its name and the
    // remaining ones are still loaded.
    try {
      // The loaded scene must carry the name the build list gives it. The scene is a temporary and
      // is freed at the end of the statement, before the next one loads.
      EXPECT_EQ(library.load(engine, name)->name(), name);
    } catch (const LoadError& e) {
      ADD_FAILURE() << name << ":\n" << e.what();
    }
  }
}

}  // namespace
}  // namespace glowplug
