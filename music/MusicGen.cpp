// velmora-music: writes the game's music, Music/*.ogg and Music/MusicPatterns.ini, into a folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Compositions.h"
#include "Loudness.h"
#include "OggWriter.h"
#include "audio/MusicRoles.h"

namespace {

// Fine enough that the coding error on a loop's first and last frames, which a join steps over,
// stays far below the steps of the music itself: the notes sound up to the edge.
constexpr float VorbisQuality = 0.8f;
// Room left above the loudest sample for the encoder and a resampler on the way to the speakers.
constexpr double PeakCeilingDb = -1.0;

// Roles, fades and patterns as the game reads them; the chains come from the compositions.
bool WritePatternFile(const std::filesystem::path& path, const std::vector<PatternEntry>& patterns)
{
    std::ofstream out(path, std::ios::binary);
    out << "; Written by velmora-music from music/Compositions.cpp; edit the notes there.\r\n"
        << "[" << MusicSection << "]\r\n";
    for (const MusicRole& role : MusicRoles) {
        out << role.key << "=" << role.pattern << "\r\n";
    }
    out << FadeInKey << "=" << DefaultFadeInMs << "\r\n" << FadeOutKey << "=" << DefaultFadeOutMs << "\r\n";
    for (const PatternEntry& p : patterns) {
        out << "\r\n[" << PatternSectionPrefix << p.name << "]\r\nFileName=" << p.fileName
            << "\r\nNextPatternName=" << p.next << "\r\n";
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
    const std::filesystem::path patternFile = root / MusicPatternsFile;
    std::error_code error;
    std::filesystem::create_directories(patternFile.parent_path(), error);
    if (error) {
        std::fprintf(stderr, "velmora-music: cannot create %s\n", patternFile.parent_path().string().c_str());
        return 1;
    }
    const std::vector<PatternEntry> patterns = ComposedPatterns();
    for (const PatternEntry& p : patterns) {
        const std::string path = (root / p.fileName).string();
        const std::vector<float> samples = RenderPattern(p.compose());
        const LoopLevels levels = MeasureLoop(samples, Channels, SampleRate);
        if (levels.peakDb > PeakCeilingDb) {
            std::fprintf(stderr, "velmora-music: %s peaks at %.2f dB at the mix loudness; soften its loudest voice\n",
                         p.name.c_str(), levels.peakDb);
            return 1;
        }
        if (!WriteOggVorbis(path, samples, SampleRate, Channels, VorbisQuality)) {
            std::fprintf(stderr, "velmora-music: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    if (!WritePatternFile(patternFile, patterns)) {
        std::fprintf(stderr, "velmora-music: cannot write %s\n", MusicPatternsFile);
        return 1;
    }
    return 0;
}
