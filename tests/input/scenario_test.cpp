#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/headless/Scenario.h"
#include "engine/devgui/DevGui.h"
#include "engine/device/OutputFile.h"
#include "engine/device/Screen.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Widgets.h"

using namespace engine;

namespace {

// Holds refused lines against the place and reason reported for them, then reads two good
// scenarios back step by step.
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
      {"until still now\n", "x.txt:1: until wants"},
      {"tap object\n", "x.txt:1: tap wants"},
      {"tap item 12ab\n", "x.txt:1: tap wants"},
      {"tap item -5\n", "x.txt:1: tap wants"},
      {"tap thing 5\n", "x.txt:1: tap wants"},
      {"tap item 100010 within 5\n", "x.txt:1: tap wants"},
      {"drag object A/B item 5\n", "x.txt:1: drag wants"},
      {"drag object A/B to 100010\n", "x.txt:1: drag wants"},
      {"drag object A/B to item 100010 x\n", "x.txt:1: drag wants"},
      {"tap item 100010 sideways\n", "x.txt:1: tap wants"},
      {"tap gui cell 1 2\n", "x.txt:1: tap wants"},
      {"tap by 3 4\n", "x.txt:1: tap wants"},
      {"down cells 1 2\n", "x.txt:1: down wants X Y"},
      {"down gui cell -1 2\n", "x.txt:1: down wants X Y"},
      {"down item 100010 confirm\n", "x.txt:1: down wants X Y"},
      {"move cells 1\n", "x.txt:1: move wants"},
      {"move by 1 inf\n", "x.txt:1: move wants"},
      {"move fit 3\n", "x.txt:1: move wants"},
      {"move fit -1 4\n", "x.txt:1: move wants"},
      {"move fit 2.5 4\n", "x.txt:1: move wants"},
      {"down fit 2 4\n", "x.txt:1: down wants X Y"},
      {"up 3\n", "x.txt:1: up wants"},
      {"click object A\n", "x.txt:1: click wants"},
      {"pan item\n", "x.txt:1: pan wants"},
      {"pan object A/B\n", "x.txt:1: pan wants"},
      {"tap item 100010 until state farm\n", "x.txt:1: tap ... until wants"},
      {"tap item 100010 until state farm open true\n", "x.txt:1: tap ... until wants"},
      {"tap until state farm /open true\n", "x.txt:1: tap wants"},
      {"repeat until state farm open true\nend\n", "x.txt:1: repeat wants"},
      {"repeat state farm /open true\nend\n", "x.txt:1: repeat wants"},
      {"wait 1\nrepeat until state farm /open true\nwait 1\n", "x.txt:2: a repeat with no end"},
      {"wait 1\nend\n", "x.txt:2: an end with no repeat"},
      {"repeat until state a /b 1\nrepeat until state a /c 1\nend\nend\n", "x.txt:2: a repeat inside a repeat"},
      {"repeat until state a /b 1\nend now\n", "x.txt:2: end takes nothing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(Scenario::Parse(c.text, "x.txt", &error));
    // The wanted text is cut at its first space. "x.txt:2: unknown step" gives the prefix
    // "scenario x.txt:2:", which must open the message, and a remainder that may stand anywhere in
    // it.
    const std::string want = c.error;
    const std::string prefix = "scenario " + want.substr(0, want.find(' '));
    EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
    // The keydown row is held to its file and line alone, not to the rest of its wording.
    if (std::string(c.error).find("keydown") == std::string::npos)
      EXPECT_NE(error.find(want.substr(want.find(' ') + 1)), std::string::npos) << error;
  }
  std::string error;
  // The comment after # is dropped and the text step keeps its inner space, so six lines make six
  // steps.
  auto ok = Scenario::Parse("wait 2 # two frames\nclick 5 6\ntext 你好 世界\nwheel -1\nkey F5\nquit\n", "ok", &error);
  ASSERT_TRUE(ok) << error;
  ASSERT_EQ(ok->steps().size(), 6u);
  EXPECT_EQ(ok->steps()[2].text, "你好 世界");
  auto targets = Scenario::Parse(
      "tap item 5004 remove\ndown gui cell 5 29 within 3s\nmove cells -3 0.5\ntap gui \"区域 1\"\nup\n"
      "drag object A to item 100008 100009 200001\n",
      "t", &error);
  ASSERT_TRUE(targets) << error;
  using TK = Scenario::Step::Target::Kind;
  const auto& st = targets->steps();
  ASSERT_EQ(st.size(), 6u);
  EXPECT_EQ(st[0].targets[0].kind, TK::Item);
  // The word after the item picks one of its buttons as a number: remove is 3 here, and cancel is
  // 1 in the finger test further down.
  EXPECT_EQ(st[0].targets[0].button, 3);
  EXPECT_EQ(st[1].targets[0].kind, TK::GuiCell);
  EXPECT_EQ(st[1].targets[0].y, 29);
  EXPECT_EQ(st[1].withinS, 3);
  EXPECT_EQ(st[2].targets[0].kind, TK::Cells);
  EXPECT_EQ(st[2].targets[0].x, -3);
  // Quotes let a name hold a space and are not part of the name.
  EXPECT_EQ(st[3].targets[0].name, "区域 1");
  EXPECT_EQ(st[4].kind, Scenario::Step::Kind::Lift);
  // The dragged object comes first, then the three items it passes, so four targets in the order
  // of the line.
  ASSERT_EQ(st[5].targets.size(), 4u);
  EXPECT_EQ(st[5].targets[3].name, "200001");
  // A file that cannot be read gives an empty result, as a refused line does.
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
  const auto dir = std::filesystem::temp_directory_path() / ("scenario-test-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  OutputFile::AddRoot(dir);  // the run's own folder: dumps may make it
  std::string error;
  // The folder was removed above and is not made by the test: the dump steps have to create it.
  auto sc = Scenario::Parse("click 30 40\nwait 0.1s\ntext 好\ndump object Root/Sprite " + (dir / "o.json").string() +
                                "\ndump tree " + (dir / "t.json").string() + "\nscreenshot " + (dir / "s.png").string() +
                                "\ndump object Root/Nope " + (dir / "x.json").string() + "\n",
                            "s", &error);
  ASSERT_TRUE(sc) << error;
  int frames = 0;
  Scenario::Status st;
  std::string typed;
  // One BeforeFrame call can carry out several steps that need no frame of their own. The count of
  // 100 keeps a scenario that never ends from hanging the test.
  while ((st = sc->BeforeFrame(backend.ElapsedMs(), {})) == Scenario::Status::Running && frames < 100) {
    backend.Frame(20);
    typed += Input::inputString();
    ++frames;
  }
  EXPECT_EQ(st, Scenario::Status::Failed);
  EXPECT_EQ(sc->error(), "scenario s:7: no object \"Root/Nope\"");
  auto turn = Scenario::Parse("resize 720 1280\n", "r", &error);
  ASSERT_TRUE(turn) << error;
  // A resize takes effect inside BeforeFrame, so the scenario is Done and the new size readable
  // before a frame has run.
  EXPECT_EQ(turn->BeforeFrame(0, {}), Scenario::Status::Done);
  EXPECT_EQ(Screen::width(), 720);
  EXPECT_EQ(Screen::height(), 1280);
  EXPECT_EQ(taps, (std::vector<std::string>{"30,40"}));
  // The text, dump and screenshot steps add no frames to the seven.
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

// The map number appears after frame 5 and the object after frame 8, so the first three lines pass
// one after the other. The fourth waits for something that is not created and must fail by its own
// limit.
TEST(Scenario, UntilWaitsForAStateOnTheRealClockAndFailsWithItsLine) {
  HeadlessBackend backend;
  backend.Init();
  int map = 0;
  // The function reads map by reference, so the scenario sees the change made in the loop below.
  // The /map and /name in the steps pick a value out of this JSON.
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
  // Bounded on the real clock: a fast build runs any count of frames before 0.2 s pass.
  const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while ((st = sc->BeforeFrame(backend.ElapsedMs(), {})) == Scenario::Status::Running &&
         std::chrono::steady_clock::now() < guard) {
    // Five frames already stand for 5 s of simulated time, far beyond the 0.2 s limit, which is
    // how a limit counted on the wrong clock would show.
    backend.Frame(1000);  // a fast clock: simulated time alone must not end a wait
    if (++frames == 5) map = 30001;
    if (frames == 8) late = SceneObject::Create("Late");
  }
  // Fewer frames would mean that the third line passed before the object existed.
  EXPECT_GE(frames, 8);
  EXPECT_EQ(st, Scenario::Status::Failed);
  EXPECT_EQ(sc->error(), "scenario u:4: not reached within 0.2 s: no object \"Never\"");
  backend.Shutdown();
}

// Steps until the run ends, or a minute of real time; each frame 20 ms, with
// `each` called after it with the frame's number.
Scenario::Status RunSteps(Scenario& sc, HeadlessBackend& backend, const std::function<void(int)>& each = {}) {
  // When the guard runs out the status returned is still Running, so a caller that expects Done or
  // Failed reports the stuck run instead of hanging.
  const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  Scenario::Status st;
  int frame = 0;
  while ((st = sc.BeforeFrame(backend.ElapsedMs(), {})) == Scenario::Status::Running &&
         std::chrono::steady_clock::now() < guard) {
    backend.Frame(20);
    // Called after the frame and numbered from 1. What the callback changes is seen by the next
    // BeforeFrame, not by the frame just run.
    if (each) each(++frame);
  }
  return st;
}

// A small widget scene on a 960 x 540 screen, shared by the tests that press, drag and pan. The
// 1920 x 1080 canvas is drawn at half size, so a point (x, y) from its middle lands at ((960 + x)
// / 2, (540 + y) / 2) in pixels: the button at (300, -100) is pressed at (630, 220).
class ScenarioTaps : public ::testing::Test {
 protected:
  void SetUp() override {
    // Another test turns the screen to 720 x 1280, so the size is put back before this one sets
    // its own.
    Screen::ResetForTests();
    HeadlessConfig config;
    config.screenWidth = 960;
    config.screenHeight = 540;
    backend.Init(config);
    // Comes before the template, which names its component types as text.
    RegisterWidgetTypes();
    // A button 200x100 canvas units at (300, -100) from the middle, on a canvas
    // scaled by half to the screen, and a cover over it.
    root = Instantiate(ObjectTemplate::FromJsonText(R"({"name":"Root","children":[
      {"name":"EventSystem","components":[{"type":"EventSystem"}]},
      {"name":"Canvas","rect":{"anchorMin":[0,0],"anchorMax":[0,0],"sizeDelta":[1920,1080]},
       "components":[{"type":"Canvas"},{"type":"CanvasScaler","uiScaleMode":"ShortSide"},{"type":"GraphicRaycaster"}],
       "children":[
        {"name":"Go","rect":{"anchoredPosition":[300,-100],"sizeDelta":[200,100]},
         "components":[{"type":"Image"},{"type":"Button"}],
         "children":[{"name":"Label","rect":{"sizeDelta":[180,60]},"components":[{"type":"Text","text":"前往"}]}]},
        {"name":"Cover","rect":{"anchoredPosition":[300,-100],"sizeDelta":[400,300]},"components":[{"type":"Image"}]},
        {"name":"Row","rect":{"anchoredPosition":[-600,0]}},{"name":"Row","rect":{"anchoredPosition":[-400,0]}}]}]})",
                                                    "taps"));
    // Stores the fixture's frame number, which a test sets only after a frame has run: a click
    // raised during the tenth frame is stored as 9. Tests that do not set it store 0.
    root->GetTransform().Find("Canvas/Go")->GetSceneObject().Locate<Button>()->onClick.AddListener([this] {
      clicks.push_back(frame);
    });
    taps = Gestures::On(GestureEvent::SimpleTap, [this](const Gesture& g) {
      tapped.push_back({g.position.x, g.position.y});
    });
  }
  void TearDown() override {
    // Goes before Shutdown, while the backend the widgets ran on is still up. The check covers a
    // SetUp that stopped before the scene was made.
    if (root) DestroyImmediate(*root.Get());
    backend.Shutdown();
  }
  // Paths here begin below Root, while those in a scenario begin with it. The object must exist,
  // as the result is dereferenced unchecked.
  SceneObject& Find(const char* path) { return root->GetTransform().Find(path)->GetSceneObject(); }

  HeadlessBackend backend;
  Ref<SceneObject> root;
  GestureConnection taps;
  std::vector<int> clicks;  // the frames the button was clicked in
  std::vector<Vector2> tapped;
  int frame = 0;
};

