// The language list and the catalogs, read through the real title-storage loader from a
// temporary data folder.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <string>
#include <vector>

#include "app/Game.h"
#include "persist/Localization.h"
#include "persist/LocalizationState.h"
#include "persist/TextLookup.h"
#include "support/CapturedLog.h"
#include "support/GameDataFolder.h"
#include "support/Headless.h"

namespace {

// The two catalogs differ on purpose: Hud.Ammo is present in English and absent in German, so with
// German in use it shows whether the fallback catalog was read. The exclamation marks tell a
// catalog text such as "SCORE!" from the built-in default "SCORE" that the tests pass to Tr.
const std::string EnglishCatalog = "[Hud]\r\nHud.Score = \"SCORE!\"\r\nHud.Ammo = \"AMMO!\"\r\n";
const std::string GermanCatalog = "[Hud]\r\nHud.Score = \"PUNKTE\"\r\n";

// A test writes its INI files through data, sets the language option and runs InitLocalization
// with Init, then looks at the global LocalizationState and at what Tr returns. Files must be
// written before Init, because that call does the reading.
class LocalizationTest : public testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on without a
    // working SDL session.
    void SetUp() override { ASSERT_TRUE(sdl.ok()) << SDL_GetError(); }
    // LocalizationState is global and outlives the fixture. Without this reset the languages,
    // texts and loaded flag of one test would still be there when the next one starts.
    void TearDown() override { LocalizationState = LocalizationRecord(); }

    // Writes no Languages.ini, so a test that calls just this gets the built-in list of en and de.
    // Tests that need another list write it themselves.
    void WriteStandardCatalogs() const
    {
        data.Write("Localization/En.ini", EnglishCatalog);
        data.Write("Localization/De.ini", GermanCatalog);
    }

    // InitLocalization for the language option; gives the option as it was written back.
    std::string Init(const std::string& language)
    {
        // The option is both input and output: InitLocalization reads it from the game's settings
        // and stores the code really in use in the same field. With the standard catalogs, "fr"
        // goes in and "en" comes back.
        game.audioSettings.Language = language;
        InitLocalization(game);
        return game.audioSettings.Language;
    }

    // Keeps the order of the list, so one comparison checks which languages are offered, how many
    // there are and in which order.
    static std::vector<std::string> Codes()
    {
        std::vector<std::string> codes;
        for (const LanguageInfo& language : LocalizationState.languages) {
            codes.push_back(language.code);
        }
        return codes;
    }

    // Members are built in this order and destroyed in reverse, so the SDL session exists before
    // the data folder and the game and ends after them. No SDL subsystem flag is passed here.
    SdlSession sdl{SDL_InitFlags(0)};
    ScopedGameDataFolder data;
    Game game;
};

TEST_F(LocalizationTest, WithoutAnyFileTheBuiltInListAndTheEnglishDefaultsHold)
{
    // Stands in for a text left by an earlier run. No file supplies it, so the check for empty
    // texts below passes just when InitLocalization clears the old entries.
    LocalizationState.texts["Stale.Text"] = "OLD";
    CapturedLog log;
    // The option stays "de" although no German catalog exists: the choice depends on the language
    // list, not on whether the catalog can be read.
    EXPECT_EQ(Init("de"), "de");

    ASSERT_EQ(LocalizationState.languages.size(), 2u);
    EXPECT_EQ(LocalizationState.languages[0].code, "en");
    EXPECT_EQ(LocalizationState.languages[0].Name, "English");
    EXPECT_EQ(LocalizationState.languages[0].File, "Localization/En.ini");
    EXPECT_EQ(LocalizationState.languages[1].code, "de");
    EXPECT_EQ(LocalizationState.languages[1].Name, "Deutsch");
    EXPECT_EQ(LocalizationState.languages[1].File, "Localization/De.ini");
    EXPECT_EQ(LocalizationState.Default, "en");
    EXPECT_EQ(LocalizationState.Fallback, "en");
    EXPECT_FALSE(LocalizationState.loaded);
    EXPECT_TRUE(LocalizationState.texts.empty()) << "a rebuild drops what was stored before";
    EXPECT_EQ(Tr("Hud.Score", "SCORE"), "SCORE");
    // The whole captured log is compared, so this also shows that the absent En.ini and De.ini add
    // no lines of their own.
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "Localization catalog 'Localization/Languages.ini' could not be loaded; using "
                             "built-in defaults"}));
}

