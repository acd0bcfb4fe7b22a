// The scene renderer, judged as a player would judge the picture: the colour of regions of the
// screen in the town, the countryside and small scenes made for one question each.
#include <stb/stb_image_write.h>

#include <cstdlib>

#include "engine/render.h"
#include "engine/scene_object.h"
#include "frontend/scene_renderer.h"
#include "tests/frontend/frontend_fixture.h"
#include "world/day_night_cycle.h"

namespace glowplug::test {
namespace {

using Rgb = std::array<double, 3>;

// A renderer drawing into an offscreen picture; regions are fractions of the picture from the
// bottom left.
class Picture {
 public:
  // The shared window comes first because creating GL objects needs a current context. That is why
  // the renderer is a pointer filled in the body and the target gets its size only here. The
  // window is static, so it outlives every Picture made in a test.
  Picture(int width = 480, int height = 270) : width_(width), height_(height) {
    testWindow();
    renderer_ = std::make_unique<SceneRenderer>();
    target_.resize(width, height, true);
  }

  // Draws the scene as it stands and does not advance the engine, so callers run their frames
  // first. The target is bound again on each call because another Picture may have been bound
  // since.
  void draw(SceneRun& run) {
    target_.bind();
    renderer_->draw(run.scene(), run.engine(), width_, height_);
    gl::check("drawing the scene in a test");
  }
  // Both edges are cut down to whole pixels and the size is their difference, so regions that
  // touch share no pixels. In a picture 480 wide, 0.48 to 0.52 gives pixels 230 to 249, a width of
  // 19. A region thinner than a pixel still reads one, which keeps the mean from dividing by zero.
  Rgb region(double x0, double y0, double x1, double y1) const {
    target_.bind();
    const int px = static_cast<int>(x0 * width_), py = static_cast<int>(y0 * height_);
    return meanColor(px, py, std::max(1, static_cast<int>(x1 * width_) - px),
                     std::max(1, static_cast<int>(y1 * height_) - py));
  }
  Rgb centre() const { return region(0.4, 0.4, 0.6, 0.6); }
  // Writes the picture where a developer can look at it (GL's rows run bottom-up).
  void save(const std::string& path) const {
    target_.bind();
    std::vector<unsigned char> pixels(static_cast<size_t>(width_ * height_ * 4));
    // Four bytes a pixel make each row a multiple of four bytes, so GL's default pack alignment
    // adds no padding and the buffer's size is exact.
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const size_t row = static_cast<size_t>(width_) * 4;
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < height_; ++y) {
      // PNG rows run from the top down, so row y moves to height - 1 - y: in a picture 270 high,
      // row 0 lands in row 269.
      std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                  flipped.begin() + static_cast<std::ptrdiff_t>((height_ - 1 - y) * row));
    }
    stbi_write_png(path.c_str(), width_, height_, 4, flipped.data(), static_cast<int>(row));
  }
  const SceneRenderer::Stats& stats() const { return renderer_->stats(); }

 private:
  int width_, height_;
  std::unique_ptr<SceneRenderer> renderer_;
  gl::Framebuffer target_;
};

// The two points must differ, since a zero direction gives no rotation. Tests call this after
// their frames and just before drawing, so that nothing the game does in a frame can turn the
// camera away again.
void aim(SceneObject& camera, Vec3 from, Vec3 at) {
  camera.setPosition(from);
  camera.setRotation(Quat::lookRotation(at - from));
}

// Throwing ends the test with the missing path in its message, where a null pointer would crash
// the whole process. The reference stays useful only as long as the run that owns the object.
SceneObject& find(SceneRun& run, const char* path) {
  SceneObject* o = run.scene().find(path);
  if (!o) throw std::runtime_error(std::string("no object ") + path);
  return *o;
}

// Straight-line distance between two colours, from 0 to about 1.73 for black against white. A
// limit of 0.04 lets all three channels be off by about 0.023 at once.
double distanceBetween(const Rgb& a, const Rgb& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}

