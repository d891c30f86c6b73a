// The progress records the server hands back as detail flags: "mission" and
// "achieve" (record id and record text joined by "~") and "sendPower" (count
// "~" time stamp), read at login, then each record by its mission or
// achievement. Any text gives records or a logged refusal, and a record
// written back reads back the same. Input: the three flag texts, one a line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/device/Log.h"
#include "engine/routine/Routine.h"
#include "net/client/NetManager.h"
#include "playerdata/store/UserData.h"
#include "quests/progress/Achievements.h"
#include "quests/progress/Missions.h"

namespace {

std::string_view NextLine(std::string_view& text) {
  const std::size_t end = text.find('\n');
  std::string_view line = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  return line;
}

void CheckMission(int id, const std::string& text) {
  MissionData read(id, text);
  const auto written = read.SetMissionJson();
  if (!written) return;
  MissionData again(id, *written);
  if (again.item_itds != read.item_itds || again.item_nums != read.item_nums ||
      again.item_process_nums != read.item_process_nums || again.reward_itds != read.reward_itds ||
      again.reward_nums != read.reward_nums || again.o_st != read.o_st || again.state != read.state)
    __builtin_trap();
}

void CheckAchievement(int id, const std::string& text) {
  AchieveData read(id, text);
  const auto written = read.SetAchieveJson();
  if (!written) return;
  AchieveData again(id, *written);
  if (again.value != read.value || again.o_st != read.o_st || again.state != read.state) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Never shut down: at exit the engine's own statics go before a static backend would.
  static const engine::HeadlessBackend* backend = [] {
    engine::SetLogLevel(engine::LogLevel::Error);
    auto* started = new engine::HeadlessBackend;
    started->Init();
    return started;
  }();
  (void)backend;
  engine::LogCapture quiet;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string mission(NextLine(input)), achieve(NextLine(input)), sendPower(NextLine(input));

  UserData& store = UserData::Instance();
  store.DoDestory();
  store.ProcessDetailData({{"mission", mission}, {"achieve", achieve}, {"sendPower", sendPower}});
  NetManager::Instance().isFirstLogin = false;
  store.InitData();
  // Copies: a record that has to be drawn anew is saved back into the store.
  for (const auto& [id, text] : InsertionMap<int, std::string>(store.MissionJsonDic)) CheckMission(id, text);
  for (const auto& [id, text] : InsertionMap<int, std::string>(store.AchieveJsonDic)) CheckAchievement(id, text);
  store.ChangeSendPowerData();
  // No frame: the queued uploads are dropped with their routines instead of
  // piling up unsent in the network client run after run.
  engine::RoutineScheduler::Clear();
  return 0;
}
