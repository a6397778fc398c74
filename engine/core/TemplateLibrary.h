// TemplateLibrary: the object templates (prefabs) of content/templates/*.json, one object tree per
// file, named by the file's stem ("EnemyBullet.json" is the template "EnemyBullet"). All files are
// read and checked when the library loads, so a broken template stops the app at start-up.
// A template's root may say "pool": N (1 to 1000): its instances made at the root of the scene are then
// kept and reused (see Scene::Instantiate), N of them made the first time one is asked for.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/ContentError.h"

namespace engine {

class TemplateLibrary {
  public:
    static constexpr int kMaxPool = 1000;

    TemplateLibrary();
    ~TemplateLibrary();

    struct Entry {
        std::string file;                      // names the template in errors
        std::unique_ptr<nlohmann::json> root;  // the root object (without "pool")
        int pool = 0;                          // instances made ahead of time; 0: not pooled
        ~Entry();
    };

    // Reads every *.json of `directory` (a missing directory is an empty library). Checks the JSON
    // syntax only; Engine::LoadContent then builds each template once to check its content.
    ContentStatus LoadDirectory(const std::filesystem::path& directory);
    // Adds (or replaces) one template from JSON text; `file` names it in errors.
    ContentStatus Add(std::string name, std::string_view jsonText, const std::string& file);
    void Clear() { entries_.clear(); }

    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    const Entry* Find(std::string_view name) const;
    std::vector<std::string> Names() const;

  private:
    std::map<std::string, std::unique_ptr<Entry>, std::less<>> entries_;
};

}  // namespace engine
