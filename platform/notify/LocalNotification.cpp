/*
 * Cancels and refills a short list of reminders as the application pauses and resumes. Pausing
 * draws two random messages, works out tomorrow's times and passes each with its delay to the
 * installed plugin; resuming only cancels. DoAwake belongs before the first pause, since it loads
 * the title that the reminders carry; until then the default title stands. Texts come from the
 * function given to SetMessageTable when one is set, else from CSVNotification.
 */
#include "platform/notify/LocalNotification.h"

#include <ctime>
#include <random>

#include "engine/core/WallClock.h"
#include "engine/device/Log.h"
#include "tables/CSVNotification.h"

namespace {
std::unique_ptr<NotificationPlugin>& PluginSlot() {
  static std::unique_ptr<NotificationPlugin> p = std::make_unique<DesktopNotificationPlugin>();
  return p;
}
LocalNotification::MessageTable& TableSlot() {
  static LocalNotification::MessageTable t;
  return t;
}
// A table row with empty text counts as missing, so callers fall back to their defaults; the
// result of an installed function is passed on as it is.
std::optional<std::string> Message(int id) {
  if (auto& t = TableSlot()) return t(id);
  auto row = CSVNotification::GetNotification(id);
  if (!row || row->msg.empty()) return std::nullopt;
  return row->msg;
}
}  // namespace

NotificationPlugin& NotificationPlugin::Get() { return *PluginSlot(); }
void NotificationPlugin::Install(std::unique_ptr<NotificationPlugin> plugin) {
  // Null brings the desktop plugin back, so the slot is never left empty and Get can dereference
  // it.
  PluginSlot() = plugin ? std::move(plugin) : std::make_unique<DesktopNotificationPlugin>();
}

void DesktopNotificationPlugin::Schedule(const Pending& n) {
  HeadlessNotificationPlugin::Schedule(n);
  engine::Debug::Log("notification in " + std::to_string(n.delaySeconds) + " s: " + n.title + " / " + n.text);
}

void DesktopNotificationPlugin::CancelAll() {
  if (!pending.empty()) engine::Debug::Log("notifications cancelled: " + std::to_string(pending.size()));
  HeadlessNotificationPlugin::CancelAll();
}

void LocalNotification::SetMessageTable(MessageTable table) { TableSlot() = std::move(table); }

void LocalNotification::DoAwake() {
  tittle = Message(10001).value_or(kDefaultTitle);
  CleanNotification();
}

void LocalNotification::CleanNotification() { NotificationPlugin::Get().CancelAll(); }

void LocalNotification::DoOnApplicationPause(bool _paused) {
  if (!_paused) {
    CleanNotification();
    return;
  }
  // A second pause without a resume would otherwise leave four reminders.
  CleanNotification();
  content = RangeMessage();
  NotificationMessage(tittle, content, 11, 45, false);
  content = RangeMessage();
  NotificationMessage(tittle, content, 19, 35, false);
}

std::string LocalNotification::RangeMessage() {
  static std::mt19937 rng{std::random_device{}()};
  int r = std::uniform_int_distribution<int>(1, 6)(rng);
  // Rows 10002..10007 hold the texts; a missing row gives the default text.
  return Message(10001 + r).value_or(kDefaultContent);
}

void LocalNotification::NotificationMessage(const std::string& title, const std::string& message, int hour, int minute,
                                            bool repeat) {
  // Wall-clock seconds are local time already; day arithmetic is done on
  // them as on UTC so no time zone is applied twice.
  const std::int64_t now = engine::WallClock::NowSeconds();
  std::time_t t = static_cast<std::time_t>(now);
  std::tm tm{};
  if (!gmtime_r(&t, &tm)) {
    engine::Debug::LogError("LocalNotification: cannot read the local date");
    return;
  }
  // Replacing the clock fields gives today's date at the wanted time, and a day is added below. At
  // 22:00 on the 10th, a call for 11:45 yields 11:45 on the 11th, a delay of 13 h 45 min.
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = 0;
  const std::int64_t today = static_cast<std::int64_t>(timegm(&tm));
  NotificationMessageAt(title, message, today + 24 * 3600, repeat);
}

void LocalNotification::NotificationMessageAt(const std::string& title, const std::string& message,
                                              std::int64_t localTime, bool repeat) {
  const std::int64_t now = engine::WallClock::NowSeconds();
  // A time equal to now counts as past. One 100 s ago gives 86400 - 100 = 86300 s, and fireAt is
  // now plus that delay.
  std::int64_t delay = localTime > now ? localTime - now : localTime + 24 * 3600 - now;
  NotificationPlugin::Get().Schedule({title, message, delay, now + delay});
}
