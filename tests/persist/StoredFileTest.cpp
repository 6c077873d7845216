// SaveState.bin and Config.ini through the calls the game makes, on SDL's real user storage in the
// test's temporary home: what a write that fails or lies, a local copy that fails, a file that
// cannot be read, what an earlier run left, and things that are not regular files in the game's own
// places leave behind. Both files go the same way.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include <sys/stat.h>

#include "SaveBytes.h"
#include "app/Game.h"
#include "persist/OptionsFile.h"
#include "persist/SaveState.h"
#include "persist/Storage.h"
#include "persist/StoredFile.h"
#include "support/CapturedLog.h"
#include "support/Headless.h"
#include "support/OptionsFiles.h"
#include "support/StorageFaults.h"

namespace {

namespace fs = std::filesystem;

struct StoredCase {
    const char* name;
    friend void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }
    const char* file;
    const char* localTemporary;
    std::string good;    // a file that loads
    std::string damaged; // a file that is there but does not load whole
    std::function<bool(Game&)> load;
    std::function<bool(Game&, std::string&)> write;
    std::function<bool(const Game&)> loadedGood; // the game holds what the good file says
    std::function<void(Game&)> change;           // the next write then differs from the good file
    std::function<bool(const Game&)> loadedChanged;
    std::function<bool(const Game&)> keptGood; // what the good file held beside the change survived a write
    std::function<void(Game&)> grow;             // the next write then needs several blocks
    uint64_t cap;
};

const StoredCase SaveCase{
    "SaveState",
    "SaveState.bin",
    ".SaveState.bin.tmp",
    savebytes::SaveFile(4242, true, savebytes::Key("Score", savebytes::I64(17))),
    savebytes::SaveFile(4242, true, "").substr(0, 40),
    LoadSaveState,
    static_cast<bool (*)(Game&, std::string&)>(WriteSaveState),
    [](const Game& g) { return g.HighScore == 4242 && g.HasRunState && g.Score == 17; },
    [](Game& g) { g.HighScore += 1000; },
    [](const Game& g) { return g.HighScore == 5242; },
    [](const Game& g) { return g.HasRunState && g.Score == 17; },
    [](Game& g) { g.Enemies.resize(80); },
    SaveFileMaxBytes,
};

const StoredCase OptionsCase{
    "Config",
    "Config.ini",
    ".Config.ini.tmp",
    "[Options]\r\nLanguage=\"de\"\r\n[Audio]\r\nMasterVolume=\"42\"\r\n",
    "[A]",
    LoadOptions,
    static_cast<bool (*)(Game&, std::string&)>(SaveOptions),
    [](const Game& g) { return g.audioSettings.MasterVolume == 42 && g.audioSettings.Language == "de"; },
    [](Game& g) { g.audioSettings.MasterVolume = 7; },
    [](const Game& g) { return g.audioSettings.MasterVolume == 7; },
    [](const Game& g) { return g.audioSettings.Language == "de"; },
    [](Game& g) { g.audioSettings.Language = std::string(6000, 'x'); },
    IniFileMaxBytes,
};

class StoredFiles : public testing::TestWithParam<StoredCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sdl.ok()) << SDL_GetError();
        // The path helpers all build on folder, so it has to be set before the loop calls them.
        folder = UserStorageFolder();
        for (const fs::path& path : {Stored(), Backup(), Temporary(), LocalTemporary(), Outside()}) {
            fs::remove_all(path);
        }
    }
    // Cleans up after the test too, because some tests leave links, folders or a sparse file of
    // gigabytes behind.
    void TearDown() override
    {
        for (const fs::path& path : {Stored(), Backup(), Temporary(), LocalTemporary(), Outside()}) {
            fs::remove_all(path);
        }
    }

    const StoredCase& File() const { return GetParam(); }
    fs::path Stored() const { return folder / File().file; }
    fs::path Backup() const { return folder / (std::string(File().file) + ".bak"); }
    fs::path Temporary() const { return folder / (std::string(File().file) + ".new"); }
    fs::path LocalTemporary() const { return folder / File().localTemporary; }
    fs::path Outside() const { return folder.parent_path() / "someone-elses.txt"; }
    void Plant(const fs::path& path, const std::string& bytes) const { PlantStoredFile(path.filename(), bytes); }
    std::string Read(const fs::path& path) const { return StoredFile(path.filename()); }
    // The write the game makes; why holds the reason of a failure, which the write does not log.
    bool Write(Game& game)
    {
        why.clear();
        return File().write(game, why);
    }
    void ExpectNoTemporaries() const
    {
        EXPECT_FALSE(fs::exists(fs::symlink_status(Temporary())));
        EXPECT_FALSE(fs::exists(fs::symlink_status(LocalTemporary())));
    }

    SdlSession sdl{SDL_INIT_VIDEO};
    fs::path folder;
    std::string why; // of the last Write
};

