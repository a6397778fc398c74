// UiActions: the named handler table and binding parsing.
#include "engine/ui/UiActions.h"

#include <charconv>

#include "engine/core/Log.h"

namespace engine {

// One process-wide table maps names to handlers, and Invoke splits a binding into name and
// argument before looking it up. The table is built on first use, so registering works even during
// static initialisation.
std::map<std::string, UiAction, std::less<>>& UiActions::Table() {
    static std::map<std::string, UiAction, std::less<>> table;
    return table;
}

void UiActions::Register(std::string name, UiAction action) {
    Table().insert_or_assign(std::move(name), std::move(action));
}

void UiActions::Unregister(std::string_view name) {
    if (auto found = Table().find(name); found != Table().end()) {
        Table().erase(found);
    }
}

bool UiActions::Has(std::string_view name) {
    return Table().find(name) != Table().end();
}

bool UiActions::Invoke(std::string_view binding) {
    std::string_view name = binding;
    std::string_view argument;
    if (const std::size_t open = binding.find('('); open != std::string_view::npos) {
        // back() is valid here, since a found '(' means the binding is not empty.
        if (binding.back() != ')') {
            LogWarning("UI binding malformed: \"" + std::string(binding) + "\"");
            return false;
        }
        name = binding.substr(0, open);
        // For "Go(3)", open is 2 and the size 5, so this takes 1 character from index 3: "3".
        // "Go()" gives an empty argument.
        argument = binding.substr(open + 1, binding.size() - open - 2);
    }
    auto found = Table().find(name);
    if (found == Table().end()) {
        LogWarning("UI binding names no handler: \"" + std::string(binding) + "\"");
        return false;
    }
    const UiAction action = found->second;  // the handler may re-register itself
    action(argument);
    return true;
}

int ActionIntArgument(std::string_view argument, int fallback) {
    int value = 0;
    const auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), value);
    // The end check refuses "3x", which from_chars alone would read as 3. An empty argument fails
    // with an error.
    if (error != std::errc{} || end != argument.data() + argument.size()) {
        LogWarning("UI binding argument is not a whole number: \"" + std::string(argument) + "\"");
        return fallback;
    }
    return value;
}

}  // namespace engine
