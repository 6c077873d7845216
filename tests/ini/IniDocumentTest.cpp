/*
 * Checks the in-memory INI model: a document holds sections, a section holds entries, and an array
 * entry holds elements of the same type as entries. Tests build a small model through the setters,
 * then compare either single fields or the text from Dump, which shows order, kind, quoting and
 * comments at once. Tables of cases cover lookup, insert positions, automatic element numbers and
 * splitting. Where a call is expected to fail, most tests also check that the model stayed as it
 * was.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "IniTestSupport.h"
#include "ini/IniDocument.h"

namespace {

using namespace qorINI;
using initest::Dump;

// A document with a global key, a section S holding a commented key and a comment entry.
qorINIStream SmallDocument()
{
    // A new document already has the global section at index 0, so setting a value in the unknown
    // section S creates it at index 1. The lines below rely on that index.
    qorINIStream document;
    document.SetValue("QI_Global", "g", "1", false);
    document.SetValue("S", "a", "x", false);
    document.sections[1].entries[0].SetComment("note");
    document.sections[1].AddComment("QI_C_1", "text", InsertBack, std::nullopt, false);
    return document;
}

// These defaults are the starting point for the other tests: with the global section present from
// the beginning, the first section added is always sections[1].
TEST(IniDocument, NewDocumentHoldsOnlyTheEmptyGlobalSection)
{
    qorINIStream document;
    ASSERT_EQ(document.sections.size(), 1u);
    EXPECT_EQ(document[0].name, "QI_Global");
    EXPECT_TRUE(document[0].entries.empty());
    EXPECT_FALSE(document[0].comment.has_value());
    EXPECT_EQ(document.newline, "\r\n");
    EXPECT_EQ(document.commentChar, ';');
    EXPECT_EQ(document.quoteChar, '"');
    EXPECT_EQ(document.separatorChar, '=');
}

TEST(IniDocument, IndexOutsideTheSectionsIsRefused)
{
    // With one section, 1 is the first index past the end. The index is signed, so -1 must be
    // refused as well and not wrap round to a large position.
    qorINIStream document;
    for (const int32_t index : {1, -1, 1000}) {
        try {
            (void)document[index];
            ADD_FAILURE() << "index " << index << " was accepted";
        } catch (const std::out_of_range& error) {
            EXPECT_STREQ(error.what(), "Index is out of range!");
        }
    }
    // The const overload is separate code and needs its own check.
    const qorINIStream& constant = document;
    EXPECT_THROW((void)constant[1], std::out_of_range);
}

struct GetValueCase {
    const char* name;
    const char* section;
    const char* key;
    const char* expected;
};

class IniGetValueTest : public testing::TestWithParam<GetValueCase> {};

TEST_P(IniGetValueTest, GivesTheStoredValueOrTheDefault)
{
    // Adds two entries that are easy to confuse with a missing key: one with an empty value and
    // one array, whose own value is empty. The fallback is the word "default", which no entry
    // stores, so an empty result can only come from a found entry.
    qorINIStream document = SmallDocument();
    document.SetValue("S", "empty", "", false);
    document.sections[1].SetArrayValue("list", "v", false, false, "", "", false);
    const GetValueCase& c = GetParam();
    EXPECT_EQ(document.GetValue(c.section, c.key, "default"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, IniGetValueTest,
                         testing::Values(GetValueCase{"MissingSection", "T", "a", "default"},
                                         GetValueCase{"MissingKey", "S", "b", "default"},
                                         GetValueCase{"KeyCaseMatters", "S", "A", "default"},
                                         GetValueCase{"SectionCaseMatters", "s", "a", "default"},
                                         GetValueCase{"Present", "S", "a", "x"},
                                         GetValueCase{"GlobalKey", "QI_Global", "g", "1"},
                                         GetValueCase{"EmptyValueIsNotMissing", "S", "empty", ""},
                                         GetValueCase{"ArrayGivesEmptyText", "S", "list", ""},
                                         GetValueCase{"CommentGivesItsText", "S", "QI_C_1", "text"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IniDocument, SetValueUpdatesInPlaceAppendsKeysAndSections)
{
    qorINIStream document = SmallDocument();
    // Changing an existing key keeps its place and its comment "note" and takes over the new
    // quoting flag. A new key goes behind the last entry, here the comment entry, and an unknown
    // section goes behind the last section.
    document.SetValue("S", "a", "y", true);
    document.SetValue("S", "b", "2", false);
    document.SetValue("T", "c", "3", false);
    EXPECT_EQ(Dump(document), "[QI_Global]\n"
                              "  KeyValue g \"1\"\n"
                              "[S]\n"
                              "  KeyValue a \"y\" quoted ;\"note\"\n"
                              "  Comment QI_C_1 \"text\"\n"
                              "  KeyValue b \"2\"\n"
                              "[T]\n"
                              "  KeyValue c \"3\"\n");
}

TEST(IniDocument, SetValueWithCharacterStringsQuotes)
{
    qorINIStream document;
    // Without the fourth argument the quoting follows the type of the value, and a string is
    // stored as quoted.
    document.SetValue("Options", "Language", std::string("de"));
    ASSERT_EQ(document.sections.size(), 2u);
    EXPECT_TRUE(document.sections[1].entries[0].quoted);
    EXPECT_EQ(document.GetValue("Options", "Language", ""), "de");
}

// An entry that is already an array stays one when a plain value is set under its key, and its
// element survives. No second entry with the same name appears.
TEST(IniDocument, SetValueKeepsTheKindOfAnExistingEntry)
{
    qorINIStream document;
    document.sections[0].SetArrayValue("k", "a", false, false, "", "", false);
    document.SetValue("QI_Global", "k", "plain", false);
    ASSERT_EQ(document.sections[0].entries.size(), 1u);
    EXPECT_EQ(document.sections[0].entries[0].kind, Array);
    EXPECT_EQ(document.sections[0].entries[0].elements.size(), 1u);
}

TEST(IniDocument, AddEmptyLineNumbersPerSectionAndIgnoresMissingSections)
{
    qorINIStream document;
    // An empty section name means the global section, so this call and the next share one counter
    // and give QI_EL_1 and QI_EL_2. Unlike SetValue, adding an empty line to an unknown section
    // does not create it.
    document.AddEmptyLine("");
    document.AddEmptyLine("QI_Global");
    document.AddEmptyLine("Missing");
    EXPECT_EQ(Dump(document), "[QI_Global]\n  EmptyLine QI_EL_1\n  EmptyLine QI_EL_2\n");
    EXPECT_EQ(document.sections[0].emptyLineCounter, 2u);
    EXPECT_EQ(document.sections.size(), 1u);
}

struct InsertCase {
    const char* name;
    qorINIInsertPosition position;
    // Names the entry to insert next to. Only InsertBefore and InsertAfter need it; the front and
    // back cases leave it empty.
    std::optional<std::string> anchor;
    std::vector<std::string> expectedOrder;
};

class IniInsertTest : public testing::TestWithParam<InsertCase> {};

std::vector<std::string> EntryNames(const qorINISection& section)
{
    std::vector<std::string> names;
    for (const qorINIData& entry : section.entries) {
        names.push_back(entry.name);
    }
    return names;
}

TEST_P(IniInsertTest, CommentsAndEmptyLinesGoWhereAsked)
{
    const InsertCase& c = GetParam();
    // Both kinds of entry must follow the same placement rules, so each case runs twice, each time
    // on a fresh section holding a and b.
    for (const bool comment : {true, false}) {
        qorINISection section("S");
        section.SetValue("a", "1", false);
        section.SetValue("b", "2", false);
        if (comment) {
            section.AddComment("new", "text", c.position, c.anchor, true);
        } else {
            section.AddEmptyLine("new", c.position, c.anchor);
        }
        EXPECT_EQ(EntryNames(section), c.expectedOrder) << (comment ? "AddComment" : "AddEmptyLine");
        const auto added = section.FindData("new");
        ASSERT_NE(added, section.entries.end());
        EXPECT_EQ(added->kind, comment ? Comment : EmptyLine);
        EXPECT_EQ(added->value, comment ? "text" : "");
        // The comment was added with its last argument true, which must end up in rawComment; an
        // empty line leaves the flag false.
        EXPECT_EQ(added->rawComment, comment);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Positions, IniInsertTest,
    testing::Values(InsertCase{"Front", InsertFront, std::nullopt, {"new", "a", "b"}},
                    InsertCase{"Back", InsertBack, std::nullopt, {"a", "b", "new"}},
                    InsertCase{"BeforeB", InsertBefore, "b", {"a", "new", "b"}},
                    InsertCase{"AfterA", InsertAfter, "a", {"a", "new", "b"}},
                    InsertCase{"AfterB", InsertAfter, "b", {"a", "b", "new"}},
                    InsertCase{"UnknownPositionAppends", static_cast<qorINIInsertPosition>(7), "a", {"a", "b", "new"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IniDocument, AddingUnderATakenNameChangesNothing)
{
    qorINISection section("S");
    section.SetValue("a", "1", false);
    section.AddComment("a", "text", InsertFront, std::nullopt, false);
    // The taken name is checked before the anchor is looked up, otherwise the missing anchor would
    // raise an error here.
    section.AddEmptyLine("a", InsertBefore, std::string("missing"));
    ASSERT_EQ(section.entries.size(), 1u);
    EXPECT_EQ(section.entries[0].kind, KeyValue);
}

TEST(IniDocument, MissingAnchorRaisesAndInsertsNothing)
{
    qorINISection section("S");
    section.SetValue("a", "1", false);
    try {
        section.AddComment("c", "text", InsertBefore, std::string("nowhere"), false);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "\"nowhere\" could not be found!");
    }
    EXPECT_THROW(section.AddEmptyLine("e", InsertAfter, std::string("nowhere")), std::runtime_error);
    // No anchor at all is a different error from an unknown one: reading the empty optional raises
    // std::bad_optional_access, which is not a std::runtime_error and so needs its own handler in
    // calling code.
    EXPECT_THROW(section.AddEmptyLine("e", InsertAfter, std::nullopt), std::bad_optional_access);
    EXPECT_THROW(section.AddComment("c", "t", InsertBefore, std::nullopt, false), std::bad_optional_access);
    EXPECT_EQ(section.entries.size(), 1u);
}

struct AutoIndexCase {
    const char* name;
    std::vector<std::string> existing;
    const char* expectedName; // nullptr: an error is expected
    bool outOfRange;          // the error kind when expectedName is nullptr
};

class IniAutoIndexTest : public testing::TestWithParam<AutoIndexCase> {};

// An empty element name asks for the next free number: the highest number among the existing names
// plus one, or 0 if there is none. For "0", "1", "5" that is 6; the gap is not filled.
TEST_P(IniAutoIndexTest, AppendedElementTakesTheNextNumber)
{
    const AutoIndexCase& c = GetParam();
    qorINIData array("k", "", Array);
    for (const std::string& name : c.existing) {
        array.SetElement(name, "old", false, false, "");
    }
    // A full copy, so that the failing cases can show that the array is untouched after the
    // exception.
    const std::vector<qorINIData> before = array.elements;
    if (!c.expectedName) {
        if (c.outOfRange) {
            EXPECT_THROW(array.SetElement("", "new", false, false, ""), std::out_of_range);
        } else {
            EXPECT_THROW(array.SetElement("", "new", false, false, ""), std::invalid_argument);
        }
        EXPECT_EQ(array.elements, before);
        return;
    }
    array.SetElement("", "new", true, false, "");
    ASSERT_EQ(array.elements.size(), before.size() + 1);
    EXPECT_EQ(array.elements.back().name, c.expectedName);
    EXPECT_EQ(array.elements.back().value, "new");
    EXPECT_TRUE(array.elements.back().quoted);
}

// Names are read as 32-bit numbers with leading blanks, a sign and trailing text allowed, so "3rd"
// counts as 3 and leads to 4. A name without a leading number raises std::invalid_argument, one
// beyond the range std::out_of_range. The sum needs a wider type: 2147483647 is still readable and
// gives 2147483648, but that new name is itself too large for the next automatic number.
INSTANTIATE_TEST_SUITE_P(
    Names, IniAutoIndexTest,
    testing::Values(AutoIndexCase{"EmptyArray", {}, "0", false},
                    AutoIndexCase{"AfterGap", {"0", "1", "5"}, "6", false},
                    AutoIndexCase{"OrderDoesNotMatter", {"5", "1"}, "6", false},
                    AutoIndexCase{"LeadingBlankAndSign", {" +7"}, "8", false},
                    AutoIndexCase{"TrailingTextIgnored", {"3rd"}, "4", false},
                    AutoIndexCase{"NegativeNamesDoNotCount", {"-1"}, "0", false},
                    AutoIndexCase{"NegativeBesidesPositive", {"2", "-5"}, "3", false},
                    AutoIndexCase{"LargestNumber", {"2147483647"}, "2147483648", false},
                    AutoIndexCase{"NotANumber", {"0", "red"}, nullptr, false},
                    AutoIndexCase{"BlankName", {" "}, nullptr, false},
                    AutoIndexCase{"TooLarge", {"2147483648"}, nullptr, true},
                    AutoIndexCase{"TooSmall", {"-2147483649"}, nullptr, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IniDocument, SetElementUpdatesAnExistingElement)
{
    qorINIData array("k", "", Array);
    array.SetElement("x", "a", false, true, "first");
    ASSERT_EQ(array.elements[0].comment, "first");
    // The same name updates the element in place: value, quoting and comment are all replaced, and
    // the count stays at one.
    array.SetElement("x", "b", true, true, "second");
    EXPECT_EQ(array.elements[0].comment, "second");
    // An empty comment text removes the comment, whatever the has-comment flag says.
    array.SetElement("x", "c", false, true, "");
    ASSERT_EQ(array.elements.size(), 1u);
    EXPECT_EQ(array.elements[0].value, "c");
    EXPECT_FALSE(array.elements[0].quoted);
    EXPECT_FALSE(array.elements[0].comment.has_value());
    // A new element takes the comment text only with the has-comment flag.
    array.SetElement("y", "d", false, false, "ignored");
    EXPECT_FALSE(array.elements[1].comment.has_value());
}

TEST(IniDocument, ArrayEndOnlyForArrays)
{
    qorINIData array("k", "", Array);
    array.SetElement("", "a", false, false, "");
    EXPECT_EQ(array.ArrayEnd(), array.elements.end());
    // Each of the other kinds must raise the error, so that a caller cannot take the end of an
    // unused element list for a real array end.
    for (const qorINIDataKind kind : {EmptyLine, Comment, KeyValue}) {
        qorINIData other("k", "v", kind);
        try {
            (void)other.ArrayEnd();
            ADD_FAILURE() << "kind " << int(kind);
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "Data is not of type array!");
        }
    }
}

TEST(IniDocument, SetArrayValueCreatesOneArrayPerKey)
{
    qorINISection section("S");
    section.SetArrayValue("k", "a", false, false, "", "", false);
    section.SetValue("other", "1", false);
    // The key already exists, so the value becomes element 1 of the same array, which keeps its
    // place ahead of "other" although that was added in between.
    section.SetArrayValue("k", "b", true, true, "c", "", false);
    // Dump takes a whole document, so the section is put in place of the global one; that is why
    // no [QI_Global] line is expected.
    EXPECT_EQ(Dump([&] {
                  qorINIStream d;
                  d.sections[0] = section;
                  return d;
              }()),
              "[S]\n"
              "  Array k\n"
              "    KeyValue 0 \"a\"\n"
              "    KeyValue 1 \"b\" quoted ;\"c\"\n"
              "  KeyValue other \"1\"\n");
}

TEST(IniDocument, NamedElementMakesTheWholeArrayNamed)
{
    // Written with empty brackets, 'x' would come back as '2'.
    qorINISection section("S");
    section.SetArrayValue("k", "a", false, false, "", "", false);
    section.SetArrayValue("k", "b", false, false, "", "", false);
    EXPECT_FALSE(section.entries[0].namedElements);
    // One named element switches the flag for the array as a whole, including the elements 0 and 1
    // that were numbered automatically.
    section.SetArrayValue("k", "c", false, false, "", "x", true);
    EXPECT_TRUE(section.entries[0].namedElements);
    // Without the flag the element name is not used.
    section.SetArrayValue("j", "a", false, false, "", "ignored", false);
    EXPECT_EQ(section.entries[1].elements[0].name, "0");
    EXPECT_FALSE(section.entries[1].namedElements);
}

struct SplitCase {
    const char* name;
    const char* text;
    const char* delimiter;
    std::vector<std::string> expected;
};

class IniSplitTest : public testing::TestWithParam<SplitCase> {};

TEST_P(IniSplitTest, Splits)
{
    const SplitCase& c = GetParam();
    EXPECT_EQ(Split(c.text, c.delimiter), c.expected);
}

// Delimiter characters are skipped one by one before a piece, but a piece ends only at the
// complete delimiter. With "--", the text "-a--b" loses its single leading dash and gives a and b,
// while "a--b-c" keeps the dash in "b-c". If no piece is found, the text itself is returned, so
// the result has at least one element in these cases, even for empty text.
INSTANTIATE_TEST_SUITE_P(Cases, IniSplitTest,
                         testing::Values(SplitCase{"DropsEmptyPieces", "a,,b,", ",", {"a", "b"}},
                                         SplitCase{"OnlyDelimitersGiveTheText", ",,", ",", {",,"}},
                                         SplitCase{"EmptyText", "", ",", {""}},
                                         SplitCase{"NoDelimiter", "abc", ",", {"abc"}},
                                         SplitCase{"ArrayKey", "k[x]", "[", {"k", "x]"}},
                                         SplitCase{"LongDelimiter", "a--b-c", "--", {"a", "b-c"}},
                                         SplitCase{"DelimiterCharactersSkipped", "-a--b", "--", {"a", "b"}},
                                         SplitCase{"EmptyDelimiter", "abc", "", {"abc"}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
