// Settings: the deployment values of the app (endpoints, ids, timeouts, file paths) under flat dotted
// keys such as "marketplace.endpoint". Layers, later ones winning: the default files shipped in
// content/settings/*.json (one per subsystem), an optional user settings file, then environment
// overrides named SKYWARD_ + the key in upper snake case (marketplace.timeoutSeconds ->
// SKYWARD_MARKETPLACE_TIMEOUT_SECONDS). Values of secret keys never leave through Dump().
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Why a settings file could not be read; `file` names it so the user can fix it.
struct SettingsError {
    std::filesystem::path file;
    std::string message;

    std::string Describe() const;
};

// Reads one environment variable; returns nothing when it is not set. Injected so tests need no real
// environment.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string& name)>;

// The process environment as an EnvironmentLookup.
std::optional<std::string> ProcessEnvironment(const std::string& name);

// Where the layers come from, for Settings::Load.
struct SettingsSources {
    std::filesystem::path defaultsDir;              // every *.json in it, in name order
    std::optional<std::filesystem::path> userFile;  // --settings FILE, or SKYWARD_SETTINGS when unset
    EnvironmentLookup environment = ProcessEnvironment;
};

class Settings {
  public:
    // Loads all layers of `sources`. The first malformed file stops loading and is returned as the error.
    static std::optional<SettingsError> Load(const SettingsSources& sources, Settings& into);

    // The settings of this process, filled by the app at start-up; components read it.
    static Settings& Current();

    // A JSON object of scalars. Nested objects are flattened to dotted keys ({"a":{"b":1}} -> "a.b").
    std::optional<SettingsError> LoadFile(const std::filesystem::path& file);
    // Every *.json of `dir` in name order; a missing directory is an error.
    std::optional<SettingsError> LoadDirectory(const std::filesystem::path& dir);
    // For every key already known, takes SKYWARD_<KEY> from the environment when it is set.
    void ApplyEnvironment(const EnvironmentLookup& environment);

    void Set(std::string key, std::string value);
    bool Has(std::string_view key) const;

    // Typed reads. A missing key, or a value that does not read as the type, gives `fallback`.
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    int GetInt(std::string_view key, int fallback = 0) const;
    double GetDouble(std::string_view key, double fallback = 0.0) const;
    bool GetBool(std::string_view key, bool fallback = false) const;

    std::vector<std::string> Keys() const;
    // "key = value" lines in key order, with the values of secret keys replaced by "<redacted>".
    std::string Dump() const;

    // The environment variable that overrides `key`.
    static std::string EnvironmentName(std::string_view key);
    // Keys whose last segment ends in "secret", "key", "password" or "token" (any case) are secret.
    static bool IsSecret(std::string_view key);

  private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace engine
