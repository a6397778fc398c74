// JsonText: string escaping with UTF-8 decoding, and the shortest round-trip number form.
#include "marketplace/client/JsonText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

namespace Halvorn {
namespace {

// Produces JSON text for strings and floating-point numbers. AppendJsonString handles its input
// one code point at a time: DecodeUtf8 advances the shared position and returns a code or nothing,
// the replacement character takes the place of nothing, and AppendEscaped writes the result.
// DecodeUtf8 consumes at least one byte per call, so the loop always ends. Both JsonNumber
// overloads use one template, which keeps a float at its own precision instead of widening it to
// double first.
constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes one UTF-8 sequence at `text[at]` and advances `at` past it; nothing for a malformed sequence,
// after which `at` has moved past the offending byte.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) {
        return lead;
    }
    int continuation = 0;
    char32_t code = 0;
    // The lowest code point that needs a sequence of this length. The bytes C0 AF decode to 0x2F,
    // which is below 0x80, so this overlong form is refused.
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        continuation = 1, code = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        continuation = 2, code = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        continuation = 3, code = lead & 0x07, smallest = 0x10000;
    } else {
        // Either a continuation byte with no lead before it or a lead of 0xF8 and above, which
        // UTF-8 does not use.
        return std::nullopt;
    }
    for (int i = 0; i < continuation; ++i) {
        // The byte that breaks the sequence is not consumed, so it is decoded afresh on the next
        // call: E2 followed by 41 gives one replacement character and then "A".
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
            return std::nullopt;
        }
        code = (code << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (code < smallest || code > 0x10FFFF || surrogate) {
        return std::nullopt;
    }
    return code;
}

void AppendUnicodeEscape(std::string& out, char32_t unit) {
    constexpr std::string_view kHex = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += kHex[(unit >> shift) & 0xF];
    }
}

void AppendEscaped(std::string& out, char32_t code, JsonCharacters characters) {
    switch (code) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\b':
            out += "\\b";
            return;
        case '\f':
            out += "\\f";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            break;
    }
    if (code < 0x20) {
        AppendUnicodeEscape(out, code);
    } else if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (characters == JsonCharacters::KeepUtf8) {
        std::array<char, 4> bytes{};
        int length = 0;
        if (code < 0x800) {
            bytes = {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
            length = 2;
        } else if (code < 0x10000) {
            bytes = {static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
                     static_cast<char>(0x80 | (code & 0x3F))};
            length = 3;
        } else {
            bytes = {static_cast<char>(0xF0 | (code >> 18)), static_cast<char>(0x80 | ((code >> 12) & 0x3F)),
                     static_cast<char>(0x80 | ((code >> 6) & 0x3F)), static_cast<char>(0x80 | (code & 0x3F))};
            length = 4;
        }
        out.append(bytes.data(), length);
    } else if (code < 0x10000) {
        AppendUnicodeEscape(out, code);
    } else {
        // Splits the code into a surrogate pair of 10 bits each. For U+1F600 the offset is 0xF600,
        // which gives D83D and DE00.
        const char32_t offset = code - 0x10000;
        AppendUnicodeEscape(out, 0xD800 + (offset >> 10));
        AppendUnicodeEscape(out, 0xDC00 + (offset & 0x3FF));
    }
}

template <typename Number>
std::string ShortestNumber(Number value) {
    // Has to come before the conversion, since to_chars would write inf or nan, which are not
    // JSON.
    if (!std::isfinite(value)) {
        return "null";
    }
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    std::string text(buffer.data(), error == std::errc{} ? end : buffer.data());
    // Text with an exponent, such as 1e+20, already reads as a float and gets no suffix.
    if (text.find_first_of(".eE") == std::string::npos) {
        text += ".0";
    }
    return text;
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text, JsonCharacters characters) {
    out += '"';
    std::size_t at = 0;
    while (at < text.size()) {
        AppendEscaped(out, DecodeUtf8(text, at).value_or(kReplacementCharacter), characters);
    }
    out += '"';
}

std::string JsonNumber(float value) {
    return ShortestNumber(value);
}

std::string JsonNumber(double value) {
    return ShortestNumber(value);
}

}  // namespace Halvorn