// One row: option is what the settings hold before the call, inUse is the code expected both in
// the written-back option and in currentLanguage.
struct LanguageOptionCase {
    const char* name;
    const char* option;
    const char* inUse;
    const char* score; // what the screens show for Hud.Score
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of the
// type. It makes a failing case show its name instead of the raw bytes of the struct.
void PrintTo(const LanguageOptionCase& c, std::ostream* out) { *out << c.name; }

class LanguageOption : public LocalizationTest, public testing::WithParamInterface<LanguageOptionCase> {};

TEST_P(LanguageOption, IsNormalisedOrReplacedByTheDefaultAndWrittenBack)
{
    const LanguageOptionCase c = GetParam();
    WriteStandardCatalogs();
    EXPECT_EQ(Init(c.option), c.inUse);
    EXPECT_EQ(LocalizationState.currentLanguage, c.inUse);
    EXPECT_TRUE(LocalizationState.loaded);
    EXPECT_EQ(Tr("Hud.Score", "SCORE"), c.score);
}

// In " D E\t" the blank between the letters goes as well as those at the ends, and the capitals
// become small, which leaves "de". "fr" is already in normal form but not in the built-in list, so
// the default "en" takes its place.
const LanguageOptionCase LanguageOptionCases[] = {
    {"PlainGerman", "de", "de", "PUNKTE"},
    {"CapitalsAndBlanks", " D E\t", "de", "PUNKTE"},
    {"English", "en", "en", "SCORE!"},
    {"UnlistedFallsBackToTheDefault", "fr", "en", "SCORE!"},
    {"EmptyIsEnglish", "", "en", "SCORE!"},
};

// The row's name becomes part of the test name, so it has to be unique within the table and made
// of characters that GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Cases, LanguageOption, testing::ValuesIn(LanguageOptionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Section names are not part of the lookup key. Hud.Ammo under [Hud] and Hud.Ammo under [Later]
// are therefore one entry, and "SECOND" replaces "FIRST".
TEST_F(LocalizationTest, CatalogKeysCountOnlyUnderASectionAndTheLaterSectionWins)
{
    data.Write("Localization/En.ini", "Hud.Score = \"GLOBAL\"\r\n"
                                      "; a note\r\n"
                                      "[Hud]\r\n"
                                      "Hud.Ammo = \"FIRST\"\r\n"
                                      "Hud.Stage = \"STAGE!\"\r\n"
                                      "Hud.List[] = \"AN ARRAY\"\r\n"
                                      "[Later]\r\n"
                                      "Hud.Ammo = \"SECOND\"\r\n");
    Init("en");
    EXPECT_EQ(Tr("Hud.Score", "SCORE"), "SCORE") << "a line before the first section is ignored";
    EXPECT_EQ(Tr("Hud.Ammo", "AMMO"), "SECOND");
    EXPECT_EQ(Tr("Hud.Stage", "STAGE"), "STAGE!");
    // Asks the stored map directly, because Tr would answer a missing entry with the default and
    // so hide whether the array line was stored.
    EXPECT_EQ(LocalizationState.texts.count("Hud.List"), 0u) << "arrays are no catalog entries";
    EXPECT_EQ(LocalizationState.texts.count("QI_C_1"), 0u);
}

TEST_F(LocalizationTest, AGermanGapShowsTheFallbackCatalogElseTheBuiltInDefault)
{
    // Hud.Ammo is absent here, while Hud.Stage is present but empty. The absent key leaves the
    // English catalog's text in place; the empty one hides "STAGE!" and brings back the built-in
    // "STAGE".
    data.Write("Localization/De.ini", "[Hud]\r\nHud.Score = \"PUNKTE\"\r\nHud.Stage =\r\n");
    data.Write("Localization/En.ini", "[Hud]\r\nHud.Ammo = \"AMMO!\"\r\nHud.Stage = \"STAGE!\"\r\n");
    Init("de");
    EXPECT_EQ(Tr("Hud.Score", "SCORE"), "PUNKTE");
    EXPECT_EQ(Tr("Hud.Ammo", "AMMO"), "AMMO!") << "from the English catalog";
    EXPECT_EQ(Tr("Hud.Stage", "STAGE"), "STAGE") << "an empty German text counts as missing";

    // The second Init starts from the changed file, and "AMMO!" from the first run must be gone.
    // loaded remains true because the German catalog alone is enough for it.
    data.Write("Localization/En.ini", "");
    Init("de");
    EXPECT_TRUE(LocalizationState.loaded);
    EXPECT_EQ(Tr("Hud.Ammo", "AMMO"), "AMMO") << "without an English catalog";
}

TEST_F(LocalizationTest, ATextLongerThanAnyScreenNeedsCountsAsMissingWithOneLogLine)
{
    // The two lengths sit on either side of the limit: exactly CatalogTextMaxBytes bytes is
    // accepted, one byte more is not.
    const std::string longest(CatalogTextMaxBytes, 'L');
    const std::string tooLong(CatalogTextMaxBytes + 1, 'X');
    data.Write("Localization/En.ini", "[Hud]\r\nHud.Score = \"SCORE!\"\r\nHud.Stage = \"STAGE!\"\r\n");
    data.Write("Localization/De.ini", "[Hud]\r\nHud.Score = " + tooLong + "\r\nHud.Ammo = " + longest +
                                          "\r\nHud.Stage = " + tooLong + "\r\n");
    CapturedLog log;
    Init("de");
    EXPECT_EQ(Tr("Hud.Score", "SCORE"), "SCORE") << "like an empty text: the built-in English, not the English catalog";
    EXPECT_EQ(Tr("Hud.Stage", "STAGE"), "STAGE");
    EXPECT_EQ(Tr("Hud.Ammo", "AMMO"), longest) << "a text of the longest length is kept";
    // Picks out the lines about length, since this test writes no Languages.ini and the log also
    // holds other messages.
    std::vector<std::string> ignored;
    for (const std::string& line : log.lines) {
        if (line.find("longer than") != std::string::npos) {
            ignored.push_back(line);
        }
    }
    // The line is per catalog, not per text: Hud.Score and Hud.Stage are both too long, so it
    // gives the count 2 and names the one that comes first in the file.
    EXPECT_EQ(ignored, std::vector<std::string>{"Localization catalog 'Localization/De.ini': 2 text(s) longer than " +
                                                std::to_string(CatalogTextMaxBytes) +
                                                " bytes ignored, the first for 'Hud.Score'"});
}

TEST_F(LocalizationTest, AListOfOnlyFrenchOffersNothingElse)
{
    // A list that loads replaces the built-in one instead of adding to it. It has no [Languages]
    // section, so its first language, "fr", becomes the default and the fallback as well.
    data.Write("Localization/Languages.ini", "[Language.fr]\r\nFile = Localization/Fr.ini\r\nName = Francais\r\n");
    data.Write("Localization/Fr.ini", "[Hud]\r\nHud.Score = \"POINTS\"\r\n");
    // The English and German catalogs do exist here, which shows that a catalog file alone does
    // not make its language available.
    WriteStandardCatalogs();
    EXPECT_EQ(Init("de"), "fr");
    EXPECT_EQ(Codes(), (std::vector<std::string>{"fr"}));
    EXPECT_EQ(LocalizationState.Default, "fr");
    EXPECT_EQ(LocalizationState.Fallback, "fr");
    EXPECT_EQ(FindLanguage("en"), nullptr);
    EXPECT_EQ(Tr("Hud.Score", "SCORE"), "POINTS");
}

TEST_F(LocalizationTest, TheListIsReadInFileOrderWithItsDefaultAndFallback)
{
    // The default is given as " DE " and the sections as En and DE, so codes from the list are
    // normalised like the option. [Language.nl] has no File, and [Other] lacks the Language
    // prefix; neither ends up in the list.
    data.Write("Localization/Languages.ini", "[Languages]\r\nDefault = \" DE \"\r\nFallback = En\r\n"
                                             "[Language.En]\r\nFile = Localization/En.ini\r\n"
                                             "[Language.nl]\r\nName = Nederlands\r\n"
                                             "[Other]\r\nFile = Localization/Other.ini\r\n"
                                             "[Language.DE]\r\nFile = Localization/De.ini\r\nName = Deutsch\r\n");
    WriteStandardCatalogs();
    EXPECT_EQ(Init("nl"), "de") << "a section without a file is not offered";
    EXPECT_EQ(Codes(), (std::vector<std::string>{"en", "de"}));
    EXPECT_EQ(LocalizationState.languages[0].Name, "en") << "the name defaults to the code";
    EXPECT_EQ(LocalizationState.Default, "de");
    EXPECT_EQ(LocalizationState.Fallback, "en");
    // German is in use but has no Hud.Ammo. The English text read before it stays, while a key
    // present in both catalogs would take the German text.
    EXPECT_EQ(Tr("Hud.Ammo", "AMMO"), "AMMO!") << "the fallback's catalog is read first";
}

TEST_F(LocalizationTest, AnUnlistedDefaultIsTheFirstLanguageAndAnUnlistedFallbackTheDefault)
{
    // The replacements happen in order: "xx" is not listed, so the default becomes the first
    // language, "de"; then "yy" is not listed, so the fallback takes that default. English is
    // listed but is neither the language in use nor the fallback, so Hud.Ammo has no catalog text.
    data.Write("Localization/Languages.ini", "[Languages]\r\nDefault = xx\r\nFallback = yy\r\n"
                                             "[Language.de]\r\nFile = Localization/De.ini\r\n"
                                             "[Language.en]\r\nFile = Localization/En.ini\r\n");
    WriteStandardCatalogs();
    EXPECT_EQ(Init("fr"), "de");
    EXPECT_EQ(LocalizationState.Default, "de");
    EXPECT_EQ(LocalizationState.Fallback, "de");
    EXPECT_EQ(Tr("Hud.Ammo", "AMMO"), "AMMO") << "the English catalog is not read";
}

TEST_F(LocalizationTest, CodesDifferingOnlyInLetterCaseAreOneLanguageTheFirstWins)
{
    // Both spellings normalise to "de". The second section is dropped with one log line and
    // changes neither the name nor the file of the first. An empty code after the prefix becomes
    // "en", the same result as for an empty option.
    data.Write("Localization/Languages.ini", "[Language.de]\r\nFile = Localization/De.ini\r\nName = Deutsch\r\n"
                                             "[Language.DE]\r\nFile = Localization/Other.ini\r\nName = Zweit\r\n"
                                             "[Language.]\r\nFile = Localization/En.ini\r\n");
    WriteStandardCatalogs();
    CapturedLog log;
    EXPECT_EQ(Init("de"), "de");
    EXPECT_EQ(Codes(), (std::vector<std::string>{"de", "en"})) << "the bare prefix gives en";
    EXPECT_EQ(LocalizationState.languages[0].Name, "Deutsch");
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"Duplicate language code 'de' in Localization/Languages.ini"}));
}

