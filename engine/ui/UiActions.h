// UiActions: handlers that content binds to widgets by name. A game module registers its handlers
// ("GameSceneUIManager.LevelButtonClick"), and a button authored with
//   "OnClick": ["GameSceneUIManager.LevelButtonClick(3)", "GameSceneUIManager.CampaignButtonClick"]
// calls them when clicked, with the text between the parentheses as the argument ("" without).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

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

}  // namespace engine