// A tap on a widget waits out what would make it miss: something lying on top, and the widget's
// own movement. The second half leaves the cover in place and reads the reason given when the time
// runs out.
TEST_F(ScenarioTaps, AWidgetIsTappedAtItsCentreOnceNothingCoversItAndItHoldsStill) {
  std::string error;
  auto sc = Scenario::Parse("tap object Root/Canvas/Go within 10s\n", "t", &error);
  ASSERT_TRUE(sc) << error;
  // Covered for 5 frames, then uncovered and sliding for 3 more, then still.
  const Scenario::Status st = RunSteps(*sc, backend, [&](int f) {
    frame = f;
    if (f == 5) Find("Canvas/Cover").SetActive(false);
    // The button stands at 340, 380 and 420 after frames 5, 6 and 7, then rests at 420. A press
    // aimed while it slid would land off its centre.
    if (f >= 5 && f < 8) Find("Canvas/Go").GetTransform().AsRect()->SetAnchoredPosition({300.0f + 40 * (f - 4), -100});
  });
  EXPECT_EQ(st, Scenario::Status::Done) << sc->error();
  ASSERT_EQ(clicks.size(), 1u);
  // See the listener in SetUp: the stored number is that of the last finished frame.
  EXPECT_GE(clicks[0], 9) << "pressed only after the cover left and the button stopped";
  // The canvas is half the screen's scale: (960 + 420, 540 - 100) units is (690, 220) px.
  ASSERT_EQ(tapped.size(), 1u);
  EXPECT_NEAR(tapped[0].x, 690, 1);
  EXPECT_NEAR(tapped[0].y, 220, 1);

  auto never = Scenario::Parse("tap object Root/Canvas/Go within 0.2s\n", "n", &error);
  ASSERT_TRUE(never) << error;
  Find("Canvas/Cover").SetActive(true);
  // Laid exactly over the place the button has moved to, so the message names the cover and the
  // point (690, 220) where the tap would have gone.
  Find("Canvas/Cover").GetTransform().AsRect()->SetAnchoredPosition({420, -100});
  EXPECT_EQ(RunSteps(*never, backend), Scenario::Status::Failed);
  EXPECT_EQ(never->error(), "scenario n:1: not reached within 0.2 s: object \"Root/Canvas/Go\" is under "
                            "\"Root/Canvas/Cover\" at (690, 220)");
  // Still the one click from the first half: a tap that failed must not have pressed.
  EXPECT_EQ(clicks.size(), 1u);
}

