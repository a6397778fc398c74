// MainThreadRelay: how an ad manager hands the SDK's callbacks (made on the SDK's thread) to the main
// thread. The manager owns the relay and gives its SDK callbacks a MainThreadPoster; a poster queues
// work on MainThreadQueue, and the work runs there only while the relay still lives, so a callback
// that arrives after its manager was destroyed touches nothing. Posters are copied into the callbacks
// on the main thread and then used from any thread.
#pragma once

#include <memory>
#include <utility>

#include "marketplace/client/MainThreadQueue.h"

namespace ads {

class MainThreadPoster {
  public:
    // Any thread.
    template <class Work>
    void Post(Work work) const {
        Halvorn::MainThreadQueue::AddJob([alive = alive_, work = std::move(work)]() mutable {
            if (alive.lock()) {
                work();
            }
        });
    }

  private:
    friend class MainThreadRelay;
    explicit MainThreadPoster(std::weak_ptr<const bool> alive) : alive_(std::move(alive)) {}

    std::weak_ptr<const bool> alive_;
};

class MainThreadRelay {
  public:
    MainThreadRelay() = default;
    MainThreadRelay(const MainThreadRelay&) = delete;
    MainThreadRelay& operator=(const MainThreadRelay&) = delete;

    // Main thread.
    MainThreadPoster Poster() const { return MainThreadPoster(alive_); }
    // Main thread: the owner is going; work still queued is dropped.
    void End() { alive_.reset(); }

  private:
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace ads
