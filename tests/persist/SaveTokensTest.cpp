// The save file's token layer: byte layouts, depth counting, skipping, truncation and typed reads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "SaveBytes.h"
#include "persist/SaveFiles.h"
#include "persist/SaveTokens.h"
#include "support/Headless.h"
#include "support/StorageFaults.h"

namespace {

namespace fs = std::filesystem;
using namespace savebytes;

// The process id in the name keeps test programs running at the same time out of each other's
// files. Within one process, only the short name tells the files apart, so a new test needs a name
// of its own.
fs::path ScratchFile(const char* name)
{
    return fs::temp_directory_path() / (std::string("vq-tokens-") + std::to_string(getpid()) + "-" + name);
}

// Binary mode matters because the bytes are compared exactly. A path that can't be opened gives an
// empty string, not an error, so a missing file shows up as a failed comparison in the caller.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Fills the reader by hand, without a file. The size is a field apart from the data, so both have
// to be set together; cursor and depth keep their defaults. Input holding a zero byte has to come
// as a std::string with an explicit length, since a plain literal would end at that byte.
SaveStreamReader ReaderOf(const std::string& bytes)
{
    SaveStreamReader reader;
    reader.data.assign(bytes.begin(), bytes.end());
    reader.size = uint32_t(bytes.size());
    return reader;
}

// Type and value are set independently and nothing here checks that they agree, which the
// wrong-kind test relies on. The C++ type of the argument picks the alternative the value holds,
// hence the explicit casts such as int32_t(-1) at the calls.
template <class T>
SaveValue Token(SaveTokenType type, T value)
{
    SaveValue token;
    token.type = type;
    token.value = value;
    return token;
}

// For tokens without a payload: the value stays as default-constructed. With a type that does need
// a payload, this makes a deliberately mismatched token.
SaveValue Bare(SaveTokenType type)
{
    SaveValue token;
    token.type = type;
    return token;
}

// Encodes the tokens into a real file and gives its bytes.
std::string Encoded(std::initializer_list<SaveValue> tokens)
{
    // Each call reuses the same file name, so the file is read back and removed before returning,
    // and two calls must not overlap.
    const fs::path path = ScratchFile("encode");
    std::string bytes;
    {
        SaveStreamWriter writer;
        EXPECT_TRUE(OpenFileForWrite(writer, path.string()));
        for (const SaveValue& token : tokens) {
            EncodeToken(writer, token);
        }
        // Closing has to come before reading, because buffered bytes may not have reached the file
        // yet. The checks here are EXPECT, as ASSERT can't be used in a function that returns a
        // value.
        EXPECT_TRUE(CloseSaveStream(writer));
    }
    bytes = ReadAll(path);
    fs::remove(path);
    return bytes;
}

struct LayoutCase {
    const char* name;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name on failure,
    // not a dump of the struct's raw bytes.
    friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
    SaveValue token;
    std::string bytes;
};

class TokenLayout : public testing::TestWithParam<LayoutCase> {};

// Checks both directions against the same literal bytes, so an encoder and decoder that share a
// mistake can't pass by agreeing with each other. The cursor check proves that decoding took the
// whole token and nothing past it.
TEST_P(TokenLayout, EncodesAndDecodesLittleEndian)
{
    const LayoutCase& c = GetParam();
    EXPECT_EQ(Encoded({c.token}), c.bytes);

    SaveStreamReader reader = ReaderOf(c.bytes);
    const SaveValue decoded = DecodeToken(reader);
    EXPECT_EQ(decoded.type, c.token.type);
    EXPECT_EQ(decoded.value, c.token.value);
    EXPECT_EQ(reader.cursor, c.bytes.size());
}

// A token is one type byte followed by its payload, lowest byte first: the UInt32 0x01020304
// becomes 04, then 04 03 02 01. A string has a four-byte count and then its characters with no
// terminator, so "abc" takes 1 + 4 + 3 = 8 bytes. Literals containing a zero byte pass their
// length explicitly; without it "\x02\x00" would shrink to one byte.
INSTANTIATE_TEST_SUITE_P(
    EveryType, TokenLayout,
    testing::Values(LayoutCase{"End", Bare(TokenEnd), "\x01"},
                    LayoutCase{"BoolTrue", Token(TokenBool, true), std::string("\x02\x01", 2)},
                    LayoutCase{"BoolFalse", Token(TokenBool, false), std::string("\x02\x00", 2)},
                    LayoutCase{"Int32MinusOne", Token(TokenInt32, int32_t(-1)), "\x03\xff\xff\xff\xff"},
                    LayoutCase{"UInt32", Token(TokenUInt32, uint32_t(0x01020304)), "\x04\x04\x03\x02\x01"},
                    LayoutCase{"Int64One", Token(TokenInt64, int64_t(1)), std::string("\x05\x01\0\0\0\0\0\0\0", 9)},
                    LayoutCase{"UInt64", Token(TokenUInt64, uint64_t(0x0102030405060708)),
                               "\x06\x08\x07\x06\x05\x04\x03\x02\x01"},
                    LayoutCase{"DoubleOne", Token(TokenDouble, 1.0), std::string("\x07\0\0\0\0\0\0\xf0\x3f", 9)},
                    LayoutCase{"StringAbc", Token(TokenString, std::string("abc")),
                               std::string("\x08\x03\0\0\0abc", 8)},
                    LayoutCase{"EmptyString", Token(TokenString, std::string()), std::string("\x08\0\0\0\0", 5)},
                    LayoutCase{"BeginArray", Bare(TokenBeginArray), "\x09"},
                    LayoutCase{"BeginObject", Bare(TokenBeginObject), "\x0a"}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// An object's key is written as an ordinary string token, and the same end token closes arrays and
// objects alike.
TEST(TokenEncoder, StructuralWritersAndKeys)
{
    const fs::path path = ScratchFile("structural");
    {
        SaveStreamWriter writer;
        ASSERT_TRUE(OpenFileForWrite(writer, path.string()));
        WriteBeginObject(writer);
        WriteString(writer, "abc");
        WriteBeginArray(writer);
        WriteEnd(writer);
        WriteEnd(writer);
        ASSERT_TRUE(CloseSaveStream(writer));
    }
    EXPECT_EQ(ReadAll(path), Obj + Str("abc") + Arr + End + End);
    fs::remove(path);
}

TEST(TokenEncoder, TheCopyHoldsEveryByteMeantForTheFile)
{
    const fs::path path = ScratchFile("copied");
    std::string copy;
    {
        SaveStreamWriter writer;
        // The writer only borrows this pointer, so the string is declared outside the block and
        // outlives it. It is set before the first token, or the copy would lack the beginning.
        writer.copy = &copy;
        ASSERT_TRUE(OpenFileForWrite(writer, path.string()));
        WriteBeginArray(writer);
        for (int i = 0; i < 20000; ++i) { // past the writer's own buffer more than once
            WriteString(writer, "element " + std::to_string(i));
        }
        WriteEnd(writer);
        ASSERT_TRUE(CloseSaveStream(writer));
    }
    // Guards the test itself. Each element costs 5 bytes plus its text, about 349,000 bytes in
    // total, well above the 131,072 required here, so the comparison below covers more than one
    // bufferful.
    EXPECT_GT(copy.size(), 64u * 1024u * 2u);
    EXPECT_EQ(ReadAll(path), copy);
    fs::remove(path);
}

TEST(TokenEncoder, ValueOfTheWrongKindIsAProgrammingError)
{
    const fs::path path = ScratchFile("mismatch");
    SaveStreamWriter writer;
    ASSERT_TRUE(OpenFileForWrite(writer, path.string()));
    // The first token claims Int32 but holds a double; the second claims a string but holds the
    // default value. Neither is converted or written as something else: both throw.
    EXPECT_THROW(EncodeToken(writer, Token(TokenInt32, 1.5)), std::logic_error);
    EXPECT_THROW(EncodeToken(writer, Bare(TokenString)), std::logic_error);
    // The result is ignored because only releasing the file matters before it is removed.
    CloseSaveStream(writer);
    fs::remove(path);
}

// Every write to /dev/full fails for lack of space, but a few buffered bytes can seem to be
// written until they are flushed. The result of the close is therefore what tells a caller whether
// the save is complete.
TEST(TokenEncoder, AWriteThatFailsMakesTheCloseFail)
{
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "needs /dev/full";
    }
    // Opened by hand: the save file's own helper opens regular files only.
    SaveStreamWriter writer;
    writer.file = std::fopen("/dev/full", "wb");
    ASSERT_NE(writer.file, nullptr);
    WriteBeginObject(writer);
    WriteString(writer, "HighScore");
    WriteEnd(writer);
    EXPECT_FALSE(CloseSaveStream(writer)) << "the disk is full, the file is short";
    // Closing a writer with no open file also reports failure, so a second close can't be read as
    // success.
    EXPECT_FALSE(CloseSaveStream(writer)) << "nothing left open";
}

// A begin token carries the depth inside the container it opens, which is the number callers later
// hand to ReadNextMember or ReadNextValue. An end token carries 0, and only the reader's own
// counter shows the level returned to.
TEST(TokenDecoder, BeginAndEndTokensCountTheDepth)
{
    SaveStreamReader reader = ReaderOf(Obj + Arr + Obj + End + End + End + End);
    EXPECT_EQ(DecodeToken(reader).depth, 1u);
    EXPECT_EQ(DecodeToken(reader).depth, 2u);
    EXPECT_EQ(DecodeToken(reader).depth, 3u);
    for (const uint32_t depthAfter : {2u, 1u, 0u}) {
        const SaveValue end = DecodeToken(reader);
        EXPECT_EQ(end.type, TokenEnd);
        EXPECT_EQ(end.depth, 0u);
        EXPECT_EQ(reader.depth, depthAfter);
    }
    // The counter is unsigned, so 0 - 1 becomes 4294967295. That isn't zero, so a surplus end
    // can't pass for a properly closed root.
    DecodeToken(reader);
    EXPECT_EQ(reader.depth, std::numeric_limits<uint32_t>::max()) << "an end below the root wraps";
}

TEST(TokenDecoder, UnknownTypeBytesAreInvalidAndConsumed)
{
    // The bytes 0x00 and 0x0b lie just outside the known types 0x01 to 0x0a. The explicit length
    // keeps the leading zero.
    SaveStreamReader reader = ReaderOf(std::string("\x00\x0b\xff", 3));
    for (uint32_t cursor = 1; cursor <= 3; ++cursor) {
        EXPECT_EQ(DecodeToken(reader).type, TokenInvalid);
        EXPECT_EQ(reader.cursor, cursor);
    }
    // At the end of the data the result is invalid too, but the cursor stays put. A loop that
    // waits for anything other than an invalid token would never finish.
    EXPECT_EQ(DecodeToken(reader).type, TokenInvalid);
    EXPECT_EQ(reader.cursor, 3u);
}

TEST(TokenDecoder, AShortPayloadIsInvalidAndItsBytesAreDecodedAgain)
{
    // An Int32 whose payload stops after two bytes: 1 is then an end token, 2 a bool with nothing after it.
    SaveStreamReader reader = ReaderOf("\x03\x01\x02");
    EXPECT_EQ(DecodeToken(reader).type, TokenInvalid);
    // Only the type byte was consumed; the two payload bytes remain and are read as tokens next.
    EXPECT_EQ(reader.cursor, 1u);
    EXPECT_EQ(DecodeToken(reader).type, TokenEnd);
    EXPECT_EQ(DecodeToken(reader).type, TokenInvalid);
    EXPECT_EQ(reader.cursor, 3u);
    EXPECT_EQ(DecodeToken(reader).type, TokenInvalid);
}

TEST(TokenDecoder, AStringLongerThanTheDataIsInvalid)
{
    // A claim of 4 is one more than the three characters present. The claim of 0xffffffff catches
    // a bounds check that adds in 32 bits: 5 + 0xffffffff wraps to 4, which would seem to fit in
    // the 8 bytes of data.
    for (const uint32_t claim : {4u, 0xffffffffu}) {
        SaveStreamReader reader = ReaderOf("\x08" + Le(claim, 4) + "abc");
        EXPECT_EQ(DecodeToken(reader).type, TokenInvalid) << claim;
        EXPECT_EQ(reader.cursor, 5u) << "the type byte and the count stay consumed";
    }
}

TEST(TokenDecoder, ReadStreamBytesTakesAllOrNothing)
{
    SaveStreamReader reader = ReaderOf("abcd");
    char out[4] = {};
    EXPECT_TRUE(ReadStreamBytes(reader, out, 0));
    EXPECT_TRUE(ReadStreamBytes(reader, out, 3));
    EXPECT_EQ(std::string(out, 3), "abc");
    // One byte is left and two are asked for: the read fails without moving the cursor, so the
    // last byte is still available.
    EXPECT_FALSE(ReadStreamBytes(reader, out, 2));
    EXPECT_EQ(reader.cursor, 3u);
    // A null destination skips the bytes: the cursor advances and nothing is copied.
    EXPECT_TRUE(ReadStreamBytes(reader, nullptr, 1));
    EXPECT_EQ(reader.cursor, 4u);
}

TEST(TokenIteration, UnreadNestedValuesAreSkippedAtTheOuterDepth)
{
    // Fifty rounds, each opening an array and an object, nest 100 levels, which are then all
    // closed. The inner members look just like the outer ones, so only the depth keeps them apart.
    std::string deep;
    for (int i = 0; i < 50; ++i) {
        deep += Arr + Obj + Key("x", I32(i));
    }
    for (int i = 0; i < 50; ++i) {
        deep += End + End;
    }
    SaveStreamReader reader = ReaderOf(Obj + Key("a", deep) + Key("b", I32(5)) + End);
    const SaveValue root = DecodeToken(reader);
    SaveValue key;
    SaveValue value;
    ASSERT_TRUE(ReadNextMember(reader, root.depth, key, value));
    EXPECT_EQ(value.type, TokenBeginArray);
    // The previous call returned just the array's begin token and nobody read its contents. This
    // call has to pass over everything until the depth is back to the root's before it takes "b"
    // as the key.
    ASSERT_TRUE(ReadNextMember(reader, root.depth, key, value));
    EXPECT_EQ(std::get<std::string>(key.value), "b");
    EXPECT_EQ(std::get<int32_t>(value.value), 5);
    EXPECT_FALSE(ReadNextMember(reader, root.depth, key, value));
    EXPECT_EQ(reader.depth, 0u) << "the root's end was read";
}

// The nested object counts as one element although its member is never read. The 9 after the
// array's end must not appear, as it belongs to whatever follows the array.
TEST(TokenIteration, ArrayElementsUntilTheEnd)
{
    SaveStreamReader reader = ReaderOf(Arr + I32(1) + Obj + Key("k", I32(2)) + End + Str("s") + End + I32(9));
    const SaveValue array = DecodeToken(reader);
    SaveValue value;
    std::vector<SaveTokenType> types;
    while (ReadNextValue(reader, array.depth, value)) {
        types.push_back(value.type);
    }
    EXPECT_EQ(types, (std::vector<SaveTokenType>{TokenInt32, TokenBeginObject, TokenString}));
    EXPECT_EQ(reader.depth, 0u);
}

TEST(TokenIteration, EveryLoopEndsWhenTheDataRunsOut)
{
    // Cut inside a nested object's member: the inner loop and the outer loop both end.
    const std::string whole = Obj + Key("a", Obj + Key("b", Obj + Key("c", I32(3)) + End) + End) + End;
    // Cuts start at 1 so that the root's begin token is there, and stop one byte short so that at
    // least the root's end is missing.
    for (size_t cut = 1; cut < whole.size(); ++cut) {
        SaveStreamReader reader = ReaderOf(whole.substr(0, cut));
        const SaveValue root = DecodeToken(reader);
        SaveValue key;
        SaveValue value;
        int members = 0;
        while (ReadNextMember(reader, root.depth, key, value)) {
            // Turns a loop that would never end into a failed test.
            ASSERT_LT(++members, 3) << cut;
        }
        // The iteration gives false both at a real end and when data runs out. A depth other than
        // 0 is what tells a caller that the stream was cut.
        EXPECT_NE(reader.depth, 0u) << "a cut stream never looks complete, cut at " << cut;
    }
}

// The iteration doesn't check that a key is a string. Callers have to look at its type first,
// because std::get throws when the value holds another alternative.
TEST(TokenIteration, KeyAndValueMayBeAnyToken)
{
    SaveStreamReader reader = ReaderOf(Obj + I32(1) + Str("v") + End);
    const SaveValue root = DecodeToken(reader);
    SaveValue key;
    SaveValue value;
    ASSERT_TRUE(ReadNextMember(reader, root.depth, key, value));
    EXPECT_EQ(key.type, TokenInt32);
    EXPECT_EQ(value.type, TokenString);
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();
// Outputs start at 77, a value that no conversion in the table yields, so an output left alone can
// be told from one set to zero.
constexpr int32_t Untouched32 = 77;
constexpr int64_t Untouched64 = 77;
constexpr float UntouchedFloat = 77.0f;

// One token with the result expected from each numeric read. An untouched constant as the expected
// number means that this read must leave its output as it was.
struct TypedCase {
    const char* name;
    friend void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }
    SaveValue token;
    bool int32Accepted;
    int32_t asInt32;
    int64_t asInt64;
    float asFloat;
};

class TypedReads : public testing::TestWithParam<TypedCase> {};

TEST_P(TypedReads, ConvertOrLeaveTheOutput)
{
    const TypedCase& c = GetParam();
    int32_t i32 = Untouched32;
    EXPECT_EQ(ReadInt32(c.token, i32), c.int32Accepted);
    EXPECT_EQ(i32, c.asInt32);
    int64_t i64 = Untouched64;
    ReadInt64(c.token, i64);
    EXPECT_EQ(i64, c.asInt64);
    float f = UntouchedFloat;
    ReadFloat(c.token, f);
    EXPECT_EQ(f, c.asFloat);
}

constexpr int32_t Max32 = std::numeric_limits<int32_t>::max();
constexpr int32_t Min32 = std::numeric_limits<int32_t>::min();
constexpr int64_t Max64 = std::numeric_limits<int64_t>::max();

// Integers too large for int32 are clamped, not wrapped: 0xffffffff gives 2147483647. Floats read
// from integer tokens have the same limits, so 2^40 + 5 gives float(Max32). Doubles round halves
// away from zero for int32, 2.5 to 3 and -2.5 to -3, are never taken as int64, and reach a float
// unrounded. 1e300 saturates as int32 but leaves the float alone, while NaN and the infinities
// count as missing everywhere.
INSTANTIATE_TEST_SUITE_P(
    Table, TypedReads,
    testing::Values(
        TypedCase{"Int32", Token(TokenInt32, int32_t(-7)), true, -7, -7, -7.0f},
        TypedCase{"UInt32TopBitSaturates", Token(TokenUInt32, uint32_t(0xffffffff)), true, Max32, 0xffffffffLL,
                  float(Max32)},
        TypedCase{"Int64Saturates", Token(TokenInt64, (int64_t(1) << 40) + 5), true, Max32, (int64_t(1) << 40) + 5,
                  float(Max32)},
        TypedCase{"Int64NegativeSaturates", Token(TokenInt64, -(int64_t(1) << 40)), true, Min32, -(int64_t(1) << 40),
                  float(Min32)},
        TypedCase{"UInt64Saturates", Token(TokenUInt64, ~uint64_t(0)), true, Max32, Max64, float(Max32)},
        TypedCase{"DoubleHalfRoundsUp", Token(TokenDouble, 2.5), true, 3, Untouched64, 2.5f},
        TypedCase{"DoubleHalfRoundsDown", Token(TokenDouble, -2.5), true, -3, Untouched64, -2.5f},
        TypedCase{"DoubleHugeSaturates", Token(TokenDouble, 1e300), true, Max32, Untouched64, UntouchedFloat},
        TypedCase{"DoubleNaNIsMissing", Token(TokenDouble, NaN), false, Untouched32, Untouched64, UntouchedFloat},
        TypedCase{"DoubleMinusInfinityIsMissing", Token(TokenDouble, -Infinity), false, Untouched32, Untouched64,
                  UntouchedFloat},
        TypedCase{"DoubleInfinityIsMissing", Token(TokenDouble, Infinity), false, Untouched32, Untouched64,
                  UntouchedFloat},
        TypedCase{"Bool", Token(TokenBool, true), false, Untouched32, Untouched64, UntouchedFloat},
        TypedCase{"String", Token(TokenString, std::string("12")), false, Untouched32, Untouched64, UntouchedFloat},
        TypedCase{"BeginObject", Bare(TokenBeginObject), false, Untouched32, Untouched64, UntouchedFloat}),
    [](const testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.name); });

// The same variable runs through the first calls, so each starts from the previous result. The
// string and NaN come when it is true, which shows that they leave it alone and don't clear it.
// 0.4 gives false, so being nonzero isn't enough for a double.
TEST(TypedReads, BoolTakesIntegersAndLeavesOthers)
{
    bool b = false;
    ReadBool(Token(TokenInt32, int32_t(7)), b);
    EXPECT_TRUE(b);
    ReadBool(Token(TokenDouble, 0.4), b);
    EXPECT_FALSE(b);
    ReadBool(Token(TokenBool, true), b);
    EXPECT_TRUE(b);
    ReadBool(Token(TokenString, std::string("0")), b);
    EXPECT_TRUE(b);
    ReadBool(Token(TokenDouble, NaN), b);
    EXPECT_TRUE(b);
    for (const double infinite : {Infinity, -Infinity}) {
        // Starts false because an infinity wrongly taken as nonzero would turn it true.
        bool kept = false;
        ReadBool(Token(TokenDouble, infinite), kept);
        EXPECT_FALSE(kept) << "an infinity is no value at all";
    }

    std::string text = "kept";
    EXPECT_FALSE(ReadString(Token(TokenInt32, int32_t(1)), text));
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(ReadString(Token(TokenString, std::string("new")), text));
    EXPECT_EQ(text, "new");
}

TEST(SaveFileHelpers, ReadFileBytesReportsAMissingFileOnStandardError)
{
    const fs::path missing = ScratchFile("missing");
    // The reader already holds four bytes, so the last check can show that a failed read doesn't
    // clear it.
    SaveStreamReader reader = ReaderOf("kept");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ReadFileBytes(reader, missing.string()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unable to read file: " + missing.string() + "!\n");
    EXPECT_EQ(reader.size, 4u);
}

TEST(SaveFileHelpers, ReadFileBytesTakesTheWholeFile)
{
    const fs::path path = ScratchFile("whole");
    std::string bytes;
    // As 7 is odd, i * 7 runs through all 256 byte values, zeros and line endings included, which
    // would expose text handling or a stop at a zero byte.
    for (int i = 0; i < 200000; ++i) {
        bytes += char(i * 7);
    }
    std::ofstream(path, std::ios::binary) << bytes;
    SaveStreamReader reader = ReaderOf("old");
    // Leftover position and depth from an earlier stream; loading a file has to reset both, or
    // decoding would start in the middle.
    reader.cursor = 2;
    reader.depth = 5;
    ASSERT_TRUE(ReadFileBytes(reader, path.string()));
    EXPECT_EQ(reader.size, bytes.size());
    EXPECT_EQ(std::string(reader.data.begin(), reader.data.end()), bytes);
    EXPECT_EQ(reader.cursor, 0u);
    EXPECT_EQ(reader.depth, 0u);

    // The temporary stream empties the file and closes it at the end of the statement. An empty
    // file still counts as read: the call succeeds with a warning and replaces the old contents
    // with nothing.
    std::ofstream(path, std::ios::binary | std::ios::trunc);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(ReadFileBytes(reader, path.string()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Warning: Unable to determine file size, proceeding without reservation!\n");
    EXPECT_EQ(reader.size, 0u);
    EXPECT_TRUE(reader.data.empty());
    fs::remove(path);
}

TEST(SaveFileHelpers, OnlyRegularFilesAreOpenedAndNeverThroughALink)
{
    const HangGuard guard(20);
    const fs::path path = ScratchFile("squatted");
    const fs::path outside = ScratchFile("outside");
    for (const Squatter squatter : AllSquatters) {
        PlantSquatter(path, squatter, outside);
        SaveStreamReader reader = ReaderOf("kept");
        SaveStreamWriter writer;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(ReadFileBytes(reader, path.string())) << SquatterName(squatter);
        EXPECT_FALSE(OpenFileForWrite(writer, path.string())) << SquatterName(squatter);
        // Ends the capture so that the next round can start one; the messages themselves aren't
        // checked here.
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(reader.size, 4u);
        EXPECT_TRUE(LinkTargetLeftAlone(squatter, outside)) << SquatterName(squatter);
    }
    // Devices can be opened like files, yet /dev/null would swallow a save and /dev/zero never
    // reaches an end, so both directions must refuse them.
    for (const char* device : {"/dev/null", "/dev/zero"}) {
        SaveStreamReader reader;
        SaveStreamWriter writer;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(ReadFileBytes(reader, device)) << device;
        EXPECT_FALSE(OpenFileForWrite(writer, device)) << device;
        testing::internal::GetCapturedStderr();
    }
    // Unlike fs::remove, remove_all also deletes a folder that isn't empty, and it accepts a path
    // that no longer exists.
    fs::remove_all(path);
    fs::remove_all(outside);
}

TEST(SaveFileHelpers, OpenFileForWriteReportsAFolderThatIsNotThere)
{
    // The parent folder is never created, so the open has to fail and not make the folder itself.
    // The file pointer stays null, leaving nothing to close.
    const std::string path = (ScratchFile("no-folder") / "file.bin").string();
    SaveStreamWriter writer;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(OpenFileForWrite(writer, path));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unable to write file: " + path + "\n");
    EXPECT_EQ(writer.file, nullptr);
}

} // namespace