TEST_P(StoredFiles, AWriteThatFailsOrLiesLeavesTheGoodFileByteForByte)
{
    for (const StorageFault fault : {StorageFault::WriteLiesWithNothing, StorageFault::WriteLiesWithHalf,
                                     StorageFault::WriteLiesWithOthers, StorageFault::WriteStopsHalfway,
                                     StorageFault::RenameFails}) {
        Plant(Stored(), File().good);
        Game game;
        ASSERT_TRUE(File().load(game));
        File().change(game);
        {
            CapturedLog log;
            const ScopedStorageFault failing(fault);
            EXPECT_FALSE(Write(game));
            EXPECT_FALSE(why.empty());
            EXPECT_TRUE(log.lines.empty()) << "the caller logs the try, once";
        }
        EXPECT_EQ(Read(Stored()), File().good);
        ExpectNoTemporaries();
        Game reloaded;
        ASSERT_TRUE(File().load(reloaded));
        EXPECT_TRUE(File().loadedGood(reloaded));
    }
    Game game;
    ASSERT_TRUE(File().load(game));
    File().change(game);
    ASSERT_TRUE(Write(game)) << "the next try, with room, succeeds";
    EXPECT_NE(Read(Stored()), File().good);
}

// The stored file was read whole: a local copy that cannot be made, or comes back otherwise, is
// logged once, and the file is used as read; later writes go on from memory and keep it.
TEST_P(StoredFiles, ALocalCopyThatFailsOrComesBackShortCostsNothing)
{
    for (const StorageFault fault :
         {StorageFault::LocalCopyFails, StorageFault::LocalCopyComesBackShort, StorageFault::LocalCopyComesBackOther}) {
        Plant(Stored(), File().good);
        const ScopedStorageFault failing(fault);
        Game game;
        {
            CapturedLog log;
            ASSERT_TRUE(File().load(game));
            EXPECT_TRUE(File().loadedGood(game));
            EXPECT_EQ(log.Count(std::string(File().file) + " was read whole, but its local copy failed: "), 1);
            EXPECT_EQ(log.lines.size(), 1u);
        }
        File().change(game);
        ASSERT_TRUE(Write(game)) << why;
        Game reloaded;
        ASSERT_TRUE(File().load(reloaded));
        EXPECT_TRUE(File().loadedChanged(reloaded));
        EXPECT_TRUE(File().keptGood(reloaded));
        EXPECT_FALSE(fs::exists(Backup())) << "nothing unreadable to keep";
        ExpectNoTemporaries();
    }
}

TEST_P(StoredFiles, AnOlderGoodBackupIsNeverReplacedByAShortOne)
{
    const std::string older = File().good + "; the backup of an earlier start";
    Plant(Backup(), older);
    Plant(Stored(), File().damaged);
    Game game;
    File().load(game);
    File().change(game);
    for (const StorageFault fault : {StorageFault::WriteLiesWithNothing, StorageFault::WriteLiesWithHalf,
                                     StorageFault::WriteLiesWithOthers}) {
        CapturedLog log;
        const ScopedStorageFault failing(fault);
        EXPECT_FALSE(Write(game));
        EXPECT_EQ(why.rfind("no backup of it could be made: ", 0), 0u) << why;
        EXPECT_EQ(log.Count("kept as"), 0);
    }
    EXPECT_EQ(Read(Backup()), older);
    EXPECT_EQ(Read(Stored()), File().damaged) << "not replaced while it is not kept";
    ExpectNoTemporaries();

    ASSERT_TRUE(Write(game));
    EXPECT_EQ(Read(Backup()), File().damaged);
}

