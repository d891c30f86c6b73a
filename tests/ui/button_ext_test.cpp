/*
 * Drives the extended button through the real event system and a clock that moves in 10 ms steps.
 * Each test builds a panel with one button at the centre of the screen, presses it at (960, 540)
 * and then advances time to see when the click, the repeats or the tip arrive. Options are passed
 * as JSON fields, so the tests also cover how the button reads them from a layout. Clicks are
 * recorded as times, which lets a test check the delay as well as the count.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "framework/core/EventManager.h"
#include "framework/core/Tips.h"
#include "tests/ui/UiFixture.h"

namespace {

using uitest::UiTest;

class ButtonTest : public UiTest {
 protected:
  // Each button gets a panel id of its own (the manager caches layouts by id).
  ButtonExtension* Make(const std::string& fields, const std::string& kids = "") {
    // The id moves on with each button, so the latest panel is found under nextId - 1.
    const int id = nextId++;
    // The fields are pasted straight after the type name, so a non-empty text has to begin with a
    // comma. The kids are the bare entries of the children array.
    Panel(id, R"({"name":"P","rect":{"anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},"components":[{"type":"UIWidgetBinds"}],
      "children":[{"name":"Btn","rect":{"sizeDelta":[200,100]},"components":[{"type":"Image"},{"type":"ButtonExtension")" +
                          fields + R"(}],"children":[)" + kids + "]}]}");
    UIBase* p = ui()->OpenUI(id);
    Frames();
    auto* b = p->Root()->Find("Btn")->Locate<ButtonExtension>();
    // Added after the panel is open; it notes the time of the click, not just that it came.
    b->onClick.AddListener([this] { clicks.push_back(backend.ElapsedMs()); });
    return b;
  }
  engine::EventSystem* es() { return engine::EventSystem::current(); }
  std::vector<double> clicks;
  int nextId = 100012;
};

TEST_F(ButtonTest, TheClickWaitsForThePressAnimation) {
  // The light animation takes about 100 ms and the full one about 180 ms. Time stops 10 ms short
  // of that, where no click may have come, and then 10 ms past it, where exactly one must have.
  for (bool light : {true, false}) {
    SCOPED_TRACE(light ? "light" : "full");
    clicks.clear();
    Make(light ? R"(,"ButtonPressAnimation":true)" : "");
    es()->Click({960, 540});
    const double at = backend.ElapsedMs();
    backend.Advance(light ? 90 : 170, 10);
    EXPECT_TRUE(clicks.empty());
    backend.Advance(20, 10);
    ASSERT_EQ(clicks.size(), 1u);
    // Time moves in steps of 10 ms, so a click can come up to one step late; the extra half is for
    // rounding.
    EXPECT_NEAR(clicks[0] - at, light ? 100 : 180, 10.5);
    EXPECT_FLOAT_EQ(ui()->GetUIByType(nextId - 1)->Root()->Find("Btn")->GetTransform().localScale().x, 1.0f);
    // Each button sits at the same place, so the old panel has to be gone before the next one is
    // clicked.
    ui()->CloseAllUI(UIManager::ForceClose);
    Frames();
  }
}

TEST_F(ButtonTest, HoldingRepeatsTheActionAndSwallowsTheClick) {
  struct Case {
    const char* name;
    std::string fields;
    float holdMs;
    std::vector<double> pressesAtMs;  // after the press
    bool clicked;
  };
  // The first press action comes after the hold time and the next ones follow at the repeat
  // interval. At 0.5 s for both, a hold of 1620 ms gives 500, 1000 and 1500. With an interval of
  // 0.2 s, a hold of 1020 ms gives 500, 700 and 900, as 1100 is too late.
  const Case cases[] = {
      {"short hold is a click", R"(,"CanLongPress":true,"OverrideLongPressTime":true,"CheckLongPressTime":0.5)", 300, {}, true},
      {"long hold repeats at the delay", R"(,"CanLongPress":true,"OverrideLongPressTime":true,"CheckLongPressTime":0.5)", 1620,
       {500, 1000, 1500}, false},
      {"own repeat interval", R"(,"CanLongPress":true,"OverrideLongPressTime":true,"CheckLongPressTime":0.5,"OverrideLongPressRepeatTime":true,"overrideActionRepeatTime":0.2)",
       1020, {500, 700, 900}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicks.clear();
    ButtonExtension* b = Make(c.fields);
    std::vector<double> presses;
    double start = 0;
    // Starts at a point no pointer event here uses, so the check below fails if the release action
    // never runs.
    engine::Vector3 released{-1, -1, -1};
    b->RegisterPressAction([&] { presses.push_back(backend.ElapsedMs() - start); });
    b->RegisterPosPressAction(nullptr, [&](engine::Vector3 p) { released = p; });
    // Taken after the button is built, because building it runs a frame of its own.
    start = backend.ElapsedMs();
    es()->PointerDown({960, 540});
    backend.Advance(c.holdMs, 10);
    es()->PointerUp({960, 540});
    // Releasing is not the end: a click still waits for the press animation, so 300 ms pass before
    // the clicks are counted.
    backend.Advance(300, 10);
    // Stops the test on a different count, as the loop below uses the same index for both lists.
    ASSERT_EQ(presses.size(), c.pressesAtMs.size());
    for (std::size_t i = 0; i < presses.size(); ++i) EXPECT_NEAR(presses[i], c.pressesAtMs[i], 10.5) << i;
    EXPECT_EQ(clicks.size(), c.clicked ? 1u : 0u);
    // The release action gets the pointer position after a short hold too, not just after a
    // repeating one.
    EXPECT_EQ(released, (engine::Vector3{960, 540, 0}));
    ui()->CloseAllUI(UIManager::ForceClose);
    Frames();
  }
}

TEST_F(ButtonTest, TheRepeatDelayComesFromTheGlobalTable) {
  // Installed before the button is built, because the delay is already expected on the button when
  // Make returns. The table holds text, so "0.4" has to be parsed to 0.4.
  const engine::HookToken global = ButtonExtension::hooks.globalValue.Install([](int id) -> std::optional<std::string> {
    if (id == 106) return "0.4";
    return std::nullopt;
  });
  ButtonExtension* b = Make(R"(,"CanLongPress":true)");
  EXPECT_FLOAT_EQ(b->actionRepeatTime, 0.4f);
}

TEST_F(ButtonTest, ABannedButtonTipsAndGetsItsAnimatorBack) {
  std::vector<std::string> tips;
  const engine::HookToken tip = ZVK::Tips::show.Install([&](int, const std::string& t) { tips.push_back(t); });
  ButtonExtension* b = Make(R"(,"BanBtn":true,"ButtonAddAnimator":true,"ButtonAnimator":"Btn/Anim")",
                            R"({"name":"Anim","components":[{"type":"Animator"}]})");
  es()->Click({960, 540});
  // The animator is switched off by the click itself and comes back once the press animation is
  // over, although the ban keeps the click from going through.
  EXPECT_FALSE(b->ButtonAnimator->Enabled());
  backend.Advance(300, 10);
  EXPECT_EQ(tips, std::vector<std::string>{"功能未开放"});
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(b->ButtonAnimator->Enabled());
}

TEST_F(ButtonTest, ANonInteractableButtonNeitherAnimatesNorClicks) {
  ButtonExtension* b = Make("");
  b->interactable = false;
  // Calls the handler directly instead of clicking through the event system, so it is the button's
  // own check that has to refuse.
  b->OnPointerClick(*const_cast<engine::PointerEventData*>(&es()->Pointer()));
  backend.Advance(300, 10);
  EXPECT_TRUE(clicks.empty());
  EXPECT_FLOAT_EQ(b->GetTransform().localScale().x, 1.0f);
}

TEST_F(ButtonTest, RedPointsFollowTheirEventsAlsoAfterADisable) {
  ButtonExtension* b = Make(R"(,"ButtonHasTip":true,"RedPointTip":"Btn/Red","RedPointTipDes":"Btn/Red/Count")",
                            R"({"name":"Red","active":false,"rect":{},"children":[{"name":"Count","rect":{},"components":[{"type":"Text"}]}]})");
  auto& bus = ZVK::EventManager::Instance();
  engine::SceneObject* red = b->RedPointTip.Get();
  struct Step {
    std::function<void()> raise;
    bool shown;
  };
  // The steps build on each other: a tip for another name leaves the point hidden, a name with one
  // count shows it, a reset for "all" hides it. The last step switches the button off and on,
  // which must leave it subscribed to the bus.
  const Step steps[] = {
      {[&] { bus.Notify(EventDefine::ButtonTip, std::string("Other")); }, false},
      {[&] { bus.Notify(EventDefine::ButtonTip, std::string("Btn"), 1, 2); }, false},  // three arguments show nothing
      {[&] { bus.Notify(EventDefine::ButtonTip, std::string("Btn"), 3); }, true},
      {[&] { bus.Notify(EventDefine::ButtonTipReset, std::string("all")); }, false},
      {[&] {
         b->SetEnabled(false);
         b->SetEnabled(true);
         bus.Notify(EventDefine::ButtonTip, std::string("Btn"));
       },
       true},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    steps[i].raise();
    EXPECT_EQ(red->ActiveSelf(), steps[i].shown) << "step " << i;
  }
  // The last tip carried no count, so the text still holds the 3 from the third step.
  EXPECT_EQ(b->RedPointTipDes->text(), "3");
}

TEST_F(ButtonTest, ASliderSwitchMovesItsKnobAndColoursItsTrack) {
  ButtonExtension* b = Make(R"(,"SliderButton":true,"ButtonTip":"Btn/Knob","Slider":"Btn","SliderButtonIncludeTip":true,"Tip":"Btn/Label","TipOne":"关","TipTwo":"开")",
                            R"({"name":"Knob","rect":{"sizeDelta":[80,80]},"components":[{"type":"Image"}]},{"name":"Label","rect":{},"components":[{"type":"Text"}]})");
  // The track is the button itself, 200 wide and centred on its own x 0, so its ends and the two
  // knob positions are at -100 and 100.
  engine::SceneObject* knob = &b->ButtonTip->GetSceneObject();
  b->ForcePlayUIMotion();  // the knob at x 0 goes left
  backend.Advance(300, 10);
  EXPECT_FLOAT_EQ(knob->GetTransform().localPosition().x, -100);
  EXPECT_EQ(b->Slider->color, ButtonExtension::kSwitchOff);
  EXPECT_EQ(b->Tip->text(), "关");
  // The knob now stands on the left, so a click takes it to the right and changes colour and label
  // with it.
  es()->Click({960, 540});
  backend.Advance(300, 10);
  EXPECT_FLOAT_EQ(knob->GetTransform().localPosition().x, 100);
  EXPECT_EQ(b->Slider->color, ButtonExtension::kSwitchOn);
  EXPECT_EQ(b->Tip->text(), "开");
}

}  // namespace
