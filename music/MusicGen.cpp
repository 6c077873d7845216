// velmora-music: writes the game's music, Music/*.ogg and Music/MusicPatterns.ini, into a folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Compositions.h"
#include "OggWriter.h"

namespace {

constexpr float VorbisQuality = 0.4f;

// Roles, fades and patterns as the game reads them; the chains come from the table.
bool WritePatternFile(const std::filesystem::path& path)
{
    std::ofstream out(path, std::ios::binary);
    out << "; Written by velmora-music from music/Compositions.cpp; edit the notes there.\r\n"
           "[Music]\r\n"
           "MenuPattern=MENU\r\n"
           "GameplayPattern=GAMEPLAY\r\n"
           "WaterPattern=WATER\r\n"
           "GameOverPattern=GAMEOVER\r\n"
           "InvincibilityPattern=INVINCIBILITY\r\n"
           "DualWeaponPattern=DUALWEAPON\r\n"
           "FadeInMs=350\r\n"
           "FadeOutMs=1500\r\n";
    for (int i = 0; i < PatternCount; ++i) {
        const PatternEntry& p = Patterns[i];
        out << "\r\n[Pattern." << p.name << "]\r\nFileName=" << p.fileName << "\r\nNextPatternName=" << p.next
            << "\r\n";
    }
    return bool(out.flush());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora-music OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    std::error_code error;
    std::filesystem::create_directories(root / "Music", error);
    if (error) {
        std::fprintf(stderr, "velmora-music: cannot create %s\n", (root / "Music").string().c_str());
        return 1;
    }
    for (int i = 0; i < PatternCount; ++i) {
        const PatternEntry& p = Patterns[i];
        const std::string path = (root / p.fileName).string();
        if (!WriteOggVorbis(path, RenderPattern(p.compose()), SampleRate, Channels, VorbisQuality)) {
            std::fprintf(stderr, "velmora-music: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    if (!WritePatternFile(root / "Music" / "MusicPatterns.ini")) {
        std::fprintf(stderr, "velmora-music: cannot write MusicPatterns.ini\n");
        return 1;
    }
    return 0;
}
