// Reading component field values from content JSON, with errors that name the entry.
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ContentJson.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldContext.h"

namespace engine {

// Turns JSON values into typed component members. A reader checks the value's form and either
// stores the result or hands a message to FieldContext, which records it with the file and entry
// being read. Template and asset names are checked at once, while object and component references
// are queued with their entry and scope for resolving after the build. Begin has to come before a
// field is read, so that errors and queued references carry the right place, and element pushes
// and pops must pair up.
void FieldContext::Begin(std::string file, std::string entry, std::size_t scope) {
    file_ = std::move(file);
    entry_ = std::move(entry);
    elementMarks_.clear();
    scope_ = scope;
}

// Keeps the first error only, and Begin does not clear it. Always returns false, so a reader can
// report and fail in one statement.
bool FieldContext::Fail(std::string problem) {
    if (!error_) {
        error_ = ContentError{file_, entry_, std::move(problem)};
    }
    return false;
}

void FieldContext::PushElement(std::size_t index) {
    // Remembers the length before the suffix, so popping is a plain truncation and nesting works:
    // "Grid" pushes 4 and becomes "Grid[2]", then pushes 7 and becomes "Grid[2][0]"; two pops
    // restore "Grid".
    elementMarks_.push_back(entry_.size());
    entry_ += "[" + std::to_string(index) + "]";
}

void FieldContext::PopElement() {
    entry_.resize(elementMarks_.back());
    elementMarks_.pop_back();
}

// Exactly one of `object` and `component` is set by the readers here. The raw pointer is kept for
// later, so the member it points to must not move or be destroyed before references are resolved.
// File and entry are copied because the context moves on to other fields.
void FieldContext::Defer(std::string text, ObjectRef* object, ComponentRefBase* component,
                         ComponentRefBase::Matcher match) {
    references_.push_back({std::move(text), object, component, match, file_, entry_, scope_});
}

bool ReadField(const nlohmann::json& value, std::int32_t& out, FieldContext& context) {
    // Unsigned first: a value above the signed 64-bit range would wrap when read as signed.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number <= std::uint64_t(std::numeric_limits<std::int32_t>::max())) {
            out = std::int32_t(number);
            return true;
        }
        return context.Fail("the integer " + DescribeJson(value) + " does not fit in 32 bits");
    }
    // The parser stores non-negative integers as unsigned, so a parsed value reaching this branch
    // is negative and only the lower bound needs a test. For example, 3000000000 fails above,
    // -3000000000 fails here, and 2.0 is a floating-point value that matches neither branch.
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number >= std::numeric_limits<std::int32_t>::min()) {
            out = std::int32_t(number);
            return true;
        }
        return context.Fail("the integer " + DescribeJson(value) + " does not fit in 32 bits");
    }
    return context.Fail("expected an integer, found " + DescribeJson(value));
}

bool ReadField(const nlohmann::json& value, float& out, FieldContext& context) {
    // Integers are accepted too, so content may write 3 for 3.0.
    if (!value.is_number()) {
        return context.Fail("expected a number, found " + DescribeJson(value));
    }
    out = value.get<float>();
    return true;
}

bool ReadField(const nlohmann::json& value, bool& out, FieldContext& context) {
    if (!value.is_boolean()) {
        return context.Fail("expected true or false, found " + DescribeJson(value));
    }
    out = value.get<bool>();
    return true;
}

bool ReadField(const nlohmann::json& value, std::string& out, FieldContext& context) {
    if (!value.is_string()) {
        return context.Fail("expected a string, found " + DescribeJson(value));
    }
    out = value.get<std::string>();
    return true;
}

namespace {

// `out` must have room for maxCount floats. Entries beyond the array's size keep the caller's
// defaults, and a failure midway may leave earlier entries written, so callers pass a local
// buffer.
bool ReadNumbers(const nlohmann::json& value, std::size_t minCount, std::size_t maxCount, float* out) {
    if (!value.is_array() || value.size() < minCount || value.size() > maxCount) {
        return false;
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) {
            return false;
        }
        out[i] = value[i].get<float>();
    }
    return true;
}

// Gives 0 to 15, or -1 for a character that is not a hex digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool ReadHexColor(const std::string& text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return false;
    }
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Channel i takes the two digits at 1 + 2i and 2 + 2i. Seven characters give three rounds and
    // leave alpha at 1; nine give four. "#ff8000" becomes 1, 128/255 (about 0.5), 0 and alpha 1.
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int high = HexDigit(text[1 + i * 2]);
        const int low = HexDigit(text[2 + i * 2]);
        if (high < 0 || low < 0) {
            return false;
        }
        channels[i] = float(high * 16 + low) / 255.0f;
    }
    // Written only once all the digits have proved valid, so a bad string leaves the colour
    // unchanged.
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

bool IsUnset(const nlohmann::json& value) {
    return value.is_null() || (value.is_string() && value.empty());
}

// The switch has no default, which lets compilers warn when a new kind lacks a case; the final
// return covers values outside the enumerators.
const char* AssetKindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Sprite:
            return "sprite";
        case AssetKind::Sound:
            return "sound";
        case AssetKind::Font:
            return "font";
    }
    return "asset";
}

}  // namespace

