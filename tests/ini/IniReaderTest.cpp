/*
 * Checks the INI reader from input bytes to finished document. Most cases load a string with
 * LoadCaptured, then compare the return value, the printed messages and a text dump of sections
 * and entries, so order and numbering count as much as values. Failures come in three kinds: input
 * that is too short is refused, a syntax error is printed and stops reading with earlier lines
 * kept, and other errors are raised as exceptions. Later tests load into documents that already
 * have content, then go through Load with real files. Each test builds its own document, and the
 * merge tests depend on the order of their loads.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "IniTestSupport.h"
#include "ini/IniDocument.h"
#include "ini/IniReader.h"

namespace {

using namespace qorINI;
using initest::Bytes;
using initest::Dump;
using initest::LoadCaptured;

// A new document already holds this section, so it heads the dump even when nothing was read.
// Named sections therefore start at index 1.
const std::string Global = "[QI_Global]\n";

struct ReadCase {
    const char* name;
    std::string input;
    std::string expectedDump;  // without the leading "[QI_Global]\n"
    std::string printed = "";  // standard output
    // Stays true for syntax errors too: reading stops and a message is printed, but the load is
    // still reported as successful. The rows for input that is too short set it to false.
    bool result = true;
};

std::string CaseName(const testing::TestParamInfo<ReadCase>& info) { return info.param.name; }

class IniReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(IniReadTest, GivesTheDocumentAndMessages)
{
    const ReadCase& c = GetParam();
    qorINIStream document;
    const auto outcome = LoadCaptured(document, c.input);
    EXPECT_EQ(outcome.result, c.result);
    EXPECT_EQ(outcome.printed, c.printed);
    // The dump is compared after failed loads as well, which pins down what remains in the
    // document when reading stops early.
    EXPECT_EQ(Dump(document), Global + c.expectedDump);
}

// The limit counts bytes, not content: the valid line "a=b\r\n" has 5 and is refused, while one
// more line feed makes 6 and is read as a key followed by an empty line. Zero bytes get a message
// of their own.
INSTANTIATE_TEST_SUITE_P(
    Size, IniReadTest,
    testing::Values(ReadCase{"Empty", "", "", "INI file is empty!\n", false},
                    ReadCase{"OneByte", "a", "", "INI file cannot be smaller than 6 bytes! (Size in bytes: 1)\n", false},
                    ReadCase{"FiveBytes", "a=b\r\n", "", "INI file cannot be smaller than 6 bytes! (Size in bytes: 5)\n",
                             false},
                    ReadCase{"SixBytes", "a=b\r\n\n", "  KeyValue a \"b\"\n  EmptyLine QI_EL_1\n"}),
    CaseName);

// CR LF counts as one line end, but a CR on its own is one too. In "a=1\r\r\nb=2" the first CR
// ends the key line, and the CR LF after it ends an empty line. A line end closes the last line
// without opening another, and a single CR left at the very end adds nothing. A backslash directly
// before a CR turns it into part of the value, so the line runs on to the next line end.
INSTANTIATE_TEST_SUITE_P(
    LineEnds, IniReadTest,
    testing::Values(ReadCase{"CrLf", "a=1\r\nb=2\r\n", "  KeyValue a \"1\"\n  KeyValue b \"2\"\n"},
                    ReadCase{"Lf", "a=1\nb=2\n", "  KeyValue a \"1\"\n  KeyValue b \"2\"\n"},
                    ReadCase{"Cr", "a=1\rb=2\r", "  KeyValue a \"1\"\n  KeyValue b \"2\"\n"},
                    ReadCase{"LoneCrKeepsNextLine", "a=1\rb=2", "  KeyValue a \"1\"\n  KeyValue b \"2\"\n"},
                    ReadCase{"CrThenCrLf", "a=1\r\r\nb=2\n\n",
                             "  KeyValue a \"1\"\n  EmptyLine QI_EL_1\n  KeyValue b \"2\"\n  EmptyLine QI_EL_2\n"},
                    ReadCase{"FinalCrDropped", "a=1\r\n\r", "  KeyValue a \"1\"\n"},
                    ReadCase{"BlankLinesAreEmptyLines", "a=1\n \t \n\nb=2",
                             "  KeyValue a \"1\"\n  EmptyLine QI_EL_1\n  EmptyLine QI_EL_2\n  KeyValue b \"2\"\n"},
                    ReadCase{"LoneCrsBeforeOneLineFeed", "a=1\rb=2\rc=3\n",
                             "  KeyValue a \"1\"\n  KeyValue b \"2\"\n  KeyValue c \"3\"\n"},
                    ReadCase{"AllThreeMixedWithEscapes", "a=1\r\nb=\\x0032\rc=3\nd=\\x0034\r\re=5",
                             "  KeyValue a \"1\"\n  KeyValue b \"2\"\n  KeyValue c \"3\"\n  KeyValue d \"4\"\n"
                             "  EmptyLine QI_EL_1\n  KeyValue e \"5\"\n"},
                    ReadCase{"BackslashHidesLoneCr", "k=a\\\rb=2\rc=3",
                             "  KeyValue k \"a\\\rb=2\"\n  KeyValue c \"3\"\n"}),
    CaseName);

// An escape takes exactly four hex digits, so \x000ab is a line feed followed by "b". If a digit
// is wrong, the backslash is dropped and the rest stays as text: \x4Zab becomes x4Zab. A decoded
// line feed does not end the line, yet a decoded "=" does separate key from value. A high
// surrogate joins with an escape that follows it directly; followed by plain text, it is encoded
// alone as three bytes.
INSTANTIATE_TEST_SUITE_P(
    Escapes, IniReadTest,
    testing::Values(ReadCase{"TwoByteCodePoint", "k=\\x00e9\n", "  KeyValue k \"\xC3\xA9\"\n"},
                    ReadCase{"EitherCase", "k=\\x00E9\\x20aC", "  KeyValue k \"\xC3\xA9\xE2\x82\xAC\"\n"},
                    ReadCase{"SurrogatePair", "k=\\xD83D\\xDE00", "  KeyValue k \"\xF0\x9F\x98\x80\"\n"},
                    ReadCase{"LoneHighSurrogate", "k=\\xD83Dz\n", "  KeyValue k \"\xED\xA0\xBDz\"\n"},
                    ReadCase{"LoneLowSurrogate", "k=\\xDE00\n", "  KeyValue k \"\xED\xB8\x80\"\n"},
                    ReadCase{"BadEscapeAfterGoodOne", "k=\\x0041\\xZZ", "  KeyValue k \"AxZZ\"\n"},
                    ReadCase{"BadEscape", "k=\\xZZ!", "  KeyValue k \"xZZ!\"\n"},
                    ReadCase{"BadEscapeKeepsDigitsRead", "k=\\x4Zab", "  KeyValue k \"x4Zab\"\n"},
                    ReadCase{"BadEscapeThenLineEnd", "k=\\x4\na=1", "  KeyValue k \"x4\"\n  KeyValue a \"1\"\n"},
                    ReadCase{"OtherBackslashKept", "k=a\\b\n", "  KeyValue k \"a\\b\"\n"},
                    ReadCase{"BackslashHidesLineEnd", "k=a\\\nb=2", "  KeyValue k \"a\\\nb=2\"\n"},
                    ReadCase{"EscapedLineFeedIsOrdinary", "k=a\\x000ab\n", "  KeyValue k \"a\nb\"\n"},
                    ReadCase{"EscapedNulIsDropped", "k=a\\x0000b", "  KeyValue k \"ab\"\n"},
                    ReadCase{"EscapedSeparatorCounts", "k\\x003dv\n", "  KeyValue k \"v\"\n"},
                    ReadCase{"EscapesInNamesAndComments", "[\\x00c4]\n\\x00e4=1 ; \\x00df\n; \\x00e9",
                             "[\xC3\x84]\n  KeyValue \xC3\xA4 \"1\" ;\"\xC3\x9F\"\n  Comment QI_C_1 \"\xC3\xA9\"\n"},
                    ReadCase{"FinalBackslashDropped", "k=abc\\", "  KeyValue k \"abc\"\n"}),
    CaseName);

// A header does not create its section at once: in "[a]\n[b]\nk=1" no section a appears, because
// another header follows it directly. A header at the end of the input, or one followed by a key,
// does create it. Spaces are removed from names but tabs are kept. Coming back to a section
// continues it at its old place, and an empty comment on the repeated header removes the comment
// stored before.
INSTANTIATE_TEST_SUITE_P(
    Headers, IniReadTest,
    testing::Values(ReadCase{"SpacesAndComment", "[ My Section ] ; note\nk=1", "[MySection] ;\"note\"\n  KeyValue k \"1\"\n"},
                    ReadCase{"CommentWithHash", "[a]#c\n", "[a] ;\"c\"\n"},
                    ReadCase{"EmptyCommentCreatesWithout", "[a] ;\nk=1", "[a]\n  KeyValue k \"1\"\n"},
                    ReadCase{"EmptyCommentRemovesComment", "[a] ; one\nk=1\n[a] ;\n", "[a]\n  KeyValue k \"1\"\n"},
                    ReadCase{"HeaderFollowedByHeader", "[a]\n[b]\nk=1", "[b]\n  KeyValue k \"1\"\n"},
                    ReadCase{"TextAfterCloseJoinsName", "[a]b]\nk=1", "[ab]\n  KeyValue k \"1\"\n"},
                    ReadCase{"TabsStayInName", "[a\tb]\nk=1", "[a\tb]\n  KeyValue k \"1\"\n"},
                    ReadCase{"EmptyName", "[]\nk=1", "[]\n  KeyValue k \"1\"\n"},
                    ReadCase{"HeaderAtEndCreatesSection", "k=1\n[end]", "  KeyValue k \"1\"\n[end]\n"},
                    ReadCase{"SectionIsContinued", "[a]\nk=1\n[b]\nj=2\n[a]\nm=3",
                             "[a]\n  KeyValue k \"1\"\n  KeyValue m \"3\"\n[b]\n  KeyValue j \"2\"\n"},
                    ReadCase{"GlobalSectionByName", "a=1\n[S]\nb=2\n[QI_Global]\nc=3",
                             "  KeyValue a \"1\"\n  KeyValue c \"3\"\n[S]\n  KeyValue b \"2\"\n"}),
    CaseName);

// The first "=" or ":" separates, and later ones belong to the value. Spaces outside quotes
// vanish, so "a b"c gives a bc, and one quoted part is enough to mark the whole value as quoted.
// Inside quotes a backslash is dropped before the quote in use or before another backslash,
// otherwise kept. A repeated key keeps its position but takes the new value, quoting and comment,
// so the "c" of the first k is gone. Comment text loses a single leading space.
INSTANTIATE_TEST_SUITE_P(
    KeyLines, IniReadTest,
    testing::Values(ReadCase{"SpacesDropped", "my key = my value", "  KeyValue mykey \"myvalue\"\n"},
                    ReadCase{"TabsKept", "key\t=\tv\t", "  KeyValue key\t \"\tv\t\"\n"},
                    ReadCase{"LeadingBlanksIgnored", "  \t k = v", "  KeyValue k \"v\"\n"},
                    ReadCase{"ColonFirst", "a:b=c\n", "  KeyValue a \"b=c\"\n"},
                    ReadCase{"EqualsFirst", "a=b:c\n", "  KeyValue a \"b:c\"\n"},
                    ReadCase{"EmptyValue", "key =\n", "  KeyValue key \"\"\n"},
                    ReadCase{"UnquotedSpacesDropped", "k = a b", "  KeyValue k \"ab\"\n"},
                    ReadCase{"QuotedThenPlain", "k = \"a b\"c", "  KeyValue k \"a bc\" quoted\n"},
                    ReadCase{"QuotedWithComment", "k = \"a;b\" ; c", "  KeyValue k \"a;b\" quoted ;\"c\"\n"},
                    ReadCase{"QuotedBrackets", "k = \"[x] #y\"", "  KeyValue k \"[x] #y\" quoted\n"},
                    ReadCase{"ApostropheEscaped", "k = 'it\\'s'", "  KeyValue k \"it's\" quoted\n"},
                    ReadCase{"OtherQuoteIsOrdinary", "k=\"a'b\"", "  KeyValue k \"a'b\" quoted\n"},
                    ReadCase{"BackslashEscaped", "k = \"a\\\\b\"", "  KeyValue k \"a\\b\" quoted\n"},
                    ReadCase{"BackslashBeforeOtherKept", "k = \"a\\tb\"", "  KeyValue k \"a\\tb\" quoted\n"},
                    ReadCase{"EmptyQuoted", "k = \"\"", "  KeyValue k \"\" quoted\n"},
                    ReadCase{"TwoQuotedParts", "k = \"x\" 'y'", "  KeyValue k \"xy\" quoted\n"},
                    ReadCase{"EmptyComment", "k = v ;", "  KeyValue k \"v\"\n"},
                    ReadCase{"HashComment", "k = v #c", "  KeyValue k \"v\" ;\"c\"\n"},
                    ReadCase{"CommentLines", "; a comment\n# another\n;  two spaces\n;",
                             "  Comment QI_C_1 \"a comment\"\n  Comment QI_C_2 \"another\"\n"
                             "  Comment QI_C_3 \" two spaces\"\n  Comment QI_C_4 \"\"\n"},
                    ReadCase{"DuplicateKeyUpdatesInPlace", "k = 1 ; c\nj = 0\nk = \"2\"",
                             "  KeyValue k \"2\" quoted\n  KeyValue j \"0\"\n"}),
    CaseName);

// An appended element is named one above the last element: after k[4] comes 5, and an empty array
// starts at 0. Elements gather at the place where the array first appeared, even with other keys
// in between. A single explicit name marks the array as named. Unlike in keys, spaces within the
// brackets are kept, so [ x ] and [x] are different elements.
INSTANTIATE_TEST_SUITE_P(
    Arrays, IniReadTest,
    testing::Values(ReadCase{"AppendAndNamed", "k[] = a\nk[] = b\nk[x] = c",
                             "  Array k named\n    KeyValue 0 \"a\"\n    KeyValue 1 \"b\"\n    KeyValue x \"c\"\n"},
                    ReadCase{"SpreadOverTheSection", "k[] = a\nj=1\nk [] = 'b' ; note",
                             "  Array k\n    KeyValue 0 \"a\"\n    KeyValue 1 \"b\" quoted ;\"note\"\n  KeyValue j \"1\"\n"},
                    ReadCase{"NamedElementUpdated", "k[x] = 1 ; c\nk[x] = 2", "  Array k named\n    KeyValue x \"2\"\n"},
                    ReadCase{"NumberedThenAppended", "k[4] = a\nk[] = b",
                             "  Array k named\n    KeyValue 4 \"a\"\n    KeyValue 5 \"b\"\n"},
                    ReadCase{"ElementNameKeepsSpaces", "k[ x ] = 1", "  Array k named\n    KeyValue  x  \"1\"\n"},
                    ReadCase{"AppendWithEmptyComment", "k[] = a ;", "  Array k\n    KeyValue 0 \"a\"\n"}),
    CaseName);

// Messages carry their own line feed, and the printed line adds one more, so the output ends with
// an empty line.
std::string ErrorLine(const std::string& messages) { return "Error while reading INI file: " + messages + "\n"; }

// Each faulty line sits between two good ones; the line after it is never read.
ReadCase Faulty(const char* name, const std::string& line, const std::string& messages)
{
    // The result is left at its default of true. The dump expects "a" but no "b", which proves
    // that the good line before the fault was stored and the one after it was not.
    return ReadCase{name, "a=1\n" + line + "\nb=2", "  KeyValue a \"1\"\n", ErrorLine(messages)};
}

// One line can report two faults, in the order they are met: "k[x = 1" first reports the bracket,
// then the key that never ended properly. The separator named in the message is the one found in
// the line. In the last row the escaped quote does not close the string, so the value is still
// open at the line end.
INSTANTIATE_TEST_SUITE_P(
    SyntaxErrors, IniReadTest,
    testing::Values(Faulty("KeyEndEquals", "=v", "Key end tag (\"=\" sign) was not found!\n"),
                    Faulty("KeyEndColon", " :v", "Key end tag (\":\" sign) was not found!\n"),
                    Faulty("NoSeparator", "k v", "No \"=\" or \":\" sign found!\n"),
                    Faulty("OpenBracketInKey", "k[x = 1",
                           "Start section tag within key tag!\nKey end tag (\"=\" sign) was not found!\n"),
                    Faulty("CloseBracketInKey", "k]x = 1",
                           "Close section tag within key tag!\nKey end tag (\"=\" sign) was not found!\n"),
                    Faulty("CommentInKey", "k;x = 1",
                           "Found comment tag within key tag!\nKey end tag (\"=\" sign) was not found!\n"),
                    Faulty("CommentInArrayKey", "k#x[] = 1",
                           "Found comment tag within key tag!\nKey end tag (\"=\" sign) was not found!\n"),
                    Faulty("OpenBracketInValue", "k = [x]", "Start section tag within value tag!\n"),
                    Faulty("CloseBracketInValue", "k = x]", "Close section tag within value tag!\n"),
                    Faulty("UnclosedQuote", "k = \"abc", "String end tag not defined!\nValue end tag (New line) was not found!\n"),
                    Faulty("QuoteAtLineEnd", "k = \"", "Value end tag (New line) was not found!\n"),
                    Faulty("EscapedQuoteAtLineEnd", "k = \"ab\\\"", "Value end tag (New line) was not found!\n")),
    CaseName);

// The name read up to the fault is still used: "[a[b]" leaves a section a behind, and k=1 on the
// next line is not read. If that section already exists it is reused, with its entries intact. A
// closing bracket seen before the fault spares the second message, as in "[a][b]".
INSTANTIATE_TEST_SUITE_P(
    HeaderErrors, IniReadTest,
    testing::Values(ReadCase{"UnclosedHeaderAtEnd", "k=1\n[a", "  KeyValue k \"1\"\n[a]\n",
                             ErrorLine("Section end tag was not found!\n")},
                    ReadCase{"HeaderInHeader", "[a[b]\nk=1", "[a]\n",
                             ErrorLine("New section started within section tag!\nSection end tag was not found!\n")},
                    ReadCase{"SecondHeaderOnLine", "[a][b]\nk=1", "[a]\n",
                             ErrorLine("New section started within section tag!\n")},
                    ReadCase{"CommentInHeader", "[a;b]\nk=1", "[a]\n",
                             ErrorLine("Found comment tag within section tag!\nSection end tag was not found!\n")},
                    ReadCase{"ExistingSectionNotDuplicated", "[a]\nk=1\n[a", "[a]\n  KeyValue k \"1\"\n",
                             ErrorLine("Section end tag was not found!\n")}),
    CaseName);

struct RaiseCase {
    const char* name;
    std::string input;
    std::string message;
};

class IniEscapeErrorTest : public testing::TestWithParam<RaiseCase> {};

// Unlike a syntax error, which keeps earlier lines, a broken escape of these kinds leaves the
// document empty although a good line comes first. A malformed escape on its own is tolerated as
// text; it raises when it should be the second half of a surrogate pair, or when the input ends
// within it.
TEST_P(IniEscapeErrorTest, RaisesBeforeAnythingIsStored)
{
    const RaiseCase& c = GetParam();
    qorINIStream document;
    try {
        LoadCaptured(document, "a=1\n" + c.input);
        // Without this the test would pass when nothing is thrown, because the message is compared
        // inside the handler.
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), c.message);
    }
    EXPECT_EQ(Dump(document), Global);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniEscapeErrorTest,
    testing::Values(RaiseCase{"LowSurrogateOutOfRange", "k=\\xD83D\\xD83D",
                              "Invalid code point range for UTF-16 low surrogate pair!"},
                    RaiseCase{"LowSurrogateNotHex", "k=\\xD83D\\xZZZZ", "Invalid code point for UTF-16 low surrogate pair!"},
                    RaiseCase{"EndAfterTwoDigits", "k=v\\x12",
                              "Read beyond end of file, and found invalid unicode escape sequence!"},
                    RaiseCase{"EndAfterX", "k=v\\x", "Read beyond end of file, and found invalid unicode escape sequence!"},
                    RaiseCase{"EndInLowSurrogate", "k=\\xD83D\\xDE0",
                              "Read beyond end of file, and found invalid unicode escape sequence!"}),
    [](const auto& info) { return std::string(info.param.name); });

// The next number is worked out from the last element's name, and "x" cannot be read as one. The
// exception ends reading at that line, so the elements before it stay and z is missing.
TEST(IniReader, AppendAfterNonNumericNameRaisesAndKeepsEarlierLines)
{
    qorINIStream document;
    EXPECT_THROW(LoadCaptured(document, "k[] = a\nk[] = b\nk[x] = c\nk[] = d\nz=1"), std::invalid_argument);
    EXPECT_EQ(Dump(document),
              Global + "  Array k named\n    KeyValue 0 \"a\"\n    KeyValue 1 \"b\"\n    KeyValue x \"c\"\n");

    qorINIStream large;
    // 2147483648 is one more than a signed 32-bit integer can hold. Storing it as an element name
    // works; the append that has to count on from it raises.
    EXPECT_THROW(LoadCaptured(large, "k[2147483648] = a\nk[] = b"), std::out_of_range);
}

TEST(IniReader, ReadsEveryEncodingWithAndWithoutMark)
{
    // Holds characters of one, two and four UTF-8 bytes, so the UTF-16 runs include a surrogate
    // pair. It starts with ASCII, which gives unmarked UTF-16 and UTF-32 the zero bytes that
    // detection relies on.
    const std::string text = "; c\r\na=1\r\n[S]\r\nb=\"x \xC3\xA9\"\r\nc[]=\xF0\x9F\x98\x80";
    qorINIStream reference;
    ASSERT_TRUE(LoadCaptured(reference, text).result);
    // Guards the comparisons below: a reference that was itself read badly could match equally bad
    // results.
    ASSERT_EQ(reference.sections.size(), 2u);

    for (const qorINIEncoding encoding : {Utf8, Utf8Bom, Utf16LE, Utf16BE, Utf32LE, Utf32BE}) {
        for (const bool mark : {true, false}) {
            std::string bytes = mark ? std::string(ByteOrderMark(encoding)) : std::string();
            // Appends after the mark already in the string, so the mark has to be put there first.
            ASSERT_TRUE(AppendEncoded(text, encoding, bytes));
            qorINIStream document;
            const auto outcome = LoadCaptured(document, bytes);
            EXPECT_TRUE(outcome.result);
            EXPECT_EQ(Dump(document), Dump(reference)) << "encoding " << int(encoding) << " mark " << mark;
            const std::string notice = "INI file starts with " + std::string(EncodingNoticeName(encoding)) +
                                       " BOM! Please note that by default the BOM will be skipped, and removed in "
                                       "case the INI file gets saved and the BOM was not specified!\n";
            // Plain UTF-8 has an empty mark, so both of its runs use the same bytes and print no
            // notice.
            EXPECT_EQ(outcome.printed, mark && encoding != Utf8 ? notice : "")
                << "encoding " << int(encoding) << " mark " << mark;
        }
    }
}

TEST(IniReader, OddUtf16FileLosesItsLastByte)
{
    qorINIStream document;
    // Six bytes follow the mark and make three whole units, "a=b". The X is half a unit and is
    // lost without a message.
    LoadCaptured(document, Bytes("\xFF\xFE" "a\0=\0b\0X"));
    EXPECT_EQ(Dump(document), Global + "  KeyValue a \"b\"\n");
}

TEST(IniReader, InvalidUtf16OrUtf32RaisesRangeErrorAndAddsNothing)
{
    // A low surrogate with no high one before it, a high surrogate at the end of unmarked UTF-16,
    // and the UTF-32 value 0x110000. Conversion comes before parsing, so even the well-formed
    // start of the text adds nothing.
    for (const std::string& bytes : {Bytes("\xFF\xFE" "a\0=\0\x00\xDC" "b\0"), Bytes("a\0=\0\x3D\xD8"),
                                    Bytes("a\0\0\0=\0\0\0\0\0\x11\0")}) {
        qorINIStream document;
        EXPECT_THROW(LoadCaptured(document, bytes), std::range_error) << testing::PrintToString(bytes);
        EXPECT_EQ(Dump(document), Global);
    }
}

TEST(IniReader, FourZeroBytesAreReadAsUtf8)
{
    qorINIStream document;
    ASSERT_TRUE(LoadCaptured(document, Bytes("\0\0\0\0a=b")).result);
    ASSERT_EQ(document.sections[0].entries.size(), 1u);
    // Raw NUL bytes stay in the name, whereas a NUL written as an escape is dropped.
    EXPECT_EQ(document.sections[0].entries[0].name, Bytes("\0\0\0\0a"));
}

TEST(IniReader, MergesIntoAnExistingDocument)
{
    qorINIStream document;
    document.SetValue("S", "k", "1", false);
    // The comment below is added under an explicit name, so the counter is set by hand to match.
    // The first comment the file adds to this section then becomes QI_C_2.
    document.sections[1].commentCounter = 1;
    document.sections[1].AddComment("QI_C_1", "old", InsertBack, std::nullopt, false);

    const std::string file = "; top\n[S]\n; c2\n\nk=2\nm=3\n[T]\nx=1";
    ASSERT_TRUE(LoadCaptured(document, file).result);
    // The existing key changes in place and the old comment stays ahead of what the file brings.
    // Numbering is kept per section, which is why the global section starts again at QI_C_1.
    EXPECT_EQ(Dump(document), Global +
                                  "  Comment QI_C_1 \"top\"\n"
                                  "[S]\n"
                                  "  KeyValue k \"2\"\n"
                                  "  Comment QI_C_1 \"old\"\n"
                                  "  Comment QI_C_2 \"c2\"\n"
                                  "  EmptyLine QI_EL_1\n"
                                  "  KeyValue m \"3\"\n"
                                  "[T]\n"
                                  "  KeyValue x \"1\"\n");

    // The same file again: comments and empty lines come again with the next numbers, keys do not.
    ASSERT_TRUE(LoadCaptured(document, file).result);
    EXPECT_EQ(Dump(document), Global +
                                  "  Comment QI_C_1 \"top\"\n"
                                  "  Comment QI_C_2 \"top\"\n"
                                  "[S]\n"
                                  "  KeyValue k \"2\"\n"
                                  "  Comment QI_C_1 \"old\"\n"
                                  "  Comment QI_C_2 \"c2\"\n"
                                  "  EmptyLine QI_EL_1\n"
                                  "  KeyValue m \"3\"\n"
                                  "  Comment QI_C_3 \"c2\"\n"
                                  "  EmptyLine QI_EL_2\n"
                                  "[T]\n"
                                  "  KeyValue x \"1\"\n");
    // One comment set up by hand plus one from each load makes 3; the empty lines come from the
    // two loads alone.
    EXPECT_EQ(document.sections[1].commentCounter, 3u);
    EXPECT_EQ(document.sections[1].emptyLineCounter, 2u);
}

TEST(IniReader, MergeContinuesArraysOfTheDocument)
{
    qorINIStream document;
    document.sections[0].SetArrayValue("k", "a", false, false, "", "", false);
    document.sections[0].SetArrayValue("k", "b", false, false, "", "7", true);
    // The last element is 7, so the append becomes 8. The line after it names 7 again and replaces
    // "b" where it stands, which is why "d" comes before "c" in the dump.
    ASSERT_TRUE(LoadCaptured(document, "k[] = c\nk[7] = d").result);
    EXPECT_EQ(Dump(document), Global + "  Array k named\n    KeyValue 0 \"a\"\n    KeyValue 7 \"d\"\n    KeyValue 8 \"c\"\n");

    qorINIStream named;
    named.sections[0].SetArrayValue("k", "a", false, false, "", "red", true);
    // The rule about non-numeric names also holds for elements that were in the document before
    // the load.
    EXPECT_THROW(LoadCaptured(named, "k[] = c\n"), std::invalid_argument);
}

TEST(IniReader, ReservedNamesInTheFileDoNotDuplicateEntries)
{
    // A key that takes the name of the next comment leaves that comment out.
    qorINIStream document;
    ASSERT_TRUE(LoadCaptured(document, "QI_C_1 = x\n; comment\nQI_EL_1 = y\n\n").result);
    EXPECT_EQ(Dump(document), Global + "  KeyValue QI_C_1 \"x\"\n  KeyValue QI_EL_1 \"y\"\n");

    // Also when the name comes after empty lines of a new section, and as an array.
    qorINIStream later;
    // The first empty line is QI_EL_1. The next one would be QI_EL_2, which the array has taken,
    // so it is left out but still uses up its number, and the last one becomes QI_EL_3.
    ASSERT_TRUE(LoadCaptured(later, "[S]\n\nQI_EL_2[] = a\n\n\n").result);
    EXPECT_EQ(Dump(later),
              Global + "[S]\n  EmptyLine QI_EL_1\n  Array QI_EL_2\n    KeyValue 0 \"a\"\n  EmptyLine QI_EL_3\n");
}

TEST(IniReader, KeysAmongThousandsOfEmptyLinesAndCommentsAreFoundAgain)
{
    // The name lookups are sized for the key lines alone; every empty line and comment between
    // them is an entry all the same.
    const std::string blanks(3000, '\n');
    const std::string comments = "; a\n; b\n; c\n";
    // Both k and j are repeated after long stretches of blanks, and k once more after the section
    // is reopened. A lookup that lost track of an entry would add a second one and upset the count
    // below.
    const std::string file = "[S]\nk = 1\n" + blanks + comments + "j = 2\nk = 3\n" + blanks + "j = 4\na[] = x\n" + blanks
        + "a[] = y\n[S]\n" + comments + "k = 5";
    qorINIStream document;
    ASSERT_TRUE(LoadCaptured(document, file).result);
    ASSERT_EQ(document.sections.size(), 2u);
    const qorINISection& section = document.sections[1];
    // Three entries for k, j and a, then three runs of 3000 empty lines and two runs of three
    // comments.
    EXPECT_EQ(section.entries.size(), 3u + 9000u + 6u);
    EXPECT_EQ(document.GetValue("S", "k", ""), "5");
    EXPECT_EQ(document.GetValue("S", "j", ""), "4");
    // Stops the test when the name is not found, since the next line dereferences the iterator.
    ASSERT_NE(section.FindData("a"), section.entries.end());
    EXPECT_EQ(section.FindData("a")->elements.size(), 2u);
    EXPECT_EQ(section.emptyLineCounter, 9000u);
    EXPECT_EQ(section.commentCounter, 6u);
}

// The first line that uses a key fixes its kind. A later line of the other form still stores its
// data in the same entry: k stays a KeyValue but gains one element, and j stays an Array but gets
// the value "4".
TEST(IniReader, KeyUsedPlainAndAsArrayKeepsTheFirstKind)
{
    qorINIStream document;
    ASSERT_TRUE(LoadCaptured(document, "k = 1\nk[] = 2\nj[] = 3\nj = 4").result);
    const qorINISection& global = document.sections[0];
    ASSERT_EQ(global.entries.size(), 2u);
    EXPECT_EQ(global.entries[0].kind, KeyValue);
    EXPECT_EQ(global.entries[0].value, "1");
    EXPECT_EQ(global.entries[0].elements.size(), 1u);
    EXPECT_EQ(global.entries[1].kind, Array);
    EXPECT_EQ(global.entries[1].value, "4");
}

// Load on files: the file layer around the reader.
class IniLoadFileTest : public testing::Test {
protected:
    initest::ScratchFolder folder;
};

TEST_F(IniLoadFileTest, ReadsAFileAndRefusesShortOnes)
{
    const std::string six = folder.File("six.ini");
    // Exactly the smallest accepted size; the second file below is one byte shorter.
    initest::WriteBytes(six, "a=b\r\n\n");
    qorINIStream document;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(document.Load(six));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(document.GetValue("QI_Global", "a", ""), "b");

    const std::string five = folder.File("five.ini");
    initest::WriteBytes(five, "a=b\r\n");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(document.Load(five));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "INI file cannot be smaller than 6 bytes! (Size in bytes: 5)\n");
}

TEST_F(IniLoadFileTest, ReadsAFileOfSeveralMegabytesWhole)
{
    // Far more than one read's worth, with sections that come back, so that entry lists made room
    // for once must grow again; every key lands where a small file would put it.
    std::string text;
    const int lines = 120000;
    for (int i = 0; i < lines; ++i) {
        if (i % 1000 == 0) {
            text += "[S" + std::to_string(i / 1000 % 7) + "]\r\n";
        }
        text += "K" + std::to_string(i) + " = \"value \\x00fc " + std::to_string(i) + "\" ; c\r\n";
    }
    // Makes sure the input really is larger than 3 MiB, in case the line format above is ever
    // shortened.
    ASSERT_GT(text.size(), size_t(3) << 20);
    const std::string path = folder.File("large.ini");
    initest::WriteBytes(path, text);
    qorINIStream document;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(document.Load(path));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The global section and S0 to S6.
    ASSERT_EQ(document.sections.size(), 8u);
    size_t entries = 0;
    for (const qorINISection& section : document.sections) {
        entries += section.entries.size();
    }
    EXPECT_EQ(entries, size_t(lines));
    // The samples are the first and last lines, both sides of a section change, and both sides of
    // 65536. For 65536 the section is 65 % 7 = 2, so the key is looked up in S2. The fallback
    // "missing" makes a lost key visible in the failure.
    for (const int i : {0, 999, 1000, 65535, 65536, 119999}) {
        EXPECT_EQ(document.GetValue("S" + std::to_string(i / 1000 % 7), "K" + std::to_string(i), "missing"),
                  "value \xC3\xBC " + std::to_string(i))
            << i;
    }
}

TEST_F(IniLoadFileTest, MissingFileOrFolderIsNotOpened)
{
    // The last path contains the byte FF, which is not valid UTF-8. It has to fail like a missing
    // file, with the path printed unchanged, and not with an exception.
    for (const std::string& path : {folder.File("missing.ini"), folder.File(""), std::string(""),
                                   folder.File("bad\xFF.ini")}) {
        qorINIStream document;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(document.Load(path)) << path;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unable to open INI file: " + path + "\n");
        EXPECT_EQ(Dump(document), Global);
    }
}

TEST_F(IniLoadFileTest, EndlessDeviceReadsAsEmpty)
{
    // The device has no end, so a loader that reads until end of file would never return. Systems
    // without it skip the test.
    if (!std::filesystem::exists("/dev/zero")) {
        GTEST_SKIP() << "no /dev/zero";
    }
    qorINIStream document;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(document.Load("/dev/zero"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "INI file is empty!\n");
}

TEST_F(IniLoadFileTest, UnicodePathsWork)
{
    // The literal is split because "b" and "e" are hex digits and would be taken into the \x9C
    // escape. The content written below is exactly 6 bytes, just enough to be accepted.
    const std::string path = folder.File("\xC3\x9C" "bersicht.ini");
    initest::WriteBytes(path, "k = v\n");
    qorINIStream document;
    EXPECT_TRUE(document.Load(path));
    EXPECT_EQ(document.GetValue("QI_Global", "k", ""), "v");
}

} // namespace
