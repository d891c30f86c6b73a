#pragma once
// The TLS context behind ServerTls (Asio's SSL stream over OpenSSL); for the
// .cpp files of the network side only.
#include <asio.hpp>
#include <asio/ssl.hpp>

#include "server/ServerTls.h"

namespace server {

struct ServerTls {
  asio::ssl::context context{asio::ssl::context::tls_server};
};

}  // namespace server
