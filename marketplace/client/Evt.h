// Evt: an event holding one ordered list of listeners. `Evt<>` takes no argument, `Evt<T>` one T. A
// listener is a (receiver, handler) pair: two listeners are equal when both are the same, so a
// listener made afresh from the same receiver and member function removes the one added earlier. The
// same listener may be held more than once. Main thread only. A receiver removes its listeners before
// it dies (components do so in OnDisable).
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace Halvorn {

// A handler parameter for an event argument of type Arg: the value itself or a const reference to it.
template <class Param, class Arg>
concept EvtParameter = std::is_same_v<Param, Arg> || std::is_same_v<Param, const Arg&>;

template <class... Args>
class EvtListener {
  public:
    // Handlers take each argument by value or by const reference.
    // A member function of `receiver` (or of one of its bases).
    template <class Receiver, class Owner, class... Params>
    requires(std::is_base_of_v<Owner, Receiver> && sizeof...(Params) == sizeof...(Args) &&
             (EvtParameter<Params, Args> && ...))
        EvtListener(Receiver* receiver, void (Owner::*handler)(Params...))
        : receiver_(static_cast<Owner*>(receiver)),
          handlerType_(typeid(handler)),
          invoke_(&InvokeMember<Owner, Params...>) {
        static_assert(sizeof(handler) <= sizeof(handler_), "member function pointer too large to store");
        std::memcpy(handler_.data(), &handler, sizeof(handler));
    }
    // A free (or static) function, with no receiver.
    template <class... Params>
    requires(sizeof...(Params) == sizeof...(Args) &&
             (EvtParameter<Params, Args> && ...)) explicit EvtListener(void (*function)(Params...))
        : receiver_(nullptr), handlerType_(typeid(function)), invoke_(&InvokeFree<Params...>) {
        std::memcpy(handler_.data(), &function, sizeof(function));
    }

    void operator()(const Args&... args) const { invoke_(*this, args...); }

    friend bool operator==(const EvtListener& a, const EvtListener& b) {
        return a.receiver_ == b.receiver_ && a.handlerType_ == b.handlerType_ && a.handler_ == b.handler_;
    }

  private:
    template <class Receiver, class... Params>
    static void InvokeMember(const EvtListener& self, const Args&... args) {
        void (Receiver::*handler)(Params...);
        std::memcpy(&handler, self.handler_.data(), sizeof(handler));
        (static_cast<Receiver*>(const_cast<void*>(self.receiver_))->*handler)(args...);
    }
    template <class... Params>
    static void InvokeFree(const EvtListener& self, const Args&... args) {
        void (*function)(Params...);
        std::memcpy(&function, self.handler_.data(), sizeof(function));
        function(args...);
    }

    const void* receiver_;
    std::type_index handlerType_;
    std::array<std::byte, 2 * sizeof(void*)> handler_{};
    void (*invoke_)(const EvtListener&, const Args&...);
};

template <class... Args>
class Evt {
  public:
    using Listener = EvtListener<Args...>;

    void AddListener(Listener listener) { action_.push_back(listener); }
    template <class Receiver, class Handler>
    void AddListener(Receiver* receiver, Handler handler) {
        AddListener(Listener(receiver, handler));
    }

    // Removes the last listener equal to `listener`; nothing happens when there is none.
    void RemoveListener(const Listener& listener) {
        for (auto it = action_.rbegin(); it != action_.rend(); ++it) {
            if (*it == listener) {
                action_.erase(std::next(it).base());
                return;
            }
        }
    }
    template <class Receiver, class Handler>
    void RemoveListener(Receiver* receiver, Handler handler) {
        RemoveListener(Listener(receiver, handler));
    }

    // Calls every listener in the order added, on this thread. Listeners added or removed while it runs
    // take effect from the next Invoke. A listener that throws ends the call; the rest are not called.
    void Invoke(const Args&... args) const {
        const std::vector<Listener> listeners = action_;
        for (const auto& listener : listeners) {
            listener(args...);
        }
    }

    std::size_t ListenerCount() const { return action_.size(); }

  private:
    std::vector<Listener> action_;
};

}  // namespace Halvorn
