// AppOptions: the command line of `skyward`.
//   --headless            no window, no sound device; fixed 1/60 s frames, as fast as possible
//   --frames N            run N frames, then exit 0
//   --screenshot FILE     with --frames: write the screen after the last frame as PNG
//   --data-dir DIR        the app-private data directory (default $XDG_DATA_HOME/skyward or
//                         ~/.local/share/skyward)
//   --settings FILE       a user settings file over the defaults in content/settings/
//   --content DIR         the content folder (default: the source tree's content/)
//   --script STEPS|@FILE  player actions played into the game (see app/README.md)
//   --autoplay MISSIONS   fly missions with the autopilot and print a summary of each (app/Autopilot.h)
//   --pilot PILOT         with --autoplay: idle, stock or maxed (the default; app/Autopilot.h)
//   --draw                with --headless --autoplay: draw every frame all the same (soak runs time it)
//   --stats-file FILE     write frame times and resident memory per game second (app/FrameStats.h)
//   --access-token-file FILE  sign in to the marketplace with the token in FILE (app/TokenSignIn.h)
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace app {

struct AppOptions {
    bool headless = false;
    std::int64_t frames = -1;  // negative: until the window closes
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> settingsFile;
    std::filesystem::path contentDir;
    std::string script;
    std::string autoplay;  // empty: no autopilot
    std::string pilot = "maxed";
    bool draw = false;
    std::optional<std::filesystem::path> statsFile;
    std::optional<std::filesystem::path> accessTokenFile;
};

struct OptionsError {
    std::string message;
};

// `contentDefault` is the content folder baked in at build time.
std::variant<AppOptions, OptionsError> ParseAppOptions(const std::vector<std::string>& arguments,
                                                       const std::filesystem::path& contentDefault);

extern const char* const kUsage;

}  // namespace app
