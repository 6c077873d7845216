// Music/MusicPatterns.ini: every message and fallback of the loader, over small documents.
#include <gtest/gtest.h>

#include <unistd.h>

#include "AudioTestSupport.h"
#include "persist/Storage.h"

namespace {

// One document and everything that loading it must leave in the audio state and the log. A row is
// compared as a whole, so a row about one rule also proves that the other fields stay untouched.
struct PatternCase {
    const char* name;
    std::string ini;
    // What LoadMusicPatterns must return. It is false only in the row where no section yields a
    // pattern, and that row still expects its role names and fades.
    bool loads;
    std::vector<std::pair<std::string, std::string>> patterns; // name, successor, in load order
    std::vector<std::string> roles;                             // menu, play, water, game over, invincible, dual
    // 350 and 1500 are the figures expected wherever a document gives no usable value. Values out
    // of range are pulled to the nearest bound instead: 9000 becomes 5000, and -4 becomes 0 for
    // the fade out.
    int32_t fadeInMs;
    int32_t fadeOutMs;
    // Expected log lines in order; "{base}" stands for the program folder. A line ending in "): "
    // is compared as a prefix (the SDL error follows).
    std::vector<std::string> log;
};

// The order matters twice: it is the order in which the tests list the six role fields of the
// audio state, and the order of the patterns in the built-in document, which is compared index by
// index.
const std::vector<std::string> BuiltInRoles = {"MENU", "GAMEPLAY", "WATER", "GAMEOVER", "INVINCIBILITY", "DUALWEAPON"};
// Points every role at G, so that a case logs no line about missing roles. A case that starts with
// this text must bring a loadable pattern G itself.
const std::string AllRolesG = "[Music]\nMenuPattern=G\nGameplayPattern=G\nWaterPattern=G\nGameOverPattern=G\n"
                              "InvincibilityPattern=G\nDualWeaponPattern=G\n";
const std::vector<std::string> RolesG(6, "G");

// The line logged when a role names a pattern that was not loaded. The old name may be empty:
// GameplayPattern= gives "missing pattern ''".
std::string Missing(const char* key, const char* old, const char* fallback)
{
    return std::string("Music pattern '") + key + "' points to missing pattern '" + old + "'; using '" + fallback +
           "' instead";
}

// The lines for a document that sets no role at all: the built-in names stay in force, none of
// them is among its patterns, and each is repaired in the order of BuiltInRoles.
std::vector<std::string> SixMissing(const char* fallback)
{
    return {Missing("MenuPattern", "MENU", fallback),
            Missing("GameplayPattern", "GAMEPLAY", fallback),
            Missing("WaterPattern", "WATER", fallback),
            Missing("GameOverPattern", "GAMEOVER", fallback),
            Missing("InvincibilityPattern", "INVINCIBILITY", fallback),
            Missing("DualWeaponPattern", "DUALWEAPON", fallback)};
}

// A complete document that loads without a message. Cases append sections to it, even a second
// [Music], whose fades must count while the roles set in the first one stay.
const std::string G = AllRolesG + "[Pattern.G]\nFileName=Music/Gameplay.ogg\n";

// In RolesFallBackInTheirOrder the patterns A and B load. Nope and the empty name are missing and
// become A, WaterPattern=B exists and logs nothing, and the three roles not mentioned keep
// GAMEOVER, INVINCIBILITY and DUALWEAPON until these too become A. That makes five lines and the
// roles A, A, B, A, A, A.
const PatternCase Cases[] = {
    {"OnePatternTakesEveryRole", "[Pattern.Solo]\nFileName=Music/Gameplay.ogg\n", true, {{"Solo", "Solo"}},
     std::vector<std::string>(6, "Solo"), 350, 1500, SixMissing("Solo")},
    {"RolesFallBackInTheirOrder",
     "[Music]\nMenuPattern=Nope\nGameplayPattern=\nWaterPattern=B\n[Pattern.A]\nFileName=Music/Water.ogg\n"
     "[Pattern.B]\nFileName=Music/WaterB.ogg\n",
     true, {{"A", "A"}, {"B", "B"}}, {"A", "A", "B", "A", "A", "A"}, 350, 1500,
     {Missing("MenuPattern", "Nope", "A"), Missing("GameplayPattern", "", "A"),
      Missing("GameOverPattern", "GAMEOVER", "A"), Missing("InvincibilityPattern", "INVINCIBILITY", "A"),
      Missing("DualWeaponPattern", "DUALWEAPON", "A")}},
    {"PrefixIsMatchedWithItsCase",
     (AllRolesG + "[pattern.X]\nFileName=Music/Water.ogg\n[Pattern.G]\nFileName=Music/Water.ogg\n"), true,
     {{"G", "G"}}, RolesG, 350, 1500, {}},
    {"EmptyNameDisabledAndNoFileSkipQuietly",
     (AllRolesG + "[Pattern.A]\nPatternName=\nFileName=Music/Water.ogg\n[Pattern.B]\nEnabled=off\n"
                  "FileName=Music/Water.ogg\n[Pattern.C]\nFileName=\n[Pattern.G]\nFileName=Music/Water.ogg\n")
         ,
     true, {{"G", "G"}}, RolesG, 350, 1500, {}},
    {"DisabledDuplicateStillReportsTheDuplicate",
     (G + "[Pattern.Again]\nPatternName=G\nEnabled=0\nFileName=Music/Water.ogg\n"), true, {{"G", "G"}},
     RolesG, 350, 1500, {"Duplicate music pattern name 'G' in section 'Pattern.Again'; ignoring duplicate"}},
    {"NameFreedByAFailedLoadIsNoDuplicate",
     (AllRolesG + "[Pattern.G]\nFileName=Music/NotThere.ogg\n[Pattern.Second]\nPatternName=G\n"
                  "FileName=Music/Water.ogg\n")
         ,
     true, {{"G", "G"}}, RolesG, 350, 1500,
     {"MIX_LoadAudio failed for pattern 'G' (configured='Music/NotThere.ogg', resolved='{base}Music/NotThere.ogg'): "}},
    {"UnsafeFileNamesAreRefused",
     (G + "[Pattern.A]\nFileName=/etc/passwd\n[Pattern.B]\nFileName=C:/x.ogg\n[Pattern.C]\nFileName=../x.ogg\n"
          "[Pattern.D]\nFileName=Music/../../x.ogg\n")
         ,
     true, {{"G", "G"}}, RolesG, 350, 1500,
     {"Music pattern 'A' has unsafe FileName '/etc/passwd'; skipping",
      "Music pattern 'B' has unsafe FileName 'C:/x.ogg'; skipping",
      "Music pattern 'C' has unsafe FileName '../x.ogg'; skipping",
      "Music pattern 'D' has unsafe FileName 'Music/../../x.ogg'; skipping"}},
    {"QuotedFileNameKeepsItsBlanks", (G + "[Pattern.A]\nFileName=\"Music/No Such.ogg\"\n"), true,
     {{"G", "G"}}, RolesG, 350, 1500,
     {"MIX_LoadAudio failed for pattern 'A' (configured='Music/No Such.ogg', resolved='{base}Music/No Such.ogg'): "}},
    {"FolderForAFileIsRefusedBeforeItIsOpened", (G + "[Pattern.A]\nFileName=Music\n"), true, {{"G", "G"}}, RolesG,
     350, 1500, {"Music pattern 'A' has FileName 'Music' that is not a regular file; skipping"}},
    {"FadesAreClamped", (G + "[Music]\nFadeInMs=9000\nFadeOutMs=-4\n"), true, {{"G", "G"}}, RolesG, 5000, 0,
     {}},
    {"FadesThatAreNoWholeNumberStay", (G + "[Music]\nFadeInMs=1.5\nFadeOutMs=abc\n"), true, {{"G", "G"}},
     RolesG, 350, 1500, {}},
    {"MissingSuccessorLoopsIntoItself",
     (AllRolesG + "[Pattern.G]\nFileName=Music/Water.ogg\nNextPatternName=Gone\n[Pattern.H]\n"
                  "FileName=Music/Water.ogg\nNextPatternName=\n")
         ,
     true, {{"G", "G"}, {"H", "H"}}, RolesG, 350, 1500,
     {"Music pattern 'G' has missing NextPatternName 'Gone'; using self loop",
      "Music pattern 'H' has missing NextPatternName ''; using self loop"}},
    {"TwoPatternsNamingEachOtherStayAChain",
     (AllRolesG + "[Pattern.G]\nFileName=Music/Gameplay.ogg\nNextPatternName=G2\n[Pattern.G2]\n"
                  "FileName=Music/GameplayB.ogg\nNextPatternName=G\n")
         ,
     true, {{"G", "G2"}, {"G2", "G"}}, RolesG, 350, 1500, {}},
    {"NoUsablePatternLoadsNothing",
     "FadeInMs=10\n[Music]\nMenuPattern=M\nFadeInMs=20\n[Pattern.A]\nEnabled=no\nFileName=Music/Water.ogg\n", false,
     {}, {"M", "GAMEPLAY", "WATER", "GAMEOVER", "INVINCIBILITY", "DUALWEAPON"}, 20, 1500, {}},
};

// GoogleTest finds this overload by the argument's type and prints the case's name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const PatternCase& c, std::ostream* out)
{
    *out << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one that StartedAudio already has.
class MusicPatternFile : public StartedAudio, public testing::WithParamInterface<PatternCase> {
protected:
    // The base part must still run, since this override replaces it. The error code keeps remove
    // from throwing.
    void TearDown() override
    {
        StartedAudio::TearDown();
        std::error_code ignored;
        std::filesystem::remove(file_, ignored);
    }
    // Goes through a real file, so that the parser and the size limit of the loader's usual input
    // take part. TearDown removes the file by the path kept in file_.
    qorINI::qorINIStream Document(const std::string& text)
    {
        // The process id keeps test processes that run at the same time from writing over each
        // other's document.
        file_ = std::filesystem::temp_directory_path() / ("patterns-" + std::to_string(getpid()) + ".ini");
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the file is read back.
        std::ofstream(file_, std::ios::binary) << text;
        qorINI::qorINIStream document;
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns one.
        EXPECT_TRUE(LoadLocalIniFile(file_.string(), document, IniFileMaxBytes));
        return document;
    }
    std::filesystem::path file_;
};

TEST_P(MusicPatternFile, LoadsAndRepairs)
{
    const PatternCase& c = GetParam();
    // Read before the log is captured, so that the lines compared below come from the loader
    // alone.
    const qorINI::qorINIStream document = Document(c.ini);
    // What the runtime held before must not leak into the result.
    audio.musicPlayer.currentName = "old";
    CapturedLog log;
    // Not fatal: the row that loads nothing goes on to check its roles, its fades and the cleared
    // current name.
    EXPECT_EQ(LoadMusicPatterns(document, audio), c.loads);

    std::vector<std::pair<std::string, std::string>> loaded;
    for (const MusicPattern& p : audio.musicPlayer.patterns) {
        loaded.emplace_back(p.PatternName, p.NextPatternName);
        EXPECT_NE(p.audio, nullptr);
        // rfind from position 0 can match only at the start, so this is a prefix test: every path
        // must lie under the program folder.
        EXPECT_EQ(p.resolvedPath.rfind(ProgramFolder().string(), 0), 0u) << p.resolvedPath;
    }
    // Comparing whole vectors checks count, order and repaired successors at once.
    EXPECT_EQ(loaded, c.patterns);
    EXPECT_EQ((std::vector<std::string>{audio.MenuPattern, audio.GameplayPattern, audio.WaterPattern,
                                        audio.GameOverPattern, audio.InvincibilityPattern, audio.DualWeaponPattern}),
              c.roles);
    EXPECT_EQ(audio.FadeInMs, c.fadeInMs);
    EXPECT_EQ(audio.FadeOutMs, c.fadeOutMs);
    EXPECT_TRUE(audio.musicPlayer.currentName.empty());

    // Fatal, because the loop below uses the indices of c.log on log.lines.
    ASSERT_EQ(log.lines.size(), c.log.size()) << testing::PrintToString(log.lines);
    for (size_t i = 0; i < c.log.size(); ++i) {
        std::string expected = c.log[i];
        const size_t at = expected.find("{base}");
        if (at != std::string::npos) {
            // 6 is the length of "{base}". The expected texts put no separator after it, so the
            // folder's string has to end in one.
            expected.replace(at, 6, ProgramFolder().string());
        }
        // The size check comes first: for a text shorter than three characters size() - 3 would
        // wrap around and compare would throw.
        if (expected.size() > 3 && expected.compare(expected.size() - 3, 3, "): ") == 0) {
            EXPECT_EQ(log.lines[i].rfind(expected, 0), 0u) << log.lines[i];
        } else {
            EXPECT_EQ(log.lines[i], expected);
        }
    }
}

// The case name becomes part of the test name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, MusicPatternFile, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<PatternCase>& info) { return info.param.name; });

// Borrows Document and TearDown for plain TEST_F tests. These have no parameter, so they must not
// call GetParam.
class MusicPatternLimits : public MusicPatternFile {};

TEST_F(MusicPatternLimits, SectionsBeyondTheLimitAreIgnoredWithOneLine)
{
    std::string ini = AllRolesG;
    // Section 0 is G, which the roles need, and section i is P followed by i. The last one kept is
    // therefore P(limit - 1), and the first one ignored is P(limit).
    for (int i = 0; i < MusicPatternSectionsMax + 40; ++i) {
        ini += "[Pattern." + std::string(i == 0 ? "G" : "P" + std::to_string(i)) + "]\nFileName=Music/Water.ogg\n";
    }
    CapturedLog log;
    ASSERT_TRUE(LoadMusicPatterns(Document(ini), audio));
    EXPECT_EQ(audio.musicPlayer.patterns.size(), size_t(MusicPatternSectionsMax));
    EXPECT_EQ(audio.musicPlayer.patterns.back().PatternName, "P" + std::to_string(MusicPatternSectionsMax - 1));
    ASSERT_EQ(log.lines.size(), 1u) << testing::PrintToString(log.lines);
    EXPECT_EQ(log.lines[0], "Music pattern config has more than " + std::to_string(MusicPatternSectionsMax) +
                                " pattern sections; ignoring 'Pattern.P" + std::to_string(MusicPatternSectionsMax) +
                                "' and every one after it");
}

TEST_F(MusicPatternLimits, FilesWithMoreChannelsThanAStreamPlaysAreRefusedWithOneLine)
{
    // Beside the program, where the loader looks; named for this process, removed at the end.
    const std::string tag = std::to_string(getpid());
    const std::string eight = "Music/Channels8-" + tag + ".ogg";
    const std::string nine = "Music/Channels9-" + tag + ".ogg";
    ASSERT_TRUE(WriteToneOgg(ProgramFolder() / eight, MusicFileMaxChannels));
    ASSERT_TRUE(WriteToneOgg(ProgramFolder() / nine, MusicFileMaxChannels + 1));
    CapturedLog log;
    // The result is kept and asserted only after both files are removed; a fatal assertion here
    // would leave them beside the program.
    const bool loaded = LoadMusicPatterns(
        Document(AllRolesG + "[Pattern.G]\nFileName=" + eight + "\n[Pattern.Nine]\nFileName=" + nine + "\n"), audio);
    // Has to be opened now, as the file is deleted just below.
    MIX_Audio* tooMany = MIX_LoadAudio(audio.mixer, (ProgramFolder() / nine).string().c_str(), false);
    std::error_code ignored;
    std::filesystem::remove(ProgramFolder() / eight, ignored);
    std::filesystem::remove(ProgramFolder() / nine, ignored);

    ASSERT_TRUE(loaded);
    ASSERT_EQ(audio.musicPlayer.patterns.size(), 1u);
    EXPECT_EQ(log.lines, std::vector<std::string>{"Music pattern 'Nine' has FileName '" + nine + "' with " +
                                                  std::to_string(MusicFileMaxChannels + 1) +
                                                  " channels, more than the " +
                                                  std::to_string(MusicFileMaxChannels) + " a stream plays; skipping"});
    // Loading alone would not prove that the limit itself is allowed, so the file with exactly
    // that many channels must also start.
    EXPECT_TRUE(audio.musicPlayer.PlayMusicPattern(&audio.musicPlayer.patterns[0], 0)) << SDL_GetError();
    // The bound is the mixer's own: a file with one channel more opens, but no track takes it.
    ASSERT_NE(tooMany, nullptr) << SDL_GetError();
    MIX_Track* track = MIX_CreateTrack(audio.mixer);
    ASSERT_NE(track, nullptr) << SDL_GetError();
    // Not fatal, so that the track and the audio are still released.
    EXPECT_FALSE(MIX_SetTrackAudio(track, tooMany));
    MIX_DestroyTrack(track);
    MIX_DestroyAudio(tooMany);
}

class ShippedMusic : public StartedAudio {};

TEST_F(ShippedMusic, ShippedFileChainsEveryRoleToItsVariation)
{
    // InitAudio read Music/MusicPatterns.ini beside the program.
    const MusicPlayer& player = audio.musicPlayer;
    // Five roles with one variation each, and GAMEOVER alone: 5 * 2 + 1 = 11.
    ASSERT_EQ(player.patterns.size(), 11u);
    EXPECT_EQ((std::vector<std::string>{audio.MenuPattern, audio.GameplayPattern, audio.WaterPattern,
                                        audio.GameOverPattern, audio.InvincibilityPattern, audio.DualWeaponPattern}),
              BuiltInRoles);
    for (const std::string& role : BuiltInRoles) {
        const MusicPattern* pattern = player.FindPattern(role);
        ASSERT_NE(pattern, nullptr) << role;
        // The one role without a variation: it must name itself.
        if (role == "GAMEOVER") {
            EXPECT_EQ(pattern->NextPatternName, role);
            continue;
        }
        const MusicPattern* next = player.FindPattern(pattern->NextPatternName);
        ASSERT_NE(next, nullptr) << role;
        // Rules out a self loop, which the next check would otherwise accept.
        EXPECT_NE(next->PatternName, role);
        EXPECT_EQ(next->NextPatternName, role) << "the variation leads back";
    }
    EXPECT_EQ(audio.FadeInMs, 350);
    EXPECT_EQ(audio.FadeOutMs, 1500);
}

TEST_F(ShippedMusic, BuiltInDocumentLoadsSixSelfLoopsOnTheShippedFiles)
{
    qorINI::qorINIStream document;
    BuildDefaultMusicPatterns(document);
    EXPECT_EQ(document.GetValue("Pattern.MENU", "FileName", ""), "Music/MenuCredits.ogg");
    CapturedLog log;
    ASSERT_TRUE(LoadMusicPatterns(document, audio));
    EXPECT_TRUE(log.lines.empty()) << testing::PrintToString(log.lines);
    // InitAudio had already loaded the 11 shipped patterns, so six also shows that a load replaces
    // the earlier set instead of adding to it.
    ASSERT_EQ(audio.musicPlayer.patterns.size(), 6u);
    for (size_t i = 0; i < BuiltInRoles.size(); ++i) {
        const MusicPattern& p = audio.musicPlayer.patterns[i];
        EXPECT_EQ(p.PatternName, BuiltInRoles[i]);
        EXPECT_EQ(p.NextPatternName, BuiltInRoles[i]);
    }
}

// Every file that the built-in set or the shipped pattern file names, as the game asks for it.
std::vector<std::string> NamedMusicFiles(const qorINI::qorINIStream& document)
{
    // A section without a FileName yields an empty string, which later resolves to the folder
    // itself and fails the check for a regular file. Names used more than once are kept, so the
    // count equals the number of pattern sections.
    std::vector<std::string> files;
    for (const qorINI::qorINISection& section : document.sections) {
        if (section.name.rfind("Pattern.", 0) == 0) {
            files.push_back(document.GetValue(section.name, "FileName", ""));
        }
    }
    return files;
}

TEST_F(ShippedMusic, EveryFileTheGameAsksForIsBuiltBesideTheGameAndItsTests)
{
    qorINI::qorINIStream builtIn;
    BuildDefaultMusicPatterns(builtIn);
    qorINI::qorINIStream shipped;
    ASSERT_TRUE(LoadTitleStorageIni("Music/MusicPatterns.ini", shipped));
    std::vector<std::string> files = NamedMusicFiles(builtIn);
    // The counts matter: with an empty list the loops below would pass without checking a file.
    EXPECT_EQ(files.size(), BuiltInRoles.size());
    const std::vector<std::string> shippedFiles = NamedMusicFiles(shipped);
    EXPECT_EQ(shippedFiles.size(), 11u);
    files.insert(files.end(), shippedFiles.begin(), shippedFiles.end());
    const std::filesystem::path gameFolder = std::filesystem::path(VQ_GAME_EXECUTABLE).parent_path();
    // 6 + 11 names in two folders make 34 checks; a file named by both sets is simply checked
    // twice.
    for (const std::filesystem::path& folder : {ProgramFolder(), gameFolder}) {
        for (const std::string& file : files) {
            const std::filesystem::path path = folder / file;
            SCOPED_TRACE(path.string());
            ASSERT_TRUE(std::filesystem::is_regular_file(path));
            MIX_Audio* music = MIX_LoadAudio(audio.mixer, path.string().c_str(), false);
            ASSERT_NE(music, nullptr) << SDL_GetError();
            // The mixer reports an unknown or endless length as a negative number, so this refuses
            // those as well as an empty file.
            EXPECT_GT(MIX_GetAudioDuration(music), 0);
            MIX_DestroyAudio(music);
        }
    }
}

} // namespace
