// Detail flags and the end-of-frame upload: every kind of saved data is
// queued per key (last value wins) and sent as one save message per kind at
// the end of the frame, per map for placed and deleted items.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/TimeUtil.h"
#include "framework/utils/NumberText.h"
#include "engine/device/Log.h"
#include "net/client/NetManager.h"
#include "net/protocol/Proto.h"
#include "net/protocol/Wire.h"
#include "playerdata/store/SaveTool.h"
#include "playerdata/store/StoreInternal.h"
#include "playerdata/store/UserData.h"

using namespace playerdata::internal;

std::optional<std::string> UserData::GetDetailJson(const std::string& id) const {
  if (DetailData.empty() || id.empty()) return std::nullopt;
  const std::string* v = DetailData.find(id);
  if (!v) return std::nullopt;
  return *v;
}

bool UserData::SetDetailJson(const std::string& id, const std::string& json, bool send_msg) {
  if (id.empty()) return false;
  DetailData.Set(id, json);
  if (send_msg) SendDetailData(id, json);
  SaveTool::Instance().Save();
  return true;
}

double UserData::GetPowerRecovryStartTime() const {
  auto text = GetDetailJson("101_recovry");
  if (!text || text->empty()) return 0;
  return ZVK::NumberText::ParseDouble(*text).value_or(0);
}

void UserData::RefreshPowerRecovryStartTime() {
  SetDetailJson("101_recovry", playerdata::DoubleText(ZVK::TimeUtil::timestemp()), true);
}

// ---------------------------------------------------------------- queueing

void UserData::SendBaseData(int id, int value) {
  tempBaseData.Set(id, value);
  if (!Pending(tempBaseDataCor)) tempBaseDataCor = EndOfFrame([this] { FlushBase(); });
}

void UserData::SendDetailData(const std::string& id, const std::string& value) {
  tempDetailData.Set(id, value);
  if (!Pending(tempDetailDataCor)) tempDetailDataCor = EndOfFrame([this] { FlushDetail(); });
}

void UserData::SendItemData(int id, const std::string& value) {
  tempItemData.Set(id, value);
  if (!Pending(tempItemDataCor)) tempItemDataCor = EndOfFrame([this] { FlushItem(); });
}

void UserData::SendTaskData(int id, const std::string& value) {
  tempTaskData.Set(id, value);
  if (!Pending(tempTaskDataCor)) tempTaskDataCor = EndOfFrame([this] { FlushTask(); });
}

void UserData::SendSceneData(int _id, int _ind, const std::string& _value) {
  tempSceneData[_id].Set(_ind, _value);
  if (!Pending(tempSceneDataCor)) tempSceneDataCor = EndOfFrame([this] { FlushScene(); });
}

void UserData::SendSceneData(bool aor, int id, const ::ItemData& itemData) {
  if (!itemData.CheckCanSave(Level())) return;
  if (!aor) {
    SendSceneData(id, itemData.ind, std::string());
    return;
  }
  auto text = itemData.ToJson();
  if (!text) {
    engine::Debug::LogError("SendSceneData: item " + std::to_string(itemData.ind) + " cannot be written");
    return;
  }
  SendSceneData(id, itemData.ind, *text);
}

void UserData::SendDelectData(int map_id, int id) {
  std::vector<int>& ids = tempDelectData[map_id];
  if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  if (!Pending(tempDelectDataCor)) tempDelectDataCor = EndOfFrame([this] { FlushDelect(); });
}

// ---------------------------------------------------------------- flushes

