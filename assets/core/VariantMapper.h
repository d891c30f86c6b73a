#pragma once
// Maps a bundle name to the variant build of it that should load (for example a
// high- or low-resolution build), from the manifest's variant bundles and a list
// of active variants. The bundle manager itself passes names through unchanged.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources/Asset.h"

namespace ZVK {

class VariantMapper {
 public:
  VariantMapper() = default;
  explicit VariantMapper(const engine::AssetBundleManifest* manifest) { Set(manifest); }

  void Set(const engine::AssetBundleManifest* manifest);
  // Index of a variant (with its "."); a new one is appended.
  int GetVariantIndex(const std::string& variant);
  // Null, empty, or holding an empty entry: nothing changes. Otherwise "." + each, in order.
  void ActivateVariants(const std::vector<std::string>* variants);
  static std::string GetBundleNameWithoutVariant(const std::string& bundleName);
  std::string RemapVariantName(const std::string& bundleName);
  bool CheckVariantPacked(std::uint32_t variantState, const std::string& variant);
  bool CheckVariantPacked(const std::string& bundleName, const std::string& variant);
  std::string GetFuzzyVariant(std::uint32_t variantState) const;
  std::string GetFuzzyVariant(const std::string& bundleName) const;
  std::vector<std::string> GetAllPackedAssetBundleNamesWithVariant(const std::string& bundleName) const;
  bool HasVariant(const std::string& bundleName) const;

  const std::vector<std::string>& PackedVariants() const { return m_PackedVariantList; }

 private:
  std::uint32_t MaskOf(const std::string& name) const;
  std::vector<std::string> m_PackedVariantList;
  std::map<std::string, std::uint32_t> m_PackedVariantStateDict;
  std::optional<std::vector<std::string>> m_ActivedVariants;
};

}  // namespace ZVK
