// TextEditing: the single-line editing rules of text fields, on UTF-8 text with a caret between code
// points: what each content type accepts, the character limit (in code points), deletion and caret
// moves, and the password mask. Invalid UTF-8 and control characters in typed text are dropped.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

enum class ContentType { Standard, Password, Email, IntegerNumber, DecimalNumber };

struct EditState {
    std::string text;
    std::size_t caret = 0;  // byte offset, always on a code point boundary
};

std::size_t CodePointCount(std::string_view text);

// Inserts what of `typed` the content type accepts at the caret, within `characterLimit` code points
// (0: no limit). A decimal number takes digits, a leading sign and one `decimalMark` (the culture's,
// '.' or ','). Returns whether the text changed.
bool InsertTyped(EditState& state, std::string_view typed, ContentType type, int characterLimit,
                 char decimalMark = '.');
// Removes the code point before (Backspace) or after (Delete) the caret. Returns whether it changed.
bool DeleteBackward(EditState& state);
bool DeleteForward(EditState& state);
void MoveCaretLeft(EditState& state);
void MoveCaretRight(EditState& state);

// What the field shows: the text, or for passwords one dot per code point.
std::string DisplayedText(std::string_view text, ContentType type);

}  // namespace engine