namespace {

std::string KeyText(int k) { return std::to_string(k); }
std::string KeyText(const std::string& k) { return "\"" + k + "\""; }
template <class K, class V>
std::string KeyText(const std::pair<K, V>& row) {
  return KeyText(row.first);
}

// Sends the rows of one kind in as few messages as the frame limit allows.
// A row that cannot go at all (a text over the protocol's 65535 bytes, or
// one row over the whole frame) is left out with a log line: refusing the
// whole message would lose every other change of the kind, whose pending
// map is already empty. `fixedBody` is what the body holds besides its rows.
template <class Row, class Send>
void SendInBatches(const char* kind, std::vector<Row> rows, size_t fixedBody, Send send) {
  const size_t room = static_cast<size_t>(net::kMaxFrameLength - net::kHeaderSize) - fixedBody;
  std::vector<Row> batch;
  size_t bytes = 0;
  for (Row& row : rows) {
    net::WireSizer z;
    z(row);
    if (!z.ok() || z.size > room) {
      engine::Debug::LogError(std::string("Upload of ") + kind + " data: entry " + KeyText(row) +
                              (z.stringTooLong ? " holds a text over 65535 bytes" : " is larger than a whole frame") +
                              " (" + std::to_string(z.size) + " bytes) and is left out");
      continue;
    }
    if (bytes + z.size > room) {
      send(batch);
      batch.clear();
      bytes = 0;
    }
    bytes += z.size;
    batch.push_back(std::move(row));
  }
  if (!batch.empty()) send(batch);
}

template <class K, class V, class Map>
std::vector<std::pair<K, V>> Rows(const Map& m) {
  std::vector<std::pair<K, V>> rows;
  rows.reserve(m.size());
  for (const auto& [k, v] : m) rows.emplace_back(k, v);
  return rows;
}

constexpr size_t kCountBytes = 4;         // the table's entry count
constexpr size_t kMapAndCountBytes = 8;   // map id and entry count

}  // namespace

// Each flush takes its pending map first, so whatever the send path queues
// while it runs starts a fresh routine for the next frame.
void UserData::FlushBase() {
  tempBaseDataCor = {};
  auto pending = std::move(tempBaseData);
  tempBaseData.clear();
  if (pending.empty()) return;
  SendInBatches("base", Rows<int32_t, int32_t>(pending), kCountBytes,
                [](const IntIntTable& t) { NetManager::Instance().SendBaseData(t); });
}

void UserData::FlushDetail() {
  tempDetailDataCor = {};
  auto pending = std::move(tempDetailData);
  tempDetailData.clear();
  if (pending.empty()) return;
  SendInBatches("detail", Rows<std::string, std::string>(pending), kCountBytes,
                [](const StrStrTable& t) { NetManager::Instance().SendDetailData(t); });
}

void UserData::FlushItem() {
  tempItemDataCor = {};
  auto pending = std::move(tempItemData);
  tempItemData.clear();
  if (pending.empty()) return;
  SendInBatches("item", Rows<int32_t, std::string>(pending), kCountBytes,
                [](const IntStrTable& t) { NetManager::Instance().SendItemData(t); });
}

void UserData::FlushTask() {
  tempTaskDataCor = {};
  auto pending = std::move(tempTaskData);
  tempTaskData.clear();
  if (pending.empty()) return;
  SendInBatches("task", Rows<int32_t, std::string>(pending), kCountBytes,
                [](const IntStrTable& t) { NetManager::Instance().SendTaskData(t); });
}

void UserData::FlushScene() {
  tempSceneDataCor = {};
  auto pending = std::move(tempSceneData);
  tempSceneData.clear();
  for (const auto& [map_id, items] : pending) {
    if (items.empty()) continue;
    const int32_t map = map_id;
    SendInBatches("scene", Rows<int32_t, std::string>(items), kMapAndCountBytes,
                  [map](const IntStrTable& t) { NetManager::Instance().SendSceneData(map, t); });
  }
}

void UserData::FlushDelect() {
  tempDelectDataCor = {};
  auto pending = std::move(tempDelectData);
  tempDelectData.clear();
  for (const auto& [map_id, ids] : pending) {
    if (ids.empty()) continue;
    const int32_t map = map_id;
    SendInBatches("delete", std::vector<int32_t>(ids.begin(), ids.end()), kMapAndCountBytes,
                  [map](const std::vector<int32_t>& t) { NetManager::Instance().SendDeleteData(map, t); });
  }
}

void UserData::FlushPendingUploads() {
  Stop(tempBaseDataCor);
  Stop(tempDetailDataCor);
  Stop(tempItemDataCor);
  Stop(tempTaskDataCor);
  Stop(tempSceneDataCor);
  Stop(tempDelectDataCor);
  FlushBase();
  FlushDetail();
  FlushItem();
  FlushTask();
  FlushScene();
  FlushDelect();
}

void UserData::NetInit() {
  Stop(tempBaseDataCor);
  Stop(tempDetailDataCor);
  Stop(tempItemDataCor);
  Stop(tempTaskDataCor);
  Stop(tempSceneDataCor);
  Stop(tempDelectDataCor);
  tempBaseData.clear();
  tempDetailData.clear();
  tempItemData.clear();
  tempTaskData.clear();
  tempSceneData.clear();
  tempDelectData.clear();
}
