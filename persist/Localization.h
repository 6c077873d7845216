#pragma once
// The languages on offer and the catalog of the language in use, read from the game data.
#include <string>

#include "persist/LocalizationState.h"

struct Game;

// Rebuilds the language list and the catalog for the game's Language and writes the language in
// use back into it.
void InitLocalization(Game& game);

// Adds the entries of the catalog file to the catalog; true when the file was read.
bool LoadCatalogFile(const std::string& catalogPath);

// The first language whose code equals the given one exactly, or null; an empty code gives null.
const LanguageInfo* FindLanguage(const std::string& code);

// The code lower-cased, with every white-space character removed; an empty result becomes "en".
std::string NormalizeLanguageCode(const std::string& code);
