/*
 * Builds the server's TLS context from two PEM files. Each step runs only if the one before it
 * succeeded, and a failure returns null with its reason, if the caller passed somewhere to put it.
 */
#include "server/ServerTls.h"

#include "server/ServerTlsContext.h"

namespace server {

std::shared_ptr<ServerTls> LoadServerTls(const std::string& certFile, const std::string& keyFile, std::string* error) {
  auto tls = std::make_shared<ServerTls>();
  asio::error_code ec;
  tls->context.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                               asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                               asio::ssl::context::no_tlsv1_1 | asio::ssl::context::single_dh_use,
                           ec);
  if (!ec) tls->context.use_certificate_chain_file(certFile, ec);
  if (ec) {
    if (error) *error = "the certificate " + certFile + " cannot be used: " + ec.message();
    return nullptr;
  }
  tls->context.use_private_key_file(keyFile, asio::ssl::context::pem, ec);
  if (ec) {
    if (error) *error = "the key " + keyFile + " cannot be used: " + ec.message();
    return nullptr;
  }
  // Compares the loaded key with the loaded certificate, so both must be in the context by now.
  if (SSL_CTX_check_private_key(tls->context.native_handle()) != 1) {
    if (error) *error = "the key " + keyFile + " does not match the certificate " + certFile;
    return nullptr;
  }
  return tls;
}

}  // namespace server
