#include "audio/MusicPatterns.h"

#include <SDL3/SDL.h>

#include <algorithm>

#include "audio/AudioRuntime.h"
#include "audio/MusicRoles.h"
#include "persist/IniValues.h"
#include "persist/Storage.h"

namespace {

constexpr int32_t FadeMaxMs = 5000;

void ReadFade(const qorINI::qorINIStream& document, const char* key, int32_t& field)
{
    int32_t value = 0;
    if (ParseInt(document.GetValue(MusicSection, key, std::to_string(field)), value)) {
        field = std::clamp(value, 0, FadeMaxMs);
    }
}

// Folder of the program joined with the relative file; empty for an unsafe file or no folder.
std::string ResolvePatternPath(const std::string& file)
{
    const char* base = SDL_GetBasePath();
    if (!IsSafeRelativePath(file) || !base || !*base) {
        return {};
    }
    std::string path = base;
    if (path.back() != '/' && path.back() != '\\') {
        path += '/';
    }
    return path + file;
}

// The pattern's audio, or null (logged) for a file that is no regular file, is too
// large, cannot be read as audio, has more channels than the mixer plays or holds no frame of it.
// bytesLeft is what the files loaded so far left of the budget of all music files (each is kept
// whole in memory).
MIX_Audio* LoadPatternAudio(MIX_Mixer* mixer, const MusicPattern& pattern, const std::string& file,
                            uint64_t& bytesLeft)
{
    const char* name = pattern.PatternName.c_str();
    SDL_PathInfo info{};
    // Looked at before it is opened: opening a FIFO waits for a writer for ever. A missing file is
    // left to the load, which names it.
    if (SDL_GetPathInfo(pattern.resolvedPath.c_str(), &info)) {
        if (info.type != SDL_PATHTYPE_FILE) {
            SDL_Log("Music pattern '%s' has FileName '%s' that is not a regular file; skipping", name, file.c_str());
            return nullptr;
        }
        if (info.size > MusicFileMaxBytes) {
            SDL_Log("Music pattern '%s' has FileName '%s' larger than %llu bytes; skipping", name, file.c_str(),
                    static_cast<unsigned long long>(MusicFileMaxBytes));
            return nullptr;
        }
        if (info.size > bytesLeft) {
            SDL_Log("Music pattern '%s' has FileName '%s' beyond the %llu bytes of all music files; skipping", name,
                    file.c_str(), static_cast<unsigned long long>(MusicFilesMaxTotalBytes));
            return nullptr;
        }
    }
    // Decoded while it plays: a long menu piece costs no start-up time.
    MIX_Audio* audio = MIX_LoadAudio(mixer, pattern.resolvedPath.c_str(), false);
    if (!audio) {
        SDL_Log("MIX_LoadAudio failed for pattern '%s' (configured='%s', resolved='%s'): %s", name, file.c_str(),
                pattern.resolvedPath.c_str(), SDL_GetError());
        return nullptr;
    }
    // Refused here, not at every play: the role then falls back to a pattern that sounds.
    SDL_AudioSpec spec{};
    if (MIX_GetAudioFormat(audio, &spec) && spec.channels > MusicFileMaxChannels) {
        SDL_Log("Music pattern '%s' has FileName '%s' with %d channels, more than the %d a stream plays; skipping",
                name, file.c_str(), spec.channels, MusicFileMaxChannels);
        MIX_DestroyAudio(audio);
        return nullptr;
    }
    // A cut file can open and hold nothing; looped, it would keep the mixer decoding nothing.
    if (MIX_GetAudioDuration(audio) <= 0) {
        SDL_Log("Music pattern '%s' has FileName '%s' without audio frames; skipping", name, file.c_str());
        MIX_DestroyAudio(audio);
        return nullptr;
    }
    bytesLeft -= info.size; // 0 when the file was not looked at; never above bytesLeft
    return audio;
}

void FixPatternReference(AudioRuntime& audio, std::string& role, const char* keyName, const std::string& fallback);

} // namespace

void ReleaseMusicPatterns(MusicPlayer& player)
{
    player.Reset();
    for (MusicPattern& pattern : player.patterns) {
        if (pattern.audio) {
            MIX_DestroyAudio(pattern.audio);
            pattern.audio = nullptr;
        }
    }
    player.patterns.clear();
}