TEST_F(LocalizationTest, UnsafeCatalogPathsAreNeverRead)
{
    data.Write("Localization/Languages.ini", "[Language.de]\r\nFile = ../Outside.ini\r\n");
    // Copies of the catalog are placed in the data root and in Localization, so that a path that
    // was followed after all would find something there to load.
    data.Write("Outside.ini", GermanCatalog);
    data.Write("Localization/Outside.ini", GermanCatalog);
    EXPECT_EQ(Init("de"), "de");
    EXPECT_FALSE(LocalizationState.loaded);
    // This path would lead to the Outside.ini in the data root, which exists, so the false comes
    // from the ".." in the path and not from a missing file. The next call reads the same text
    // through a plain path and stores it for Tr.
    EXPECT_FALSE(LoadCatalogFile("Localization/../Outside.ini"));
    EXPECT_TRUE(LoadCatalogFile("Localization/Outside.ini"));
    EXPECT_EQ(Tr("Hud.Score", "SCORE"), "PUNKTE");
}

TEST_F(LocalizationTest, CodesTooLongOrNotUtf8AndUnsafeCatalogPathsAreRefusedEachWithALine)
{
    // A code of exactly LanguageCodeMaxBytes is accepted and the one with an extra "l" is refused.
    // The other bad codes are bytes that cannot occur in UTF-8 and a two-byte sequence cut off
    // after its first byte.
    const std::string longest(LanguageCodeMaxBytes, 'l');
    data.Write("Localization/Languages.ini", "[Language.en]\r\nFile = Localization/En.ini\r\n"
                                             "[Language." + longest + "]\r\nFile = Localization/En.ini\r\n"
                                             "[Language." + longest + "l]\r\nFile = Localization/En.ini\r\n"
                                             "[Language.\xFF\xFE]\r\nFile = Localization/De.ini\r\n"
                                             "[Language.d\xC3]\r\nFile = Localization/De.ini\r\n"
                                             "[Language.fr]\r\nFile = ../Fr.ini\r\n"
                                             "[Language.it]\r\nFile = /Localization/It.ini\r\n"
                                             "[Language.es]\r\nFile = C:/Es.ini\r\n"
                                             "[Language.nl]\r\nFile = Localization/../../Nl.ini\r\n"
                                             "[Language.de]\r\nFile = Localization/De.ini\r\n");
    WriteStandardCatalogs();
    CapturedLog log;
    EXPECT_EQ(Init("fr"), "en");
    // A refused section does not end the reading: "de" is the last section of the file, after all
    // the refused ones, and is still offered.
    EXPECT_EQ(Codes(), (std::vector<std::string>{"en", longest, "de"}));
    const std::string list = " Localization/Languages.ini";
    // Sections are counted from 1 in file order, with accepted ones included, so the overlong code
    // is in section 3. Bad codes are reported by that number, bad File values by the language
    // code.
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "Language section 3 of" + list + " has a code of " +
                                 std::to_string(LanguageCodeMaxBytes + 1) + " bytes, more than " +
                                 std::to_string(LanguageCodeMaxBytes) + "; skipping",
                             "Language section 4 of" + list + " has a code that is not UTF-8; skipping",
                             "Language section 5 of" + list + " has a code that is not UTF-8; skipping",
                             "Language 'fr' has unsafe File '../Fr.ini' in" + list + "; skipping",
                             "Language 'it' has unsafe File '/Localization/It.ini' in" + list + "; skipping",
                             "Language 'es' has unsafe File 'C:/Es.ini' in" + list + "; skipping",
                             "Language 'nl' has unsafe File 'Localization/../../Nl.ini' in" + list + "; skipping",
                         }));
}

