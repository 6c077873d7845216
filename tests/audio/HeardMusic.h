#pragma once
// Music as a disk recording must hold it: the first channel in 16 bits, the shipped patterns at the
// music gain, and the joins between their audible ends.
#include <SDL3/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AudioTestSupport.h"

inline constexpr int16_t SilentBelow = 16;  // about -66 dBFS
inline constexpr size_t SignatureFrames = 64;
inline constexpr int SignatureToleranceLsb = 4; // rounding to 16 bits, and 32767 against 32768

// A pattern of interleaved stereo float samples at the rate given; its audio is null on failure.
inline MusicPattern RawStereoPattern(MIX_Mixer* mixer, const std::string& name, const std::string& next,
                                     const std::vector<float>& samples, int freq)
{
    const SDL_AudioSpec raw{SDL_AUDIO_F32, 2, freq};
    MusicPattern pattern;
    pattern.PatternName = name;
    pattern.NextPatternName = next;
    pattern.audio = MIX_LoadRawAudio(mixer, samples.data(), samples.size() * sizeof(float), &raw);
    return pattern;
}

inline bool Silent(int16_t sample)
{
    return std::abs(int(sample)) < SilentBelow;
}

// A pattern's file as the recording must hold it at the music gain: the first channel in 16 bits,
// with the silent frames at its two ends.
struct HeardPattern {
    std::string name;
    std::vector<int16_t> left;
    size_t head = 0;
    size_t tail = 0;
};

inline HeardPattern Hear(const MusicPattern& pattern, float gain)
{
    HeardPattern heard{pattern.PatternName, {}, 0, 0};
    const std::vector<float> s = DecodeShippedFile(pattern.resolvedPath);
    for (size_t f = 0; f < s.size() / 2; ++f) {
        heard.left.push_back(int16_t(std::lround(std::clamp(s[f * 2] * gain, -1.0f, 1.0f) * 32767.0f)));
    }
    SilentEnds(heard.left.size(), [&](size_t f) { return Silent(heard.left[f]); }, heard.head, heard.tail);
    return heard;
}

// Whether the recording at `at` holds `length` frames of the pattern from `from` on.
inline bool Holds(const std::vector<int16_t>& recording, size_t at, const HeardPattern& pattern, size_t from, size_t length)
{
    if (at + length > recording.size() || from + length > pattern.left.size()) {
        return false;
    }
    for (size_t k = 0; k < length; ++k) {
        if (std::abs(int(recording[at + k]) - int(pattern.left[from + k])) > SignatureToleranceLsb) {
            return false;
        }
    }
    return true;
}

// A join found in the recording: a pattern's audible end, silence, and a pattern's audible start.
struct HeardJoin {
    std::string from;
    std::string to;
    size_t at = 0;      // the first frame of the silence between them
    size_t silence = 0; // frames
    size_t expected = 0; // what the two files hold at their ends
};

// Every place where a pattern's first audible frames follow, after silence or none, the last
// audible frames of a pattern.
inline std::vector<HeardJoin> FindJoins(const std::vector<int16_t>& recording, const std::vector<HeardPattern>& patterns)
{
    std::vector<HeardJoin> joins;
    for (size_t p = 1; p < recording.size(); ++p) {
        for (const HeardPattern& to : patterns) {
            if (!Holds(recording, p, to, to.head, SignatureFrames)) {
                continue;
            }
            size_t q = p;
            while (q > 0 && Silent(recording[q - 1])) {
                --q;
            }
            for (const HeardPattern& from : patterns) {
                const size_t audibleEnd = from.left.size() - from.tail;
                if (q >= SignatureFrames && audibleEnd >= SignatureFrames &&
                    Holds(recording, q - SignatureFrames, from, audibleEnd - SignatureFrames, SignatureFrames)) {
                    joins.push_back(HeardJoin{from.name, to.name, q, p - q, from.tail + to.head});
                    break;
                }
            }
        }
    }
    return joins;
}

// The first channel of a recording of 16-bit stereo frames.
inline std::vector<int16_t> RecordedLeft(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> left(bytes.size() / 4);
    for (size_t f = 0; f < left.size(); ++f) {
        std::memcpy(&left[f], bytes.data() + f * 4, 2);
    }
    return left;
}
