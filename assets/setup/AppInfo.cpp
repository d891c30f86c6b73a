/*
 * Keeps two separate sets of numbers: Setup fills the build's own values in memory, while Init and
 * SaveAll read and write the installed ones in the record file. Init resets its values when the
 * file is missing, and SaveAll rewrites the whole file from the static fields, so Init has to run
 * first if earlier small packages are to be kept.
 */
#include "assets/setup/AppInfo.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/device/Application.h"
#include "framework/utils/FileUtil.h"

namespace ZVK {

namespace {
// The text form of a member: strings as they are, numbers and the rest as JSON.
std::string TextOf(const nlohmann::json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

// "12" gives 12. "12a" gives 0 because stoll stops early, and "3000000000" gives 0 because it does
// not fit an int. Empty text makes stoll throw, which also ends in 0.
int ParseIntOr0(const std::string& s) {
  try {
    std::size_t used = 0;
    const long long v = std::stoll(s, &used);
    if (used != s.size() || v < INT32_MIN || v > INT32_MAX) return 0;
    return static_cast<int>(v);
  } catch (...) {
    return 0;
  }
}
}  // namespace

std::string AppInfo::filePath() {
  return (engine::Application::persistentFolder() / "record.txt").generic_string();
}

void AppInfo::Setup(int gameVersion, int resVersion_, int tempChannel) {
  game_version = gameVersion;
  res_version = resVersion_;
  channel = tempChannel;
}

// Going through text lets a member be stored as 12 or as "12" with the same result.
int AppInfo::GetIntDataByJson(const std::string& _property, const nlohmann::json* jdata) {
  if (!jdata || !jdata->is_object() || !jdata->contains(_property)) return 0;
  return ParseIntOr0(TextOf((*jdata)[_property]));
}

std::optional<std::string> AppInfo::GetStringDataByJson(const std::string& _property, const nlohmann::json* jdata) {
  if (!jdata || !jdata->is_object() || !jdata->contains(_property)) return std::nullopt;
  return TextOf((*jdata)[_property]);
}

void AppInfo::Init() {
  // Cleared so that a second Init does not append the same packages again.
  hadDownSmallPakcageList.clear();
  auto text = FileUtil::ReadAllText(filePath());
  if (!text) {
    appVersion = 0;
    resVersion = 0;
    return;
  }
  nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  // Parsing without exceptions yields a discarded value for bad JSON; the null passed on then
  // makes each getter return its default.
  const nlohmann::json* obj = doc.is_discarded() ? nullptr : &doc;
  appVersion = GetIntDataByJson(AppVersion, obj);
  resVersion = GetIntDataByJson(ResVersion, obj);
  if (auto list = GetStringDataByJson(HadDownSmallPakcageList, obj)) {
    std::size_t start = 0;
    for (;;) {
      const auto end = list->find('~', start);
      // "3~7" gives 3, then 7. For the last piece end is npos, and substr cuts the huge count at
      // the end of the text.
      hadDownSmallPakcageList.push_back(ParseIntOr0(list->substr(start, end - start)));
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
}

void AppInfo::SaveAll(int gameVersion, int res_Version, int hadDownSmallPakcageVersion) {
  appVersion = gameVersion;
  resVersion = res_Version;
  // 0 stands for no new package, and a version already listed is not added twice.
  if (hadDownSmallPakcageVersion != 0 && !IsDownSmallPackage(hadDownSmallPakcageVersion))
    hadDownSmallPakcageList.push_back(hadDownSmallPakcageVersion);
  std::string list;
  for (std::size_t i = 0; i < hadDownSmallPakcageList.size(); ++i) {
    if (i) list += "~";
    list += std::to_string(hadDownSmallPakcageList[i]);
  }
  // The ordered type writes the members in the order set here; the plain one would sort them.
  nlohmann::ordered_json record;
  record[AppVersion] = std::to_string(appVersion);
  record[ResVersion] = std::to_string(resVersion);
  record[HadDownSmallPakcageList] = list;
  FileUtil::WriteAllText(filePath(), record.dump());
}

bool AppInfo::IsDownSmallPackage(int version) {
  return std::find(hadDownSmallPakcageList.begin(), hadDownSmallPakcageList.end(), version) !=
         hadDownSmallPakcageList.end();
}

bool AppInfo::IsRecord() {
  std::error_code ec;
  return std::filesystem::is_regular_file(filePath(), ec);
}

void AppInfo::DelRecord() {
  // With an error code, a failing removal does not throw, and a missing file is no error.
  std::error_code ec;
  std::filesystem::remove(filePath(), ec);
}

}  // namespace ZVK
