// LocalHttpServer: plain sockets, blocking I/O on its own threads.
#include "tests/engine/net/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cassert>
#include <chrono>
#include <cstdlib>

namespace engine::test {
namespace {

// Answers HTTP requests on a loopback port so that client code can be tested without a real
// network. The constructor binds, listens and starts AcceptLoop on its own thread; AcceptLoop
// gives each accepted connection a thread running Serve, which reads one request, picks a reply by
// path and closes. mutex_ guards the flags, the counters and the growing thread list, and changed_
// wakes held requests when Release or the destructor sets a flag. ClosedPort shares Bind but never
// listens, so connecting to its port is refused.
std::uint16_t Bind(int socket) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, so servers running side by side do not collide.
    address.sin_port = 0;
    // Kept outside the assert because NDEBUG removes the assert's whole expression, and the bind
    // has to happen anyway.
    const int bound = bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    assert(bound == 0 && "cannot bind a loopback port");
    (void)bound;
    socklen_t length = sizeof address;
    // The address still holds port 0 here; getsockname fills in the port the kernel chose, in
    // network byte order.
    getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

void SendAll(int connection, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may accept only part of the bytes, so each round resumes at the offset reached.
        // Without MSG_NOSIGNAL a peer that hung up would raise SIGPIPE and end the process.
        const ssize_t n = send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return;
        }
        sent += static_cast<std::size_t>(n);
    }
}

// Reads one request (head and Content-Length body); empty when the peer went away first.
std::string ReadRequest(int connection) {
    std::string request;
    char buffer[4096];
    // npos means the head is still incomplete; after that this is the full request size, head and
    // body together.
    std::size_t wanted = std::string::npos;
    while (wanted == std::string::npos || request.size() < wanted) {
        const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return {};
        }
        request.append(buffer, static_cast<std::size_t>(n));
        // At least one byte was just appended, so request[0] exists. HTTP methods begin with a
        // capital letter.
        if (request[0] < 'A' || request[0] > 'Z') {
            SendAll(connection, "HTTP/1.1 400 Not HTTP\r\nConnection: close\r\n\r\n");
            return {};  // not plain HTTP (a TLS handshake): answer in clear text and hang up
        }
        const auto headEnd = request.find("\r\n\r\n");
        if (wanted == std::string::npos && headEnd != std::string::npos) {
            std::size_t bodyLength = 0;
            const auto lengthAt = request.find("Content-Length: ");
            // A match beyond headEnd is body text, not a header. The 16 below is the length of
            // "Content-Length: ".
            if (lengthAt != std::string::npos && lengthAt < headEnd) {
                bodyLength = std::strtoul(request.c_str() + lengthAt + 16, nullptr, 10);
            }
            // With headEnd at 100 and a body of 20 bytes the loop reads on until 124 bytes are
            // there; the 4 is the blank-line marker.
            wanted = headEnd + 4 + bodyLength;
        }
    }
    return request;
}

// Each extra header must bring its own CRLF, because the blank line that ends the head follows
// directly.
std::string Reply(int status, const std::string& body, const std::string& extraHeaders = {}) {
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

}  // namespace

LocalHttpServer::LocalHttpServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    port_ = Bind(listener_);
    // Listening before the constructor returns lets a client connect at once; it waits in the
    // backlog until AcceptLoop picks it up.
    listen(listener_, 128);
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() {
    {
        // Setting the flag under the mutex keeps a held request from checking its condition and
        // then sleeping through the notification.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    shutdown(listener_, SHUT_RDWR);
    close(listener_);
    // Once the acceptor has ended nothing appends to connections_, so the loop below can walk it
    // without the lock.
    acceptor_.join();
    for (auto& connection : connections_) {
        connection.join();
    }
}

std::string LocalHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalHttpServer::Release() {
    {
        std::lock_guard lock(mutex_);
        // This stays set, so a /hold request that arrives later is answered without waiting.
        released_ = true;
    }
    changed_.notify_all();
}

int LocalHttpServer::HeldRequests() const {
    std::lock_guard lock(mutex_);
    // Counts waiting /silent requests as well as /hold ones.
    return held_;
}

int LocalHttpServer::RequestsSeen() const {
    std::lock_guard lock(mutex_);
    return seen_;
}

void LocalHttpServer::AcceptLoop() {
    while (true) {
        const int connection = accept(listener_, nullptr, nullptr);
        // Locked only after accept returns, so waiting for a client never blocks the counters.
        // Testing stopping_ and adding the thread happen under one lock.
        std::lock_guard lock(mutex_);
        if (connection < 0 || stopping_) {
            if (connection >= 0) {
                close(connection);
            }
            return;
        }
        connections_.emplace_back([this, connection] { Serve(connection); });
    }
}

void LocalHttpServer::Serve(int connection) {
    const std::string request = ReadRequest(connection);
    // For "GET /echo HTTP/1.1" the path starts at 4 and the next space is at 9, giving "/echo".
    // For an empty request npos + 1 wraps to 0 and the path comes out empty.
    const auto pathStart = request.find(' ') + 1;
    const std::string path = request.substr(pathStart, request.find(' ', pathStart) - pathStart);
    {
        std::lock_guard lock(mutex_);
        ++seen_;
    }
    if (request.empty()) {
    } else if (path == "/echo") {
        SendAll(connection, Reply(200, request, "X-Reply: echo\r\n"));
    } else if (path.rfind("/bytes/", 0) == 0) {
        SendAll(connection, Reply(200, std::string(std::stoul(path.substr(7)), 'b')));
    } else if (path.rfind("/stream/", 0) == 0) {
        // Without a Content-Length the close at the end of Serve is what marks the end of the
        // body.
        SendAll(connection, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" +
                                std::string(std::stoul(path.substr(8)), 's'));
    } else if (path.rfind("/headers/", 0) == 0) {
        std::string headers;
        for (unsigned long i = 0, n = std::stoul(path.substr(9)); i < n; ++i) {
            headers += "X-Filler-" + std::to_string(i) + ": " + std::string(80, 'h') + "\r\n";
        }
        SendAll(connection, Reply(200, "ok", headers));
    } else if (path == "/binary") {
        std::string bytes;
        for (int value = 0; value < 256; ++value) {
            bytes.push_back(static_cast<char>(value));
        }
        SendAll(connection, Reply(200, bytes));
    } else if (path.rfind("/status/", 0) == 0) {
        SendAll(connection, Reply(std::stoi(path.substr(8)), "status " + path.substr(8)));
    } else if (path == "/hold" || path == "/silent") {
        std::unique_lock lock(mutex_);
        // wait_for gives up the mutex while it sleeps, so HeldRequests can see this count in the
        // meantime.
        ++held_;
        // Bounded so a broken test cannot hang forever.
        changed_.wait_for(lock, std::chrono::seconds(20),
                          [&] { return stopping_ || (released_ && path == "/hold"); });
        --held_;
        // The wait also ends on shutdown or timeout, so the reason is read again while the lock is
        // held. A /hold that was not released is closed without a reply.
        const bool answer = released_ && path == "/hold";
        // Sending can block, so it is done without the mutex.
        lock.unlock();
        if (answer) {
            SendAll(connection, Reply(200, "released"));
        }
    } else {
        SendAll(connection, Reply(404, "no such route"));
    }
    close(connection);
}

ClosedPort::ClosedPort() {
    socket_ = socket(AF_INET, SOCK_STREAM, 0);
    port_ = Bind(socket_);
}

ClosedPort::~ClosedPort() {
    close(socket_);
}

}  // namespace engine::test
