// The update check's reading of a server file list and the total it asks the
// player to confirm, on arbitrary bytes: every listed file counted as needed.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "assets/core/FileList.h"
#include "assets/setup/ResUpdate.h"
#include "engine/device/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::LogCapture quiet;
  std::map<std::string, std::string> versions;
  std::map<std::string, std::int64_t> sizes;
  std::vector<std::string> order;
  ZVK::ResUpdate::ParseVersionFile(std::string_view(reinterpret_cast<const char*>(data), size), versions, sizes,
                                   &order, "fuzz");
  if (order.size() != sizes.size() || versions.size() != sizes.size()) __builtin_trap();
  __int128 exact = 0;
  for (const auto& name : order) {
    const std::int64_t s = sizes.at(name);
    if (s < 0 || s > ZVK::FileList::kMaxFileSize || ZVK::FileList::IsMarkerName(name)) __builtin_trap();
    exact += s;
  }
  const auto total = ZVK::ResUpdate::TotalSize(order, sizes);
  // A total is given exactly when the true sum is within the cap, and then it is that sum.
  if (total.has_value() != (exact <= ZVK::FileList::kMaxTotalSize)) __builtin_trap();
  if (!total) return 0;
  if (*total != exact) __builtin_trap();
  // The loading bar over the downloads stays within 0..70 and ends at 70.
  std::int64_t count = 0;
  for (const auto& name : order) {
    count += sizes.at(name);
    const int progress = ZVK::ResUpdate::DownloadProgress(count, *total);
    if (progress < 0 || progress > 70) __builtin_trap();
  }
  if (!order.empty() && ZVK::ResUpdate::DownloadProgress(count, *total) != 70) __builtin_trap();
  (void)ZVK::ResUpdate::FileSizeAdapte(static_cast<float>(*total));
  return 0;
}
