// exploration
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/harness/TownRun.h"

namespace {
namespace fs = std::filesystem;

TEST(Looks, Explore) {
  harness::TownRun run("looks-explore");
  run.Play("until state city /map 30001 within 120s\nwait 1s\nquit\n", 100000);
  if (run.NoWindow()) GTEST_SKIP() << run.output;
  ASSERT_EQ(run.status, 0) << run.output;
  {
    const uint16_t port = run.StartServer();
    harness::Client c(port);
    ASSERT_EQ(c.Login("dev", "cityfarm-dev-2026").result, 1);
    const char* chain = std::getenv("LOOKS_CHAIN");
    c.Send(net::TableRecord<MsgTaskDataSave>(IntStrTable{{1, chain ? chain : R"({"PID":1,"PIndex":9,"PSubTaskID":1000008,"PSubTaskProcess":[0],"isNewProcess":0})"}}));
    const double now = static_cast<double>(std::time(nullptr));
    MsgSceneDataSave save;
    save.map_id = 30001;
    save.tempBaseData = IntTextTable{
        {100201, RecordText(nlohmann::json{{"ind", 100201}, {"itd", 4500}, {"n", 1}, {"l", 3}, {"x", 14}, {"z", 16}, {"p", 10}}.dump())},
        {100202, RecordText(nlohmann::json{{"ind", 100202}, {"itd", 4502}, {"n", 1}, {"l", 3}, {"x", 12}, {"z", 15}, {"p", 10}}.dump())}};
    c.Send(save);
    const nlohmann::json house = {{"lv", 10}, {"uplv", 1}, {"uplv_st", now}, {"p_st", now}, {"finshed_p_count", 0},
                                  {"finshed_p_time", 0}, {"p_state", 0}, {"up_d", nlohmann::json::object()}};
    const nlohmann::json field = {{"ins_id", 100009}, {"grow", 1}, {"g_id", 4001}, {"g_st", now - 100000}};
    c.Send(net::TableRecord<MsgItemDataSave>(IntStrTable{{100004, house.dump()}, {100003, house.dump()}, {100009, field.dump()}}));
    if (std::getenv("LOOKS_EXP")) {
      MsgBaseDataSave base;
      base.tempBaseData = {{101, std::atoi(std::getenv("LOOKS_EXP"))}};
      c.Send(base);
    }
    c.Send(MsgBaseDataReq{});
    ASSERT_GT(c.Expect<MsgBaseDataRsp>(5000).lenArray, 0);
  }
  const fs::path out = "/tmp/looks";
  const char* extra = std::getenv("LOOKS_STEPS");
  std::string s = "until state play /world true within 120s\nuntil state play /cameraMoving false within 30s\nuntil still within 30s\n";
  s += "screenshot " + (out / "a.png").string() + "\n";
  s += "dump state play " + (out / "play.json").string() + "\ndump state tasks " + (out / "tasks.json").string() +
       "\ndump state guide " + (out / "guide.json").string() + "\ndump state city " + (out / "city.json").string() + "\n";
  if (extra) s += std::string(extra);
  s += "quit\n";
  run.Play(s, 100000);
  std::ofstream(out / "out.txt") << run.output;
  ASSERT_EQ(run.status, 0) << run.output.substr(run.output.size() > 3000 ? run.output.size() - 3000 : 0);
}
}  // namespace
