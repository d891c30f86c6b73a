#pragma once
// Salted slow password hashes (scrypt) and one-time login tickets. A stored
// hash carries its own parameters, so the cost can change without breaking
// older accounts: "scrypt$<log2 N>$<r>$<p>$<salt hex>$<hash hex>".
#include <cstdint>
#include <string>
#include <string_view>

namespace server {

// N = 8192, r = 8: 8 MiB and about 25 ms per hash on a current server core,
// which keeps a login (one check) well inside 50 ms while guessing stays
// expensive. Raise it with --scrypt-log2n; stored hashes keep their own cost.
struct ScryptCost {
  int log2N = 13;
  int r = 8;
  int p = 1;
};

// Empty on a failure of the platform's random source or the KDF.
std::string HashPassword(std::string_view password, const ScryptCost& cost);
// False for a wrong password and for a stored text we cannot read.
bool VerifyPassword(std::string_view password, std::string_view stored);

// 32 hex characters from the cryptographic random source (empty on failure).
std::string NewTicket();
// Compares in time independent of where the texts differ.
bool SameSecret(std::string_view a, std::string_view b);

}  // namespace server
