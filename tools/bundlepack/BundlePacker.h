#pragma once
// The bundle packer: turns a packing list into the packaged bundle folder.
//
// Packing list (JSON):
//   {"stamp": 2025060100 (or "time": the packing time),
//    "bundles": [
//      {"name": "ui/panels.ab", "dependencies": ["ui/common.ab"],
//       "assets": [{"id": 100006, "source": "templates/panels/Loading.prefab"},
//                  {"assetPath": "Assets/Res/UI/x.png", "source": "art/x.png"}],
//       "folders": [{"source": "${TABLES}", "suffix": ".bytes",
//                    "assetPrefix": "Assets/Res/Data/Table/"}]}],
//    "resources": [{"id": 104, "source": "..."},
//                  {"resourcesPath": "Data/x", "suffix": ".json", "source": "..."}]}
// An "id" takes its asset path from the `assets` table (id, dir, name, suffix columns).
// "${NAME}" in a source is replaced by a variable; relative sources are read from the
// source root.
//
// Output, below the packaged folder:
//   AssetBundles/<bundle>          zip archives, entries named by asset path
//   AssetBundles/AssetBundles      root bundle, entry "AssetBundleManifest.manifest":
//                                  {"bundles": [{"name", "dependencies": [direct]}]}
//   AssetBundles/bundletable       entry "BundleTable.asset":
//                                  {"listBundleTable": [{"id", "abn", "path"}]}
//   AssetBundles/filelist.txt      "name,version,size" per bundle file (version = MD5 hex)
//   AssetBundles/datainfo.txt      the stamp
// and the built-in resources below the resources folder.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace bundlepack {

struct Options {
  std::filesystem::path packingList;
  std::filesystem::path sourceRoot;
  std::filesystem::path assetsTable;  // the `assets` table source (TSV)
  std::filesystem::path outDir;       // the packaged data folder
  std::filesystem::path resourcesOut; // built-in resources folder (may be empty)
  std::map<std::string, std::string> vars;
  std::int64_t stamp = -1;            // overrides the list's stamp when >= 0
};

struct AssetRow {
  int id = 0;
  std::string dir, name, suffix;
  std::string AssetPath() const;      // "Assets/Res/" + dir ('_' -> '/') [+ "/" + name + suffix]
  std::string ResourcesPath() const;  // dir ('_' -> '/') [+ "/" + name]
};

// Reads the `assets` table source: a header line naming the columns ("name" or
// "name:type"), then tab-separated rows. False with a reason on a broken file.
bool ReadAssetsTable(const std::filesystem::path& tsv, std::map<int, AssetRow>& rows, std::string& error);

// Packs; false with a reason (nothing half-written stays under a final name).
bool Pack(const Options& options, std::string& error);

// Writes a zip of (entry name, bytes) pairs in order, with fixed times so equal input
// gives equal bytes. Replaces `path` atomically.
bool WriteZip(const std::filesystem::path& path,
              const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& entries, std::string& error);

}  // namespace bundlepack
