// Parsing the command line; every mistake is one message, never a partial run.
#include "app/AppOptions.h"

#include <charconv>

namespace app {

// Walks the arguments once from left to right and returns either the full options or the first
// mistake found. Flags set a bool, and the other options take the next argument as their value.
// The usage text is a separate list from the names tested in the parser, so a new option goes into
// both.
const char* const kUsage =
    "usage: skyward [--headless] [--frames N] [--screenshot FILE.png] [--data-dir DIR] [--settings FILE] "
    "[--content DIR] [--script STEPS|@FILE] [--autoplay MISSIONS] [--pilot idle|stock|saver|maxed] [--draw] "
    "[--stats-file FILE] "
    "[--access-token-file FILE]";

std::variant<AppOptions, OptionsError> ParseAppOptions(const std::vector<std::string>& arguments,
                                                       const std::filesystem::path& contentDefault) {
    AppOptions options;
    options.contentDir = contentDefault;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "--headless") {
            options.headless = true;
            continue;
        }
        if (option == "--draw") {
            options.draw = true;
            continue;
        }
        // An option with a value is named here and again in the chain below. The chain's last
        // branch stands for --content, so a name added only here would overwrite contentDir.
        const bool takesValue = option == "--frames" || option == "--screenshot" || option == "--data-dir" ||
                                option == "--settings" || option == "--content" || option == "--script" ||
                                option == "--autoplay" || option == "--pilot" || option == "--stats-file" ||
                                option == "--access-token-file";
        if (!takesValue) {
            return OptionsError{"unknown option '" + option + "'"};
        }
        // An empty value counts as missing, but one that looks like an option is taken: "--script
        // --draw" makes "--draw" the script.
        if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
            return OptionsError{option + " needs a value"};
        }
        const std::string& value = arguments[++i];
        if (option == "--frames") {
            std::int64_t frames = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), frames);
            // from_chars stops at the first character that does not fit, so the end test refuses
            // "60x". Overflow sets the error, and negative numbers stay reserved for the default
            // of -1.
            if (error != std::errc{} || end != value.data() + value.size() || frames < 0) {
                return OptionsError{"--frames needs a whole number of frames, not '" + value + "'"};
            }
            options.frames = frames;
        } else if (option == "--screenshot") {
            options.screenshot = value;
        } else if (option == "--data-dir") {
            options.dataDir = value;
        } else if (option == "--settings") {
            options.settingsFile = value;
        } else if (option == "--script") {
            options.script = value;
        } else if (option == "--autoplay") {
            options.autoplay = value;
        } else if (option == "--pilot") {
            options.pilot = value;
        } else if (option == "--stats-file") {
            options.statsFile = value;
        } else if (option == "--access-token-file") {
            options.accessTokenFile = value;
        } else {
            options.contentDir = value;
        }
    }
    // Tested after the loop, so the two options may come in either order; --frames 0 is enough.
    if (options.screenshot && options.frames < 0) {
        return OptionsError{"--screenshot needs --frames N (the frame to capture)"};
    }
    return options;
}

}  // namespace app
