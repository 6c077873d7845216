// The shipped catalogs against the code: every text key the game looks up is in English and
// German, every catalog key is looked up, the English texts are the code's own, and every German
// text can be drawn with the font.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "app/Game.h"
#include "gfx/FontGlyphs.h"
#include "gfx/Utf8.h"
#include "persist/Localization.h"
#include "persist/LocalizationState.h"
#include "persist/Storage.h"
#include "support/Headless.h"

namespace {

namespace fs = std::filesystem;

// Text keys are dotted words that each begin with a capital, such as "MainMenu.NewGame".
const std::regex KeyLiteral(R"re("([A-Z][A-Za-z0-9]*(?:\.[A-Z][A-Za-z0-9]*)+)")re");
// A key literal followed by a second literal is a key with its English text.
const std::regex KeyWithDefault(R"re("([A-Z][A-Za-z0-9]*(?:\.[A-Z][A-Za-z0-9]*)+)"\s*,\s*"((?:[^"\\]|\\.)*)")re");

// C++ escapes of the English texts in the code: only these occur in them.
std::string Unescape(const std::string& literal)
{
    std::string text;
    for (size_t i = 0; i < literal.size(); ++i) {
        if (literal[i] == '\\' && i + 1 < literal.size()) {
            ++i;
        }
        text += literal[i];
    }
    return text;
}

// Every key the game's sources name, with the English text given beside it where there is one.
struct CodeTexts {
    std::set<std::string> keys;
    std::map<std::string, std::set<std::string>> defaults; // key -> every English text given for it
};

CodeTexts ScanSources()
{
    CodeTexts found;
    for (const char* folder : {"app", "game", "gfx", "persist", "audio"}) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fs::path(VQ_SOURCE_DIR) / folder)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".cpp" && extension != ".h") {
                continue;
            }
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (std::sregex_iterator m(source.begin(), source.end(), KeyLiteral), end; m != end; ++m) {
                found.keys.insert((*m)[1]);
            }
            for (std::sregex_iterator m(source.begin(), source.end(), KeyWithDefault), end; m != end; ++m) {
                found.defaults[(*m)[1]].insert(Unescape((*m)[2]));
            }
        }
    }
    return found;
}

struct CatalogEntry {
    std::string text;
    bool quoted = false;
};
using Catalog = std::map<std::string, CatalogEntry>;

// The shipped catalog as the game reads it: through title storage, from beside the program.
Catalog LoadShippedCatalog(const std::string& path)
{
    qorINI::qorINIStream document;
    Catalog catalog;
    EXPECT_TRUE(LoadTitleStorageIni(path, document)) << path;
    for (const qorINI::qorINISection& section : document.sections) {
        for (const qorINI::qorINIData& entry : section.entries) {
            if (entry.kind == qorINI::KeyValue) {
                EXPECT_NE(section.name, qorINI::GlobalSectionName) << path << ": " << entry.name << " is ignored there";
                EXPECT_EQ(catalog.count(entry.name), 0u) << path << ": " << entry.name << " twice";
                catalog[entry.name] = {entry.value, entry.quoted};
            }
        }
    }
    return catalog;
}

bool HasDrawnGlyph(uint32_t codePoint)
{
    const auto glyph = FontGlyphTable.find(codePoint);
    return glyph != FontGlyphTable.end()
        && std::any_of(glyph->second.begin(), glyph->second.end(), [](uint8_t row) { return row != 0; });
}

class CatalogTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sdl.ok()) << SDL_GetError(); }
    void TearDown() override { LocalizationState = LocalizationRecord(); }

    SdlSession sdl{SDL_InitFlags(0)};
    const CodeTexts code = ScanSources();
    const Catalog english = LoadShippedCatalog("Localization/En.ini");
    const Catalog german = LoadShippedCatalog("Localization/De.ini");
};