// How a path is resolved when several objects fit: by count, by wildcard, and by whether an object
// is active and has a visible size.
TEST_F(ScenarioTaps, ACountedNamePicksAmongObjectsOfOneName) {
  EXPECT_EQ(Scenario::FindByPath("Root/Canvas/Row"), &Find("Canvas/Row"));
  // Counts start at 0, so [1] is the second row, the one at -400, and [2] is past the end and
  // finds nothing.
  SceneObject* second = Scenario::FindByPath("Root/Canvas/Row[1]");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, &Find("Canvas/Row"));
  EXPECT_EQ(second->GetTransform().AsRect()->anchoredPosition().x, -400);
  EXPECT_EQ(Scenario::FindByPath("Root/Canvas/Row[2]"), nullptr);
  EXPECT_EQ(Scenario::FindByPath("Root[0]/Canvas/Go[0]/Label"), &Find("Canvas/Go/Label"));
  // Any name, and of several that fit the first active one (a pooled row keeps its name).
  EXPECT_EQ(Scenario::FindByPath("Root/Canvas/*/Label"), &Find("Canvas/Go/Label"));
  EXPECT_EQ(Scenario::FindByPath("Root/Canvas/*/Nope"), nullptr);
  // A widget scaled to nothing is passed over for a shown one (a card's
  // buttons hide by scale); of alternatives, the first shown, else the first found.
  for (SceneObject* row : {&Find("Canvas/Row"), second}) row->GetTransform().AsRect()->SetSizeDelta({100, 40});
  Find("Canvas/Row").GetTransform().SetLocalScale({0, 0, 0});
  EXPECT_EQ(Scenario::FindByPath("Root/Canvas/Row"), second) << "the shown one of two";
  // The first alternative exists but is scaled to nothing, so the shown second one wins. In the
  // next line both are shown and the order written decides.
  EXPECT_EQ(Scenario::FindByPath("Root/Canvas/Row[0]|Root/Canvas/Go"), &Find("Canvas/Go"));
  EXPECT_EQ(Scenario::FindByPath("Root/Canvas/Go|Root/Canvas/Row[1]"), &Find("Canvas/Go"));
  // Row[0] is still scaled to nothing; with no shown alternative a hidden object is better than
  // none.
  EXPECT_EQ(Scenario::FindByPath("Root/Canvas/Nope|Root/Canvas/Row[0]"), &Find("Canvas/Row"));
  EXPECT_EQ(Scenario::FindByPath("Root/Canvas/Nope|Root/Canvas/None"), nullptr);
  Find("Canvas/Row").SetActive(false);
  EXPECT_EQ(Scenario::FindByPath("Root/Canvas/Row"), second) << "the active one of two";
  EXPECT_EQ(Scenario::FindByPath("Root/Canvas/Row[0]"), &Find("Canvas/Row")) << "a count counts inactive ones too";
  second->SetActive(false);
  EXPECT_EQ(Scenario::FindByPath("Root/Canvas/Row"), &Find("Canvas/Row")) << "none active: the first";
}

