// The built game against hostile files beside it or in the user's folder: whatever a file holds,
// the first frame comes within 2 s, memory stays within a small multiple of a normal start,
// NEW GAME plays and the game quits with exit code 0. A file at the size cap is read, one above
// it is refused unread.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/GameStart.h"
#include "persist/Localization.h"
#include "persist/Storage.h"
#include "support/Headless.h"
#include "support/OptionsFiles.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t AtTheCap = size_t(IniFileMaxBytes);
constexpr size_t OneMiB = size_t(1) << 20;
static_assert(OneMiB > AtTheCap, "the files of 1 MiB stand for files above the cap");

enum class Place { BesideTheGame, UserFolder };

struct PlantedFile {
    Place place;
    std::string path; // relative to the game's folder or the user storage
    std::string bytes;
};

// The text with every line end the given byte, then that byte up to the size: as many lines as
// the size allows.
std::string FilledWithLineEnds(const std::string& text, char lineEnd, size_t size)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        out += text[i] == '\n' || text[i] == '\r' ? lineEnd : text[i];
    }
    out.resize(size, lineEnd);
    return out;
}

// The catalog with the title menu's first entry overridden by a text of that many bytes.
std::string WithLongNewGameText(const std::string& catalog, size_t textBytes)
{
    return catalog + "\n[MainMenu]\nMainMenu.NewGame = \"" + std::string(textBytes, 'W') + "\"\n";
}

// The same, the text as long as the file may be.
std::string WithNewGameTextFillingTheFile(const std::string& catalog)
{
    const size_t around = WithLongNewGameText(catalog, 0).size();
    return WithLongNewGameText(catalog, AtTheCap - around);
}

std::string Shipped(const std::string& relativePath)
{
    return ReadWholeFile(fs::path(VQ_GAME_EXECUTABLE).parent_path() / relativePath);
}

std::string OptionsInLanguage(const std::string& language)
{
    std::string text = DefaultOptionsFile();
    const std::string english = "Language=\"en\"";
    text.replace(text.find(english), english.size(), "Language=\"" + language + "\"");
    return text;
}

PlantedFile Beside(const std::string& path, std::string bytes)
{
    return {Place::BesideTheGame, path, std::move(bytes)};
}

PlantedFile Options(std::string bytes) { return {Place::UserFolder, "Config.ini", std::move(bytes)}; }

PlantedFile GermanOptions() { return Options(OptionsInLanguage("de")); }

struct HostileCase {
    std::string name;
    std::vector<PlantedFile> files;
    std::string loggedOnce;     // a text that the log holds exactly once, when not empty
    std::string neverLogged;    // a text that the log never holds, when not empty
    bool optionsSetAside = false; // Config.ini refused and kept whole as Config.ini.bak
};

// One line about a catalog text above the length a screen needs: shows that the catalog was read.
const std::string LongTextIgnored = "1 text(s) longer than";
const std::string OptionsRefused = "Config.ini is refused (it is " + std::to_string(OneMiB) + " bytes, more than the "
    + std::to_string(AtTheCap) + " bytes read)";
const std::string LanguagesNotLoaded = "Localization catalog 'Localization/Languages.ini' could not be loaded";
const std::string PatternsNotLoaded = "Music pattern config 'Music/MusicPatterns.ini' could not be loaded";

std::vector<HostileCase> HostileCases()
{
    const std::string en = "Localization/En.ini";
    const std::string de = "Localization/De.ini";
    const std::string languages = "Localization/Languages.ini";
    const std::string patterns = "Music/MusicPatterns.ini";
    const auto crs = [](const std::string& text, size_t size) { return FilledWithLineEnds(text, '\r', size); };
    // What a first run on the offscreen display writes: a window that fits, so a file read whole
    // leaves nothing to say about it.
    const std::string fittingOptions = DefaultOptionsFile("1024", "768", "classic4x3");
    // A catalog with one text too long to show, so that the log tells whether the file was read.
    const auto catalog = [&](const std::string& path, size_t size) {
        return crs(WithLongNewGameText(Shipped(path), 2 * CatalogTextMaxBytes), size);
    };
    return {
        {"LongCatalogTextInEnglish", {Beside(en, WithNewGameTextFillingTheFile(Shipped(en)))}, LongTextIgnored, "",
         false},
        {"LongCatalogTextInGerman", {GermanOptions(), Beside(de, WithNewGameTextFillingTheFile(Shipped(de)))},
         LongTextIgnored, "", false},
        {"LineFeedsAtTheCapInConfig", {Options(FilledWithLineEnds(fittingOptions, '\n', AtTheCap))}, "",
         "Config.ini", false},
        {"LoneCarriageReturnsAtTheCapInConfig", {Options(crs(fittingOptions, AtTheCap))}, "", "Config.ini",
         false},
        {"LoneCarriageReturnsOf1MiBInConfig", {Options(crs(DefaultOptionsFile(), OneMiB))}, OptionsRefused, "", true},
        {"LoneCarriageReturnsAtTheCapInLanguageList", {Beside(languages, crs(Shipped(languages), AtTheCap))}, "",
         LanguagesNotLoaded, false},
        {"LoneCarriageReturnsOf1MiBInLanguageList", {Beside(languages, crs(Shipped(languages), OneMiB))},
         LanguagesNotLoaded, "", false},
        {"LoneCarriageReturnsAtTheCapInEnglishCatalog", {Beside(en, catalog(en, AtTheCap))}, LongTextIgnored, "",
         false},
        {"LoneCarriageReturnsOf1MiBInEnglishCatalog", {Beside(en, catalog(en, OneMiB))}, "", LongTextIgnored,
         false},
        {"LoneCarriageReturnsAtTheCapInGermanCatalog", {GermanOptions(), Beside(de, catalog(de, AtTheCap))},
         LongTextIgnored, "", false},
        {"LoneCarriageReturnsOf1MiBInGermanCatalog", {GermanOptions(), Beside(de, catalog(de, OneMiB))}, "",
         LongTextIgnored, false},
        {"LoneCarriageReturnsAtTheCapInMusicPatterns", {Beside(patterns, crs(Shipped(patterns), AtTheCap))}, "",
         PatternsNotLoaded, false},
        {"LoneCarriageReturnsOf1MiBInMusicPatterns", {Beside(patterns, crs(Shipped(patterns), OneMiB))},
         PatternsNotLoaded, "", false},
    };
}

