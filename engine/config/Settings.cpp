// Settings: loading the layers, environment names, typed reads and the redacted dump.
#include "engine/config/Settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

std::string ToLower(std::string_view text) {
    std::string lower(text);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Text that is empty or all whitespace has no first character to keep, so it gives an empty
    // string.
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// Flattens one JSON object into dotted keys; returns the first problem found.
std::optional<std::string> Flatten(const nlohmann::json& object, const std::string& prefix,
                                   std::map<std::string, std::string, std::less<>>& out) {
    for (const auto& [name, value] : object.items()) {
        // The prefix is empty only at the top level, which keeps a leading dot out of the keys:
        // "a" stays "a", and "b" inside it becomes "a.b".
        const std::string key = prefix.empty() ? name : prefix + "." + name;
        // An empty nested object adds no key and is not an error.
        if (value.is_object()) {
            if (auto problem = Flatten(value, key, out)) {
                return problem;
            }
        } else if (value.is_string()) {
            out[key] = value.get<std::string>();
        } else if (value.is_boolean() || value.is_number()) {
            // Numbers and booleans are stored as their JSON text, such as "30" or "true", which
            // the typed getters parse again on each read.
            out[key] = value.dump();
        } else {
            // Reached by null and arrays. Entries already written to the output stay there, so the
            // caller has to discard the map on a problem.
            return "the value of \"" + key + "\" must be a string, a number or true/false";
        }
    }
    return std::nullopt;
}

}  // namespace

std::string SettingsError::Describe() const {
    return "settings file " + file.string() + ": " + message;
}

std::optional<std::string> ProcessEnvironment(const std::string& name) {
    if (const char* value = std::getenv(name.c_str())) {
        return std::string(value);
    }
    return std::nullopt;
}

// Layers go in from weakest to strongest, each overwriting equal keys. The target is not cleared
// first, and on an error the layers and files loaded before it remain while the environment is not
// applied.
std::optional<SettingsError> Settings::Load(const SettingsSources& sources, Settings& into) {
    if (auto error = into.LoadDirectory(sources.defaultsDir)) {
        return error;
    }
    std::optional<std::filesystem::path> userFile = sources.userFile;
    if (!userFile && sources.environment) {
        // An empty SKYWARD_SETTINGS counts as unset, and the variable is consulted only when the
        // caller gave no user file.
        if (auto named = sources.environment("SKYWARD_SETTINGS"); named && !named->empty()) {
            userFile = *named;
        }
    }
    if (userFile) {
        if (auto error = into.LoadFile(*userFile)) {
            return error;
        }
    }
    if (sources.environment) {
        // Must come last: overrides apply only to keys already present, so keys that only the user
        // file brings in can be overridden too.
        into.ApplyEnvironment(sources.environment);
    }
    return std::nullopt;
}

Settings& Settings::Current() {
    // Created on the first call and shared by all later ones.
    static Settings current;
    return current;
}

std::optional<SettingsError> Settings::LoadFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return SettingsError{file, "cannot be opened"};
    }
    std::stringstream text;
    text << stream.rdbuf();
    // With exceptions turned off by the last argument, a syntax error yields a discarded value,
    // which the next check turns into an error result.
    const nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
    if (document.is_discarded()) {
        return SettingsError{file, "is not valid JSON"};
    }
    if (!document.is_object()) {
        return SettingsError{file, "must hold a JSON object of settings"};
    }
    // Parse into a scratch map first so a bad file changes nothing.
    std::map<std::string, std::string, std::less<>> loaded;
    if (auto problem = Flatten(document, "", loaded)) {
        return SettingsError{file, *problem};
    }
    for (auto& [key, value] : loaded) {
        values_[key] = std::move(value);
    }
    return std::nullopt;
}

std::optional<SettingsError> Settings::LoadDirectory(const std::filesystem::path& dir) {
    std::error_code error;
    // The error_code overload reports a missing or unreadable path as false instead of throwing.
    if (!std::filesystem::is_directory(dir, error)) {
        return SettingsError{dir, "is not a settings directory"};
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no guaranteed order. Sorting makes the result repeatable: if a.json
    // and b.json set the same key, b.json wins.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        if (auto problem = LoadFile(file)) {
            return problem;
        }
    }
    return std::nullopt;
}

