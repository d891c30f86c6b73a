// The overlay behind pop-ups on its shipped layout: fades, placements and
// what it raises.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "UiFixture.h"
#include "engine/input/Gestures.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "ui/feedback/UIBlur.h"
#include "ui/manager/EUIType.h"
#include "ui/manager/LayoutValidator.h"

namespace {

// Reads the layout the game ships instead of a copy made for the test. A missing file gives an
// empty string, not an error here.
std::string ShippedLayout(const std::string& name) {
  std::ifstream in(std::filesystem::path(GAME_CONTENT_DIR) / "templates/ui/panels" / (name + ".prefab"));
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class BlurTest : public uitest::UiTest {
 protected:
  // The base has to install the manager's hooks first, and the screen has to be registered before
  // it is opened. Its token joins the others, so the base releases it.
  void SetUp() override {
    UiTest::SetUp();
    tokens.push_back(UIBlur::RegisterScreen());
    Panel(EUIType::UIBlur, ShippedLayout("UIBlur"));
    // A failure here skips the test body but not TearDown, which is why the undo function is
    // checked there before it is called.
    ASSERT_NE(ui()->OpenUI(EUIType::UIBlur), nullptr);
    Frames(1);
    // Subscribed after the panel is open, so events raised while opening are not recorded.
    undo = EventUtil::ListenMessage<bool>(EventDefine::GestureInputEnable, [this](bool on) { gestureEvents.push_back(on); });
  }
  void TearDown() override {
    if (undo) undo();
    UiTest::TearDown();
  }
  void Raise(int id, bool v) { ZVK::EventManager::Instance().Notify(id, v); }
  float Alpha() { return UIBlur::Instance().Alpha(); }
  std::vector<bool> gestureEvents;
  std::function<void()> undo;
};

TEST_F(BlurTest, LayoutMatchesTheScreen) {
  EXPECT_TRUE(ValidateLayout(ShippedLayout("UIBlur"), UIBlur::Widgets(), "UIBlur.prefab").empty());
}

TEST_F(BlurTest, FadesInAndOutOverAFifthOfASecond) {
  EXPECT_FLOAT_EQ(Alpha(), 0);
  // The event is named for hiding, so false asks the overlay to show. Gestures are off at once,
  // before the first frame of the fade.
  Raise(EventDefine::BlurHide, false);
  EXPECT_FALSE(engine::Gestures::enabled());
  Frames(7, 16);  // 0.112 s
  EXPECT_GT(Alpha(), 0.5f);
  EXPECT_LT(Alpha(), 1);
  // Seventeen frames of 16 ms make 0.272 s, well past the 0.2 s of the fade.
  Frames(10, 16);
  EXPECT_FLOAT_EQ(Alpha(), 1);
  Raise(EventDefine::BlurHide, true);
  EXPECT_TRUE(engine::Gestures::enabled());  // at once, before the fade ends
  EXPECT_EQ(gestureEvents.back(), true);
  Frames(15, 16);
  EXPECT_FLOAT_EQ(Alpha(), 0);
}

TEST_F(BlurTest, HideFadesFromTheCurrentAlpha) {
  struct Case {
    const char* name;
    int showFrames;  // frames of fade-in before the hide; -1 none
  } cases[] = {{"hidden", -1}, {"half way", 4}};
  // The first case hides an overlay that was never shown. The second turns round after 4 frames,
  // 64 ms into the fade, and can rely on the first having ended at alpha 0.
  for (const Case& c : cases) {
    if (c.showFrames >= 0) {
      Raise(EventDefine::BlurHide, false);
      Frames(c.showFrames, 16);
    }
    const float before = Alpha();
    Raise(EventDefine::BlurHide, true);
    // Read straight after the event, so a jump to full alpha before the next frame would be caught
    // too.
    float highest = Alpha();
    for (int i = 0; i < 20; ++i) {
      Frames(1, 16);
      highest = std::max(highest, Alpha());
    }
    EXPECT_LE(highest, before + 1e-6f) << c.name;  // never flashes up
    EXPECT_FLOAT_EQ(Alpha(), 0) << c.name;
  }
}

TEST_F(BlurTest, TipShowOnlyFromHiddenAndLayers) {
  Raise(EventDefine::BlurHide, false);
  Frames(20, 16);
  // A restarted fade would set the alpha back towards 0, and the check right after would see it.
  Raise(EventDefine::BlurShowTip, true);  // already shown: nothing restarts
  EXPECT_FLOAT_EQ(Alpha(), 1);
  ZVK::EventManager::Instance().Notify(EventDefine::ChangeBlurLayer, 7000);
  EXPECT_EQ(UIBlur::Instance().blurLayer, 7000);
  Raise(EventDefine::BlurHide, true);
  // The layer set to 7000 is given up as soon as hiding starts; no frame has run since the event.
  EXPECT_EQ(UIBlur::Instance().blurLayer, UIBlur::kNormalOrderAfterFade);
  // Neither the event with one argument too many nor the one with none may disturb the fade that
  // is under way.
  ZVK::EventManager::Instance().Notify(EventDefine::BlurHide, true, 1);  // two arguments: ignored
  ZVK::EventManager::Instance().Notify(EventDefine::BlurHide);
  Frames(20, 16);
  EXPECT_FLOAT_EQ(Alpha(), 0);
}

}  // namespace
