#pragma once
// The application's version numbers: the start-up sets a build version, a resource
// version and a channel; "record.txt" in the persistent folder can keep the
// installed versions and the small packages already downloaded.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace ZVK {

class AppInfo {
 public:
  static inline const std::string AllRemoveRes = "all_remove_res";
  static inline const std::string AppVersion = "app_version";
  static inline const std::string ResVersion = "res_version";
  static inline const std::string HadDownSmallPakcageList = "had_down_smallPackage_list";

  static void Setup(int gameVersion, int resVersion, int tempChannel);
  static void Init();
  static void SaveAll(int gameVersion, int res_Version, int hadDownSmallPakcageVersion);
  // 0 when the object is missing or lacks the member or it does not parse.
  static int GetIntDataByJson(const std::string& _property, const nlohmann::json* jdata);
  static std::optional<std::string> GetStringDataByJson(const std::string& _property, const nlohmann::json* jdata);
  static bool IsDownSmallPackage(int resVersion);
  static bool IsRecord();
  static void DelRecord();
  static std::string filePath();

  static inline int appVersion = 0;
  static inline int resVersion = 0;
  static inline int game_version = 0;
  static inline int res_version = 0;
  static inline int channel = 0;
  static inline std::vector<int> hadDownSmallPakcageList;
};

}  // namespace ZVK
