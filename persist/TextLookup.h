#pragma once
#include <string>

// The catalog text of the key; a key missing from the catalog, or with an empty text, gets the
// English default stored and returned. A null or empty key gives an empty text. The text stays
// valid until the catalog is rebuilt.
const std::string& Tr(const char* key, const char* englishDefault);
