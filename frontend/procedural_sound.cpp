// Which sound a clip gets, by the words in its name. The first rule whose words all appear in
// the lower-cased name wins, so the specific rules come before the general ones.
#include "frontend/procedural_sound.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/procedural_sound_families.h"

namespace glowplug {
namespace {

using sound::Rng;
using sound::Samples;
using Maker = std::function<Samples(Rng&, double)>;

// Sounds heard once are cut at this length; nothing in the game is longer.
constexpr double kLongestOneOff = 30;

// One row of the table that proceduralSound() scans from top to bottom. A row with an empty `make`
// is passed over by that scan, so it can stand in the table without ever being chosen there.
struct Rule {
  // Write these in lower case, because they are looked up in the lower-cased name. The views point
  // at string literals, which live as long as the program; a view of a temporary string would
  // dangle in the static table. An empty list would match every name.
  std::vector<std::string_view> words;
  // Copied into ProceduralSound::loops, so set it only for a maker whose buffer closes on itself;
  // otherwise the repeat would have an audible seam.
  bool loops;
  Maker make;
};

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes outside ASCII.
std::string lowerCase(std::string_view name) {
  std::string out(name);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// The first number in the name ("BellStrike12": 12), or `fallback`.
int numberIn(const std::string& name, int fallback) {
  // Finds the first digit wherever it stands, so a number earlier in the name is taken before one
  // at the end.
  const auto digit =
      std::find_if(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); });
  if (digit == name.end()) return fallback;
  // std::stoi stops at the first character that is not a digit, so "bellstrike12b" still gives 12.
  return std::stoi(std::string(digit, name.end()));
}

// The words may stand anywhere in the name, in any order, and inside longer words: {"fridge",
// "open"} fits "fridgedooropen", and "on" is found in "station". Check a new short word against
// the names that later rules are meant to catch.
bool matches(const Rule& rule, const std::string& name) {
  return std::all_of(rule.words.begin(), rule.words.end(),
                     [&](std::string_view w) { return name.find(w) != std::string::npos; });
}

// A speaker of the town, chosen by the name's seed: anything from a deep voice to a high one.
sound::VoiceTone someone(Rng& rng, bool telephone) {
  // Two numbers are drawn from the clip's generator here, pitch and then pace, before
  // speechBabble() draws its own. Adding or reordering draws changes how existing clips sound.
  const float base = rng.range(95, 230);
  // The formant scale follows the pitch, so a higher voice also gets a smaller head: 95 gives
  // about 1.02 and 230 about 1.19.
  return {base, 0.9f + base / 800, rng.range(0.9f, 1.15f), telephone};
}

// Car and mechanical rules.
void carRules(std::vector<Rule>& r) {
  using namespace sound;
  // Has to stay above the plain "engine" rule, which would also match and give the healthy diesel.
  r.push_back({{"brokenengine"}, true, brokenEngineLoop});
  r.push_back({{"piston"}, false, pistonBreaking});
  r.push_back({{"starter"}, true, starterMotorLoop});
  r.push_back({{"trafficexhaust"}, true, petrolEngineLoop});
  r.push_back({{"waypoint", "engine"}, true, petrolEngineLoop});
  // Tested before "engine", so a name with both words gets the tailpipe rather than the block.
  r.push_back({{"exhaust"}, true, dieselExhaustLoop});
  r.push_back({{"engine"}, true, dieselEngineLoop});
  r.push_back({{"whine"}, true, gearboxWhineLoop});
  // The pitch comes from the clip's own generator, so different names can have different horns
  // while one name keeps its own.
  r.push_back({{"horn"}, false, [](Rng& g, double l) { return carHorn(g, l, g.range(360, 470)); }});
  r.push_back({{"blinker"}, true, blinkerRelayLoop});
  r.push_back({{"indicator"}, true, blinkerRelayLoop});
  r.push_back({{"wiper"}, true, wiperMotorLoop});
  r.push_back({{"handbrake"}, false, handbrakeRatchet});
  r.push_back({{"selector"}, false, [](Rng& g, double l) { return clunk(g, l, 150); }});
  r.push_back({{"gearshift"}, false, [](Rng& g, double l) { return clunk(g, l, 150); }});
}

// Household rules: the fridge, the mains, furniture, the television, water and gas.
void homeRules(std::vector<Rule>& r) {
  using namespace sound;
  // The two door rules come before the bare "fridge" hum, and also before "door" below, which
  // would give "fridgedooropen" the sound of a car door.
  r.push_back({{"fridge", "open"}, false, [](Rng& g, double l) { return fridgeDoor(g, l, true); }});
  r.push_back(
      {{"fridge", "close"}, false, [](Rng& g, double l) { return fridgeDoor(g, l, false); }});
  r.push_back({{"fridge"}, true, [](Rng& g, double l) { return mainsHumLoop(g, l, 100, 0.04f); }});
  // Must precede "hum", which is part of this word and would give a different pitch with less
  // buzz.
  r.push_back({{"meterhum"}, true, [](Rng& g, double l) { return mainsHumLoop(g, l, 50, 0.15f); }});
  r.push_back({{"night"}, true, nightAmbienceLoop});
  r.push_back({{"hum"}, true, [](Rng& g, double l) { return mainsHumLoop(g, l, 100, 0.1f); }});
  r.push_back({{"overload"}, false, overloadBuzz});
  // Without this rule above "door", a locked door would sound like a car door closing.
  r.push_back({{"locked"}, false, lockedDoorRattle});
  r.push_back({{"furniture", "dooropen"}, false, [](Rng& g, double l) {
                 return furnitureDoor(g, l, true);
               }});
  r.push_back({{"furniture", "doorclose"}, false, [](Rng& g, double l) {
                 return furnitureDoor(g, l, false);
               }});
  r.push_back({{"drawer", "open"}, false, [](Rng& g, double l) { return drawer(g, l, true); }});
  // A drawer whose name lacks "open" is taken to be closing; the curtain and door rules below work
  // the same way.
  r.push_back({{"drawer"}, false, [](Rng& g, double l) { return drawer(g, l, false); }});
  r.push_back({{"curtain", "open"}, false, [](Rng& g, double l) { return curtain(g, l, true); }});
  r.push_back({{"curtain"}, false, [](Rng& g, double l) { return curtain(g, l, false); }});
  // Furniture and fridge doors have been picked out above, so the doors that get this far are
  // treated as car doors.
  r.push_back({{"door", "open"}, false, [](Rng& g, double l) { return carDoor(g, l, true); }});
  r.push_back({{"door"}, false, [](Rng& g, double l) { return carDoor(g, l, false); }});
  r.push_back({{"tellysound"}, true, televisionLoop});
  // "television" ends in "on", so without this rule it would drop through to the single switch
  // click near the end of the table.
  r.push_back({{"television"}, true, televisionLoop});
  r.push_back({{"antenna", "up"}, false, [](Rng& g, double l) { return metalSlide(g, l, true); }});
  r.push_back({{"antenna", "out"}, false, [](Rng& g, double l) { return metalSlide(g, l, true); }});
  // Whatever is neither "up" nor "out" slides inwards.
  r.push_back({{"antenna"}, false, [](Rng& g, double l) { return metalSlide(g, l, false); }});
  r.push_back({{"tvon"}, false, [](Rng& g, double l) { return tvSwitch(g, l, true); }});
  r.push_back({{"telly", "on"}, false, [](Rng& g, double l) { return tvSwitch(g, l, true); }});
  r.push_back({{"tvoff"}, false, [](Rng& g, double l) { return tvSwitch(g, l, false); }});
  r.push_back({{"telly", "off"}, false, [](Rng& g, double l) { return tvSwitch(g, l, false); }});
  r.push_back({{"flush"}, false, toiletFlush});
  // pouring() multiplies its main noise's 1200 by this last argument, so diesel gets 840 and other
  // liquids 1440, a duller stream against a brighter one.
  r.push_back({{"dieselpouring"}, false, [](Rng& g, double l) { return pouring(g, l, 0.7f); }});
  // "pouring" contains "ring", so this rule has to be reached before the phone rules in
  // mediaRules().
  r.push_back({{"pouring"}, false, [](Rng& g, double l) { return pouring(g, l, 1.2f); }});
  r.push_back({{"sprayshake"}, false, sprayShake});
  r.push_back({{"hiss"}, true, [](Rng& g, double l) { return gasHiss(g, l, 1.0f); }});
  r.push_back({{"ignition"}, false, gasIgnition});
  // The strength also sets the level in flameLoop(), 0.3 + 0.4 * strength: 0.7 for high, 0.44 for
  // low and 0.58 for a flame of no stated size.
  r.push_back({{"highflame"}, true, [](Rng& g, double l) { return flameLoop(g, l, 1.0f); }});
  r.push_back({{"lowflame"}, true, [](Rng& g, double l) { return flameLoop(g, l, 0.35f); }});
  r.push_back({{"flame"}, true, [](Rng& g, double l) { return flameLoop(g, l, 0.7f); }});
  r.push_back({{"valve"}, false, tapValve});
  r.push_back({{"tap"}, false, tapValve});
  r.push_back({{"knob"}, false, [](Rng& g, double l) { return click(g, l, 1400, 2); }});
  r.push_back({{"stoveclick"}, false, [](Rng& g, double l) { return click(g, l, 4200, 1); }});
}

// Outdoor rules: fire, birds, bells, weather, the bicycle, the shop.
void outdoorRules(std::vector<Rule>& r) {
  using namespace sound;
  r.push_back({{"crackle"}, true, fireCrackleLoop});
  r.push_back({{"bonfire"}, true, fireCrackleLoop});
  r.push_back({{"candlelight"}, false, matchStrike});
  r.push_back({{"match"}, false, matchStrike});
  r.push_back({{"blow"}, false, blowOut});
  r.push_back({{"sparrow"}, true, sparrowsLoop});
  r.push_back({{"bird"}, true, sparrowsLoop});
  r.push_back({{"crow"}, false, crowCaws});
  // Comes before the general "bell" in mediaRules(), which would turn it into a church bell.
  r.push_back({{"bicyclebell"}, false, bicycleBell});
  r.push_back({{"bicycle", "lever"}, false, [](Rng& g, double l) { return click(g, l, 2200, 1); }});
  r.push_back({{"bicycle", "ride"}, true, bicycleRideLoop});
  r.push_back({{"wind"}, true, windLoop});
  r.push_back({{"rain"}, true, rainLoop});
  r.push_back({{"snow"}, true, rainLoop});
  r.push_back({{"footstep"}, true, footstepsLoop});
  // Must come before both "register" and the general "beep", since its name contains each of them.
  r.push_back({{"registerbeep"}, false, [](Rng& g, double l) { return beep(g, l, 1850); }});
  r.push_back({{"register"}, false, cashRegister});
  r.push_back({{"cash"}, false, cashRegister});
}

// Phones, voices, radio, music; then the switches and clicks that are left.
void mediaRules(std::vector<Rule>& r) {
  using namespace sound;
  r.push_back({{"cassettesong"}, false, tapeSong});
  r.push_back({{"cassette", "insert"}, false, [](Rng& g, double l) { return clunk(g, l, 260); }});
  r.push_back({{"cassette", "rattle"}, false, sprayShake});
  r.push_back({{"sleep"}, false, sleepBreathing});
  r.push_back({{"phonebeep"}, false, [](Rng& g, double l) { return beep(g, l, 1400); }});
  r.push_back({{"beep"}, false, [](Rng& g, double l) { return beep(g, l, 1000); }});
  r.push_back({{"ringbank"}, false, [](Rng& g, double l) { return ringing(g, l, 0); }});
  r.push_back({{"ringunknown"}, false, [](Rng& g, double l) { return ringing(g, l, 1); }});
  r.push_back({{"ringdeveloper"}, false, [](Rng& g, double l) { return ringing(g, l, 2); }});
  // A ring with no known caller takes one of the patterns by the name's seed, so it stays the same
  // from one call to the next.
  r.push_back({{"ring"}, false, [](Rng& g, double l) { return ringing(g, l, g.below(3)); }});
  r.push_back({{"dialtone"}, true, dialToneLoop});
  r.push_back({{"busy"}, true, busyToneLoop});
  // The three callers have fixed voices instead of someone(), so each keeps the same pitch,
  // formants and pace in whichever clip they speak. The values are in VoiceTone's field order, and
  // these rules must stay above "speech".
  r.push_back({{"developerspeech"}, false, [](Rng& g, double l) {
                 return speechBabble(g, l, {112, 1.0f, 1.05f, true});
               }});
  r.push_back({{"unknownspeech"}, false, [](Rng& g, double l) {
                 return speechBabble(g, l, {80, 0.88f, 0.75f, true});
               }});
  r.push_back({{"bankspeech"}, false, [](Rng& g, double l) {
                 return speechBabble(g, l, {205, 1.18f, 1.1f, true});
               }});
  r.push_back({{"conversation"}, false, phoneConversation});
  r.push_back(
      {{"order"}, false, [](Rng& g, double l) { return speechBabble(g, l, someone(g, true)); }});
  r.push_back(
      {{"speech"}, false, [](Rng& g, double l) { return speechBabble(g, l, someone(g, false)); }});
  r.push_back(
      {{"voice"}, false, [](Rng& g, double l) { return speechBabble(g, l, someone(g, false)); }});
  r.push_back({{"noise"}, true, radioStaticLoop});
  r.push_back({{"interference"}, true, radioStaticLoop});
  r.push_back({{"static"}, true, radioStaticLoop});
  r.push_back({{"station1"}, true, [](Rng& g, double l) { return stationMusicLoop(g, l, 0); }});
  r.push_back({{"station2"}, true, [](Rng& g, double l) { return stationMusicLoop(g, l, 1); }});
  // Reached by station names without a 1 or 2 straight after the word; the seed then picks the
  // tune.
  r.push_back(
      {{"station"}, true, [](Rng& g, double l) { return stationMusicLoop(g, l, g.below(2)); }});
  r.push_back(
      {{"music"}, true, [](Rng& g, double l) { return stationMusicLoop(g, l, g.below(2)); }});
  r.push_back({{"jingle"}, false, advertJingle});
  r.push_back({{"advert"}, false, advertJingle});
  r.push_back({{"commercial"}, false, advertJingle});
  r.push_back({{"bell"}, false, [](Rng& g, double l) { return churchBell(g, l, 1); }});
  r.push_back({{"key"}, false, [](Rng& g, double l) { return click(g, l, 2600, 2); }});
  r.push_back({{"handset"}, false, [](Rng& g, double l) { return click(g, l, 1800, 2); }});
  r.push_back({{"cap"}, false, [](Rng& g, double l) { return click(g, l, 1600, 2); }});
  // Two letters that turn up inside many words, so this rule belongs near the end. "buttonclick"
  // stops here, for instance, and gets 2500 rather than the 2300 of the "click" rule.
  r.push_back({{"on"}, false, [](Rng& g, double l) { return click(g, l, 2500, 1); }});
  r.push_back({{"off"}, false, [](Rng& g, double l) { return click(g, l, 2000, 1); }});
  r.push_back({{"click"}, false, [](Rng& g, double l) { return click(g, l, 2300, 1); }});
}

// Built on the first call and shared afterwards; C++ guarantees that a local static is initialized
// once even if several threads arrive together.
const std::vector<Rule>& rules() {
  static const std::vector<Rule> all = [] {
    std::vector<Rule> r;
    // proceduralSound() answers names with this word or "piano" before it scans the table, and the
    // empty makers keep both rows out of the scan.
    r.push_back({{"bellstrike"}, false, {}});  // counted strokes: made in soundFor()
    r.push_back({{"piano"}, false, {}});       // numbered tunes: made in soundFor()
    // The order of the groups matters as much as the order within them: "pouring" in homeRules()
    // has to be tried before "ring" in mediaRules(), and the short leftover words come last of
    // all.
    carRules(r);
    homeRules(r);
    outdoorRules(r);
    mediaRules(r);
    return r;
  }();
  return all;
}

// What a clip no rule knows gets: a soft bed of sound when long, a small tap when short.
ProceduralSound fallback(Rng& rng, double length) {
  // The bed is at most 4 seconds long and is marked as looping, so a 20-second clip is filled by
  // playing it five times.
  if (length >= 1.5) {
    ProceduralSound s{
        sound::noiseBedLoop(rng, sound::framesOf(std::min(length, 4.0)), 800, 1200, 0.3f), true};
    sound::normalize(s.samples, 0.3f);
    return s;
  }
  return {sound::click(rng, length, 1500, 1), false};
}

}  // namespace

