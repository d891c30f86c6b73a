// The setup-file reader on arbitrary bytes, as deciphered text and as file bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "assets/setup/SettingManager.h"
#include "engine/device/Log.h"
#include "framework/utils/EncryptTool.h"
#include "framework/utils/XMLTool.h"

// Loads each input through SettingManager twice, as it stands and then after Decrypt and ToString,
// with ResetValues ahead of each load because the settings are static and would otherwise carry
// over between passes and inputs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::LogCapture quiet;
  ZVK::SettingManager::ResetValues();
  ZVK::SettingManager::LoadFromText(std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<std::uint8_t> bytes(data, data + size);
  bytes = ZVK::EncryptTool::Decrypt(std::move(bytes), "");
  ZVK::SettingManager::ResetValues();
  ZVK::SettingManager::LoadFromText(ZVK::XMLTool::ToString(bytes));
  return 0;
}
