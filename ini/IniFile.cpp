#include "ini/IniFile.h"

#ifdef _WIN32
#include <cstring>

#include "ini/IniEncoding.h"
#endif

namespace qorINI {

#ifdef _WIN32
namespace {

// The UTF-16 form of a path for the wide-character file functions; empty for invalid UTF-8, so
// that opening fails.
std::wstring Utf8ToWide(const std::string& utf8)
{
    std::u16string units;
    if (!Utf8ToUtf16(utf8, units)) {
        return std::wstring();
    }
    return std::wstring(units.begin(), units.end());
}

} // namespace
#endif

std::FILE* OpenIniFile(const std::string& path, const char* mode)
{
    if (path.empty() || path.find('\0') != std::string::npos) {
        return nullptr;
    }
#ifdef _WIN32
    const std::wstring widePath = Utf8ToWide(path);
    if (widePath.empty()) {
        return nullptr;
    }
    const std::wstring wideMode(mode, mode + std::strlen(mode));
    return _wfopen(widePath.c_str(), wideMode.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

} // namespace qorINI