bool LoadMusicPatterns(const qorINI::qorINIStream& document, AudioRuntime& audio)
{
    MusicPlayer& player = audio.musicPlayer;
    ReleaseMusicPatterns(player);

    std::string* const roles[] = {&audio.MenuPattern,          &audio.GameplayPattern,
                                  &audio.WaterPattern,         &audio.GameOverPattern,
                                  &audio.InvincibilityPattern, &audio.DualWeaponPattern};
    static_assert(std::size(roles) == MusicRoleCount);
    for (size_t r = 0; r < std::size(roles); ++r) {
        *roles[r] = document.GetValue(MusicSection, MusicRoles[r].key, *roles[r]);
    }
    ReadFade(document, FadeInKey, audio.FadeInMs);
    ReadFade(document, FadeOutKey, audio.FadeOutMs);

    const std::string prefix = PatternSectionPrefix;
    int patternSections = 0;
    uint64_t bytesLeft = MusicFilesMaxTotalBytes;
    for (const qorINI::qorINISection& section : document.sections) {
        if (section.name == "QI_Global" || section.name.rfind(prefix, 0) != 0) {
            continue;
        }
        if (++patternSections > MusicPatternSectionsMax) {
            SDL_Log("Music pattern config has more than %d pattern sections; ignoring '%s' and every one after it",
                    MusicPatternSectionsMax, section.name.c_str());
            break;
        }
        const std::string name = document.GetValue(section.name, "PatternName", section.name.substr(prefix.size()));
        if (name.empty()) {
            continue;
        }
        if (player.FindPattern(name)) {
            SDL_Log("Duplicate music pattern name '%s' in section '%s'; ignoring duplicate", name.c_str(),
                    section.name.c_str());
            continue;
        }
        if (!ParseBool(document.GetValue(section.name, "Enabled", "1"), true)) {
            continue;
        }
        const std::string file = document.GetValue(section.name, "FileName", "");
        if (file.empty()) {
            continue;
        }
        MusicPattern pattern;
        pattern.PatternName = name;
        pattern.NextPatternName = document.GetValue(section.name, "NextPatternName", name);
        pattern.resolvedPath = ResolvePatternPath(file);
        if (pattern.resolvedPath.empty()) {
            SDL_Log("Music pattern '%s' has unsafe FileName '%s'; skipping", name.c_str(), file.c_str());
            continue;
        }
        pattern.audio = LoadPatternAudio(audio.mixer, pattern, file, bytesLeft);
        if (!pattern.audio) {
            continue;
        }
        player.patterns.push_back(std::move(pattern));
    }
    if (player.patterns.empty()) {
        return false;
    }

    FixPatternReference(audio, audio.MenuPattern, MusicRoles[MenuRole].key, player.patterns.front().PatternName);
    FixPatternReference(audio, audio.GameplayPattern, MusicRoles[GameplayRole].key, audio.MenuPattern);
    for (size_t r = WaterRole; r < std::size(roles); ++r) {
        FixPatternReference(audio, *roles[r], MusicRoles[r].key, audio.GameplayPattern);
    }
    // No loaded pattern has an empty name, so an empty reference is found by no lookup either.
    for (MusicPattern& pattern : player.patterns) {
        if (!player.FindPattern(pattern.NextPatternName)) {
            SDL_Log("Music pattern '%s' has missing NextPatternName '%s'; using self loop",
                    pattern.PatternName.c_str(), pattern.NextPatternName.c_str());
            pattern.NextPatternName = pattern.PatternName;
        }
    }
    return true;
}

namespace {

void FixPatternReference(AudioRuntime& audio, std::string& role, const char* keyName, const std::string& fallback)
{
    if (audio.musicPlayer.FindPattern(role)) {
        return;
    }
    SDL_Log("Music pattern '%s' points to missing pattern '%s'; using '%s' instead", keyName, role.c_str(),
            fallback.c_str());
    role = fallback;
}

} // namespace

void BuildDefaultMusicPatterns(qorINI::qorINIStream& document)
{
    for (const MusicRole& role : MusicRoles) {
        document.SetValue(MusicSection, role.key, role.pattern, false);
    }
    document.SetValue(MusicSection, FadeInKey, std::to_string(DefaultFadeInMs), false);
    document.SetValue(MusicSection, FadeOutKey, std::to_string(DefaultFadeOutMs), false);
    for (const MusicRole& role : MusicRoles) {
        const std::string section = std::string(PatternSectionPrefix) + role.pattern;
        document.SetValue(section, "FileName", role.fileName, false);
        document.SetValue(section, "NextPatternName", role.pattern, false);
    }
}
