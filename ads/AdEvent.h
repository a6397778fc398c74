// AdEvent<Args...>: a list of listeners an SDK layer raises from its own thread. Listeners are added on
// the main thread before the ad is loaded; raising copies the list under a lock, so listeners may be
// added meanwhile without harm.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace ads {

template <class... Args>
class AdEvent {
  public:
    using Listener = std::function<void(Args...)>;

    void Add(Listener listener) {
        std::lock_guard lock(mutex_);
        listeners_.push_back(std::move(listener));
    }

    void Raise(const Args&... args) const {
        std::vector<Listener> listeners;
        {
            std::lock_guard lock(mutex_);
            listeners = listeners_;
        }
        for (const Listener& listener : listeners) {
            listener(args...);
        }
    }

  private:
    mutable std::mutex mutex_;
    std::vector<Listener> listeners_;
};

}  // namespace ads
