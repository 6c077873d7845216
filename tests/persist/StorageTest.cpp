// Storage access against SDL's real user storage in the test's temporary home.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/stat.h>

#include "persist/LocalFiles.h"
#include "persist/Storage.h"
#include "support/Headless.h"
#include "support/StorageFaults.h"

namespace {

// Checks that stored files are replaced whole or not at all, that reads tell absent, refused and
// unreadable files apart, and that INI game data loads only from proper files inside the program's
// folder. Fixtures plant files, folders, links and FIFOs directly on disk, call the storage
// functions, then look at the disk again through plain file streams, so a result is not judged by
// the code that produced it. Faults and limits are scoped objects that act until their block ends.
// Test cases share fixed file names in the preference folder, so leftovers are cleared before or
// after use.
const std::string ThingNames[] = {"Thing.bin"};


namespace fs = std::filesystem;

// Binary mode keeps line ends such as \r\n exactly as given, and the stream closes on return, so
// the file is complete before the code under test looks at it.
void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A file that is missing or cannot be opened reads as an empty string, so comparing with non-empty
// content also proves that the file exists.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// On a desktop the user storage is the preference folder, so a stored file can be planted and
// read back there directly.
class StorageTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no case runs without
        // SDL.
        ASSERT_TRUE(sdl.ok()) << SDL_GetError();
        // The folder is taken from the path the program itself builds; the name "x" is dropped
        // again and no such file is created.
        folder = fs::path(PrefFilePath("x")).parent_path();
        // With an empty folder the removals below would act on bare names in the working
        // directory.
        ASSERT_FALSE(folder.empty());
        for (const char* name : {"Thing.bin", "Thing.bin.new", "Thing.bin.bak", "local.tmp", "copy.tmp"}) {
            // remove_all rather than remove, because a case that stopped early may have left a
            // folder with something in it, and others end with a FIFO under one of these names.
            fs::remove_all(folder / name);
        }
    }

    bool Commit(const std::string& bytes)
    {
        std::string why;
        return CommitToUserStorage("Thing.bin", bytes, why);
    }

    // Every read goes through copy.tmp and leaves its bytes in the member copied. The cap can be
    // lowered to test the limit without writing a huge file.
    StorageRead ReadBack(uint64_t maxBytes = SaveFileMaxBytes)
    {
        std::string why;
        return CopyUserStorageFileToLocal("Thing.bin", (folder / "copy.tmp").string(), maxBytes, copied, why);
    }

    SdlSession sdl{SDL_INIT_VIDEO};
    fs::path folder;
    std::string copied; // what ReadBack read
};

TEST_F(StorageTest, CommitReplacesTheFileWholeAndLeavesNoCopies)
{
    ASSERT_TRUE(Commit("first version, rather long"));
    // The second content is shorter than the first, so a write over the old bytes without
    // truncation would leave a tail behind "second".
    ASSERT_TRUE(Commit("second"));
    EXPECT_EQ(ReadBytes(folder / "Thing.bin"), "second");
    EXPECT_FALSE(fs::exists(folder / "Thing.bin.new"));
    ASSERT_EQ(ReadBack(), StorageRead::Copied);
    EXPECT_EQ(copied, "second");
    EXPECT_FALSE(fs::exists(folder / "copy.tmp")) << "the local copy is removed once read back";
}

TEST_F(StorageTest, NothingOrANamelessFileIsNeverCommitted)
{
    ASSERT_TRUE(Commit("kept"));
    std::string why;
    // An empty commit is refused rather than emptying the file, which fits reads treating an empty
    // file as absent.
    EXPECT_FALSE(Commit(""));
    EXPECT_FALSE(CommitToUserStorage("", "kept", why));
    EXPECT_EQ(ReadBytes(folder / "Thing.bin"), "kept");
}

