// The key-value preference store and its JSON file.
#include "engine/storage/Preferences.h"

#include <cassert>
#include <cmath>

#include "engine/storage/JsonRecord.h"
#include "engine/storage/StorageLog.h"
#include "engine/storage/TextFile.h"

namespace engine {

// Loads a JSON object into a typed map, serves lookups and edits from that map, and writes it back
// on request. Decoding is all or nothing: one unsuitable value rejects the file, which is then
// moved aside while the store starts empty. Edits stay in memory until Save succeeds in writing
// them, and the stored type of a value survives the round trip.
Preferences Preferences::OpenFile(const std::filesystem::path& file) {
    Preferences store;
    // Set before any early return, so a store that starts empty still saves to this file.
    store.file_ = file;
    RemoveAbandonedTemporaries(file);
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return store;
    }
    IoResult<std::string> text = ReadTextFile(file);
    // Decode runs only on text that was read; a read failure and a decoding failure both end as
    // nullopt and share the recovery below.
    auto decoded = text ? Decode(text.Value()) : std::nullopt;
    if (decoded) {
        store.values_ = std::move(*decoded);
        return store;
    }
    const std::string reason = text ? "not a preference file" : text.Error();
    IoResult<std::filesystem::path> aside = MoveFileAside(file);
    StorageLog("Preferences: " + file.string() + " (" + reason + ") " +
               (aside ? "moved to " + aside.Value().string() : "left in place: " + aside.Error()) +
               "; using default settings");
    return store;
}

// Maps each top-level entry to string, float or int32 by its JSON kind. An empty object gives an
// empty map, which is distinct from the nullopt of a failed decode.
std::optional<std::map<std::string, Preferences::Value, std::less<>>> Preferences::Decode(
    std::string_view text) {
    IoResult<Json> parsed = ParseJson(text);
    if (!parsed || !parsed.Value().is_object()) {
        return std::nullopt;
    }
    std::map<std::string, Value, std::less<>> values;
    for (const auto& [key, value] : parsed.Value().items()) {
        json_detail::DecodeContext context;
        if (value.is_string()) {
            // The number's spelling decides its type: 1.0 becomes a float, 1 an int.
            values.emplace(key, value.get<std::string>());
        } else if (value.is_number_float()) {
            float number = 0;
            if (!json_detail::Read(value, number, context)) {
                return std::nullopt;
            }
            values.emplace(key, number);
        } else {
            // Booleans, null, arrays and nested objects also land here and fail the integer read,
            // rejecting the whole text.
            int32_t number = 0;
            if (!json_detail::Read(value, number, context)) {
                return std::nullopt;
            }
            values.emplace(key, number);
        }
    }
    return values;
}

// Types are never converted: after SetInt("volume", 1), GetFloat("volume", 0.5f) returns 0.5.
int32_t Preferences::GetInt(std::string_view key, int32_t fallback) const {
    const auto found = values_.find(key);
    return found != values_.end() && std::holds_alternative<int32_t>(found->second)
               ? std::get<int32_t>(found->second)
               : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
    const auto found = values_.find(key);
    return found != values_.end() && std::holds_alternative<float>(found->second)
               ? std::get<float>(found->second)
               : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
    const auto found = values_.find(key);
    return found != values_.end() && std::holds_alternative<std::string>(found->second)
               ? std::get<std::string>(found->second)
               : std::string(fallback);
}

// Replaces any earlier value under the key, including one of another type.
void Preferences::SetInt(std::string_view key, int32_t value) {
    values_.insert_or_assign(std::string(key), value);
}

void Preferences::SetFloat(std::string_view key, float value) {
    // FloatForJson asserts the same during saving; checking here stops at the call that supplied
    // the value.
    assert(std::isfinite(value) && "Preferences::SetFloat: store only finite numbers");
    values_.insert_or_assign(std::string(key), value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
}

bool Preferences::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Preferences::DeleteKey(std::string_view key) {
    // An absent key is ignored.
    if (const auto found = values_.find(key); found != values_.end()) {
        values_.erase(found);
    }
}

void Preferences::DeleteAll() {
    values_.clear();
}

// Values go in by map order, and Json keeps insertion order, which is what makes the keys come out
// sorted.
std::string Preferences::ToText() const {
    Json object = Json::object();
    for (const auto& entry : values_) {
        Json& slot = object[entry.first];
        std::visit(
            [&slot](const auto& stored) {
                // Without the conversion, 0.1f would widen to a long decimal. A whole float such
                // as 1.0f is written as 1.0, so Decode reads it back as a float.
                if constexpr (std::is_same_v<std::decay_t<decltype(stored)>, float>) {
                    slot = FloatForJson(stored);
                } else {
                    slot = stored;
                }
            },
            entry.second);
    }
    // Invalid UTF-8 in a string is written as the replacement character instead of throwing.
    return object.dump(-1, ' ', false, Json::error_handler_t::replace);
}

IoStatus Preferences::Save() const {
    if (!file_) {
        return {};
    }
    return WriteTextFileAtomic(*file_, ToText());
}

}  // namespace engine
