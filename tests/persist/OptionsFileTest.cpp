// Config.ini through the real user storage in the test's temporary home.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/DisplaySettings.h"
#include "app/Game.h"
#include "app/LogicalCanvas.h"
#include "persist/OptionsFile.h"
#include "persist/Storage.h"
#include "support/CapturedLog.h"
#include "support/Headless.h"
#include "support/OptionsFiles.h"
#include "support/StorageFaults.h"

namespace {

namespace fs = std::filesystem;

// Table cases name their tests by their name.
template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info)
{
    // GoogleTest appends this to the test name, so the names in one table must be unique and fit
    // its naming rules.
    return info.param.name;
}

// On a desktop the user storage is the preference folder, so Config.ini is planted and read there.
class OptionsFile : public testing::Test {
protected:
    // The options files are removed before each test, since the folder can still hold what an
    // earlier test wrote. An empty folder path must stop the test here: Exists would then look in
    // the current working directory.
    void SetUp() override
    {
        ASSERT_TRUE(sdl.ok()) << SDL_GetError();
        folder = UserStorageFolder();
        ASSERT_FALSE(folder.empty());
        RemoveOptionsFiles();
    }
    // LogicalWidth is global and loading options can change it, for example to 960 for Classic4x3.
    // It is put back to 1280, the width the tests start from.
    void TearDown() override { LogicalWidth = 1280; }

    static void Plant(const std::string& bytes) { PlantStoredFile("Config.ini", bytes); }
    static std::string Stored(const char* name = "Config.ini") { return StoredFile(name); }
    bool Exists(const char* name) const { return fs::exists(folder / name); }

    SdlSession sdl{SDL_INIT_VIDEO};
    fs::path folder;
};

TEST_F(OptionsFile, DefaultsAreWrittenByteForByteAndNoTemporaryIsLeft)
{
    Game game;
    // Saving with no file in place must leave just Config.ini. The names checked below are the
    // temporary files of the write and the backup, which is made only when there is an old file to
    // keep.
    ASSERT_TRUE(SaveOptions(game));
    EXPECT_EQ(Stored(), DefaultOptionsFile());
    EXPECT_FALSE(Exists(".Config.ini.tmp"));
    EXPECT_FALSE(Exists("Config.ini.new"));
    EXPECT_FALSE(Exists("Config.ini.bak"));
}

TEST_F(OptionsFile, EveryOptionSurvivesARoundTrip)
{
    Game written;
    written.ControlsDevice = uint32_t(ControlsDeviceKind::Joystick);
    written.audioSettings.Language = "de";
    // The values include the limits that loading accepts: 0 and 511 for keys, -1 and 25 for the
    // gamepad, -1 and 40 for the joystick. The three rows differ, so bindings stored under the
    // wrong device would be noticed.
    const uint32_t keys[BindingSlotCount] = {4, 7, 0, 511, 9};
    const int32_t pad[BindingSlotCount] = {-1, 25, 4, 5, 6};
    const int32_t stick[BindingSlotCount] = {40, -1, 7, 8, 9};
    for (int i = 0; i < BindingSlotCount; ++i) {
        written.keyboardBindings[i] = keys[i];
        written.gamepadBindings[i] = pad[i];
        written.joystickBindings[i] = stick[i];
    }
    written.AspectMode = Classic4x3;
    // Replaces the list of sizes with a single 4:3 one, so index 0 selects it. The load has to
    // find 1600x1200 again from the width and height in the file.
    written.resolutions.assign(1, Resolution{1600, 1200});
    written.resolutionIndex = 0;
    written.RefreshRate = 75;
    written.VSync = false;
    // Assigns the whole struct, so the language must be repeated here or the "de" set above would
    // be lost. The volumes 0 and 100 are the ends of the range.
    written.audioSettings = AudioSettings{0, 100, 33, false, true, "de"};
    ASSERT_TRUE(SaveOptions(written));

    Game read;
    ASSERT_TRUE(LoadOptions(read));
    EXPECT_EQ(read.ControlsDevice, written.ControlsDevice);
    for (int i = 0; i < BindingSlotCount; ++i) {
        EXPECT_EQ(read.keyboardBindings[i], keys[i]) << i;
        EXPECT_EQ(read.gamepadBindings[i], pad[i]) << i;
        EXPECT_EQ(read.joystickBindings[i], stick[i]) << i;
    }
    EXPECT_EQ(read.AspectMode, Classic4x3);
    EXPECT_EQ(SelectedResolution(read).width, 1600);
    EXPECT_EQ(SelectedResolution(read).height, 1200);
    EXPECT_EQ(read.RefreshRate, 75);
    // Fullscreen was not changed before saving, so this checks that a default value also comes
    // back unchanged.
    EXPECT_TRUE(read.Fullscreen);
    EXPECT_FALSE(read.VSync);
    EXPECT_EQ(read.audioSettings.MasterVolume, 0);
    EXPECT_EQ(read.audioSettings.MusicVolume, 100);
    EXPECT_EQ(read.audioSettings.SfxVolume, 33);
    EXPECT_FALSE(read.audioSettings.MusicEnabled);
    EXPECT_TRUE(read.audioSettings.SfxEnabled);
    EXPECT_EQ(read.audioSettings.Language, "de");
    // The load also adapts the global canvas width to the aspect mode it read; 960 belongs to
    // Classic4x3.
    EXPECT_EQ(LogicalWidth, 960);
}

