/*
 * Rates a device from 1 to 5. GetDeviceLevel runs the Android rule: very low memory settles it at
 * once, otherwise the graphics name is cut into tags, matched to a chip family and rated by that
 * family's model numbers. Memory and processor are averaged only when the graphics check gives -1.
 * The static fields are filled along the way, so a run that ends early leaves some of them as they
 * were.
 */
#include "platform/quality/DeviceLevelController.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>

#include "engine/device/DeviceInfo.h"

namespace ZVK::Quality {

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The digit test keeps the prefixes apart: "gm9446" does not match "g", because an m follows it.
bool StartsWithThenDigit(const std::string& s, const char* prefix) {
  std::size_t n = std::strlen(prefix);
  return s.size() > n && s.compare(0, n, prefix) == 0 && std::isdigit(static_cast<unsigned char>(s[n]));
}

// The ranges are tested in ascending order, each relying on the tests before it. Tiers do not rise
// steadily with the number: 430 gives 2, 505 gives 1, 540 gives 4 and 610 gives 3.
int AdrenoTier(int n) {
  if (n >= 1000) return -1;
  if (n < 420) return 1;
  if (n < 500) return 2;
  if (n < 512) return 1;
  if (n < 530) return 2;
  if (n < 540) return 3;
  if (n < 600) return 4;
  if (n < 620) return 3;
  if (n < 630) return 4;
  if (n < 700) return 5;
  // From 700 to 999 only the last two digits count: 710 gives 1, 725 gives 3 and 730 gives 5.
  int d = n % 100;
  if (d < 12) return 1;
  if (d < 15) return 2;
  if (d < 30) return 3;
  return 5;
}

}  // namespace

