// SaveState.bin and Config.ini through the calls the game makes, on SDL's real user storage in the
// test's temporary home: what a write that fails or lies, a file that cannot be read, and things
// that are not regular files in the game's own places leave behind. Both files go the same way.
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
#include "support/CapturedLog.h"
#include "support/Headless.h"
#include "support/OptionsFiles.h"
#include "support/StorageFaults.h"

namespace {

namespace fs = std::filesystem;

// Runs the same tests over the save state and the options file, each described by a StoredCase
// with its names, a good and a damaged content, and functions that load, write, check and alter a
// Game. A test plants content, loads it, changes the Game so that the next write differs, writes
// under a fault or on a full disk, and then inspects the stored file, its .bak and both
// temporaries. The load has to come before the write, since a file that did not load whole must be
// kept as .bak before it may be replaced. StoredFilesOnASmallDisk puts the same cases on a disk
// that really runs out of room.
struct StoredCase {
    const char* name;
    // gtest finds this through the argument's type and prints the name where it would otherwise
    // dump the bytes of the struct.
    friend void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }
    const char* file;
    const char* localTemporary;
    std::string good;    // a file that loads
    std::string damaged; // a file that is there but does not load whole
    std::function<bool(Game&)> load;
    std::function<bool(Game&)> write;
    std::function<bool(const Game&)> loadedGood; // the game holds what the good file says
    std::function<void(Game&)> change;           // the next write then differs from the good file
    std::function<bool(const Game&)> loadedChanged;
    std::function<void(Game&)> grow;             // the next write then needs several blocks
    // Largest file that is read, in bytes. The size test also uses it to tell the two cases apart.
    uint64_t cap;
};

// The values go by position and several members share a type, so two swapped lambdas would still
// compile. The good file holds a high score of 4242 and a run with score 17; the damaged one is
// the first 40 bytes of a valid save. change adds 1000, and loadedChanged expects 5242, so it has
// to be applied exactly once to a game that loaded the good file.
const StoredCase SaveCase{
    "SaveState",
    "SaveState.bin",
    ".SaveState.bin.tmp",
    savebytes::SaveFile(4242, true, savebytes::Key("Score", savebytes::I64(17))),
    savebytes::SaveFile(4242, true, "").substr(0, 40),
    LoadSaveState,
    WriteSaveState,
    [](const Game& g) { return g.HighScore == 4242 && g.HasRunState && g.Score == 17; },
    [](Game& g) { g.HighScore += 1000; },
    [](const Game& g) { return g.HighScore == 5242; },
    [](Game& g) { g.Enemies.resize(80); },
    SaveFileMaxBytes,
};

// The good volume is 42 and change sets 7. The damaged file is a bare section header, and grow
// makes the language 6000 characters long, too much for the 4096 bytes of room one round leaves.
const StoredCase OptionsCase{
    "Config",
    "Config.ini",
    ".Config.ini.tmp",
    "[Audio]\r\nMasterVolume=\"42\"\r\n",
    "[A]",
    LoadOptions,
    SaveOptions,
    [](const Game& g) { return g.audioSettings.MasterVolume == 42; },
    [](Game& g) { g.audioSettings.MasterVolume = 7; },
    [](const Game& g) { return g.audioSettings.MasterVolume == 7; },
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
    // A write uses two temporaries: the game first fills LocalTemporary(), then the storage builds
    // this one beside the stored file and renames it into place.
    fs::path Temporary() const { return folder / (std::string(File().file) + ".new"); }
    fs::path LocalTemporary() const { return folder / File().localTemporary; }
    fs::path Outside() const { return folder.parent_path() / "someone-elses.txt"; }
    // Only the last part of the path is passed on, so this and Read work for names in the storage
    // folder and not for Outside().
    void Plant(const fs::path& path, const std::string& bytes) const { PlantStoredFile(path.filename(), bytes); }
    std::string Read(const fs::path& path) const { return StoredFile(path.filename()); }
    void ExpectNoTemporaries() const
    {
        // symlink_status is used so that a dangling link left behind counts as well.
        EXPECT_FALSE(fs::exists(fs::symlink_status(Temporary())));
        EXPECT_FALSE(fs::exists(fs::symlink_status(LocalTemporary())));
    }

    SdlSession sdl{SDL_INIT_VIDEO};
    fs::path folder;
};

TEST_P(StoredFiles, AWriteThatFailsOrLiesLeavesTheGoodFileByteForByte)
{
    for (const StorageFault fault : {StorageFault::WriteLiesWithNothing, StorageFault::WriteLiesWithHalf,
                                     StorageFault::WriteStopsHalfway, StorageFault::RenameFails}) {
        Plant(Stored(), File().good);
        Game game;
        ASSERT_TRUE(File().load(game));
        File().change(game);
        {
            CapturedLog log;
            const ScopedStorageFault failing(fault);
            EXPECT_FALSE(File().write(game));
            // Exactly one line per failed write, whichever step it was that failed.
            EXPECT_EQ(log.Count(std::string(File().file) + " was not replaced: "), 1);
        }
        EXPECT_EQ(Read(Stored()), File().good);
        ExpectNoTemporaries();
        // A fresh Game stands for the next start, which must still get the old values.
        Game reloaded;
        ASSERT_TRUE(File().load(reloaded));
        EXPECT_TRUE(File().loadedGood(reloaded));
    }
    Game game;
    // The stored file is still the good one from the last round, now with no fault in force.
    ASSERT_TRUE(File().load(game));
    File().change(game);
    ASSERT_TRUE(File().write(game)) << "the next try, with room, succeeds";
    EXPECT_NE(Read(Stored()), File().good);
}