// prepare runs on the new Game before the load and check runs after it. A row sets a starting
// value there when the default would look the same as the expected result; the empty default lets
// other rows leave it out.
struct FileCase {
    const char* name;
    std::string file;
    std::function<void(Game&)> check;
    std::function<void(Game&)> prepare = [](Game&) {};
};

void PrintTo(const FileCase& c, std::ostream* out)
{
    *out << c.name;
}

class OptionsFileCases : public OptionsFile, public testing::WithParamInterface<FileCase> {};

// LoadOptions returns true even when single values are unusable, because those are skipped one by
// one. The file itself was readable, so no backup is asked for.
TEST_P(OptionsFileCases, TakesEachAcceptedValueAndKeepsTheCurrentOneOtherwise)
{
    const FileCase& c = GetParam();
    Plant(c.file);
    Game game;
    c.prepare(game);
    ASSERT_TRUE(LoadOptions(game));
    c.check(game);
    EXPECT_FALSE(Exists(".Config.ini.tmp"));
    EXPECT_FALSE(game.optionsKeepBackup);
}

void ExpectSize(const Game& game, int32_t w, int32_t h)
{
    EXPECT_EQ(SelectedResolution(game).width, w);
    EXPECT_EQ(SelectedResolution(game).height, h);
}

// Most values are written out as literals, so a changed default in Game is noticed here. The
// device and the bindings are compared with a new Game instead.
void ExpectDefaults(const Game& game)
{
    const Game defaults;
    EXPECT_EQ(game.ControlsDevice, defaults.ControlsDevice);
    EXPECT_EQ(game.audioSettings.Language, "en");
    for (int i = 0; i < BindingSlotCount; ++i) {
        EXPECT_EQ(game.keyboardBindings[i], defaults.keyboardBindings[i]);
        EXPECT_EQ(game.gamepadBindings[i], defaults.gamepadBindings[i]);
        EXPECT_EQ(game.joystickBindings[i], defaults.joystickBindings[i]);
    }
    EXPECT_EQ(game.AspectMode, Widescreen);
    ExpectSize(game, 1280, 720);
    EXPECT_TRUE(game.resolutions.empty());
    EXPECT_EQ(game.RefreshRate, 0);
    EXPECT_TRUE(game.Fullscreen);
    EXPECT_TRUE(game.VSync);
    EXPECT_EQ(game.audioSettings.MasterVolume, 100);
    EXPECT_EQ(game.audioSettings.MusicVolume, 50);
    EXPECT_EQ(game.audioSettings.SfxVolume, 75);
    EXPECT_TRUE(game.audioSettings.MusicEnabled);
    EXPECT_TRUE(game.audioSettings.SfxEnabled);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, OptionsFileCases,
    testing::Values(
        FileCase{"VolumesAreClampedAndAWordKeepsTheVolume",
                 "[Audio]\nMasterVolume=\"150\"\nMusicVolume=-5\nSfxVolume=\"loud\"\n",
                 [](Game& g) {
                     // The volume starts at 20 because the default is already 100: without that, a
                     // refused 150 would look the same as one clamped to 100. -5 becomes 0, while
                     // "loud" is no number and leaves the default 75.
                     EXPECT_EQ(g.audioSettings.MasterVolume, 100);
                     EXPECT_EQ(g.audioSettings.MusicVolume, 0);
                     EXPECT_EQ(g.audioSettings.SfxVolume, 75);
                 },
                 [](Game& g) { g.audioSettings.MasterVolume = 20; }},
        FileCase{"SwitchesInAnyLetterCaseButNotWithABlank",
                 "[Audio]\nSfxEnabled=\"yEs\"\nMusicEnabled=\" no\"\n[Graphics]\nVSync=OFF\nFullscreen=\"2\"\n",
                 [](Game& g) {
                     // "yEs" has to turn on a switch that was prepared as off. " no" has a leading
                     // blank and "2" is no switch word, so both leave their settings on.
                     EXPECT_TRUE(g.audioSettings.SfxEnabled);
                     EXPECT_TRUE(g.audioSettings.MusicEnabled);
                     EXPECT_FALSE(g.VSync);
                     EXPECT_TRUE(g.Fullscreen);
                 },
                 [](Game& g) { g.audioSettings.SfxEnabled = false; }},
        FileCase{"ADeviceWordInAnyCaseSelectsTheDevice", "[Options]\nControlsDevice=\"GamePad\"\n",
                 [](Game& g) { EXPECT_EQ(g.ControlsDevice, uint32_t(ControlsDeviceKind::Gamepad)); }},
        FileCase{"AnyOtherDeviceWordKeepsTheDevice", "[Options]\nControlsDevice=\"mouse\"\n",
                 [](Game& g) { EXPECT_EQ(g.ControlsDevice, uint32_t(ControlsDeviceKind::Joystick)); },
                 [](Game& g) { g.ControlsDevice = uint32_t(ControlsDeviceKind::Joystick); }},
        FileCase{"BindingsOutOfRangeKeepTheDefaultAndTheEdgesAreTaken",
                 "[ControlsKeyboard]\nHeal=\"512\"\nMoveLeft=\"0\"\nFire=\"-1\"\nBomb=\"511\"\n"
                 "[ControlsGamepad]\nFire=\"26\"\nHeal=\"-1\"\nBack=\"-2\"\nBomb=\"25\"\n"
                 "[ControlsJoystick]\nFire=\"40\"\nBomb=\"-2\"\nBack=\"-1\"\n",
                 [](Game& g) {
                     // Heal asks for 512, one above the highest key value, and keeps its default
                     // 44; Fire asks for -1, below the lowest, and keeps 224. The limits 0 and 511
                     // are stored.
                     EXPECT_EQ(g.keyboardBindings[4], 44u);
                     EXPECT_EQ(g.keyboardBindings[0], 0u);
                     EXPECT_EQ(g.keyboardBindings[2], 224u);
                     EXPECT_EQ(g.keyboardBindings[3], 511u);
                     // The gamepad slots are in a different order from the keyboard: Fire is slot
                     // 0 here and slot 2 there. 26 and -2 lie just outside the range and leave the
                     // defaults 0 and 1, while -1 and 25 are accepted.
                     EXPECT_EQ(g.gamepadBindings[0], 0);
                     EXPECT_EQ(g.gamepadBindings[2], -1);
                     EXPECT_EQ(g.gamepadBindings[4], 1);
                     EXPECT_EQ(g.gamepadBindings[1], 25);
                     // Just the lower end is probed from outside here: -2 leaves Bomb at 1, while
                     // -1 and 40 are stored.
                     EXPECT_EQ(g.joystickBindings[0], 40);
                     EXPECT_EQ(g.joystickBindings[1], 1);
                     EXPECT_EQ(g.joystickBindings[4], -1);
                 }},
        FileCase{"ClassicWithoutASizeSelects1024x768", "[Graphics]\nAspectMode=\"Classic4x3\"\n",
                 [](Game& g) {
                     EXPECT_EQ(g.AspectMode, Classic4x3);
                     // The usual 1280x720 does not fit the 4:3 mode, so choosing the mode without
                     // a size also moves the selection.
                     ExpectSize(g, 1024, 768);
                     EXPECT_EQ(LogicalWidth, 960);
                 }},
        FileCase{"AnAllowedSizeOutsideTheTableIsTheOnlyOne",
                 "[Graphics]\nAspectMode=\"classic4x3\"\nResolutionWidth=\"1000\"\nResolutionHeight=\"750\"\n",
                 [](Game& g) {
                     // 1000x750 is exactly 4:3 but not in the built-in table, so it becomes the
                     // single entry of the game's own list. The size is checked first because the
                     // selected entry is read from that list.
                     ASSERT_EQ(g.resolutions.size(), 1u);
                     ExpectSize(g, 1000, 750);
                 }},
        FileCase{"ASizeOfTheTableIsSelectedInIt",
                 "[Graphics]\nResolutionWidth=\"1920\"\nResolutionHeight=\"1080\"\n",
                 [](Game& g) {
                     // The game's own list stays empty when the size is in the built-in table; the
                     // selection just points to another entry there.
                     EXPECT_TRUE(g.resolutions.empty());
                     ExpectSize(g, 1920, 1080);
                 }},
        FileCase{"ASizeNotAllowedForTheModeKeepsTheSelection",
                 "[Graphics]\nAspectMode=\"widescreen\"\nResolutionWidth=\"1000\"\nResolutionHeight=\"750\"\n",
                 [](Game& g) {
                     // The same 1000x750 that Classic4x3 accepts is refused here, since it does
                     // not have a wide shape. No list is built and the selection stays at
                     // 1280x720.
                     EXPECT_TRUE(g.resolutions.empty());
                     ExpectSize(g, 1280, 720);
                 }},
        FileCase{"AnUltraWideSizeSetsTheCanvasWidth",
                 "[Graphics]\nResolutionWidth=\"3440\"\nResolutionHeight=\"1440\"\n",
                 [](Game& g) {
                     ExpectSize(g, 3440, 1440);
                     EXPECT_EQ(LogicalWidth, 1728);
                 }},
        FileCase{"ARefreshRateOfZeroChangesNothing", "[Graphics]\nRefreshRate=\"0\"\n",
                 [](Game& g) { EXPECT_EQ(g.RefreshRate, 0); }},
        FileCase{"AHugeRefreshRateIsTakenAs1000BeforeTheDisplayIsRead", "[Graphics]\nRefreshRate=\"5000\"\n",
                 [](Game& g) {
                     // Loading alone limits 5000 to 1000 without asking a display. The rebuild is
                     // then given an empty list of modes, where no rate can match, and sets the
                     // rate to 0.
                     EXPECT_EQ(g.RefreshRate, 1000);
                     RebuildDisplayModesFrom(g, std::vector<SDL_DisplayMode>{});
                     EXPECT_EQ(g.RefreshRate, 0);
                 }},
        FileCase{"CommentsExtraKeysAndUnquotedValuesLoad",
                 "; my settings\n[Options]\nLanguage=DE ; German\nColour=\"blue\"\n\n[Extra]\nKey=1\n"
                 "[Audio]\nmastervolume=\"10\"\nSfxVolume=40\n",
                 [](Game& g) {
                     // The blank and the comment after the unquoted value are cut off, and DE is
                     // put in small letters.
                     EXPECT_EQ(g.audioSettings.Language, "de");
                     EXPECT_EQ(g.audioSettings.MasterVolume, 100); // names match in their letter case only
                     EXPECT_EQ(g.audioSettings.SfxVolume, 40);
                 }},
        FileCase{"EmptyValuesCountAsMissing",
                 "[Options]\nLanguage=\"\"\nControlsDevice=\n[Graphics]\nResolutionWidth=\"\"\nAspectMode=\"\"\n"
                 "[Audio]\nMasterVolume=\"\"\nMusicEnabled=\"\"\n",
                 [](Game& g) { ExpectDefaults(g); }},
        FileCase{"AFileWithNoneOfTheKeysLoadsWithEveryDefault", "[Something]\nElse=\"1\"\n",
                 [](Game& g) { ExpectDefaults(g); }}),
    CaseName<FileCase>);