// The game answers where an item is, and the scenario must ask only once the camera and finite
// tweens have come to rest. The same item is then used as the end of a drag, which asks for its
// point in another mode. Last, the hooks are taken out to see the answer of a game with no map.
TEST_F(ScenarioTaps, AMapItemIsTappedWhereTheGameSaysOnceNothingMoves) {
  int cameraFrames = 6;  // the game's camera glides this long
  std::vector<std::string> asked;
  bool askedWhileMoving = false;
  Scenario::Queries& q = Scenario::queries();
  // A text names what is still moving; an empty one means the scene is at rest.
  HookToken moving = q.moving.Install([&] { return cameraFrames > 0 ? std::string("the camera") : std::string(); });
  std::vector<bool> passing;  // whether each ask was for a finger already down
  // Returns a screen point, or nothing with the reason written to why, which ends up in the
  // scenario's error.
  HookToken point = q.itemTapPoint.Install([&](const std::string& id, bool pass, std::string* why) -> std::optional<Vector2> {
    asked.push_back(id);
    passing.push_back(pass);
    askedWhileMoving |= cameraFrames > 0;
    if (id == "100010") return Vector2{123, 45};
    *why = "no map item " + id;
    return std::nullopt;
  });
  // A finite tween holds the tap as the camera does; an endless one does not.
  TweenRef endless = Tweens::Value(0, 1, 0.1f, [](float) {});
  endless->SetLoops(-1);
  float slide = 0;
  // 0.3 s is 15 frames of 20 ms, longer than the camera's six, so the tween is the last thing to
  // be waited for.
  Tweens::Value(0, 1, 0.3f, [&](float v) { slide = v; });
  Find("Canvas/Cover").SetActive(false);
  std::vector<Vector2> dragged;  // where a drag began and ended
  // Keeps both ends of the drag: the button's centre (630, 220) and the item at (123, 45).
  auto drags = Gestures::On(GestureEvent::DragEnd, [&](const Gesture& g) {
    dragged = {g.startPosition, g.position};
  });
  std::string error;
  auto sc = Scenario::Parse(
      "until still within 10s\ntap item 100010 within 10s\ndrag object Root/Canvas/Go to item 100010 within 10s\n"
      "tap item 4500 within 0.2s\n",
      "i", &error);
  ASSERT_TRUE(sc) << error;
  // Goes on below zero; the hooks only test for more than 0.
  const Scenario::Status st = RunSteps(*sc, backend, [&](int) { --cameraFrames; });
  ASSERT_EQ(dragged.size(), 2u) << "the drag went from the button to the item";
  EXPECT_NEAR(dragged[0].x, 630, 1);
  EXPECT_NEAR(dragged[0].y, 220, 1);
  EXPECT_EQ(dragged[1].x, 123);
  EXPECT_EQ(dragged[1].y, 45);
  EXPECT_EQ(st, Scenario::Status::Failed);
  EXPECT_EQ(sc->error(), "scenario i:4: not reached within 0.2 s: no map item 4500");
  EXPECT_FLOAT_EQ(slide, 1) << "the finite tween ended before the taps";
  // The drag is not counted as a tap, and the unknown item got none.
  ASSERT_EQ(tapped.size(), 1u);
  EXPECT_EQ(tapped[0].x, 123);
  EXPECT_EQ(tapped[0].y, 45);
  EXPECT_EQ(asked.front(), "100010");
  EXPECT_FALSE(passing.front()) << "a tap asks for a point that takes a tap";
  // asked and passing grow together, so an index found in one fits the other. The first ask
  // belongs to the tap; the search starts after it and finds the drag's.
  EXPECT_TRUE(passing[std::find(asked.begin() + 1, asked.end(), "100010") - asked.begin()])
      << "the drag's item is passed over by a finger already down";
  EXPECT_FALSE(askedWhileMoving) << "the item is looked for only once the camera rests";
  EXPECT_TRUE(endless->IsActive());
  // It loops without end, so it has to be stopped by hand.
  endless->Kill();

  // An empty token takes the hook out. With no one to ask, the error says there are no map items
  // at all instead of naming the one looked for.
  moving = {};
  point = {};
  auto none = Scenario::Parse("tap item 100010 within 0.1s\n", "none", &error);
  ASSERT_TRUE(none) << error;
  EXPECT_EQ(RunSteps(*none, backend), Scenario::Status::Failed);
  EXPECT_EQ(none->error(), "scenario none:1: not reached within 0.1 s: no map items");
}

