#pragma once
// The registry of loaded configuration tables, with the parsers of the games's
// coded text columns ("~" between entries, "_" inside one), a few list and
// dictionary helpers, the item-kind checks and the sensitive-word list.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Hook.h"

#include "tables/CSVData.h"
#include "tables/reader/CSVTable.h"
#include "framework/core/OrderedMap.h"
#include "framework/Singleton.h"

// Dictionary of a coded text: enumerates in the order of the text.
using IntDict = OrderedMap<int, int>;

class CSVManager : public Singleton<CSVManager> {
 public:
  // The parsed table of that name, read through CSVHelper::loadBytes the
  // first time. A missing or unreadable file gives an empty table and one
  // error line; that table stays registered until it is unloaded.
  std::shared_ptr<CSVTable> GetCSVTable(std::string_view tableName);
  // Registers the accessor that loaded the table.
  void AddCSVData(std::string_view tableName, CSVData* csvData);
  void RemoveCSVData(std::string_view tableName);
  void UnLoadData(std::string_view tableName);
  // Full restart: every accessor empties its table and cache; both
  // registries are emptied, so the next lookup reads the files again.
  void UnLoadALLTable();

  CSVBytesData* GetBytesData(std::string_view tableName, int key1);
  CSVBytesData* GetBytesData(std::string_view tableName, int key1, int key2);
  CSVBytesData* GetBytesData(std::string_view tableName, int key1, int key2, int key3);
  CSVBytesData* GetBytesData(std::string_view tableName, int key1, int key2, int key3, int key4);
  CSVBytesData* GetBytesData(std::string_view tableName, int key1, int key2, int key3, int key4, int key5);

  // Banned words from the built-in text resource "sensitite_word", split at
  // "、". Called at login.
  void DoInitSensititeWord();
  // Exact match against one listed word; false while the list is empty.
  bool CheckSensititeWord(const std::string& s) const;

  static std::shared_ptr<CSVTable> GetTable(std::string_view tableName);

  // Coded-text parsers: an empty text, or any piece that should be a number
  // and is not, gives nullopt (never a partial result).
  static std::optional<std::vector<std::string>> GetListSimpleString(std::string_view msg);
  static std::optional<std::vector<int>> GetList(std::string_view msg);
  static std::optional<std::vector<int>> GetListSimple(std::string_view msg);
  static std::optional<IntDict> GetDictionary(std::string_view msg, int def1);
  static std::optional<std::vector<std::pair<int, int>>> GetList(std::string_view msg, int def1);
  static std::optional<std::vector<std::pair<float, float>>> GetList(std::string_view msg, float def1);
  static std::optional<std::vector<std::pair<float, float>>> GetList(std::string_view msg, double def1) {
    return GetList(msg, static_cast<float>(def1));
  }
  static std::optional<std::vector<std::tuple<int, int, int>>> GetList(std::string_view msg, int def1, int def2);

  // "k_v" entries joined by "~"; nullopt for an empty dictionary.
  static std::optional<std::string> DictToString(const IntDict& dict);
  // The items' decimal texts joined and read as one int (0 for an empty
  // list); throws std::invalid_argument or std::out_of_range when that fails.
  static int ListToInt(const std::vector<int>& list);
  static IntDict MergeDictionary(const IntDict& a, const IntDict& b);
  static bool ComparedArray(const std::vector<int>& a, const std::vector<int>& b);
  static bool ComparedArray(const std::vector<int>& a, const std::vector<int>& b, int& output_value);

  // Item kinds by the data_type list of data_info (defined with the record
  // classes; link `tables`).
  static bool CheckBuild(int _id);
  static bool CheckFarm(int _id);
  static bool CheckProducter(int _id);
  static bool CheckResource(int _id);
  static bool CheckAnimal(int _id);
  static bool CheckRole(int _id);
  static bool CheckFog(int _id, int num);
  static bool CheckExplosion(int _id);
  static bool CheckBox(int _id, int num);
  static bool CheckCanteen(int _id);
  static bool CheckTrade(int _id);
  static bool CheckAltar(int _id);

  // Reads a built-in text resource by name; the boot may route it through the
  // asset manager. Under every install: "<built-in resources>/<name>.txt".
  static inline engine::Hook<std::optional<std::string>(const std::string& name)> loadTextResource;

  std::unordered_map<std::string, CSVData*> csvDataDic;
  std::unordered_map<std::string, std::shared_ptr<CSVTable>> csvTableDic;
  std::unordered_map<std::string, std::string> sensitite_word;
};

// Player-name check front of the sensitive-word list.
class SensitiveData : public Singleton<SensitiveData> {
 public:
  bool IsBanWord(const std::string& str) const { return CSVManager::Instance().CheckSensititeWord(str); }
  void InitData() {}
};