// A local copy that came out short, or different, as on a full disk, is told by what it holds.
TEST_F(StorageTest, ALocalCopyIsCheckedByteForByteAndRemoved)
{
    const fs::path local = folder / "local.tmp";
    std::string why;
    // Without a fault the check succeeds and still removes the file it made, so success leaves
    // nothing to clean up either.
    EXPECT_TRUE(CheckLocalCopy(local.string(), "the new file", why)) << why;
    EXPECT_FALSE(fs::exists(local));
    struct Case {
        StorageFault fault;
        const char* why;
    };
    // The text "the new file" is 12 bytes, and the short copy holds half of it, hence "6 bytes of
    // the 12 bytes". The third case gives a message without counts, so it is told by content and
    // not by length.
    for (const Case& c : {Case{StorageFault::LocalCopyFails, "No space left on device"},
                          Case{StorageFault::LocalCopyComesBackShort, "it holds 6 bytes of the 12 bytes meant for it"},
                          Case{StorageFault::LocalCopyComesBackOther, "it does not hold the bytes meant for it"}}) {
        const ScopedStorageFault failing(c.fault);
        EXPECT_FALSE(CheckLocalCopy(local.string(), "the new file", why));
        EXPECT_EQ(why, c.why);
        EXPECT_FALSE(fs::exists(local));
    }
}

TEST_F(StorageTest, AWriteThatFailsOrLiesNeverReplacesTheFile)
{
    // These faults include writes that claim success, so a commit has to look at what was written
    // before it renames the temporary over the real file. RenameFails covers the last step, where
    // the temporary is complete but must still be removed.
    for (const StorageFault fault : {StorageFault::WriteStopsHalfway, StorageFault::WriteLiesWithNothing,
                                     StorageFault::WriteLiesWithHalf, StorageFault::WriteLiesWithOthers,
                                     StorageFault::RenameFails}) {
        // The good file is committed anew for each fault, before the fault is active, so each
        // round starts from the same state.
        ASSERT_TRUE(Commit("the good file"));
        std::string why;
        {
            ScopedStorageFault failing(fault);
            // The new content differs from the old in length and in its bytes, so even a partial
            // replacement would show in the comparison below.
            EXPECT_FALSE(CommitToUserStorage("Thing.bin", "a newer file that is longer", why));
        }
        EXPECT_EQ(ReadBytes(folder / "Thing.bin"), "the good file");
        EXPECT_FALSE(fs::exists(folder / "Thing.bin.new"));
        EXPECT_FALSE(why.empty());
    }
}

TEST_F(StorageTest, ALyingWriteIsToldApartByWhatItLeft)
{
    ASSERT_TRUE(Commit("the good file"));
    struct Case {
        StorageFault fault;
        const char* why;
    };
    // The messages name Thing.bin.new, not Thing.bin: the temporary is what gets checked, and the
    // real file is not yet touched at that point.
    for (const Case& c :
         {Case{StorageFault::WriteLiesWithNothing, "Thing.bin.new holds 0 bytes of the 2000 bytes written"},
          Case{StorageFault::WriteLiesWithOthers, "Thing.bin.new does not hold the bytes written"}}) {
        std::string why;
        {
            ScopedStorageFault failing(c.fault);
            EXPECT_FALSE(CommitToUserStorage("Thing.bin", std::string(2000, 'n'), why));
        }
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(ReadBytes(folder / "Thing.bin"), "the good file");
    }
}

TEST_F(StorageTest, OnlyAMissingOrEmptyFileIsAbsent)
{
    EXPECT_EQ(ReadBack(), StorageRead::Absent);
    // An empty file counts as absent, so a caller can treat both as nothing stored.
    WriteBytes(folder / "Thing.bin", "");
    EXPECT_EQ(ReadBack(), StorageRead::Absent);

    WriteBytes(folder / "Thing.bin", std::string(100, 'x'));
    // The cap is inclusive: 100 bytes are refused with a cap of 99 and copied with a cap of 100.
    EXPECT_EQ(ReadBack(99), StorageRead::Refused) << "above the cap";
    EXPECT_FALSE(fs::exists(folder / "copy.tmp"));
    EXPECT_EQ(ReadBack(100), StorageRead::Copied);
    {
        ScopedStorageFault failing(StorageFault::ReadFails);
        // A failing read must not look like Absent, or a caller could take an existing file for
        // one never written.
        EXPECT_EQ(ReadBack(), StorageRead::Unreadable);
    }

    fs::remove(folder / "Thing.bin");
    fs::create_directory(folder / "Thing.bin");
    EXPECT_EQ(ReadBack(), StorageRead::Refused) << "a folder of that name";
    fs::remove(folder / "Thing.bin");
    // The guard comes before the FIFO because opening one for reading blocks until a writer
    // appears, and here none ever does.
    HangGuard guard(10);
    mkfifo((folder / "Thing.bin").c_str(), 0600);
    EXPECT_EQ(ReadBack(), StorageRead::Refused) << "a FIFO is never opened";
}

