// A new player's first half hour, through the game binary in the offscreen
// window against its own game-server, with no seeding: an account registered
// on the account screen, the real-name gate passed with an adult's number,
// then the story's tasks in their order, each tapped by name and waited on by
// state, the game's clock moved on where a timer must pass. Every task ends
// with a screenshot. A second login then finds the town as it was left.
//
// The steps are the files in steps/, played in the order of their names:
// the story goes on by adding the next file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/server/ServerHarness.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The game's clock at the start, local seconds (2026-03-02 09:00 UTC): steps
// that wait on a timer move it on with "command clock" to CLOCK+N.
constexpr long long kClockStart = 1772442000;
// The grass that springs up about the town over time.
constexpr int kSpawnedGrass = 4050;

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

json Load(const fs::path& file) {
  std::ifstream in(file);
  if (!in) return nullptr;
  return json::parse(in, nullptr, false);
}

std::string Tail(const std::string& s) { return s.substr(s.size() > 6000 ? s.size() - 6000 : 0); }

// SHOTS/ and DUMPS/ become the run's folders; CLOCK+N the clock start plus N seconds.
std::string Fill(std::string steps, const fs::path& shots, const fs::path& dumps) {
  auto replace = [&steps](const std::string& from, const std::string& to) {
    for (std::size_t at = steps.find(from); at != std::string::npos; at = steps.find(from, at + to.size()))
      steps.replace(at, from.size(), to);
  };
  replace("SHOTS/", shots.string() + "/");
  replace("DUMPS/", dumps.string() + "/");
  for (std::size_t at = steps.find("CLOCK+"); at != std::string::npos; at = steps.find("CLOCK+", at)) {
    std::size_t end = at + 6;
    while (end < steps.size() && std::isdigit(static_cast<unsigned char>(steps[end]))) ++end;
    const long long plus = std::stoll(steps.substr(at + 6, end - at - 6));
    steps.replace(at, end - at, std::to_string(kClockStart + plus));
  }
  return steps;
}

class Story : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("story-window-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    shots = std::getenv("UI_TEST_SHOTS") ? fs::path(std::getenv("UI_TEST_SHOTS")) : dir / "shots";
    fs::create_directories(shots);
  }
  void TearDown() override {
    if (!HasFailure() && !std::getenv("UI_TEST_SHOTS")) fs::remove_all(dir);
  }

  // The game on `steps`, against `server`, with the persistent folder of the player's device.
  int Play(const harness::ServerProcess& server, const std::string& name, const std::string& steps,
           long long clockStart) {
    const fs::path file = dir / (name + ".txt");
    // Frames of a thirtieth of a second: the walks, harvests and popups of an
    // hour's play take half the frames they would at sixty.
    std::ofstream(file) << steps;
    const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " +
                            std::string(GAME_BINARY) + " --window --fast --frame-ms 33.3 --size 1280x720 --clock-start " +
                            std::to_string(clockStart) + " --server 127.0.0.1:" + std::to_string(server.port()) +
                            " --persistent " + (dir / "p").string() + " --scenario " + file.string() + " > " +
                            (dir / (name + ".out")).string() + " 2>&1";
    const int raw = std::system(cmd.c_str());
    output = ReadFile(dir / (name + ".out"));
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  // The story's step files in order.
  static std::vector<fs::path> StepFiles() {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(fs::path(STORY_DIR) / "steps"))
      if (e.path().extension() == ".txt") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
  }

  fs::path dir, shots;
  std::string output;
};

// The storage box opened from the menu and dumped, then closed: the goods the
// player holds, card by card.
std::string StorageDump(const std::string& file) {
  return "until still\ntap object UIRoot/Canvas_MainFront/Menu/StoreBoxBtn\n"
         "until state catalogue /storebox true within 20s\nuntil still\ndump state catalogue DUMPS/" + file + "\n"
         "tap object UIRoot/Canvas_MainFront/UIStoreBox/Root/ExitBtn\nuntil state catalogue /storebox false within 10s\n";
}

// Each card's item and how many the player owns, by item.
json Owned(const json& catalogue) {
  json owned = json::object();
  if (catalogue.is_object() && catalogue["list"].is_object())
    for (const json& c : catalogue["list"]["cards"]) owned[std::to_string(c.value("id", 0))] = c.value("owned", -1);
  return owned;
}

