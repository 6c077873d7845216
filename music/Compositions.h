#pragma once
// The game's music: every pattern as notes, with the file it is written to and its successor.
#include "Synth.h"

struct PatternEntry {
    const char* name;     // PatternName in MusicPatterns.ini
    const char* fileName; // relative to the program's folder
    const char* next;     // NextPatternName
    PatternScore (*compose)();
};

// The six role patterns first (on the six file names the built-in set expects), then their variations.
extern const PatternEntry Patterns[];
extern const int PatternCount;