TEST_P(StoredFiles, AnOlderGoodBackupIsNeverReplacedByAShortOne)
{
    // Never loaded here; it only has to differ from both the good and the damaged content, so that
    // the checks can tell which one the backup holds.
    const std::string older = File().good + "; the backup of an earlier start";
    Plant(Backup(), older);
    Plant(Stored(), File().damaged);
    Game game;
    // The result is not looked at. What matters is that the load has met a damaged file, so the
    // write owes it a backup.
    File().load(game);
    File().change(game);
    for (const StorageFault fault : {StorageFault::WriteLiesWithNothing, StorageFault::WriteLiesWithHalf}) {
        CapturedLog log;
        const ScopedStorageFault failing(fault);
        // A failed attempt does not cancel the backup that is owed: the second round and the write
        // after the loop use the same Game and still try to make it first.
        EXPECT_FALSE(File().write(game));
        EXPECT_EQ(log.Count("no backup of it could be made"), 1);
        EXPECT_EQ(log.Count("kept as"), 0);
    }
    EXPECT_EQ(Read(Backup()), older);
    EXPECT_EQ(Read(Stored()), File().damaged) << "not replaced while it is not kept";
    ExpectNoTemporaries();

    ASSERT_TRUE(File().write(game));
    // Once a whole copy can be made, it does take the older backup's place.
    EXPECT_EQ(Read(Backup()), File().damaged);
}

TEST_P(StoredFiles, AFileThatStillCannotBeReadIsNotReplaced)
{
    Plant(Stored(), File().good);
    Game game;
    {
        // Covers the load and the write, so the file is unreadable both when it is first needed
        // and when it is to be backed up.
        const ScopedStorageFault failing(StorageFault::ReadFails);
        EXPECT_FALSE(File().load(game));
        File().change(game);
        CapturedLog log;
        EXPECT_FALSE(File().write(game));
        EXPECT_EQ(log.Count("is not replaced: no backup of it could be made (reading it failed: read failed)"), 1);
    }
    EXPECT_EQ(Read(Stored()), File().good);
    EXPECT_FALSE(fs::exists(Backup()));

    ASSERT_TRUE(File().write(game)) << "readable again: kept, then replaced";
    // The content was good all along, but the load could not see that, so it is kept like a
    // damaged file.
    EXPECT_EQ(Read(Backup()), File().good);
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
            // A backup from the round before must not be carried into this one.
            fs::remove_all(Backup());
            PlantSquatter(place, squatter, Outside());
            Game game;
            // The results are collected first and judged below, because what is right depends on
            // the kind of squatter.
            const bool loaded = File().load(game);
            const bool loadedGood = File().loadedGood(game);
            File().change(game);
            const bool written = File().write(game);
            EXPECT_TRUE(LinkTargetLeftAlone(squatter, Outside())) << where;
            if (squatter != Squatter::FolderWithAFile) {
                EXPECT_TRUE(loaded && loadedGood) << where;
                EXPECT_TRUE(written) << where;
                EXPECT_NE(Read(Stored()), File().good) << where;
                ExpectNoTemporaries();
            } else {
                // A local copy has no room to go, so the file counts as unread and is not replaced.
                EXPECT_EQ(loaded, !local) << where;
                // A folder in the local temporary's place stops the load already; one in the place
                // of .new does not concern reading and stops only the write.
                EXPECT_FALSE(written) << where;
                EXPECT_EQ(Read(Stored()), File().good) << where;
                // The refusal must not have emptied the folder.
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
        // kind is a pointer, and comparing it with a literal directly would compare addresses.
        if (kind == std::string("fifo")) {
            ASSERT_EQ(mkfifo(Stored().c_str(), 0600), 0);
        } else if (kind == std::string("link to a device")) {
            // /dev/zero never comes to an end, so a loader that followed the link could not read
            // it whole.
            fs::create_symlink("/dev/zero", Stored());
        } else {
            fs::create_directory(Stored());
        }
        Game game;
        {
            CapturedLog log;
            EXPECT_FALSE(File().load(game)) << kind;
            EXPECT_EQ(log.Count(std::string(File().file) + " is refused (it is not a regular file)"), 1) << kind;
            // Loading only refuses; nothing is moved until a write needs the name.
            EXPECT_EQ(log.Count("kept as"), 0) << kind;
        }
        {
            CapturedLog log;
            ASSERT_TRUE(File().write(game)) << kind;
            // Kept by renaming, since there is no content here that could be copied.
            EXPECT_EQ(log.Count(std::string("The refused ") + File().file + " was kept as " + File().file
                                + ".bak by renaming it"),
                      1)
                << kind;
        }
        // Looks at what was moved and not at what it points to: for the link, a plain status would
        // describe the device.
        const fs::file_status kept = fs::symlink_status(Backup());
        EXPECT_TRUE(kind == std::string("fifo") ? fs::is_fifo(kept)
                                                : kind == std::string("folder") ? fs::is_directory(kept)
                                                                                 : fs::is_symlink(kept))
            << kind;
        // Also shows that the new file was not written through the old link, which would still be
        // standing here.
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
        // Planted so that a refusal which reports SDL's last error, and not its own reason, would
        // show it in the log.
        SDL_SetError("a stale error of some other call");
        EXPECT_FALSE(File().load(game));
        EXPECT_EQ(log.Count(std::string(File().file) + " is refused (it is " + std::to_string(huge)
                            + " bytes, more than the " + std::to_string(File().cap) + " bytes read)"),
                  1);
        EXPECT_EQ(log.Count("stale"), 0);
    }
    ASSERT_TRUE(File().write(game));
    struct stat kept{};
    ASSERT_EQ(stat(Backup().c_str(), &kept), 0);
    // A rename keeps the inode, while a copy would get a new one and could need gigabytes of real
    // disk space.
    EXPECT_EQ(kept.st_ino, before.st_ino) << "the same file, renamed";
    EXPECT_EQ(uintmax_t(kept.st_size), huge);
    EXPECT_LT(fs::file_size(Stored()), File().cap);
}