// Follows one finger through a press, relative and named moves, a move counted in cells and a
// lift, then a drag over two items and a tap on an item's button. The mouse events are collected
// from each frame, and the checks read the path from them.
TEST_F(ScenarioTaps, AFingerIsPressedMovedAndLiftedByNamedTargets) {
  Find("Canvas/Cover").SetActive(false);
  Scenario::Queries& q = Scenario::queries();
  std::vector<Vector2> groundFrom;  // where the finger stood when the ground was asked for
  bool tapAsked = false;  // only a finger already down asks here
  // The scenario here has no plain tap on an item, so an ask with passing false would mean that
  // the finger's state was passed on wrongly.
  HookToken point = q.itemTapPoint.Install([&](const std::string& id, bool passing, std::string* why) -> std::optional<Vector2> {
    tapAsked |= !passing;
    if (id == "100008") return Vector2{100, 400};
    if (id == "100009") return Vector2{300, 420};
    *why = "no map item " + id;
    return std::nullopt;
  });
  // The button's number is added to the height, so the point pressed shows which button was asked
  // for: cancel, number 1, gives y 101.
  HookToken button = q.itemButtonPoint.Install([](const std::string& id, int type, std::string*) -> std::optional<Vector2> {
    return Vector2{id == "100008" ? 700.0f : 0.0f, 100.0f + type};
  });
  // A cell is 40 px right and 20 px up on this screen.
  HookToken ground = q.groundPoint.Install([&](Vector2 from, float dx, float dz, std::string*) -> std::optional<Vector2> {
    groundFrom.push_back(from);
    return Vector2{from.x + 40 * dx, from.y + 20 * dz};
  });
  std::vector<std::pair<InputEvent::Kind, Vector2>> events;
  std::string error;
  auto sc = Scenario::Parse(
      "down object Root/Canvas/Go\nmove by 0 48\nmove item 100009\nmove cells 2 -1\nup\n"
      "drag object Root/Canvas/Go to item 100008 100009\ntap item 100008 cancel\n",
      "f", &error);
  ASSERT_TRUE(sc) << error;
  const Scenario::Status st = RunSteps(*sc, backend, [&](int) {
    for (const InputEvent& e : Input::frameEvents())
      if (e.kind == InputEvent::Kind::MouseDown || e.kind == InputEvent::Kind::MouseMove ||
          e.kind == InputEvent::Kind::MouseUp)
        events.push_back({e.kind, e.position});
  });
  ASSERT_EQ(st, Scenario::Status::Done) << sc->error();
  EXPECT_FALSE(tapAsked);
  using K = InputEvent::Kind;
  // Finds the nth event of a kind, counting from 0. When there are too few it gives (-1, -1), a
  // point off screen that fails the comparisons below.
  auto nth = [&](K kind, int n) {
    for (const auto& [k, at] : events)
      if (k == kind && n-- == 0) return at;
    return Vector2{-1, -1};
  };
  // Pressed on the widget's centre, up 48 px, to the item, then two cells
  // right and one down (and half a cell more each way) from the first step
  // 12 px on, where a drag starts; lifted there.
  EXPECT_NEAR(nth(K::MouseDown, 0).x, 630, 1);
  EXPECT_NEAR(nth(K::MouseDown, 0).y, 220, 1);
  // Asked once, from the item the finger had glided to, not from where it was pressed.
  ASSERT_EQ(groundFrom.size(), 1u);
  EXPECT_EQ(groundFrom[0].x, 300);
  EXPECT_EQ(groundFrom[0].y, 420);
  // Two cells right and one down, half a cell added to both: 2.5 x 40 = 100 px and -0.5 x 20 = -10
  // px, a length of about 100.5.
  const float cellsX = 40 * 2.5f, cellsY = 20 * -0.5f, len = std::hypot(cellsX, cellsY);
  // The 12 px for the drag's start lie along the same line, so the way is stretched by 12 / 100.5,
  // about 0.12. The lift comes near (411.9, 408.8).
  EXPECT_NEAR(nth(K::MouseUp, 0).x, 300 + cellsX * (1 + 12 / len), 0.01);
  EXPECT_NEAR(nth(K::MouseUp, 0).y, 420 + cellsY * (1 + 12 / len), 0.01);
  // The glides go in short steps: no move jumps more than 25 px.
  Vector2 last = nth(K::MouseDown, 0);
  bool sawItem = false;
  for (const auto& [k, at] : events) {
    // Measuring starts afresh at a press, since the pointer may jump between two strokes.
    if (k == K::MouseDown) last = at;
    if (k != K::MouseMove) continue;
    EXPECT_LE(std::hypot(at.x - last.x, at.y - last.y), 25.f);
    sawItem |= at.x == 300 && at.y == 420;
    last = at;
  }
  EXPECT_TRUE(sawItem) << "the glide ends on the item";
  // The drag passes over the first item on its way to the second, lifted there.
  EXPECT_NEAR(nth(K::MouseDown, 1).x, 630, 1);
  // Looks for the exact point: a glide has to stop on the item it passes and not just come near
  // it.
  const auto firstItem = std::find_if(events.begin(), events.end(), [&](const auto& e) {
    return e.first == K::MouseMove && e.second.x == 100 && e.second.y == 400;
  });
  EXPECT_NE(firstItem, events.end()) << "the drag went over item 100008";
  // The lift is at item 100009, the last of the two targets.
  EXPECT_EQ(nth(K::MouseUp, 1).x, 300);
  EXPECT_EQ(nth(K::MouseUp, 1).y, 420);
  // A lifted item's button: where the game says.
  EXPECT_EQ(nth(K::MouseDown, 2).x, 700);
  EXPECT_EQ(nth(K::MouseDown, 2).y, 101);
  EXPECT_EQ(nth(K::MouseUp, 2).y, 101);
}

