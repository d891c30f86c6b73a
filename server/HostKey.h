#pragma once
// What the per-address limits count a peer as: an IPv4 address itself, an
// IPv6 address by its /64 (one host holds a whole /64, and picks any address
// in it for each connection). An IPv4 address written as IPv6 counts as the
// IPv4 one.
#include <string>

namespace server {

// The key for an address in text; text that is not an address is its own key.
std::string HostKey(const std::string& address);

}  // namespace server
