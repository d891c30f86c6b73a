// The building record store: one text per record in the record map (as on
// the server) and one parsed cache per record kind.
#include "engine/device/Log.h"
#include "playerdata/store/SaveTool.h"
#include "playerdata/store/UserData.h"

// Decides under which number a building's record is filed. Items that pass CheckCanReStore use
// their itd, so items with the same itd share one record; the others use their ind and have a
// record of their own. Saving and reading both go through this method and must keep doing so, or a
// saved record would not be found again.
int UserData::GetRecordKey(const ::ItemData& itemData) {
  return itemData.CheckCanReStore() ? itemData.itd : itemData.ind;
}

bool UserData::SetRecordText(int key, const std::string& json, bool send_msg) {
  // Inside the class the name ItemData is the record map, which is why the item type is written
  // ::ItemData in this code. The map is updated before the message and the save, so both follow
  // the new text.
  ItemData.Set(key, json);
  if (send_msg) SendItemData(key, json);
  SaveTool::Instance().Save();
  // There is no failing path here; the result is true whether or not a message was sent.
  return true;
}

template <class Json, class Dic>
void UserData::SaveRecord(const ::ItemData& itemData, const Json& json, Dic& dic, bool send_msg) {
  const int key = GetRecordKey(itemData);
  // The text is made before anything is stored. If the record cannot be written, the cache, the
  // record map and the server all keep what they had.
  auto text = json.ToJson();
  if (!text) {
    engine::Debug::LogError("building record of " + std::to_string(key) + " cannot be written; not saved");
    return;
  }
  // The cache gets the parsed record and the map gets its text under the same key, which keeps the
  // two forms in step.
  dic[key] = json;
  SetRecordText(key, *text, send_msg);
}

template <class Json, class Dic>
bool UserData::GetRecord(const ::ItemData& itemData, Json& json, Dic& dic, Json fresh) {
  // The caller's object is always filled, first with the default and then with the cached record
  // if there is one, so it can be used whatever the result is.
  json = fresh;
  const int key = GetRecordKey(itemData);
  // Only the parsed cache is searched, not the texts in the record map. Stored records must
  // therefore be loaded before the first read, because a miss saves the default over the text
  // under that key.
  if (auto it = dic.find(key); it != dic.end()) {
    json = it->second;
    return true;
  }
  // A miss creates the record and sends it to the server. The first read of a new building returns
  // false, and the next returns true once the default has been saved.
  SaveRecord(itemData, fresh, dic, true);
  return false;
}

template <class Json, class Dic>
bool UserData::LoadRecord(int key, const std::string& text, Dic& dic) {
  // An empty text means no record and is turned down without a log entry, unlike a text that
  // cannot be parsed.
  if (text.empty()) return false;
  std::string why;
  auto rec = Json::FromJson(text, &why);
  if (!rec) {
    const std::string kind = Json::kKind;
    engine::Debug::LogError((kind.empty() ? std::string("record") : kind) + " " + std::to_string(key) +
                            " cannot be read: " + why);
    return false;
  }
  // The first record loaded for a key wins and later ones are dropped, yet the result is true
  // because the key does have a record. Parsing comes first, so an unreadable duplicate still
  // returns false.
  if (dic.count(key)) {
    if constexpr (std::is_same_v<Json, FarmlandJson>) engine::Debug::LogError("FarmlandJson Repeat? " + std::to_string(key));
    return true;
  }
  dic.emplace(key, std::move(*rec));
  return true;
}

// ---- building

void UserData::SaveBuildData(const ::ItemData& itemData, const BuildJson& _json, bool send_msg) {
  SaveRecord(itemData, _json, BuildJsonDic, send_msg);
}
bool UserData::SetBuildJson(int _instanceId, const std::string& json, bool send_msg) {
  // Stores only the text under the given key; the parsed cache is not touched. SaveBuildData is
  // the path that updates both.
  return SetRecordText(_instanceId, json, send_msg);
}
bool UserData::GetBuildJson(const ::ItemData& itemData, BuildJson& json) {
  return GetRecord(itemData, json, BuildJsonDic, BuildJson(itemData.itd));
}
bool UserData::LoadBuildJson(int _instanceId, const std::string& json) {
  // The record type appears in no argument, so it has to be named in the call; the loaders of the
  // other kinds do the same.
  return LoadRecord<BuildJson>(_instanceId, json, BuildJsonDic);
}

// ---- producer

