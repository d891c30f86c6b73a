#pragma once
// The player data store: the player's values by id, detail flags, building
// records, task records and per-map placed items, the setters every change
// goes through, the end-of-frame upload of each changed kind, the intake of
// the download at login, the first-login defaults and the teardown at logout.
// Also the local settings file, which belongs to the program, not to a player.
//
// Main thread only. The accessors of the single instance are static where
// the game reads them without an instance (Level, Diam, ...).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tables/CSVManager.h"
#include "engine/core/Hook.h"
#include "engine/math/Vector2.h"
#include "engine/routine/Routine.h"
#include "framework/Singleton.h"
#include "framework/core/EventManager.h"
#include "framework/core/InsertionMap.h"
#include "net/protocol/SaveDataMessages.h"
#include "playerdata/records/BuildRecords.h"
#include "playerdata/store/CredentialStore.h"
#include "playerdata/store/GameSettingData.h"
#include "playerdata/store/ItemData.h"

class CSVEvent_info;
class CSVTask_process;
struct Save;

// How the store tells the main screen which counter changed.
enum class eRewardType : std::int32_t { Item = 0, Exp = 1, Energy = 2, Diamond = 3 };

// Task-chain state that lives on the store but belongs to the quests.
struct ProcessInfo;
struct ProcessJson;
class CSVTask_info;

using ItemDict = InsertionMap<int, ItemDataPtr>;

class UserData : public Singleton<UserData> {
 public:
  UserData();
  ~UserData();
  UserData(const UserData&) = delete;
  UserData& operator=(const UserData&) = delete;

  // ================= values (player values by id) =================
  static constexpr int kLevel = 100, kExp = 101, kPower = 102, kDiam = 103, kVolume = 104, kPowerMax = 105;

  // id -> value; an absent id reads 0.
  InsertionMap<int, int> BaseData;
  engine::RoutineHandle saveIntervalCor;

  int GetValue(int id) const;
  static int Level() { return Instance().GetValue(kLevel); }
  static int Exp() { return Instance().GetValue(kExp); }
  static int Power() { return Instance().GetValue(kPower); }
  static int Diam() { return Instance().GetValue(kDiam); }
  static int Volume() { return Instance().GetValue(kVolume); }
  static void SetVolume(int value) { Instance().SetValue(kVolume, value, true); }
  static int PowerMax() { return Instance().GetValue(kPowerMax); }
  static void SetPowerMax(int value) { Instance().SetValue(kPowerMax, value, true); }
  static bool isRightHandLayout() { return true; }

  // The one setter: stores, raises the task events for item ids, queues the
  // upload when asked, and schedules one follow-up at the end of the frame.
  // Map resources (data type 6) are never stored.
  void SetValue(int id, int value, bool send_save_msg);
  // Subtracts, never below 0; uploads; menu events.
  void ReduceValue(int _id, int count);
  // Adds 1 / count unless the item's shop cap would be passed.
  void PlusValue(int _id);
  bool PlusValue(int _id, int count);

  // ================= costs, rewards, storage, level-up =================
  static int CurVolume;  // storage in use
  static int VolumeMax;  // storage capacity
  std::vector<int> leads, toolmans, roles;

  // Pays the whole cost or nothing. False for no dictionary, a shortage, or
  // an amount below 0 (a broken table row).
  bool SetCostValue(const std::optional<IntDict>& cost_dic);
  bool CheckEnoughValue(int productID);
  bool SetRewardValue(const std::optional<IntDict>& _reward);
  void SetRewardValue(int reward_id, int reward_num);
  int RefreshCurVolume();
  void RefreshUserVolume(const ZVK::EventArgs& args = {});
  bool CheckVolumeIsFull(int itemID, int value);
  bool CheckVolumeNearFull();
  void RefreshUserPowerMax(const ZVK::EventArgs& args = {});
  int GetNextLevelExp();
  // At most one level per call. The level's reward is credited (the popup
  // only shows it).
  void RefreshExp();
  void CheckNewItems();
  void RefreshRoleData();

  // ================= detail flags and the upload =================
  InsertionMap<std::string, std::string> DetailData;

