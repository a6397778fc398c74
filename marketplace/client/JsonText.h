// JsonText: writing strings and numbers as JSON text, the form in which the marketplace client puts
// argument values into query documents and documents into request bodies.
#pragma once

#include <string>
#include <string_view>

namespace Halvorn {

enum class JsonCharacters {
    KeepUtf8,   // characters outside ASCII are copied as they are (UTF-8)
    AsciiOnly,  // characters outside ASCII become \u escapes, UTF-16 surrogate pairs above U+FFFF
};

// Appends `text` as a quoted JSON string. Quotes, backslashes and control characters are always escaped.
// Bytes that are not valid UTF-8 are written as U+FFFD so the output is always valid JSON.
void AppendJsonString(std::string& out, std::string_view text, JsonCharacters characters);

// Shortest text that reads back to the same value, with ".0" after whole values (5 -> "5.0").
// Values that JSON cannot hold (infinities, NaN) are written as null.
std::string JsonNumber(float value);
std::string JsonNumber(double value);

}  // namespace Halvorn
