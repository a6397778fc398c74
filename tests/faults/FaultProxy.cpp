// FaultProxy: one thread accepts, one thread per connection relays both ways with poll().
#include "tests/faults/FaultProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cassert>
#include <cstdint>
#include <string>

namespace faults {
namespace {

// An acceptor thread takes loopback connections and gives each its own relay thread, which
// connects to the upstream port and copies bytes both ways until either end closes. Control calls
// only change atomics, which the relays read between short polls, so holding and severing need no
// signal to a blocked thread. Relay threads are kept until the destructor joins them.
constexpr int kPollMilliseconds = 20;  // how soon a relay notices SeverAll or the proxy's end

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Returns a connected socket that the caller must close, or -1 with nothing left open.
int ConnectLoopback(int port) {
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    const sockaddr_in address = Loopback(port);
    if (::connect(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(sock);
        return -1;
    }
    return sock;
}

bool SendAll(int sock, const char* data, std::size_t size) {
    while (size > 0) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns writing to a
        // closed peer into an error instead of a SIGPIPE that would end the test process.
        const ssize_t sent = ::send(sock, data, size, MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

}  // namespace

FaultProxy::FaultProxy(int upstreamPort) : upstreamPort_(upstreamPort) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // Port 0 lets the system pick a free port, which getsockname reads back below. The acceptor
    // starts last, so Port() is valid once the constructor returns.
    sockaddr_in address = Loopback(0);
    const bool bound = ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       ::listen(listener_, 16) == 0;
    assert(bound && "FaultProxy: cannot listen on loopback");
    static_cast<void>(bound);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

FaultProxy::~FaultProxy() {
    stopping_ = true;
    // The acceptor is joined first, so no relay can be added while the list is being joined and
    // the listener is no longer polled when it closes.
    acceptor_.join();
    ::close(listener_);
    const std::lock_guard lock(threadsLock_);
    for (std::thread& relay : relays_) {
        relay.join();
    }
}

void FaultProxy::SeverAll() {
    ++generation_;
}

void FaultProxy::AcceptLoop() {
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        if (::poll(&waiting, 1, kPollMilliseconds) <= 0) {
            continue;
        }
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client >= 0) {
            const std::lock_guard lock(threadsLock_);
            relays_.emplace_back([this, client] { Relay(client); });
        }
    }
}

void FaultProxy::Relay(int client) {
    // Taken before connecting, so a SeverAll during the connect closes this connection too;
    // connections accepted later start with the new number.
    const int generation = generation_;
    // The port is read once per connection: a swapped upstream serves new connections, not those
    // already open.
    const int upstream = ConnectLoopback(upstreamPort_);
    if (upstream < 0) {
        ::close(client);  // the service is down: the client sees the connection end unanswered
        return;
    }
    char buffer[16384];
    bool open = true;
    while (open && !stopping_ && generation_ == generation) {
        pollfd ends[2] = {{client, POLLIN, 0}, {upstream, POLLIN, 0}};
        if (::poll(ends, 2, kPollMilliseconds) <= 0) {
            continue;
        }
        // Hang-ups and errors are also read, because recv then returns 0 or less and ends the
        // relay.
        if ((ends[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            open = got > 0 && SendAll(upstream, buffer, static_cast<std::size_t>(got));
        }
        if (open && (ends[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            const ssize_t got = ::recv(upstream, buffer, sizeof buffer, 0);
            // Only real bytes are held. If the service closes while answers are held, got is 0 and
            // the client's connection is closed as well.
            if (got > 0 && holding_) {
                heldBytes_ += got;  // kept back: never reaches the client
            } else {
                open = got > 0 && SendAll(client, buffer, static_cast<std::size_t>(got));
            }
        }
    }
    ::close(upstream);
    ::close(client);
}

}  // namespace faults
