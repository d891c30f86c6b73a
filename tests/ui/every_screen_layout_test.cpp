// Every screen the game registers, checked against its layout in one place:
// a new screen is covered once it registers, without a test of its own. The
// game's screens are registered as the launcher does it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/GameComponents.h"
#include "app/GameHooks.h"
#include "app/GameServices.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "ui/manager/LayoutValidator.h"
#include "ui/manager/UIBase.h"

#ifndef GAME_CONTENT_DIR
#error "GAME_CONTENT_DIR is the repository's content folder"
#endif

namespace {

std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(EveryScreen, HasAWidgetTableAndALayoutThatMatchesIt) {
  engine::HeadlessBackend backend;
  backend.Init();
  RegisterGameComponents();
  InstallGameServices();
  std::optional<GameHooks> hooks;
  hooks.emplace();
  const auto screens = UIWidgetBinds::RegisteredScreens();
  ASSERT_GE(screens.size(), 10u) << "the game registers its screens";
  // Layouts live in the folder of their screens' kind (panels, buildings...).
  const std::filesystem::path ui = std::filesystem::path(GAME_CONTENT_DIR) / "templates/ui";
  auto layoutFile = [&ui](const std::string& name) {
    for (const auto& e : std::filesystem::recursive_directory_iterator(ui))
      if (e.is_regular_file() && e.path().filename() == name + ".prefab") return e.path();
    return ui / "panels" / (name + ".prefab");
  };
  for (const auto& [uiId, table] : screens) {
    SCOPED_TRACE("screen " + std::to_string(uiId));
    ASSERT_NE(table, nullptr) << "the screen registers without its widget table";
    EXPECT_EQ(table->uiId, uiId) << table->screen << "'s table is another screen's";
    const std::filesystem::path file = layoutFile(table->layout);
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    const std::vector<std::string> problems = ValidateLayout(Read(file), *table, file.filename().string());
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
  }
  hooks.reset();
  backend.Shutdown();
}

}  // namespace
