/*
 * Starts a headless backend for each test, hooks table and text loading to two in-memory maps, and
 * points the test at the network client and the store. Served rows run through the table compiler
 * and are kept as bytes under the path the loader will ask for; layouts are kept as text in the
 * same way. Spied events collect in one list in the order they arrive, and uploads are read back
 * from the peer as frames. The hooks must be installed before anything reads a table, and the
 * teardown takes the store down first and the backend last.
 */
#pragma once
// A headless engine, a small world of tables and layouts served from memory,
// a fresh player data store, an event spy, and a loopback peer that receives
// whatever the store uploads through the network client.
#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tables/reader/CSVHelper.h"
#include "tables/CSVManager.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/device/Log.h"
#include "framework/core/EventDefine.h"
#include "framework/core/EventManager.h"
#include "net/client/NetManager.h"
#include "net/protocol/SaveDataMessages.h"
#include "playerdata/store/UserData.h"
#include "tables/TableSchema.h"
#include "tests/net/FakeServer.h"
#include "tools/tablec/TableCompiler.h"

namespace pdtest {

// A table source from the columns a test cares about; every other column of
// the schema gets its type's empty value.
inline std::vector<std::uint8_t> CompileTable(const std::string& table, const std::vector<std::string>& columns,
                                              const std::vector<std::vector<std::string>>& rows) {
  const TableSchema* schema = FindTableSchema(table);
  // ADD_FAILURE marks the test as failed but lets it run on, so the caller goes on with an empty
  // byte vector.
  if (!schema) {
    ADD_FAILURE() << "no table " << table;
    return {};
  }
  std::string source;
  // For schema column k, at[k] is its index in the caller's columns, or -1 if the test did not
  // name it. A schema of id, name, level with the caller columns {"id", "level"} gives 0, -1, 1. A
  // caller column that the schema lacks matches nothing and its cells are left out.
  std::vector<int> at;
  for (const ColumnSchema& c : schema->columns) {
    if (!source.empty()) source += '\t';
    source += std::string(c.name);
    int index = -1;
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (columns[i] == c.name) index = static_cast<int>(i);
    at.push_back(index);
  }
  source += '\n';
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t k = 0; k < schema->columns.size(); ++k) {
      if (k) line += '\t';
      // A row may be shorter than the column list; its missing cells then take the defaults, just
      // like columns that were not named.
      if (at[k] >= 0 && static_cast<std::size_t>(at[k]) < row.size()) {
        line += row[static_cast<std::size_t>(at[k])];
        continue;
      }
      switch (schema->columns[k].type) {
        case ColumnType::Int:
        case ColumnType::Float: line += "0"; break;
        case ColumnType::String: break;
        default: line += "[]"; break;
      }
    }
    source += line + '\n';
  }
  TableCompileResult r = CompileTableSource(*schema, source, table + ".tsv");
  // Every compile error fails the test on its own line, yet whatever bytes came out are still
  // returned.
  for (const auto& e : r.errors) ADD_FAILURE() << e;
  return r.bytes;
}

// ItemData text of a layout or scene entry, spelled out by hand.
inline std::string Item(int ind, int itd, int x = 0, int z = 0, int n = 1, int l = 0, int p = 10) {
  // Seven ints of up to 11 characters plus 40 fixed ones make 117 at most, so the text is never
  // cut.
  char buf[160];
  // The parameters come in another order than the JSON fields: x and z stand before n, l and p.
  // Item(100001, 10001, 16, 14, 1, 3) means x 16, z 14, n 1, l 3 and p 10.
  std::snprintf(buf, sizeof buf, "{\"ind\":%d,\"itd\":%d,\"n\":%d,\"l\":%d,\"x\":%d,\"z\":%d,\"p\":%d}", ind, itd, n,
                l, x, z, p);
  return buf;
}

// Each item is JSON text stored as a string inside the value array, so it is encoded twice: its
// quotes and backslashes get a backslash here, and a reader has to parse the layout first and then
// each entry. The layout's own ind list is left empty.
inline std::string Layout(int map, const std::vector<std::string>& items) {
  std::string out = "{\"map\":" + std::to_string(map) + ",\"ind\":[],\"value\":[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) out += ",";
    std::string escaped;
    for (char c : items[i]) {
      if (c == '"' || c == '\\') escaped += '\\';
      escaped += c;
    }
    out += "\"" + escaped + "\"";
  }
  return out + "]}";
}

