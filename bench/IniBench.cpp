// Load and Save of INI files of about 250 B, 6 KB and 5 MB, in bytes per second of file; the line
// cutter alone on text whose every line ends in a lone CR beside the same text with line feeds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <malloc.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <ini.h>

#include "ini/IniDocument.h"
#include "ini/IniLines.h"
#include "ini/IniReader.h"
#include "ini/IniWriter.h"
#include "persist/Storage.h"

namespace {

using namespace qorINI;

constexpr size_t SmallBytes = 250;
constexpr size_t MediumBytes = 6 * 1024;
constexpr size_t LargeBytes = 5 * 1024 * 1024;

// INI text of at least `targetBytes`, shaped like the game's files: sections of a few dozen keys
// with comments, empty lines, quoted and plain values, escapes and an array.
std::string GenerateIniText(size_t targetBytes)
{
    std::string text = "; Generated settings\r\nVersion = 1\r\n";
    for (int section = 0; text.size() < targetBytes; ++section) {
        text += "\r\n[Section" + std::to_string(section) + "] ; group " + std::to_string(section) + "\r\n";
        for (int key = 0; key < 40 && text.size() < targetBytes; ++key) {
            const std::string name = "Key" + std::to_string(key);
            switch (key % 5) {
            case 0: text += name + " = " + std::to_string(key * 37) + "\r\n"; break;
            case 1: text += name + " = \"Quoted value " + std::to_string(key) + "\" ; note\r\n"; break;
            case 2: text += "; comment before " + name + "\r\n" + name + "=plain\r\n"; break;
            case 3: text += name + " = \"Gr\\x00fc\\x00dfe \\\"" + std::to_string(key) + "\\\"\"\r\n"; break;
            default: text += "List[] = \"item" + std::to_string(key) + "\"\r\n"; break;
            }
        }
    }
    return text;
}

class Scratch {
public:
    Scratch()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-ini-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("mkdtemp failed");
        }
        folder_ = pattern;
    }
    ~Scratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string File(const std::string& name) const { return (folder_ / name).string(); }

private:
    std::filesystem::path folder_;
};

Scratch& Folder()
{
    static Scratch scratch;
    return scratch;
}

// A file of the generated text in the encoding, written once per size and encoding. It has no
// byte-order mark, so that the reader prints no notice.
std::string PrepareFile(size_t targetBytes, qorINIEncoding encoding)
{
    const std::string path =
        Folder().File("load-" + std::to_string(targetBytes) + "-" + std::to_string(int(encoding)) + ".ini");
    if (!std::filesystem::exists(path)) {
        qorINIStream document;
        if (!LoadFromMemory(document, GenerateIniText(targetBytes))) {
            throw std::runtime_error("could not prepare " + path);
        }
        const std::string bytes = SaveToMemory(document, true, encoding).substr(ByteOrderMark(encoding).size());
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    return path;
}

// While it lives, freed memory stays with the process and large blocks come from the heap, so that
// a load benchmark measures the parser rather than whether the last iteration's pages went back to
// the system. The thresholds go back to glibc's start values afterwards.
class SteadyHeap {
public:
    SteadyHeap()
    {
        mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
    }
    ~SteadyHeap()
    {
        mallopt(M_MMAP_THRESHOLD, DefaultThresholdBytes);
        mallopt(M_TRIM_THRESHOLD, DefaultThresholdBytes);
    }
    SteadyHeap(const SteadyHeap&) = delete;
    SteadyHeap& operator=(const SteadyHeap&) = delete;

private:
    static constexpr int DefaultThresholdBytes = 128 * 1024;
};

void BM_Load(benchmark::State& state, size_t targetBytes, qorINIEncoding encoding)
{
    const SteadyHeap steady;
    const std::string path = PrepareFile(targetBytes, encoding);
    const auto fileBytes = static_cast<int64_t>(std::filesystem::file_size(path));
    {
        qorINIStream warmUp; // the heap's pages are in use once before the timing starts
        warmUp.Load(path);
    }
    for (auto _ : state) {
        qorINIStream document;
        if (!document.Load(path)) {
            state.SkipWithError("Load failed");
            break;
        }
        benchmark::DoNotOptimize(document.sections.data());
    }
    state.SetBytesProcessed(state.iterations() * fileBytes);
    state.counters["file_bytes"] = static_cast<double>(fileBytes);
}

void BM_Save(benchmark::State& state, size_t targetBytes, qorINIEncoding encoding)
{
    qorINIStream document;
    LoadFromMemory(document, GenerateIniText(targetBytes));
    const std::string path = Folder().File("save-" + std::to_string(targetBytes) + ".ini");
    for (auto _ : state) {
        if (!document.Save(path, false, encoding)) {
            state.SkipWithError("Save failed");
            break;
        }
    }
    const auto fileBytes = static_cast<int64_t>(std::filesystem::file_size(path));
    state.SetBytesProcessed(state.iterations() * fileBytes);
    state.counters["file_bytes"] = static_cast<double>(fileBytes);
}

// What the reference parser's side keeps of a file: every section with every key and value.
struct ReferenceDocument {
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
    };
    std::vector<Section> sections;
    std::unordered_map<std::string, size_t> sectionByName;
};

