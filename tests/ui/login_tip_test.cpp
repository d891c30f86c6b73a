// The welcome line: the role name put into tip 1030, the no-name text when
// there is no name, shown on the tip panel and gone after its fade.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/device/Log.h"
#include "tests/ui/UiFixture.h"
#include "ui/feedback/UILoginTip.h"
#include "ui/manager/EUIType.h"

namespace {

// A missing file gives an empty string and no error at this point.
std::string Read(const std::string& rel) {
  std::ifstream in(std::string(GAME_CONTENT_DIR) + "/" + rel);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// An empty name takes the fallback, every placeholder in the text is filled, and text without one
// is left as it is. The last case lacks the closing mark, so it is not a placeholder and must come
// through unchanged.
TEST(LoginTipText, NameOrFallbackInEveryPlace) {
  struct Case {
    const char* msg;
    const char* name;
    const char* want;
  } cases[] = {
      {"欢迎回来，#name#！", "小麦", "欢迎回来，小麦！"},
      {"欢迎回来，#name#！", "", "欢迎回来，农场主！"},
      {"#name#，#name#", "阿福", "阿福，阿福"},
      {"没有名字", "阿福", "没有名字"},
      {"#name", "阿福", "#name"},
  };
  for (const Case& c : cases) EXPECT_EQ(UILoginTip::Compose(c.msg, c.name, "农场主"), c.want) << c.msg;
}

class LoginTip : public uitest::UiTest {};

TEST_F(LoginTip, ShownOnTheTipPanelThenFades) {
  engine::LogCapture log;
  // Must return false rather than fail when the tip panel is not open. The log capture takes in
  // what is logged meanwhile.
  EXPECT_FALSE(UILoginTip::ShowLoginTips());  // no panel yet
  Panel(EUIType::UITip, Read("templates/ui/panels/UITip.prefab"));
  ui()->OpenUI(EUIType::UITip);
  Frames(2);
  std::vector<engine::HookToken> hooks;
  // An empty role name forces the fallback.
  hooks.push_back(UILoginTip::hooks.roleName.Install([] { return std::string(); }));
  // Answers the welcome id with the template and any other id with the no-name text, so the result
  // shows that two lookups took place: "欢迎你，#name#" and "新朋友" join into "欢迎你，新朋友".
  hooks.push_back(UILoginTip::hooks.tipText.Install([](int id) -> std::optional<std::string> {
    return id == UILoginTip::kWelcomeTip ? "欢迎你，#name#" : "新朋友";
  }));
  ASSERT_TRUE(UILoginTip::ShowLoginTips());
  // The tip is a node of the panel's own layout that gets switched on and off, not an object
  // created for each showing, so it can be looked at again after the fade.
  engine::SceneObject* tip = ui()->GetUIByType(EUIType::UITip)->GetSceneObject().Find("LoginSuccessTip");
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(tip->ActiveSelf());
  EXPECT_EQ(tip->Find("PlayerName")->Locate<engine::Text>()->text(), "欢迎你，新朋友");
  // Enough frames for the whole showing and fade, after which the node must be inactive again.
  Frames(220);
  EXPECT_FALSE(tip->ActiveSelf());
}

TEST_F(LoginTip, ABrandNewPlayerIsWelcomedNotWelcomedBack) {
  Panel(EUIType::UITip, Read("templates/ui/panels/UITip.prefab"));
  ui()->OpenUI(EUIType::UITip);
  Frames(2);
  struct Case {
    bool first;
    const char* shown;
  } cases[] = {{true, "欢迎来到松果镇，小麦！"}, {false, "欢迎回来，小麦！"}};
  // Both rounds use the same open panel without waiting for the first tip to fade, so a second
  // call must replace the text already showing.
  for (const Case& c : cases) {
    // The tokens live for one round, so each round answers through its own hooks.
    std::vector<engine::HookToken> hooks;
    hooks.push_back(UILoginTip::hooks.roleName.Install([] { return std::string("小麦"); }));
    hooks.push_back(UILoginTip::hooks.isFirstLogin.Install([&c] { return c.first; }));
    // Gives the two welcome ids different texts, so the line on screen reveals which id was asked
    // for. Other ids get no text.
    hooks.push_back(UILoginTip::hooks.tipText.Install([](int id) -> std::optional<std::string> {
      if (id == UILoginTip::kWelcomeTip) return "欢迎回来，#name#！";
      if (id == UILoginTip::kFirstWelcomeTip) return "欢迎来到松果镇，#name#！";
      return std::nullopt;
    }));
    ASSERT_TRUE(UILoginTip::ShowLoginTips());
    engine::SceneObject* tip = ui()->GetUIByType(EUIType::UITip)->GetSceneObject().Find("LoginSuccessTip");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->Find("PlayerName")->Locate<engine::Text>()->text(), c.shown) << c.first;
  }
}

}  // namespace