// A small scene: a camera at the origin looking along +Z unless the objects say otherwise.
// `assets` is the inside of the assets block: R"("materials": [...])".
std::string sceneText(const std::string& render, const std::string& assets,
                      const std::string& objects) {
  // The pieces are pasted in unchecked, so they must already be valid JSON. `render` brings its
  // own braces, while `assets` and `objects` come without their outer brackets; an empty `assets`
  // gives an empty block.
  return R"({"render": )" + render + R"(, "assets": {)" + assets + R"(}, "objects": [)" + objects +
         "]}";
}

std::string materials(const std::string& list) {
  return R"("materials": [)" + list + "]";
}

// The first angle tilts the light down: at 60 degrees it strikes the ground steeply but still
// reaches upright faces, which a sun at 90 would only graze.
const char* const kNoonSun =
    R"({"name": "Sun", "rotation": [60, 20, 0], "components": [{"type": "Light", "kind": "Directional", "intensity": 1}]})";
// It stands 1.5 above the ground and is not turned, so whatever a test places at x 0, y 1.5 and a
// positive z appears in the middle of the picture.
const char* const kCamera =
    R"({"name": "Eye", "position": [0, 1.5, 0], "components": [{"type": "Camera", "fieldOfView": 60, "farClipPlane": 500}]})";

// ---- The real scenes ----------------------------------------------------------------------

TEST(SceneRenderer, TownSkyIsDarkAtNightAndBrightAtNoon) {
  Picture picture;
  double sky[2] = {};
  for (int i = 0; i < 2; ++i) {
    SceneRun run("Town", i == 0 ? 0 : 12);
    // At sixty frames a second, 700 frames are about 11.7 seconds, just past the end of the ramp.
    // With fewer frames the sky would be measured halfway through its change.
    run.frames(700);  // the day cycle ramps the light over ten seconds
    // The target is 38 higher and 120 further on, which tilts the view up by about 18 degrees and
    // leaves the strip at the top of the picture to the sky.
    aim(find(run, "Player/Camera"), {-10, 2, -20}, {-10, 40, 100});
    picture.draw(run);
    sky[i] = luma(picture.region(0, 0.85, 1, 1));
    picture.save(i == 0 ? "/tmp/scene_town_night_sky.png" : "/tmp/scene_town_noon_sky.png");
  }
  EXPECT_LT(sky[0], 0.1);
  EXPECT_GT(sky[1], 0.5);
}

TEST(SceneRenderer, TaxiBodyShowsItsPaintFromBesideIt) {
  SceneRun run("Town", 12);
  run.frames(5);
  const Vec3 taxi = find(run, "Taxi").position();
  // The side is taken from the taxi's own rotation, so the camera ends up beside the body however
  // the car is parked in the scene.
  const Vec3 side = find(run, "Taxi").rotation() * Vec3::right();
  aim(find(run, "Player/Camera"), taxi + side * 3.5f + Vec3{0, 0.6f, 0}, taxi + Vec3{0, 0.3f, 0});
  Picture picture;
  picture.draw(run);
  picture.save("/tmp/scene_taxi_side.png");
  const Rgb body = picture.region(0.45, 0.4, 0.55, 0.5);
  // The cast gives null when the asset is of another type, and the assertion then stops the test
  // before the paint's colour is read.
  const auto* paint = dynamic_cast<Material*>(run.scene().findAsset("TaxiPaint"));
  ASSERT_NE(paint, nullptr);
  // Yellow as the paint is: red and green well above blue, in the paint's proportions.
  EXPECT_GT(body[0], 0.45);
  EXPECT_GT(body[0], body[2] * 2.5);
  // Green is compared as a share of red, so the strength of the light cancels out and the paint's
  // hue is what remains. The absolute brightness has its own check above.
  EXPECT_NEAR(body[1] / body[0], paint->color.g / paint->color.r, 0.15);
}

TEST(SceneRenderer, TownIsAHandfulOfDrawCalls) {
  SceneRun run("Town", 12);
  run.frames(2);
  Picture picture;
  picture.draw(run);
  picture.save("/tmp/scene_town_noon.png");
  const auto& stats = picture.stats();
  EXPECT_GT(stats.shapes, 150);
  // At least ten shapes have to share a draw call on average: 200 shapes may take 19 calls but not
  // 20. The check on the number of shapes above keeps a nearly empty scene from passing.
  EXPECT_LT(stats.drawCalls * 10, stats.shapes);
  EXPECT_TRUE(stats.shadows);  // the engine starts at Ultra
}