// A file that can be neither read nor moved aside when the write comes is not replaced.
TEST_P(StoredFiles, AFileThatStillCannotBeReadOrMovedIsNotReplaced)
{
    Plant(Stored(), File().good);
    Game game;
    {
        const ScopedStorageFault failing(StorageFault::ReadAndRenameFail);
        EXPECT_FALSE(File().load(game));
        File().change(game);
        CapturedLog log;
        EXPECT_FALSE(Write(game));
        EXPECT_EQ(why, "no backup of it could be made: reading it failed: read failed; renaming "
                           + std::string(File().file) + " to " + File().file + ".bak failed: rename failed");
        EXPECT_TRUE(log.lines.empty());
    }
    EXPECT_EQ(Read(Stored()), File().good);
    EXPECT_FALSE(fs::exists(Backup()));

    ASSERT_TRUE(Write(game)) << "readable again: kept, then replaced: " << why;
    EXPECT_EQ(Read(Backup()), File().good);
}

// A file the player may not open, in a folder the player can write, as after copying it with sudo.
TEST_P(StoredFiles, AFileThatCannotBeOpenedIsMovedAsideByRename)
{
    Plant(Stored(), File().good);
    struct stat before{};
    ASSERT_EQ(stat(Stored().c_str(), &before), 0);
    ASSERT_EQ(chmod(Stored().c_str(), 0), 0);
    const NoFileAccessOverride asAPlayer;
    if (!asAPlayer.ok()) {
        GTEST_SKIP() << asAPlayer.why();
    }
    Game game;
    CapturedLog log;
    EXPECT_FALSE(File().load(game));
    EXPECT_EQ(log.Count(std::string(File().file) + " could not be read (reading it failed: "), 1);
    ASSERT_TRUE(Write(game)) << why;
    EXPECT_EQ(log.Count(std::string("The unreadable ") + File().file + " was kept as " + File().file
                        + ".bak by renaming it"),
              1);
    struct stat kept{};
    ASSERT_EQ(stat(Backup().c_str(), &kept), 0);
    EXPECT_EQ(kept.st_ino, before.st_ino);
    EXPECT_EQ(kept.st_mode & 0777, 0u);
    Game reloaded;
    EXPECT_TRUE(File().load(reloaded)) << "the new file can be read";
    ASSERT_TRUE(Write(reloaded)) << "and later writes replace it as usual: " << why;
}

// The local temporary and the storage's temporary are the game's own names: what stands there
// is removed, or refused when it cannot be, and never read or written through.
TEST_P(StoredFiles, WhatStandsInATemporarysPlaceIsRemovedOrRefusedNeverUsed)
{
    for (const bool local : {true, false}) {
        const fs::path place = local ? LocalTemporary() : Temporary();
        for (const Squatter squatter : AllSquatters) {
            const HangGuard guard(20);
            const std::string where = place.filename().string() + " " + SquatterName(squatter);
            Plant(Stored(), File().good);
            fs::remove_all(Backup());
            PlantSquatter(place, squatter, Outside());
            Game game;
            const bool loaded = File().load(game);
            const bool loadedGood = File().loadedGood(game);
            File().change(game);
            const bool written = Write(game);
            EXPECT_TRUE(LinkTargetLeftAlone(squatter, Outside())) << where;
            EXPECT_TRUE(loaded && loadedGood) << where;
            if (squatter != Squatter::FolderWithAFile) {
                EXPECT_TRUE(written) << where;
                EXPECT_NE(Read(Stored()), File().good) << where;
                ExpectNoTemporaries();
            } else {
                // A local copy has no room to go, which costs nothing; a commit has none either.
                EXPECT_EQ(written, local) << where;
                EXPECT_EQ(Read(Stored()) == File().good, !local) << where;
                EXPECT_TRUE(fs::exists(place / "inside")) << where;
            }
            fs::remove_all(place);
        }
    }
}

