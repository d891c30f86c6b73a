// The frame-rate tools, the double back press, the channel logging, the
// dancing model and the demo map's quest file.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "devtools/debug/BrambleDataView.h"
#include "devtools/debug/DebugUtil.h"
#include "devtools/debug/TestComponents.h"
#include "devtools/fps/FPSTools.h"
#include "devtools/fps/FPSUtils.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Time.h"
#include "engine/device/Log.h"
#include "engine/device/DeveloperGate.h"
#include "engine/device/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/resources/Asset.h"
#include "engine/widgets/Widgets.h"
#include "map/camera/CameraManager.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

namespace {

// Each test gets a running headless engine with one frame behind it and an empty object, `go`, to
// hang the component under test on. `go` is a handle and does not own the object, so Shutdown may
// destroy it while the fixture still holds the handle.
class Tools : public ::testing::Test {
 protected:
  void SetUp() override {
    backend.Init({});
    backend.Frame();
    go = engine::SceneObject::Create("tools");
  }
  void TearDown() override { backend.Shutdown(); }
  template <class T>
  T& Add() {
    // AddComponent returns null when a component destroys itself in Awake, so this is only for
    // components that survive being added.
    return *go->AddComponent<T>();
  }
  engine::HeadlessBackend backend;
  engine::Ref<engine::SceneObject> go;
};

// Each step moves the rate toward 1/dt by the share dt / (0.5 + dt). At 60 frames a second that is
// about 3% a frame, so after 2000 frames nothing of the start value is left.
TEST(FrameRate, TheSmoothedRateFollowsFixedFrameTimes) {
  struct Case {
    float dt;
    int frames;
    float start, expected, tolerance;
  } const cases[] = {
      {1.0f / 60, 2000, 0, 60, 0.01f},  // converges on the steady rate
      {1.0f / 30, 2000, 90, 30, 0.01f},
      {0.1f, 1, 0, 10.0f * 0.1f / 0.6f, 1e-4f},  // one step: 0 + (10 - 0) * 0.1 / 0.6
      {0.0f, 5, 42, 42, 0},                     // a zero-length frame leaves it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dt);
    // The rate is a static shared by the whole program, so each case writes its own start value,
    // and the test puts 0 back at the end.
    FPSUtils::fps = c.start;
    for (int i = 0; i < c.frames; ++i) FPSUtils::Step(c.dt);
    EXPECT_NEAR(FPSUtils::FPS(), c.expected, c.tolerance);
  }
  FPSUtils::fps = 0;
}

// FPSShow keeps its own rate, starting at 90, apart from the static one in FPSUtils. A zero frame
// has no rate to show, so the label reads "0" while the stored 90 stays.
TEST_F(Tools, TheLabelShowsOneDecimalOrZero) {
  FPSShow& show = Add<FPSShow>();
  EXPECT_EQ(show.Step(0), "0");
  EXPECT_EQ(show.fps, 90.0f) << "a zero frame does not smooth";
  // 90 + (50 - 90) * 0.02 / 0.52
  EXPECT_EQ(show.Step(0.02f), "88.5");
}

// Count is given its times directly and no frame runs, so the number of calls and their times are
// exact.
TEST_F(Tools, TheLockCountsFramesEveryHalfSecond) {
  // No engine frame passes between this reading and the creation of the lock, so both start from
  // the same moment.
  const float start = engine::Time::realtimeSinceStartup();
  TestLockFPS& lock = Add<TestLockFPS>();
  // The first period ends half a second after the lock was made.
  std::string shown;
  // Count returns an empty string until a period ends. Joining all 28 answers catches a label that
  // appears at any of them.
  for (int i = 0; i < 28; ++i) shown += lock.Count(start + 0.01f * static_cast<float>(i + 1));
  EXPECT_EQ(shown, "") << "still inside the period";
  // This is the 29th call, and it closes the period. The rate is 29 / 0.5 = 58: the nominal half
  // second divides, since the real 0.51 s would give about 57.
  EXPECT_EQ(lock.Count(start + 0.51f), "58 FPS") << "29 frames in the half second";
  EXPECT_EQ(lock.CurrentFps(), 58);
}

TEST_F(Tools, TwoBackPressesWithinTwoSecondsQuit) {
  struct Press {
    float at;
    bool quits;
  };
  struct Case {
    const char* name;
    std::vector<Press> presses;
  } const cases[] = {
      {"second press after 1 s quits", {{0, false}, {1, true}}},
      {"a press at game time 0 counts", {{0, false}, {0.1f, true}}},
      {"2.5 s later is a new first press", {{1, false}, {3.5f, false}, {5, true}}},
      {"exactly 2 s still quits", {{1, false}, {3, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new guard for each case, so that a press remembered from the last case cannot count as the
    // first press of this one.
    ExitGame& guard = Add<ExitGame>();
    float now = 0;
    for (const Press& p : c.presses) {
      // Frames run every 0.1 s between the presses, as the game's would.
      for (; now + 0.1f < p.at; now += 0.1f) EXPECT_FALSE(guard.Step(now, false));
      // The press uses the exact time from the table. The sum of 0.1 steps carries rounding
      // errors, which would blur the case of exactly 2 s.
      now = p.at;
      EXPECT_EQ(guard.Step(now, true), p.quits) << "press at " << p.at;
    }
  }
}

TEST(ChannelLog, MasksTagsAndFormats) {
  using BTUtils::DebugUtil;
  using BTUtils::LogMask;
  engine::LogCapture log;
  // The mask has one bit per channel: 2 is binary 10, which lets channel 1 through and stops
  // channel 0.
  DebugUtil::showMask = 2;
  DebugUtil::Log(LogMask::NETWORK, "net {0}", 7);
  DebugUtil::Log(LogMask::COMMON, "common line");
  DebugUtil::LogError("broken {0}", "x");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, ">net 7"));
  EXPECT_FALSE(log.Contains("common line")) << "channel 0 is masked out";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, ">broken x")) << "errors ignore the mask";