TEST_F(OptionsFile, TheNextWriteDropsCommentsAndExtraKeys)
{
    // The planted file has a comment, an unknown key and an unknown section. Saving builds the
    // text from the Game alone, so none of these come back and the result equals the default file.
    Plant("; mine\r\n[Options]\r\nExtra=\"1\"\r\n[Mine]\r\nA=B\r\n");
    Game game;
    ASSERT_TRUE(LoadOptions(game));
    ASSERT_TRUE(SaveOptions(game));
    EXPECT_EQ(Stored(), DefaultOptionsFile());
}

TEST_F(OptionsFile, NoFileOrAnEmptyFileIsAFirstRunWithNothingToKeep)
{
    // The first pass has no file at all, the second one of zero bytes. Both make LoadOptions
    // return false, but neither holds anything worth keeping, so the flag stays off and the save
    // makes no backup.
    for (const bool empty : {false, true}) {
        if (empty) {
            Plant("");
        }
        Game game;
        EXPECT_FALSE(LoadOptions(game));
        ExpectDefaults(game);
        EXPECT_FALSE(game.optionsKeepBackup);
        ASSERT_TRUE(SaveOptions(game));
        EXPECT_FALSE(Exists("Config.ini.bak"));
        fs::remove(folder / "Config.ini");
    }
}

