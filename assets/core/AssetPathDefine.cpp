/*
 * Builds the asset layer's paths from the persistent folder, the packaged folder and fixed names.
 * Functions that return a reference keep a function-local static: the first call fixes the text,
 * so the application folders must be settled before it. webBasePath and dataFloder return by value
 * and are built anew on each call.
 */
#include "assets/core/AssetPathDefine.h"

#include "engine/device/Application.h"

namespace ZVK {

// Drops one separator when both sides have one and adds "/" when neither has: "a/" with "/b" gives
// "a/b". A backslash counts as a separator too, and an empty part returns the other unchanged.
std::string AssetPathDefine::Combine(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const bool aSlash = a.back() == '/' || a.back() == '\\';
  const bool bSlash = b.front() == '/' || b.front() == '\\';
  if (aSlash && bSlash) return a + b.substr(1);
  if (aSlash || bSlash) return a + b;
  return a + "/" + b;
}

std::string AssetPathDefine::webBasePath() { return engine::Application::persistentFolder().generic_string(); }

const std::string& AssetPathDefine::externalFilePath() {
  static const std::string p = Combine(webBasePath(), assetBundleFolder());
  return p;
}

const std::string& AssetPathDefine::externalBundlePath() {
  static const std::string p = Combine(externalFilePath(), assetBundleFolder());
  return p;
}

const std::string& AssetPathDefine::externalDataPath() {
  static const std::string p = Combine(externalFilePath(), "data");
  return p;
}

const std::string& AssetPathDefine::subPackageFilePath() {
  static const std::string p = Combine(webBasePath(), "SubPackage");
  return p;
}

std::string AssetPathDefine::dataFloder() { return webBasePath() + "/" + dataFolderName; }

const std::string& AssetPathDefine::packedDataPath() {
  static const std::string p = dataFloder() + "/" + NoHotUpdateDataZipName;
  return p;
}

const std::string& AssetPathDefine::guPackedDataPath() {
  static const std::string p = dataFloder() + "/" + HotUpdateDataZipName();
  return p;
}

const std::string& AssetPathDefine::developDataPath() {
  static const std::string p = engine::Application::packagedFolder().generic_string() + "/../TableTool/data";
  return p;
}

const std::string& AssetPathDefine::projectDataPath() {
  static const std::string p = resFolder() + dataFolderName;
  return p;
}

}  // namespace ZVK