// The stored file itself is something the game never opens; the first write moves it aside.
TEST_P(StoredFiles, AStoredFileThatIsNotARegularFileIsRefusedAndMovedAside)
{
    const HangGuard guard(20);
    for (const char* kind : {"fifo", "link to a device", "folder"}) {
        fs::remove_all(Stored());
        fs::remove_all(Backup());
        if (kind == std::string("fifo")) {
            ASSERT_EQ(mkfifo(Stored().c_str(), 0600), 0);
        } else if (kind == std::string("link to a device")) {
            fs::create_symlink("/dev/zero", Stored());
        } else {
            fs::create_directory(Stored());
        }
        Game game;
        {
            CapturedLog log;
            EXPECT_FALSE(File().load(game)) << kind;
            EXPECT_EQ(log.Count(std::string(File().file) + " is refused (it is not a regular file)"), 1) << kind;
            EXPECT_EQ(log.Count("kept as"), 0) << kind;
        }
        {
            CapturedLog log;
            ASSERT_TRUE(Write(game)) << kind;
            EXPECT_EQ(log.Count(std::string("The refused ") + File().file + " was kept as " + File().file
                                + ".bak by renaming it"),
                      1)
                << kind;
        }
        const fs::file_status kept = fs::symlink_status(Backup());
        EXPECT_TRUE(kind == std::string("fifo") ? fs::is_fifo(kept)
                                                : kind == std::string("folder") ? fs::is_directory(kept)
                                                                                 : fs::is_symlink(kept))
            << kind;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Stored()))) << kind;
        Game reloaded;
        EXPECT_TRUE(File().load(reloaded)) << kind;
    }
}

TEST_P(StoredFiles, AFileRefusedForItsSizeIsMovedAsideNotCopied)
{
    Plant(Stored(), File().good);
    // Sparse: as large as a file can be refused for, without the disk space.
    const uintmax_t huge = File().cap == SaveFileMaxBytes ? uintmax_t(4) << 30 : uintmax_t(1) << 30;
    fs::resize_file(Stored(), huge);
    struct stat before{};
    ASSERT_EQ(stat(Stored().c_str(), &before), 0);
    Game game;
    {
        CapturedLog log;
        SDL_SetError("a stale error of some other call");
        EXPECT_FALSE(File().load(game));
        EXPECT_EQ(log.Count(std::string(File().file) + " is refused (it is " + std::to_string(huge)
                            + " bytes, more than the " + std::to_string(File().cap) + " bytes read)"),
                  1);
        EXPECT_EQ(log.Count("stale"), 0);
    }
    ASSERT_TRUE(Write(game));
    struct stat kept{};
    ASSERT_EQ(stat(Backup().c_str(), &kept), 0);
    EXPECT_EQ(kept.st_ino, before.st_ino) << "the same file, renamed";
    EXPECT_EQ(uintmax_t(kept.st_size), huge);
    EXPECT_LT(fs::file_size(Stored()), File().cap);
}

// On a real file system that is full or nearly so. The local temporary lives on the same disk; it
// is gone again before the storage's temporary is written, so room for one copy of a file is
// enough. On a full disk the storage's write reports success for an empty file.
class StoredFilesOnASmallDisk : public StoredFiles {
protected:
    void SetUp() override
    {
        // Comes first because it sets folder, which the disk is made for.
        StoredFiles::SetUp();
        disk = std::make_unique<SmallDisk>(folder, 256 * 1024);
        if (!disk->ok()) {
            GTEST_SKIP() << "no small disk on this machine: " << disk->why();
        }
    }
    void TearDown() override
    {
        // TearDown also runs after a skip, when there is no working disk to clean. Otherwise the
        // files are removed while the disk is still there, and only then is it given up.
        if (disk && disk->ok()) {
            StoredFiles::TearDown();
        }
        disk.reset();
    }
    std::unique_ptr<SmallDisk> disk;
};

