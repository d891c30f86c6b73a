#pragma once
// TLS for game-server's connections: the server's certificate chain and
// private key (PEM files, given by flag), TLS 1.2 or newer. The context
// itself lives in ServerTlsContext.h, which only the network side includes.
#include <memory>
#include <string>

namespace server {

struct ServerTls;

// The context, or null with the reason in `error` (a file missing or
// unreadable, a key that does not match its certificate).
std::shared_ptr<ServerTls> LoadServerTls(const std::string& certFile, const std::string& keyFile, std::string* error);

}  // namespace server