  log.Clear();
  // -1 has all bits set, so no channel is masked out.
  DebugUtil::showMask = -1;
  // With no arguments the text is not treated as a format, so braces in it come out unchanged.
  DebugUtil::Log(LogMask::COMMON, "keeps {0} as it is");
  DebugUtil::LogWarning(LogMask::COMMON, "careful");
  EXPECT_TRUE(log.Contains(">keeps {0} as it is"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, ">[警告]careful")) << "a plain line with the tag";
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);

  // This switch silences a line even though the mask lets its channel through. It is static, so it
  // is turned on again below for whatever runs next.
  DebugUtil::isLog = false;
  log.Clear();
  DebugUtil::Log(LogMask::COMMON, "silent");
  EXPECT_FALSE(log.Contains("silent"));
  DebugUtil::isLog = true;

  // Caught by hand because the message is checked as well as the type.
  try {
    DebugUtil::Assert(false, "bad {0}", 3);
    ADD_FAILURE() << "no throw";
  } catch (const std::runtime_error& e) {
    const std::string what = e.what();
    // rfind with position 0 matches only at the very start, so this is a prefix test. What stands
    // between the prefix and the first '>' is left open.
    EXPECT_EQ(what.rfind("<Assert :", 0), 0u) << what;
    EXPECT_EQ(what.substr(what.find('>') + 1), "bad 3");
  }
  EXPECT_NO_THROW(DebugUtil::Assert(true, "fine"));
}

