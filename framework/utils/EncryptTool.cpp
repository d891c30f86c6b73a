#include "framework/utils/EncryptTool.h"

#include <algorithm>
#include <mutex>

#include "engine/device/Log.h"

#ifndef GAME_FILE_CIPHER_KEY
#error "GAME_FILE_CIPHER_KEY comes from the build configuration"
#endif

namespace ZVK {

CustomEncrypt::CustomEncrypt() : CustomEncrypt(BuildKey()) {}

CustomEncrypt::CustomEncrypt(std::string key) : keyString(std::move(key)), box(keyString.begin(), keyString.end()) {}

const char* CustomEncrypt::BuildKey() { return GAME_FILE_CIPHER_KEY; }

std::uint8_t CustomEncrypt::KeyByte() const { return box.empty() ? 0 : box.front(); }

void CustomEncrypt::Transform(std::span<std::uint8_t> bytes) const {
  const std::uint8_t k = KeyByte();
  const std::size_t length = bytes.size();
  const std::size_t whole = length / partLength;
  const std::size_t rest = length % partLength;
  // The last whole block is transformed only when a partial block follows it.
  const std::size_t wholeToTransform = rest != 0 ? whole : (whole == 0 ? 0 : whole - 1);
  const auto mirrorXor = [k](std::span<std::uint8_t> block) {
    std::reverse(block.begin(), block.end());
    for (auto& b : block) b ^= k;
  };
  for (std::size_t i = 0; i < wholeToTransform; ++i) mirrorXor(bytes.subspan(i * partLength, partLength));
  if (rest != 0) mirrorXor(bytes.subspan(whole * partLength, rest));
}

Bytes CustomEncrypt::Encrypt(Bytes bytes, std::string_view) {
  Transform(bytes);
  return bytes;
}

Bytes CustomEncrypt::Decrypt(Bytes bytes, std::string_view filePath) { return Encrypt(std::move(bytes), filePath); }

Bytes ABEncrypt::Encrypt(Bytes byteText, std::string_view) {
  Bytes out{0x00, 0x09, 0x08};
  out.insert(out.end(), byteText.begin(), byteText.end());
  return out;
}

Bytes ABEncrypt::Decrypt(Bytes, std::string_view) {
  engine::Debug::LogError("ABEncrypt Decrypt is not supported");
  return {};
}

namespace {

std::mutex& LogMutex() {
  static std::mutex mutex;
  return mutex;
}

std::string& LogBuffer() {
  static std::string text;
  return text;
}

}  // namespace

CustomEncrypt& EncryptTool::encryptAlg() {
  static CustomEncrypt alg;
  return alg;
}

IEncrypt& EncryptTool::abEncrypt() {
  static ZVK::ABEncrypt alg;
  return alg;
}

Bytes EncryptTool::Encrypt(Bytes bytes, std::string_view filePath) {
  return encryptAlg().Encrypt(std::move(bytes), filePath);
}

Bytes EncryptTool::Decrypt(Bytes bytes, std::string_view filePath) {
  return encryptAlg().Decrypt(std::move(bytes), filePath);
}

Bytes EncryptTool::ABEncrypt(Bytes bytes, std::string_view filePath) {
  return abEncrypt().Encrypt(std::move(bytes), filePath);
}

void EncryptTool::Log(const char* text) {
  if (text == nullptr) return;
  Log(std::string_view(text));
}

void EncryptTool::Log(std::string_view text) {
  {
    std::lock_guard lock(LogMutex());
    LogBuffer().append(text);
    LogBuffer() += '\n';
  }
  engine::Debug::LogError(text);
}

std::string EncryptTool::LogText() {
  std::lock_guard lock(LogMutex());
  return LogBuffer();
}

void EncryptTool::ClearLog() {
  std::lock_guard lock(LogMutex());
  LogBuffer().clear();
}

std::string EncryptTool::GetStrByByteList(std::span<const std::uint8_t> bytes, bool showAll, bool isByts) {
  std::string out = "长度：" + std::to_string(bytes.size()) + "\n";
  const auto append = [&](std::uint8_t b) {
    if (isByts) {
      std::string bits;
      for (int v = b; v > 0; v >>= 1) bits.insert(bits.begin(), static_cast<char>('0' + (v & 1)));
      out += bits.empty() ? "0" : bits;
    } else {
      out += std::to_string(b);
    }
    out += '|';
  };
  if (bytes.size() >= 50 && !showAll) {
    for (std::size_t i = 0; i < 25; ++i) append(bytes[i]);
    for (std::size_t i = bytes.size() - 25; i < bytes.size(); ++i) append(bytes[i]);
  } else {
    for (auto b : bytes) append(b);
  }
  return out;
}

}  // namespace ZVK
