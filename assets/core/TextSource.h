#pragma once
// A text file by resources path, from wherever the game has it now: through
// the asset manager once it is registered (bundles, then the built-in
// resources), before that straight from the built-in resources folder. A
// leading byte order mark is dropped either way. Main thread only.
#include <optional>
#include <string>

namespace ZVK {

// None when neither has the file.
std::optional<std::string> LoadText(const std::string& path, const std::string& suffix);

}  // namespace ZVK