// A tap casts from the city camera; only an object named "Seagull" makes the
// model dance, either dance by an even chance.
TEST_F(Tools, ATapOnASeagullMakesTheModelDance) {
  auto camObject = engine::SceneObject::Create("MainCamera");
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 5;
  // The birds lie in the plane z = 0, so the camera stands back from them to have them in front of
  // it.
  camObject->GetTransform().SetPosition({0, 0, -10});
  auto rig = engine::SceneObject::Create("CameraManager");
  auto* cams = rig->AddComponent<CameraManager>();
  cams->MainCamera = camObject;
  // The tap finds its camera through this static. It is cleared at the end because the manager
  // dies with the engine in TearDown, and the pointer would be left dangling.
  CameraManager::instance = cams;
  auto place = [](const char* name, engine::Vector3 at) {
    auto o = engine::SceneObject::Create(name);
    o->GetTransform().SetPosition(at);
    o->AddComponent<engine::BoxCollider>();
    return o;
  };
  [[maybe_unused]] auto gull = place("Seagull", {0, 0, 0});
  [[maybe_unused]] auto crow = place("Crow", {3, 0, 0});
  auto& model = Add<TempModelAni>();
  // Start runs in the first frame after a component is added, so the model is fully set up before
  // the checks.
  backend.Frame();
  ASSERT_TRUE(model.ani) << "an animator is added when the object has none";
  const float cx = engine::Screen::width() / 2.0f, cy = engine::Screen::height() / 2.0f;
  // An orthographic size of 5 is half the view's height, so the screen shows 10 units from top to
  // bottom. The crow at x = 3 is therefore 3 * perUnit pixels right of the centre.
  const float perUnit = engine::Screen::height() / 10.0f;
  struct Case {
    const char* what;
    float x, y;
    bool dances;
  } cases[] = {
      {"the seagull", cx, cy, true},
      {"another bird", cx + 3 * perUnit, cy, false},
      {"empty sky", cx - 3 * perUnit, cy + 3 * perUnit, false},
  };
  // The crow has a collider just like the seagull, so its case shows that the name decides and not
  // merely that something was hit.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(model.TapAt(c.x, c.y), c.dances);
  }
  std::set<std::string> dances;
  // With an even chance, 64 taps miss one of the two dances with a probability of 2 in 2^64, so
  // the test is stable in practice. Comparing the whole set also rules out any third name.
  for (int i = 0; i < 64; ++i) {
    model.TapAt(cx, cy);
    dances.insert(model.lastDance());
  }
  EXPECT_EQ(dances, (std::set<std::string>{"Dance1", "Dance2"}));
  CameraManager::instance = nullptr;
}

// The portraits' animation names the portrait to dissolve in its events; each
// portrait's dissolve runs on a copy of its material, from 0 to 1 in 0.5 s.
TEST_F(Tools, PortraitsDissolveInWhenTheAnimationReachesTheirEvents) {
  engine::RegisterWidgetTypes();
  // The registry outlives a single test, so the type is registered only if nothing has done so
  // yet.
  if (!engine::ComponentRegistry::IsRegistered("AnimatorEvent"))
    engine::ComponentRegistry::Register<AnimatorEvent>("AnimatorEvent");
  auto heroes = engine::Instantiate(engine::ObjectTemplate::FromJsonText(R"({"name":"Heroes","components":[
      {"type":"Animator","defaultState":"Intro","clips":[{"name":"Intro","length":2,
        "events":[{"time":0.1,"name":"SetDissolve1"},{"time":1.0,"name":"SetDissolve2"},{"time":1.5,"name":"SetBG"}]}]},
      {"type":"AnimatorEvent","hero1Mat":"H1","hero2Mat":"H2"}],
    "children":[{"name":"H1","rect":{},"components":[{"type":"Image","material":"UI/Dissolve"}]},
                {"name":"H2","rect":{},"components":[{"type":"Image"}]}]})", "heroes"));
  auto* ev = heroes->Locate<AnimatorEvent>();
  ASSERT_NE(ev, nullptr);
  ASSERT_TRUE(ev->imageMaterial(1) && ev->imageMaterial(2));
  EXPECT_FLOAT_EQ(ev->imageMaterial(1)->GetFloat(AnimatorEvent::kDissolve, -1), 0) << "set to 0 when created";
  EXPECT_EQ(ev->imageMaterial(3), nullptr) << "no image, no material";
  struct Step {
    // Time since the animation began, not the length of the step: `at` runs on from one step to
    // the next.
    float seconds;
    bool started1, started2;
    float low1, high1;  // portrait 1's value on its own material
  };
  const Step steps[] = {
      {0.05f, false, false, 0, 0},  // before the first event
      {0.35f, true, false, 0.01f, 0.99f},  // 0.25 s into the first dissolve
      {1.2f, true, true, 1, 1},
  };
  float at = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.seconds);
    // The margin absorbs the rounding of the repeated 0.01 additions, which could otherwise run
    // one frame too many.
    while (at < s.seconds - 1e-4f) {
      backend.Frame(10);
      at += 0.01f;
    }
    EXPECT_EQ(ev->isHeroStart[0], s.started1);
    EXPECT_EQ(ev->isHeroStart[1], s.started2);
    // The driven copy is looked at only once the portrait's event has fired.
    if (!s.started1) continue;
    ASSERT_NE(ev->hero[0], nullptr);
    EXPECT_NE(ev->hero[0], ev->imageMaterial(1)) << "a copy is driven";
    // At 0.35 s the dissolve begun at 0.1 s is half way, and the wide bounds only ask that it is
    // under way. By 1.2 s it has long ended, at about 0.6 s, and must rest at exactly 1.
    const float v = ev->hero[0]->GetFloat(AnimatorEvent::kDissolve, -1);
    EXPECT_GE(v, s.low1);
    EXPECT_LE(v, s.high1);
  }
  EXPECT_FLOAT_EQ(ev->imageMaterial(1)->GetFloat(AnimatorEvent::kDissolve, -1), 0) << "the image's own material is left as it was";
  for (int n : {0, 7}) ev->SetDissolve(n);  // out of range: nothing
  EXPECT_FALSE(ev->isHeroStart[2]);
  engine::DestroyImmediate(*heroes);
}