  InsertionMap<int, int> tempBaseData;
  InsertionMap<std::string, std::string> tempDetailData;
  InsertionMap<int, std::string> tempItemData;
  InsertionMap<int, std::string> tempTaskData;
  InsertionMap<int, InsertionMap<int, std::string>> tempSceneData;
  InsertionMap<int, std::vector<int>> tempDelectData;
  engine::RoutineHandle tempBaseDataCor, tempDetailDataCor, tempItemDataCor, tempTaskDataCor, tempSceneDataCor,
      tempDelectDataCor;

  std::optional<std::string> GetDetailJson(const std::string& id) const;
  bool SetDetailJson(const std::string& id, const std::string& json, bool send_msg);
  double GetPowerRecovryStartTime() const;
  void RefreshPowerRecovryStartTime();

  void SendBaseData(int id, int value);
  void SendDetailData(const std::string& id, const std::string& value);
  void SendItemData(int id, const std::string& value);
  void SendTaskData(int id, const std::string& value);
  void SendSceneData(int _id, int _ind, const std::string& _value);
  // A placed item's state (aor true) or its removal (false), when it may be saved.
  void SendSceneData(bool aor, int id, const ::ItemData& itemData);
  void SendDelectData(int map_id, int id);
  // Drops everything pending; nothing queued before is ever sent.
  void NetInit();
  // Sends every pending kind now rather than at the end of the frame: for
  // the log-out (while the connection is still open) and for quit, after
  // which no frame ends.
  void FlushPendingUploads();

  // ================= login intake and teardown =================
  InsertionMap<int, std::string> ItemData;  // building records by key, as on the server
  InsertionMap<int, std::string> TaskData;  // task-chain records by chain id
  InsertionMap<int, ::SceneData> SceneData;  // per map, the scene lists
  InsertionMap<int, std::vector<int>> DelectDataDic;  // per map, removed layout ids
  std::vector<int> DelectData;                        // all removed layout ids, each once
  bool isInit = false;

  void ProcessBaseDataData(const IntIntTable& tempBaseData);
  void ProcessDetailData(const StrStrTable& tempBaseData);
  void ProcessItemDataData(const IntStrTable& tempBaseData);
  void ProcessTaskDataData(const IntStrTable& tempBaseData);
  // Records the map even for an empty reply, so the download moves on.
  void ProcessSceneData(int map_id, const IntStrTable& tempBaseData);
  void ProcessDelectData(int map_id, const std::vector<int32_t>& tempDelectData);

  // Empties every player record, listener, pending upload and cache, and the
  // network client's session (logged-in flag, chat and friend lists). Safe to
  // call any number of times.
  void DoDestory();
  void Reset();
  void LoadBase(int level, int diam);
  void LoadUser(const Save& save);
  void LoadScene(const ::SceneData& record);

  // ================= initialisation =================
  InsertionMap<int, ItemDict> SceneDataDic;
  ItemDict ItemDataDic;
  std::vector<ItemDataPtr> ItemDataList;
  InsertionMap<int, int> ItemDataIdDic;   // instance id -> item id
  InsertionMap<int, int> ItemDataNumDic;  // item id -> placed count
  InsertionMap<int, ItemDict> OriginalSceneData;
  ItemDict OriginalItemData;
  InsertionMap<int, InsertionMap<int, int>> OriginalItemDataNum;
  InsertionMap<int, std::shared_ptr<const CSVEvent_info>> EventActivelyDic;
  InsertionMap<int, std::string> MissionJsonDic;
  InsertionMap<int, std::string> AchieveJsonDic;
  int CurSendPowerCount = 0;

  void InitData();
  void DoInit();

  // ================= building records =================
  std::map<int, BuildJson> BuildJsonDic;
  std::map<int, ProductorJson> ProductorJsonDic;
  std::map<int, CanteenJson> CanteenJsonDic;
  std::map<int, FarmlandJson> FarmlandJsonDic;
  std::map<int, TradeJson> TradeJsonDic;
  std::map<int, AltarJson> AltarJsonDic;

  // The record key of a placed item: its item id for data type 16, else its instance id.
  static int GetRecordKey(const ::ItemData& itemData);

  void SaveBuildData(const ::ItemData& itemData, const BuildJson& _json, bool send_msg);
  bool SetBuildJson(int _instanceId, const std::string& json, bool send_msg);
  bool GetBuildJson(const ::ItemData& itemData, BuildJson& json);
  bool LoadBuildJson(int _instanceId, const std::string& json);

