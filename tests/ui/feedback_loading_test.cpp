// The loading and transition bars start every opening from their own first
// target, not from the 100 the last opening reached.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "UiFixture.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "ui/panels/UILoading.h"

namespace {

std::string Layout(const char* name) {
  std::ifstream in(std::filesystem::path(GAME_CONTENT_DIR) / "templates/ui/panels" / name, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class ProgressReopen : public uitest::UiTest {};

// Each panel is opened, driven to 100, closed and opened again, because the panels are singletons
// and keep their fields between openings.
TEST_F(ProgressReopen, EachOpeningRunsToItsFirstTargetAgain) {
  struct Case {
    const char* name;
    int id;
    const char* layout;
    UIProgressPanel* panel;
    int firstTarget;
  } cases[] = {
      {"transition", 100031, "UITransition.prefab", &UITransition::Instance(), 50},
      {"loading", 100006, "Loading.prefab", &UILoading::Instance(), 80},
  };
  // Both registrations are held until the test ends, since the loop needs the two screens in turn.
  const engine::HookToken a = UITransition::RegisterScreen();
  const engine::HookToken b = UILoading::RegisterScreen();
  for (const Case& c : cases) {
    Panel(c.id, Layout(c.layout), 5);
    ASSERT_NE(ui()->OpenUI(c.id), nullptr) << c.name;
    // Leaves 100 as the target in the panel object, the stale value the second opening must
    // replace.
    ZVK::EventManager::Instance().Notify(EventDefine::LoadingProgress, 100);
    backend.Advance(3000, 16);
    ui()->CloseUI(c.id);
    Frames(2);
    ASSERT_NE(ui()->OpenUI(c.id), nullptr) << c.name;
    // Read before any frame runs, so the reset has to happen in the opening itself, not in a later
    // update.
    EXPECT_EQ(c.panel->targetProgress, c.firstTarget) << c.name;
    backend.Advance(3000, 16);
    // No progress event follows the second opening, so three seconds must leave the bar stalled at
    // 50 or 80 and the panel still open.
    EXPECT_TRUE(ui()->IsHasUI(c.id)) << c.name << ": still waiting for the new map";
    EXPECT_LE(c.panel->curProgress, c.firstTarget) << c.name;
    ui()->CloseUI(c.id);
    Frames(2);
  }
}

}  // namespace
