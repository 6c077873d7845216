#pragma once
// The game's music: every pattern as notes, with the file it is written to and its successor.
#include <string>
#include <vector>

#include "Synth.h"

struct PatternEntry {
    std::string name;     // PatternName in MusicPatterns.ini
    std::string fileName; // relative to the program's folder
    std::string next;     // NextPatternName
    PatternScore (*compose)();
};

// The six role patterns first, in role order on the role's built-in file, then their variations.
std::vector<PatternEntry> ComposedPatterns();
