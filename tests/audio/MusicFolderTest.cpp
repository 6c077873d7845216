// The built game over music folders that no real set holds: a cut file, an empty one, bytes that
// are no audio, a file with more channels than the mixer plays, a folder or a FIFO where a file
// belongs, a huge sparse file, far too many patterns, files that together take too much memory.
// Each start draws its first frame, plays a new run and quits cleanly, in the time and within a
// small multiple of the memory of a start with the shipped music.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "AudioTestSupport.h"
#include "app/GameStart.h"
#include "audio/MusicPatterns.h"
#include "persist/Storage.h"
#include "support/Headless.h"

namespace {

namespace fs = std::filesystem;

struct MusicFolderCase {
    const char* name;
    void (*damage)(const fs::path& music); // the game's copied Music folder
    std::string logged;                    // part of a line the game writes about it
};

void Cut(const fs::path& music)
{
    fs::resize_file(music / "Gameplay.ogg", 5000);
}
void Empty(const fs::path& music)
{
    fs::resize_file(music / "Gameplay.ogg", 0);
}
void NoAudio(const fs::path& music)
{
    std::mt19937 dice(20);
    std::string bytes(30000, '\0');
    for (char& byte : bytes) {
        byte = char(dice());
    }
    std::ofstream(music / "Gameplay.ogg", std::ios::binary | std::ios::trunc) << bytes;
}
void Folder(const fs::path& music)
{
    fs::remove(music / "Gameplay.ogg");
    fs::create_directory(music / "Gameplay.ogg");
}
void Fifo(const fs::path& music)
{
    fs::remove(music / "Gameplay.ogg");
    mkfifo((music / "Gameplay.ogg").c_str(), 0644);
}
void Huge(const fs::path& music)
{
    fs::resize_file(music / "Gameplay.ogg", uint64_t(4) << 30); // sparse: no disk taken
}
// Patterns up to the largest pattern file that is read: thousands of them, each naming a real file.
void ManyPatterns(const fs::path& music)
{
    std::string ini = "[Music]\nMenuPattern=P0\n";
    for (int i = 0;; ++i) {
        const std::string pattern = "[Pattern.P" + std::to_string(i) + "]\nFileName=Music/Gameplay.ogg\n";
        if (ini.size() + pattern.size() > IniFileMaxBytes) {
            break;
        }
        ini += pattern;
    }
    std::ofstream(music / "MusicPatterns.ini", std::ios::binary | std::ios::trunc) << ini;
}
void SixtyFourChannels(const fs::path& music)
{
    ASSERT_TRUE(WriteToneOgg(music / "Gameplay.ogg", 64));
}
void EveryFilePadded(const fs::path& music)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(music)) {
        if (entry.path().extension() == ".ogg") {
            fs::resize_file(entry.path(), MusicFileMaxBytes - 1); // a whole file, then zeros
        }
    }
}
void EveryFileCut(const fs::path& music)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(music)) {
        if (entry.path().extension() == ".ogg") {
            fs::resize_file(entry.path(), 5000);
        }
    }
}

const std::string Gameplay = "Music pattern 'GAMEPLAY' has FileName 'Music/Gameplay.ogg' ";

const MusicFolderCase Cases[] = {
    {"ShippedMusic", nullptr, ""},
    {"CutToItsFirst5000Bytes", Cut, Gameplay + "without audio frames; skipping"},
    {"EmptyFile", Empty, "MIX_LoadAudio failed for pattern 'GAMEPLAY'"},
    {"BytesThatAreNoAudio", NoAudio, "MIX_LoadAudio failed for pattern 'GAMEPLAY'"},
    {"FolderInPlaceOfTheFile", Folder, Gameplay + "that is not a regular file; skipping"},
    {"FifoInPlaceOfTheFile", Fifo, Gameplay + "that is not a regular file; skipping"},
    {"SixtyFourChannels", SixtyFourChannels,
     Gameplay + "with 64 channels, more than the " + std::to_string(MusicFileMaxChannels) +
         " a stream plays; skipping"},
    {"SparseFileOf4GiB", Huge, Gameplay + "larger than " + std::to_string(MusicFileMaxBytes) + " bytes; skipping"},
    {"AsManyPatternsAsTheFileHolds", ManyPatterns,
     "Music pattern config has more than " + std::to_string(MusicPatternSectionsMax) + " pattern sections"},
    {"EveryFilePaddedToTheLargestSize", EveryFilePadded,
     "Music pattern 'INVINCIBILITY' has FileName 'Music/Invincibility.ogg' beyond the " +
         std::to_string(MusicFilesMaxTotalBytes) + " bytes of all music files; skipping"},
    {"EveryFileCut", EveryFileCut, "Failed to initialize built-in default music patterns"},
};

TEST(MusicFolder, NoMusicFolderStopsTheGameFromStartingPlayingAndQuitting)
{
    GameStart shipped;
    for (const MusicFolderCase& c : Cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = MakeTemporaryHome();
        const GameCopy copy = CopyGame(folder);
        if (c.damage) {
            c.damage(copy.folder / "Music");
        }
        const GameStart run = StartAndQuit(copy);
        std::error_code ignored;
        fs::remove_all(folder, ignored);

        PrintGameStart(c.name, run);
        ExpectPlayedAndQuit(run);
        EXPECT_NE(run.log.find(c.logged), std::string::npos) << run.log;
        if (!c.damage) {
            shipped = run;
            EXPECT_EQ(run.log.find("Music pattern"), std::string::npos) << run.log;
        } else {
            ExpectPeakWithinASmallMultiple(run, shipped);
        }
    }
}

} // namespace
