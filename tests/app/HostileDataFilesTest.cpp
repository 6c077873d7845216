// The built game against hostile files beside it or in the user's folder: whatever a file holds,
// the first frame comes within 2 s, memory stays within a small multiple of a normal start,
// NEW GAME plays and the game quits with exit code 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <signal.h>
#include <sys/wait.h>

#include "app/ChildProcess.h"
#include "app/Game.h"
#include "persist/SaveState.h"
#include "persist/Storage.h"
#include "support/Headless.h"
#include "support/OptionsFiles.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The bound holds for the optimised game; unoptimised and under the sanitizers the reader takes
// several times as long.
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
constexpr auto FirstFrameWithin = 10s;
#else
constexpr auto FirstFrameWithin = 2s;
#endif
// A slower first frame is still waited for, so that the failure tells how slow it was.
constexpr auto FirstFrameWaitedFor = 30s;
// Peak memory of a start against a normal one.
constexpr long MemoryMultiple = 2;
// After the first frame the scripted player picks NEW GAME; the run is saved as it plays.
constexpr auto RunSavedWithin = 10s;
// The music fades out for 1.5 s before the program ends.
constexpr auto QuitWithin = 6s;

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The child's peak resident memory so far (VmHWM), 0 once it has ended. The child's ru_maxrss is
// no use here: a child started by posix_spawn starts out with this process's peak as its own.
long PeakResidentKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

const fs::path& GameFolder()
{
    static const fs::path folder = fs::path(VQ_GAME_EXECUTABLE).parent_path();
    return folder;
}

enum class Place { BesideTheGame, UserFolder };

struct PlantedFile {
    Place place;
    std::string path; // relative to the game's folder or the user storage
    std::string bytes;
};

// The text with every line end the given byte, then that byte up to the largest INI file the game
// reads: a million lines at the size cap.
std::string FilledWithLineEnds(const std::string& text, char lineEnd)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        out += text[i] == '\n' || text[i] == '\r' ? lineEnd : text[i];
    }
    out.resize(size_t(IniFileMaxBytes), lineEnd);
    return out;
}

std::string WithLoneCarriageReturns(const std::string& text) { return FilledWithLineEnds(text, '\r'); }

// The shipped catalog with the title menu's first entry overridden by a text that fills the file.
std::string WithLongNewGameText(const std::string& catalog)
{
    std::string out = catalog + "\n[MainMenu]\nMainMenu.NewGame = \"";
    const std::string close = "\"\n";
    out.append(size_t(IniFileMaxBytes) - out.size() - close.size(), 'W');
    return out + close;
}

std::string Shipped(const std::string& relativePath) { return ReadAll(GameFolder() / relativePath); }

std::string OptionsInLanguage(const std::string& language)
{
    std::string text = DefaultOptionsFile();
    const std::string english = "Language=\"en\"";
    text.replace(text.find(english), english.size(), "Language=\"" + language + "\"");
    return text;
}

PlantedFile GermanOptions() { return {Place::UserFolder, "Config.ini", OptionsInLanguage("de")}; }

// What a start may take: a small multiple of a normal start, or, for a file of a million lines,
// of a start with as many line feeds in Config.ini (the reader keeps every empty line).
enum class Reference { NormalStart, LineFeedFile };

struct HostileCase {
    const char* name;
    std::vector<PlantedFile> files;
    Reference memory = Reference::NormalStart;
    const char* loggedOnce = nullptr; // a text that the log holds exactly once
};

constexpr const char* LongTextIgnored = "1 text(s) longer than";

PlantedFile Beside(const std::string& path, std::string bytes)
{
    return {Place::BesideTheGame, path, std::move(bytes)};
}

std::vector<HostileCase> HostileCases()
{
    const Reference normal = Reference::NormalStart;
    const Reference lines = Reference::LineFeedFile;
    const std::string en = "Localization/En.ini";
    const std::string de = "Localization/De.ini";
    const std::string languages = "Localization/Languages.ini";
    const std::string patterns = "Music/MusicPatterns.ini";
    return {
        {"LongCatalogTextInEnglish", {Beside(en, WithLongNewGameText(Shipped(en)))}, normal, LongTextIgnored},
        {"LongCatalogTextInGerman", {GermanOptions(), Beside(de, WithLongNewGameText(Shipped(de)))}, normal,
         LongTextIgnored},
        {"LoneCarriageReturnsInConfig",
         {{Place::UserFolder, "Config.ini", WithLoneCarriageReturns(DefaultOptionsFile())}},
         lines},
        {"LoneCarriageReturnsInLanguageList", {Beside(languages, WithLoneCarriageReturns(Shipped(languages)))}, lines},
        {"LoneCarriageReturnsInEnglishCatalog", {Beside(en, WithLoneCarriageReturns(Shipped(en)))}, lines},
        {"LoneCarriageReturnsInGermanCatalog", {GermanOptions(), Beside(de, WithLoneCarriageReturns(Shipped(de)))},
         lines},
        {"LoneCarriageReturnsInMusicPatterns", {Beside(patterns, WithLoneCarriageReturns(Shipped(patterns)))}, lines},
    };
}

// What one start of the game showed.
struct StartFigures {
    bool started = false;
    double firstFrameSeconds = -1; // from the start of the process; -1 when no frame came
    bool runSaved = false;
    bool ended = false;
    int status = -1;
    long peakKilobytes = 0;
    std::string log; // standard error
};