  void SaveProductorData(const ::ItemData& itemData, const ProductorJson& _json, bool send_msg);
  bool SetProductorJson(int _instanceId, const std::string& json, bool send_msg);
  bool GetProductorJson(const ::ItemData& itemData, ProductorJson& json);
  bool LoadProductorJson(int _instanceId, const std::string& json);

  void SaveCanteenData(const ::ItemData& itemData, const CanteenJson& _json, bool send_msg);
  bool SetCanteenJson(int _instanceId, const std::string& json, bool send_msg);
  bool GetCanteenJson(const ::ItemData& itemData, CanteenJson& json);
  bool LoadCanteenJson(int _instanceId, const std::string& json);

  void SaveFarmlandData(const ::ItemData& itemData, const FarmlandJson& _json, bool send_msg);
  bool SetFarmlandJson(int _instanceId, const std::string& json, bool send_msg);
  bool GetFarmlandJson(const ::ItemData& itemData, FarmlandJson& json);
  bool LoadFarmlandJson(int _instanceId, const std::string& json);

  void SaveTradeData(const ::ItemData& itemData, const TradeJson& _json, bool send_msg);
  bool SetTradeJson(int _instanceId, const std::string& json, bool send_msg);
  bool GetTradeJson(const ::ItemData& itemData, TradeJson& json);
  bool LoadTradeJson(int _instanceId, const std::string& json);

  void SaveAltarData(const ::ItemData& itemData, const AltarJson& _json, bool send_msg);
  bool SetAltarJson(int _instanceId, const std::string& json, bool send_msg);
  bool GetAltarJson(const ::ItemData& itemData, AltarJson& json);
  bool LoadAltarJson(int _instanceId, const std::string& json);

  std::optional<std::string> GetJson(int _instanceId) const;
  void SaveAnimalData(int _instanceId, const std::string& json);
  std::optional<std::string> GetAnimalData(int _instanceId) const;

  // ================= per-map scene data =================
  int curMaxInstanceId = 0;
  int MinInstanceId = 0;
  int CurMapId = -1;
  engine::RoutineHandle frameSceneSaveCor, frameAllSceneSaveCor;
  // Per map, the items its scene list was last written from (same order), so
  // that a walker's step rewrites one entry, not the whole map.
  struct SceneListSource {
    int level = -1;
    const void* list = nullptr;  // the scene list's storage when written: another list means a full write
    std::vector<::ItemData> items;
  };
  InsertionMap<int, SceneListSource> sceneListSources;

  // The starting layout "Data/Terrain/<map>.json"; empty when missing or unreadable.
  std::vector<ItemDataPtr> LoadOriginMapEditor(int map_id);
  ItemDataPtr AddOrUpdateItemData(bool add_scene_num, bool add_base_value, int itemId, int instanceId, int num,
                                  int layer, int posX, int posZ, int progress, bool apply_data);
  ItemDataPtr AddOrUpdateItemData(bool add_scene_num, bool add_base_value, const ItemDataPtr& itemData,
                                  bool apply_data);
  void RemoveItemData(bool add_scene_num, bool add_base_value, const ItemDataPtr& itemData);
  void RemoveItemDataGlobal(int map_id, bool add_scene_num, bool add_base_value, const ItemDataPtr& itemData);
  // Never hands out an id twice while the program runs.
  int GetInstanceId();
  bool AddInstanceId(int instance_id);
  void SaveSceneData();
  // Brings the map's scene list up to date; only items changed since the last
  // call are written again.
  bool SaveSceneData(int map_id);
  int GetItemDataNumInScene(int id) const;
  bool CheckInOriginalScene(int ind) const;
  // A starting-layout item the player put away into storage: its removal is
  // recorded whatever its data types, or the layout would bring it back onto
  // the map (beside the stored one) at the next login. Once per id.
  void RecordStoredLayoutItem(int map_id, int ind);
  int GetOriginalItemDataNum(int map_id, int itd) const;
  // The next active map whose scene data / delete list has not been answered; -1 when none.
  int GetAllActiveMapIdWithSceneData();
  int GetAllActiveMapIdWithDelectData();

