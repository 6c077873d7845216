// Storage access against SDL's real user storage in the test's temporary home.
#include <gtest/gtest.h>

#include <SDL3/SDL.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "persist/Storage.h"
#include "support/Headless.h"
#include "support/StorageFaults.h"

namespace {

namespace fs = std::filesystem;

void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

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
        ASSERT_TRUE(sdl.ok()) << SDL_GetError();
        folder = fs::path(PrefFilePath("x")).parent_path();
        ASSERT_FALSE(folder.empty());
        for (const char* name : {"Thing.bin", "Thing.bin.new", "Thing.bin.bak", "local.tmp", "copy.tmp"}) {
            fs::remove_all(folder / name);
        }
    }

    // Commits bytes into user storage through a local file, as the save and options writers do.
    bool Commit(const std::string& bytes, bool keepOldAsBackup = false)
    {
        WriteBytes(folder / "local.tmp", bytes);
        return CopyLocalFileToUserStorage("Thing.bin", (folder / "local.tmp").string(), keepOldAsBackup);
    }

    StorageRead ReadBack(uint64_t maxBytes = SaveFileMaxBytes)
    {
        return CopyUserStorageFileToLocal("Thing.bin", (folder / "copy.tmp").string(), maxBytes);
    }

    SdlSession sdl{SDL_INIT_VIDEO};
    fs::path folder;
};

TEST_F(StorageTest, CommitReplacesTheFileWhole)
{
    ASSERT_TRUE(Commit("first version, rather long"));
    ASSERT_TRUE(Commit("second"));
    EXPECT_EQ(ReadBytes(folder / "Thing.bin"), "second");
    EXPECT_FALSE(fs::exists(folder / "Thing.bin.new"));
    ASSERT_EQ(ReadBack(), StorageRead::Copied);
    EXPECT_EQ(ReadBytes(folder / "copy.tmp"), "second");
}

TEST_F(StorageTest, EmptyOrMissingLocalFileIsNeverCommitted)
{
    ASSERT_TRUE(Commit("kept"));
    EXPECT_FALSE(Commit(""));
    EXPECT_FALSE(CopyLocalFileToUserStorage("Thing.bin", (folder / "missing.tmp").string()));
    EXPECT_FALSE(CopyLocalFileToUserStorage("", (folder / "local.tmp").string()));
    EXPECT_EQ(ReadBytes(folder / "Thing.bin"), "kept");
}

TEST_F(StorageTest, BackupKeepsTheOldFileBesideTheNewOne)
{
    ASSERT_TRUE(Commit("old"));
    ASSERT_TRUE(Commit("new", true));
    EXPECT_EQ(ReadBytes(folder / "Thing.bin"), "new");
    EXPECT_EQ(ReadBytes(folder / "Thing.bin.bak"), "old");

    fs::remove(folder / "Thing.bin");
    fs::remove(folder / "Thing.bin.bak");
    ASSERT_TRUE(Commit("first", true)); // nothing to keep yet
    EXPECT_FALSE(fs::exists(folder / "Thing.bin.bak"));
}

TEST_F(StorageTest, KeepUserStorageBackupCopiesInPlace)
{
    ASSERT_TRUE(Commit("damaged"));
    ASSERT_TRUE(KeepUserStorageBackup("Thing.bin"));
    EXPECT_EQ(ReadBytes(folder / "Thing.bin.bak"), "damaged");
    EXPECT_EQ(ReadBytes(folder / "Thing.bin"), "damaged");
    EXPECT_FALSE(KeepUserStorageBackup("Nothing.bin"));
}

TEST_F(StorageTest, FailedCommitLeavesTheOldFileAndNoTemporary)
{
    for (const StorageFault fault : {StorageFault::WriteStopsHalfway, StorageFault::RenameFails}) {
        ASSERT_TRUE(Commit("the good file"));
        {
            ScopedStorageFault failing(fault);
            EXPECT_FALSE(Commit("a newer file that is longer"));
        }
        EXPECT_EQ(ReadBytes(folder / "Thing.bin"), "the good file");
        EXPECT_FALSE(fs::exists(folder / "Thing.bin.new"));
    }
}

TEST_F(StorageTest, OnlyAMissingOrEmptyFileIsAbsent)
{
    EXPECT_EQ(ReadBack(), StorageRead::Absent);
    WriteBytes(folder / "Thing.bin", "");
    EXPECT_EQ(ReadBack(), StorageRead::Absent);

    WriteBytes(folder / "Thing.bin", std::string(100, 'x'));
    EXPECT_EQ(ReadBack(99), StorageRead::Failed) << "above the cap";
    EXPECT_FALSE(fs::exists(folder / "copy.tmp"));
    EXPECT_EQ(ReadBack(100), StorageRead::Copied);
    {
        ScopedStorageFault failing(StorageFault::ReadFails);
        EXPECT_EQ(ReadBack(), StorageRead::Failed);
    }

    fs::remove(folder / "Thing.bin");
    fs::create_directory(folder / "Thing.bin");
    EXPECT_EQ(ReadBack(), StorageRead::Failed) << "a folder of that name";
}

TEST_F(StorageTest, StorageThatNeverGetsReadyTimesOut)
{
    ASSERT_TRUE(Commit("the good file"));
    ScopedStorageFault failing(StorageFault::NeverReady);
    const uint64_t start = SDL_GetTicks();
    EXPECT_EQ(ReadBack(), StorageRead::Failed);
    EXPECT_STREQ(SDL_GetError(), "Timed out waiting for SDL user storage");
    EXPECT_GE(SDL_GetTicks() - start, StorageReadyTimeoutMilliseconds);
    EXPECT_FALSE(Commit("newer"));
    EXPECT_EQ(ReadBytes(folder / "Thing.bin"), "the good file");
}

TEST_F(StorageTest, PrefFilePathJoinsWithOneSeparator)
{
    const std::string path = PrefFilePath("Config.ini");
    ASSERT_GT(path.size(), std::string("/Config.ini").size());
    EXPECT_EQ(path.substr(path.size() - 11), "/Config.ini");
    EXPECT_EQ(path.find("//"), std::string::npos);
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
    EXPECT_FALSE(fs::exists(PrefFilePath(".TitleStorageRead.tmp")));
}

TEST_F(TitleStorageTest, DamagedMissingOversizedOrUnsafeFilesAreNotLoaded)
{
    WriteBytes(folder / "Damaged.ini", "[S]\r\na=1\r\nk=v\\x12");
    WriteBytes(folder / "Huge.ini", "[S]\r\n" + std::string(IniFileMaxBytes, '\n'));
    WriteBytes(folder / "Small.ini", "[S]\r\n" + std::string(1000, '\n') + "a=1\r\n");
    for (const std::string& path :
         {Path("Damaged.ini"), Path("Huge.ini"), Path("Missing.ini"), "../" + Path("Small.ini")}) {
        qorINI::qorINIStream document;
        EXPECT_FALSE(LoadTitleStorageIni(path, document)) << path;
        EXPECT_EQ(document.GetValue("S", "a", "none"), "none") << path << ": nothing half-read is kept";
    }
    qorINI::qorINIStream small;
    EXPECT_TRUE(LoadTitleStorageIni(Path("Small.ini"), small));
}

} // namespace
