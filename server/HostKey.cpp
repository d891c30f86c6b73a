/*
 * Parses an address and writes it back in one normal form, so equal hosts give equal text.
 */
#include "server/HostKey.h"

#include <asio/ip/address.hpp>

namespace server {

std::string HostKey(const std::string& address) {
  asio::error_code ec;
  const asio::ip::address a = asio::ip::make_address(address, ec);
  if (ec) return address;
  if (a.is_v4()) return a.to_string();
  const asio::ip::address_v6 v6 = a.to_v6();
  if (v6.is_v4_mapped()) return asio::ip::make_address_v4(asio::ip::v4_mapped, v6).to_string();
  asio::ip::address_v6::bytes_type b = v6.to_bytes();
  // Bytes 8 to 15 are the lower half; clearing them gives one /64 a single key.
  for (size_t i = 8; i < b.size(); ++i) b[i] = 0;
  return asio::ip::address_v6(b).to_string() + "/64";
}

}  // namespace server
