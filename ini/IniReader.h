#pragma once
// Reading INI text into a document. qorINIStream::Load (declared with the document) reads a file
// and hands its bytes to LoadFromMemory.
#include <string_view>

#include "ini/IniDocument.h"

namespace qorINI {

// Smallest file the reader accepts, in bytes.
inline constexpr size_t MinimumFileBytes = 6;

// Merges the whole content of an INI file into the document: size check, encoding detection,
// line ends and \x escapes, then the grammar. Messages and errors exactly as for Load.
bool LoadFromMemory(qorINIStream& document, std::string_view bytes);

} // namespace qorINI
