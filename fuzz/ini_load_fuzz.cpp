// Any file content must give a result or one of the reader's named errors: never a crash, a hang,
// a leak or another exception. What was read is written again and read back under the same rule.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "ini/IniDocument.h"
#include "ini/IniReader.h"
#include "ini/IniWriter.h"

namespace {

using namespace qorINI;

// The runtime errors the reader and the writer raise for bad text.
bool IsNamedRuntimeError(const std::runtime_error& error)
{
    static const char* const Messages[] = {
        "Read beyond end of file, and found invalid unicode escape sequence!",
        "Invalid code point for UTF-16 low surrogate pair!",
        "Invalid code point range for UTF-16 low surrogate pair!",
        "Invalid UTF-8 sequence!",
    };
    for (const char* message : Messages) {
        if (std::strcmp(error.what(), message) == 0) {
            return true;
        }
    }
    return false;
}

// Loads the bytes; false after one of the named errors. Anything else escapes and stops the run.
bool LoadChecked(qorINIStream& document, std::string_view bytes)
{
    try {
        LoadFromMemory(document, bytes);
        return true;
    } catch (const std::range_error&) {
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
    } catch (const std::runtime_error& error) {
        if (!IsNamedRuntimeError(error)) {
            throw;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The reader reports every syntax error on standard output; keep the fuzzer's log readable.
    if (!std::freopen("/dev/null", "w", stdout)) {
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    qorINIStream document;
    if (!LoadChecked(document, bytes)) {
        return 0;
    }
    // The first byte picks the encoding and layout of the written copy.
    const auto encoding = static_cast<qorINIEncoding>(size > 0 ? data[0] % 6 : 0);
    const bool spaced = size > 1 && (data[1] & 1) != 0;
    std::string written;
    try {
        written = SaveToMemory(document, spaced, encoding);
    } catch (const std::runtime_error& error) {
        if (!IsNamedRuntimeError(error)) {
            throw;
        }
        return 0; // the reader does not check UTF-8, the writer does
    }
    qorINIStream reread;
    LoadChecked(reread, written);
    // Reading the same text into the document again only merges.
    const size_t sections = document.sections.size();
    if (LoadChecked(document, bytes) && document.sections.size() != sections) {
        std::abort();
    }
    return 0;
}
