// Detail flags and the end-of-frame upload: every kind of saved data is
// queued per key (last value wins) and sent as one save message per kind at
// the end of the frame, per map for placed and deleted items.
#include <algorithm>

#include "framework/core/TimeUtil.h"
#include "framework/utils/NumberText.h"
#include "net/client/NetManager.h"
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

// Each flush takes its pending map first, so whatever the send path queues
// while it runs starts a fresh routine for the next frame.
void UserData::FlushBase() {
  tempBaseDataCor = {};
  auto pending = std::move(tempBaseData);
  tempBaseData.clear();
  if (!pending.empty()) NetManager::Instance().SendBaseData(pending);
}

void UserData::FlushDetail() {
  tempDetailDataCor = {};
  auto pending = std::move(tempDetailData);
  tempDetailData.clear();
  if (!pending.empty()) NetManager::Instance().SendDetailData(pending);
}

void UserData::FlushItem() {
  tempItemDataCor = {};
  auto pending = std::move(tempItemData);
  tempItemData.clear();
  if (!pending.empty()) NetManager::Instance().SendItemData(pending);
}

void UserData::FlushTask() {
  tempTaskDataCor = {};
  auto pending = std::move(tempTaskData);
  tempTaskData.clear();
  if (!pending.empty()) NetManager::Instance().SendTaskData(pending);
}

void UserData::FlushScene() {
  tempSceneDataCor = {};
  auto pending = std::move(tempSceneData);
  tempSceneData.clear();
  for (const auto& [map_id, items] : pending)
    if (!items.empty()) NetManager::Instance().SendSceneData(map_id, items);
}

void UserData::FlushDelect() {
  tempDelectDataCor = {};
  auto pending = std::move(tempDelectData);
  tempDelectData.clear();
  for (const auto& [map_id, ids] : pending)
    if (!ids.empty()) NetManager::Instance().SendDeleteData(map_id, ids);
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