TEST_F(CatalogTest, TheScanFindsTheTextsOfEveryScreen)
{
    // Guards the scan itself: one key of each drawing file it must reach.
    for (const char* key : {"MainMenu.NewGame", "Credits.GfxBy", "Help.Item.Bomb", "Pause.Hint.Primary",
                            "GameOver.Title", "Hud.Ammo", "Gameplay.Ready", "Controller.Hint.Or",
                            "Controls.ScancodePrefix"}) {
        EXPECT_EQ(code.keys.count(key), 1u) << key;
    }
    EXPECT_EQ(code.defaults.at("Pause.Hint.Primary"), std::set<std::string>{"ENTER SELECT   ESC RESUME"});
}

TEST_F(CatalogTest, EveryKeyTheCodeLooksUpIsInBothCatalogsWithTheCodesEnglishText)
{
    for (const std::string& key : code.keys) {
        const bool inEnglish = english.count(key) == 1;
        EXPECT_TRUE(inEnglish) << key << " is missing from En.ini";
        EXPECT_TRUE(german.count(key) == 1 && !german.at(key).text.empty()) << key << " is missing from De.ini";
        const auto given = code.defaults.find(key);
        if (inEnglish && given != code.defaults.end()) {
            EXPECT_EQ(given->second.size(), 1u) << key << " is given more than one English text in the code";
            EXPECT_EQ(english.at(key).text, *given->second.begin()) << key;
        }
    }
}

TEST_F(CatalogTest, EveryCatalogKeyIsLookedUpByTheCode)
{
    for (const auto& [key, entry] : english) {
        EXPECT_EQ(code.keys.count(key), 1u) << key << " is in En.ini but no code looks it up";
    }
    for (const auto& [key, entry] : german) {
        EXPECT_EQ(english.count(key), 1u) << key << " is in De.ini but not in En.ini";
    }
    for (const auto& [key, entry] : english) {
        EXPECT_EQ(german.count(key), 1u) << key << " is in En.ini but not in De.ini";
    }
}

TEST_F(CatalogTest, EveryTextIsQuotedAndKeepsItsTrailingBlank)
{
    for (const auto& [key, entry] : english) {
        EXPECT_TRUE(entry.quoted) << "En.ini " << key;
        EXPECT_FALSE(entry.text.empty()) << "En.ini " << key;
        const auto translated = german.find(key);
        if (translated != german.end()) {
            EXPECT_TRUE(translated->second.quoted) << "De.ini " << key;
            // The bind prompts end in the blank that parts them from the action name.
            EXPECT_EQ(entry.text.back() == ' ', translated->second.text.back() == ' ') << key;
        }
    }
}

TEST_F(CatalogTest, EveryTextUsesOnlyGlyphsTheFontDrawsAndIsNotTooLongToBeTaken)
{
    for (const Catalog* catalog : {&english, &german}) {
        for (const auto& [key, entry] : *catalog) {
            EXPECT_LE(entry.text.size(), CatalogTextMaxBytes) << key;
            ForEachCodePoint(entry.text, [&](uint32_t codePoint) {
                EXPECT_TRUE(codePoint == ' ' || HasDrawnGlyph(codePoint))
                    << key << ": \"" << entry.text << "\" has U+" << std::hex << codePoint;
            });
        }
    }
}

TEST_F(CatalogTest, TheShippedListOffersEnglishAndGermanFromBesideTheProgram)
{
    Game game;
    game.audioSettings.Language = "de";
    InitLocalization(game);
    ASSERT_EQ(LocalizationState.languages.size(), 2u);
    EXPECT_EQ(LocalizationState.languages[0].code, "en");
    EXPECT_EQ(LocalizationState.languages[0].Name, "English");
    EXPECT_EQ(LocalizationState.languages[1].code, "de");
    EXPECT_EQ(LocalizationState.languages[1].Name, "Deutsch");
    EXPECT_EQ(LocalizationState.Default, "en");
    EXPECT_EQ(LocalizationState.Fallback, "en");
    EXPECT_TRUE(LocalizationState.loaded);
    EXPECT_EQ(game.audioSettings.Language, "de");
    for (const auto& [key, entry] : german) {
        EXPECT_EQ(LocalizationState.texts.at(key), entry.text) << key;
    }
}

} // namespace
