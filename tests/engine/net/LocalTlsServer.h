// LocalTlsServer: an HTTPS server on 127.0.0.1 for the TLS tests. It makes a fresh self-signed
// certificate for the IP address 127.0.0.1 (written as PEM to a temporary file, to be trusted through
// "tls.caFile") and answers every request with 200 "secure". Connections are served one at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

namespace engine::test {

class LocalTlsServer {
  public:
    LocalTlsServer();
    ~LocalTlsServer();
    LocalTlsServer(const LocalTlsServer&) = delete;
    LocalTlsServer& operator=(const LocalTlsServer&) = delete;

    std::uint16_t Port() const { return port_; }
    const std::filesystem::path& CertificateFile() const { return certificateFile_; }

  private:
    void Serve();

    int listener_ = -1;
    std::uint16_t port_ = 0;
    void* context_ = nullptr;  // SSL_CTX*
    std::filesystem::path certificateFile_;
    std::thread server_;
};

}  // namespace engine::test
