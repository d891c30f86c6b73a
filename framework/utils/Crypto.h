#pragma once
// Digests, hex text and random bytes, written once for the whole game (OpenSSL
// underneath). Hex is lower case unless asked otherwise. Nothing here throws:
// a failure of the library gives nothing (or false) and leaves the log to the
// caller, who knows what the bytes were for.
#include <array>
#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ZVK {

class Crypto {
 public:
  using Md5Digest = std::array<std::uint8_t, 16>;

  static std::string ToHex(std::span<const std::uint8_t> bytes, bool upperCase = false);
  static std::string ToHex(std::string_view bytes, bool upperCase = false);
  // Two hex digits per byte, either case; nothing for an odd length or another character.
  static std::optional<std::vector<std::uint8_t>> FromHex(std::string_view hex);

  static std::optional<Md5Digest> Md5(std::span<const std::uint8_t> bytes);
  // 32 lower-case hex digits.
  static std::optional<std::string> Md5Hex(std::span<const std::uint8_t> bytes);
  static std::optional<std::string> Md5Hex(std::string_view bytes);
  // The digest of what remains in the stream, read in blocks; nothing when it cannot be read.
  static std::optional<std::string> Md5Hex(std::istream& stream);

  // Fills the bytes from the system's cryptographic source; false when it has none to give.
  static bool RandomBytes(std::span<std::uint8_t> out);
  static bool RandomBytes(void* out, std::size_t size);
  // `bytes` random bytes as hex (twice as many digits); nothing when the source fails.
  static std::optional<std::string> RandomHex(std::size_t bytes);
};

}  // namespace ZVK