// A lifted item taken to where it fits: as many cells on as the game says
// take it to the free place nearest the cell asked for, counted as "cells"
// counts them; a place off screen is waited on, the town would pan.
TEST_F(ScenarioTaps, ALiftedItemGoesToTheFreePlaceNearestACell) {
  // Uncovered although no widget is tapped here: the scene is the same for the whole fixture.
  Find("Canvas/Cover").SetActive(false);
  Scenario::Queries& q = Scenario::queries();
  HookToken point = q.itemTapPoint.Install([](const std::string&, bool, std::string*) -> std::optional<Vector2> {
    return Vector2{300, 420};
  });
  HookToken ground = q.groundPoint.Install([](Vector2 from, float dx, float dz, std::string*) -> std::optional<Vector2> {
    return Vector2{from.x + 40 * dx, from.y + 20 * dz};
  });
  std::vector<std::pair<int, int>> asked;
  // Takes the cell asked for and answers with an offset in cells from where the item is now. Cell
  // 24 gives the same (2, -1) as the finger test uses, and cell 90 lies too far to the right to
  // reach.
  HookToken fit = q.fitCells.Install([&](int x, int z, std::string* why) -> std::optional<Vector2> {
    asked.push_back({x, z});
    if (x == 24) return Vector2{2, -1};
    if (x == 90) return Vector2{30, 0};
    *why = "no free place";
    return std::nullopt;
  });
  std::string error;
  auto sc = Scenario::Parse("down item 5107\nmove fit 24 20\nup\nmove fit 90 0 within 0.2s\n", "fit", &error);
  ASSERT_TRUE(sc) << error;
  std::vector<Vector2> ups;
  const Scenario::Status st = RunSteps(*sc, backend, [&](int) {
    for (const InputEvent& e : Input::frameEvents())
      if (e.kind == InputEvent::Kind::MouseUp) ups.push_back(e.position);
  });
  EXPECT_EQ(st, Scenario::Status::Failed);
  // From the lift near x 412, 30.5 cells of 40 px are 1220 px more, past 1600 on a screen 960
  // wide. Only the leading 16 is compared, which leaves the exact figure open.
  EXPECT_EQ(sc->error().rfind("scenario fit:4: not reached within 0.2 s: the place to fit at lies off screen at (16", 0), 0u)
      << sc->error();
  ASSERT_FALSE(asked.empty());
  // The cell goes to the game as written in the step.
  EXPECT_EQ(asked.front(), std::make_pair(24, 20));
  // One lift, from the third line; the failed fourth makes none.
  ASSERT_EQ(ups.size(), 1u);
  const float cellsX = 40 * 2.5f, cellsY = 20 * -0.5f, len = std::hypot(cellsX, cellsY);
  // The same sum as in the finger test: a fitted move ends where "move cells 2 -1" would.
  EXPECT_NEAR(ups[0].x, 300 + cellsX * (1 + 12 / len), 0.01);
  EXPECT_NEAR(ups[0].y, 420 + cellsY * (1 + 12 / len), 0.01);
}

// A tap the game missed is tapped again, a second apart, until the game
// answers; one it has answered already is not tapped at all.
TEST_F(ScenarioTaps, ATapIsRepeatedUntilTheGameAnswers) {
  Find("Canvas/Cover").SetActive(false);
  Scenario::Queries& q = Scenario::queries();
  HookToken point = q.itemTapPoint.Install([](const std::string&, bool, std::string*) -> std::optional<Vector2> {
    return Vector2{123, 45};
  });
  // Stands in for a game that misses the first tap: it reads open only after two have arrived.
  auto farm = Scenario::RegisterStateDump("farm", [&] { return tapped.size() >= 2 ? "{\"open\": true}" : "{\"open\": false}"; });
  std::vector<int> tapFrames;
  std::string error;
  // Two equal lines on purpose. The first needs both taps; the second finds the state already true
  // and must add no third.
  auto sc = Scenario::Parse("tap item 100008 until state farm /open true within 10s\n"
                            "tap item 100008 until state farm /open true within 10s\n",
                            "again", &error);
  ASSERT_TRUE(sc) << error;
  const std::size_t before = tapped.size();
  const Scenario::Status st = RunSteps(*sc, backend, [&](int f) {
    // Runs after each frame and notes the frame in which the number of taps went up.
    if (tapped.size() > before + tapFrames.size()) tapFrames.push_back(f);
  });
  EXPECT_EQ(st, Scenario::Status::Done) << sc->error();
  ASSERT_EQ(tapped.size(), 2u) << "the first tap missed, the second opened it, the next step saw it open";
  EXPECT_EQ(tapped[1].x, 123);
  ASSERT_EQ(tapFrames.size(), 2u);
  // Counted in simulated time: at least 50 frames of 20 ms lie between the taps.
  EXPECT_GE((tapFrames[1] - tapFrames[0]) * 20, 1000) << "a second between the taps";

  // The taps are not taken back, so open cannot read false again. The error gives the value read
  // and the one wanted.
  auto never = Scenario::Parse("tap item 100008 until state farm /open false within 0.3s\n", "never", &error);
  ASSERT_TRUE(never) << error;
  EXPECT_EQ(RunSteps(*never, backend), Scenario::Status::Failed);
  EXPECT_EQ(never->error(), "scenario never:1: not reached within 0.3 s: farm/open reads true, not false");
}

