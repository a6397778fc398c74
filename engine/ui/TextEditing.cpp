// TextEditing: UTF-8 aware single-line editing and content-type filtering.
#include "engine/ui/TextEditing.h"

#include <cstdint>

namespace engine {
namespace {

// Edits a UTF-8 string through a caret held as a byte offset. InsertTyped decodes typed text one
// code point at a time, filters it by content type and inserts what passes. The caret moves step
// over whole sequences, and the deletions reuse them to find the range to erase. Counting and
// moving look only at continuation bytes, so they rely on the stored text being valid UTF-8.
constexpr std::string_view kPasswordDot = "\xE2\x80\xA2";  // U+2022 BULLET

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at the start of `text` and its code point; 0 when invalid
// (truncated, overlong, surrogate, beyond U+10FFFF).
std::size_t DecodeOne(std::string_view text, std::uint32_t& codePoint) {
    // Needs non-empty text, which the loop in InsertTyped ensures.
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    std::uint32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        // The minimum is the smallest code point that needs this many bytes. It exposes overlong
        // forms: C0 80 decodes to 0, which is below 0x80, and is rejected.
        length = 2, codePoint = lead & 0x1Fu, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0Fu, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07u, minimum = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!IsContinuation(c)) {
            return 0;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        codePoint = (codePoint << 6) | (c & 0x3Fu);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

bool IsDigit(std::uint32_t c) {
    return c >= '0' && c <= '9';
}

bool Accepts(const EditState& state, std::uint32_t c, ContentType type, char decimalMark) {
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
        return false;  // control characters, including line breaks: the field is one line
    }
    // Judged against the text as it stands after each insertion, so typing "-5-" into an empty
    // field leaves "-5".
    const bool atStartWithoutSign = state.caret == 0 && (state.text.empty() || state.text[0] != '-');
    switch (type) {
        case ContentType::Standard:
        case ContentType::Password:
            return true;
        case ContentType::Email:
            return c > 0x20 && c < 0x7F;  // printable ASCII, no spaces
        case ContentType::IntegerNumber:
            return IsDigit(c) || (c == '-' && atStartWithoutSign);
        case ContentType::DecimalNumber:
            // A second mark is refused while the digits after it still pass: "1.2.3" typed into an
            // empty field becomes "1.23".
            return IsDigit(c) || (c == '-' && atStartWithoutSign) ||
                   (c == static_cast<unsigned char>(decimalMark) &&
                    state.text.find(decimalMark) == std::string::npos);
    }
    return false;
}

}  // namespace

// Counts the bytes that begin a sequence, so a two-byte letter counts once.
std::size_t CodePointCount(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) {
        count += IsContinuation(static_cast<unsigned char>(c)) ? 0 : 1;
    }
    return count;
}

bool InsertTyped(EditState& state, std::string_view typed, ContentType type, int characterLimit,
                 char decimalMark) {
    bool changed = false;
    std::size_t count = CodePointCount(state.text);
    while (!typed.empty()) {
        std::uint32_t codePoint = 0;
        const std::size_t length = DecodeOne(typed, codePoint);
        if (length == 0) {
            // Continuation bytes left over from the broken sequence fail to decode as well, so
            // they are skipped one by one until a valid start.
            typed.remove_prefix(1);  // skip one byte of a broken sequence
            continue;
        }
        // Once the limit is reached, the rest of the typed text is dropped.
        if (characterLimit > 0 && count >= std::size_t(characterLimit)) {
            break;
        }
        if (Accepts(state, codePoint, type, decimalMark)) {
            state.text.insert(state.caret, typed.substr(0, length));
            // Advancing by the sequence's byte length keeps the caret on a boundary and the typed
            // characters in order.
            state.caret += length;
            ++count;
            changed = true;
        }
        typed.remove_prefix(length);
    }
    return changed;
}

// Steps back at least one byte, then on until it reaches a byte that starts a code point; at
// offset 0 it stays put.
void MoveCaretLeft(EditState& state) {
    while (state.caret > 0) {
        --state.caret;
        if (!IsContinuation(static_cast<unsigned char>(state.text[state.caret]))) {
            break;
        }
    }
}

void MoveCaretRight(EditState& state) {
    if (state.caret >= state.text.size()) {
        return;
    }
    ++state.caret;
    while (state.caret < state.text.size() &&
           IsContinuation(static_cast<unsigned char>(state.text[state.caret]))) {
        ++state.caret;
    }
}

bool DeleteBackward(EditState& state) {
    const std::size_t end = state.caret;
    MoveCaretLeft(state);
    // With the caret at the start the range is empty, nothing is erased and the result is false.
    state.text.erase(state.caret, end - state.caret);
    return end != state.caret;
}

bool DeleteForward(EditState& state) {
    const std::size_t start = state.caret;
    MoveCaretRight(state);
    const std::size_t end = state.caret;
    // The move right served only to find the end of the range; the caret itself must not advance.
    state.caret = start;
    state.text.erase(start, end - start);
    return end != start;
}

std::string DisplayedText(std::string_view text, ContentType type) {
    if (type != ContentType::Password) {
        return std::string(text);
    }
    std::string dots;
    const std::size_t count = CodePointCount(text);
    // Each dot takes three bytes, so a password of four code points reserves 12.
    dots.reserve(count * kPasswordDot.size());
    for (std::size_t i = 0; i < count; ++i) {
        dots += kPasswordDot;
    }
    return dots;
}

}  // namespace engine
