/*
 * Checks the INI writer from the smallest piece up: escaping one text, laying out a whole
 * document, then saving it in each encoding. Escaping and layout are tables of input and exact
 * output, and each layout case formats one document both compact and spaced. The save tests put
 * together the expected bytes from the byte order mark and the encoded text and compare them with
 * the file and the in-memory result. The rest cover saves that go wrong, which either return false
 * with a printed message or throw for invalid UTF-8, and must leave an existing file unchanged
 * when its new text cannot be produced.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "IniTestSupport.h"
#include "ini/IniDocument.h"
#include "ini/IniWriter.h"

namespace {

using namespace qorINI;
using initest::Bytes;
using initest::Dump;
using initest::LoadCaptured;

struct EscapeCase {
    const char* name;
    // A std::string and not a character pointer, because the Nul case holds a zero byte that would
    // otherwise end the text.
    std::string text;
    std::string escaped;
};

class IniEscapeTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(IniEscapeTest, GivesPlainAscii)
{
    EXPECT_EQ(EscapeIniValue(GetParam().text), GetParam().escaped);
}

// Escapes carry UTF-16 units in four hex digits. F0 9F 98 80 is U+1F600; less 0x10000 that is
// 0xF600, whose upper ten bits give D800 + 3D = d83d and whose lower ten give DC00 + 200 = de00. A
// value past U+10FFFF has no such pair and is written with all its digits, as in 1fffff. Among the
// control characters 1E is escaped, while 1F and 7F pass through.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniEscapeTest,
    testing::Values(EscapeCase{"Plain", "key 1;#[]=:'", "key 1;#[]=:'"},
                    EscapeCase{"ControlLetters", "\b\t\n\v\f\r", "\\b\\t\\n\\v\\f\\r"},
                    EscapeCase{"QuoteAndBackslash", "\"\\", "\\\"\\\\"},
                    EscapeCase{"Nul", Bytes("\0"), "\\x0000"},
                    EscapeCase{"OtherControls", "\x01\x07\x0E\x1E", "\\x0001\\x0007\\x000e\\x001e"},
                    EscapeCase{"UnitSeparatorAndDeleteUnchanged", "\x1F\x7F", "\x1F\x7F"},
                    EscapeCase{"TwoBytes", "\xC3\xA9", "\\x00e9"},
                    EscapeCase{"ThreeBytes", "\xE2\x82\xAC", "\\x20ac"},
                    EscapeCase{"FourBytesAsPair", "\xF0\x9F\x98\x80", "\\xd83d\\xde00"},
                    EscapeCase{"LastCodePoint", "\xF4\x8F\xBF\xBF", "\\xdbff\\xdfff"},
                    EscapeCase{"OverlongNotChecked", "\xC0\x80", "\\x0000"},
                    EscapeCase{"BeyondUnicodeInFull", "\xF7\xBF\xBF\xBF", "\\x1fffff"},
                    EscapeCase{"Mixed", "a\xC3\xA4\tb", "a\\x00e4\\tb"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IniWriter, InvalidUtf8IsRefused)
{
    // In order: a byte that never occurs in UTF-8, a continuation byte with no lead, a two-byte
    // sequence cut short, one followed by a letter, a three-byte sequence cut short, a five-byte
    // form, and a four-byte sequence whose last byte is wrong. The literals are split before "A"
    // because a hex escape would otherwise take in that letter as a further digit.
    for (const std::string& bad : {Bytes("\xFF"), Bytes("\x80"), Bytes("a\xC3"), Bytes("\xC3" "A"), Bytes("\xE2\x82"),
                                  Bytes("\xF8\x80\x80\x80\x80"), Bytes("\xF0\x9F\x98" "x")}) {
        try {
            (void)EscapeIniValue(bad);
            // Reached only when nothing was thrown. The failure does not end the test, so the
            // remaining inputs are still tried.
            ADD_FAILURE() << testing::PrintToString(bad);
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Invalid UTF-8 sequence!");
        }
    }
}

// Global keys a = 1 and b = "x y" (quoted), then section S with c = 2.
qorINIStream SmallDocument()
{
    qorINIStream document;
    document.SetValue("QI_Global", "a", "1", false);
    document.SetValue("QI_Global", "b", "x y", true);
    document.SetValue("S", "c", "2", false);
    return document;
}

struct LayoutCase {
    const char* name;
    // A function pointer, to which the lambdas without captures convert; each document is thus
    // built when its test runs, not when the table is set up.
    qorINIStream (*build)();
    std::string compact;
    std::string spaced;
};

class IniLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(IniLayoutTest, WritesExactText)
{
    const LayoutCase& c = GetParam();
    const qorINIStream document = c.build();
    EXPECT_EQ(FormatIniText(document, false), c.compact);
    EXPECT_EQ(FormatIniText(document, true), c.spaced);
}

// The compact form puts line ends only between lines, so its last line has none. The spaced form
// ends each line with one, sets blanks around the equals sign and before a trailing comment, and
// parts a section header from the text above by an empty line. With nothing above, as in
// EmptyGlobalSection, no empty line is put in front.
INSTANTIATE_TEST_SUITE_P(
    Documents, IniLayoutTest,
    testing::Values(
        LayoutCase{"Small", SmallDocument, "a=1\r\nb=\"x y\"\r\n[S]\r\nc=2", "a = 1\r\nb = \"x y\"\r\n\r\n[S]\r\nc = 2\r\n"},
        LayoutCase{"New", [] { return qorINIStream(); }, "", ""},
        LayoutCase{"EmptyGlobalSection",
                   [] {
                       qorINIStream d;
                       d.SetValue("S", "k", "1", false);
                       return d;
                   },
                   "[S]\r\nk=1", "[S]\r\nk = 1\r\n"},
        LayoutCase{"EmptyLineFirst",
                   [] {
                       qorINIStream d;
                       d.AddEmptyLine("");
                       d.SetValue("QI_Global", "k", "1", false);
                       return d;
                   },
                   "\r\nk=1", "\r\nk = 1\r\n"},
        LayoutCase{"Comments",
                   [] {
                       qorINIStream d;
                       // A new document already holds its global section at index 0, which is why
                       // S, added next, is found at index 1.
                       d.sections[0].AddComment("QI_C_1", "top", InsertBack, std::nullopt, false);
                       d.SetValue("S", "k", "v", false);
                       d.sections[1].SetComment("header");
                       d.sections[1].entries[0].SetComment("after");
                       return d;
                   },
                   "; top\r\n[S]; header\r\nk=v; after", "; top\r\n\r\n[S] ; header\r\nk = v ; after\r\n"},
        LayoutCase{"EmptySections",
                   [] {
                       qorINIStream d;
                       // Sections are appended directly because SetValue would bring an entry
                       // along, and this case needs headers with nothing beneath them.
                       d.sections.emplace_back("A");
                       d.sections.emplace_back("B", "note");
                       return d;
                   },
                   "[A]\r\n[B]; note", "[A]\r\n\r\n[B] ; note\r\n"},
        LayoutCase{"LastEntryEmptyLine",
                   [] {
                       qorINIStream d;
                       d.SetValue("S", "k", "v", false);
                       // S now ends with an empty line of its own, so the spaced layout adds no
                       // second one: both layouts have a single empty line before [T].
                       d.AddEmptyLine("S");
                       d.SetValue("T", "j", "w", false);
                       return d;
                   },
                   "[S]\r\nk=v\r\n\r\n[T]\r\nj=w", "[S]\r\nk = v\r\n\r\n[T]\r\nj = w\r\n"},
        LayoutCase{"Array",
                   [] {
                       qorINIStream d;
                       d.sections[0].SetArrayValue("k", "a", false, false, "", "", false);
                       d.sections[0].SetArrayValue("k", "b", true, true, "c", "", false);
                       return d;
                   },
                   "k[]=a\r\nk[]=\"b\"; c", "k[] = a\r\nk[] = \"b\" ; c\r\n"},
        LayoutCase{"NamedArray",
                   [] {
                       qorINIStream d;
                       d.SetValue("S", "before", "0", false);
                       // The index holds only because the SetValue above has already created S.
                       // The element names x and y end up between the brackets, where unnamed
                       // elements leave them empty.
                       d.sections[1].SetArrayValue("k", "a", false, false, "", "x", true);
                       d.sections[1].SetArrayValue("k", "b", false, false, "", "y", true);
                       return d;
                   },
                   "[S]\r\nbefore=0\r\nk[x]=a\r\nk[y]=b", "[S]\r\nbefore = 0\r\nk[x] = a\r\nk[y] = b\r\n"},
        LayoutCase{"EscapedNamesAndValues",
                   [] {
                       qorINIStream d;
                       // Section name, key, value and comment each contain something to escape, so
                       // none of the four can skip escaping unnoticed. The quotes around the value
                       // stay bare, while those inside it get a backslash.
                       d.SetValue("\xC3\x84", "t\xC3\xA4st", "\"\xF0\x9F\x98\x80\"", true);
                       d.sections[1].entries[0].SetComment("\t");
                       return d;
                   },
                   "[\\x00c4]\r\nt\\x00e4st=\"\\\"\\xd83d\\xde00\\\"\"; \\t",
                   "[\\x00c4]\r\nt\\x00e4st = \"\\\"\\xd83d\\xde00\\\"\" ; \\t\r\n"},
        LayoutCase{"LowerCaseGlobalHasNoHeader",
                   [] {
                       qorINIStream d;
                       // Differs from QI_Global only in letter case and is still written without a
                       // header.
                       d.SetValue("qi_global", "k", "1", false);
                       return d;
                   },
                   "k=1", "k = 1\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IniWriter, RawCommentKeepsQuotesAndBackslashes)
{
    qorINIStream document;
    // The two comments differ only in their name and last argument. With true, quotes and
    // backslashes stay as they are, but the tab is written as \t in both.
    document.sections[0].AddComment("raw", "say \"hi\" \\ now\t", InsertBack, std::nullopt, true);
    document.sections[0].AddComment("plain", "say \"hi\" \\ now\t", InsertBack, std::nullopt, false);
    EXPECT_EQ(FormatIniText(document, false), "; say \"hi\" \\ now\\t\r\n; say \\\"hi\\\" \\\\ now\\t");
}

class IniSaveTest : public testing::Test {
protected:
    initest::ScratchFolder folder;
};

TEST_F(IniSaveTest, WritesMarkAndEncodedTextInEveryEncoding)
{
    const qorINIStream document = SmallDocument();
    const std::string text = FormatIniText(document, false);
    for (const qorINIEncoding encoding : {Utf8, Utf8Bom, Utf16LE, Utf16BE, Utf32LE, Utf32BE}) {
        const std::string path = folder.File("enc" + std::to_string(int(encoding)) + ".ini");
        ASSERT_TRUE(document.Save(path, false, encoding));
        // The mark is placed first and the encoded text appended behind it. Since the expectation
        // uses the library's own encoder, this checks how a save puts its parts together, not how
        // single characters are encoded.
        std::string expected(ByteOrderMark(encoding));
        ASSERT_TRUE(AppendEncoded(text, encoding, expected));
        EXPECT_EQ(initest::ReadBytes(path), expected) << "encoding " << int(encoding);
        EXPECT_EQ(SaveToMemory(document, false, encoding), expected) << "encoding " << int(encoding);
    }
}

TEST_F(IniSaveTest, NewDocumentGivesOnlyTheMark)
{
    const qorINIStream document;
    const std::string utf8 = folder.File("utf8.ini");
    const std::string utf16 = folder.File("utf16.ini");
    ASSERT_TRUE(document.Save(utf8, false, Utf8));
    // Even the spaced layout adds no line end to a document without entries, so the file holds the
    // two bytes of the mark and nothing more.
    ASSERT_TRUE(document.Save(utf16, true, Utf16LE));
    EXPECT_EQ(initest::ReadBytes(utf8), "");
    EXPECT_EQ(initest::ReadBytes(utf16), "\xFF\xFE");
}

TEST_F(IniSaveTest, UnknownEncodingWritesNothing)
{
    const std::string path = folder.File("code6.ini");
    // The value 6 lies past the last encoding. Save still creates the file and returns true, but
    // neither a mark nor text goes into it.
    EXPECT_TRUE(SmallDocument().Save(path, false, static_cast<qorINIEncoding>(6)));
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(initest::ReadBytes(path), "");
}

TEST_F(IniSaveTest, FileThatCannotBeCreatedGivesFalse)
{
    // Neither parent folder exists and Save does not make them, so opening the file fails.
    const std::string path = folder.File("missing/folder/x.ini");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(SmallDocument().Save(path, false, Utf8));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unable to write INI file: " + path + "\n");
}

TEST_F(IniSaveTest, FailedWriteGivesFalse)
{
    // A device that accepts the open and refuses every write: the flush fails.
    if (!std::filesystem::exists("/dev/full")) {
        // Systems without this device skip the test, as they offer no such simple way to make a
        // write fail after a successful open.
        GTEST_SKIP() << "no /dev/full";
    }
    testing::internal::CaptureStdout();
    EXPECT_FALSE(SmallDocument().Save("/dev/full", false, Utf16LE));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unable to write INI file: /dev/full\n");
}

TEST_F(IniSaveTest, InvalidUtf8LeavesTheOldFileAlone)
{
    const std::string path = folder.File("keep.ini");
    initest::WriteBytes(path, "k=old\r\n");
    qorINIStream document = SmallDocument();
    // SetValue accepts the byte; the exception comes from Save. It has to be thrown before the
    // file is opened for writing, since opening would already cut off the old content that is
    // checked at the end.
    document.SetValue("S", "bad", "\xFF", false);
    try {
        (void)document.Save(path, false, Utf8);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Invalid UTF-8 sequence!");
    }
    EXPECT_EQ(initest::ReadBytes(path), "k=old\r\n");
}

TEST_F(IniSaveTest, TextThatCannotBeEncodedLeavesTheOldFileAlone)
{
    // The line end is written as it stands, so a stray byte there only shows when encoding.
    const std::string path = folder.File("keep16.ini");
    initest::WriteBytes(path, "k=old\r\n");
    qorINIStream document = SmallDocument();
    document.newline = "\xFF";
    testing::internal::CaptureStdout();
    // A bad byte in a value throws, but one in the line end gives false and a message. The
    // encoding step therefore also has to be finished before the old file is touched.
    EXPECT_FALSE(document.Save(path, false, Utf16LE));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unable to write INI file: " + path + "\n");
    EXPECT_EQ(initest::ReadBytes(path), "k=old\r\n");
}

TEST_F(IniSaveTest, EmptyLineAtTheStartReadsBack)
{
    qorINIStream document;
    document.AddEmptyLine("");
    document.SetValue("QI_Global", "key", "value", false);
    // One encoding without a mark and one with it: the first file starts straight with 0D 0A, the
    // second with FE FF followed by 00 0D 00 0A. In both the leading line end must survive as an
    // entry.
    for (const qorINIEncoding encoding : {Utf8, Utf16BE}) {
        const std::string path = folder.File("empty-first.ini");
        ASSERT_TRUE(document.Save(path, false, encoding));
        // A fresh document each round, so entries from the previous load cannot hide a failed one.
        // What the reader prints is kept to explain a failure.
        qorINIStream read;
        testing::internal::CaptureStdout();
        const bool loaded = read.Load(path);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(loaded) << printed;
        EXPECT_EQ(Dump(read), Dump(document)) << "encoding " << int(encoding);
    }
}

} // namespace
