#pragma once
// Folder and file-name constants of the asset layer. Paths marked cached are
// computed on first use and kept for the run.
#include <string>

namespace ZVK {

class AssetPathDefine {
 public:
  static inline const std::string dataFolderName = "Data";
  static inline const std::string dataFolderLower = "data/";
  static inline const std::string NoHotUpdateDataZipName = "Data.zip";
  static inline const std::string HotUpdateDataZipNamePrefix = "GUData";

  static std::string HotUpdateDataZipName() { return HotUpdateDataZipNamePrefix + ".zip"; }
  static std::string resFolder() { return "Assets/Res/"; }
  static std::string webBasePath();  // the persistent folder
  static std::string assetBundleFolder() { return "AssetBundles"; }
  // The file extension of bundle files (the script bundle is "lua" + this).
  static std::string assetBundleExtension() { return ".ab"; }
  static std::string bundleTableFileName() { return "BundleTable.json"; }
  static std::string depBundleTableFileName() { return "DepBundleTable.json"; }
  static std::string residentBundleTableName() { return "ResidentBundles.json"; }

  static const std::string& externalFilePath();    // cached: persistent/AssetBundles
  static const std::string& externalBundlePath();  // cached: externalFilePath()/AssetBundles
  static const std::string& externalDataPath();    // cached: externalFilePath()/data
  static const std::string& subPackageFilePath();  // cached: persistent/SubPackage
  static std::string dataFloder();                 // persistent + "/Data"
  static const std::string& packedDataPath();      // cached: dataFloder()/Data.zip
  static const std::string& guPackedDataPath();    // cached: dataFloder()/GUData.zip
  static const std::string& developDataPath();     // cached: <data folder>/../TableTool/data
  static const std::string& projectDataPath();     // cached: Assets/Res/Data
  static std::string resourcesDataPath() { return "Assets/Resources/Data"; }

  // Joins two parts with one "/".
  static std::string Combine(const std::string& a, const std::string& b);
};

}  // namespace ZVK
