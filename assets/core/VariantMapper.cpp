/*
 * Chooses which packed variant of a bundle a name stands for. Set numbers the variants in the
 * order the manifest first names them and stores, per base name, a bit mask of those present; the
 * lookups then test bits of that mask. Variants are kept with their leading dot, both here and in
 * the active list. Set must run before names are remapped, since without a mask the plain base
 * name comes back.
 */
#include "assets/core/VariantMapper.h"

#include <algorithm>

#include "assets/core/AssetPathDefine.h"
#include "engine/device/Log.h"

namespace ZVK {

void VariantMapper::Set(const engine::AssetBundleManifest* manifest) {
  m_PackedVariantList.clear();
  m_PackedVariantStateDict.clear();
  if (!manifest) return;
  for (const auto& name : manifest->GetAllBundlesWithVariant()) {
    const auto dot = name.find_last_of('.');
    if (dot == std::string::npos) continue;
    const std::string base = name.substr(0, dot);
    const std::string variant = name.substr(dot);
    // For "x.hd", "x.sd" and "y.sd" the numbers are 0 for ".hd" and 1 for ".sd", so x gets mask 3
    // and y mask 2.
    m_PackedVariantStateDict[base] |= 1u << (GetVariantIndex(variant) % 32);
  }
}

int VariantMapper::GetVariantIndex(const std::string& variant) {
  auto it = std::find(m_PackedVariantList.begin(), m_PackedVariantList.end(), variant);
  if (it != m_PackedVariantList.end()) return static_cast<int>(it - m_PackedVariantList.begin());
  // An unknown variant is given the next number, so even a check can lengthen the list.
  m_PackedVariantList.push_back(variant);
  return static_cast<int>(m_PackedVariantList.size() - 1);
}

void VariantMapper::ActivateVariants(const std::vector<std::string>* variants) {
  if (!variants || variants->empty()) return;
  for (const auto& v : *variants) {
    // One empty name drops the whole call, and the variants active before stay in force.
    if (v.empty()) return;
  }
  std::vector<std::string> active;
  for (const auto& v : *variants) active.push_back("." + v);
  m_ActivedVariants = std::move(active);
}

std::string VariantMapper::GetBundleNameWithoutVariant(const std::string& bundleName) {
  const std::string ext = AssetPathDefine::assetBundleExtension();
  const auto pos = bundleName.find(ext);
  if (pos == std::string::npos) return bundleName;
  const auto end = pos + ext.size();
  if (end >= bundleName.size()) return bundleName;
  // Were the extension ".ab", "ui.ab.hd" would have pos 2 and end 5 and give "ui.ab".
  return bundleName.substr(0, end);
}

std::uint32_t VariantMapper::MaskOf(const std::string& name) const {
  auto it = m_PackedVariantStateDict.find(name);
  return it == m_PackedVariantStateDict.end() ? 0u : it->second;
}

std::string VariantMapper::RemapVariantName(const std::string& bundleName) {
  const std::string base = GetBundleNameWithoutVariant(bundleName);
  const std::uint32_t mask = MaskOf(base);
  if (mask == 0) return base;
  if (m_ActivedVariants) {
    // List order is priority: with ".sd" active before ".hd" and mask 3, the result ends in ".sd".
    for (const auto& v : *m_ActivedVariants) {
      if (mask & (1u << (GetVariantIndex(v) % 32))) return base + v;
    }
  }
  const std::string fuzzy = GetFuzzyVariant(mask);
  if (fuzzy.empty()) return base;
  std::string active;
  if (m_ActivedVariants) {
    for (std::size_t i = 0; i < m_ActivedVariants->size(); ++i) {
      if (i) active += ",";
      active += (*m_ActivedVariants)[i];
    }
  }
  engine::Debug::LogWarning("已激活的变体匹配失败，模糊匹配成功，请正确设置激活列表以消除此警告。remapVariantName=" +
                            base + fuzzy + ", activedVariant=[" + active + "]");
  return base + fuzzy;
}

bool VariantMapper::CheckVariantPacked(std::uint32_t variantState, const std::string& variant) {
  return variantState != 0 && (variantState & (1u << (GetVariantIndex(variant) % 32))) != 0;
}

// The name is looked up as given, so it must already be without its variant; HasVariant strips it
// first.
bool VariantMapper::CheckVariantPacked(const std::string& bundleName, const std::string& variant) {
  return CheckVariantPacked(MaskOf(bundleName), variant);
}

std::string VariantMapper::GetFuzzyVariant(std::uint32_t variantState) const {
  if (variantState == 0) return {};
  for (std::size_t i = 0; i < m_PackedVariantList.size(); ++i) {
    // The lowest set bit wins, so among the packed variants the one the manifest named earliest is
    // taken: mask 3 gives number 0.
    if (variantState & (1u << (i % 32))) return m_PackedVariantList[i];
  }
  return {};
}

std::string VariantMapper::GetFuzzyVariant(const std::string& bundleName) const {
  return GetFuzzyVariant(MaskOf(bundleName));
}

std::vector<std::string> VariantMapper::GetAllPackedAssetBundleNamesWithVariant(const std::string& bundleName) const {
  std::vector<std::string> out;
  const std::string base = GetBundleNameWithoutVariant(bundleName);
  const std::uint32_t mask = MaskOf(base);
  for (std::size_t i = 0; i < m_PackedVariantList.size(); ++i) {
    if (mask & (1u << (i % 32))) out.push_back(base + m_PackedVariantList[i]);
  }
  return out;
}

bool VariantMapper::HasVariant(const std::string& bundleName) const {
  return m_PackedVariantStateDict.count(GetBundleNameWithoutVariant(bundleName)) != 0;
}

}  // namespace ZVK
