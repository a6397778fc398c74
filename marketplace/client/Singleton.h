// Singleton<T> and SingletonPersistent<T>: component bases for the scene's one instance of T, reached
// through T::Instance(). When a T is created while another registered T still lives, the newcomer
// destroys its whole scene object (at the end of the frame). A registration ends when its component
// is destroyed (also when the scene unloads), so a T created later registers in its place.
//
//   class APIManager : public Singleton<APIManager> {
//       void Awake() override {
//           Singleton::Awake();                   // the base step first
//           if (!IsRegisteredInstance()) return;  // a duplicate on its way out
//           ...
//       }
//   };
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace Halvorn {
namespace detail {

// One registration per (T, kind): Singleton<T> and SingletonPersistent<T> never share one.
template <class T, bool kPersistent>
class RegisteredSingleton : public engine::Component {
  public:
    // The registered component, or null before one has registered.
    static T* Instance() { return registered; }

    void Awake() override {
        if (registered != nullptr && registered != this) {
            GetScene().Destroy(Handle());
            return;
        }
        registered = static_cast<T*>(this);
        if constexpr (kPersistent) {
            GetScene().KeepAcrossReload(Handle());  // its object (a root object) outlives scene reloads
        }
    }

    void OnDestroy() override {
        if (registered == this) {
            registered = nullptr;
        }
    }

  protected:
    bool IsRegisteredInstance() const { return registered == this; }

  private:
    static inline T* registered = nullptr;
};

}  // namespace detail

template <class T>
class Singleton : public detail::RegisteredSingleton<T, false> {};

// For an instance meant to outlive scene loads: once registered, its object (which must be a root
// object) is kept across scene reloads, and the copy the reloaded scene brings destroys itself.
template <class T>
class SingletonPersistent : public detail::RegisteredSingleton<T, true> {};

}  // namespace Halvorn
