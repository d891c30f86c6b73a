/*
 * Checks a relative name as text first and, for ResolveInside, then checks where it really lands
 * on disk.
 */
#include "engine/resources/SafePath.h"

#include <system_error>

namespace engine {

bool IsSafeRelativeName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  // Unsigned, so UTF-8 bytes from 0x80 up are not negative and do not fall under 0x20.
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F || c == '\\' || c == ':') return false;
  }
  std::size_t start = 0;
  // With "<=", a trailing slash is caught: "a/" leaves start at 2, the size, and the last part is
  // empty.
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& root, std::string_view name) {
  if (!IsSafeRelativeName(name)) return std::nullopt;
  std::error_code ec;
  // Both paths are resolved, so a symbolic link in the root itself does not make the comparison
  // fail.
  const auto base = std::filesystem::weakly_canonical(root, ec);
  if (ec) return std::nullopt;
  const auto full = std::filesystem::weakly_canonical(base / std::filesystem::path(std::string(name)), ec);
  if (ec) return std::nullopt;
  // Compare part by part: "/a/bc" is not inside "/a/b".
  auto b = base.begin();
  auto f = full.begin();
  for (; b != base.end(); ++b, ++f) {
    if (b->empty() && std::next(b) == base.end()) break;  // trailing separator of the root
    if (f == full.end() || *b != *f) return std::nullopt;
  }
  if (f == full.end()) return std::nullopt;  // the root itself is no file inside it
  return full;
}

}  // namespace engine
