// The launcher's answers to the lower layers' hooks: installed while a
// GameHooks lives, taken back with it.
#include <gtest/gtest.h>

#include "app/GameHooks.h"
#include "map/camera/CameraManager.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/device/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "framework/core/CameraHooks.h"
#include "framework/core/TipPrompt.h"
#include "framework/core/Utilities.h"
#include "net/client/SocialHooks.h"
#include "platform/antiaddiction/AntiAddictionSystemManager.h"
#include "playerdata/store/UserData.h"
#include "ui/panels/UITipSimple.h"

namespace {

// Not the opposite of NoneSet: with three of the five hooks set both return false, so a partial
// install or a partial removal fails the check.
bool AllSet() {
  return ZVK::TipPrompt::panel.IsSet() && AntiAddictionSystemManager::openPanel.IsSet() &&
         UserData::openRewardPopup.IsSet() && SocialHooks::isHasUI.IsSet() && SocialHooks::addNotReadMessage.IsSet();
}
bool NoneSet() {
  return !ZVK::TipPrompt::panel.IsSet() && !AntiAddictionSystemManager::openPanel.IsSet() &&
         !UserData::openRewardPopup.IsSet() && !SocialHooks::isHasUI.IsSet() && !SocialHooks::addNotReadMessage.IsSet();
}

TEST(GameHooks, AnswersWhileAliveAndTakesThemBack) {
  engine::HeadlessBackend backend;
  backend.Init({});
  engine::LogCapture log;
  // The hooks are static and outlive a single test, so one left set earlier would spoil the checks
  // that follow; ASSERT stops here.
  ASSERT_TRUE(NoneSet());
  {
    // Needs a name and its own block: the hooks are taken back at the closing brace, and an
    // unnamed temporary would be gone before the next line.
    const GameHooks hooks;
    EXPECT_TRUE(AllSet());
    // A lower layer's prompt reaches the simple dialog.
    UITipSimple::EmptyInstance();
    ZVK::TipPrompt::Show(
        {.can_exit = true, .des = "无法检测到网络链接", .confirm_btn_des = "刷新", .cancel_btn_des = "退出"});
    const UITipSimple::View& view = UITipSimple::Instance().GetView();
    EXPECT_TRUE(view.open);
    EXPECT_EQ(view.text, "无法检测到网络链接");
    EXPECT_EQ(view.confirmCaption, "刷新");
    EXPECT_TRUE(view.cancelActive);
    EXPECT_FALSE(SocialHooks::IsOpen(SocialHooks::kUIChat)) << "no panel manager, nothing open";

    // A test's own install answers over the launcher's and gives way again.
    int shown = 0;
    {
      // The returned handle keeps this answer in place, so it is held until the inner block ends.
      const auto mine = ZVK::TipPrompt::panel.Install([&](const ZVK::TipPrompt&) { ++shown; });
      ZVK::TipPrompt::Show({.des = "x"});
    }
    EXPECT_EQ(shown, 1);
    // Still set after the handle is gone: removing the inner answer does not leave the hook empty.
    EXPECT_TRUE(ZVK::TipPrompt::panel.IsSet());
  }
  EXPECT_TRUE(NoneSet());
  // With nothing above, a prompt is an error line, not a crash.
  ZVK::TipPrompt::Show({.des = "更新已完成"});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "更新已完成"));
  backend.Shutdown();
}

TEST(GameHooks, TheCityCameraAnswersTheScreenHelpersWhileItLives) {
  engine::HeadlessBackend backend;
  backend.Init({});
  engine::LogCapture log;
  auto lens = engine::SceneObject::Create("Main Camera");
  auto* camera = lens->AddComponent<engine::Camera>();
  camera->orthographic = true;
  lens->GetTransform().SetPosition({0, 0, -10});
  auto rig = engine::SceneObject::Create("CameraManager");
  auto* manager = rig->AddComponent<CameraManager>();
  manager->MainCamera = lens;
  ASSERT_TRUE(ZVK::CameraHooks::WorldToScreen.IsSet());
  // Asked of the camera directly, to have a value that did not pass through the hook.
  const engine::Vector3 expected = camera->WorldToScreenPoint({1, 2, 0});
  // A helper that gave back zero would match an expected x of 0, so the point must lie off that
  // edge.
  ASSERT_GT(expected.x, 0) << "a point on screen";
  const engine::Vector2 seen = Utilities::GetScreenPosition({1, 2, 0});
  EXPECT_FLOAT_EQ(seen.x, expected.x);
  EXPECT_FLOAT_EQ(seen.y, expected.y);
  // Destroys at once, so the hook can be checked on the next line with no frame run in between.
  engine::DestroyImmediate(*rig);
  EXPECT_FALSE(ZVK::CameraHooks::WorldToScreen.IsSet());
  backend.Shutdown();
}

}  // namespace
