// UiActions: handlers that content binds to widgets by name. A game module registers its handlers
// ("GameSceneUIManager.LevelButtonClick"), and a button authored with
//   "OnClick": ["GameSceneUIManager.LevelButtonClick(3)", "GameSceneUIManager.CampaignButtonClick"]
// calls them when clicked, with the text between the parentheses as the argument ("" without).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

using UiAction = std::function<void(std::string_view argument)>;

class UiActions {
  public:
    // Registers (or replaces) the handler for `name`.
    static void Register(std::string name, UiAction action);
    static void Unregister(std::string_view name);
    static bool Has(std::string_view name);

    // Calls the handler a binding "Name" or "Name(argument)" names. An unknown name or a malformed
    // binding is logged and does nothing; returns whether a handler ran.
    static bool Invoke(std::string_view binding);

  private:
    static std::map<std::string, UiAction, std::less<>>& Table();
};

// Integer arguments of bindings ("LevelButtonClick(3)"): the number, or `fallback` (logged) when the
// argument is not a whole decimal number.
int ActionIntArgument(std::string_view argument, int fallback = 0);

// Registers "<prefix>.<name>" for each (name, member) pair of `handlers` (e.g. an array of
// std::pair<const char*, void (T::*)()>): the action calls the member on the component that `*instance`
// holds at the time of the click (a scene's one instance, which changes with scene reloads) and does
// nothing while there is none. Members take no argument or an int (the binding's argument read with
// ActionIntArgument).
template <class T, class Handlers>
void RegisterInstanceActions(std::string_view prefix, T* const* instance, const Handlers& handlers) {
    for (const auto& handler : handlers) {
        auto member = handler.second;
        UiActions::Register(std::string(prefix) + "." + handler.first,
                            [instance, member](std::string_view argument) {
                                T* target = *instance;
                                if (target == nullptr) {
                                    return;
                                }
                                if constexpr (std::is_invocable_v<decltype(member), T&>) {
                                    (target->*member)();
                                } else {
                                    (target->*member)(ActionIntArgument(argument));
                                }
                            });
    }
}

}  // namespace engine