int StoreReferenceEntry(void* user, const char* section, const char* name, const char* value)
{
    auto& document = *static_cast<ReferenceDocument*>(user);
    if (document.sections.empty() || document.sections.back().name != section) {
        const auto [found, added] = document.sectionByName.try_emplace(section, document.sections.size());
        if (added) {
            document.sections.push_back({section, {}});
        }
        if (found->second != document.sections.size() - 1) {
            std::swap(document.sections[found->second], document.sections.back()); // keep the current one last
            document.sectionByName[document.sections[found->second].name] = found->second;
            found->second = document.sections.size() - 1;
        }
    }
    document.sections.back().entries.emplace_back(name, value);
    return 1;
}

// The same file through the reference parser, in the same process: what Load is measured against.
void BM_LoadReference(benchmark::State& state, size_t targetBytes)
{
    const SteadyHeap steady;
    const std::string path = PrepareFile(targetBytes, Utf8);
    const auto fileBytes = static_cast<int64_t>(std::filesystem::file_size(path));
    {
        ReferenceDocument warmUp; // the heap's pages are in use once before the timing starts
        ini_parse(path.c_str(), StoreReferenceEntry, &warmUp);
    }
    for (auto _ : state) {
        ReferenceDocument document;
        if (ini_parse(path.c_str(), StoreReferenceEntry, &document) < 0) {
            state.SkipWithError("ini_parse failed");
            break;
        }
        benchmark::DoNotOptimize(document.sections.data());
    }
    state.SetBytesProcessed(state.iterations() * fileBytes);
    state.counters["file_bytes"] = static_cast<double>(fileBytes);
}

// Load and the reference parser on the same file, alternating in every iteration, so that a busy
// machine slows both alike: "throughput_ratio" is Load's throughput over the reference's (above 1:
// Load is faster). The reported time is Load's.
void BM_LoadAgainstReference(benchmark::State& state, size_t targetBytes)
{
    const SteadyHeap steady;
    const std::string path = PrepareFile(targetBytes, Utf8);
    const auto fileBytes = static_cast<int64_t>(std::filesystem::file_size(path));
    const auto seconds = [](auto start) {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    double loadTotal = 0.0;
    double referenceTotal = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        {
            qorINIStream document;
            if (!document.Load(path)) {
                state.SkipWithError("Load failed");
                break;
            }
            benchmark::DoNotOptimize(document.sections.data());
        }
        const double load = seconds(start);
        start = std::chrono::steady_clock::now();
        {
            ReferenceDocument document;
            if (ini_parse(path.c_str(), StoreReferenceEntry, &document) < 0) {
                state.SkipWithError("ini_parse failed");
                break;
            }
            benchmark::DoNotOptimize(document.sections.data());
        }
        referenceTotal += seconds(start);
        loadTotal += load;
        state.SetIterationTime(load);
    }
    state.SetBytesProcessed(state.iterations() * fileBytes);
    state.counters["throughput_ratio"] = loadTotal > 0.0 ? referenceTotal / loadTotal : 0.0;
}

// The work done on the text once in every iteration, the text's size counted as processed each time.
template <typename Work>
void EachIteration(benchmark::State& state, std::string_view text, const Work& work)
{
    for (auto _ : state) {
        work(text);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void LoadText(std::string_view text)
{
    qorINIStream document;
    LoadFromMemory(document, text);
    benchmark::DoNotOptimize(document.sections.data());
}

// The same work without the file system: LoadFromMemory and SaveToMemory.
void BM_LoadFromMemory(benchmark::State& state, size_t targetBytes)
{
    const SteadyHeap steady;
    const std::string bytes = SaveToMemory(
        [&] {
            qorINIStream document;
            LoadFromMemory(document, GenerateIniText(targetBytes));
            return document;
        }(),
        true, Utf8);
    EachIteration(state, bytes, LoadText);
}

void BM_SaveToMemory(benchmark::State& state, size_t targetBytes)
{
    qorINIStream document;
    LoadFromMemory(document, GenerateIniText(targetBytes));
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = SaveToMemory(document, false, Utf8);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

// The text with each of its line ends (CR LF, LF or a lone CR) replaced by the given one.
std::string WithLineEnds(const std::string& text, std::string_view lineEnd)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out.append(lineEnd);
            i += text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 1 : 0;
        } else {
            out += text[i];
        }
    }
    return out;
}

