#pragma once
// Names that arrive from outside (file lists, zip entries, bundle asset names) become
// paths only through these checks.
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// A relative name with "/" between parts: not empty, no leading "/", no backslash, no
// ':' (drive or stream prefixes), no control characters, no empty, "." or ".." part.
bool IsSafeRelativeName(std::string_view name);

// root / name when the name is safe and the result (symbolic links resolved as far as
// they exist) stays inside root; nothing otherwise.
std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& root, std::string_view name);

}  // namespace engine