  // ================= maps, areas, camera, free props =================
  std::vector<int> curMapAreaId, curMapUnLockAreaId, curMapUnLockAreaType;
  int active_map_count = 0;
  std::optional<InsertionMap<int, int>> SpecialFreePropsDict;  // free shop props (value 1); none before DoInit

  int GetCurStayMapId();
  void SetCurStayMapId(int mapId);
  ItemDict* SetCurSceneData(int cur_map_id);
  int GetAllActiveMapCount();
  bool CheckCurMapBuildAble();
  void RefreshCurMapArea();
  void AddCurMapArea(int area_id);
  bool CheckCurAreaId(int area_id) const;
  bool CheckCurMapArea(int area_id) const;
  bool CheckCurAreaType(int type) const;
  std::vector<int>& GetCurMapUnLockAreaId() { return curMapUnLockAreaId; }
  std::vector<int>& GetCurMapUnLockAreaType() { return curMapUnLockAreaType; }
  void SetCameraLastPos(engine::Vector2 position);
  engine::Vector2 GetCameraLastPos(int map_id) const;
  bool CheckPropIsFree(int id) const;
  void AddFreeProp(int id);
  void RemoveFreeProp(int id);
  void SaveSpecialFreePropsDict();
  void SaveRandomItemData(int areaId, int itemId, const std::string& text);
  template <class R>
  void SaveRandomItemData(const R& data) {
    SaveRandomItemData(data.AreaID, data.ItemID, data.DataToString());
  }
  std::optional<std::string> GetRandomItemData(const std::string& key) const;
  bool CheckEventActive(int id) const;
  std::vector<int>& GetLeadsList() { return leads; }
  std::vector<int>& GetToolMansList() { return toolmans; }
  std::vector<int>& GetRolesList() { return roles; }
  int DelectMapRole(int itd);

  // ================= progress and social records =================
  bool CheckIsNewItem(int itemid) const;
  bool RemoveIsNewItem(int itemid);
  bool AddGetTrophyAward(int trophyAwardID);
  void ChangeGetTrophyAwardState(int trophyAwardID);
  bool CheckAlreadyGetTrophyAward(int trophyAwardID) const;
  void SetMissionJson(int id, const std::string& json);
  void SaveMissionJson();
  void SetAchieveJson(int id, const std::string& json);
  void SaveAchieveJson();
  void ChangeSendPowerData();
  void GetFriendSendPower(double uniqueID);
  void ChangeFriendSendPowerState(double uniqueID);
  bool CheckAlreadyGetPowerState(double uniqueID) const;
  void AddNotReadMessage(double uniqueID);
  void ChangeNotReadMessage(double uniqueID);
  bool CheckAlreadyReadMessage(double uniqueID) const;
  bool CheckAlreadyReadMessage() const;
  static int GetRandomSeed();
  static bool HaveBanChar(const std::string& _str);

  // ================= task-chain state (quests) =================
  std::map<int, std::shared_ptr<ProcessInfo>> ProcessData;
  // Table order: the first start and the refresh walk the chains in it.
  InsertionMap<int, std::shared_ptr<const CSVTask_process>> pExcelDict;
  std::map<int, std::shared_ptr<ProcessJson>> TaskProcessJsonDic;

  bool SetTaskProcessJson(int processID, const std::string& json, bool send_msg);

  // ---- tutorial block: while a tutorial task holds it, only its targets answer
  struct CurBlock {
    int process = 0;   // chain holding the block
    int task = 0;      // task_info id that set it
    bool isForce = false;    // everything blocked, targets included
    bool isClicked = false;  // one map item has been tapped during the block
  };
  std::optional<CurBlock> curBlock;

  // Event 4001: [false] removes, [true, chain id, task id] adds.
  void BlockEvent(const ZVK::EventArgs& args);
  void AddBlock(int processId, int taskId);
  void RemoveBlock();
  void ForceBlock();
  void ClearBlock();
  int GetCurBlockProcessId() const;
  bool CheckBlock() const;
  // The block's task id through `taskId` (-1 without a block).
  bool CheckBlock(int* taskId) const;
  // Whether an action on that item is blocked.
  bool CheckBlock(int item_id) const;
  // Blocked unless one of the ids is a target; an absent list is blocked.
  bool CheckBlock(const std::optional<std::vector<int>>& item_id) const;
  std::shared_ptr<const CSVTask_info> GetCurBlockTaskInfo() const;
  bool CheckCurBlockIsClickedBlock() const;
  void SetCurBlockClicked();

