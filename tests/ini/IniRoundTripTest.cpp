/*
 * Reads one sample document through the INI reader and checks it in three ways: six differently
 * encoded copies must give the same dump, its written text must equal two kept files byte for
 * byte, and a write, read and second write must change neither the document nor the bytes. Loading
 * goes through one helper that swallows the reader's printed output. The expected dump string is
 * the reference for parsing, while byte comparisons cover the writer. The last check runs for each
 * pairing of encoding and layout, after adding entries to the sample through the API.
 */
#include <gtest/gtest.h>

#include <string>

#include "IniTestSupport.h"
#include "ini/IniDocument.h"
#include "ini/IniWriter.h"

namespace {

using namespace qorINI;
using initest::DataFile;
using initest::Dump;

// What Sample.ini holds, entry by entry.
const char* const SampleDump = "[QI_Global]\n"
                               "  Comment QI_C_1 \"Velmora Quell sample settings\"\n"
                               "  Comment QI_C_2 \"written by hand\"\n"
                               "  EmptyLine QI_EL_1\n"
                               "  KeyValue Title \"Velmora Quell\" quoted\n"
                               "  KeyValue Version \"0.1.0\"\n"
                               "  EmptyLine QI_EL_2\n"
                               "[Options] ;\"player choices\"\n"
                               "  KeyValue ControlsDevice \"keyboard\" quoted\n"
                               "  KeyValue Language \"de\" quoted ;\"German\"\n"
                               "  KeyValue Greeting \"Gr\xC3\xBC\xC3\x9F" "e, \"Fahrer\"!\" quoted\n"
                               "  KeyValue Name \"J\xC3\xB6rg\" quoted\n"
                               "  EmptyLine QI_EL_1\n"
                               "[Music]\n"
                               "  Array Tracks\n"
                               "    KeyValue 0 \"Menu.ogg\" quoted\n"
                               "    KeyValue 1 \"Stage1.ogg\" quoted ;\"first stage\"\n"
                               "    KeyValue 2 \"Stage2.ogg\" quoted\n"
                               "  KeyValue Volume \"75\"\n"
                               "  KeyValue Path \"C:\\Games\\Velmora\" quoted\n"
                               "  EmptyLine QI_EL_1\n"
                               "[Colors]\n"
                               "  Array Palette named\n"
                               "    KeyValue red \"#ff0000\" quoted\n"
                               "    KeyValue green \"#00ff00\" quoted ;\"bright\"\n"
                               "  KeyValue Smile \"\xF0\x9F\x98\x80\" quoted\n"
                               "  EmptyLine QI_EL_1\n"
                               "  Comment QI_C_1 \"end of file\"\n";

// The document is the return value, so the result of Load travels through ok; callers assert it
// before looking at the document.
qorINIStream LoadQuietly(const std::string& path, bool& ok)
{
    qorINIStream document;
    testing::internal::CaptureStdout();
    ok = document.Load(path);
    testing::internal::GetCapturedStdout();
    return document;
}

class IniFixtureTest : public testing::TestWithParam<const char*> {};

TEST_P(IniFixtureTest, EveryEncodingOfTheSampleReadsTheSame)
{
    bool ok = false;
    const qorINIStream document = LoadQuietly(DataFile(GetParam()), ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(Dump(document), SampleDump);
}

INSTANTIATE_TEST_SUITE_P(Files, IniFixtureTest,
                         testing::Values("Sample.ini", "Sample.utf8bom.ini", "Sample.utf16le.ini", "Sample.utf16be.ini",
                                         "Sample.utf32le.ini", "Sample.utf32be.ini"),
                         [](const auto& info) {
                             std::string name = info.param;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names. Cutting four characters drops ".ini", and the loop replaces
                             // the remaining dots: "Sample.utf16le.ini" becomes "Sample.utf16le"
                             // and then "Sample_utf16le".
                             name = name.substr(0, name.size() - 4);
                             for (char& c : name) {
                                 if (c == '.') {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

TEST(IniRoundTrip, SampleIsWrittenAsTheKeptFiles)
{
    bool ok = false;
    const qorINIStream document = LoadQuietly(DataFile("Sample.ini"), ok);
    ASSERT_TRUE(ok);
    // A dump shows nothing of line ends or the blanks around an equals sign, so both layouts are
    // compared as raw bytes.
    EXPECT_EQ(SaveToMemory(document, false, Utf8), initest::ReadBytes(DataFile("Sample.compact.ini")));
    EXPECT_EQ(SaveToMemory(document, true, Utf8), initest::ReadBytes(DataFile("Sample.spaced.ini")));
}

struct RoundTripCase {
    qorINIEncoding encoding;
    bool spaced;
};

class IniRoundTripTest : public testing::TestWithParam<RoundTripCase> {
protected:
    // Built anew for each test and removed with its contents afterwards, so all cases can use the
    // same file names without meeting each other's output.
    initest::ScratchFolder folder;
};

TEST_P(IniRoundTripTest, WriteReadWriteKeepsDocumentAndBytes)
{
    const RoundTripCase& c = GetParam();
    bool ok = false;
    qorINIStream original = LoadQuietly(DataFile("Sample.ini"), ok);
    ASSERT_TRUE(ok);
    // The spaced layout separates sections by an empty line, which reads back as an entry; a
    // section that already ends with one gets none.
    original.AddEmptyLine("Colors");
    // Also what only the API builds: an array whose later elements are named.
    original.SetValue("Extra", "k", "v", true);
    // Relies on the SetValue just above having put the new section Extra last; with another
    // section added in between, back() would name the wrong one.
    original.sections.back().SetArrayValue("list", "a", false, false, "", "", false);
    original.sections.back().SetArrayValue("list", "b", true, true, "note", "x", true);

    const std::string first = folder.File("first.ini");
    const std::string second = folder.File("second.ini");
    ASSERT_TRUE(original.Save(first, c.spaced, c.encoding));
    const qorINIStream reread = LoadQuietly(first, ok);
    ASSERT_TRUE(ok);
    // The dump goes first because a mismatch there prints readable text; the comparison of
    // sections after it only says yes or no.
    EXPECT_EQ(Dump(reread), Dump(original));
    EXPECT_TRUE(reread.sections == original.sections);
    ASSERT_TRUE(reread.Save(second, c.spaced, c.encoding));
    // The second file is written from the reread document with the same layout and encoding, so
    // anything lost or altered on the way through the reader shows up as a difference in bytes.
    EXPECT_EQ(initest::ReadBytes(second), initest::ReadBytes(first));
}

std::string RoundTripName(const testing::TestParamInfo<RoundTripCase>& info)
{
    // Indexed by the numeric value of the encoding, so the order must follow the enumerators. A
    // case of Utf16LE with spaced set is named "Utf16LESpaced".
    static const char* const names[] = {"Utf8", "Utf8Bom", "Utf16LE", "Utf16BE", "Utf32LE", "Utf32BE"};
    return std::string(names[info.param.encoding]) + (info.param.spaced ? "Spaced" : "Compact");
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, IniRoundTripTest,
    testing::Values(RoundTripCase{Utf8, false}, RoundTripCase{Utf8, true}, RoundTripCase{Utf8Bom, false},
                    RoundTripCase{Utf8Bom, true}, RoundTripCase{Utf16LE, false}, RoundTripCase{Utf16LE, true},
                    RoundTripCase{Utf16BE, false}, RoundTripCase{Utf16BE, true}, RoundTripCase{Utf32LE, false},
                    RoundTripCase{Utf32LE, true}, RoundTripCase{Utf32BE, false}, RoundTripCase{Utf32BE, true}),
    RoundTripName);

} // namespace
