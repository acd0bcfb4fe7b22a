// The player's mouse, keys and fingers as the engine's input: events become input in the next
// frame's input phase, fingers take the lowest free pointer number, keys set their axes only when
// they change, and touch screens' made-up mouse events are dropped.
#include <gtest/gtest.h>

#include <vector>

#include "car/car_parenter.h"
#include "car/marcedes_powertrain.h"
#include "engine/scene_object.h"
#include "engine/ui_button.h"
#include "engine/ui_slider.h"
#include "frontend/input_mapper.h"
#include "tests/frontend/frontend_fixture.h"

namespace glowplug::test {
namespace {

class InputMapperTest : public ::testing::Test {
 protected:
  InputMapperTest()
      : run_(SceneRun::fromText(R"({"objects": [{"name": "Nothing"}]})")),
        mapper_(run_->engine(), testWindow().sdl()) {}

  void send(const SDL_Event& event) { ASSERT_TRUE(mapper_.handle(event, box_)); }
  void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    send(e);
  }
  void key(SDL_Keycode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    send(e);
  }
  void frame() {
    mapper_.update();
    run_->frames(1);
  }
  std::vector<int> fingerIds() const {
    std::vector<int> ids;
    for (const auto& t : run_->engine().input().touches()) ids.push_back(t.fingerId);
    return ids;
  }
  Input& input() { return run_->engine().input(); }

  std::unique_ptr<SceneRun> run_;
  InputMapper mapper_;
  Letterbox box_ = Letterbox::fit(1920, 1080, {1920, 1080});
};

TEST_F(InputMapperTest, FingersTakeTheLowestFreePointerNumber) {
  finger(SDL_FINGERDOWN, 501, 0.25f, 0.5f);
  finger(SDL_FINGERDOWN, 502, 0.75f, 0.5f);
  frame();
  EXPECT_EQ(fingerIds(), (std::vector<int>{0, 1}));
  finger(SDL_FINGERUP, 501, 0.25f, 0.5f);
  finger(SDL_FINGERDOWN, 503, 0.5f, 0.25f);
  frame();
  // The new finger reuses number 0, which the look control finds at index 0 of the touches.
  EXPECT_EQ(fingerIds(), (std::vector<int>{1, 0}));
  const auto& touches = input().touches();
  ASSERT_EQ(touches.size(), 2u);
  // Window fractions from the top left become canvas pixels from the bottom left.
  EXPECT_NEAR(touches[1].position.x, 960, 0.5);
  EXPECT_NEAR(touches[1].position.y, 810, 0.5);
  finger(SDL_FINGERMOTION, 503, 0.5f, 0.5f);
  frame();
  EXPECT_NEAR(input().touches()[1].position.y, 540, 0.5);
}

TEST_F(InputMapperTest, KeysSetTheirAxesOnlyWhenAKeyChanges) {
  input().setAxis("Horizontal", 0.5f);  // an on-screen joystick's sideways push
  key(SDLK_w, true);
  frame();
  EXPECT_EQ(input().axis("Vertical"), 1);
  EXPECT_EQ(input().axis("Horizontal"), 0.5f) << "W changed no sideways key";
  key(SDLK_s, true);
  frame();
  EXPECT_EQ(input().axis("Vertical"), 0);
  key(SDLK_w, false);
  frame();
  EXPECT_EQ(input().axis("Vertical"), -1);
  key(SDLK_RIGHT, true);
  key(SDLK_SPACE, true);
  key(SDLK_LSHIFT, true);
  frame();
  EXPECT_EQ(input().axis("CarSteeringAxis"), 1);
  EXPECT_TRUE(input().key("space"));
  EXPECT_TRUE(input().key("left shift"));
  key(SDLK_s, false);
  key(SDLK_RIGHT, false);
  key(SDLK_SPACE, false);
  frame();
  EXPECT_EQ(input().axis("Vertical"), 0);
  EXPECT_EQ(input().axis("CarSteeringAxis"), 0);
  EXPECT_FALSE(input().key("space"));
  EXPECT_TRUE(input().key("left shift"));
}

TEST_F(InputMapperTest, TheMouseIsPointerMinusOneAndTouchMadeMouseEventsAreDropped) {
  SDL_Event made{};
  made.type = SDL_MOUSEMOTION;
  made.motion.which = SDL_TOUCH_MOUSEID;
  made.motion.x = 100;
  made.motion.y = 100;
  send(made);
  frame();
  EXPECT_EQ(input().mousePosition.x, 0) << "a touch screen's made-up mouse moved the mouse";

  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 480;
  motion.motion.y = 270;
  send(motion);
  frame();
  // The window is as big as the canvas: a point 270 from the top is 810 from the bottom.
  EXPECT_NEAR(input().mousePosition.x, 480, 0.5);
  EXPECT_NEAR(input().mousePosition.y, 810, 0.5);
  EXPECT_TRUE(input().touches().empty()) << "the mouse is not a finger";
}

TEST(Letterbox, KeepsTheCanvasShapeCentredInAnyWindow) {
  struct Case {
    int width, height;
    Letterbox expected;
  };
  const Case cases[] = {{1920, 1080, {0, 0, 1920, 1080}},
                        {1000, 1000, {0, 218, 1000, 563}},
                        {2000, 600, {466, 0, 1067, 600}}};
  for (const Case& c : cases) {
    const Letterbox box = Letterbox::fit(c.width, c.height, {1920, 1080});
    EXPECT_EQ(box.x, c.expected.x) << c.width << "x" << c.height;
    EXPECT_EQ(box.y, c.expected.y) << c.width << "x" << c.height;
    EXPECT_EQ(box.width, c.expected.width) << c.width << "x" << c.height;
    EXPECT_EQ(box.height, c.expected.height) << c.width << "x" << c.height;
    // The middle of the window is the middle of the canvas.
    const Vec2 middle = box.toCanvas(c.width / 2.0f, c.height / 2.0f, c.height, {1920, 1080});
    EXPECT_NEAR(middle.x, 960, 2) << c.width << "x" << c.height;
    EXPECT_NEAR(middle.y, 540, 2) << c.width << "x" << c.height;
  }
}

}  // namespace
}  // namespace glowplug::test

