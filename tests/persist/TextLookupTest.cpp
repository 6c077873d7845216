/*
 * Pins down how Tr looks up a key in the shared LocalizationState.texts: a non-empty stored text
 * is returned, otherwise the default is stored and returned. That state is global, so the fixture
 * clears the texts before and after each of its tests. LocalizationStateTest reads other fields of
 * the same object, which the fixture does not reset.
 */
#include <gtest/gtest.h>

#include "persist/LocalizationState.h"
#include "persist/TextLookup.h"

namespace {

class TextLookupTest : public testing::Test {
protected:
    void SetUp() override { LocalizationState.texts.clear(); }
    void TearDown() override { LocalizationState.texts.clear(); }
};

TEST_F(TextLookupTest, MissingKeyGivesAndKeepsTheDefault)
{
    EXPECT_EQ(Tr("MainMenu.NewGame", "NEW GAME"), "NEW GAME");
    // at() throws for an absent key, so this also fails if Tr returned the default without storing
    // it.
    EXPECT_EQ(LocalizationState.texts.at("MainMenu.NewGame"), "NEW GAME");
    // Once stored, the first default stays until the catalog is rebuilt.
    EXPECT_EQ(Tr("MainMenu.NewGame", "OTHER"), "NEW GAME");
}

TEST_F(TextLookupTest, CatalogTextWins)
{
    LocalizationState.texts["Hud.Score"] = "PUNKTE";
    EXPECT_EQ(Tr("Hud.Score", "SCORE"), "PUNKTE");
}

TEST_F(TextLookupTest, EmptyCatalogTextIsFilledWithTheDefault)
{
    LocalizationState.texts["Hud.Ammo"] = "";
    EXPECT_EQ(Tr("Hud.Ammo", "AMMO"), "AMMO");
    EXPECT_EQ(Tr("Hud.Ammo", "AMMO"), "AMMO");
    EXPECT_EQ(LocalizationState.texts.at("Hud.Ammo"), "AMMO");
}

TEST_F(TextLookupTest, EmptyOrNullKeyGivesAnEmptyTextAndStoresNothing)
{
    EXPECT_EQ(Tr("", "X"), "");
    EXPECT_EQ(Tr(nullptr, "X"), "");
    EXPECT_TRUE(LocalizationState.texts.empty());
}

TEST_F(TextLookupTest, NullDefaultGivesAnEmptyText)
{
    EXPECT_EQ(Tr("Some.Key", nullptr), "");
}

TEST_F(TextLookupTest, ReturnedTextStaysValidWhileTheCatalogGrows)
{
    const std::string& ready = Tr("Gameplay.Ready", "READY");
    for (int i = 0; i < 1000; ++i) {
        Tr(("Key." + std::to_string(i)).c_str(), "x");
    }
    EXPECT_EQ(ready, "READY");
    // Equal addresses show that Tr hands out the stored string itself, not a copy, even after 1000
    // insertions.
    EXPECT_EQ(&ready, &Tr("Gameplay.Ready", "READY"));
}

TEST(LocalizationStateTest, StartsEmptyInEnglish)
{
    EXPECT_TRUE(LocalizationState.languages.empty());
    EXPECT_EQ(LocalizationState.Default, "en");
    EXPECT_EQ(LocalizationState.Fallback, "en");
    EXPECT_EQ(LocalizationState.currentLanguage, "en");
    EXPECT_FALSE(LocalizationState.loaded);
}

} // namespace