// ---- Small scenes ---------------------------------------------------------------------------

TEST(SceneRenderer, FarAwayIsTheFogColour) {
  // The ground reaches 1000 units from the camera while the far plane lies at 500, so the ground's
  // own edge is never in view and the strip around the horizon shows only what distance does to
  // the colour.
  auto run = SceneRun::fromText(sceneText(
      R"({"fog": true, "fogColor": [0.6, 0.45, 0.3, 1], "fogDensity": 0.05})", "",
      std::string(kNoonSun) + "," + kCamera +
          R"(, {"name": "Ground", "shape": {"kind": "plane", "size": [2000, 1, 2000], "color": "#30a030"}})"));
  run->frames(1);
  Picture picture;
  picture.draw(*run);
  const Rgb horizon = picture.region(0, 0.47, 1, 0.53);
  // The fog's colour has more red than green, so ground swallowed by it would fail the green check
  // below. This strip at the bottom edge is the ground nearest to the camera.
  const Rgb near = picture.region(0, 0, 1, 0.05);
  EXPECT_LT(distanceBetween(horizon, {0.6, 0.45, 0.3}), 0.04);
  EXPECT_LT(distanceBetween(picture.region(0, 0.8, 1, 1), {0.6, 0.45, 0.3}), 0.04);
  EXPECT_GT(near[1], near[0] + 0.05);  // the grass at the player's feet is still green
}

// A lamp in a dark room: a glowing bulb with its light beside a wall.
std::unique_ptr<SceneRun> lampRoom(bool lightOn, bool emission) {
  const std::string bulb =
      std::string(R"({"name": "Bulb", "color": [1, 0.9, 0.6, 1], "emission": )") +
      (emission ? "true" : "false") + "}";
  // There is no sun and little ambient light, so the wall's brightness depends on the lamp. The
  // bulb's centre is 0.7 from the wall's face, well within the light's range of 5. The light and
  // the bulb's glow are switched separately, which lets a test change one at a time.
  return SceneRun::fromText(sceneText(
      R"({"ambientIntensity": 0.1})",
      materials(bulb + R"(, {"name": "Wall", "color": [0.8, 0.8, 0.8, 1]})"),
      std::string(kCamera) +
          R"(, {"name": "Wall", "position": [0, 1.5, 4], "shape": {"kind": "box", "size": [8, 4, 0.2], "material": "Wall"}},
             {"name": "Lamp", "position": [0, 1.5, 3.2], "shape": {"kind": "sphere", "size": [0.4, 0.4, 0.4], "material": "Bulb"},
              "components": [{"type": "Light", "range": 5, "intensity": 1.5, "enabled": )" +
          (lightOn ? "true" : "false") + "}]}"));
}

TEST(SceneRenderer, LampLightsItsSurroundingsAndGlowsOnlyWhileOn) {
  Picture picture;
  Rgb bulb[3], wall[3];
  // Each step turns off one thing. Comparing the first case with the second isolates the light on
  // the wall, and the second with the third isolates the bulb's own glow.
  const bool cases[3][2] = {{true, true}, {false, true}, {false, false}};
  for (int i = 0; i < 3; ++i) {
    auto run = lampRoom(cases[i][0], cases[i][1]);
    run->frames(1);
    picture.draw(*run);
    bulb[i] = picture.region(0.48, 0.48, 0.52, 0.52);
    // This patch lies to the left of the bulb and below it, so it measures the wall alone.
    wall[i] = picture.region(0.2, 0.3, 0.35, 0.45);
  }
  picture.save("/tmp/scene_lamp_off.png");
  EXPECT_GT(luma(wall[0]), luma(wall[1]) + 0.15);  // the light reaches the wall
  EXPECT_GT(luma(bulb[1]), 0.8);                   // glowing in its own colour
  EXPECT_LT(luma(bulb[2]), luma(bulb[1]) - 0.4);   // the keyword off darkens it
}

TEST(SceneRenderer, GlassTintsWhatIsBehindItWithoutHidingIt) {
  // The pane covers x from -2 to 0, only the left side of the view, while the red wall fills the
  // background on both sides. One picture therefore holds both the tinted colour and the plain one
  // to compare it with.
  const std::string objects = std::string(kCamera) + R"(,
      {"name": "Back", "position": [0, 1.5, 6], "shape": {"kind": "box", "size": [20, 20, 0.2], "color": "#e02020"}},
      {"name": "Pane", "position": [-1, 1.5, 3], "shape": {"kind": "box", "size": [2, 4, 0.02], "color": [0.2, 0.3, 1, 0.4]}})";
  auto run = SceneRun::fromText(
      sceneText(R"({"ambientIntensity": 1})", "", std::string(kNoonSun) + "," + objects));
  run->frames(1);
  Picture picture;
  picture.draw(*run);
  picture.save("/tmp/scene_glass.png");
  const Rgb through = picture.region(0.1, 0.4, 0.3, 0.6);
  const Rgb open = picture.region(0.7, 0.4, 0.9, 0.6);
  EXPECT_GT(through[2], open[2] + 0.1);  // tinted blue
  // The two limits on red enclose a blend: if the open wall's red is 0.8, the red behind the glass
  // must lie between 0.32 and 0.7. Opaque glass would fall below the first, and missing glass
  // would break the second.
  EXPECT_GT(through[0], open[0] * 0.4);  // the red wall still shows through
  EXPECT_LT(through[0], open[0] - 0.1);
}

TEST(SceneRenderer, InsideAShapeTheCameraSeesOnlyTheSky) {
  // The box is centred on the camera and reaches half a unit ahead of it, so without special
  // treatment its inner faces would fill the view.
  auto run = SceneRun::fromText(sceneText(
      R"({"ambientIntensity": 1})", "",
      std::string(kNoonSun) + "," + kCamera +
          R"(, {"name": "Body", "position": [0, 1.5, 0], "shape": {"kind": "box", "size": [1, 2, 1], "color": "#ff0000"}})"));
  run->frames(1);
  Picture picture;
  picture.draw(*run);
  const Rgb seen = picture.centre();
  EXPECT_LT(seen[0], seen[2]);  // the sky's blue, not the box's red
  // Moving the camera needs no new frame, as the next draw reads its position. From z -3 the box's
  // near face at -0.5 is 2.5 ahead.
  find(*run, "Eye").setPosition({0, 1.5, -3});
  picture.draw(*run);
  EXPECT_GT(picture.centre()[0], picture.centre()[2] + 0.3);  // from outside the box is there
}

TEST(SceneRenderer, WithoutACameraOnlyTheSkyIsDrawn) {
  auto run = SceneRun::fromText(
      sceneText(R"({"fog": true, "fogColor": [0.2, 0.6, 0.4, 1]})", "",
                R"({"name": "Thing", "shape": {"kind": "box", "color": "#ff0000"}})"));
  run->frames(1);
  Picture picture;
  picture.draw(*run);
  // The average covers the whole picture, so even a small red box would pull it away from the
  // fog's colour. The sky does not count as a draw call, which is why the count below can be 0.
  EXPECT_LT(distanceBetween(picture.region(0, 0, 1, 1), {0.2, 0.6, 0.4}), 0.01);
  EXPECT_EQ(picture.stats().drawCalls, 0);
}

TEST(SceneRenderer, TheRenderersMaterialDecidesTheLook) {
  // `renderer` is pasted into the box's JSON right after its shape, so it starts with a comma, and
  // an empty text means the box has no renderer and keeps its shape's material. A disabled
  // renderer hides the box and leaves the black background.
  struct Case {
    const char* renderer;
    Rgb expected;
  } cases[] = {
      {"", {0.9, 0.1, 0.1}},
      {R"(, "components": [{"type": "Renderer", "materials": ["Green"]}])", {0.1, 0.9, 0.1}},
      {R"(, "components": [{"type": "Renderer", "materials": ["Green"], "enabled": false}])",
       {0.0, 0.0, 0.0}},
  };
  Picture picture;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.renderer);
    // With no lights and no ambient light, only the materials' own emission is visible, so the
    // colour read back is the material's. The black fog colour gives the background a known value
    // for the hidden case.
    auto run = SceneRun::fromText(sceneText(
        R"({"ambientIntensity": 0, "fog": true, "fogColor": [0, 0, 0, 1], "fogDensity": 0})",
        materials(R"({"name": "Green", "color": [0.1, 0.9, 0.1, 1], "emission": true},
                     {"name": "Red", "color": [0.9, 0.1, 0.1, 1], "emission": true})"),
        std::string(kCamera) +
            R"(, {"name": "Box", "position": [0, 1.5, 3], "shape": {"kind": "box", "size": [2, 2, 0.2], "color": [0.9, 0.1, 0.1, 1], "material": "Red"})" +
            c.renderer + "}"));
    run->frames(1);
    picture.draw(*run);
    // Red and green here are about 1.13 apart, so a tolerance of 0.1 allows for small shifts in
    // the output but can never mistake one material for the other.
    EXPECT_LT(distanceBetween(picture.centre(), c.expected), 0.1);
  }
}

// A model of several shapes: each part draws with its slot of the renderer above it, so a
// repaint of that slot repaints every part at once.
TEST(SceneRenderer, AModelsPartsTakeTheirSlotOfTheRendererAboveThem) {
  // The three colours tell the sources apart: red and green can come only from the parent's slots,
  // and blue only from the child shape's own material. Slot 3 of a renderer with a single material
  // is the out-of-range case.
  struct Case {
    const char* name;
    const char* renderer;  // the parent's renderer
    int slot;              // the child shape's slot
    Rgb expected;
  } cases[] = {
      {"slot 1 of the parent",
       R"({"type": "Renderer", "materials": ["Red", "Green"]})",
       1,
       {0.1, 0.9, 0.1}},
      {"slot 0 of the parent",
       R"({"type": "Renderer", "materials": ["Red", "Green"]})",
       0,
       {0.9, 0.1, 0.1}},
      {"a slot the renderer lacks keeps the shape's colour",
       R"({"type": "Renderer", "materials": ["Red"]})",
       3,
       {0.1, 0.1, 0.9}},
      {"a disabled renderer hides its parts",
       R"({"type": "Renderer", "materials": ["Red", "Green"], "enabled": false})",
       1,
       {0.0, 0.0, 0.0}},
  };
  Picture picture;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The renderer sits on the door, which has no shape, and the shape on its child, so a correct
    // colour proves that the child looked upward for its material.
    auto run = SceneRun::fromText(sceneText(
        R"({"ambientIntensity": 0, "fog": true, "fogColor": [0, 0, 0, 1], "fogDensity": 0})",
        materials(R"({"name": "Green", "color": [0.1, 0.9, 0.1, 1], "emission": true},
                     {"name": "Red", "color": [0.9, 0.1, 0.1, 1], "emission": true},
                     {"name": "Blue", "color": [0.1, 0.1, 0.9, 1], "emission": true})"),
        std::string(kCamera) + R"(, {"name": "Door", "position": [0, 1.5, 3], "components": [)" +
            c.renderer +
            R"(], "children": [{"name": "Panel", "shape": {"kind": "box", "size": [2, 2, 0.2], "material": "Blue", "slot": )" +
            std::to_string(c.slot) + "}}]}"));
    run->frames(1);
    picture.draw(*run);
    EXPECT_LT(distanceBetween(picture.centre(), c.expected), 0.1);
  }
}

TEST(SceneRenderer, QualityChoosesLampsAndSunShadows) {
  std::string lamps;
  // Twenty lamps, at x from -20 to 18, are more than the highest level allows, so the count read
  // below is the level's limit and not the number of lamps in the scene.
  for (int i = 0; i < 20; ++i) {
    lamps += R"(, {"name": "Lamp", "position": [)" + std::to_string(i * 2 - 20) +
             R"(, 2.5, 4], "components": [{"type": "Light", "range": 3, "intensity": 0.2}]})";
  }
  // The sun shines straight down, so the roof's shadow is a square of 3 by 3 around the origin.
  // The camera, 1.5 high and 6 back, looks down by 14 degrees and meets the ground after 1.5 / tan
  // 14 = 6 units, so the middle of the picture falls inside that shadow.
  auto run = SceneRun::fromText(sceneText(
      R"({"ambientIntensity": 0.3})", "",
      R"({"name": "Sun", "rotation": [90, 0, 0], "components": [{"type": "Light", "kind": "Directional", "intensity": 1.2}]},
         {"name": "Eye", "position": [0, 1.5, -6], "rotation": [14, 0, 0], "components": [{"type": "Camera"}]},
         {"name": "Ground", "shape": {"kind": "plane", "size": [100, 1, 100], "color": "#c0c0c0"}},
         {"name": "Roof", "position": [0, 3, 0], "shape": {"kind": "box", "size": [3, 0.2, 3], "color": "#808080"}})" +
          lamps));
  run->frames(1);
  Picture picture;
  double underRoof[4] = {};
  const int lights[4] = {2, 4, 8, 16};
  for (int level = 0; level < 4; ++level) {
    // The level changes on the running engine with no frame in between, so the next draw has to
    // pick it up by itself, both for the lamps and for the shadows.
    run->engine().setQualityLevel(level);
    picture.draw(*run);
    EXPECT_EQ(picture.stats().lights, lights[level]);
    EXPECT_EQ(picture.stats().shadows, level >= 2);
    underRoof[level] = luma(picture.region(0.45, 0.45, 0.55, 0.5));
    if (level == 3) picture.save("/tmp/scene_shadow.png");
  }
  // Level 1 draws no shadows and serves as the reference. If the ground measures 0.8 there, it
  // must drop below 0.48 at the levels with shadows, even though those also light more lamps.
  EXPECT_LT(underRoof[3], underRoof[1] * 0.6);  // in the roof's shadow
  EXPECT_LT(underRoof[2], underRoof[1] * 0.6);
  // Ground in the sun keeps its light: no shadow acne.
  EXPECT_GT(luma(picture.region(0.05, 0.05, 0.3, 0.2)), 0.8);
}

// A smoke stack that spawns at its rate over time and over distance; its particles live two
// seconds or more, so none have died yet when they are counted.
TEST(SceneRenderer, ParticlesFollowTheEffectsRates) {
  // Both rates are set, but the chimney stands still at first, so the first count comes from time
  // alone and the second adds the distance.
  auto run =
      SceneRun::fromText(sceneText(R"({"ambientIntensity": 1})", "",
                                   std::string(kCamera) +
                                       R"(, {"name": "Chimney", "position": [0, 1, 5], "children": [
                {"name": "Smoke", "components": [{"type": "ParticleEffect", "rateOverTime": 20, "rateOverDistance": 4}]}]})"));
  Picture picture;
  for (int i = 0; i < 60; ++i) {
    run->frames(1);
    picture.draw(*run);
    picture.draw(*run);  // a frame drawn twice does not move the particles twice
  }
  // Sixty frames are one second, and 20 a second gives 20 particles. Counting both draws of a
  // frame would give about 40.
  EXPECT_NEAR(picture.stats().particles, 20, 1);
  SceneObject& smoke = find(*run, "Chimney/Smoke");
  for (int i = 0; i < 10; ++i) {
    smoke.setPosition(smoke.position() + Vec3{0.5f, 0, 0});
    run->frames(1);
    picture.draw(*run);
  }
  // Ten more frames last a sixth of a second and add 20 / 6 = 3.3 particles. The ten steps of 0.5
  // cover 5 units and add 5 * 4 = 20, for about 43 in all.
  EXPECT_NEAR(picture.stats().particles, 20 + 20 / 6.0 + 20, 2);
  smoke.component<ParticleEffect>()->Stop();
  run->frames(1);
  picture.draw(*run);
  const int stopped = picture.stats().particles;
  run->frames(30);
  picture.draw(*run);
  // The count may fall as particles die but must not grow. Half a second at the old rate would
  // have added ten.
  EXPECT_LE(picture.stats().particles, stopped);
}

TEST(SceneRenderer, DrawingLeavesTheGamesRandomDrawsAlone) {
  // Both runs start from the same scene and advance by the same frames, so their generators stay
  // in step unless drawing takes a number from one of them. The next value of each then differs,
  // which the exact comparison at the end catches.
  SceneRun drawn("Countryside"), undrawn("Countryside");
  Picture picture;
  for (int i = 0; i < 20; ++i) {
    drawn.frames(1);
    undrawn.frames(1);
    picture.draw(drawn);
  }
  EXPECT_EQ(drawn.engine().random().value(), undrawn.engine().random().value());
}

// A set like the flat's: the player sits on an empty object in front of the screen's glass.
std::unique_ptr<SceneRun> television(const char* clip, bool on) {
  // The set is turned by 180 degrees, so its local +Z faces the camera. Half its depth is 0.2,
  // which puts the screen at 0.201 just outside the case, and the player at 0.202 on the front
  // face of the glass. `on` decides whether the player's object is active.
  return SceneRun::fromText(sceneText(
      R"({"ambientIntensity": 0.2})",
      R"("videos": [{"name": "News", "length": 30}, {"name": "Football", "length": 30}])",
      std::string(kCamera) +
          R"(, {"name": "Set", "position": [0, 1.5, 2], "rotation": [0, 180, 0], "shape": {"kind": "box", "size": [1.6, 1, 0.4], "color": "#202020"},
               "children": [
                 {"name": "Screen", "position": [0, 0, 0.201], "shape": {"kind": "box", "size": [1.4, 0.8, 0.002], "color": "#101510"}},
                 {"name": "Channel", "active": )" +
          (on ? std::string("true") : std::string("false")) +
          R"(, "position": [0, 0, 0.202], "components": [{"type": "VideoPlayer", "clip": ")" +
          clip + R"("}]}]})"));
}