// Bytes left free before a write, so that the disk runs out at different steps of it.
constexpr uint64_t RoomLeft[] = {0, 4096, 8192, 16384};

TEST_P(StoredFilesOnASmallDisk, EveryWriteLeavesTheGoodFileOrTheWholeNewOne)
{
    int emptyWrites = 0;
    for (const uint64_t room : RoomLeft) {
        for (const bool large : {false, true}) {
            disk->Empty();
            Plant(Stored(), File().good);
            Game game;
            ASSERT_TRUE(File().load(game));
            File().change(game);
            if (large) {
                File().grow(game);
            }
            disk->Fill(room);
            const bool written = Write(game);
            disk->Empty();
            if (room == 0) {
                EXPECT_FALSE(written) << "a full disk takes nothing";
            }
            emptyWrites += why.find(std::string(File().file) + ".new holds 0 bytes of the ") == 0 ? 1 : 0;
            Game reloaded;
            ASSERT_TRUE(File().load(reloaded)) << room << (large ? " large" : " small");
            if (written) {
                EXPECT_TRUE(File().loadedChanged(reloaded)) << room << (large ? " large" : " small");
            } else {
                EXPECT_EQ(Read(Stored()), File().good) << room << (large ? " large" : " small");
            }
            ExpectNoTemporaries();
        }
    }
    EXPECT_GE(emptyWrites, 1)
        << "the disk made the storage's write report success for an empty file, and that was seen";
}

constexpr uint64_t BlockBytes = 4096;

// Room for one copy of the file it writes, beside the old one, is all a write needs.
TEST_P(StoredFilesOnASmallDisk, RoomForOneCopyOfTheNewFileIsEnough)
{
    for (const bool large : {false, true}) {
        const char* size = large ? "large" : "small";
        Plant(Stored(), File().good);
        Game game;
        ASSERT_TRUE(File().load(game));
        File().change(game);
        if (large) {
            File().grow(game);
        }
        ASSERT_TRUE(Write(game)) << why;
        const std::string written = Read(Stored());
        const uint64_t blocks = (written.size() + BlockBytes - 1) / BlockBytes;
        ASSERT_GE(blocks, large ? 2u : 1u) << size;

        Plant(Stored(), File().good);
        disk->Fill(blocks * BlockBytes);
        ASSERT_EQ(disk->FreeBytes(), blocks * BlockBytes) << size;
        EXPECT_TRUE(Write(game)) << size << ": " << why;
        disk->Empty();
        EXPECT_EQ(Read(Stored()), written) << size;
        ExpectNoTemporaries();
    }
}

TEST_P(StoredFilesOnASmallDisk, TheBackupIsTheOlderOneOrAWholeCopy)
{
    const std::string older = File().good + "; the backup of an earlier start";
    for (const uint64_t room : RoomLeft) {
        disk->Empty();
        Plant(Backup(), older);
        Plant(Stored(), File().damaged);
        Game game;
        File().load(game);
        File().change(game);
        disk->Fill(room);
        const bool written = Write(game);
        disk->Empty();
        const std::string backup = Read(Backup());
        EXPECT_TRUE(backup == older || backup == File().damaged) << room;
        if (written) {
            EXPECT_EQ(backup, File().damaged) << "kept before it was replaced";
        } else {
            EXPECT_EQ(Read(Stored()), File().damaged) << room;
        }
        if (room == 0) {
            EXPECT_FALSE(written);
            EXPECT_EQ(backup, older);
        }
        ExpectNoTemporaries();
    }
}

