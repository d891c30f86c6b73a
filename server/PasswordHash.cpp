/*
 * Turns a password into one line of text that holds all that is needed to check it again. Hashing
 * draws a new salt, runs scrypt and joins cost, salt and hash with '$'; verifying splits that
 * text, repeats scrypt with the stored cost and salt and compares the two hashes. No state is kept
 * between calls, and failures come back as an empty string or false.
 */
#include "server/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <charconv>
#include <span>
#include <vector>

#include "framework/utils/Crypto.h"

namespace server {
namespace {

constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;

bool Unhex(std::string_view s, std::vector<unsigned char>& out) {
  auto bytes = ZVK::Crypto::FromHex(s);
  if (!bytes) return false;
  out.assign(bytes->begin(), bytes->end());
  return true;
}

bool Scrypt(std::string_view password, const unsigned char* salt, size_t saltLen, const ScryptCost& c,
            unsigned char* out, size_t outLen) {
  // The cost may have been parsed from a stored text, so it is bounded before it sets a shift and
  // an amount of memory.
  if (c.log2N < 1 || c.log2N > 20 || c.r < 1 || c.r > 32 || c.p < 1 || c.p > 16) return false;
  const uint64_t n = uint64_t{1} << c.log2N;
  // OpenSSL refuses to run past maxmem, so it must grow with the cost: for 13, 8, 1 it is 128 * 8
  // * (8192 + 1 + 2) + 1048576 = 9440256 bytes.
  const uint64_t maxmem = 128ull * static_cast<uint64_t>(c.r) * (n + static_cast<uint64_t>(c.p) + 2) + (1u << 20);
  return EVP_PBE_scrypt(password.data(), password.size(), salt, saltLen, n, static_cast<uint64_t>(c.r),
                        static_cast<uint64_t>(c.p), maxmem, out, outLen) == 1;
}

bool ParseInt(std::string_view s, int& v) {
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The number must fill the whole part: "13x" and an empty part both fail.
  return ec == std::errc() && ptr == s.data() + s.size();
}

}  // namespace

std::string HashPassword(std::string_view password, const ScryptCost& cost) {
  unsigned char salt[kSaltBytes];
  if (!ZVK::Crypto::RandomBytes(salt, sizeof salt)) return {};
  unsigned char hash[kHashBytes];
  if (!Scrypt(password, salt, sizeof salt, cost, hash, sizeof hash)) return {};
  return "scrypt$" + std::to_string(cost.log2N) + "$" + std::to_string(cost.r) + "$" + std::to_string(cost.p) + "$" +
         ZVK::Crypto::ToHex(std::span<const std::uint8_t>(salt)) + "$" +
         ZVK::Crypto::ToHex(std::span<const std::uint8_t>(hash));
}

bool VerifyPassword(std::string_view password, std::string_view stored) {
  std::string_view parts[6];
  size_t at = 0;
  for (int i = 0; i < 6; ++i) {
    const size_t end = i < 5 ? stored.find('$', at) : stored.size();
    if (end == std::string_view::npos) return false;
    parts[i] = stored.substr(at, end - at);
    at = end + 1;
  }
  if (parts[0] != "scrypt") return false;
  ScryptCost c;
  std::vector<unsigned char> salt, expected;
  // An empty hash is refused because comparing zero bytes would always report a match.
  if (!ParseInt(parts[1], c.log2N) || !ParseInt(parts[2], c.r) || !ParseInt(parts[3], c.p) || !Unhex(parts[4], salt) ||
      !Unhex(parts[5], expected) || expected.empty())
    return false;
  std::vector<unsigned char> got(expected.size());
  if (!Scrypt(password, salt.data(), salt.size(), c, got.data(), got.size())) return false;
  return CRYPTO_memcmp(got.data(), expected.data(), got.size()) == 0;
}

std::string NewTicket() {
  return ZVK::Crypto::RandomHex(16).value_or(std::string());
}

bool SameSecret(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace server
