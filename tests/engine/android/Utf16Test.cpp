// Our own UTF-8 <-> UTF-16 conversion for texts crossing into Java: every character of the
// standard form both ways, and malformed input replaced by U+FFFD per maximal invalid part.
#include "engine/android/internal/Utf16.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(Utf16, ValidTextRoundTripsThroughUtf16)
{
    const std::pair<std::string, std::u16string> cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"é", u"\u00E9"},
        {"飞镖", u"\u98DE\u9556"},
        {"\xEF\xBF\xBF", u"\uFFFF"},
        {"😀", u"\xD83D\xDE00"},
        {"\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"}, // U+10FFFF, the last character
    };
    for (const auto& [utf8, utf16] : cases) {
        SCOPED_TRACE(utf8);
        EXPECT_EQ(Utf8ToUtf16(utf8), utf16);
        EXPECT_EQ(Utf16ToUtf8(utf16), utf8);
    }
}

TEST(Utf16, MalformedUtf8BecomesReplacementCharacters)
{
    const std::pair<std::string, std::u16string> cases[] = {
        {"\xff", u"\uFFFD"},
        {"a\x80z", u"a\uFFFDz"},                       // a lone continuation byte
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                 // overlong '/'
        {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},       // overlong, three bytes
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},       // an encoded surrogate (modified UTF-8's way)
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // beyond U+10FFFF
        {"\xE9\xA3", u"\uFFFD"},                       // cut short at the end
        {"\xE9\xA3z", u"\uFFFDz"},                     // cut short before a character
        {"\xF0\x9F\x98", u"\uFFFD"},
    };
    for (const auto& [utf8, utf16] : cases) {
        SCOPED_TRACE(testing::PrintToString(utf8));
        EXPECT_EQ(Utf8ToUtf16(utf8), utf16);
    }
}

TEST(Utf16, LoneSurrogatesFromJavaBecomeReplacementCharacters)
{
    EXPECT_EQ(Utf16ToUtf8(std::u16string(u"a\xD800" u"b")), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, u'\xDC00')), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf16ToUtf8(std::u16string(u"\xDE00\xD83D")), "\xEF\xBF\xBD\xEF\xBF\xBD"); // the wrong order
}

} // namespace
