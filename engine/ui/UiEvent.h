// UiEvent: a widget's notification (clicked, value changed) with listeners added and removed at run
// time. Listeners may add or remove listeners while being called: the call goes to the listeners that
// were there when it started.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

using ListenerId = std::uint32_t;

template <class... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    ListenerId AddListener(Listener listener) {
        const ListenerId id = ++lastId_;
        listeners_.push_back({id, std::move(listener)});
        return id;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners_, [id](const Entry& entry) { return entry.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t ListenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = listeners_;
        for (const Entry& entry : snapshot) {
            entry.listener(args...);
        }
    }

  private:
    struct Entry {
        ListenerId id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    ListenerId lastId_ = 0;
};

}  // namespace engine
