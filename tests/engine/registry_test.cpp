// The registry: one declaration per class serves reading, writing and calling by name.
#include <gtest/gtest.h>

#include "engine/action_list.h"
#include "engine/registry.h"
#include "tests/support/probe.h"

namespace glowplug::test {
namespace {

// These tests never register this type by itself. Its reflect is a template so that it can accept
// the reflector of the derived class, which pulls the field in through base<Base>().
class Base : public Component {
 public:
  float speed = 2.5f;  // m/s
  template <class R>
  static void reflect(R& r) {
    r.field("speed", &Base::speed);
  }
};

class Derived : public Base {
  GLOWPLUG_COMPONENT(Derived)
  std::vector<int> gears{1, 2};  // gear numbers
  Vec3 offset{1, 2, 3};          // metres
  int secret = 7;                // private state
  ActionList onDone;             // fired when done
  int hits = 0;
  void Hit() { ++hits; }
  // The empty override is enough for hasFrameHook to be true. No physics hook is overridden, so
  // hasPhysicsStepHook stays false.
  void onFrame() override {}
  static void reflect(Reflector<Derived>& r) {
    // Called first, so speed is listed ahead of this class's own fields.
    r.base<Base>();
    r.field("gears", &Derived::gears).field("offset", &Derived::offset);
    r.hidden("secret", &Derived::secret).field("onDone", &Derived::onDone);
    r.op<&Derived::Hit>("Hit");
  }
};

// Finds nothing except the layer "Car", which is 9. This lets codecs run without a scene and sends
// references down their failure path.
struct NoResolver : Resolver {
  SceneObject* object(std::string_view) override { return nullptr; }
  Asset* asset(std::string_view) override { return nullptr; }
  int layer(std::string_view name) override { return name == "Car" ? 9 : -1; }
  const TypeInfo* type(std::string_view) override { return nullptr; }
};

TEST(Registry, OneDeclarationListsFieldsInOrderWithDefaultsAndHooks) {
  Registry r;
  r.add<Derived>();
  r.add<Probe>();
  const TypeInfo& t = *r.find("Derived");
  std::vector<std::string> names;
  // Flattens each field to name:type, with a star marking a hidden one, so one comparison covers
  // order, type and visibility.
  for (const auto& f : t.fields)
    names.push_back(f.name + ":" + f.typeName + (f.isPublic ? "" : "*"));
  // enabled comes first although neither reflect function above declares it.
  EXPECT_EQ(names, (std::vector<std::string>{"enabled:bool", "speed:float", "gears:list<int>",
                                             "offset:Vec3", "secret:int*", "onDone:ActionList"}));
  auto instance = t.create();
  EXPECT_EQ(t.field("speed")->get(*instance), 2.5);
  EXPECT_EQ(t.field("gears")->get(*instance), nlohmann::json::parse("[1,2]"));
  // The instance points back to the registry's own TypeInfo, not to a copy.
  EXPECT_EQ(&instance->type(), &t);
  EXPECT_TRUE(t.hasFrameHook);
  EXPECT_FALSE(t.hasPhysicsStepHook);
  EXPECT_TRUE(r.find("Probe")->hasPhysicsStepHook);
  t.op("Hit")->call(*instance);
  EXPECT_EQ(static_cast<Derived&>(*instance).hits, 1);
  // A type can be added only once; the second attempt throws.
  EXPECT_THROW(r.add<Derived>(), std::logic_error);
}

TEST(Codecs, WrongValuesAreRefusedWithAMessage) {
  struct Case {
    const char* field;
    const char* json;
    const char* message;
  };
  Registry r;
  r.add<Derived>();
  const TypeInfo& t = *r.find("Derived");
  auto instance = t.create();
  NoResolver resolver;
  // List errors name the entry counting from zero, so 2.5 is entry 1. The last row is well formed
  // but fails because the resolver finds no object.
  for (const Case& c :
       {Case{"speed", R"("fast")", "expected a number"},
        Case{"gears", R"([1, 2.5])", "entry 1: expected a whole number"},
        Case{"gears", R"(3)", "expected a list"}, Case{"offset", R"([1, 2])", "expected [x, y, z]"},
        Case{"enabled", R"(1)", "expected true or false"},
        Case{"onDone", R"(["NoHash.Op"])", "expected \"Path#Type.Operation\""},
        Case{"onDone", R"(["Car#Probe.Ping"])", "no object at path \"Car\""}}) {
    try {
      t.field(c.field)->set(*instance, nlohmann::json::parse(c.json), resolver);
      // Reached only when set did not throw, which means a bad value was accepted.
      ADD_FAILURE() << c.field << " accepted " << c.json;
    } catch (const ValueError& e) {
      // Only part of the text is matched, so the message may carry further context.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.field << " " << c.json << ": " << e.what();
    }
  }
}

TEST(Codecs, ValuesRoundTrip) {
  NoResolver resolver;
  Color c;
  Codec<Color>::fromJson("#ff800040", c, resolver);
  // The digits are read in pairs as red, green, blue and alpha: 80 is 128 and 40 is 64, each
  // divided by 255.
  EXPECT_NEAR(c.g, 128.0f / 255, 1e-6f);
  EXPECT_NEAR(c.a, 64.0f / 255, 1e-6f);
  LayerMask m;
  // Entries may be layer numbers or names. 0 sets bit 0 and "Car" resolves to 9, which makes 513.
  Codec<LayerMask>::fromJson(nlohmann::json::parse(R"([0, "Car"])"), m, resolver);
  EXPECT_EQ(m.bits, 1u | (1u << 9));
  EXPECT_TRUE(m.contains(9));
  EXPECT_FALSE(m.contains(8));
  EXPECT_THROW(Codec<LayerMask>::fromJson(nlohmann::json::parse(R"(["Boat"])"), m, resolver),
               ValueError);
  Quat q;
  // In JSON a rotation is three Euler angles in degrees, so index 1 is the yaw.
  Codec<Quat>::fromJson(nlohmann::json::parse("[0, 90, 0]"), q, resolver);
  EXPECT_NEAR(Codec<Quat>::toJson(q)[1].get<float>(), 90, 1e-3f);
}

TEST(ActionLists, InvokeCallsEachWiredOperationInOrder) {
  TestWorld w;
  auto s = w.newScene();
  SceneObject& a = s->createObject("A");
  Probe& pa = w.probe(*s, a, "a");
  ActionList list;
  // Pong is added twice, so the list must keep duplicates as well as order.
  list.add(pa, *pa.type().op("Pong"));
  list.add(pa, *pa.type().op("Ping"));
  list.add(pa, *pa.type().op("Pong"));
  // Moving the unique_ptr hands over the scene without moving its objects, so pa and the list
  // entries stay valid.
  w.engine.setScene(std::move(s));
  list.invoke();
  EXPECT_EQ(w.log.joined(), "a:Pong@0 a:Ping@0 a:Pong@0");
  EXPECT_EQ(Codec<ActionList>::toJson(list)[1], "A#Probe.Ping");
}

}  // namespace
}  // namespace glowplug::test