TEST(SceneRenderer, APlayingScreenShowsAMovingPictureOfItsClip) {
  Picture picture;
  auto off = television("News", false);
  off->frames(1);
  picture.draw(*off);
  // All the sets share one Picture, so each colour has to be read before the next draw replaces
  // it. The football colour is read last, straight in the final check.
  const Rgb dark = picture.centre();
  auto news = television("News", true);
  news->frames(1);
  picture.draw(*news);
  const Rgb first = picture.centre();
  picture.save("/tmp/scene_television.png");
  // Ninety frames are 1.5 seconds, well inside the clip's 30, so the change comes from the picture
  // moving and not from the clip ending.
  news->frames(90);
  picture.draw(*news);
  const Rgb later = picture.centre();
  auto football = television("Football", true);
  // Football gets one frame, as News did for `first`, so the two are compared at the same moment
  // and only the clip differs.
  football->frames(1);
  picture.draw(*football);
  EXPECT_GT(luma(first), luma(dark) + 0.1);                   // it glows
  EXPECT_GT(distanceBetween(first, later), 0.01);             // and moves
  EXPECT_GT(distanceBetween(first, picture.centre()), 0.03);  // another clip, another picture
}

// Pictures of the locations as the player first sees them, written to /tmp to be looked at.
TEST(SceneRenderer, DrawsTheLocationsAsThePlayerSeesThem) {
  Picture picture(960, 540);
  struct Shot {
    const char* scene;
    int hour;
    const char* file;
  } shots[] = {{"Town", 12, "/tmp/scene_town_noon_player.png"},
               {"Town", 2, "/tmp/scene_town_night_player.png"},
               {"Countryside", 12, "/tmp/scene_countryside_dusk.png"}};
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.file);
    SceneRun run(shot.scene, shot.hour);
    run.frames(700);
    picture.draw(run);
    picture.save(shot.file);
    // This only proves that a populated scene was drawn. How the pictures look is left to whoever
    // opens the files.
    EXPECT_GT(picture.stats().instances, 20);
  }
  SceneRun noon("Countryside");
  noon.frames(1);
  // The time is set after a first frame and the light then follows at its own pace: 30 seconds at
  // 0.04 a second allow a change of 1.2, more than a full climb from 0 to 1.
  find(noon, "Sky/Sun").component<DayNightCycle>()->TimeCycle = 0.5f;
  noon.frames(60 * 30);  // the sun ramps up at 0.04 a second
  picture.draw(noon);
  picture.save("/tmp/scene_countryside_noon.png");
  EXPECT_GT(luma(picture.region(0, 0.9, 1, 1)), 0.5);  // the fog's daylight colour
}

}  // namespace
}  // namespace glowplug::test