DeviceLevelController::TagsContainer::TagsContainer(const std::string& deviceName) {
  std::string lower = Lower(deviceName);
  std::string cur;
  for (char c : lower) {
    // strchr also finds the terminating zero of the separator list, so a zero character needs its
    // own test to be kept as text.
    if (std::strchr(k_TagSpliter, c) != nullptr && c != '\0') {
      if (!cur.empty()) tags.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) tags.push_back(cur);
}

bool DeviceLevelController::TagsContainer::Contains(int index, const std::string& tag) const {
  if (index < 0 || index >= Count()) return false;
  return tags[index].find(tag) != std::string::npos;
}

bool DeviceLevelController::TagsContainer::Equals(int index, const std::string& tag) const {
  if (index < 0 || index >= Count()) return false;
  return tags[index] == tag;
}

bool DeviceLevelController::TryGetInt(int& val, const std::string& str) {
  val = 0;
  std::size_t b = 0, e = str.size();
  while (b < e && std::isspace(static_cast<unsigned char>(str[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(str[e - 1]))) --e;
  // std::from_chars accepts a leading minus but no plus, so the plus is skipped by hand.
  if (b < e && str[b] == '+') ++b;
  if (b == e) return false;
  int v = 0;
  auto [ptr, ec] = std::from_chars(str.data() + b, str.data() + e, v, 10);
  // The whole text must be used up: "640x" fails, as does a number too large for int, and val
  // stays 0.
  if (ec != std::errc() || ptr != str.data() + e) return false;
  val = v;
  return true;
}

int DeviceLevelController::GetDeviceLevel() {
  deviceLevel = Check_Android();
  return deviceLevel;
}

int DeviceLevelController::CheckMem_Android(int m) {
  if (m <= 500) return 1;
  if (m <= 700) return 2;
  if (m <= 1000) return 3;
  if (m <= 2000) return 4;
  return 5;
}

int DeviceLevelController::CheckCPU_Android(int freq, int cores) {
  // Fewer than four cores give tier 1 whatever the clock speed.
  if (freq < 1500 || cores < 4) return 1;
  if (freq < 1700) return 2;
  if (freq < 2000) return 3;
  if (freq < 2200) return 4;
  return 5;
}

int DeviceLevelController::Check_Android() {
  int m = engine::DeviceInfo::memoryMB();
  deviceMemLevel = CheckMem_Android(m);
  // Leaves before the graphics and processor fields are written; they keep their former values.
  if (m <= 500) return 1;
  const std::string& name = engine::DeviceInfo::graphicsName();
  int g = CheckGPUAndroid(name, deviceGPUGroup);
  deviceGPUName = name;
  deviceGPULevel = g;
  if (g != -1) return g;
  deviceCPULevel = CheckCPU_Android(engine::DeviceInfo::processorMHz(), engine::DeviceInfo::coreCount());
  // Integer division rounds down: 3000 MB (5) with eight cores at 2100 MHz (4) gives 4.
  return (deviceMemLevel + deviceCPULevel) / 2;
}

int DeviceLevelController::CheckGPUAndroid(const std::string& name, std::string& group) {
  group.clear();
  TagsContainer tags(name);
  if (tags.Count() == 0) return -1;
  // Matched anywhere inside the first tag, while the families below need a whole tag.
  if (tags.Contains(0, GPU_NAME_vivante)) {
    group = "Vivante";
    return 1;
  }
  if (tags.Equals(0, GPU_NAME_adreno)) {
    group = "Adreno";
    return CheckGPU_Adreno(tags);
  }
  if (tags.Equals(0, GPU_NAME_powervr) || tags.Equals(0, GPU_NAME_imagination) || tags.Equals(0, GPU_NAME_sgx)) {
    group = "PowerVR(Android)";
    return CheckGPU_PowerVR(tags);
  }
  if (tags.Equals(0, GPU_NAME_arm) || tags.Equals(0, GPU_NAME_mali) || tags.Equals(1, GPU_NAME_mali)) {
    group = "Mali";
    return CheckGPU_Mali(tags);
  }
  if (tags.Equals(0, GPU_NAME_tegra) || tags.Equals(0, GPU_NAME_nvidia)) {
    group = "Tegra";
    return CheckGPU_Tegra(tags);
  }
  return -1;
}

int DeviceLevelController::CheckGPU_Adreno(const TagsContainer& tags) {
  for (int i = 1; i < tags.Count(); ++i) {
    int n = 0;
    // The first tag that is a whole number decides: "Adreno (TM) 640" splits into "adreno", "(tm)"
    // and "640", and 640 gives 5.
    if (TryGetInt(n, tags.tags[i])) return AdrenoTier(n);
  }
  return -1;
}

// Model tags count only after a "rogue" tag, while "sgx" or a "ge" model ends the search at tier
// 1. A number up to 1000 is not taken as a model, and the search goes on.
int DeviceLevelController::CheckGPU_PowerVR(const TagsContainer& tags) {
  bool afterRogue = false;
  int v = 0;
  bool mp = false;  // like v, an "mp" tag counts for the model tags after it
  for (int i = 1; i < tags.Count(); ++i) {
    const std::string& tag = tags.tags[i];
    if (tag == GPU_NAME_sgx) return 1;
    if (!afterRogue) {
      if (tag == "rogue") afterRogue = true;
      continue;
    }
    std::size_t at = tag.find("mp");
    int parsed = 0;
    if (at != std::string::npos) {
      mp = true;
      if (TryGetInt(parsed, tag.substr(0, at))) v = parsed;
    } else if (StartsWithThenDigit(tag, "g")) {
      if (TryGetInt(parsed, tag.substr(1))) v = parsed;
    } else if (StartsWithThenDigit(tag, "gm")) {
      if (TryGetInt(parsed, tag.substr(2))) v = parsed;
    } else if (StartsWithThenDigit(tag, "ge")) {
      return 1;
    } else if (StartsWithThenDigit(tag, "gt")) {
      if (TryGetInt(parsed, tag.substr(2))) v = parsed;
    }
    if (v <= 1000) continue;
    // The "mp" mark may also come after the model, so the remaining tags are searched before
    // rating: "gm9446" alone gives 4, and with a later "mp2" tag 5.
    for (int j = i + 1; j < tags.Count() && !mp; ++j) {
      if (tags.Contains(j, "mp")) mp = true;
    }
    int tier = v < 7600 ? 1 : v < 8000 ? 2 : v < 9400 ? 3 : 4;
    return tier + (mp ? 1 : 0);
  }
  return -1;
}

int DeviceLevelController::CheckGPU_Mali(const TagsContainer& tags) {
  int v = 0;
  for (int i = 1; i < tags.Count(); ++i) {
    const std::string& tag = tags.tags[i];
    if (tag.size() <= 2) continue;
    bool lead = tag[0] == 't' || tag[0] == 'g';
    std::size_t k = tag.rfind("mp");
    int parsed = 0;
    // Cuts the core count off the model: in "g72mp12" the mark is at 3, so the text from 1 to 3
    // gives 72, which rates 3.
    if (k != std::string::npos && k >= 1) {
      std::size_t from = lead ? 1 : 0;
      if (k >= from && TryGetInt(parsed, tag.substr(from, k - from))) v = parsed;
    } else if (TryGetInt(parsed, lead ? tag.substr(1) : tag)) {
      v = parsed;
    }
    if (v <= 0) continue;
    if (tag[0] == 't') return v < 880 ? 1 : 2;
    if (tag[0] != 'g') return 1;
    // The exact tests for 71 and 51 depend on this order, since both rate below their neighbours:
    // 71 gives 2 while 68 gives 4.
    if (v >= 76) return 5;
    if (v >= 72) return 3;
    if (v == 71) return 2;
    if (v >= 57) return 4;
    if (v >= 52) return 3;
    if (v == 51) return 2;
    return 1;
  }
  return -1;
}

int DeviceLevelController::CheckGPU_Tegra(const TagsContainer& tags) {
  int result = -1;
  for (int i = 1; i < tags.Count(); ++i) {
    const std::string& tag = tags.tags[i];
    if (tag == "k1") return 2;
    if (tag == "x1") return 4;
    int n = 0;
    // A plain number only sets a fallback of 1; the loop goes on because a later "k1" or "x1" tag
    // takes precedence.
    if (TryGetInt(n, tag)) result = 1;
  }
  return result;
}

int DeviceLevelController::CheckGPU_iOS(const std::string& name, std::string& group) {
  group = "Apple";
  std::string lower = Lower(name);
  // The vendor word itself holds an "a", which the search below would find first. With it removed,
  // "Apple A12 GPU" yields "12" and tier 5.
  for (std::size_t at; (at = lower.find(GPU_NAME_apple)) != std::string::npos;) lower.erase(at, 5);
  std::size_t a = lower.find('a');
  int n = 0;
  if (a == std::string::npos || !TryGetInt(n, lower.substr(a + 1, 2))) return -1;
  if (n <= 7) return 1;
  if (n == 8) return 2;
  if (n == 9) return 3;
  if (n == 10) return 4;
  return 5;
}

int DeviceLevelController::CheckMem_iOS(int size) { return size < 1500 ? 1 : 5; }

int DeviceLevelController::Check_iOS() {
  const std::string& name = engine::DeviceInfo::graphicsName();
  int g = CheckGPU_iOS(name, deviceGPUGroup);
  deviceGPUName = name;
  deviceGPULevel = g;
  deviceCPULevel = g;
  deviceMemLevel = CheckMem_iOS(engine::DeviceInfo::memoryMB());
  // The weaker of memory and chip decides, with an unknown chip counted as 2. Under 1500 MB the
  // result is therefore 1 for any chip.
  return std::min(deviceMemLevel, g == -1 ? 2 : g);
}

}  // namespace ZVK::Quality
