#pragma once
// Helpers shared by the INI tests: a readable dump of a document, loading text with its printed
// output captured, and a scratch folder for files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "ini/IniDocument.h"
#include "ini/IniReader.h"

namespace initest {

using namespace qorINI;

inline const char* KindName(qorINIDataKind kind)
{
    switch (kind) {
    case EmptyLine: return "EmptyLine";
    case Comment: return "Comment";
    case KeyValue: return "KeyValue";
    case Array: return "Array";
    }
    return "?";
}

inline void DumpData(const qorINIData& data, const std::string& indent, std::string& out)
{
    out += indent + KindName(data.kind) + " " + data.name;
    if (data.kind != EmptyLine && data.kind != Array) {
        out += " \"" + data.value + "\"";
    }
    if (data.quoted) {
        out += " quoted";
    }
    if (data.namedElements) {
        out += " named";
    }
    if (data.comment) {
        out += " ;\"" + *data.comment + "\"";
    }
    out += "\n";
    for (const qorINIData& element : data.elements) {
        DumpData(element, indent + "  ", out);
    }
}

// One line per section and entry: "[name] ;"comment"", "  KeyValue key "value" quoted ;"c"".
inline std::string Dump(const qorINIStream& document)
{
    std::string out;
    for (const qorINISection& section : document.sections) {
        out += "[" + section.name + "]";
        if (section.comment) {
            out += " ;\"" + *section.comment + "\"";
        }
        out += "\n";
        for (const qorINIData& entry : section.entries) {
            DumpData(entry, "  ", out);
        }
    }
    return out;
}

struct LoadOutcome {
    bool result = false;
    std::string printed;
};

// LoadFromMemory with standard output captured.
inline LoadOutcome LoadCaptured(qorINIStream& document, std::string_view bytes)
{
    testing::internal::CaptureStdout();
    LoadOutcome outcome;
    try {
        outcome.result = LoadFromMemory(document, bytes);
    } catch (...) {
        testing::internal::GetCapturedStdout();
        throw;
    }
    outcome.printed = testing::internal::GetCapturedStdout();
    return outcome;
}

// A fresh folder inside the test program's temporary home.
class ScratchFolder {
public:
    ScratchFolder()
    {
        const char* home = std::getenv("HOME");
        std::string pattern =
            (std::filesystem::path(home ? home : std::filesystem::temp_directory_path().c_str()) / "ini-XXXXXX")
                .string();
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("mkdtemp failed");
        }
        path_ = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline void WriteBytes(const std::string& path, std::string_view bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline std::string DataFile(const std::string& name)
{
    return std::string(VQ_TEST_DATA_DIR) + "/ini/" + name;
}

// Builds a byte string from text that may hold NUL bytes: Bytes("a\0b", 3) or Bytes("ab").
template <size_t N>
std::string Bytes(const char (&text)[N])
{
    return std::string(text, N - 1);
}

} // namespace initest