bool ReadField(const nlohmann::json& value, Vec2& out, FieldContext& context) {
    float numbers[2];
    if (ReadNumbers(value, 2, 2, numbers)) {
        out = {numbers[0], numbers[1]};
        return true;
    }
    // Also accepts {"x": 1, "y": 2}. The size test rejects extra keys, and contains() must come
    // first because indexing a const JSON object with an absent key is undefined.
    if (value.is_object() && value.size() == 2 && value.contains("x") && value.contains("y") &&
        value["x"].is_number() && value["y"].is_number()) {
        out = {value["x"].get<float>(), value["y"].get<float>()};
        return true;
    }
    return context.Fail("expected a vector [x, y], found " + DescribeJson(value));
}

bool ReadField(const nlohmann::json& value, Color& out, FieldContext& context) {
    // The fourth default makes [r, g, b] opaque. Array channels are taken as written, without the
    // division by 255 that hex digits get.
    float numbers[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (ReadNumbers(value, 3, 4, numbers)) {
        out = {numbers[0], numbers[1], numbers[2], numbers[3]};
        return true;
    }
    if (value.is_string() && ReadHexColor(value.get<std::string>(), out)) {
        return true;
    }
    return context.Fail("expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a], found " +
                        DescribeJson(value));
}

bool ReadField(const nlohmann::json& value, ObjectRef& out, FieldContext& context) {
    if (IsUnset(value)) {
        out = {};
        return true;
    }
    if (!value.is_string()) {
        return context.Fail("expected an object reference (\"#id\" or a path), found " + DescribeJson(value));
    }
    // The target object may not be built yet, so only the text is queued here. Returning true
    // means the form was right, not that the object exists.
    context.Defer(value.get<std::string>(), &out, nullptr, nullptr);
    return true;
}

// Works like the ObjectRef reader, but passes `match` along with the queued reference for the
// component's type; null unbinds the reference immediately.
bool ReadComponentRef(const nlohmann::json& value, ComponentRefBase& out, ComponentRefBase::Matcher match,
                      FieldContext& context) {
    if (IsUnset(value)) {
        out.Bind({});
        return true;
    }
    if (!value.is_string()) {
        return context.Fail("expected a component reference (\"#id\" or a path), found " +
                            DescribeJson(value));
    }
    context.Defer(value.get<std::string>(), nullptr, &out, match);
    return true;
}

bool ReadField(const nlohmann::json& value, TemplateRef& out, FieldContext& context) {
    if (IsUnset(value)) {
        out = {};
        return true;
    }
    if (!value.is_string()) {
        return context.Fail("expected a template name, found " + DescribeJson(value));
    }
    const std::string name = value.get<std::string>();
    // Looked up at once, so the template library must be filled before fields naming templates are
    // read; LoadContent does so before building the scene.
    if (!context.GetEngine().Templates().Contains(name)) {
        return context.Fail("unknown template '" + name + "'");
    }
    out.name = name;
    return true;
}

bool ReadAsset(const nlohmann::json& value, AssetKind kind, std::string& name, FieldContext& context) {
    if (IsUnset(value)) {
        name.clear();
        return true;
    }
    if (!value.is_string()) {
        return context.Fail(std::string("expected a ") + AssetKindName(kind) + " name, found " +
                            DescribeJson(value));
    }
    const std::string text = value.get<std::string>();
    const AssetCheck& check = context.GetEngine().GetAssetCheck();
    // With no check installed, names of any kind are accepted unchecked; calling an empty
    // std::function would throw.
    if (check && !check(kind, text)) {
        return context.Fail(std::string("unknown ") + AssetKindName(kind) + " '" + text + "'");
    }
    name = text;
    return true;
}

// The position in `names` is the enum's value. With {"Normal", "MiniBoss", "MainBoss"}, "MiniBoss"
// and 1 both give 1, while 3, -1 and 1.0 fall through to the error listing the names.
bool ReadEnum(const nlohmann::json& value, const std::vector<std::string>& names, std::int32_t& out,
              FieldContext& context) {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == text) {
                out = std::int32_t(i);
                return true;
            }
        }
    } else if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number < names.size()) {
            out = std::int32_t(number);
            return true;
        }
    }
    std::string known;
    for (const std::string& name : names) {
        known += (known.empty() ? "" : ", ") + name;
    }
    return context.Fail("expected one of " + known + " (or its number), found " + DescribeJson(value));
}

// `size` is set only when the value is an array, so an empty array succeeds with 0.
bool ReadArraySize(const nlohmann::json& value, std::size_t& size, FieldContext& context) {
    if (!value.is_array()) {
        return context.Fail("expected an array, found " + DescribeJson(value));
    }
    size = value.size();
    return true;
}

// The header's templates see only forward declarations of the JSON type and FieldContext, so they
// reach both through plain functions like this one. The index is not checked and must be below the
// size from ReadArraySize.
const nlohmann::json& ArrayElement(const nlohmann::json& array, std::size_t index) {
    return array[index];
}
void EnterElement(FieldContext& context, std::size_t index) {
    context.PushElement(index);
}
// Has to follow each EnterElement, also when the element failed, or later entries would carry a
// stale index; the error has already copied its entry text by then.
void LeaveElement(FieldContext& context) {
    context.PopElement();
}

}  // namespace engine
