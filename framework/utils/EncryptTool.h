#pragma once
// The file cipher and the one front every caller enciphers and deciphers
// file bytes through.
//
// The cipher is obfuscation of the shipped data files, not protection: its key
// is a build setting (GAME_FILE_CIPHER_KEY) shared with the tools that prepare
// the files, and nothing secret may ever be stored with it.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ZVK {

using Bytes = std::vector<std::uint8_t>;

class IEncrypt {
 public:
  virtual ~IEncrypt() = default;
  // filePath is passed through by every caller and read by no algorithm.
  virtual Bytes Encrypt(Bytes bytes, std::string_view filePath) = 0;
  virtual Bytes Decrypt(Bytes bytes, std::string_view filePath) = 0;
};

// Block-mirroring XOR, its own inverse. The input is cut into 256-byte blocks;
// each block is reversed end for end and XORed with the key's first byte.
// Every block but the last is transformed; the last one only when it is
// partial, so a length that is a whole multiple of 256 keeps its last block
// as it is. Files on disk follow exactly this rule.
class CustomEncrypt : public IEncrypt {
 public:
  static constexpr int partLength = 256;

  CustomEncrypt();
  explicit CustomEncrypt(std::string keyString);

  Bytes Encrypt(Bytes bytes, std::string_view filePath) override;
  Bytes Decrypt(Bytes bytes, std::string_view filePath) override;

  // The transform on bytes in place.
  void Transform(std::span<std::uint8_t> bytes) const;

  const std::string& KeyString() const { return keyString; }
  // The one key byte that takes part in the transform (0 for an empty key).
  std::uint8_t KeyByte() const;

  // The key the build was configured with.
  static const char* BuildKey();

 private:
  std::string keyString;
  Bytes box;  // UTF-8 bytes of keyString
};

// The bundle byte prefix: enciphering puts 00 09 08 in front of the bytes.
// Reading prefixed bundles back is not part of the game, so deciphering logs
// an error and gives an empty array.
class ABEncrypt : public IEncrypt {
 public:
  Bytes Encrypt(Bytes byteText, std::string_view filePath) override;
  Bytes Decrypt(Bytes showText, std::string_view filePath) override;
};

class EncryptTool {
 public:
  static Bytes Encrypt(Bytes bytes, std::string_view filePath);
  static Bytes Decrypt(Bytes bytes, std::string_view filePath);
  static Bytes ABEncrypt(Bytes bytes, std::string_view filePath);

  // Appends the line (and a line feed) to the debug text and writes it to the
  // engine log at error level; null does nothing.
  static void Log(const char* text);
  static void Log(std::string_view text);
  static std::string LogText();
  static void ClearLog();

  // "长度：<n>" and a line feed, then "<byte>|" per byte in decimal (base 2
  // when isByts). From 50 bytes on, without showAll, only the first and the
  // last 25.
  static std::string GetStrByByteList(std::span<const std::uint8_t> bytes, bool showAll, bool isByts);

  static CustomEncrypt& encryptAlg();
  static IEncrypt& abEncrypt();
};

}  // namespace ZVK
