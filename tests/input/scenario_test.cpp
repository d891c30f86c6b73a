#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/headless/Scenario.h"
#include "engine/device/OutputFile.h"
#include "engine/device/Screen.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

namespace {

TEST(Scenario, RefusesBadLinesWithTheirNumber) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"wait 3\nfly 1 2\n", "x.txt:2: unknown step \"fly\""},
      {"down 10\n", "x.txt:1: down wants X Y"},
      {"# fine\n\nwait 2.5\n", "x.txt:3: wait wants a whole number"},
      {"wait -1s\n", "x.txt:1: wait wants"},
      {"key NoSuchKey\n", "x.txt:1: keydown"},
      {"dump thing a.json\n", "x.txt:1: dump wants"},
      {"dump object \"Canvas/Main a.json\n", "x.txt:1: an unclosed quote"},
      {"move 1 nan\n", "x.txt:1: move wants"},
      {"resize 0 100\n", "x.txt:1: resize wants"},
      {"until object\n", "x.txt:1: until wants"},
      {"until state world map 3\n", "x.txt:1: until wants"},
      {"until object Root within 0s\n", "x.txt:1: within wants"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(Scenario::Parse(c.text, "x.txt", &error));
    const std::string want = c.error;
    const std::string prefix = "scenario " + want.substr(0, want.find(' '));
    EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
    if (std::string(c.error).find("keydown") == std::string::npos)
      EXPECT_NE(error.find(want.substr(want.find(' ') + 1)), std::string::npos) << error;
  }
  std::string error;
  auto ok = Scenario::Parse("wait 2 # two frames\nclick 5 6\ntext 你好 世界\nwheel -1\nkey F5\nquit\n", "ok", &error);
  ASSERT_TRUE(ok) << error;
  ASSERT_EQ(ok->steps().size(), 6u);
  EXPECT_EQ(ok->steps()[2].text, "你好 世界");
  EXPECT_FALSE(Scenario::Load("/nonexistent/file.txt", &error));
}

TEST(Scenario, DrivesInputOnTheSimulatedClockAndDumpsObjects) {
  HeadlessBackend backend;
  backend.Init();
  auto root = SceneObject::Create("Root");
  auto child = SceneObject::Create("Sprite", &root->GetTransform());
  child->AddComponent<SpriteRenderer>()->sortingOrder = 7;
  std::vector<std::string> taps;
  auto c = Gestures::On(GestureEvent::SimpleTap, [&](const Gesture& g) {
    taps.push_back(std::to_string(static_cast<int>(g.position.x)) + "," + std::to_string(static_cast<int>(g.position.y)));
  });
  const auto dir = std::filesystem::temp_directory_path() / "scenario-test";
  std::filesystem::remove_all(dir);
  OutputFile::AddRoot(dir);  // the run's own folder: dumps may make it
  std::string error;
  auto sc = Scenario::Parse("click 30 40\nwait 0.1s\ntext 好\ndump object Root/Sprite " + (dir / "o.json").string() +
                                "\ndump tree " + (dir / "t.json").string() + "\nscreenshot " + (dir / "s.png").string() +
                                "\ndump object Root/Nope " + (dir / "x.json").string() + "\n",
                            "s", &error);
  ASSERT_TRUE(sc) << error;
  int frames = 0;
  Scenario::Status st;
  std::string typed;
  while ((st = sc->BeforeFrame(backend.ElapsedMs(), {})) == Scenario::Status::Running && frames < 100) {
    backend.Frame(20);
    typed += Input::inputString();
    ++frames;
  }
  EXPECT_EQ(st, Scenario::Status::Failed);
  EXPECT_EQ(sc->error(), "scenario s:7: no object \"Root/Nope\"");
  auto turn = Scenario::Parse("resize 720 1280\n", "r", &error);
  ASSERT_TRUE(turn) << error;
  EXPECT_EQ(turn->BeforeFrame(0, {}), Scenario::Status::Done);
  EXPECT_EQ(Screen::width(), 720);
  EXPECT_EQ(Screen::height(), 1280);
  EXPECT_EQ(taps, (std::vector<std::string>{"30,40"}));
  EXPECT_EQ(frames, 2 + 5);  // press, release, then 100 ms of 20 ms frames
  std::ifstream in(dir / "o.json");
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_NE(ss.str().find("\"SpriteRenderer\""), std::string::npos);
  EXPECT_NE(ss.str().find("\"sortingOrder\": 7"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir / "t.json"));
  EXPECT_FALSE(std::filesystem::exists(dir / "s.png"));  // no screenshot function given
  std::filesystem::remove_all(dir);
  backend.Shutdown();
}

TEST(Scenario, UntilWaitsForAStateOnTheRealClockAndFailsWithItsLine) {
  HeadlessBackend backend;
  backend.Init();
  int map = 0;
  auto dump = Scenario::RegisterStateDump("world", [&] { return "{\"map\": " + std::to_string(map) + ", \"name\": \"town\"}"; });
  std::string error;
  auto sc = Scenario::Parse(
      "until state world /map 30001\nuntil state world /name town\nuntil object Late active\n"
      "until object Never within 0.2s\n",
      "u", &error);
  ASSERT_TRUE(sc) << error;
  engine::Ref<SceneObject> late;
  int frames = 0;
  Scenario::Status st;
  while ((st = sc->BeforeFrame(backend.ElapsedMs(), {})) == Scenario::Status::Running && frames < 100000) {
    backend.Frame(1000);  // a fast clock: simulated time alone must not end a wait
    if (++frames == 5) map = 30001;
    if (frames == 8) late = SceneObject::Create("Late");
  }
  EXPECT_GE(frames, 8);
  EXPECT_EQ(st, Scenario::Status::Failed);
  EXPECT_EQ(sc->error(), "scenario u:4: not reached within 0.2 s: no object \"Never\"");
  backend.Shutdown();
}

}  // namespace
