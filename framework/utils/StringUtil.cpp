/*
 * Cuts names at a separator, reads ids out of them, drops a byte-order mark and builds asset
 * paths. The prefix and suffix getters share LastSeparator, so they cut at the same index, and
 * when a cut is made their results join back into the name.
 */
#include "framework/utils/StringUtil.h"

#include "engine/core/Utf8.h"
#include "engine/device/Log.h"
#include "framework/utils/NumberText.h"

namespace ZVK {
namespace {

// Index of the last sep when it is past index 0, else npos.
std::size_t LastSeparator(std::string_view filename, std::string_view sep) {
  // rfind would find an empty sep at the very end, and GetSuffix would then return nothing.
  if (sep.empty()) return std::string_view::npos;
  const auto index = filename.rfind(sep);
  return index == std::string_view::npos || index == 0 ? std::string_view::npos : index;
}

}  // namespace

std::string StringUtil::GetStringWithoutBOM(std::span<const std::uint8_t> bytes) {
  // The mark goes only when more follows it; a text of the mark alone stays as it is.
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return std::string(text.size() > engine::utf8::kBom.size() ? engine::utf8::StripBom(text) : text);
}

std::string StringUtil::GetPrefix(std::string_view filename, std::string_view sep) {
  const auto index = LastSeparator(filename, sep);
  return std::string(index == std::string_view::npos ? filename : filename.substr(0, index));
}

std::string StringUtil::GetSuffix(std::string_view filename, std::string_view sep) {
  const auto index = LastSeparator(filename, sep);
  return std::string(index == std::string_view::npos ? filename : filename.substr(index));
}

int StringUtil::GetFileID(std::string_view name) {
  const auto underscore = name.find('_');
  // Only the first underscore counts: "a_1_2" leaves "1_2", which does not parse and gives 0.
  const std::string_view idPart =
      underscore != std::string_view::npos && underscore > 0 ? name.substr(underscore + 1) : name;
  if (auto id = NumberText::ParseInteger<std::int32_t>(idPart)) return *id;
  engine::Debug::LogError("GetFileID: no number in the name " + std::string(name));
  return 0;
}

std::string Utils::ToAssetPath(std::string_view resourcesPath, std::string_view suffix) {
  std::string path(kResFolder);
  // No slash or dot is added: "ui/main" and ".png" give "Assets/Res/ui/main.png".
  path.append(resourcesPath).append(suffix);
  return path;
}

}  // namespace ZVK
