// A scene that leaves a required reference unset loads, but that part of the game does nothing:
// `validate` calls it a fault, naming the scene, the object, the field and what breaks, and
// `describe` shows which fields a scene must set.
#include <gtest/gtest.h>

#include "engine/component.h"
#include "engine/registry.h"
#include "engine/scene_object.h"
#include "game/game_types.h"
#include "tests/support/runner_harness.h"

namespace glowplug {
namespace {

class Bell : public Component {
  GLOWPLUG_COMPONENT(Bell)

 public:
  SceneObject* Clapper = nullptr;  // the part that swings when the bell rings
  SceneObject* Rope = nullptr;     // optional: a bell may be rung without one
  static void reflect(Reflector<Bell>& r) {
    r.field("Clapper", &Bell::Clapper).required("the bell never rings").field("Rope", &Bell::Rope);
  }
};

class ValidateRequired : public ::testing::Test {
 protected:
  void SetUp() override {
    registerAllTypes(registry_);
    registry_.add<Bell>();
    data_.write("build.json", R"({"scenes": [{"name": "Hung", "file": "hung.json"},
                                            {"name": "Loose", "file": "loose.json"}]})");
    data_.write("hung.json", R"({"objects": [
      {"name": "Tower", "components": [{"type": "Bell", "Clapper": "Tower/Clapper"}],
       "children": [{"name": "Clapper"}]}]})");
    data_.write("loose.json", R"({"objects": [
      {"name": "Tower", "children": [
        {"name": "Bell", "active": false, "components": [{"type": "Bell"}]}]}]})");
  }
  test::RunResult run(std::vector<std::string> args) {
    args.insert(args.end(), {"--data", data_.path().string()});
    return test::runInProcess(args, registry_);
  }

  Registry registry_;
  test::TempDataDir data_{"glowplug_required"};
};

TEST_F(ValidateRequired, AnUnsetRequiredReferenceIsAFaultEvenOnAnInactiveObject) {
  test::RunResult r = run({"validate"});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.out, "ok Hung\n");
  EXPECT_EQ(r.err, "Loose: Tower/Bell#Bell: Clapper is not set; the bell never rings\n");
}

TEST_F(ValidateRequired, DescribeMarksTheRequiredFields) {
  test::RunResult r = test::runInProcess({"describe", "Bell"}, registry_);
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out,
            "Bell\n"
            "  fields:\n"
            "    enabled: bool = true\n"
            "    Clapper: SceneObject = null (required: without it the bell never rings)\n"
            "    Rope: SceneObject = null\n"
            "  operations: none\n");
}

}  // namespace
}  // namespace glowplug