// A file that is there but cannot be read is never replaced unread.
constexpr const char* Copied = "The unreadable Config.ini was kept as Config.ini.bak";

// fault is used just when storageFails is true; the rows with false still fill it in, but it has
// no effect there. Those rows fail because of the content or size of the file itself.
struct UnreadCase {
    const char* name;
    std::string file;
    bool storageFails;
    StorageFault fault;
    std::string loadLine; // what the load logs, with its own reason
    const char* keptLine; // what the write that keeps the file logs
};

void PrintTo(const UnreadCase& c, std::ostream* out)
{
    *out << c.name;
}

// A file just above the largest that is read.
const std::string OversizedOptions = "[Audio]\r\n" + std::string(IniFileMaxBytes, ';');

class UnreadableFile : public OptionsFile, public testing::WithParamInterface<UnreadCase> {};

// The backup is made in two stages: the failed load sets the defaults and asks for a backup, and
// the next save makes it before writing the new file. Until that save the player's file is not
// touched.
TEST_P(UnreadableFile, IsKeptAsBackupBeforeTheDefaultReplacesIt)
{
    const UnreadCase& c = GetParam();
    Plant(c.file);
    CapturedLog log;
    Game game;
    // SDL keeps its last error text until it is replaced or cleared. This planted one must not
    // turn up as the reason in any log line, which the count for "stale" checks at the end.
    SDL_SetError("a stale error of some other call");
    if (c.storageFails) {
        // The fault ends with this block, so the save below runs on working storage and can make
        // the backup.
        const ScopedStorageFault fault(c.fault);
        EXPECT_FALSE(LoadOptions(game));
    } else {
        EXPECT_FALSE(LoadOptions(game)); // an INI error inside must not end the program either
    }
    ExpectDefaults(game);
    EXPECT_FALSE(Exists(".Config.ini.tmp"));
    EXPECT_EQ(log.Count(c.loadLine), 1);
    EXPECT_EQ(log.Count("Config.ini.bak"), 1);
    EXPECT_EQ(log.Count("kept as"), 0) << "nothing is kept yet";

    ASSERT_TRUE(SaveOptions(game));
    // The backup must hold the exact bytes that were planted, even for the file that is too large
    // to be read.
    EXPECT_EQ(Stored("Config.ini.bak"), c.file);
    EXPECT_EQ(Stored(), DefaultOptionsFile());
    EXPECT_EQ(log.Count(c.keptLine), 1);
    EXPECT_EQ(log.Count("stale"), 0);

    // Kept once: the next write replaces the file it wrote itself.
    fs::remove(folder / "Config.ini.bak");
    // The first save has cleared the request for a backup. If it were still set, this save would
    // put the default file in the backup's place; the old backup is removed first so that a new
    // one would be seen.
    ASSERT_TRUE(SaveOptions(game));
    EXPECT_FALSE(Exists("Config.ini.bak"));
}