// The file was read whole: what becomes of its local copy is told, and costs nothing.
TEST_F(StorageTest, ALocalCopyThatFailsOrComesOutShortStillGivesTheWholeFile)
{
    const std::string stored(5000, 's');
    WriteBytes(folder / "Thing.bin", stored);
    std::string why;
    StorageRead read = StorageRead::Failed;
    {
        // Files of this process may grow to 3000 bytes only: the local copy stops part-way.
        const FileSizeLimit limit(3000);
        ASSERT_TRUE(limit.ok());
        read = CopyUserStorageFileToLocal("Thing.bin", (folder / "copy.tmp").string(), SaveFileMaxBytes, copied, why);
    }
    // The 5000 bytes in memory are the result; the local copy is only a by-product, so its failure
    // is reported through why and does not change the return value.
    EXPECT_EQ(read, StorageRead::Copied);
    EXPECT_EQ(copied, stored);
    EXPECT_NE(why.find("its local copy failed: "), std::string::npos) << why;
    EXPECT_FALSE(fs::exists(folder / "copy.tmp"));

    for (const StorageFault fault :
         {StorageFault::LocalCopyFails, StorageFault::LocalCopyComesBackShort, StorageFault::LocalCopyComesBackOther}) {
        const ScopedStorageFault failing(fault);
        EXPECT_EQ(CopyUserStorageFileToLocal("Thing.bin", (folder / "copy.tmp").string(), SaveFileMaxBytes, copied,
                                             why),
                  StorageRead::Copied);
        EXPECT_EQ(copied, stored);
        // rfind with position 0 can only match at the start, so this demands that the message
        // begins with these words.
        EXPECT_EQ(why.rfind("its local copy failed: ", 0), 0u) << why;
        EXPECT_FALSE(fs::exists(folder / "copy.tmp"));
    }
    // An empty local path means there is nowhere to put a copy; the read still succeeds and only
    // the message tells of it.
    EXPECT_EQ(CopyUserStorageFileToLocal("Thing.bin", "", SaveFileMaxBytes, copied, why), StorageRead::Copied);
    EXPECT_EQ(copied, stored) << "no preference folder for a local copy";
    EXPECT_EQ(why, "its local copy failed: there is no preference folder for it");
    EXPECT_EQ(CopyUserStorageFileToLocal("Thing.bin", (folder / "copy.tmp").string(), SaveFileMaxBytes, copied, why),
              StorageRead::Copied);
    // why still held the message of the call before, so an empty string here shows that a clean
    // read clears it.
    EXPECT_TRUE(why.empty()) << "nothing to tell: " << why;
}

TEST_F(StorageTest, StorageThatNeverGetsReadyTimesOut)
{
    ASSERT_TRUE(Commit("the good file"));
    ScopedStorageFault failing(StorageFault::NeverReady);
    const uint64_t start = SDL_GetTicks();
    EXPECT_EQ(ReadBack(), StorageRead::Failed);
    // The error text is compared before the next storage call, which could replace it.
    EXPECT_STREQ(SDL_GetError(), "Timed out waiting for SDL user storage");
    // The lower bound shows that the read kept waiting for the whole timeout and did not give up
    // at the first look.
    EXPECT_GE(SDL_GetTicks() - start, StorageReadyTimeoutMilliseconds);
    EXPECT_FALSE(Commit("newer"));
    // Reading through a plain stream works although the fault is still active and the storage
    // never becomes ready.
    EXPECT_EQ(ReadBytes(folder / "Thing.bin"), "the good file");
}

TEST_F(StorageTest, RenamingMovesTheFileAsItIs)
{
    WriteBytes(folder / "Thing.bin", "as it was");
    WriteBytes(folder / "Thing.bin.bak", "older");
    std::string why;
    // The target already exists with "older" in it, so this also shows that a rename replaces what
    // is there.
    ASSERT_TRUE(RenameInUserStorage("Thing.bin", "Thing.bin.bak", why)) << why;
    EXPECT_FALSE(fs::exists(folder / "Thing.bin"));
    EXPECT_EQ(ReadBytes(folder / "Thing.bin.bak"), "as it was");
    // The first rename took the source away, so the same call now has nothing to move and must
    // fail with a reason.
    EXPECT_FALSE(RenameInUserStorage("Thing.bin", "Thing.bin.bak", why));
    EXPECT_FALSE(why.empty());
}

