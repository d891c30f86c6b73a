/*
 * Reads mouth-shape data for voice lines from one binary file per sound bank and caches it by bank
 * and event name. A lookup loads its bank on first use through the loadBytes hook, parses the
 * whole file and then searches the cache. Setup has to run first, as it sets the data folder and
 * installs the hook.
 */
#include "platform/audio/VoiceMouthManager.h"

#include <cstring>

#include "engine/core/Utf8.h"
#include "engine/device/Log.h"
#include "engine/resources/Asset.h"
#include "engine/resources/Resources.h"
#include "platform/audio/WAudioManager.h"

namespace {

bool ReadI32(const std::vector<std::uint8_t>& d, std::uint64_t at, std::int32_t& out) {
  // The first test keeps the unsigned subtraction from wrapping when the offset lies past the end.
  if (at > d.size() || d.size() - at < 4) return false;
  // Puts the value together byte by byte, lowest first, so the result does not depend on the byte
  // order of the device.
  std::uint32_t v = std::uint32_t(d[at]) | std::uint32_t(d[at + 1]) << 8 | std::uint32_t(d[at + 2]) << 16 |
                    std::uint32_t(d[at + 3]) << 24;
  std::memcpy(&out, &v, 4);
  return true;
}

bool ReadF32(const std::vector<std::uint8_t>& d, std::uint64_t at, float& out) {
  std::int32_t bits;
  if (!ReadI32(d, at, bits)) return false;
  std::memcpy(&out, &bits, 4);
  return true;
}

bool ValidUtf8(const std::uint8_t* p, std::size_t n) {
  const std::string_view text(reinterpret_cast<const char*>(p), n);
  for (std::size_t i = 0; i < n;) {
    const engine::utf8::Sequence q = engine::utf8::At(text, i);
    if (!q.valid) return false;
    i += q.length;
  }
  return true;
}

}  // namespace

// All or nothing: one bad record discards the whole file, and error gets the reason with its byte
// offset. Empty data is valid and gives an empty map.
std::optional<std::map<std::string, VoiceMouth>> VoiceMouthManager::Parse(const std::vector<std::uint8_t>& data,
                                                                         std::string* error) {
  auto fail = [&](std::uint64_t at, const char* why) -> std::optional<std::map<std::string, VoiceMouth>> {
    if (error) *error = std::string(why) + " at byte " + std::to_string(at);
    return std::nullopt;
  };
  std::map<std::string, VoiceMouth> out;
  std::uint64_t s = 0;
  const std::uint64_t size = data.size();
  while (s < size) {
    std::int32_t n = 0;
    if (!ReadI32(data, s, n)) return fail(s, "record cut short in its name length");
    // Must come before the cast to unsigned below, which would turn -1 into a huge length.
    if (n < 0) return fail(s, "negative name length");
    const std::uint64_t nameAt = s + 4;
    if (std::uint64_t(n) > size - nameAt) return fail(s, "name runs past the end");
    if (!ValidUtf8(data.data() + nameAt, std::size_t(n))) return fail(nameAt, "name is not UTF-8");
    std::string name(reinterpret_cast<const char*>(data.data() + nameAt), std::size_t(n));
    float pinglv = 0;
    if (!ReadF32(data, nameAt + std::uint64_t(n), pinglv)) return fail(nameAt + n, "record cut short in its frequency");
    std::int32_t c = 0;
    // A record is name length, name, frequency, value count and values. With a 5-byte name and 3
    // values, the count is at s + 13, the values start at s + 17 and the next record at s + 29.
    const std::uint64_t countAt = s + 8 + std::uint64_t(n);
    if (!ReadI32(data, countAt, c)) return fail(countAt, "record cut short in its value count");
    if (c < 0) return fail(countAt, "negative value count");
    const std::uint64_t valuesAt = countAt + 4;
    // Multiplied in 64 bits, since a large count times 4 would overflow 32. Passing this check
    // also bounds the resize below by the file size and lets the read loop ignore its results.
    if (std::uint64_t(c) * 4 > size - valuesAt) return fail(valuesAt, "values run past the end");
    const std::uint64_t end = valuesAt + std::uint64_t(c) * 4;
    // The first record of a name wins. A repeated one is still checked in full, because its end is
    // where the next record starts.
    if (!out.count(name)) {
      VoiceMouth vm;
      vm.pinglv = pinglv;
      vm.totalList.resize(std::size_t(c));
      for (std::int32_t i = 0; i < c; ++i) ReadF32(data, valuesAt + std::uint64_t(i) * 4, vm.totalList[std::size_t(i)]);
      vm.bytes.assign(data.begin() + std::ptrdiff_t(s), data.begin() + std::ptrdiff_t(end));
      out.emplace(std::move(name), std::move(vm));
    }
    s = end;
  }
  return out;
}

void VoiceMouthManager::ReadAllVoiceMouth(const std::string& bankName) {
  if (voiceMouthBankDic.count(bankName)) return;
  const std::string path = voiceMouthDataPath + "/" + bankName + ".bytes";
  if (!loadBytes.IsSet()) return;
  std::optional<std::vector<std::uint8_t>> bytes = loadBytes(path);
  if (!bytes) return;  // a later call tries again
  std::string error;
  auto records = Parse(*bytes, &error);
  if (!records) {
    engine::Debug::LogError("加载语音数据报错 " + error + " Bank " + bankName);
    // The bank is not cached on failure, so each later request reads the file and logs again.
    return;
  }
  voiceMouthBankDic[bankName] = std::move(*records);
}

// The result points into the cache, which keeps owning it. Null comes with a log entry, whether
// the bank failed to load or just lacks the event.
const VoiceMouth* VoiceMouthManager::GetVoiceMouth(const std::string& bankName, const std::string& eventName) {
  ReadAllVoiceMouth(bankName);
  auto bank = voiceMouthBankDic.find(bankName);
  if (bank != voiceMouthBankDic.end()) {
    auto e = bank->second.find(eventName);
    if (e != bank->second.end()) return &e->second;
  }
  engine::Debug::LogError("不存在口型数据 Bank " + bankName + " Event " + eventName);
  return nullptr;
}

const VoiceMouth* VoiceMouthManager::GetVoiceMouthById(int id) {
  auto row = WAudioManager::FindSound(id);
  // An unknown sound id gives null without the log entry that a missing event causes.
  return row ? GetVoiceMouth(row->bank_name, row->event_name) : nullptr;
}

void VoiceMouthManager::ReadAllVoiceMouthByID(int id) {
  // Loads the bank ahead of time, so that a later lookup need not read the file.
  if (auto row = WAudioManager::FindSound(id)) ReadAllVoiceMouth(row->bank_name);
}

engine::HookToken VoiceMouthSetup::Setup() {
  VoiceMouthManager::Instance().voiceMouthDataPath = "Data/VoiceMouth";
  return VoiceMouthManager::loadBytes.Install([](const std::string& path) -> std::optional<std::vector<std::uint8_t>> {
    // Resources are loaded without extension, so "Data/VoiceMouth/A.bytes" becomes
    // "Data/VoiceMouth/A". The cut is at the first dot of the whole path, so neither folder nor
    // bank name may contain one.
    const std::string name = path.substr(0, path.find('.'));
    auto asset = engine::Resources::Load<engine::TextAsset>(name);
    if (!asset) return std::nullopt;
    return asset->bytes();
  });
}