// OversizedOptions has the 9 bytes of its section line on top of IniFileMaxBytes semicolons, so it
// is 9 bytes over the limit. It is kept by renaming, while the other rows are kept by a copy,
// hence the different line.
INSTANTIATE_TEST_SUITE_P(
    Causes, UnreadableFile,
    testing::Values(
        UnreadCase{"ReadError", "[Audio]\r\nMasterVolume=\"10\"\r\n", true, StorageFault::ReadFails,
                   "Config.ini could not be read (reading it failed: read failed)", Copied},
        UnreadCase{"StorageNeverReady", "[Audio]\r\nMasterVolume=\"20\"\r\n", true, StorageFault::NeverReady,
                   "Config.ini could not be read (the storage did not get ready within 2000 ms)", Copied},
        UnreadCase{"DamagedEscape", "[Options]\r\nLanguage=\"\\xD83D\\x0041\"\r\n", false, StorageFault::ReadFails,
                   "Config.ini could not be read (it does not load as an INI file)", Copied},
        UnreadCase{"TooShortToLoad", "[A]", false, StorageFault::ReadFails,
                   "Config.ini could not be read (it does not load as an INI file)", Copied},
        UnreadCase{"LargerThanAnyOptionsFile", OversizedOptions, false, StorageFault::ReadFails,
                   "Config.ini is refused (it is " + std::to_string(OversizedOptions.size()) + " bytes, more than the "
                       + std::to_string(IniFileMaxBytes) + " bytes read)",
                   "The refused Config.ini was kept as Config.ini.bak by renaming it"}),
    CaseName<UnreadCase>);

