// FieldContext: the scene builder's state while one component field is read: the file and entry for
// errors, the scope references resolve in, and the list of references to resolve after the build.
// Internal to the content loader and the field readers.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ContentError.h"
#include "engine/core/References.h"

namespace engine {

class Engine;

struct PendingReference {
    std::string text;  // "#id", "." or a path
    ObjectRef* object = nullptr;
    ComponentRefBase* component = nullptr;
    ComponentRefBase::Matcher match = nullptr;
    std::string file;
    std::string entry;
    std::size_t scope = 0;
};

class FieldContext {
  public:
    FieldContext(Engine& engine, std::vector<PendingReference>& references)
        : engine_(engine), references_(references) {}

    // Starts reading one field.
    void Begin(std::string file, std::string entry, std::size_t scope);
    bool Fail(std::string problem);
    const std::optional<ContentError>& Error() const { return error_; }

    void PushElement(std::size_t index);
    void PopElement();
    void Defer(std::string text, ObjectRef* object, ComponentRefBase* component,
               ComponentRefBase::Matcher match);
    Engine& GetEngine() const { return engine_; }

  private:
    Engine& engine_;
    std::vector<PendingReference>& references_;
    std::string file_;
    std::string entry_;
    std::vector<std::size_t> elementMarks_;
    std::size_t scope_ = 0;
    std::optional<ContentError> error_;
};

}  // namespace engine