void Settings::ApplyEnvironment(const EnvironmentLookup& environment) {
    for (auto& [key, value] : values_) {
        // A variable that is set but empty still replaces the value, here with an empty string.
        if (auto overridden = environment(EnvironmentName(key))) {
            value = *overridden;
        }
    }
}

void Settings::Set(std::string key, std::string value) {
    values_[std::move(key)] = std::move(value);
}

bool Settings::Has(std::string_view key) const {
    // The map's transparent comparator std::less<> lets a string_view be looked up without
    // building a std::string.
    return values_.find(key) != values_.end();
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) const {
    const auto found = values_.find(key);
    return found == values_.end() ? std::string(fallback) : found->second;
}

int Settings::GetInt(std::string_view key, int fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return fallback;
    }
    const std::string text = Trimmed(found->second);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole trimmed text must be consumed: " 42 " reads as 42, while "42ms", "4.5", an empty
    // value or a number too large for int gives the fallback.
    return (error == std::errc() && end == text.data() + text.size() && !text.empty()) ? value : fallback;
}

double Settings::GetDouble(std::string_view key, double fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return fallback;
    }
    const std::string text = Trimmed(found->second);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Same rule as GetInt: "2.5" is accepted, "2.5s" is not. from_chars ignores the locale, so the
    // decimal separator is a point everywhere.
    return (error == std::errc() && end == text.data() + text.size() && !text.empty()) ? value : fallback;
}

bool Settings::GetBool(std::string_view key, bool fallback) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return fallback;
    }
    // Trimming and lowering first makes " Yes " count as true; a word in neither list, such as
    // "enabled", gives the fallback.
    const std::string text = ToLower(Trimmed(found->second));
    if (text == "true" || text == "1" || text == "yes" || text == "on") {
        return true;
    }
    if (text == "false" || text == "0" || text == "no" || text == "off") {
        return false;
    }
    return fallback;
}

std::vector<std::string> Settings::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    // The map iterates in sorted order, so the keys come out sorted.
    for (const auto& entry : values_) {
        keys.push_back(entry.first);
    }
    return keys;
}

std::string Settings::Dump() const {
    std::string dump;
    for (const auto& [key, value] : values_) {
        dump += key + " = " + (IsSecret(key) ? std::string("<redacted>") : value) + "\n";
    }
    return dump;
}

std::string Settings::EnvironmentName(std::string_view key) {
    std::string name = "SKYWARD_";
    // Starting from a dot, which is neither lower case nor a digit, keeps a capital first letter
    // from getting a second underscore after the prefix.
    char previous = '.';
    for (const char c : key) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '.' || c == '-' || c == '_') {
            // A capital after a lower-case letter or digit starts a new word, but one after
            // another capital does not: "ui.page2Size" gives SKYWARD_UI_PAGE2_SIZE and "apiURL"
            // gives SKYWARD_API_URL.
            name += '_';
        } else if (std::isupper(u) && (std::islower(static_cast<unsigned char>(previous)) ||
                                       std::isdigit(static_cast<unsigned char>(previous)))) {
            name += '_';
            name += c;
        } else {
            name += static_cast<char>(std::toupper(u));
        }
        previous = c;
    }
    return name;
}

bool Settings::IsSecret(std::string_view key) {
    const auto dot = key.rfind('.');
    // Only the part after the last dot counts: "shop.apiKey" is tested as "apikey" and is secret,
    // while "token.lifetime" is tested as "lifetime" and is not.
    const std::string last = ToLower(dot == std::string_view::npos ? key : key.substr(dot + 1));
    for (const std::string_view suffix : {"secret", "key", "password", "token"}) {
        // The size check keeps the subtraction below from wrapping around when the segment is
        // shorter than the suffix.
        if (last.size() >= suffix.size() &&
            last.compare(last.size() - suffix.size(), suffix.size(), suffix) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