// What must be the same at the next login: the map's items where they stand,
// the player's level, experience, diamonds and goods, and where the story stands.
json Kept(const json& play, const json& city, const json& tasks, const json& store) {
  json items = json::object();
  if (city.is_object() && city["items"].is_array())
    for (const json& i : city["items"])
      // Not the people, who walk about, nor the grass, which springs up anew with the day gone by.
      if (i.value("layer", 0) != 3 && i.value("itd", 0) != kSpawnedGrass)
        items[std::to_string(i.value("ind", 0))] = {i.value("itd", 0), i.value("x", 0), i.value("z", 0), i.value("state", 0)};
  json chains = json::array();
  if (tasks.is_object() && tasks["chains"].is_array())
    for (const json& c : tasks["chains"]) chains.push_back({c.value("chain", 0), c.value("index", 0), c.value("subTask", 0)});
  return {{"map", play.value("map", 0)},
          {"level", play.value("level", -1)},
          {"exp", play.value("exp", -1)},
          {"items", items},
          {"chains", chains},
          {"diamonds", store.is_object() ? store.value("diamonds", -1) : -1},
          {"goods", Owned(store)}};
}

TEST_F(Story, ANewPlayerPlaysTheStoryAndFindsItKeptAtTheNextLogin) {
  harness::ServerProcess server((dir / "server.db").string());
  std::string steps;
  for (const fs::path& f : StepFiles()) steps += "# ---- " + f.filename().string() + "\n" + ReadFile(f);
  steps += StorageDump("left-store.json") +
           "dump state play DUMPS/left-play.json\ndump state city DUMPS/left-city.json\n"
           "dump state tasks DUMPS/left-tasks.json\nquit\n";
  const int status = Play(server, "story", Fill(steps, shots, dir), kClockStart);
  if (output.find("no window") != std::string::npos) GTEST_SKIP() << output;
  ASSERT_EQ(status, 0) << Tail(output);
  const json left = Kept(Load(dir / "left-play.json"), Load(dir / "left-city.json"), Load(dir / "left-tasks.json"),
                         Load(dir / "left-store.json"));
  ASSERT_FALSE(left["items"].empty()) << Tail(output);
  ASSERT_FALSE(left["goods"].empty()) << Tail(output);
  EXPECT_GE(left["level"], 5) << "the carrots turned into experience made level 5";
  // The workshop bought in the shop stands where it was put; the chain is done.
  bool workshop = false;
  for (const auto& [ind, item] : left["items"].items()) workshop |= item[0] == 5107;
  EXPECT_TRUE(workshop) << left["items"].dump();
  EXPECT_EQ(left["chains"][0], json::array({1, -2, 1000012})) << left["chains"].dump();
  // The north slope's chain is done, the isle's begun; the player is home again.
  EXPECT_GE(left["level"], 6) << "the carrots turned into experience made level 6";
  EXPECT_EQ(left["chains"][1], json::array({2, -2, 1000017})) << left["chains"].dump();
  EXPECT_EQ(left["map"], 30001);
  // The map list showed the isle.
  bool isle = false;
  if (const json maps = Load(dir / "maps.json"); maps.is_object() && maps["list"].is_object())
    for (const json& c : maps["list"]["cards"]) isle |= c.value("id", 0) == 30002;
  EXPECT_TRUE(isle) << Load(dir / "maps.json").dump();
  // A day later on the same device: the account screen has the account, the login goes through.
  const std::string back = ReadFile(fs::path(STORY_DIR) / "return.txt") + StorageDump("back-store.json") +
                           "dump state play DUMPS/back-play.json\ndump state city DUMPS/back-city.json\n"
                           "dump state tasks DUMPS/back-tasks.json\nquit\n";
  const int again = Play(server, "return", Fill(back, shots, dir), kClockStart + 86400);
  ASSERT_EQ(again, 0) << Tail(output);
  const json found = Kept(Load(dir / "back-play.json"), Load(dir / "back-city.json"), Load(dir / "back-tasks.json"),
                          Load(dir / "back-store.json"));
  EXPECT_EQ(found["map"], left["map"]);
  EXPECT_EQ(found["level"], left["level"]);
  EXPECT_EQ(found["exp"], left["exp"]);
  EXPECT_EQ(found["chains"], left["chains"]);
  EXPECT_EQ(found["diamonds"], left["diamonds"]);
  EXPECT_EQ(found["goods"], left["goods"]);
  for (const auto& [ind, item] : left["items"].items()) {
    SCOPED_TRACE("item " + ind);
    ASSERT_TRUE(found["items"].contains(ind)) << "gone at the next login";
    EXPECT_EQ(found["items"][ind][0], item[0]) << "its kind";
    EXPECT_EQ(found["items"][ind][1], item[1]) << "its cell";
    EXPECT_EQ(found["items"][ind][2], item[2]) << "its cell";
  }
  EXPECT_EQ(found["items"].size(), left["items"].size());
}

}  // namespace