  // ================= local settings file =================
  // Settings record shared by the whole program; empty until LoadSettingData.
  static std::shared_ptr<GameSettingData> Data;
  // True while the screen is wider than tall; written by the application object.
  static bool isHorizontal;
  // Server notice to show; the login sequence clears it at every login.
  static std::string ServiceNotice;

  // "<persistent folder>/GameSetting.json".
  static std::string SettingDataPath();
  // Reads the settings file, creating it with defaults when missing. A file
  // that cannot be read or holds no settings record is reported, kept beside
  // as "GameSetting.json.bad" and replaced by the defaults; the result is then
  // false and Data keeps the record it had (the defaults when it had none).
  bool LoadSettingData();
  // New default record, written to the file.
  void CreateSettingJson();
  // Writes Data (without the password) to the file, atomically; the password
  // goes to the credential store, an empty one removes the stored entry.
  bool SaveSettingData();
  // Defaults with the account cleared; saves and returns the record.
  std::shared_ptr<GameSettingData> ResetSetting();

  // The store for the password; by default a private enciphered file in the
  // persistent folder. Tests and headless runs put a memory store here; the
  // password of an old settings file still moves into the file store then.
  static void SetCredentialStore(std::shared_ptr<ICredentialStore> store);
  static ICredentialStore& Credentials();

  // ================= neighbours =================
  // What the store asks of subsystems built on top of it. Each is installed
  // by whoever answers it, which keeps the token while it can; unset, the
  // store goes without. Static, so a teardown's fresh store keeps them.

  // The area type of a cell of the current map's ground grid; nullopt when
  // no grid is built or the cell lies outside it.
  static inline engine::Hook<std::optional<int>(int x, int z)> cellAreaType{
      engine::Need::required, "UserData::cellAreaType"};
  // Opens the reward popup and fills it (type 0: level-up page).
  static inline engine::Hook<void(int type, const std::optional<IntDict>& rewards, const std::string& title)>
      openRewardPopup{engine::Need::required, "UserData::openRewardPopup"};
  // Text of a built-in data file by resources path and suffix; unset, the
  // asset manager when it is registered, else the built-in resources folder.
  static inline engine::Hook<std::optional<std::string>(const std::string& path, const std::string& suffix)>
      loadText{engine::Need::optional, "UserData::loadText"};

 private:
  template <class Json, class Dic>
  void SaveRecord(const ::ItemData& itemData, const Json& json, Dic& dic, bool send_msg);
  template <class Json, class Dic>
  bool GetRecord(const ::ItemData& itemData, Json& json, Dic& dic, Json fresh);
  template <class Json, class Dic>
  bool LoadRecord(int key, const std::string& text, Dic& dic);
  bool SetRecordText(int key, const std::string& json, bool send_msg);

  void ValueFollowUp();
  void FlushBase();
  void FlushDetail();
  void FlushItem();
  void FlushTask();
  void FlushScene();
  void FlushDelect();

  void DoInitEvent();
  void DoInitRole(bool upload);
  void InitMapAreaId(bool firstLogin);
  void LoadSceneJson(bool firstLogin);
  // Empties the placed and original item dictionaries of every map.
  void ClearMapItems();
  void LoadJson(bool firstLogin);
  void CreateJson(const ItemDataPtr& item, bool upload);
  void LoadAchieveJson(bool firstLogin);
  void LoadMissionJson(bool firstLogin);
  void InitSendPowerData();
  void DoInitInstanceId();
  void LoadFreeProp();

  int NextActiveMapWithout(const InsertionMap<int, ::SceneData>* scenes,
                           const InsertionMap<int, std::vector<int>>* deletes);

  // The maps last handed to the download; a reply for another map still
  // answers them, so a server that names a different map cannot stall it.
  int askedSceneMap = -1;
  int askedDelectMap = -1;
  bool listening = false;
  bool activeMapCounted = false;
};

// Number texts in the forms the saved records use.
namespace playerdata {
// Up to 15 significant digits, "." as the decimal point (time stamps, player ids).
std::string DoubleText(double value);
// Up to 7 significant digits (camera positions).
std::string FloatText(float value);
}  // namespace playerdata
