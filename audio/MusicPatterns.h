#pragma once
// Music/MusicPatterns.ini: the six roles, the fade times and the patterns with their successors.
#include <string>

#include "ini/IniDocument.h"

struct AudioRuntime;
struct MusicPlayer;

// Replaces the loaded patterns with those of the document, sets the roles and fade times and
// repairs every broken role or successor; true when at least one pattern loaded.
bool LoadMusicPatterns(const qorINI::qorINIStream& document, AudioRuntime& audio);

// Adds the built-in configuration: six self-looping patterns on the six shipped files.
void BuildDefaultMusicPatterns(qorINI::qorINIStream& document);

// Keeps a role that names a loaded pattern; otherwise logs and sets it to the fallback.
void FixPatternReference(AudioRuntime& audio, std::string& role, const char* keyName, const std::string& fallback);

// Destroys every pattern's audio and empties the list; the player forgets what it played.
void ReleaseMusicPatterns(MusicPlayer& player);