TEST_F(OptionsFile, ABackupThatCannotBeMadeLeavesTheOldFileInPlace)
{
    Plant("[Audio]\r\nMasterVolume=\"5\"\r\n");
    // A folder under the backup's name makes the backup fail. The save must then give up, because
    // going on would destroy the one copy of the old settings.
    fs::create_directory(folder / "Config.ini.bak"); // a folder in the way of the copy
    Game game;
    game.optionsKeepBackup = true;
    EXPECT_FALSE(SaveOptions(game));
    EXPECT_EQ(Stored(), "[Audio]\r\nMasterVolume=\"5\"\r\n");
    // The flag stays set, so a later save will try the backup again before it replaces the file.
    EXPECT_TRUE(game.optionsKeepBackup);
    fs::remove(folder / "Config.ini.bak");
}

TEST_F(OptionsFile, AFailedWriteLeavesTheOldFileWhole)
{
    Game defaults;
    ASSERT_TRUE(SaveOptions(defaults));
    Game game;
    // The new settings differ from those on disk, so a write that got through in part or in full
    // would change the stored bytes.
    game.audioSettings.MasterVolume = 1;
    // Covers a failure while the new file is being written and one when it should take the old
    // file's place. In both cases the old file stays and the unfinished one is removed.
    for (const StorageFault fault : {StorageFault::WriteStopsHalfway, StorageFault::RenameFails}) {
        const ScopedStorageFault scope(fault);
        EXPECT_FALSE(SaveOptions(game));
    }
    EXPECT_EQ(Stored(), DefaultOptionsFile());
    EXPECT_FALSE(Exists("Config.ini.new"));
    EXPECT_FALSE(Exists(".Config.ini.tmp"));
}

TEST_F(OptionsFile, ALanguageThatIsNotUtf8FailsTheWriteWithoutEndingTheProgram)
{
    Game game;
    // These two bytes can never occur in UTF-8. The error must come back as a failed save: no
    // exception may leave SaveOptions, and no file may appear.
    game.audioSettings.Language = "\xff\xfe";
    game.optionsDirty = true;
    CapturedLog log;
    EXPECT_FALSE(SaveOptions(game));
    EXPECT_FALSE(Exists("Config.ini"));
    EXPECT_FALSE(Exists(".Config.ini.tmp"));
    // The game stays marked as dirty after the failure, so the change is not forgotten. The direct
    // save and this call together produce one log line.
    SaveOptionsIfDirty(game);
    EXPECT_TRUE(game.optionsDirty);
    EXPECT_EQ(log.Count("Failed to write options config: Config.ini"), 1);
}

