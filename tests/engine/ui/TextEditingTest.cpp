// The editing rules of text fields as tables: content types, limits, UTF-8, deletion, caret, mask.
#include "engine/ui/TextEditing.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Rows of literals go through InsertTyped, which has to filter by content type and length before
// the result is compared; the other tests call the deletion, caret and display functions directly.
// Every test builds its own state, so none depends on another. The caret is a byte offset into
// UTF-8 text, while limits and password dots count code points.
struct TypingCase {
    const char* name;
    ContentType type;
    const char* before;
    std::size_t caret;
    const char* typed;
    // The limit covers the whole text, not just what is typed: "abc" plus "defgh" at 5 gives
    // "abcde". Zero means no limit.
    int limit;
    const char* after;
    char decimalMark = '.';
};

TEST(TextEditing, TypedTextIsFilteredByContentTypeAndLimit) {
    // In the broken UTF-8 row, C3 lacks its continuation byte and is dropped, but the 28 after it
    // stays as "(". Literals are split after some hex escapes because a following hex digit, such
    // as the e after \x7f, would be read as part of the escape.
    const TypingCase cases[] = {
        {"standard", ContentType::Standard, "", 0, "Hello, World!", 0, "Hello, World!"},
        {"insert at caret", ContentType::Standard, "Hd", 1, "ello Worl", 0, "Hello World"},
        {"limit", ContentType::Standard, "abc", 3, "defgh", 5, "abcde"},
        {"limit counts code points", ContentType::Standard, "\xC3\xA9\xC3\xA9", 4, "\xC3\xA9xyz", 3,
         "\xC3\xA9\xC3\xA9\xC3\xA9"},
        {"already at limit", ContentType::Standard, "abc", 3, "d", 3, "abc"},
        {"line breaks and controls dropped", ContentType::Standard, "", 0,
         "a\nb\tc\rd\x7f"
         "e",
         0, "abcde"},
        {"broken UTF-8 dropped", ContentType::Standard, "", 0, "ok\xC3\x28\xFF\xE2\x82 end", 0, "ok( end"},
        {"surrogates and overlongs dropped", ContentType::Standard, "", 0,
         "\xED\xA0\x80"
         "a\xC0\xAF"
         "b",
         0, "ab"},
        {"password keeps what is typed", ContentType::Password, "", 0, "s3cr3t \xC3\xA9", 0,
         "s3cr3t \xC3\xA9"},
        {"integer digits", ContentType::IntegerNumber, "", 0, "12a3.4", 0, "1234"},
        {"integer sign only first", ContentType::IntegerNumber, "", 0, "-12-3", 0, "-123"},
        {"integer no second sign", ContentType::IntegerNumber, "-5", 0, "-", 0, "-5"},
        {"decimal one point", ContentType::DecimalNumber, "", 0, "-1.5.2", 0, "-1.52"},
        {"decimal point already there", ContentType::DecimalNumber, "0.5", 3, ".1", 0, "0.51"},
        {"decimal comma of a comma culture", ContentType::DecimalNumber, "", 0, "1,5.2,x", 0, "1,52", ','},
        {"email no spaces", ContentType::Email, "", 0, "ann smith@example.com", 0, "annsmith@example.com"},
        {"email ascii only", ContentType::Email, "", 0, "j\xC3\xB6rg@x.io", 0, "jrg@x.io"},
    };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.name);
        EditState state{c.before, c.caret};
        InsertTyped(state, c.typed, c.type, c.limit, c.decimalMark);
        EXPECT_EQ(state.text, c.after);
        EXPECT_LE(state.caret, state.text.size());
    }
}

TEST(TextEditing, DeletionAndCaretMoveByCodePoints) {
    // Four bytes hold three characters, so three deletions empty the text and the fourth reports
    // false.
    EditState state{
        "a\xC3\xA9"
        "b",
        4};  // a é b, caret at the end
    EXPECT_TRUE(DeleteBackward(state));
    EXPECT_EQ(state.text, "a\xC3\xA9");
    EXPECT_TRUE(DeleteBackward(state));
    EXPECT_EQ(state.text, "a");
    EXPECT_TRUE(DeleteBackward(state));
    EXPECT_FALSE(DeleteBackward(state));  // nothing left
    EXPECT_EQ(state.caret, 0u);

    state = {"x\xE2\x82\xACy", 0};  // x € y
    MoveCaretRight(state);
    MoveCaretRight(state);
    // One byte for x and three for the euro sign put the caret at 4; one step left returns it to
    // 1, never inside the sign.
    EXPECT_EQ(state.caret, 4u);
    MoveCaretLeft(state);
    EXPECT_EQ(state.caret, 1u);
    EXPECT_TRUE(DeleteForward(state));
    EXPECT_EQ(state.text, "xy");
    state.caret = 2;
    EXPECT_FALSE(DeleteForward(state));
    MoveCaretRight(state);
    EXPECT_EQ(state.caret, 2u);
}

TEST(TextEditing, PasswordsShowOneDotPerCharacter) {
    EXPECT_EQ(DisplayedText("ab\xC3\xA9", ContentType::Password), "\xE2\x80\xA2\xE2\x80\xA2\xE2\x80\xA2");
    EXPECT_EQ(DisplayedText("", ContentType::Password), "");
    EXPECT_EQ(DisplayedText("ab", ContentType::Standard), "ab");
    // The characters take 1, 2, 3 and 4 bytes: ten bytes, four code points.
    EXPECT_EQ(CodePointCount("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), 4u);
}

}  // namespace
}  // namespace engine
