// Scripted widget effects: slots, one effect per object, rolling numbers and
// the filling bar, including equal ends and refused pops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/widgets/Widgets.h"
#include "ui/feedback/UIEffectTool.h"

namespace {

class EffectTest : public ::testing::Test {
 protected:
  void SetUp() override { backend.Init(); }
  void TearDown() override { backend.Shutdown(); }
  // Takes a number of frames, each 16 ms long; 60 frames are 0.96 s.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Runtime::Step(0.016f);
  }
  // The tool is one shared instance, so its slots are counted over all objects and not per test
  // object.
  UIEffectTool& tool() { return *UIEffectTool::Instance(); }
  engine::Ref<engine::SceneObject> Box(const std::string& name) {
    auto go = engine::SceneObject::CreateRect(name);
    return go;
  }
  engine::HeadlessBackend backend;
};

TEST_F(EffectTest, OneEffectPerObjectAndTenSlots) {
  auto a = Box("a");
  tool().OpenPageEffect(a.Get(), nullptr);
  a->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
  // The object already has an effect, so the second is dropped and takes no slot; the count stays
  // at 1.
  tool().ShakeEffect(a.Get(), nullptr, false, 1);  // already opening: nothing
  EXPECT_EQ(tool().BusyEffectSlots(), 1);
  // Keeps the objects alive while their effects run.
  std::vector<engine::Ref<engine::SceneObject>> boxes;
  // One slot is taken already, so nine of these ten get one and the last is refused: 1 + 9 = 10.
  for (int i = 0; i < 10; ++i) {
    boxes.push_back(Box("b" + std::to_string(i)));
    tool().ShakeEffect(boxes.back().Get(), nullptr, false, 1);
  }
  EXPECT_EQ(tool().BusyEffectSlots(), 10);
  // An eleventh pop is refused and leaves its object as it stood.
  auto refused = Box("refused");
  // An accepted pop sets the scale to 0 at once, so a scale that is still 1 shows that the refusal
  // came before the object was touched.
  refused->GetTransform().SetLocalScale({1, 1, 1});
  tool().ScaleEffect(refused.Get(), nullptr);
  EXPECT_EQ(refused->GetTransform().localScale().x, 1);
  // 40 frames are 0.64 s, enough for the effects to end and give back their slots.
  Frames(40);
  EXPECT_EQ(tool().BusyEffectSlots(), 0);
  EXPECT_NEAR(a->GetTransform().localScale().x, 1, 1e-4f);
}

TEST_F(EffectTest, ScalePopCallsBackAtTheLastStep) {
  auto a = Box("a");
  int calls = 0;
  tool().ScaleEffect(a.Get(), [&] { ++calls; });
  // The pop starts from nothing within the call, before a frame has run.
  EXPECT_EQ(a->GetTransform().localScale().x, 0);
  Frames(60);
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(a->GetTransform().localScale().x, 1, 1e-4f);
}

TEST_F(EffectTest, RollingNumbers) {
  struct Case {
    const char* name;
    int from, to;
    bool plus;
    std::vector<std::string> firstShown;  // as the frames show it
    std::string last;
  } cases[] = {
      {"up by fours", 0, 250, true, {"+0", "+4", "+8"}, "+250"},
      {"down one per frame", 30, 10, true, {"-30", "-29", "-28"}, "+10"},  // "+30" lasts within the call
      {"equal ends", 7, 7, false, {"7"}, "7"},
  };
  // From 0 to 250 the step is 4, and as 250 is not a multiple of 4 the last step has to be cut to
  // land on it exactly. Counting down shows a minus on the way and a plus on the final value.
  for (const Case& c : cases) {
    auto go = Box(c.name);
    auto* text = go->AddComponent<engine::Text>();
    std::vector<std::string> shown;
    int done = 0;
    tool().TextNumberEffect(text, c.from, c.to, 0.1f, c.plus, [&] { ++done; });
    // Read before the first frame, as the call already writes a number.
    shown.push_back(text->text());
    // The limit of 400 frames ends the loop if the callback never comes; the check on done then
    // fails instead of the test hanging.
    for (int i = 0; i < 400 && !done; ++i) {
      Frames(1);
      // Keeps a text only when it changes, so frames that show the same number count once.
      if (shown.back() != text->text()) shown.push_back(text->text());
    }
    EXPECT_EQ(done, 1) << c.name;
    EXPECT_EQ(text->text(), c.last) << c.name;
    EXPECT_EQ(tool().BusyTextSlots(), 0) << c.name;
    ASSERT_GE(shown.size(), 1u) << c.name;
    // Pads a short list with empty strings so that the range below stays inside it; a missing
    // entry then shows up as a difference.
    shown.resize(std::max(shown.size(), c.firstShown.size()));
    EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + c.firstShown.size()), c.firstShown) << c.name;
  }
}

TEST_F(EffectTest, BarSmallNumbersWorkInFifthsAndEqualEndsFinish) {
  EXPECT_EQ(UIEffectTool::BarStep(20), 2);  // 2..6 of 10 becomes 10..30 of 50
  EXPECT_FLOAT_EQ(UIEffectTool::BarStep(300), 5);
  EXPECT_EQ(UIEffectTool::NumberStep(250), 4);
  struct Case {
    const char* name;
    float from, to, total, want;
  } cases[] = {{"fills", 2, 6, 10, 0.6f}, {"equal ends", 4, 4, 10, 0.4f}, {"no total", 1, 3, 0, -1}};
  // The wanted fill is the end value over the total, 6 / 10 = 0.6 and 4 / 10 = 0.4. With a total
  // of 0 there is no such ratio, so -1 skips that check and it matters only that the slot is given
  // back.
  for (const Case& c : cases) {
    auto go = Box(c.name);
    auto* img = go->AddComponent<engine::Image>();
    // The bar starts at a fill that none of the cases asks for, so the final value has to come
    // from the effect.
    img->SetFillAmount(0.05f);
    tool().SliderEffect(img, c.from, c.to, c.total, 0.2f, nullptr, nullptr, 0);
    Frames(60);
    EXPECT_EQ(tool().BusyEffectSlots(), 0) << c.name;
    if (c.want >= 0) EXPECT_NEAR(img->fillAmount(), c.want, 1e-4f) << c.name;
  }
}

TEST_F(EffectTest, EnforceCleanStopsEverything) {
  auto a = Box("a"), b = Box("b");
  auto* text = b->AddComponent<engine::Text>();
  tool().OpenPageEffect(a.Get(), nullptr);
  tool().TextNumberEffect(text, 0, 500, 5, false, nullptr);
  // Frees the effect slots and the text slots within the call; no frame runs before they are
  // counted.
  tool().EnforceCleanRoutine(false);
  EXPECT_EQ(tool().BusyEffectSlots(), 0);
  EXPECT_EQ(tool().BusyTextSlots(), 0);
  tool().OpenPageEffect(a.Get(), nullptr);  // the object is free again
  // An object still marked as busy would be refused here and the count would stay at 0.
  EXPECT_EQ(tool().BusyEffectSlots(), 1);
}

}  // namespace
