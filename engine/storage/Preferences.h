// The key-value preference store: int, float and string values under string keys. A store opened on a
// file keeps its values there as one JSON object, written atomically by Save(); a store made without a
// file keeps them in memory only. A file that cannot be decoded is logged, moved aside and replaced by
// an empty store, so a damaged file never stops the game.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/storage/IoResult.h"

namespace engine {

class Preferences {
  public:
    Preferences() = default;  // in memory only

    // Reads the store from `file`; a missing file is an empty store. Never fails: an unreadable or
    // undecodable file is reported to the storage log and set aside.
    static Preferences OpenFile(const std::filesystem::path& file);

    // A value stored under another type reads as absent, so the fallback is returned.
    int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;

    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every value to the file (nothing to do for an in-memory store).
    IoStatus Save() const;

    // The file text Save() writes: keys in sorted order, compact.
    std::string ToText() const;

  private:
    using Value = std::variant<int32_t, float, std::string>;

    static std::optional<std::map<std::string, Value, std::less<>>> Decode(std::string_view text);

    std::map<std::string, Value, std::less<>> values_;
    std::optional<std::filesystem::path> file_;
};

}  // namespace engine
