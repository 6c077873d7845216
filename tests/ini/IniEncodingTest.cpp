/*
 * Checks how raw bytes become UTF-8 text and how UTF-8 is encoded again: detection of the encoding
 * from the leading bytes, conversion of UTF-16 and UTF-32 units, and the marks and names that go
 * with an encoding. Tables of cases feed the parameterised tests, where one row is one run of one
 * function. The plain tests cover the strict UTF-8 decoder and a round trip through the encoder
 * and back. No state is shared between tests, so rows can be added in any order, but a row's name
 * must stay unique within its table.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "IniTestSupport.h"
#include "ini/IniEncoding.h"

namespace {

using namespace qorINI;
using initest::Bytes;

struct DetectCase {
    const char* name;
    std::string bytes;
    qorINIEncoding encoding;
    // Length of the mark to skip. It is 0 when the encoding was inferred from the position of zero
    // bytes, because those bytes are already text.
    size_t markBytes;
};

class IniDetectTest : public testing::TestWithParam<DetectCase> {};

TEST_P(IniDetectTest, FindsTheEncoding)
{
    const DetectCase& c = GetParam();
    const DetectedEncoding detected = DetectEncoding(c.bytes);
    EXPECT_EQ(int(detected.encoding), int(c.encoding));
    EXPECT_EQ(detected.markBytes, c.markBytes);
}

// FF FE 00 00 begins with the UTF-16LE mark, so the longer UTF-32LE mark has to win; with a single
// zero after FF FE the answer stays UTF-16LE. Literals are split after a mark, as in "\xFF\xFE"
// "a", because a hex escape swallows following hex digits and \xFEa would be read as one escape.
INSTANTIATE_TEST_SUITE_P(
    Marks, IniDetectTest,
    testing::Values(DetectCase{"Utf32LEMarkBeforeUtf16LE", Bytes("\xFF\xFE\0\0a\0\0\0"), Utf32LE, 4},
                    DetectCase{"Utf16LEMark", Bytes("\xFF\xFE" "a\0=\0"), Utf16LE, 2},
                    DetectCase{"Utf16LEMarkThenOneZero", Bytes("\xFF\xFE\0a"), Utf16LE, 2},
                    DetectCase{"Utf32BEMark", Bytes("\0\0\xFE\xFF\0\0\0a"), Utf32BE, 4},
                    DetectCase{"Utf16BEMark", Bytes("\xFE\xFF\0a\0="), Utf16BE, 2},
                    DetectCase{"Utf8Mark", Bytes("\xEF\xBB\xBF" "a=b"), Utf8Bom, 3},
                    DetectCase{"Utf32LEPattern", Bytes("a\0\0\0=\0\0\0"), Utf32LE, 0},
                    DetectCase{"Utf16LEPattern", Bytes("a\0=\0b\0"), Utf16LE, 0},
                    DetectCase{"Utf32BEPattern", Bytes("\0\0\0a\0\0\0="), Utf32BE, 0},
                    DetectCase{"Utf16BEPattern", Bytes("\0a\0=\0b"), Utf16BE, 0},
                    DetectCase{"FourZerosAreUtf8", Bytes("\0\0\0\0a=b"), Utf8, 0},
                    DetectCase{"PlainText", Bytes("a=b\r\n"), Utf8, 0},
                    DetectCase{"PartialMark", Bytes("\xEF\xBB" "a=b"), Utf8, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct CodePointCase {
    const char* name;
    uint32_t codePoint;
    std::string utf8;
};

class IniCodePointTest : public testing::TestWithParam<CodePointCase> {};

TEST_P(IniCodePointTest, Encodes)
{
    EXPECT_EQ(CodePointToUtf8(GetParam().codePoint), GetParam().utf8);
}

// The rows sit on the edges where the byte count changes: 0x7F is the last single byte, 0x7FF the
// last pair. 0xE9 splits into 00011 and 101001, which gives C3 A9. A surrogate is encoded as three
// bytes instead of being refused, while zero and values above 0x10FFFF give an empty string.
INSTANTIATE_TEST_SUITE_P(Values, IniCodePointTest,
                         testing::Values(CodePointCase{"Zero", 0, ""},
                                         CodePointCase{"Ascii", 0x41, "A"},
                                         CodePointCase{"LastOneByte", 0x7F, "\x7F"},
                                         CodePointCase{"TwoBytes", 0xE9, "\xC3\xA9"},
                                         CodePointCase{"LastTwoBytes", 0x7FF, "\xDF\xBF"},
                                         CodePointCase{"ThreeBytes", 0x20AC, "\xE2\x82\xAC"},
                                         CodePointCase{"Surrogate", 0xD800, "\xED\xA0\x80"},
                                         CodePointCase{"FourBytes", 0x1F600, "\xF0\x9F\x98\x80"},
                                         CodePointCase{"Last", 0x10FFFF, "\xF4\x8F\xBF\xBF"},
                                         CodePointCase{"BeyondUnicode", 0x110000, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ConvertCase {
    const char* name;
    qorINIEncoding encoding;
    std::string units;
    std::string utf8; // empty with `invalid`
    bool invalid;
};

class IniConvertTest : public testing::TestWithParam<ConvertCase> {};

TEST_P(IniConvertTest, ConvertsToUtf8OrRaisesRangeError)
{
    const ConvertCase& c = GetParam();
    // The text already in the output shows two rules at once: converted text is appended, and a
    // conversion that throws leaves the output as it was.
    std::string out = "kept";
    if (c.invalid) {
        EXPECT_THROW(AppendAsUtf8(c.units, c.encoding, out), std::range_error);
        EXPECT_EQ(out, "kept");
    } else {
        AppendAsUtf8(c.units, c.encoding, out);
        EXPECT_EQ(out, "kept" + c.utf8);
    }
}

// The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, so both halves must arrive in
// that order. An incomplete unit at the end is dropped without an error, but a high surrogate with
// no partner raises. A raw NUL is kept here, unlike in CodePointToUtf8, and UTF-8 input is copied
// without validation.
INSTANTIATE_TEST_SUITE_P(
    Units, IniConvertTest,
    testing::Values(
        ConvertCase{"Utf16LE", Utf16LE, Bytes("a\0\xE9\0\xAC\x20"), "a\xC3\xA9\xE2\x82\xAC", false},
        ConvertCase{"Utf16BE", Utf16BE, Bytes("\0a\0\xE9\x20\xAC"), "a\xC3\xA9\xE2\x82\xAC", false},
        ConvertCase{"Utf16Pair", Utf16LE, Bytes("\x3D\xD8\x00\xDE"), "\xF0\x9F\x98\x80", false},
        ConvertCase{"Utf16NulIsKept", Utf16LE, Bytes("\0\0a\0"), Bytes("\0a"), false},
        ConvertCase{"Utf16OddByteDropped", Utf16LE, Bytes("a\0b"), "a", false},
        ConvertCase{"Utf16LoneLow", Utf16LE, Bytes("\x00\xDC" "a\0"), "", true},
        ConvertCase{"Utf16HighAtEnd", Utf16LE, Bytes("a\0\x3D\xD8"), "", true},
        ConvertCase{"Utf16HighThenText", Utf16BE, Bytes("\xD8\x3D\0a"), "", true},
        ConvertCase{"Utf16TwoHighs", Utf16LE, Bytes("\x3D\xD8\x3D\xD8"), "", true},
        ConvertCase{"Utf32LE", Utf32LE, Bytes("a\0\0\0\0\xF6\x01\0"), "a\xF0\x9F\x98\x80", false},
        ConvertCase{"Utf32BE", Utf32BE, Bytes("\0\0\0a\0\x10\xFF\xFF"), "a\xF4\x8F\xBF\xBF", false},
        ConvertCase{"Utf32PartialUnitDropped", Utf32BE, Bytes("\0\0\0a\0\0\0"), "a", false},
        ConvertCase{"Utf32BeyondUnicode", Utf32LE, Bytes("\0\0\x11\0"), "", true},
        ConvertCase{"Utf32Surrogate", Utf32LE, Bytes("\0\xD8\0\0"), "", true},
        ConvertCase{"Utf8Unchecked", Utf8, Bytes("\xFF\xC3"), Bytes("\xFF\xC3"), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IniEncoding, StrictUtf8ToUtf16RejectsWhatTheStandardForbids)
{
    std::u16string units;
    ASSERT_TRUE(Utf8ToUtf16("a\xC3\xA9\xF0\x9F\x98\x80", units));
    EXPECT_EQ(units, (std::u16string{u'a', 0xE9, 0xD83D, 0xDE00}));
    // In order: two overlong forms, an encoded surrogate, a value above 0x10FFFF, a lead byte with
    // no continuation, a lone continuation byte and a byte that UTF-8 does not use. The surrogate
    // is the same ED A0 80 that CodePointToUtf8 produces, so its output is not always accepted
    // here.
    for (const std::string& bad : {Bytes("\xC0\x80"), Bytes("\xE0\x80\x80"), Bytes("\xED\xA0\x80"),
                                  Bytes("\xF4\x90\x80\x80"), Bytes("\xC3"), Bytes("\x80"), Bytes("\xFF")}) {
        EXPECT_FALSE(Utf8ToUtf16(bad, units)) << testing::PrintToString(bad);
    }
}

TEST(IniEncoding, EncodesUtf8InEveryEncoding)
{
    const std::string text = "a\xC3\xA9\xF0\x9F\x98\x80";
    const struct {
        qorINIEncoding encoding;
        std::string bytes;
    } cases[] = {
        {Utf8, text},
        {Utf8Bom, text},
        {Utf16LE, Bytes("a\0\xE9\0\x3D\xD8\x00\xDE")},
        {Utf16BE, Bytes("\0a\0\xE9\xD8\x3D\xDE\x00")},
        {Utf32LE, Bytes("a\0\0\0\xE9\0\0\0\0\xF6\x01\0")},
        {Utf32BE, Bytes("\0\0\0a\0\0\0\xE9\0\x01\xF6\0")},
        {static_cast<qorINIEncoding>(6), ""},
    };
    // Utf8Bom gives the same bytes as Utf8, since the mark is not written by AppendEncoded and
    // callers add it themselves. The value 6 lies outside the listed encodings and yields no
    // bytes, yet still counts as success.
    for (const auto& c : cases) {
        std::string out;
        EXPECT_TRUE(AppendEncoded(text, c.encoding, out));
        EXPECT_EQ(out, c.bytes) << "encoding " << int(c.encoding);
        // Converting back is tried just for encodings with units wider than one byte. This also
        // keeps the out-of-range value out of the round trip, whose empty output could not match
        // the text.
        if (CodeUnitBytes(c.encoding) > 1) {
            std::string back;
            AppendAsUtf8(out, c.encoding, back);
            EXPECT_EQ(back, text) << "encoding " << int(c.encoding);
        }
    }
    std::string out;
    EXPECT_FALSE(AppendEncoded(Bytes("\xFF"), Utf16LE, out));
}

TEST(IniEncoding, MarksAndNoticeNames)
{
    EXPECT_EQ(ByteOrderMark(Utf8), "");
    EXPECT_EQ(ByteOrderMark(Utf8Bom), "\xEF\xBB\xBF");
    EXPECT_EQ(ByteOrderMark(Utf16LE), "\xFF\xFE");
    EXPECT_EQ(ByteOrderMark(Utf16BE), "\xFE\xFF");
    // This mark contains zero bytes, so a plain literal would end at the first one when taken as a
    // C string.
    EXPECT_EQ(ByteOrderMark(Utf32LE), Bytes("\xFF\xFE\0\0"));
    EXPECT_EQ(ByteOrderMark(Utf32BE), Bytes("\0\0\xFE\xFF"));
    EXPECT_EQ(ByteOrderMark(static_cast<qorINIEncoding>(6)), "");
    EXPECT_EQ(EncodingNoticeName(Utf8Bom), "UTF-8");
    EXPECT_EQ(EncodingNoticeName(Utf16LE), "UTF-16 Little Endian");
    EXPECT_EQ(EncodingNoticeName(Utf16BE), "UTF-16 Big Endian");
    EXPECT_EQ(EncodingNoticeName(Utf32LE), "UTF-32 Little Endian");
    EXPECT_EQ(EncodingNoticeName(Utf32BE), "UTF-32 Big Endian");
}

} // namespace
