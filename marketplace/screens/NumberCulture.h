// NumberCulture: numbers as the player reads and types them (the device's decimal mark), and numbers as
// the service writes them in text (always with a point). Formatting and parsing of one culture agree:
// every text Format writes, Parse reads back to the same value.
//
// General form: as many decimals as the value needs to read back exactly, no grouping, no fixed count
// (12.5, 0.1, 3); an exponent only for very large or very small values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Halvorn {

struct NumberCulture {
    char decimalMark = '.';

    // The service's form: a point, whatever the device uses.
    static NumberCulture Invariant() { return {'.'}; }
    // The culture the screens use: the device's, unless a test or setting put another in place.
    static NumberCulture Current();
    static void SetCurrent(NumberCulture culture);
    // The decimal mark of the process's environment locale (LC_NUMERIC, LANG), '.' when it has none.
    static NumberCulture FromEnvironment();

    std::string Format(double value) const;
    std::string Format(float value) const;
    // Whole values without decimals (95), others in general form (2.85).
    std::string FormatWholeOrDecimal(float value) const;
    // Exactly `decimals` decimals (12.500 with 3).
    std::string FormatFixed(double value, int decimals) const;
    // Rounded to at most `decimals` decimals, without trailing zeros (1.00210526 with 2: 1; 2.5: 2.5):
    // a value worked out for the player rather than typed by them.
    std::string FormatRounded(double value, int decimals) const;

    // A decimal number with this culture's mark: optional sign, digits, one mark, an optional exponent,
    // spaces around it allowed. No grouping, no "nan" or "inf", nothing else after it.
    std::optional<double> ParseDouble(std::string_view text) const;
    std::optional<float> ParseFloat(std::string_view text) const;
    // A whole number in int32 range, optional sign; "2.5" is not one.
    std::optional<std::int32_t> ParseWhole(std::string_view text) const;
};

}  // namespace Halvorn