// The component is there right after it is added, and destruction waits for the end of a frame, so
// frames have to run before it can be gone.
TEST_F(Tools, TheEditorsStatisticsTipTakesItselfOff) {
  Add<EditorStatsTips>();
  ASSERT_NE(go->Locate<EditorStatsTips>(), nullptr);
  backend.Frame();
  backend.Frame();
  EXPECT_EQ(go->Locate<EditorStatsTips>(), nullptr);
  EXPECT_TRUE(go->ActiveSelf()) << "only the component goes";
}

// The demo map's quest file is read from the developer folder: its first line
// is the collection; a missing or broken file gives none.
TEST_F(Tools, TheDemoMapsQuestFileLoadsFromTheDeveloperFolder) {
  // The process id keeps test programs running side by side out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("bramble-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  engine::DeveloperGate::SetFolder(dir);
  const auto file = BrambleDataView::FilePath();
  EXPECT_EQ(file, dir / "Bramble_cove_data" / "quests.json");
  // The file's text comes from the collection's own ToJson, so the test follows the format if that
  // changes.
  ItemsCollection one;
  auto item = std::make_shared<ItemsCollection::ItemData>();
  item->id = 4203;
  item->name = "tree";
  one.list.push_back(item);
  struct Case {
    const char* what;
    std::string text;  // "-" for no file
    int items;         // -1 for none
  } cases[] = {
      {"no file", "-", -1},
      {"not JSON", "{{{\n", -1},
      {"one item, then more lines", one.ToJson() + "\nignored\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the file of the case before, which the "no file" and later cases must not find.
    std::filesystem::remove_all(dir);
    if (c.text != "-") {
      std::filesystem::create_directories(file.parent_path());
      // The unnamed stream closes at the end of this statement, so the text is on disk before
      // LoadJson reads it.
      std::ofstream(file, std::ios::binary) << c.text;
    }
    engine::LogCapture log;
    auto loaded = BrambleDataView::LoadJson();
    if (c.items < 0) {
      EXPECT_EQ(loaded, nullptr);
      EXPECT_FALSE(log.Contains("Item加载成功"));
    } else {
      ASSERT_NE(loaded, nullptr);
      // The extra line is not JSON, so this case would fail if the file were parsed as a whole
      // instead of by its first line.
      ASSERT_EQ(static_cast<int>(loaded->list.size()), c.items);
      EXPECT_EQ(loaded->list[0]->id, 4203);
      EXPECT_TRUE(log.Contains("Item加载成功"));
    }
  }
  // The folder setting is static, so it is cleared before the folder itself is deleted.
  engine::DeveloperGate::SetFolder({});
  std::filesystem::remove_all(dir);
}

}  // namespace