class HostileDataFiles : public testing::Test {
protected:
    void SetUp() override { scratch = MakeTemporaryHome(); }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    }

    // A fresh copy of the game with the planted files over its own, one start of it, and the
    // copy's user folder afterwards.
    GameStart Start(const std::vector<PlantedFile>& files, fs::path& userFolder)
    {
        const GameCopy copy = CopyGame(scratch / ("start" + std::to_string(++starts)));
        for (const PlantedFile& file : files) {
            const fs::path at = (file.place == Place::UserFolder ? copy.userFolder : copy.folder) / file.path;
            std::ofstream(at, std::ios::binary | std::ios::trunc) << file.bytes;
        }
        userFolder = copy.userFolder;
        return StartAndQuit(copy);
    }

    fs::path scratch;
    int starts = 0;
};

TEST_F(HostileDataFiles, EveryFileStartsPlaysAndQuitsLikeANormalStart)
{
    fs::path userFolder;
    const GameStart normal = Start({}, userFolder);
    PrintGameStart("NormalStart", normal);
    ExpectPlayedAndQuit(normal);

    for (const HostileCase& hostile : HostileCases()) {
        SCOPED_TRACE(hostile.name);
        const GameStart figures = Start(hostile.files, userFolder);
        PrintGameStart(hostile.name.c_str(), figures);
        ExpectPlayedAndQuit(figures);
        ExpectPeakWithinASmallMultiple(figures, normal);
        if (!hostile.loggedOnce.empty()) {
            EXPECT_EQ(Occurrences(figures.log, hostile.loggedOnce), 1) << figures.log;
        }
        if (!hostile.neverLogged.empty()) {
            EXPECT_EQ(Occurrences(figures.log, hostile.neverLogged), 0) << figures.log;
        }
        std::error_code missing;
        const uintmax_t setAside = fs::file_size(userFolder / "Config.ini.bak", missing);
        if (hostile.optionsSetAside) {
            EXPECT_EQ(setAside, OneMiB) << "the refused file is kept whole";
        } else {
            EXPECT_TRUE(missing) << "nothing is set aside";
        }
    }
}

// Language lists whose one language the game cannot offer, each started three times on one copy
// whose Config.ini holds a player's changed volume and a language that is not listed (so the first
// start rewrites it): the language is refused with one line, every write succeeds, and the volume
// is still there after each start.
TEST_F(HostileDataFiles, LanguageListsThatCannotBeOfferedKeepThePlayersOptions)
{
    const std::string list = "Localization/Languages.ini";
    const struct {
        const char* name;
        std::string languages;
        std::string refused;
    } cases[] = {
        {"LanguageCodeOf130900Bytes", "[Language." + std::string(130900, 'x') + "]\r\nFile = Localization/En.ini\r\n",
         "has a code of 130900 bytes, more than " + std::to_string(LanguageCodeMaxBytes) + "; skipping"},
        {"LanguageCodeNotUtf8", "[Language.\xFF\xFE]\r\nFile = Localization/De.ini\r\n",
         "has a code that is not UTF-8; skipping"},
    };
    std::string options = OptionsInLanguage("fr");
    const std::string volume = "MasterVolume=\"100\"";
    const std::string changedVolume = "MasterVolume=\"35\"";
    options.replace(options.find(volume), volume.size(), changedVolume);

    fs::path userFolder;
    const GameStart normal = Start({}, userFolder);
    PrintGameStart("NormalStart", normal);
    ExpectPlayedAndQuit(normal);
    for (const auto& c : cases) {
        const GameCopy copy = CopyGame(scratch / c.name);
        std::ofstream(copy.folder / list, std::ios::binary | std::ios::trunc) << c.languages;
        std::ofstream(copy.userFolder / "Config.ini", std::ios::binary | std::ios::trunc) << options;
        for (int start = 1; start <= 3; ++start) {
            SCOPED_TRACE(std::string(c.name) + ", start " + std::to_string(start));
            fs::remove(copy.userFolder / SaveFileName); // the first frame is seen by the save it writes
            const GameStart figures = StartAndQuit(copy);
            const std::string stored = ReadWholeFile(copy.userFolder / "Config.ini");
            PrintGameStart((std::string(c.name) + " start " + std::to_string(start)).c_str(), figures);
            std::printf("%-40s Config.ini %zu bytes\n", "", stored.size());
            ExpectPlayedAndQuit(figures);
            ExpectPeakWithinASmallMultiple(figures, normal);
            EXPECT_EQ(Occurrences(figures.log, c.refused), 1) << figures.log;
            EXPECT_EQ(Occurrences(figures.log, "Failed to write options config"), 0) << figures.log;
            EXPECT_EQ(Occurrences(figures.log, "Invalid UTF-8"), 0) << figures.log;
            EXPECT_NE(stored.find(changedVolume), std::string::npos) << stored.substr(0, 200);
            EXPECT_NE(stored.find("Language=\"en\""), std::string::npos) << stored.substr(0, 200);
            EXPECT_FALSE(fs::exists(copy.userFolder / "Config.ini.bak"));
        }
    }
}

} // namespace
