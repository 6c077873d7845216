// Any file content must give a result or one of the reader's named errors: never a crash, a hang,
// a leak or another exception. What was read is written again and read back under the same rule,
// then edited by operations the input picks, and written and read once more.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "ini/IniDocument.h"
#include "ini/IniReader.h"
#include "ini/IniWriter.h"

#include <fuzzer/FuzzedDataProvider.h>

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

// A section to edit: one of the document's by position, or a name from the input.
std::string PickSection(FuzzedDataProvider& ops, const qorINIStream& document)
{
    if (ops.ConsumeBool()) {
        return document.sections[ops.ConsumeIntegralInRange<size_t>(0, document.sections.size() - 1)].name;
    }
    return ops.ConsumeRandomLengthString(12);
}

// An entry name of that section, or one from the input.
std::string PickEntry(FuzzedDataProvider& ops, const qorINISection& section)
{
    if (!section.entries.empty() && ops.ConsumeBool()) {
        return section.entries[ops.ConsumeIntegralInRange<size_t>(0, section.entries.size() - 1)].name;
    }
    return ops.ConsumeRandomLengthString(12);
}

qorINISection& SectionFor(qorINIStream& document, const std::string& name)
{
    const auto found = document.FindSection(name);
    return found != document.sections.end() ? *found : document.sections.front();
}

// One editing operation; the errors the library documents for misuse are expected.
void EditOnce(FuzzedDataProvider& ops, qorINIStream& document)
{
    const std::string sectionName = PickSection(ops, document);
    qorINISection& section = SectionFor(document, sectionName);
    const std::string entry = PickEntry(ops, section);
    const std::string text = ops.ConsumeRandomLengthString(24);
    const auto position = static_cast<qorINIInsertPosition>(ops.ConsumeIntegralInRange<int>(0, 4));
    std::optional<std::string> anchor;
    if (ops.ConsumeBool()) {
        anchor = PickEntry(ops, section);
    }
    try {
        switch (ops.ConsumeIntegralInRange<int>(0, 8)) {
        case 0: {
            const bool quoted = ops.ConsumeBool();
            document.SetValue(sectionName, entry, text, quoted);
            // What was set is what is read back.
            if (document.GetValue(sectionName, entry, text + "?") != text) {
                std::abort();
            }
            break;
        }
        case 1:
            document.SetValue(sectionName.c_str(), entry.c_str(), text);
            break;
        case 2:
            (void)document.GetValue(sectionName, entry, text);
            break;
        case 3:
            section.AddComment(entry, text, position, anchor, ops.ConsumeBool());
            break;
        case 4:
            section.AddEmptyLine(entry, position, anchor);
            document.AddEmptyLine(sectionName);
            break;
        case 5:
            section.SetArrayValue(entry, text, ops.ConsumeBool(), ops.ConsumeBool(), ops.ConsumeRandomLengthString(8),
                                  ops.ConsumeRandomLengthString(8), ops.ConsumeBool());
            break;
        case 6: {
            const auto data = section.FindData(entry);
            if (data != section.entries.end()) {
                data->SetElement(ops.ConsumeRandomLengthString(8), text, ops.ConsumeBool(), ops.ConsumeBool(),
                                 ops.ConsumeRandomLengthString(8));
                (void)data->ArrayEnd();
            }
            break;
        }
        case 7:
            section.SetComment(text);
            if (const auto data = section.FindData(entry); data != section.entries.end()) {
                data->SetComment(text);
            }
            break;
        default:
            (void)document[ops.ConsumeIntegral<int32_t>()];
            break;
        }
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
    } catch (const std::bad_optional_access&) {
    } catch (const std::runtime_error& error) {
        // Array access to an entry that is not one, or a missing anchor: "\"<anchor>\" could not be
        // found!", cut short when the anchor holds a NUL byte.
        if (std::strcmp(error.what(), "Data is not of type array!") != 0 && error.what()[0] != '"') {
            throw;
        }
    }
}

// Writes the document as the first bytes ask and reads the text back; false when it cannot be encoded.
bool WriteAndReread(const qorINIStream& document, const uint8_t* data, size_t size)
{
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
        return false; // the reader does not check UTF-8, the writer does
    }
    qorINIStream reread;
    LoadChecked(reread, written);
    return true;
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
    if (!WriteAndReread(document, data, size)) {
        return 0;
    }
    // Reading the same text into the document again only merges.
    const size_t sections = document.sections.size();
    if (LoadChecked(document, bytes) && document.sections.size() != sections) {
        std::abort();
    }

    // The same bytes, read from both ends, choose a run of edits.
    FuzzedDataProvider ops(data, size);
    for (int i = 0; i < 32 && ops.remaining_bytes() > 0; ++i) {
        EditOnce(ops, document);
    }
    WriteAndReread(document, data, size);
    return 0;
}