// Each of these raises an error inside the INI reader.
const std::string DamagedFiles[] = {
    "[Hud]\r\nHud.Score = \"X\"\r\nHud.Ammo = \"\\xD83D\\xD83D\"\r\n", // a high surrogate without its low one
    "[Hud]\r\nHud.Score = \"X\"\r\nk[x] = 1\r\nk[] = 2\r\n",           // an automatic index after a named one
    {"\xFF\xFE\x00\xDC\x41\x00\x3D\x00\x31\x00", 10},                 // UTF-16 with a lone low surrogate
    "[Hud]\r\nHud.Score = \"X\"\r\nHud.Ammo = \"ENDS IN \\x12",        // an escape cut off by the end
};

struct DamageCase {
    const char* name;
    const char* file;
    // Index into DamagedFiles. The UTF-16 entry there is built with an explicit length, because
    // its zero bytes would otherwise end the string early.
    size_t damage;  // which damaged text
    bool loaded;    // a catalog was still read
    const char* score;
    const char* ammo;
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class DamagedFile : public LocalizationTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFile, CountsAsNotLoadedAndTheFallbacksHold)
{
    const DamageCase c = GetParam();
    // This list adds "fr" to the two built-in languages. The codes at the end of the test thus
    // show which list was used: three codes for the file, two for the built-in list.
    data.Write("Localization/Languages.ini", "[Language.en]\r\nFile = Localization/En.ini\r\n"
                                             "[Language.de]\r\nFile = Localization/De.ini\r\n"
                                             "[Language.fr]\r\nFile = Localization/Fr.ini\r\n");
    WriteStandardCatalogs();
    // Must come after the other writes, because it replaces one of those files with the damaged
    // text.
    data.Write(c.file, DamagedFiles[c.damage]);

    EXPECT_EQ(Init("de"), "de");
    EXPECT_EQ(LocalizationState.loaded, c.loaded);
    EXPECT_EQ(Tr("Hud.Score", "SCORE"), c.score);
    EXPECT_EQ(Tr("Hud.Ammo", "AMMO"), c.ammo);
    const bool listRead = std::string(c.file) != "Localization/Languages.ini";
    EXPECT_EQ(Codes(), listRead ? (std::vector<std::string>{"en", "de", "fr"})
                                : (std::vector<std::string>{"en", "de"}));
}