// A full disk, then room again: the file is read all the same, and kept as read.
TEST_P(StoredFilesOnASmallDisk, AFileReadOnAFullDiskIsUsedAndKeptUntilThereIsRoom)
{
    Plant(Stored(), File().good);
    disk->Fill(0);
    Game game;
    {
        CapturedLog log;
        ASSERT_TRUE(File().load(game)) << "no room for the local copy, but the file was read";
        EXPECT_TRUE(File().loadedGood(game));
        EXPECT_EQ(log.Count(std::string(File().file)
                            + " was read whole, but its local copy failed: No space left on device; the bytes read "
                              "are used"),
                  1);
        EXPECT_EQ(log.lines.size(), 1u);
    }
    File().change(game);
    EXPECT_FALSE(Write(game));
    EXPECT_NE(why.find("its local temporary failed too: No space left on device"), std::string::npos) << why;
    EXPECT_EQ(Read(Stored()), File().good);
    disk->Empty();
    ASSERT_TRUE(Write(game)) << why;
    Game later;
    ASSERT_TRUE(File().load(later));
    EXPECT_TRUE(File().loadedChanged(later));
}

// A read-only folder: the file is read and shown, and nothing is written or left.
TEST_P(StoredFilesOnASmallDisk, AFileInAReadOnlyFolderIsUsedAndLeftAlone)
{
    Plant(Stored(), File().good);
    ASSERT_TRUE(disk->SetReadOnly(true));
    Game game;
    ASSERT_TRUE(File().load(game));
    EXPECT_TRUE(File().loadedGood(game));
    File().change(game);
    EXPECT_FALSE(Write(game));
    EXPECT_FALSE(why.empty());
    ASSERT_TRUE(disk->SetReadOnly(false));
    EXPECT_EQ(Read(Stored()), File().good);
    ExpectNoTemporaries();
}

// What an earlier run left of its writes in the game's own places is removed when it is a file or
// a link, before anything is read, so the room it held is free again.
TEST_P(StoredFilesOnASmallDisk, WhatAKilledRunLeftIsRemovedWhenItIsAFileOrALink)
{
    const struct StoredFile files[] = {OptionsStoredFile, SaveStoredFile}; // the type, not the test helper
    const fs::path places[] = {LocalTemporary(), Temporary(), folder / (std::string(File().file) + ".bak.new")};
    Plant(Stored(), File().good);
    for (const fs::path& place : places) {
        Plant(place, std::string(64 * 1024, 'k'));
    }
    disk->Fill(0);
    RemoveStaleStoredFileTemporaries(files);
    for (const fs::path& place : places) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(place))) << place.filename();
    }
    EXPECT_GE(disk->FreeBytes(), 3u * 64 * 1024);
    Game game;
    CapturedLog log;
    ASSERT_TRUE(File().load(game));
    EXPECT_TRUE(log.lines.empty()) << "the local copy had room";

    const HangGuard guard(20);
    for (const Squatter squatter : AllSquatters) {
        for (const fs::path& place : places) {
            PlantSquatter(place, squatter, Outside());
        }
        RemoveStaleStoredFileTemporaries(files);
        const bool removed = squatter == Squatter::LinkToAFile || squatter == Squatter::DanglingLink;
        for (const fs::path& place : places) {
            EXPECT_EQ(fs::exists(fs::symlink_status(place)), !removed)
                << place.filename() << " " << SquatterName(squatter);
            fs::remove_all(place);
        }
        EXPECT_TRUE(LinkTargetLeftAlone(squatter, Outside())) << SquatterName(squatter);
    }
}

// A derived fixture is a suite of its own: the StoredFiles tests are not repeated on the small
// disk, and each suite needs its own instantiation.
INSTANTIATE_TEST_SUITE_P(Both, StoredFilesOnASmallDisk, testing::Values(SaveCase, OptionsCase),
                         [](const testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.name); });

// The case's name ends up in the test's name, so it may hold only letters, digits and underscores
// and must differ between the cases.
INSTANTIATE_TEST_SUITE_P(Both, StoredFiles, testing::Values(SaveCase, OptionsCase),
                         [](const testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.name); });

} // namespace
