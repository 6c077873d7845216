/*
 * Checks how INI text turns into integers, switches and lowercased strings, and when the caller's
 * default is used instead. The parsers are tried on bare literals first. The typed lookups then
 * run against one small document built by Settings(), where a key may be absent, empty or hold a
 * word of the wrong kind, and such a lookup must end in the default.
 */
#include <gtest/gtest.h>

#include <string>

#include "ini/IniDocument.h"
#include "persist/IniValues.h"

namespace {

struct IntCase {
    const char* name;
    const char* text;
    bool ok;
    int32_t value;
};

class ParseIntTest : public testing::TestWithParam<IntCase> {};

TEST_P(ParseIntTest, AcceptsOnlyWholeDecimalNumbers)
{
    const IntCase& c = GetParam();
    // 12345 is the expected value of no case, so a refused text that still wrote to out would
    // show: after "2147483648" it must still read 12345.
    int32_t out = 12345;
    EXPECT_EQ(ParseInt(c.text, out), c.ok);
    EXPECT_EQ(out, c.ok ? c.value : 12345);
}

// Both 32-bit limits stand beside their nearest neighbour outside. 4294967296 is 2 to the 32nd and
// would become 0 if cut to 32 bits, while the long run of zeros before 1 shows that a text is not
// refused for its number of digits.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseIntTest,
    testing::Values(IntCase{"LeadingZeros", "007", true, 7}, IntCase{"MinusZero", "-0", true, 0},
                    IntCase{"Negative", "-42", true, -42}, IntCase{"Largest", "2147483647", true, INT32_MAX},
                    IntCase{"Smallest", "-2147483648", true, INT32_MIN},
                    IntCase{"AboveLargest", "2147483648", false, 0}, IntCase{"BelowSmallest", "-2147483649", false, 0},
                    IntCase{"AboveUnsigned", "4294967296", false, 0},
                    IntCase{"ManyLeadingZeros", "000000000000000000001", true, 1},
                    IntCase{"HugeNumber", "99999999999999999999999", false, 0}, IntCase{"Empty", "", false, 0},
                    IntCase{"Plus", "+5", false, 0}, IntCase{"LoneMinus", "-", false, 0},
                    IntCase{"BlankBefore", " 5", false, 0}, IntCase{"BlankAfter", "5 ", false, 0},
                    IntCase{"Letters", "12a", false, 0}, IntCase{"Hex", "0x10", false, 0},
                    IntCase{"DoubleMinus", "--1", false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParseBool, WordsInAnyCaseElseTheDefault)
{
    // The default is the opposite of the expected answer, so falling back to it fails the check.
    for (const char* yes : {"1", "true", "yes", "on", "YES", "Yes", "TrUe", "ON"}) {
        EXPECT_TRUE(ParseBool(yes, false)) << yes;
    }
    for (const char* no : {"0", "false", "no", "off", "FALSE", "Off", "No"}) {
        EXPECT_FALSE(ParseBool(no, true)) << no;
    }
    // Tried with both defaults, because one alone could not tell a fallback from a parsed word.
    for (const char* other : {" yes", "yes ", "2", "", "y", "enabled", "01"}) {
        EXPECT_TRUE(ParseBool(other, true)) << other;
        EXPECT_FALSE(ParseBool(other, false)) << other;
    }
}

TEST(ToLower, LowersOnlyAsciiCapitals)
{
    // In ASCII, @ and [ sit directly beside A and Z, and ` and { beside a and z, so a range one
    // too wide would change one of them.
    EXPECT_EQ(ToLower("AbC-Z@[`{"), "abc-z@[`{");
    EXPECT_EQ(ToLower("\xC3\x84\xC3\xA4"), "\xC3\x84\xC3\xA4");
    // The length is given because a bare literal would end at the NUL.
    EXPECT_EQ(ToLower(std::string("A\0B", 3)), std::string("a\0b", 3));
}

qorINI::qorINIStream Settings()
{
    qorINI::qorINIStream document;
    document.SetValue("Audio", "Volume", "80");
    document.SetValue("Audio", "Empty", "");
    document.SetValue("Audio", "Music", "off");
    document.SetValue("Audio", "Bad", "loud");
    document.SetValue("Audio", "Name", "Velmora");
    return document;
}

TEST(IniGet, EmptyValueCountsAsMissing)
{
    const qorINI::qorINIStream document = Settings();
    EXPECT_EQ(IniGetString(document, "Audio", "Name", "d"), "Velmora");
    EXPECT_EQ(IniGetString(document, "Audio", "Empty", "d"), "d");
    EXPECT_EQ(IniGetString(document, "Audio", "Missing", "d"), "d");
    EXPECT_EQ(IniGetString(document, "Video", "Name", "d"), "d");
}

TEST(IniGet, TypedLookupsFallBackToTheDefault)
{
    const qorINI::qorINIStream document = Settings();
    EXPECT_EQ(IniGetInt(document, "Audio", "Volume", 5), 80);
    EXPECT_EQ(IniGetInt(document, "Audio", "Empty", 5), 5);
    EXPECT_EQ(IniGetInt(document, "Audio", "Bad", -7), -7);
    EXPECT_EQ(IniGetInt(document, "Audio", "Missing", INT32_MIN), INT32_MIN);
    EXPECT_FALSE(IniGetBool(document, "Audio", "Music", true));
    EXPECT_TRUE(IniGetBool(document, "Audio", "Bad", true));
    EXPECT_FALSE(IniGetBool(document, "Audio", "Bad", false));
    EXPECT_TRUE(IniGetBool(document, "Audio", "Missing", true));
    EXPECT_FALSE(IniGetBool(document, "Audio", "Empty", false));
    EXPECT_TRUE(IniGetBool(document, "Audio", "Volume", true));
}

} // namespace