// On a real file system that is full or nearly so. The local temporary lives on the same disk,
// so a disk with room for one copy of a small file lets the local temporary through and leaves
// nothing for the storage's temporary: the storage's write then reports success for an empty file.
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
    // Spans all the rounds, because which amount of room leads to the empty file is up to the
    // disk; the check at the end asks for at least one.
    CapturedLog log;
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
            const bool written = File().write(game);
            // Gives back the room that Fill took, which the reload needs for its local copy. The
            // stored file survives this.
            disk->Empty();
            // With some room left either result is allowed, as long as the file on disk agrees
            // with it.
            if (room == 0) {
                EXPECT_FALSE(written) << "a full disk takes nothing";
            }
            Game reloaded;
            ASSERT_TRUE(File().load(reloaded)) << room << (large ? " large" : " small");
            // A reported success has to mean the whole new content, and a reported failure the old
            // file to the byte.
            if (written) {
                EXPECT_TRUE(File().loadedChanged(reloaded)) << room << (large ? " large" : " small");
            } else {
                EXPECT_EQ(Read(Stored()), File().good) << room << (large ? " large" : " small");
            }
            ExpectNoTemporaries();
        }
    }
    EXPECT_GE(log.Count(std::string(File().file) + ".new holds 0 bytes of the "), 1)
        << "the disk made the storage's write report success for an empty file, and that was seen";
}

TEST_P(StoredFilesOnASmallDisk, TheBackupIsTheOlderOneOrAWholeCopy)
{
    const std::string older = File().good + "; the backup of an earlier start";
    for (const uint64_t room : RoomLeft) {
        disk->Empty();
        Plant(Backup(), older);
        Plant(Stored(), File().damaged);
        Game game;
        // As above, the result does not matter, only that the damaged file has been met.
        File().load(game);
        File().change(game);
        disk->Fill(room);
        const bool written = File().write(game);
        disk->Empty();
        const std::string backup = Read(Backup());
        // A cut or empty backup matches neither text, whatever the write reported.
        EXPECT_TRUE(backup == older || backup == File().damaged) << room;
        if (written) {
            EXPECT_EQ(backup, File().damaged) << "kept before it was replaced";
        } else {
            // The backup may already be the new copy at this point: making it can succeed and the
            // write after it still run out of room.
            EXPECT_EQ(Read(Stored()), File().damaged) << room;
        }
        if (room == 0) {
            EXPECT_FALSE(written);
            EXPECT_EQ(backup, older);
        }
        ExpectNoTemporaries();
    }
}

TEST_P(StoredFilesOnASmallDisk, AFileThatCannotBeCopiedOutIsKeptUntilThereIsRoom)
{
    Plant(Stored(), File().good);
    // Filled before the load, so that reading fails too: the content has to go through a local
    // copy on the same disk.
    disk->Fill(0);
    Game game;
    {
        CapturedLog log;
        EXPECT_FALSE(File().load(game)) << "no room for the local copy: not read, and not absent either";
        EXPECT_EQ(log.Count(std::string(File().file) + " could not be read (its local copy failed: "), 1);
    }
    File().change(game);
    // The load never saw the content, so a write now would replace a good file without having kept
    // it.
    EXPECT_FALSE(File().write(game));
    disk->Empty();
    EXPECT_EQ(Read(Stored()), File().good);
    Game later;
    ASSERT_TRUE(File().load(later));
    EXPECT_TRUE(File().loadedGood(later));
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
