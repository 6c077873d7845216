// The built game over music folders that no real set holds: a cut file, an empty one, bytes that
// are no audio, a folder or a FIFO where a file belongs, a huge sparse file, far too many
// patterns, files that together take too much memory. Each start draws its first frame, plays a new run and quits cleanly, in the time and
// memory of a start with the shipped music.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/ChildProcess.h"
#include "audio/MusicPatterns.h"
#include "persist/Storage.h"
#include "support/Headless.h"

namespace {

namespace fs = std::filesystem;

constexpr auto FirstFrameWithin = std::chrono::milliseconds(3000);
constexpr auto RunSavedWithin = std::chrono::milliseconds(6000);
constexpr auto QuitWithin = std::chrono::milliseconds(5000); // the music fades out for 1.5 s
constexpr long PeakMemoryTimesShipped = 3;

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
void ManyPatterns(const fs::path& music)
{
    std::string ini = "[Music]\nMenuPattern=P0\n";
    for (int i = 0; i < 20000; ++i) {
        ini += "[Pattern.P" + std::to_string(i) + "]\nFileName=Music/Gameplay.ogg\n";
    }
    std::ofstream(music / "MusicPatterns.ini", std::ios::binary | std::ios::trunc) << ini;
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
    {"SparseFileOf4GiB", Huge, Gameplay + "larger than " + std::to_string(MusicFileMaxBytes) + " bytes; skipping"},
    {"TwentyThousandPatterns", ManyPatterns,
     "Music pattern config has more than " + std::to_string(MusicPatternSectionsMax) + " pattern sections"},
    {"EveryFilePaddedToTheLargestSize", EveryFilePadded,
     "Music pattern 'INVINCIBILITY' has FileName 'Music/Invincibility.ogg' beyond the " +
         std::to_string(MusicFilesMaxTotalBytes) + " bytes of all music files; skipping"},
    {"EveryFileCut", EveryFileCut, "Failed to initialize built-in default music patterns"},
};

struct GameRun {
    double firstFrameMs = -1.0; // when the first frame's save appeared
    bool playedARun = false;
    bool ended = false;
    int status = -1;
    long peakKiB = 0;
    std::string log;
};

// The game copied into the folder with the shipped music, damaged by the case, started with a
// home of its own and the scripted player (NEW GAME at its second frame), then asked to quit.
GameRun RunGame(const fs::path& folder, const MusicFolderCase& c)
{
    const fs::path game = fs::path(VQ_GAME_EXECUTABLE);
    fs::copy_file(game, folder / "velmora-quell");
    fs::copy(game.parent_path() / "Music", folder / "Music", fs::copy_options::recursive);
    if (c.damage) {
        c.damage(folder / "Music");
    }
    const fs::path home = folder / "home";
    std::vector<std::string> over = {"HOME=" + home.string()};
    for (const char* name : {"XDG_DATA_HOME=.local/share", "XDG_CONFIG_HOME=.config", "XDG_CACHE_HOME=.cache",
                             "XDG_STATE_HOME=.local/state"}) {
        const std::string entry = name;
        const fs::path path = home / entry.substr(entry.find('=') + 1);
        fs::create_directories(path);
        over.push_back(entry.substr(0, entry.find('=') + 1) + path.string());
    }
    std::vector<std::string> environment = ChildEnvironment(VQ_SCRIPTED_PLAYER_LIBRARY, over);
    const fs::path saved = home / ".local/share" / StorageOrganization / StorageApplication / SaveFileName;

    GameRun run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = SpawnChild((folder / "velmora-quell").string(), environment, (folder / "stderr.txt").string());
    if (pid < 0) {
        return run;
    }
    rusage usage{};
    while (!run.ended && std::chrono::steady_clock::now() - start < FirstFrameWithin && !fs::exists(saved)) {
        run.ended = WaitFor(pid, std::chrono::milliseconds(5), run.status, &usage);
    }
    if (fs::exists(saved)) {
        run.firstFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    const auto saving = std::chrono::steady_clock::now();
    while (!run.ended && !run.playedARun && std::chrono::steady_clock::now() - saving < RunSavedWithin) {
        Game read;
        run.playedARun = ReadSavedGame(saved, read) && read.HasRunState;
        run.ended = WaitFor(pid, std::chrono::milliseconds(20), run.status, &usage);
    }
    if (!run.ended) {
        kill(pid, SIGTERM);
        run.ended = WaitFor(pid, QuitWithin, run.status, &usage);
    }
    if (!run.ended) {
        kill(pid, SIGKILL);
        wait4(pid, &run.status, 0, &usage);
    }
    run.peakKiB = usage.ru_maxrss;
    std::ifstream errors(folder / "stderr.txt", std::ios::binary);
    run.log.assign(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>());
    return run;
}

TEST(MusicFolder, NoMusicFolderStopsTheGameFromStartingPlayingAndQuitting)
{
    long shippedPeakKiB = 0;
    for (const MusicFolderCase& c : Cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = MakeTemporaryHome();
        const GameRun run = RunGame(folder, c);
        std::error_code ignored;
        fs::remove_all(folder, ignored);

        std::printf("%-32s first frame after %6.0f ms, peak %6.1f MiB\n", c.name, run.firstFrameMs,
                    double(run.peakKiB) / 1024.0);
        EXPECT_GE(run.firstFrameMs, 0.0) << "no frame within " << FirstFrameWithin.count() << " ms\n" << run.log;
        EXPECT_TRUE(run.playedARun) << "no run was played and saved\n" << run.log;
        ASSERT_TRUE(run.ended) << "the game did not quit within " << QuitWithin.count() << " ms\n" << run.log;
        ASSERT_TRUE(WIFEXITED(run.status)) << run.log;
        EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.log;
        EXPECT_NE(run.log.find(c.logged), std::string::npos) << run.log;
        if (!c.damage) {
            shippedPeakKiB = run.peakKiB;
            EXPECT_EQ(run.log.find("Music pattern"), std::string::npos) << run.log;
        } else {
            EXPECT_LE(run.peakKiB, PeakMemoryTimesShipped * shippedPeakKiB);
        }
    }
}

} // namespace