// Nothing read before the error is kept. The German surrogate case has a readable Hud.Score of "X"
// before the damage, yet "SCORE!" from the English catalog is shown. With the English catalog
// damaged, Hud.Score still comes from German and Hud.Ammo drops to the built-in "AMMO".
const DamageCase DamageCases[] = {
    {"LanguageListSurrogate", "Localization/Languages.ini", 0, true, "PUNKTE", "AMMO!"},
    {"LanguageListArrayIndex", "Localization/Languages.ini", 1, true, "PUNKTE", "AMMO!"},
    {"LanguageListUtf16", "Localization/Languages.ini", 2, true, "PUNKTE", "AMMO!"},
    {"EnglishCatalogCutEscape", "Localization/En.ini", 3, true, "PUNKTE", "AMMO"},
    {"EnglishCatalogArrayIndex", "Localization/En.ini", 1, true, "PUNKTE", "AMMO"},
    {"GermanCatalogSurrogate", "Localization/De.ini", 0, true, "SCORE!", "AMMO!"},
    {"GermanCatalogUtf16", "Localization/De.ini", 2, true, "SCORE!", "AMMO!"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFile, testing::ValuesIn(DamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalizationTest, BothCatalogsDamagedLeaveTheBuiltInEnglish)
{
    // This text too has a readable Hud.Score of "X" before its damage, so "SCORE" shows that no
    // part of it was stored. The language remains "de", though no catalog could be loaded.
    data.Write("Localization/En.ini", DamagedFiles[0]);
    data.Write("Localization/De.ini", DamagedFiles[2]);
    EXPECT_EQ(Init("de"), "de");
    EXPECT_FALSE(LocalizationState.loaded);
    EXPECT_EQ(Tr("Hud.Score", "SCORE"), "SCORE");
}

} // namespace