void UserData::SaveProductorData(const ::ItemData& itemData, const ProductorJson& _json, bool send_msg) {
  SaveRecord(itemData, _json, ProductorJsonDic, send_msg);
}
bool UserData::SetProductorJson(int _instanceId, const std::string& json, bool send_msg) {
  return SetRecordText(_instanceId, json, send_msg);
}
bool UserData::GetProductorJson(const ::ItemData& itemData, ProductorJson& json) {
  // The default is built from the itd, not from the record key, because the two differ for items
  // filed by ind.
  return GetRecord(itemData, json, ProductorJsonDic, ProductorJson(itemData.itd));
}
bool UserData::LoadProductorJson(int _instanceId, const std::string& json) {
  return LoadRecord<ProductorJson>(_instanceId, json, ProductorJsonDic);
}

// ---- canteen

void UserData::SaveCanteenData(const ::ItemData& itemData, const CanteenJson& _json, bool send_msg) {
  SaveRecord(itemData, _json, CanteenJsonDic, send_msg);
}
bool UserData::SetCanteenJson(int _instanceId, const std::string& json, bool send_msg) {
  return SetRecordText(_instanceId, json, send_msg);
}
// A canteen without a record starts like a new one (its lowest level), the
// same default the first login gives it, so its table rows are found.
bool UserData::GetCanteenJson(const ::ItemData& itemData, CanteenJson& json) {
  return GetRecord(itemData, json, CanteenJsonDic, CanteenJson(itemData.itd));
}
bool UserData::LoadCanteenJson(int _instanceId, const std::string& json) {
  return LoadRecord<CanteenJson>(_instanceId, json, CanteenJsonDic);
}

// ---- farm field

void UserData::SaveFarmlandData(const ::ItemData& itemData, const FarmlandJson& _json, bool send_msg) {
  SaveRecord(itemData, _json, FarmlandJsonDic, send_msg);
}
bool UserData::SetFarmlandJson(int _instanceId, const std::string& json, bool send_msg) {
  return SetRecordText(_instanceId, json, send_msg);
}
bool UserData::GetFarmlandJson(const ::ItemData& itemData, FarmlandJson& json) {
  // Unlike the other kinds, the default is built from the record key. A field with itd 12 and ind
  // 900 that is filed by ind starts as FarmlandJson(900), where a building would start as
  // BuildJson(12).
  return GetRecord(itemData, json, FarmlandJsonDic, FarmlandJson(GetRecordKey(itemData)));
}
bool UserData::LoadFarmlandJson(int _instanceId, const std::string& json) {
  return LoadRecord<FarmlandJson>(_instanceId, json, FarmlandJsonDic);
}

// ---- ship trade

void UserData::SaveTradeData(const ::ItemData& itemData, const TradeJson& _json, bool send_msg) {
  SaveRecord(itemData, _json, TradeJsonDic, send_msg);
}
bool UserData::SetTradeJson(int _instanceId, const std::string& json, bool send_msg) {
  return SetRecordText(_instanceId, json, send_msg);
}
bool UserData::GetTradeJson(const ::ItemData& itemData, TradeJson& json) {
  // The default goes through GetRecord, so merely reading the trade of a ship without a record
  // also stores and sends one.
  return GetRecord(itemData, json, TradeJsonDic, TradeJson(itemData.itd));
}
bool UserData::LoadTradeJson(int _instanceId, const std::string& json) {
  return LoadRecord<TradeJson>(_instanceId, json, TradeJsonDic);
}

// ---- altar

void UserData::SaveAltarData(const ::ItemData& itemData, const AltarJson& _json, bool send_msg) {
  SaveRecord(itemData, _json, AltarJsonDic, send_msg);
}
bool UserData::SetAltarJson(int _instanceId, const std::string& json, bool send_msg) {
  return SetRecordText(_instanceId, json, send_msg);
}
bool UserData::GetAltarJson(const ::ItemData& itemData, AltarJson& json) {
  // Returns false when the altar had no cached record, which lets a caller tell a new altar from
  // one already known.
  return GetRecord(itemData, json, AltarJsonDic, AltarJson(itemData.itd));
}
bool UserData::LoadAltarJson(int _instanceId, const std::string& json) {
  return LoadRecord<AltarJson>(_instanceId, json, AltarJsonDic);
}

// ---- plain texts

std::optional<std::string> UserData::GetJson(int _instanceId) const {
  if (ItemData.empty()) return std::nullopt;
  // Reads the raw text of whatever kind is filed under the number. No record gives nullopt, so it
  // stays distinct from a record whose text is empty.
  const std::string* text = ItemData.find(_instanceId);
  if (!text) return std::nullopt;
  return *text;
}

// Animals have no parsed cache here: the text is the record. It is filed under the id the caller
// passes, without GetRecordKey, and is always sent to the server.
void UserData::SaveAnimalData(int _instanceId, const std::string& json) {
  ItemData.Set(_instanceId, json);
  SendItemData(_instanceId, json);
  SaveTool::Instance().Save();
}

std::optional<std::string> UserData::GetAnimalData(int _instanceId) const { return GetJson(_instanceId); }