struct Event {
  int id;
  ZVK::EventArgs args;
  // Some tests expect an argument of 0, so a fallback of 0 could pass for a real one; -99999
  // matches none of the expected numbers.
  int Int(std::size_t i) const { return ZVK::EventArgOr<int>(args, i, -99999); }
};

// One frame read back from the peer.
struct Frame {
  uint16_t msgId = 0;
  std::vector<uint8_t> body;
  template <class R>
  R As() const {
    // Nothing here compares msgId with R, so pick the frames by id (see Only) before decoding
    // them.
    return R::GetProto(body);
  }
};

// gtest builds a new object for each test, so the maps and the event list start empty by
// themselves. The managers, the store and the static UserData figures belong to the whole process,
// which is why SetUp and TearDown reset them by hand.
class PlayerData : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::HeadlessConfig cfg;
    cfg.resourcesPath = resourcesPath;
    backend.Init(cfg);
    backend.Frame();

    // The table manager outlives a test. Without this, a lookup could be answered with rows that
    // an earlier test served, and the hook below would not be asked.
    CSVManager::Instance().UnLoadALLTable();
    // A path that was not served gets nullopt; the hook itself never turns to the disk. The lambda
    // holds this, so the token is reset in TearDown while the fixture still exists.
    tableLoader = CSVHelper::loadBytes.Install([this](const std::string& path) -> std::optional<TableBytes> {
      auto it = tables.find(path);
      if (it == tables.end()) return std::nullopt;
      return it->second;
    });
    // The lookup joins path and suffix, so the key "Data/Terrain/30001.json" answers however the
    // caller splits the two.
    textHook = UserData::loadText.Install(
        [this](const std::string& path, const std::string& suffix) -> std::optional<std::string> {
          auto it = texts.find(path + suffix);
          if (it == texts.end()) return std::nullopt;
          return it->second;
        });
    // These are static and would carry over the figures of the previous test.
    UserData::CurVolume = 0;
    UserData::VolumeMax = 0;
    net = &Singleton<NetManager>::EmptyInstance();
    store = &Singleton<UserData>::EmptyInstance();
    engine::LogCapture quiet;
    ServeWorld();
  }

  // The store goes first, while the client, the tables and the backend still work, because its
  // teardown also resets the client's session. The table hook stays until the tables are unloaded,
  // and the backend closes last.
  void TearDown() override {
    store->DoDestory();
    // Removal is by event id, so it takes every listener of a spied id. The spy's delegates hold
    // this and must not outlive the fixture.
    for (auto& [id, key] : spied) ZVK::EventManager::Instance().RemoveAllEventListener(id);
    textHook.Reset();
    net->Shutdown();
    CSVManager::Instance().UnLoadALLTable();
    tableLoader.Reset();
    backend.Shutdown();
  }

  void Serve(const std::string& table, const std::vector<std::string>& columns,
             const std::vector<std::vector<std::string>>& rows) {
    tables["Data/Table/" + table] = CompileTable(table, columns, rows);
    // Dropping the loaded copy makes the next lookup read the new bytes, so a test can serve a
    // table again halfway through. Serving replaces the whole table: rows given earlier are gone,
    // not merged.
    CSVManager::Instance().UnLoadData(table);
  }
  void ServeLayout(int map, const std::vector<std::string>& items) {
    texts["Data/Terrain/" + std::to_string(map) + ".json"] = Layout(map, items);
  }

  // The small world most tests play in.
  void ServeWorld() {
    // Some tests depend on single rows: 1400 carries an 8 and is left out of the used storage,
    // 1300 is not counted as a ware, and 1500 has unlock level 3, which makes it new when level 3
    // is reached.
    Serve("data_info", {"id", "data_type", "shop_itemMaxNum", "data_unlock_level"},
          {{"100", "[]", "0", "0"},        {"101", "[]", "0", "0"},         {"102", "[]", "0", "0"},
           {"103", "[]", "0", "0"},        {"104", "[]", "0", "0"},         {"105", "[]", "0", "0"},
           {"1001", "[30, 3]", "0", "0"},  {"1200", "[30, 4]", "0", "0"},   {"1300", "[9]", "10", "0"},
           {"1400", "[30, 8]", "0", "0"},  {"1500", "[30]", "0", "3"},      {"4203", "[6]", "0", "0"},
           {"4500", "[12]", "0", "0"},     {"5001", "[7]", "0", "0"},       {"5002", "[7]", "0", "0"},
           {"5103", "[19]", "0", "0"},     {"5120", "[20]", "0", "0"},      {"5201", "[15, 10]", "0", "0"},
           {"5019", "[21]", "0", "0"},     {"5020", "[22]", "0", "0"},      {"5301", "[9, 10, 16, 25]", "0", "0"},
           {"5302", "[7, 9, 16]", "0", "0"},  {"5303", "[23]", "0", "0"},      {"5400", "[7]", "0", "9"},
           {"10001", "[11]", "0", "0"},    {"10002", "[11]", "0", "0"},     {"10003", "[11]", "0", "0"},
           {"9201", "[17]", "0", "0"}});
    Serve("item_info", {"id", "store_weight"}, {{"1001", "1"}, {"1200", "2"}, {"1400", "1"}, {"1500", "1"}});
    Serve("role_info", {"id", "own_init", "follow", "map_id"},
          {{"10001", "0", "0", "0"}, {"10002", "0", "1", "30001"}, {"10003", "1", "0", "30001"}});
    // One row per building and level. The capacity tests expect 100 and then 150 from 5001 at
    // levels 10 and 20, and 60 from 5002 at level 10.
    Serve("build_info", {"id", "level", "propertyType", "curProperty"},
          {{"5001", "10", "4", "100"}, {"5001", "20", "4", "150"}, {"5002", "10", "2", "60"},
           {"5002", "20", "2", "80"},  {"5103", "10", "0", ""},    {"5120", "10", "0", ""},
           {"5020", "0", "0", ""},     {"5020", "10", "0", ""}});
    // The exp of a row is the price of leaving that level, while its reward is paid on reaching
    // it. Going from 3 to 4 takes 100 and pays 103_3~1001_10, that is 3 of 103 and 10 of 1001.
    Serve("level_info", {"id", "exp", "reward"},
          {{"1", "20", ""}, {"2", "40", "103_2~102_12"}, {"3", "100", "103_2"}, {"4", "110", "103_3~1001_10"},
           {"5", "160", "103_3"}});
    Serve("editor", {"index", "lockLv"}, {{"0", "30"}});
    Serve("global", {"id", "value"}, {{"80", "200000"}, {"109", "0.9"}});
    Serve("ex_global", {"index", "MinInstanceId"}, {{"0", "100000"}});
    // 30003 has priority 0 and so does not take part in the download; the login tests expect only
    // the other two, in this order.
    Serve("exmap_info", {"id", "priority", "map_unlock_level", "buildable"},
          {{"30001", "10", "1", "1"}, {"30002", "5", "6", "0"}, {"30003", "0", "1", "0"}});
    Serve("area_info", {"map_id", "area_type", "area_id", "active_always"},
          {{"30001", "1", "101", "1"}, {"30001", "2", "102", "1"}, {"30001", "3", "103", "0"},
           {"30002", "1", "201", "1"}, {"30002", "2", "202", "0"}});
    Serve("achieve_info", {"id"}, {{"1001"}, {"1002"}});
    Serve("trade_detail_info", {"level"}, {{"1"}, {"2"}});
    Serve("altar_detail_info", {"level"}, {{"1"}, {"2"}});
    // cost and q run in parallel: 5501 takes 3 of 1001 and 2 of 1200. For 5502 they differ in
    // length, which is the mismatch the product test looks up.
    Serve("product_info", {"id", "cost", "q"}, {{"5501", "[1001, 1200]", "[3, 2]"}, {"5502", "[1001]", "[1, 2]"}});
    Serve("resource_info", {"id", "divisionItems"}, {{"4203", "[]"}});
    Serve("event_info", {"id"}, {});

    // Tests address placed items by these instance ids, for example 100003 for the storehouse and
    // 100006 for an item that an account has deleted. Changing an id or a position here means
    // changing the tests that repeat it.
    ServeLayout(30001, {Item(100001, 10001, 16, 14, 1, 3), Item(100002, 10002, 18, 14, 1, 3),
                        Item(100003, 5001, 6, 22), Item(100004, 5002, 10, 22), Item(100005, 5201, 8, 12),
                        Item(100006, 4203, 20, 12), Item(100007, 5301, 16, 18), Item(100008, 10003, 20, 5, 1, 3)});
    ServeLayout(30002, {Item(101001, 10001, 12, 6, 1, 3), Item(101002, 4203, 5, 4)});
  }

  // ---- events

  void Spy(std::initializer_list<int> ids) {
    // Only events raised after this call are recorded, so a test has to spy before it acts.
    for (int id : ids) {
      spied.emplace(id, id);
      ZVK::EventManager::Instance().AddEventListener(
          id, ZVK::EventManager::EventDelegate::Keyed(this, static_cast<std::uintptr_t>(id),
                                                      [this, id](const ZVK::EventArgs& a) { events.push_back({id, a}); }));
    }
  }
  std::vector<Event> Events(int id) const {
    std::vector<Event> out;
    for (const auto& e : events)
      if (e.id == id) out.push_back(e);
    return out;
  }
  std::vector<int> EventIds() const {
    std::vector<int> out;
    for (const auto& e : events) out.push_back(e.id);
    return out;
  }

  // ---- uploads

  void ConnectPeer() {
    // A failed ASSERT in this helper leaves only the helper; the calling test runs on unless it
    // checks for a fatal failure itself.
    net->Connect("127.0.0.1", peer.port());
    ASSERT_TRUE(net->IsConnected());
    ASSERT_TRUE(peer.Accept());
  }

  // The header has 18 bytes: the length in bytes 0 to 3 and the message id in bytes 16 and 17,
  // both copied in host byte order. The length includes the header, so 30 means a body of 12 bytes
  // and 18 means none. A timeout gives nullopt, and so does a body that does not arrive in full.
  std::optional<Frame> ReadFrame(int timeoutMs) {
    auto header = peer.Read(18, timeoutMs);
    if (!header) return std::nullopt;
    int32_t len = 0;
    std::memcpy(&len, header->data(), 4);
    Frame f;
    std::memcpy(&f.msgId, header->data() + 16, 2);
    if (len > 18) {
      auto body = peer.Read(static_cast<size_t>(len - 18), 2000);
      if (!body) return std::nullopt;
      f.body = std::move(*body);
    }
    return f;
  }

  // Every frame the peer gets until it has been quiet for a moment.
  std::vector<Frame> Uploads(int quietMs = 300) {
    // The first frame may take 1500 ms, and each later one only quietMs. A test that expects no
    // upload at all therefore waits the full 1500 ms.
    std::vector<Frame> out;
    while (auto f = ReadFrame(out.empty() ? 1500 : quietMs)) out.push_back(std::move(*f));
    return out;
  }

  static std::vector<Frame> Only(const std::vector<Frame>& frames, uint16_t msgId) {
    std::vector<Frame> out;
    for (const auto& f : frames)
      if (f.msgId == msgId) out.push_back(f);
    return out;
  }

  // ---- the login

  void FirstLogin() {
    // The flag is set before both calls so that they see a first login. A test of a returning
    // account sets it to false and makes the calls itself.
    net->isFirstLogin = true;
    store->InitData();
    store->DoInit();
  }

  // SetUp reads this once, so a derived fixture has to fill it in before it calls
  // PlayerData::SetUp.
  std::filesystem::path resourcesPath;  // the built-in resources folder; empty: a fresh one
  engine::HeadlessBackend backend;
  UserData* store = nullptr;
  NetManager* net = nullptr;
  FakeServer peer;
  std::map<std::string, std::vector<std::uint8_t>> tables;
  std::map<std::string, std::string> texts;
  std::vector<Event> events;
  std::multimap<int, int> spied;
  // Members are destroyed in reverse order, so declaring the tokens after the maps means they go
  // before the data their hooks read.
  engine::HookToken tableLoader;
  engine::HookToken textHook;
};

}  // namespace pdtest