// An item off screen is brought to the middle by dragging the map from open
// ground; at the map's edge, where a drag no longer moves it, it is left on screen.
TEST_F(ScenarioTaps, AMapItemIsPannedToTheMiddleByDraggingOpenGround) {
  // Plays the map's part itself: the item follows the finger while it is down, and the scenario
  // reads its place back through a hook. Three pans follow: one that takes several drags, one
  // stopped by the edge, and one for an item that does not exist.
  Find("Canvas/Cover").SetActive(false);
  // The map under the finger: the item moves as the finger does while it is down,
  // up to the map's edge at x 700 on screen.
  Vector2 item{1900, 100};
  // The smallest x the item can be dragged to. It is far out of reach for the first pan and 820
  // for the second.
  float edge = -1e9f;
  bool down = false;
  Vector2 last{};
  std::vector<Vector2> presses;
  Scenario::Queries& q = Scenario::queries();
  HookToken screen = q.itemScreenPoint.Install([&](const std::string& id, std::string* why) -> std::optional<Vector2> {
    if (id != "100035") {
      *why = "no map item " + id;
      return std::nullopt;
    }
    return item;
  });
  // Ground only right of the middle: a button bar stands over the left.
  HookToken open = q.openGround.Install([](Vector2 at, std::string* why) {
    if (at.x >= 480) return true;
    if (why) *why = "under \"Menu\"";
    return false;
  });
  // Goes through the events in order and updates last after each, so several moves in one frame
  // add up without a gap or a step counted twice.
  auto follow = [&](int) {
    for (const InputEvent& e : Input::frameEvents()) {
      if (e.kind == InputEvent::Kind::MouseDown) {
        down = true;
        presses.push_back(e.position);
      } else if (e.kind == InputEvent::Kind::MouseMove && down) {
        item = item + (e.position - last);
        // The edge: the finger may go on, but the item stays.
        item.x = std::max(item.x, edge);
      } else if (e.kind == InputEvent::Kind::MouseUp) {
        down = false;
      }
      last = e.position;
    }
  };
  std::string error;
  auto sc = Scenario::Parse("pan item 100035 within 20s\n", "pan", &error);
  ASSERT_TRUE(sc) << error;
  EXPECT_EQ(RunSteps(*sc, backend, follow), Scenario::Status::Done) << sc->error();
  // The middle is (480, 270), and a fifth of the screen to each side counts as there: 192 px
  // across and 108 px up or down.
  EXPECT_LT(std::abs(item.x - 480), 960 * 0.2f) << item.x;
  EXPECT_LT(std::abs(item.y - 270), 540 * 0.2f) << item.y;
  // From 1900 the item must come below 672, more than 1228 px, which one drag across a 960 px
  // screen cannot cover.
  ASSERT_GE(presses.size(), 2u) << "half a screen a drag";
  for (const Vector2& p : presses) {
    EXPECT_GE(p.x, 480) << "pressed on open ground";
    EXPECT_TRUE(p.x > 0 && p.x < 960 && p.y > 0 && p.y < 540);
  }

  // At the edge: one drag that moves it nothing more, and it stays where it is.
  item = {820, 270};
  edge = 820;
  presses.clear();
  auto atEdge = Scenario::Parse("pan item 100035 within 20s\n", "edge", &error);
  ASSERT_TRUE(atEdge) << error;
  EXPECT_EQ(RunSteps(*atEdge, backend, follow), Scenario::Status::Done) << atEdge->error();
  EXPECT_EQ(presses.size(), 1u);
  EXPECT_EQ(item.x, 820);

  // The hook's own reason reaches the error unchanged.
  auto none = Scenario::Parse("pan item 4500 within 0.2s\n", "none", &error);
  ASSERT_TRUE(none) << error;
  EXPECT_EQ(RunSteps(*none, backend, follow), Scenario::Status::Failed);
  EXPECT_EQ(none->error(), "scenario none:1: not reached within 0.2 s: no map item 4500");
}

// Developer windows are not part of the widget scene, so they are reached by the label on a button
// or by a cell of a grid. One pass draws a button and a grid of 20 x 10 cells, and the scenario
// clicks the first and strokes along a row of the second.
TEST(ScenarioGui, ADeveloperWindowsButtonIsClickedAndItsGridDraggedByName) {
  Screen::ResetForTests();
  HeadlessBackend backend;
  HeadlessConfig config;
  config.screenWidth = 800;
  config.screenHeight = 600;
  backend.Init(config);
  int clicked = 0;
  std::vector<std::pair<int, int>> painted;  // cells under a held pointer
  Rect window(200, 50, 0, 0);
  HookToken pass = DevGui::AddPass([&] {
    DevGui::Begin("工具", window, 1);
    if (DevGui::Button("确认修改钻石", 200, 0)) ++clicked;
    int x = 0, z = 0;
    // The grid reports the cell under the pointer through x and z. Frames that stay on one cell
    // are stored once, so painted reads as the path of the stroke.
    if (DevGui::CellGrid(std::vector<std::uint32_t>(20 * 10, 0xff808080u), 20, 10, 6, x, z) && DevGui::PointerHeld())
      if (painted.empty() || painted.back() != std::pair{x, z}) painted.push_back({x, z});
    DevGui::End();
  });
  std::string error;
  auto sc = Scenario::Parse("tap gui 确认修改钻石 within 10s\ndown gui cell 2 7\nmove gui cell 12 7\nup\n"
                            "tap gui Nope within 0.2s\n",
                            "g", &error);
  ASSERT_TRUE(sc) << error;
  const Scenario::Status st = RunSteps(*sc, backend);
  EXPECT_EQ(clicked, 1);
  ASSERT_FALSE(painted.empty());
  // The stroke starts on the cell pressed and ends on the one moved to. The cells between are
  // checked for their row only, as a glide step may skip some.
  EXPECT_EQ(painted.front(), (std::pair{2, 7}));
  EXPECT_EQ(painted.back(), (std::pair{12, 7}));
  for (const auto& [x, z] : painted) EXPECT_EQ(z, 7) << "the stroke keeps to its row";
  EXPECT_EQ(st, Scenario::Status::Failed);
  EXPECT_EQ(sc->error(), "scenario g:5: not reached within 0.2 s: no developer window shows \"Nope\"");
  // The pass captures this test's locals by reference, so it is taken out before the developer
  // windows and the backend are shut down.
  pass = {};
  DevGui::Shutdown();
  backend.Shutdown();
}

