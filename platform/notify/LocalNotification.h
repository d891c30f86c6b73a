#pragma once
// Come-back reminders: two local notifications for the next day at 11:45 and
// 19:35 when the application is paused, all cancelled on resume and at start.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The platform's local-notification service. The headless one keeps the
// pending reminders in memory.
class NotificationPlugin {
 public:
  struct Pending {
    std::string title;
    std::string text;
    std::int64_t delaySeconds = 0;
    std::int64_t fireAt = 0;  // local seconds since 1970
  };
  virtual ~NotificationPlugin() = default;
  virtual void Schedule(const Pending& n) = 0;
  virtual void CancelAll() = 0;

  static NotificationPlugin& Get();
  static void Install(std::unique_ptr<NotificationPlugin> plugin);
};

class HeadlessNotificationPlugin : public NotificationPlugin {
 public:
  void Schedule(const Pending& n) override { pending.push_back(n); }
  void CancelAll() override { pending.clear(); }
  std::vector<Pending> pending;
};

// The desktop has no notification centre: the pending list, and a log line
// for each change.
class DesktopNotificationPlugin : public HeadlessNotificationPlugin {
 public:
  void Schedule(const Pending& n) override;
  void CancelAll() override;
};

class LocalNotification {
 public:
  static inline const std::string kDefaultTitle = "松果邻里会";
  static inline const std::string kDefaultContent = "大家一起来玩吧！";
  static inline std::string tittle = kDefaultTitle;
  static inline std::string content = kDefaultContent;

  // Start: the title from the notification table, then cancel everything.
  static void DoAwake();
  // Paused: the two reminders replace whatever was pending; resumed: none.
  static void DoOnApplicationPause(bool _paused);
  static void DoOnAppPause(bool paused) { DoOnApplicationPause(paused); }
  static void CleanNotification();
  static std::string RangeMessage();
  // Schedules for hour:minute of tomorrow.
  static void NotificationMessage(const std::string& title, const std::string& message, int hour, int minute,
                                  bool repeat);
  static void NotificationMessage(const std::string& title, const std::string& message, int hour, bool repeat) {
    NotificationMessage(title, message, hour, 0, repeat);
  }
  // Schedules at a local time (seconds since 1970); a past time moves a day on.
  static void NotificationMessageAt(const std::string& title, const std::string& message, std::int64_t localTime,
                                    bool repeat);

  // The notification table's `msg` by row id; unset, the table itself.
  using MessageTable = std::function<std::optional<std::string>(int id)>;
  static void SetMessageTable(MessageTable table);
};
