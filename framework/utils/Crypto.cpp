/*
 * Converts between bytes and hex text, computes MD5 digests and draws random bytes through
 * OpenSSL. The string and pointer overloads only recast their input as a span of unsigned bytes,
 * so each conversion has one implementation. Failures travel up as an empty optional or false, and
 * the hex-producing methods check for them before formatting.
 */
#include "framework/utils/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace ZVK {

namespace {

constexpr char kLower[] = "0123456789abcdef";
constexpr char kUpper[] = "0123456789ABCDEF";

// Gives 0 to 15, or -1 for any other character, which FromHex uses to reject the text.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

using MdCtx = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

}  // namespace

std::string Crypto::ToHex(std::span<const std::uint8_t> bytes, bool upperCase) {
  const char* digits = upperCase ? kUpper : kLower;
  std::string out(bytes.size() * 2, '0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The high four bits come first: 0xA7 gives 10 and 7, written as "a7".
    out[2 * i] = digits[bytes[i] >> 4];
    out[2 * i + 1] = digits[bytes[i] & 15];
  }
  return out;
}

std::string Crypto::ToHex(std::string_view bytes, bool upperCase) {
  // char may be signed, and a byte such as 0xA7 would then become a negative index into the digit
  // table; the unsigned view keeps it at 167.
  return ToHex(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), upperCase);
}

std::optional<std::vector<std::uint8_t>> Crypto::FromHex(std::string_view hex) {
  // An empty text passes this check and gives an empty vector, which differs from the nullopt of a
  // bad one.
  if (hex.size() % 2 != 0) return std::nullopt;
  std::vector<std::uint8_t> out(hex.size() / 2);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const int hi = HexValue(hex[2 * i]);
    const int lo = HexValue(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // Reverses ToHex: "a7" gives 10 << 4 | 7 = 167. Both digits are known to be 0 to 15 here, so
    // the result fits a byte.
    out[i] = static_cast<std::uint8_t>(hi << 4 | lo);
  }
  return out;
}

std::optional<Crypto::Md5Digest> Crypto::Md5(std::span<const std::uint8_t> bytes) {
  Md5Digest digest{};
  unsigned int len = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &len, EVP_md5(), nullptr) != 1 || len != digest.size())
    return std::nullopt;
  return digest;
}

std::optional<std::string> Crypto::Md5Hex(std::span<const std::uint8_t> bytes) {
  auto digest = Md5(bytes);
  if (!digest) return std::nullopt;
  return ToHex(*digest);
}

std::optional<std::string> Crypto::Md5Hex(std::string_view bytes) {
  return Md5Hex(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::string> Crypto::Md5Hex(std::istream& stream) {
  MdCtx ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) return std::nullopt;
  char block[64 * 1024];
  while (stream) {
    stream.read(block, sizeof block);
    const auto got = stream.gcount();
    // The last read usually comes up short and sets the fail bit, yet its bytes still count, so
    // gcount decides and not the stream state. A stream of 150,000 bytes arrives as 65,536, 65,536
    // and 18,928.
    if (got > 0 && EVP_DigestUpdate(ctx.get(), block, static_cast<std::size_t>(got)) != 1) return std::nullopt;
  }
  // Reaching the end also stops the loop; only bad() marks a real read error, whose partial digest
  // must not be returned.
  if (stream.bad()) return std::nullopt;
  Md5Digest digest{};
  unsigned int len = 0;
  if (EVP_DigestFinal_ex(ctx.get(), digest.data(), &len) != 1 || len != digest.size()) return std::nullopt;
  return ToHex(digest);
}

bool Crypto::RandomBytes(std::span<std::uint8_t> out) {
  // RAND_bytes takes an int count: fill large spans in pieces.
  std::size_t done = 0;
  while (done < out.size()) {
    // A request for 3,000,000,000 bytes is filled as 2,147,483,647 and then 852,516,353. If a
    // later piece fails, the earlier ones are already overwritten, so the caller must discard the
    // buffer on false.
    const std::size_t n = std::min<std::size_t>(out.size() - done, INT_MAX);
    if (RAND_bytes(out.data() + done, static_cast<int>(n)) != 1) return false;
    done += n;
  }
  return true;
}

bool Crypto::RandomBytes(void* out, std::size_t size) {
  return RandomBytes(std::span(static_cast<std::uint8_t*>(out), size));
}

std::optional<std::string> Crypto::RandomHex(std::size_t bytes) {
  std::vector<std::uint8_t> b(bytes);
  // On failure the buffer is dropped, so its zero bytes are never returned as random text.
  if (!RandomBytes(b)) return std::nullopt;
  return ToHex(b);
}

}  // namespace ZVK