// Whatever stands where the game writes its own files is not written through.
class SquatterTest : public StorageTest, public testing::WithParamInterface<Squatter> {
protected:
    // The link target lies one level above the storage folder, where a write through a planted
    // link would land and be noticed.
    fs::path Outside() const { return folder.parent_path() / "someone-elses.txt"; }
    void ExpectOutsideUntouched() const { EXPECT_TRUE(LinkTargetLeftAlone(GetParam(), Outside())); }
    // As a member it is built before SetUp and lasts through the test body, so each case is
    // covered without a guard of its own.
    HangGuard guard{20};
};

TEST_P(SquatterTest, InThePlaceOfTheStoragesTemporaryIsRemovedOrRefused)
{
    ASSERT_TRUE(Commit("the good file"));
    PlantSquatter(folder / "Thing.bin.new", GetParam(), Outside());
    std::string why;
    const bool committed = CommitToUserStorage("Thing.bin", "the new file", why);
    ExpectOutsideUntouched();
    // Only a folder with something in it blocks the commit: it is not emptied by force, the old
    // file stays, and the file inside survives.
    if (GetParam() == Squatter::FolderWithAFile) {
        EXPECT_FALSE(committed);
        EXPECT_EQ(why, "Thing.bin.new is in the way and cannot be removed");
        EXPECT_EQ(ReadBytes(folder / "Thing.bin"), "the good file");
        EXPECT_TRUE(fs::exists(folder / "Thing.bin.new" / "inside"));
    } else {
        EXPECT_TRUE(committed) << why;
        EXPECT_EQ(ReadBytes(folder / "Thing.bin"), "the new file");
        // symlink_status looks at the link itself. Plain exists follows links and would call a
        // dangling link absent even if it were still there.
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "Thing.bin.new")));
    }
    fs::remove_all(folder / "Thing.bin.new");
}

TEST_P(SquatterTest, InThePlaceOfALocalCopyIsRemovedOrRefused)
{
    WriteBytes(folder / "Thing.bin", "stored");
    PlantSquatter(folder / "copy.tmp", GetParam(), Outside());
    std::string why;
    const StorageRead read =
        CopyUserStorageFileToLocal("Thing.bin", (folder / "copy.tmp").string(), SaveFileMaxBytes, copied, why);
    ExpectOutsideUntouched();
    EXPECT_EQ(read, StorageRead::Copied);
    EXPECT_EQ(copied, "stored");
    // The obstacle costs only the local copy: the read has already been checked above to be whole,
    // and this kind merely adds a message.
    if (GetParam() == Squatter::FolderWithAFile) {
        EXPECT_EQ(why, "its local copy failed: it is in the way and cannot be removed");
    } else {
        EXPECT_TRUE(why.empty()) << why;
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "copy.tmp")));
    }
    fs::remove_all(folder / "copy.tmp");
}

TEST_P(SquatterTest, InThePlaceOfALocalCopyToCheckIsNeverWrittenThrough)
{
    PlantSquatter(folder / "local.tmp", GetParam(), Outside());
    std::string why;
    // The expected result depends on the kind: the check succeeds once the obstacle is removed,
    // and fails for the folder that cannot be.
    EXPECT_EQ(CheckLocalCopy((folder / "local.tmp").string(), "the new file", why),
              GetParam() != Squatter::FolderWithAFile)
        << why;
    ExpectOutsideUntouched();
    fs::remove_all(folder / "local.tmp");
}

// A start removes what an earlier run may have left of its temporaries, if it is a file or a
// link; anything else is left for the next write there.
TEST_P(SquatterTest, LeftByAnEarlierRunIsRemovedOnlyWhenItIsAFileOrALink)
{
    // Of the planted kinds only the two links count as removable here; a plain leftover file has
    // its own test below.
    const bool removed = GetParam() == Squatter::LinkToAFile || GetParam() == Squatter::DanglingLink;
    PlantSquatter(folder / "Thing.bin.new", GetParam(), Outside());
    // The function is given the names of the real files and finds the temporaries itself:
    // "Thing.bin" leads to Thing.bin.new.
    RemoveStaleCommitTemporaries(ThingNames);
    EXPECT_EQ(fs::exists(fs::symlink_status(folder / "Thing.bin.new")), !removed);
    ExpectOutsideUntouched();
    fs::remove_all(folder / "Thing.bin.new");

    PlantSquatter(folder / "local.tmp", GetParam(), Outside());
    RemoveStaleLocalFile((folder / "local.tmp").string());
    EXPECT_EQ(fs::exists(fs::symlink_status(folder / "local.tmp")), !removed);
    ExpectOutsideUntouched();
    fs::remove_all(folder / "local.tmp");
}

