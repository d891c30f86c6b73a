// Come-back reminders: tomorrow at 11:45 and 19:35, one pair at a time, and
// texts that never go missing.
#include <gtest/gtest.h>

#include <ctime>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/WallClock.h"
#include "engine/scene/SceneObject.h"
#include "platform/notify/BrixCameraGyroController.h"
#include "platform/notify/LocalNotification.h"

namespace {

// Takes the year and month as people write them, while tm counts years from 1900 and months from
// 0: 2026 and 5 become 126 and 4. timegm applies no time zone, so the result is the same on every
// machine and can stand for local time.
std::int64_t At(int y, int mo, int d, int h, int mi) {
  std::tm tm{};
  tm.tm_year = y - 1900, tm.tm_mon = mo - 1, tm.tm_mday = d, tm.tm_hour = h, tm.tm_min = mi;
  return static_cast<std::int64_t>(timegm(&tm));
}

void SetNow(std::int64_t localSeconds) {
  // The clock source answers in milliseconds. The lambda holds a copy of the time, so the clock
  // stands still until the next SetNow.
  engine::WallClock::SetSource([localSeconds] { return localSeconds * 1000; });
}

class Reminders : public ::testing::Test {
 protected:
  void SetUp() override {
    backend.Init({});
    auto p = std::make_unique<HeadlessNotificationPlugin>();
    // Ownership moves to NotificationPlugin on the next line. The plain pointer is good until
    // TearDown installs nullptr.
    plugin = p.get();
    NotificationPlugin::Install(std::move(p));
    // Only the title row and six text rows exist; any other id gives nullopt, the same answer as a
    // missing row.
    LocalNotification::SetMessageTable([](int id) -> std::optional<std::string> {
      if (id == 10001) return "标题";
      if (id >= 10002 && id <= 10007) return "文本" + std::to_string(id);
      return std::nullopt;
    });
  }
  void TearDown() override {
    // The table, the plugin and the clock are static, so each is put back before the next test.
    LocalNotification::SetMessageTable(nullptr);
    NotificationPlugin::Install(nullptr);
    engine::WallClock::Reset();
    backend.Shutdown();
  }
  engine::HeadlessBackend backend;
  HeadlessNotificationPlugin* plugin = nullptr;
};

TEST_F(Reminders, APauseSchedulesTomorrowAt1145And1935) {
  // At 23:50 both hours have passed today, while at 8:00 and 0:00 both still lie ahead, and 12:00
  // falls between them. All four must give May 11, so the day is always the next one, never the
  // next free hour.
  struct Case {
    int hour, minute;
  } cases[] = {{23, 50}, {8, 0}, {12, 0}, {0, 0}};
  for (const auto& c : cases) {
    SetNow(At(2026, 5, 10, c.hour, c.minute));
    LocalNotification::DoAwake();
    LocalNotification::DoOnApplicationPause(true);
    // An assertion that stops the test, because the lines below index both entries.
    ASSERT_EQ(plugin->pending.size(), 2u) << c.hour;
    EXPECT_EQ(plugin->pending[0].fireAt, At(2026, 5, 11, 11, 45)) << c.hour;
    EXPECT_EQ(plugin->pending[1].fireAt, At(2026, 5, 11, 19, 35)) << c.hour;
    EXPECT_EQ(plugin->pending[0].title, "标题");
    // The text may be any of rows 10002 to 10007, so only their shared beginning is checked. rfind
    // from position 0 finds a match only at the start.
    EXPECT_EQ(plugin->pending[0].text.rfind("文本1000", 0), 0u);
    // Coming back to the app cancels the pair, which also leaves the list empty for the next case.
    LocalNotification::DoOnApplicationPause(false);
    EXPECT_TRUE(plugin->pending.empty());
  }
}

TEST_F(Reminders, TwoPausesInARowLeaveOnePair) {
  SetNow(At(2026, 5, 10, 9, 0));
  LocalNotification::DoOnApplicationPause(true);
  // No resume comes between the two pauses, so the second has to replace the first pair; adding to
  // it would leave 4.
  LocalNotification::DoOnApplicationPause(true);
  EXPECT_EQ(plugin->pending.size(), 2u);
}

TEST_F(Reminders, MissingRowsGiveTheDefaultTexts) {
  LocalNotification::SetMessageTable([](int) -> std::optional<std::string> { return std::nullopt; });
  // The stored title is blanked as well, so a title kept from an earlier DoAwake can't hide a
  // missing default.
  LocalNotification::tittle = "";
  SetNow(At(2026, 5, 10, 9, 0));
  LocalNotification::DoAwake();
  LocalNotification::DoOnApplicationPause(true);
  ASSERT_EQ(plugin->pending.size(), 2u);
  for (const auto& n : plugin->pending) {
    EXPECT_EQ(n.title, "松果邻里会");
    EXPECT_EQ(n.text, "大家一起来玩吧！");
  }
}

}  // namespace

namespace {

TEST(GyroSway, TheRateTurnsTheObjectAndTheRestPoseCallsItBack) {
  engine::HeadlessBackend backend;
  backend.Init({});
  auto camera = engine::SceneObject::Create("Camera");
  auto model = engine::SceneObject::Create("Model");
  auto* gyro = camera->AddComponent<BrixCameraGyroController>();
  gyro->cameraVertRotateRateScale = 10;
  gyro->modelHoriRotateRateScale = 2;
  gyro->ModelTransform = model;
  GyroInput::rotationRateUnbiased = {0, 0, 0};
  // A frame before StartGyro has to leave the camera unturned.
  backend.Frame(16);
  EXPECT_EQ(camera->GetTransform().localRotation(), engine::Quaternion::identity());  // not started
  gyro->StartGyro();
  // One frame applies rate times scale with the sign turned: -1 * 10 gives 10 degrees on the
  // camera, and -0.5 * 2 moves the model by 1. The step is not multiplied by the 16 ms frame time,
  // which would give about 0.16 degrees.
  GyroInput::rotationRateUnbiased = {-1, -0.5f, 0};
  backend.Frame(16);
  EXPECT_NEAR(camera->GetTransform().localEulerAngles().x, 10, 1e-3);
  EXPECT_NEAR(model->GetTransform().localPosition().x, 1, 1e-4);
  // At rest with a full restore, both return to where they started.
  GyroInput::rotationRateUnbiased = {0, 0, 0};
  // Rates this large cover the whole way back within a single frame.
  gyro->cameraRestoreRate = 1000;
  gyro->modelRestoreRate = 1000;
  backend.Frame(16);
  EXPECT_NEAR(camera->GetTransform().localEulerAngles().x, 0, 1e-3);
  EXPECT_NEAR(model->GetTransform().localPosition().x, 0, 1e-4);
  gyro->StopGyro();
  EXPECT_FALSE(GyroInput::enabled);
  backend.Shutdown();
}

}  // namespace
