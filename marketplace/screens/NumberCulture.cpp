// NumberCulture: shortest round-trip formatting and strict parsing with a chosen decimal mark.
#include "marketplace/screens/NumberCulture.h"

#include <charconv>
#include <cmath>
#include <locale>
#include <stdexcept>
#include <system_error>

namespace Halvorn {
namespace {

// Turns numbers into text and back by letting the standard's to_chars and from_chars work with a
// point and swapping the decimal mark before or after. Parsing first normalises the text, then
// demands that the whole of it is consumed, so partial numbers are refused. The screens' culture
// sits in one function-local slot, empty until Current first reads the environment or SetCurrent
// fills it. Everything else depends only on the mark of the object it is called on.
std::optional<NumberCulture>& CurrentSlot() {
    static std::optional<NumberCulture> current;
    return current;
}

// Without a precision, to_chars writes the fewest digits that read back to the same value of this
// type. That is why float and double are kept apart: 0.1f gives "0.1" as a float but a long tail
// once widened to double.
template <class Number>
std::string FormatShortest(Number value, char mark) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, error == std::errc{} ? end : buffer);
    for (char& c : text) {
        if (c == '.') {
            c = mark;
        }
    }
    return text;
}

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The text with its mark turned into a point and a leading plus dropped, or none when it holds a
// character no number of this culture has (a point in a comma culture, grouping, letters).
std::optional<std::string> Normalised(std::string_view text, char mark) {
    // from_chars does not accept a leading plus, so it is dropped here. Blank text or a lone "+"
    // ends up empty and gives none.
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    std::string normal(text);
    for (char& c : normal) {
        if (c == mark) {
            // With a comma as mark, "12,5" becomes "12.5", while "12.5" is refused instead of
            // being read with a foreign mark.
            c = '.';
        } else if (c == '.' || !((c >= '0' && c <= '9') || c == '-' || c == 'e' || c == 'E' || c == '+')) {
            return std::nullopt;
        }
    }
    return normal;
}

template <class Number>
std::optional<Number> ParseNumber(std::string_view text, char mark) {
    const std::optional<std::string> normal = Normalised(text, mark);
    if (!normal) {
        return std::nullopt;
    }
    Number value{};
    const char* end = normal->data() + normal->size();
    const auto [stop, error] = std::from_chars(normal->data(), end, value);
    // Normalised checks characters, not their order, so this is what refuses misplaced ones:
    // "1,2,3" becomes "1.2.3", and reading stops after "1.2". Values out of the type's range come
    // back as an error and also give none.
    if (error != std::errc{} || stop != end) {
        return std::nullopt;
    }
    if constexpr (std::is_floating_point_v<Number>) {
        if (!std::isfinite(value)) {
            return std::nullopt;
        }
    }
    return value;
}

// The value with `decimals` fixed decimals and this mark.
std::string FixedText(double value, int decimals, char mark) {
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // A value whose fixed form does not fit the 64 characters gives an empty text.
    std::string text(buffer, error == std::errc{} ? end : buffer);
    for (char& c : text) {
        if (c == '.') {
            c = mark;
        }
    }
    return text;
}

}  // namespace

std::string NumberCulture::FormatFixed(double value, int decimals) const {
    return FixedText(value, decimals, decimalMark);
}

std::string NumberCulture::FormatRounded(double value, int decimals) const {
    std::string text = FixedText(value, decimals, decimalMark);
    // Zeros are stripped only behind a mark, so "100" with no decimals stays "100", while "3.00"
    // shrinks to "3." and then to "3".
    if (text.find(decimalMark) != std::string::npos) {
        while (text.back() == '0') {
            text.pop_back();
        }
        if (text.back() == decimalMark) {
            text.pop_back();
        }
    }
    // A small negative value can round to nothing: -0.001 with 2 decimals becomes "-0.00", then
    // "-0", and is shown as "0".
    return text == "-0" ? "0" : text;
}

NumberCulture NumberCulture::Current() {
    std::optional<NumberCulture>& current = CurrentSlot();
    // The environment is read once, on first use; a culture set before that keeps it from being
    // read at all.
    if (!current) {
        current = FromEnvironment();
    }
    return *current;
}

void NumberCulture::SetCurrent(NumberCulture culture) {
    CurrentSlot() = culture;
}

NumberCulture NumberCulture::FromEnvironment() {
    try {
        const std::locale environment("");
        return {std::use_facet<std::numpunct<char>>(environment).decimal_point()};
    } catch (const std::runtime_error&) {
        return Invariant();  // the environment names a locale this system does not have
    }
}

std::string NumberCulture::Format(double value) const {
    return FormatShortest(value, decimalMark);
}

std::string NumberCulture::Format(float value) const {
    return FormatShortest(value, decimalMark);
}

std::string NumberCulture::FormatWholeOrDecimal(float value) const {
    // Going through an integer avoids the exponent that the shortest form picks for round values:
    // 100000 would otherwise read "1e+05". The limit keeps the cast within the range of long long,
    // and the finite check keeps out NaN and infinities.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15f) {
        return FormatShortest(static_cast<long long>(value), decimalMark);
    }
    return Format(value);
}

std::optional<double> NumberCulture::ParseDouble(std::string_view text) const {
    return ParseNumber<double>(text, decimalMark);
}

std::optional<float> NumberCulture::ParseFloat(std::string_view text) const {
    return ParseNumber<float>(text, decimalMark);
}

// For an integer, from_chars stops at a point or an "e", so "2.5" and "1e3" both fail the
// full-length check.
std::optional<std::int32_t> NumberCulture::ParseWhole(std::string_view text) const {
    return ParseNumber<std::int32_t>(text, decimalMark);
}

}  // namespace Halvorn