namespace glowplug::test {
namespace {

// The arrow keys hold the seated driver's pedals as fingers on the arrows layout's sliders, and
// letting go brings the pedal back to zero and lifts the finger.
TEST(InputMapperPedals, UpAndDownArrowsHoldThePedalsOfTheSeatedCar) {
  SceneRun run("Town");
  run.frames(30);
  SceneObject* zone = run.scene().find("Taxi/DriverZone");
  ASSERT_NE(zone, nullptr);
  zone->component<CarParenter>()->IsInZone = true;
  run.scene().find("Taxi/SeatButton")->setActive(true);  // shown in the driver's place
  Button* seat = run.scene().find("Taxi/SeatButton")->component<Button>();
  run.engine().queueInput([seat] { seat->Click(); });
  run.frames(30);
  const MarcedesPowertrain* car = run.scene().find("Taxi")->component<MarcedesPowertrain>();
  ASSERT_NE(car, nullptr);
  ASSERT_TRUE(car->Throttle_PedalAxis2->object().activeInHierarchy()) << "not seated";

  InputMapper mapper(run.engine(), testWindow().sdl());
  const Letterbox box = Letterbox::fit(1920, 1080, {1920, 1080});
  auto key = [&](SDL_Keycode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    mapper.handle(e, box);
  };
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      mapper.update();
      run.frames(1);
    }
  };
  key(SDLK_UP, true);
  frames(5);
  EXPECT_EQ(car->Throttle_PedalAxis2->value(), 1);
  EXPECT_EQ(car->Brake_PedalAxis2->value(), 0);
  key(SDLK_UP, false);
  key(SDLK_DOWN, true);
  frames(5);
  EXPECT_EQ(car->Throttle_PedalAxis2->value(), 0);
  EXPECT_EQ(car->Brake_PedalAxis2->value(), 1);
  key(SDLK_DOWN, false);
  frames(5);
  EXPECT_EQ(car->Brake_PedalAxis2->value(), 0);
  EXPECT_FALSE(car->Brake_PedalAxis2->held()) << "the key's finger is still on the pedal";
  EXPECT_TRUE(run.engine().input().touches().empty());
}

}  // namespace
}  // namespace glowplug::test
