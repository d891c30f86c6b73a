// The developer tools' city without the login road, in the assembled game:
// `--developer --test-city` opens the town straight from the packaged data
// and the local saves (no server is asked), and the map's items are placed and
// drawn. Without the gate the flag is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/harness/TownRun.h"

namespace {

namespace fs = std::filesystem;

TEST(TestCity, TheTownOpensWithoutTheLogin) {
  harness::TownRun run("devtools-testcity");
  run.extraArgs = " --developer --test-city";
  std::ostringstream s;
  s << "until state testcity /running true within 30s\n"
    << "wait 3s\n"
    << "dump state testcity " << (run.dir / "city.json").string() << "\n"
    << "screenshot " << (run.dir / "city.png").string() << "\n"
    << "quit\n";
  run.Play(s.str(), 5000);
  if (run.NoWindow()) GTEST_SKIP() << run.output;
  ASSERT_EQ(run.status, 0) << run.output.substr(run.output.size() > 4000 ? run.output.size() - 4000 : 0);
  EXPECT_EQ(run.output.find("Login: connecting"), std::string::npos) << "no login was tried";
  EXPECT_EQ(run.output.find("STATE_LOGIN"), std::string::npos);
  std::ifstream in(run.dir / "city.json");
  const auto city = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(city.is_object());
  EXPECT_GT(city["frames"].get<int>(), 100);
  EXPECT_GT(city["items"].get<int>(), 10) << "the map's items are placed";
  SDL_Surface* shot = IMG_Load((run.dir / "city.png").string().c_str());
  ASSERT_NE(shot, nullptr);
  int grass = 0;
  for (int y = 100; y < 700; y += 50)
    for (int x = 100; x < 1200; x += 50) grass += harness::Grass(harness::PixelAt(shot, x, y));
  SDL_FreeSurface(shot);
  EXPECT_GT(grass, 20) << "the town's ground is drawn";
  if (fs::exists(run.dir / "city.png"))
    fs::copy_file(run.dir / "city.png", fs::path(DEV_SHOT_OUT) / "testcity.png", fs::copy_options::overwrite_existing);
  if (!::testing::Test::HasFailure()) fs::remove_all(run.dir);
}

TEST(TestCity, IsRefusedWithoutTheDeveloperGate) {
  harness::TownRun run("devtools-testcity-off");
  run.developer = false;
  run.extraArgs = " --test-city";
  run.Play("quit\n", 10);
  EXPECT_EQ(run.status >> 8, 2) << run.output;
  EXPECT_NE(run.output.find("--test-city is a developer tool"), std::string::npos) << run.output;
  if (!::testing::Test::HasFailure()) fs::remove_all(run.dir);
}

}  // namespace
