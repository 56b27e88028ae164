// The untyped JSON reader for outside texts: members read by name and type, every failure reported.
#include "engine/content/JsonValue.h"

#include <gtest/gtest.h>

using engine::JsonValue;

// One object holds a member of each interesting kind, and the getters are asked for both matching
// and non-matching types. They return an optional, so a caller can tell "no usable value" from 0
// or false.
TEST(JsonValue, ReadsMembersByNameAndType)
{
    JsonValue v = JsonValue::Parse(R"({"iMsgId": 105, "iPararm1": -1, "mQQ": "12345", "hw": true, "big": 3000000000,
                                     "frac": 1.5, "nul": null, "mCompany": "某某科技"})");
    ASSERT_TRUE(v.Valid());
    EXPECT_TRUE(v.IsObject());
    EXPECT_EQ(v.GetInt("iMsgId"), 105);
    EXPECT_EQ(v.GetInt("iPararm1"), -1);
    EXPECT_EQ(v.GetString("mQQ"), "12345");
    EXPECT_EQ(v.GetString("mCompany"), "某某科技");
    EXPECT_EQ(v.GetBool("hw"), true);
    // Wrong type, out of range, missing: no value, never a guess.
    EXPECT_EQ(v.GetInt("mQQ"), std::nullopt);
    EXPECT_EQ(v.GetString("iMsgId"), std::nullopt);
    EXPECT_EQ(v.GetBool("iMsgId"), std::nullopt);
    // 3000000000 is above the largest 32-bit int, 2147483647; it is refused instead of being
    // wrapped.
    EXPECT_EQ(v.GetInt("big"), std::nullopt);
    EXPECT_EQ(v.GetInt("frac"), std::nullopt);
    EXPECT_EQ(v.GetInt("nul"), std::nullopt);
    EXPECT_EQ(v.GetInt("missing"), std::nullopt);
    // A null member exists but has no int value, so Has is the way to tell it from a missing one.
    EXPECT_TRUE(v.Has("nul"));
    EXPECT_FALSE(v.Has("missing"));
}

TEST(JsonValue, BrokenOrNonObjectTextsFailWithoutThrowing)
{
    // Covers empty and cut-off texts as well as bytes that aren't valid UTF-8, both outside and
    // inside a string.
    for (const char* text : {"", "{oops", "{\"a\": 1", "\xff\xfe", "{\"s\": \"\xff\"}"}) {
        SCOPED_TRACE(text);
        JsonValue v = JsonValue::Parse(text);
        EXPECT_FALSE(v.Valid());
        EXPECT_FALSE(v.Error().empty());
        EXPECT_EQ(v.GetInt("a"), std::nullopt);
        EXPECT_EQ(v.Dump(), "");
    }
    // These are valid JSON but not objects, so there is no error, and asking for a member simply
    // gives no value.
    for (const char* text : {"[1, 2]", "7", "\"text\"", "null"}) {
        SCOPED_TRACE(text);
        JsonValue v = JsonValue::Parse(text);
        EXPECT_TRUE(v.Valid());
        EXPECT_FALSE(v.IsObject());
        EXPECT_EQ(v.GetInt("a"), std::nullopt);
    }
    JsonValue copy = JsonValue::Parse(R"({"a": 2})");
    // The copy has to keep working as a value of its own.
    JsonValue other = copy;
    EXPECT_EQ(other.GetInt("a"), 2);
    // Dump writes the compact form: the space after the colon in the input is gone.
    EXPECT_EQ(other.Dump(), R"({"a":2})");
}