// state.range(0) bytes: nothing but line ends, or the generated text with those line ends.
std::string LineEndText(const benchmark::State& state, std::string_view lineEnd, bool onlyLineEnds)
{
    const auto bytes = static_cast<size_t>(state.range(0));
    std::string text;
    if (onlyLineEnds) {
        while (text.size() < bytes) {
            text.append(lineEnd);
        }
    } else {
        text = WithLineEnds(GenerateIniText(bytes), lineEnd);
    }
    text.resize(bytes);
    return text;
}

// SplitIniLines on those texts: lone CRs must cost what line feeds cost, at every size.
void BM_SplitIniLines(benchmark::State& state, std::string_view lineEnd, bool onlyLineEnds)
{
    const SteadyHeap steady;
    EachIteration(state, LineEndText(state, lineEnd, onlyLineEnds), [](std::string_view text) {
        IniLines lines;
        SplitIniLines(text, lines);
        benchmark::DoNotOptimize(lines.lines.data());
    });
}

// The whole reader on the texts of line ends alone: every line end is an empty line of the document.
void BM_LoadLineEnds(benchmark::State& state, std::string_view lineEnd)
{
    const SteadyHeap steady;
    EachIteration(state, LineEndText(state, lineEnd, true), LoadText);
}

// Up to four times the largest INI file the game reads, so that the growth with size shows.
constexpr int64_t SplitLargestBytes = 4 * int64_t(IniFileMaxBytes);
constexpr int64_t SplitSmallestBytes = SplitLargestBytes / 16;

BENCHMARK_CAPTURE(BM_SplitIniLines, LoneCarriageReturns, "\r", true)
    ->RangeMultiplier(4)->Range(SplitSmallestBytes, SplitLargestBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SplitIniLines, LineFeeds, "\n", true)
    ->RangeMultiplier(4)->Range(SplitSmallestBytes, SplitLargestBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SplitIniLines, TextWithLoneCarriageReturns, "\r", false)
    ->RangeMultiplier(4)->Range(SplitSmallestBytes, SplitLargestBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SplitIniLines, TextWithLineFeeds, "\n", false)
    ->RangeMultiplier(4)->Range(SplitSmallestBytes, SplitLargestBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadLineEnds, LoneCarriageReturns, "\r")
    ->RangeMultiplier(4)->Range(SplitSmallestBytes, SplitLargestBytes)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadLineEnds, LineFeeds, "\n")
    ->RangeMultiplier(4)->Range(SplitSmallestBytes, SplitLargestBytes)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_LoadFromMemory, Small, SmallBytes);
BENCHMARK_CAPTURE(BM_LoadFromMemory, Medium, MediumBytes);
BENCHMARK_CAPTURE(BM_LoadFromMemory, Large, LargeBytes)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SaveToMemory, Small, SmallBytes);
BENCHMARK_CAPTURE(BM_SaveToMemory, Medium, MediumBytes);
BENCHMARK_CAPTURE(BM_SaveToMemory, Large, LargeBytes)->Unit(benchmark::kMillisecond);

// Both go through the file system, so wall-clock time is what counts.
BENCHMARK_CAPTURE(BM_Load, Small_Utf8, SmallBytes, Utf8)->UseRealTime();
BENCHMARK_CAPTURE(BM_Load, Medium_Utf8, MediumBytes, Utf8)->UseRealTime();
BENCHMARK_CAPTURE(BM_Load, Large_Utf8, LargeBytes, Utf8)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadReference, Large_Utf8, LargeBytes)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadAgainstReference, Large_Utf8, LargeBytes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load, Large_Utf16LE, LargeBytes, Utf16LE)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Save, Small_Utf8, SmallBytes, Utf8)->UseRealTime();
BENCHMARK_CAPTURE(BM_Save, Medium_Utf8, MediumBytes, Utf8)->UseRealTime();
BENCHMARK_CAPTURE(BM_Save, Large_Utf8, LargeBytes, Utf8)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Save, Large_Utf16LE, LargeBytes, Utf16LE)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