// A block runs again until its state answers, a moment after its last step;
// one whose state reads so already is skipped; one never answered fails with
// the repeat's line.
TEST(Scenario, ABlockRunsAgainUntilItsStateAnswers) {
  // The state is the number of times the bump command ran, so the block drives its own condition.
  // The wait in it gives the frames between two steps, and the second block, asking for the same
  // 3, must be skipped.
  HeadlessBackend backend;
  backend.Init();
  int runs = 0, after = 0;
  // The value after the comma is the command's result, true for success.
  auto bump = Scenario::RegisterCommand("bump", [&](const std::vector<std::string>&) { return ++runs, true; });
  auto next = Scenario::RegisterCommand("after", [&](const std::vector<std::string>&) { return ++after, true; });
  auto count = Scenario::RegisterStateDump("count", [&] { return "{\"runs\": " + std::to_string(runs) + "}"; });
  std::string error;
  auto sc = Scenario::Parse("repeat until state count /runs 3 within 30s\ncommand bump\nwait 1\nend\ncommand after\n"
                            "repeat until state count /runs 3\ncommand bump\nend\n",
                            "r", &error);
  ASSERT_TRUE(sc) << error;
  std::vector<double> bumpedAt;
  Scenario::Status st;
  // One minute of real time for both loops together, as the second uses the same guard.
  const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while ((st = sc->BeforeFrame(backend.ElapsedMs(), {})) == Scenario::Status::Running &&
         std::chrono::steady_clock::now() < guard) {
    // Checked after BeforeFrame, where commands run, and before the clock moves on, so the time
    // stored is that of the bump itself.
    if (static_cast<std::size_t>(runs) > bumpedAt.size()) bumpedAt.push_back(backend.ElapsedMs());
    backend.Frame(100);
  }
  EXPECT_EQ(st, Scenario::Status::Done) << sc->error();
  EXPECT_EQ(runs, 3) << "three times through the first block, none through the second";
  EXPECT_EQ(after, 1);
  ASSERT_EQ(bumpedAt.size(), 3u);
  // On the simulated clock: at least 20 frames of 100 ms before the block is tried again, though
  // its own wait is a single frame.
  EXPECT_GE(bumpedAt[1] - bumpedAt[0], 2000) << "the state had its moment to answer";

  // runs stands at 3 and only grows, so 0 cannot be reached. The limit is real time while the
  // pause between runs is simulated, so the block runs more than once in 0.2 s.
  auto never = Scenario::Parse("wait 1\nrepeat until state count /runs 0 within 0.2s\ncommand bump\nend\n", "n", &error);
  ASSERT_TRUE(never) << error;
  while ((st = never->BeforeFrame(backend.ElapsedMs(), {})) == Scenario::Status::Running &&
         std::chrono::steady_clock::now() < guard)
    backend.Frame(100);
  EXPECT_EQ(st, Scenario::Status::Failed);
  EXPECT_EQ(never->error().rfind("scenario n:2: not reached within 0.2 s: count/runs reads ", 0), 0u) << never->error();
  EXPECT_GT(runs, 3);
  backend.Shutdown();
}

// Cuts runs off after a set number of frames and asks where they stood. Where the open step was
// waiting for something, its reason is added to the message; a plain wait or a move gives only its
// line.
TEST(Scenario, ARunEndedBeforeItsStepsAreDoneSaysWhereItStood) {
  HeadlessBackend backend;
  backend.Init();
  struct Case {
    const char* steps;
    int frames;  // the run's bound
    const char* unfinished;  // "" when it finished
  };
  // At 20 ms a frame, six frames are 120 ms, too few for "wait 1s" but enough for "wait 2" and a
  // click of two frames. Three frames cannot finish a move of 200 px made in steps of at most 25.
  // A quit counts as finished, whatever lines follow it.
  const Case cases[] = {
      {"wait 2\nuntil object Never\n", 6, "scenario f:2: the run ended before this step was done: no object \"Never\""},
      {"wait 50\nclick 1 1\n", 6, "scenario f:1: the run ended before this step was done"},
      {"wait 1s\n", 6, "scenario f:1: the run ended before this step was done"},
      {"wait 2\nquit\nwait 500\n", 6, ""},
      {"wait 2\nclick 1 1\n", 6, ""},
      {"move by 200 0\n", 3, "scenario f:1: the run ended before this step was done"},
      {"repeat until state none /x 1\nwait 1\nend\n", 6, "scenario f:1: the run ended before this step was done: no state dump \"none\""},
  };
  // The rows share one backend whose clock runs on, so a wait has to count from its own start and
  // not from 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    std::string error;
    auto sc = Scenario::Parse(c.steps, "f", &error);
    ASSERT_TRUE(sc) << error;
    // The bound is tested first, so BeforeFrame is not called again once the frames are used up,
    // and Unfinished reports the step as it was then.
    for (int i = 0; i < c.frames && sc->BeforeFrame(backend.ElapsedMs(), {}) == Scenario::Status::Running; ++i)
      backend.Frame(20);
    // The two answers must agree: a finished run has an empty message.
    EXPECT_EQ(sc->Finished(), std::string(c.unfinished).empty());
    EXPECT_EQ(sc->Unfinished(), c.unfinished);
  }
  backend.Shutdown();
}

}  // namespace
