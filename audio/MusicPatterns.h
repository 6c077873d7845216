#pragma once
// Music/MusicPatterns.ini: the roles, the fade times and the patterns with their successors.
#include <cstdint>

#include "ini/IniDocument.h"

struct AudioRuntime;
struct MusicPlayer;

// Bounds on what the patterns may take, far beyond any real set: the pattern sections read, the
// size of one audio file and of all of them together (each file is kept whole in memory).
inline constexpr int MusicPatternSectionsMax = 256;
inline constexpr uint64_t MusicFileMaxBytes = uint64_t(4) << 20;
inline constexpr uint64_t MusicFilesMaxTotalBytes = uint64_t(16) << 20;
// Most channels an audio stream takes (7.1): a file with more opens, but the mixer refuses to play it.
inline constexpr int MusicFileMaxChannels = 8;

// Replaces the loaded patterns with those of the document, sets the roles and fade times and
// repairs every broken role or successor; true when at least one pattern loaded.
bool LoadMusicPatterns(const qorINI::qorINIStream& document, AudioRuntime& audio);

// Adds the built-in configuration: one self-looping pattern for each role, on the shipped files.
void BuildDefaultMusicPatterns(qorINI::qorINIStream& document);

// Destroys every pattern's audio and empties the list; the player forgets what it played.
void ReleaseMusicPatterns(MusicPlayer& player);
