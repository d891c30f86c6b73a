// The bundle manifest, the bundle table and bundle archives on arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assets/core/AssetBundleManager.h"
#include "engine/device/Log.h"
#include "engine/resources/BundleFile.h"
#include "engine/resources/SafePath.h"

// Hands the same bytes to three parsers in turn: the manifest, the table rows and the bundle
// archive. Rejected input is a normal result and skips that parser's checks. For accepted input it
// traps when a bundle depends on itself or when a dependency, row or asset name is not a safe
// relative name. The lookup by id, the asset loading and the unload have unchecked results and run
// only to expose crashes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::LogCapture quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto manifest = engine::AssetBundleManifest::Parse("fuzz", text)) {
    for (const auto& b : manifest->GetAllAssetBundles()) {
      for (const auto& d : manifest->GetAllDependencies(b)) {
        if (d == b || !engine::IsSafeRelativeName(d)) __builtin_trap();
      }
    }
  }
  std::vector<ZVK::AssetBundleTable::BundleTableInfo> rows;
  std::string error;
  if (ZVK::AssetBundleTable::ParseRows(text, rows, error)) {
    ZVK::AssetBundleTable table;
    table.AddRows(rows);
    for (const auto& r : rows) {
      if (!engine::IsSafeRelativeName(r.abn)) __builtin_trap();
      table.GetAssetNameWithoutExtensionByID(r.id);
    }
  }
  if (auto bundle = engine::BundleFile::LoadFromMemory(std::vector<std::uint8_t>(data, data + size), "fuzz")) {
    for (const auto& name : bundle->GetAllAssetNames()) {
      if (!engine::IsSafeRelativeName(name)) __builtin_trap();
    }
    bundle->LoadAllAssets<engine::Asset>();
    bundle->Unload(true);
  }
  return 0;
}