TEST_F(StorageTest, AFileLeftByAnEarlierRunIsRemoved)
{
    WriteBytes(folder / "Thing.bin.new", "half a commit");
    WriteBytes(folder / "local.tmp", "half a copy");
    RemoveStaleCommitTemporaries(ThingNames);
    RemoveStaleLocalFile((folder / "local.tmp").string());
    EXPECT_FALSE(fs::exists(folder / "Thing.bin.new"));
    EXPECT_FALSE(fs::exists(folder / "local.tmp"));
}

// Each SquatterTest case runs once per kind, and the kind's name becomes part of the test name, so
// a failure shows which obstacle caused it.
INSTANTIATE_TEST_SUITE_P(Kinds, SquatterTest, testing::ValuesIn(AllSquatters),
                         [](const testing::TestParamInfo<Squatter>& info) { return SquatterName(info.param); });

TEST_F(StorageTest, PrefFilePathJoinsWithOneSeparator)
{
    const std::string path = PrefFilePath("Config.ini");
    // "/Config.ini" has 11 characters. Requiring more proves that a folder stands before it, and
    // keeps the unsigned subtraction below from wrapping around.
    ASSERT_GT(path.size(), std::string("/Config.ini").size());
    EXPECT_EQ(path.substr(path.size() - 11), "/Config.ini");
    EXPECT_EQ(path.find("//"), std::string::npos);
    // An empty name gives an empty path and not the folder itself, so a caller cannot mistake the
    // folder for a file.
    EXPECT_EQ(PrefFilePath(""), "");
}

struct PathCase {
    const char* path;
    bool safe;
};

class SafeRelativePathTest : public testing::TestWithParam<PathCase> {};

TEST_P(SafeRelativePathTest, KeepsPathsInsideTheirFolder)
{
    EXPECT_EQ(IsSafeRelativePath(GetParam().path), GetParam().safe) << GetParam().path;
}

// Both slashes separate segments, and a segment that is exactly "." or ".." is refused even where
// the path would stay inside, as in "Music/..". Longer names made with dots, such as "...", "..x"
// and "c..", pass, as do doubled and trailing slashes. A leading slash of either kind or a colon
// anywhere is refused.
INSTANTIATE_TEST_SUITE_P(Table, SafeRelativePathTest,
                         testing::Values(PathCase{"", false}, PathCase{"/etc/passwd", false},
                                         PathCase{"\\Windows", false}, PathCase{"C:Music/a.ogg", false},
                                         PathCase{"Music/a:b.ogg", false}, PathCase{"..", false},
                                         PathCase{"../x", false}, PathCase{"Music/../../x", false},
                                         PathCase{"Music\\..\\x", false}, PathCase{"Music/.", false},
                                         PathCase{"./Music", false}, PathCase{"Music/..", false},
                                         PathCase{"Music/Menu.ogg", true}, PathCase{"Music//Menu.ogg", true},
                                         PathCase{"Music/", true}, PathCase{"Music\\Menu.ogg", true},
                                         PathCase{"...", true}, PathCase{".hidden/..x", true},
                                         PathCase{"a.b./c..", true}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // path cannot be used. The index keeps them unique: "Music/Menu.ogg"
                             // becomes 12Safe.
                             return std::to_string(info.index) + (info.param.safe ? "Safe" : "Unsafe");
                         });

// Files beside the test program stand for the game data in the program's folder.
class TitleStorageTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sdl.ok()) << SDL_GetError();
        // Test cases run side by side in processes of their own.
        name = "StorageTestData" + std::to_string(SDL_GetCurrentThreadID());
        folder = fs::path(SDL_GetBasePath()) / name;
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Gives the path relative to the program's folder, as LoadTitleStorageIni expects it, while
    // the member folder is the same place as a full path for direct file access.
    std::string Path(const char* file) const { return name + "/" + file; }

    SdlSession sdl{SDL_INIT_VIDEO};
    std::string name;
    fs::path folder;
};

