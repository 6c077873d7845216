#pragma once
// Writing a document as INI text. qorINIStream::Save (declared with the document) formats the
// whole file first, so that a text that cannot be written never truncates the file.
#include <string>
#include <string_view>

#include "ini/IniDocument.h"

namespace qorINI {

// Plain-ASCII form of a UTF-8 text: control characters, double quote and backslash as backslash
// escapes, everything above 0x7F as \x escapes (UTF-16 pairs above U+FFFF). Throws
// std::runtime_error "Invalid UTF-8 sequence!" for text that is not UTF-8.
std::string EscapeIniValue(std::string_view text);

// All lines of the document as Save writes them, before encoding and without a mark; compact or
// spaced layout. Throws like EscapeIniValue.
std::string FormatIniText(const qorINIStream& document, bool spaced);

// The bytes of the file Save writes: the encoding's mark, then the encoded text.
std::string SaveToMemory(const qorINIStream& document, bool spaced, qorINIEncoding encoding);

} // namespace qorINI
