// FaultProxy: a TCP relay on a loopback port between the client under test and a real local service,
// which can hold back the service's answers (a service that stalls, or one that dies after it has
// done the work but before the answer got out) and sever every open connection. The service behind it
// can be swapped (a restarted service listens on another port) while the client keeps one address.
#pragma once

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace faults {

class FaultProxy {
  public:
    explicit FaultProxy(int upstreamPort);
    ~FaultProxy();
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    int Port() const { return port_; }
    void SetUpstreamPort(int port) { upstreamPort_ = port; }

    // While holding, bytes from the service are kept back (and counted) instead of passed on.
    void HoldAnswers(bool hold) { holding_ = hold; }
    // Bytes the service sent that were kept back since the proxy started.
    long HeldBytes() const { return heldBytes_; }
    // Closes every open connection on both sides; what was kept back is dropped.
    void SeverAll();

  private:
    void AcceptLoop();
    void Relay(int client);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<int> upstreamPort_;
    std::atomic<bool> holding_{false};
    std::atomic<long> heldBytes_{0};
    std::atomic<bool> stopping_{false};
    std::atomic<int> generation_{0};  // bumped by SeverAll; relays of an older generation close
    std::mutex threadsLock_;
    std::vector<std::thread> relays_;
    std::thread acceptor_;
};

}  // namespace faults
