// LocalHttpServer: a tiny HTTP/1.1 server on 127.0.0.1 for the HttpClient tests, one thread per
// connection. Routes:
//   /echo          200, body = the raw request as received, header "X-Reply: echo"
//   /bytes/N       200, N bytes with Content-Length
//   /stream/N      200, N bytes without Content-Length (ends when the connection closes)
//   /headers/N     200, with N extra headers of about 100 bytes each
//   /binary        200, the 256 byte values 0..255
//   /status/N      status N, body "status N"
//   /hold          answers "released" only after Release()
//   /silent        never answers
// Anything that is not plain HTTP (a TLS handshake) gets a clear-text 400 and a hang-up.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::test {

class LocalHttpServer {
  public:
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::string Url(const std::string& path) const;
    // Lets the held /hold requests answer.
    void Release();
    int HeldRequests() const;
    int RequestsSeen() const;

  private:
    void AcceptLoop();
    void Serve(int connection);

    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::thread> connections_;
    bool released_ = false;
    bool stopping_ = false;
    int held_ = 0;
    int seen_ = 0;
};

// A loopback port on which nothing listens, kept so while this lives.
class ClosedPort {
  public:
    ClosedPort();
    ~ClosedPort();
    std::uint16_t Port() const { return port_; }

  private:
    int socket_ = -1;
    std::uint16_t port_ = 0;
};

}  // namespace engine::test