class HostileDataFiles : public testing::Test {
protected:
    void SetUp() override
    {
        scratch = MakeTemporaryHome();
        stored = PrefFilePath(SaveFileName);
        ASSERT_FALSE(stored.empty());
    }
    void TearDown() override
    {
        ClearUserFolder();
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    }

    void ClearUserFolder()
    {
        RemoveOptionsFiles();
        std::error_code ignored;
        for (const char* suffix : {"", ".new", ".bak"}) {
            fs::remove(stored.string() + suffix, ignored);
        }
    }

    // A copy of the game with its data in a fresh folder, the planted files over it, a user folder
    // holding only the planted files; then one start, NEW GAME, and a quit.
    StartFigures Start(const std::vector<PlantedFile>& files)
    {
        const fs::path folder = scratch / ("start" + std::to_string(++starts));
        fs::create_directories(folder);
        const fs::path executable = folder / fs::path(VQ_GAME_EXECUTABLE).filename();
        fs::copy_file(VQ_GAME_EXECUTABLE, executable);
        for (const char* data : {"Localization", "Music"}) {
            fs::copy(GameFolder() / data, folder / data, fs::copy_options::recursive);
        }
        ClearUserFolder();
        for (const PlantedFile& file : files) {
            if (file.place == Place::UserFolder) {
                PlantStoredFile(file.path, file.bytes);
            } else {
                std::ofstream(folder / file.path, std::ios::binary | std::ios::trunc) << file.bytes;
            }
        }

        const fs::path output = folder / "stderr.txt";
        std::vector<std::string> environment = ChildEnvironment(VQ_SCRIPTED_PLAYER_LIBRARY);

        StartFigures figures;
        const auto spawned = std::chrono::steady_clock::now();
        const pid_t pid = SpawnChild(executable.string(), environment, output.string());
        if (pid <= 0) {
            return figures;
        }
        figures.started = true;
        // Watches the child until it ends, the condition holds or the time is up.
        const auto watch = [&](std::chrono::milliseconds timeout, const auto& done) {
            const auto deadline = std::chrono::steady_clock::now() + timeout;
            while (!figures.ended && !done() && std::chrono::steady_clock::now() < deadline) {
                figures.peakKilobytes = std::max(figures.peakKilobytes, PeakResidentKilobytes(pid));
                figures.ended = waitpid(pid, &figures.status, WNOHANG) == pid;
                std::this_thread::sleep_for(5ms);
            }
        };
        // Without a save file the first frame writes one.
        watch(FirstFrameWaitedFor, [&] { return fs::exists(stored); });
        if (fs::exists(stored)) {
            figures.firstFrameSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - spawned).count();
            watch(RunSavedWithin, [&] {
                Game read;
                return (figures.runSaved = ReadSavedGame(stored, read) && read.HasRunState);
            });
        }
        if (!figures.ended) {
            kill(pid, SIGTERM);
            watch(QuitWithin, [] { return false; });
        }
        if (!figures.ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &figures.status, 0);
        }
        figures.log = ReadAll(output);
        return figures;
    }

    fs::path scratch;
    fs::path stored;
    int starts = 0;
};

int Occurrences(const std::string& log, const std::string& text)
{
    int count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) {
        ++count;
    }
    return count;
}

void ExpectAGoodStart(const StartFigures& figures, long referencePeakKilobytes)
{
    ASSERT_TRUE(figures.started);
    EXPECT_GE(figures.firstFrameSeconds, 0) << "no frame at all\n" << figures.log;
    EXPECT_LE(figures.firstFrameSeconds, std::chrono::duration<double>(FirstFrameWithin).count());
    EXPECT_TRUE(figures.runSaved) << "NEW GAME plays and saves its run\n" << figures.log;
    EXPECT_TRUE(figures.ended) << "quits on SIGTERM";
    EXPECT_TRUE(WIFEXITED(figures.status)) << "status " << figures.status << "\n" << figures.log;
    EXPECT_EQ(WEXITSTATUS(figures.status), 0) << figures.log;
    EXPECT_GT(figures.peakKilobytes, 0);
    EXPECT_LE(figures.peakKilobytes, MemoryMultiple * referencePeakKilobytes);
}

void PrintFigures(const char* name, const StartFigures& figures)
{
    std::printf("%-40s first frame %6.3f s, peak %7ld KiB\n", name, figures.firstFrameSeconds, figures.peakKilobytes);
}

TEST_F(HostileDataFiles, EveryFileStartsPlaysAndQuitsLikeANormalStart)
{
    const StartFigures normal = Start({});
    PrintFigures("NormalStart", normal);
    ExpectAGoodStart(normal, normal.peakKilobytes);
    const StartFigures lineFeeds =
        Start({{Place::UserFolder, "Config.ini", FilledWithLineEnds(DefaultOptionsFile(), '\n')}});
    PrintFigures("LineFeedsInConfig", lineFeeds);
    ExpectAGoodStart(lineFeeds, lineFeeds.peakKilobytes);

    for (const HostileCase& hostile : HostileCases()) {
        SCOPED_TRACE(hostile.name);
        const StartFigures figures = Start(hostile.files);
        PrintFigures(hostile.name, figures);
        ExpectAGoodStart(figures, hostile.memory == Reference::NormalStart ? normal.peakKilobytes
                                                                          : lineFeeds.peakKilobytes);
        if (hostile.loggedOnce) {
            EXPECT_EQ(Occurrences(figures.log, hostile.loggedOnce), 1) << figures.log;
        }
    }
}

} // namespace
