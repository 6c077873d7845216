#pragma once
// Opening INI files by UTF-8 path through the C runtime's file streams.
#include <cstdio>
#include <string>

namespace qorINI {

// std::fopen of a UTF-8 path with a stdio mode such as "rb" or "wb". On Windows the path goes to
// the wide-character open as UTF-16; invalid UTF-8 or an embedded NUL byte fails. Null on failure.
std::FILE* OpenIniFile(const std::string& path, const char* mode);

} // namespace qorINI
