// The progress file "ShopData.json" in the data directory: the whole plane catalogue (bought planes,
// upgrade levels, authored names, ranges and prices) as one compact JSON object, written atomically and
// read back at start-up. The preference "GameStartFirstTime" is 1 once the file has been written at a
// first start; any other value makes the next start a first start, which writes the authored catalogue.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/storage/IoResult.h"
#include "game/state/PlaneCatalogue.h"

namespace game {

inline constexpr std::string_view kProgressFileName = "ShopData.json";
inline constexpr std::string_view kGameStartFirstTimeKey = "GameStartFirstTime";

class ProgressFile {
  public:
    using LogLine = std::function<void(std::string_view line)>;

    enum class LoadOutcome {
        Loaded,      // the live catalogue is the saved one
        Unreadable,  // missing or unreadable file: the live catalogue is left as it was
        SetAside,    // readable but not a catalogue: moved aside, the live catalogue is left as it was
    };

    // `directory` is the data directory's path; the file is that path followed by "/ShopData.json".
    ProgressFile(std::string directory, LogLine log);

    const std::string& Path() const { return path_; }

    // Start-up: loads the saved catalogue when "GameStartFirstTime" is 1, otherwise writes `live` and sets
    // the key. A file set aside as undecodable is handled like a first start. Returns true when saving
    // may be enabled for this run (false after a failed load or a failed first save).
    bool StartUp(AllPlane& live);

    // Writes the catalogue over the file; logs the data directory's path.
    engine::IoStatus SaveData(const AllPlane& live);

    // Replaces `live` with the saved catalogue. A saved catalogue with fewer planes than `live` keeps the
    // saved planes and takes the rest from `live` (a newer version of the game added planes).
    LoadOutcome LoadData(AllPlane& live);

    // Marks the next start as a first start; the file and the live catalogue stay as they are.
    void ClearData();

  private:
    std::string directory_;
    std::string path_;
    LogLine log_;
};

}  // namespace game
