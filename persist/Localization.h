#pragma once
// The languages on offer and the catalog of the language in use, read from the game data.
#include <cstddef>
#include <string>

#include "persist/LocalizationState.h"

struct Game;

// Longest language code taken from the list, in bytes: a language tag with its script, region and
// variant fits with room to spare. The code goes into Config.ini, so a longer one is refused, like a
// code that is not UTF-8 or a catalog path that leaves the data folder, each with a log line.
inline constexpr size_t LanguageCodeMaxBytes = 35;

// Rebuilds the language list and the catalog for the game's Language and writes the language in
// use back into it.
void InitLocalization(Game& game);

// Longest catalog text taken, in bytes: far more than any screen line holds. A longer text counts
// as missing, like an empty one, so that the built-in English shows.
inline constexpr size_t CatalogTextMaxBytes = 1024;

// Adds the entries of the catalog file to the catalog; true when the file was read. Texts longer
// than CatalogTextMaxBytes are logged, once per file, and count as missing.
bool LoadCatalogFile(const std::string& catalogPath);

// The first language whose code equals the given one exactly, or null; an empty code gives null.
const LanguageInfo* FindLanguage(const std::string& code);

// The code lower-cased, with every white-space character removed; an empty result becomes "en".
std::string NormalizeLanguageCode(const std::string& code);