// The name decides everything but the length: it picks the maker, seeds the generator and supplies
// the count or tune number. The generator is created afresh on each call, so no call affects the
// next one's samples.
ProceduralSound proceduralSound(std::string_view clipName, double lengthSeconds) {
  const std::string name = lowerCase(clipName);
  Rng rng(sound::seedOf(clipName));
  // The lower limit keeps zero and negative lengths from the makers, some of which divide by the
  // length. Loops get the clamped length too, but may choose their own: at 0.05 the starter still
  // makes three pulses, 0.4 seconds.
  const double length = std::clamp(lengthSeconds, 0.05, kLongestOneOff);
  if (name.find("bellstrike") != std::string::npos) {
    // No number means one stroke. "bellstrike0" also gives 1, and "bellstrike30" is held to 12.
    return {sound::churchBell(rng, length, std::clamp(numberIn(name, 1), 1, 12)), false};
  }
  if (name.find("piano") != std::string::npos) {
    // Numbers from 1 upwards go round three tunes: 1, 2 and 3 give 0, 1 and 2, and 4 gives 0
    // again.
    return {sound::pianoTune(rng, length, (numberIn(name, 1) - 1) % 3), false};
  }
  for (const Rule& rule : rules()) {
    // `make` is tested first because calling an empty std::function throws std::bad_function_call.
    if (rule.make && matches(rule, name)) return {rule.make(rng, length), rule.loops};
  }
  return fallback(rng, length);
}

}  // namespace glowplug