TEST_F(OptionsFile, AFileLargerThanAStartReadsIsNeverWrittenAndTheOldOneStays)
{
    // Only the language text can grow the file: first to just what a start reads, then a byte more.
    const size_t aroundTheLanguage = DefaultOptionsFile().size() - std::string("en").size();
    Game atTheCap;
    atTheCap.audioSettings.Language = std::string(size_t(IniFileMaxBytes) - aroundTheLanguage, 'x');
    ASSERT_TRUE(SaveOptions(atTheCap));
    const std::string written = Stored();
    ASSERT_EQ(written.size(), IniFileMaxBytes);
    Game read;
    ASSERT_TRUE(LoadOptions(read));
    // The language is not in any list, yet it comes back unchanged: loading the options does not
    // compare it with the languages on offer.
    EXPECT_EQ(read.audioSettings.Language, atTheCap.audioSettings.Language) << "what is written is read back";

    Game above;
    // One more byte in the language makes the file IniFileMaxBytes + 1 bytes long, the smallest
    // size that must be refused. If it were written, the next start would refuse to read it.
    above.audioSettings.Language = atTheCap.audioSettings.Language + 'x';
    above.optionsDirty = true;
    CapturedLog log;
    SaveOptionsIfDirty(above);
    EXPECT_TRUE(above.optionsDirty);
    // Compares inside EXPECT_TRUE, so that a failure does not print two texts of the full file
    // size.
    EXPECT_TRUE(Stored() == written) << "the old file stays";
    EXPECT_FALSE(Exists("Config.ini.new"));
    EXPECT_FALSE(Exists(".Config.ini.tmp"));
    EXPECT_EQ(log.lines, std::vector<std::string>{"Failed to write options config: Config.ini (it would be " +
                                                  std::to_string(IniFileMaxBytes + 1) + " bytes, more than the " +
                                                  std::to_string(IniFileMaxBytes) + " bytes read back)"});
}

TEST_F(OptionsFile, AFailedWriteIsTriedAgainAfterASecondNotEveryFrame)
{
    Game game;
    game.optionsDirty = true;
    CapturedLog log;
    {
        const ScopedStorageFault fault(StorageFault::RenameFails);
        // The first call tries to write, fails and starts the wait. The other four fall within it
        // and return without a try, which is why the log has a single line.
        for (int frame = 0; frame < 5; ++frame) {
            SaveOptionsIfDirty(game);
        }
    }
    ASSERT_EQ(log.lines.size(), 1u) << "one line for one try";
    EXPECT_EQ(log.lines[0], "Failed to write options config: Config.ini (renaming Config.ini.new over Config.ini "
                            "failed: rename failed)");
    EXPECT_TRUE(game.optionsDirty);
    SaveOptionsIfDirty(game); // storage works again, but the second has not passed
    EXPECT_TRUE(game.optionsDirty);
    EXPECT_FALSE(Exists("Config.ini"));

    // The loop ends after three times the wait even if the file is never written, so a fault here
    // fails the test instead of hanging it.
    const uint64_t start = SDL_GetTicks();
    while (game.optionsDirty && SDL_GetTicks() - start < 3 * OptionsRetryMilliseconds) {
        SaveOptionsIfDirty(game);
        SDL_Delay(10);
    }
    EXPECT_FALSE(game.optionsDirty);
    // The clock is started a little after the failed try from which the wait runs, so the time
    // measured here can be slightly shorter. The 50 ms allow for that.
    EXPECT_GE(SDL_GetTicks() - start, OptionsRetryMilliseconds - 50);
    EXPECT_EQ(Stored(), DefaultOptionsFile());
    EXPECT_EQ(log.Count("Failed to write options config"), 1);
}

TEST_F(OptionsFile, ShutdownWritesWhateverTheRetryWait)
{
    Game game;
    game.optionsDirty = true;
    {
        const ScopedStorageFault fault(StorageFault::RenameFails);
        // This failure starts the wait for the next try. The save at shutdown must ignore it, as
        // there will be no later frame to write the change.
        SaveOptionsIfDirty(game);
    }
    ASSERT_TRUE(game.optionsDirty);
    SaveOptionsAtShutdown(game);
    EXPECT_FALSE(game.optionsDirty);
    EXPECT_EQ(Stored(), DefaultOptionsFile());

    // With the dirty flag cleared, both calls have nothing to do and must leave it cleared.
    SaveOptionsAtShutdown(game); // nothing to write
    SaveOptionsIfDirty(game);
    EXPECT_FALSE(game.optionsDirty);
}

TEST(ControlsDeviceNames, NameEveryValue)
{
    EXPECT_STREQ(ControlsDeviceName(0), "keyboard");
    EXPECT_STREQ(ControlsDeviceName(1), "gamepad");
    EXPECT_STREQ(ControlsDeviceName(2), "joystick");
    // A number outside the known devices gets the name of device 0, so the caller always has a
    // word that can be written to the file.
    EXPECT_STREQ(ControlsDeviceName(7), "keyboard");
}

} // namespace