TEST_F(TitleStorageTest, LoadsFromTheProgramsFolderAndLeavesNoTemporary)
{
    WriteBytes(folder / "Good.ini", "[Music]\r\nMenuPattern=CALM\r\n");
    qorINI::qorINIStream document;
    ASSERT_TRUE(LoadTitleStorageIni(Path("Good.ini"), document));
    EXPECT_EQ(document.GetValue("Music", "MenuPattern", ""), "CALM");
    // The temporary lies in the preference folder, not beside the game data, so TearDown would not
    // remove it.
    EXPECT_FALSE(fs::exists(PrefFilePath(".TitleStorageRead.tmp")));
}

TEST_F(TitleStorageTest, DamagedMissingOversizedOrUnsafeFilesAreNotLoaded)
{
    // The valid entry a=1 stands before the damaged line, so a parser that kept what it had read
    // so far would be caught by the lookup below.
    WriteBytes(folder / "Damaged.ini", "[S]\r\na=1\r\nk=v\\x12");
    // The header takes 5 bytes, so the file ends up 5 bytes above the cap.
    WriteBytes(folder / "Huge.ini", "[S]\r\n" + std::string(IniFileMaxBytes, '\n'));
    WriteBytes(folder / "Small.ini", "[S]\r\n" + std::string(1000, '\n') + "a=1\r\n");
    for (const std::string& path :
         {Path("Damaged.ini"), Path("Huge.ini"), Path("Missing.ini"), "../" + Path("Small.ini")}) {
        // A fresh document for each path, so the default "none" can only come from this load
        // having kept nothing.
        qorINI::qorINIStream document;
        EXPECT_FALSE(LoadTitleStorageIni(path, document)) << path;
        EXPECT_EQ(document.GetValue("S", "a", "none"), "none") << path << ": nothing half-read is kept";
    }
    qorINI::qorINIStream small;
    // Small.ini loads by its proper path, so neither its content nor its many blank lines explain
    // a refusal.
    EXPECT_TRUE(LoadTitleStorageIni(Path("Small.ini"), small));
}

TEST_F(TitleStorageTest, WhatStandsInTheTemporarysPlaceIsRemovedOrRefusedNeverUsed)
{
    const HangGuard guard(20);
    WriteBytes(folder / "Good.ini", "[Music]\r\nMenuPattern=CALM\r\n");
    const fs::path temporary = PrefFilePath(".TitleStorageRead.tmp");
    const fs::path outside = folder / "someone-elses.txt";
    for (const Squatter squatter : AllSquatters) {
        PlantSquatter(temporary, squatter, outside);
        qorINI::qorINIStream document;
        // Loading succeeds for every kind, even the folder that cannot be removed, so the load
        // does not depend on the temporary being writable.
        EXPECT_TRUE(LoadTitleStorageIni(Path("Good.ini"), document)) << SquatterName(squatter);
        EXPECT_EQ(document.GetValue("Music", "MenuPattern", ""), "CALM") << SquatterName(squatter);
        EXPECT_TRUE(LinkTargetLeftAlone(squatter, outside)) << SquatterName(squatter);
        if (squatter != Squatter::FolderWithAFile) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(temporary))) << SquatterName(squatter);
        }
        // Clears the folder that was left standing, so the next kind can be planted in the same
        // place.
        fs::remove_all(temporary);
    }
}

TEST_F(TitleStorageTest, AGameDataFileThatIsNotARegularFileIsNeverOpened)
{
    const HangGuard guard(20);
    ASSERT_EQ(mkfifo((folder / "Fifo.ini").c_str(), 0600), 0);
    qorINI::qorINIStream document;
    EXPECT_FALSE(LoadTitleStorageIni(Path("Fifo.ini"), document));
    // The loader for plain local paths is held to the same rule as the one for title storage;
    // opening the FIFO in either would block until the guard steps in.
    EXPECT_FALSE(LoadLocalIniFile((folder / "Fifo.ini").string(), document, IniFileMaxBytes));

    // A link to a regular file is game data all the same, as an installation may lay it out.
    WriteBytes(folder / "Real.ini", "[S]\r\na=1\r\n");
    // The link points to a full path, so it resolves no matter which working directory the test
    // runs in.
    fs::create_symlink(folder / "Real.ini", folder / "Linked.ini");
    EXPECT_TRUE(LoadTitleStorageIni(Path("Linked.ini"), document));
    EXPECT_EQ(document.GetValue("S", "a", ""), "1");
}

} // namespace
