#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/device/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "ui/manager/UIManager.h"

namespace {

constexpr const char* kRoot = R"({"name":"UIRoot","components":[{"type":"UIRoot","ui_canvas_main_front":"Canvas"}],
  "children":[{"name":"Canvas","rect":{"sizeDelta":[1920,1080]}}]})";

// A panel as the content ships it: the component names no UI id.
constexpr const char* kPanel = R"({"name":"Panel","rect":{},"components":[{"type":"UIWidgetBinds",
  "widgets":[{"name":"Title","kind":"SceneObject","path":"Title"}]}],"children":[{"name":"Title","rect":{}}]})";

constexpr const char* kPanelWithId = R"({"name":"Other","rect":{},"components":[{"type":"UIWidgetBinds","uiType":100012}]})";

class UIManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    backend.Init();
    engine::ComponentRegistry::Register<UIWidgetBinds>("UIWidgetBinds");
    engine::ComponentRegistry::Register<UIRoot>("UIRoot");
    tokens.push_back(UIManager::hooks.row.Install([](int id) -> std::optional<UIRow> {
      if (id != 100032 && id != 100012) return std::nullopt;
      UIRow row;
      row.id = id;
      return row;
    }));
    tokens.push_back(UIManager::hooks.loadTemplate.Install(
        [](int id) { return engine::ObjectTemplate::FromJsonText(id == 100032 ? kPanel : kPanelWithId); }));
    tokens.push_back(UIManager::hooks.createRoot.Install(
        [] { return engine::Instantiate(engine::ObjectTemplate::FromJsonText(kRoot)); }));
  }
  void TearDown() override {
    tokens.clear();
    backend.Shutdown();
  }
  engine::HeadlessBackend backend;
  std::vector<engine::HookToken> tokens;
};

TEST_F(UIManagerTest, APanelWithoutItsOwnIdTakesTheIdItWasOpenedBy) {
  engine::LogCapture log;
  UIWidgetBinds* panel = UIManager::Instance()->OpenUI(100032);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Type(), 100032);
  EXPECT_TRUE(panel->csv().has_value());
  EXPECT_NE(panel->Widget<engine::SceneObject>("Title"), nullptr);
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "UI csv 缺失"));
}

TEST_F(UIManagerTest, AnIdInTheTemplateWins) {
  UIWidgetBinds* panel = UIManager::Instance()->OpenUI(100012);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Type(), 100012);
}

TEST_F(UIManagerTest, OpeningAnOpenPanelGivesNullAndClosingIt) {
  UIManager* ui = UIManager::Instance();
  ASSERT_NE(ui->OpenUI(100032), nullptr);
  EXPECT_EQ(ui->OpenUI(100032), nullptr);
  EXPECT_TRUE(ui->IsHasUI(100032));
  ui->CloseUI(100032);
  backend.Frame();
  EXPECT_FALSE(ui->IsHasUI(100032));
  EXPECT_NE(ui->OpenUI(100032), nullptr);
}

}  // namespace
