// docs/passengers.md's example, followed as the page has it: its passenger group goes into a
// copy of the shipped town's passenger list, its telephone list replaces the town's, the copy
// validates and the page's script plays the new passenger's ride to the fare. The blocks are
// read from the page itself, so the page cannot drift from what the game does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/game_registry.h"
#include "tests/support/runner_harness.h"

namespace glowplug {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kRoot = GLOWPLUG_SOURCE_DIR;

std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The page's fenced blocks, each with the word after its opening fence.
struct Block {
  std::string kind;
  std::string text;
};

std::vector<Block> fencedBlocks(const std::string& page) {
  std::vector<Block> blocks;
  std::istringstream lines(page);
  std::string line;
  Block* open = nullptr;
  while (std::getline(lines, line)) {
    if (line.rfind("```", 0) == 0) {
      if (open) {
        open = nullptr;
      } else {
        blocks.push_back({line.substr(3), ""});
        open = &blocks.back();
      }
    } else if (open) {
      open->text += line + "\n";
    }
  }
  return blocks;
}

// The one block of `kind` that holds `words`; fails the test when there is not exactly one.
std::string blockWith(const std::vector<Block>& blocks, const std::string& kind,
                      const std::string& words) {
  std::vector<const Block*> found;
  for (const Block& b : blocks) {
    if (b.kind == kind && b.text.find(words) != std::string::npos) found.push_back(&b);
  }
  EXPECT_EQ(found.size(), 1u) << "```" << kind << " blocks holding " << words;
  return found.empty() ? std::string() : found.front()->text;
}

json parseJson(const std::string& text) {
  return json::parse(text, nullptr, true, /*ignore_comments=*/true);
}

json& phoneDispatcher(json& town) {
  for (json& object : town["objects"]) {
    if (object.value("name", "") != "Phone") continue;
    for (json& component : object["components"]) {
      if (component["type"] == "PhoneProcessingUnit") return component;
    }
  }
  throw std::runtime_error("no Phone#PhoneProcessingUnit in town.json");
}

class PassengerPage : public ::testing::Test {
 protected:
  PassengerPage() : copy_("glowplug_passenger_page") {
    fs::copy(kRoot / "scenes", data(), fs::copy_options::recursive);
    blocks_ = fencedBlocks(readFile(kRoot / "docs/passengers.md"));
  }
  fs::path data() const { return copy_.path() / "mytown"; }
  std::string block(const std::string& kind, const std::string& words) const {
    return blockWith(blocks_, kind, words);
  }

  // Step 1: the page's group after the last passenger of the list.
  void addTheGroup() const {
    json list = parseJson(readFile(data() / "town/passengers.json"));
    list["object"]["children"].push_back(parseJson(block("jsonc", "\"name\": \"P9\"")));
    std::ofstream(data() / "town/passengers.json") << list.dump(2);
  }
  // Step 2 (or a ninth order instead): the telephone's pick-up list.
  void setThePhoneList(const json& pickups) const {
    json town = parseJson(readFile(data() / "town.json"));
    phoneDispatcher(town)["TaxiPassengers"] = pickups;
    std::ofstream(data() / "town.json") << town.dump(2);
  }
  json thePagesPhoneList() const {
    return parseJson("{" + block("jsonc", "\"TaxiPassengers\"") + "}")["TaxiPassengers"];
  }
  test::RunResult validate() const {
    return test::runInProcess({"validate", "Town", "--data", data().string()},
                              test::gameRegistry());
  }

 private:
  test::TempDataDir copy_;
  std::vector<Block> blocks_;
};

TEST_F(PassengerPage, TheExamplePassengerValidatesAndItsRidePaysAFare) {
  addTheGroup();
  setThePhoneList(thePagesPhoneList());
  const test::RunResult checked = validate();
  EXPECT_EQ(checked.code, 0) << checked.out << checked.err;
  EXPECT_EQ(checked.out, "ok Town\n") << checked.err;

  const fs::path script = data() / "p9.script";
  std::ofstream(script) << block("sh", "drive-via Passengers/P9/ToDropoff/*");
  const test::RunResult ride = test::runInProcess(
      {"run", "Town", "--data", data().string(), "--hour", "12", "--script", script.string()},
      test::gameRegistry());
  EXPECT_EQ(ride.code, 0) << ride.out << ride.err;
  EXPECT_NE(ride.out.find("done wait-until Passengers/P9/Dropoff.active == false"),
            std::string::npos)
      << ride.out;
  EXPECT_NE(ride.out.find("fare \"You have earned:"), std::string::npos) << ride.out;
  EXPECT_NE(ride.out.find("done drive-via Passengers/P9/WayBack/* Roads/Stand"), std::string::npos)
      << ride.out;
}

// The page shows what validate says of a ninth order; it must be what validate says.
TEST_F(PassengerPage, ANinthOrderIsRefusedWithThePagesMessage) {
  addTheGroup();
  json pickups = thePagesPhoneList();
  pickups[7] = "Passengers/P8/Pickup";
  pickups.push_back("Passengers/P9/Pickup");
  setThePhoneList(pickups);
  const test::RunResult checked = validate();
  EXPECT_EQ(checked.code, 2);
  EXPECT_NE(checked.err.find(block("text", "has 9 pick-up sets")), std::string::npos)
      << checked.err;
}

}  // namespace
}  // namespace glowplug
