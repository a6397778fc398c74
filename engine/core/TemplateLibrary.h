// TemplateLibrary: the object templates (prefabs) of content/templates/*.json, one object tree per
// file, named by the file's stem ("EnemyBullet.json" is the template "EnemyBullet"). All files are
// read and checked when the library loads, so a broken template stops the app at start-up.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/ContentError.h"

namespace engine {

class ComponentRegistry;

class TemplateLibrary {
  public:
    TemplateLibrary();
    ~TemplateLibrary();

    // Reads every *.json of `directory` (a missing directory is an empty library).
    ContentStatus LoadDirectory(const std::filesystem::path& directory, const ComponentRegistry& registry);
    // Adds one template from JSON text; `file` names it in errors. For tests and tools.
    ContentStatus Add(std::string name, std::string_view jsonText, const std::string& file,
                      const ComponentRegistry& registry);

    bool Contains(std::string_view name) const;
    struct Entry;
    const Entry* Find(std::string_view name) const;

  private:
    std::map<std::string, std::unique_ptr<Entry>, std::less<>> entries_;
};

}  // namespace engine
